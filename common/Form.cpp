#include "Form.h"

#include "Program.h"
#include "Twips.h"

#include <QCloseEvent>

namespace zc {

Form::Form(bool frameless) : DrawingArea(nullptr)
{
    Qt::WindowFlags f = Qt::Window;
    if (frameless)
        f |= Qt::FramelessWindowHint;
    else
        f |= Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::MSWindowsFixedSizeDialogHint;
    setWindowFlags(f);
    fontName_ = QStringLiteral("Microsoft Sans Serif");
}

void Form::fillScreen()
{
    QSizeF s = screenTwips();
    Move(0, 0, s.width(), s.height());
    surface.resizeTo(size());
}

void Form::closeEvent(QCloseEvent *e)
{
    // The program ends here, also from inside a run's yield: the run's loop
    // is never returned to.
    e->accept();
    endProgram();
}

} // namespace zc
