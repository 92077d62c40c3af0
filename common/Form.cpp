#include "Form.h"

#include "Program.h"
#include "Twips.h"
#include "UpWord.h"

#include <QCloseEvent>
#include <QIcon>
#include <QTimer>
#include <utility>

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

void Form::setIconPicture(const QString &resourcePath)
{
    if (isVisible() && !resourcePath.isEmpty())
        setWindowIcon(QIcon(resourcePath));
    else
        iconPicture_ = resourcePath;
}

void Form::paintEvent(QPaintEvent *e)
{
    DrawingArea::paintEvent(e);
    if (!iconPicture_.isEmpty())
        QTimer::singleShot(0, this, [this, path = std::exchange(iconPicture_, QString())] {
            setWindowIcon(QIcon(path));
        });
    // The window is up once its first paint is on the screen: the launcher
    // that started the program is told on the next turn of the event loop.
    if (launcherAwaitsUp())
        QTimer::singleShot(0, [] { tellLauncherUp(); });
}

void Form::closeEvent(QCloseEvent *e)
{
    // The program ends here, also from inside a run's yield: the run's loop
    // is never returned to.
    e->accept();
    endProgram();
}

} // namespace zc
