#include "Fitting.h"

#include "Controls.h"

namespace zc {

int AJUSTEMENT_POLICE(Label &label, int start, const std::function<bool()> &fits)
{
    int s = start < 1 ? 1 : start;
    label.setFontSize(s);
    while (!fits() && s > 1) {
        --s;
        label.setFontSize(s);
    }
    return s;
}

} // namespace zc
