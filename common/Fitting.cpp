#include "Fitting.h"

#include "Controls.h"

namespace zc {

int AJUSTEMENT_POLICE(Label &label, int start, const std::function<bool()> &fits)
{
    const int s = start < 1 ? 1 : start;
    label.setFontSize(s);
    if (s == 1 || fits())
        return s;
    // The lowering stops at the largest size below `s` that fits, or at 1.
    // Sizes up to `fitting` fit (0: none known), `tooLarge` and above do not.
    int fitting = 0;
    int tooLarge = s;
    while (tooLarge - fitting > 1) {
        const int mid = fitting + (tooLarge - fitting) / 2;
        label.setFontSize(mid);
        if (fits())
            fitting = mid;
        else
            tooLarge = mid;
    }
    const int ends = fitting < 1 ? 1 : fitting;
    if (label.FontSize() != ends)
        label.setFontSize(ends);
    return ends;
}

} // namespace zc
