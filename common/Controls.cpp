// What every control shares: the mouse arguments of the handlers, the
// geometry in twips and the font properties.
#include "Controls.h"
#include "ControlsInternal.h"

#include "Fonts.h"
#include "Twips.h"

#include <QCoreApplication>
#include <QMouseEvent>
#include <QPointer>

namespace zc {

int buttonOf(Qt::MouseButton b)
{
    switch (b) {
    case Qt::LeftButton: return 1;
    case Qt::RightButton: return 2;
    case Qt::MiddleButton: return 4;
    default: return 0;
    }
}

int buttonsOf(Qt::MouseButtons b)
{
    return (b & Qt::LeftButton ? 1 : 0) | (b & Qt::RightButton ? 2 : 0) | (b & Qt::MiddleButton ? 4 : 0);
}

int shiftOf(Qt::KeyboardModifiers m)
{
    return (m & Qt::ShiftModifier ? 1 : 0) | (m & Qt::ControlModifier ? 2 : 0) | (m & Qt::AltModifier ? 4 : 0);
}

void callMouse(const MouseHandler &h, int button, QMouseEvent *e)
{
    if (h)
        h(button, shiftOf(e->modifiers()), twX(e->position().x()), twY(e->position().y()));
}

void notePress(bool &pressed, const QMouseEvent *e) { pressed = e->button() == Qt::LeftButton; }

bool releasedClick(bool &pressed, const QWidget *control, const QMouseEvent *e)
{
    const bool click = pressed && e->button() == Qt::LeftButton && control->rect().contains(e->position().toPoint());
    pressed = false;
    return click;
}

namespace {

// One filter for every control (see TwipGeometry): the mouse button events
// that Qt would pass on from a disabled control to its parent are taken here
// and go no further. An enabled control is left to its own handlers.
class GreyedControlGuard : public QObject
{
public:
    using QObject::QObject;

    static GreyedControlGuard *instance()
    {
        // Owned by the application, made again for a new one.
        static QPointer<GreyedControlGuard> guard;
        if (!guard)
            guard = new GreyedControlGuard(QCoreApplication::instance());
        return guard;
    }

protected:
    bool eventFilter(QObject *watched, QEvent *e) override
    {
        switch (e->type()) {
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
        case QEvent::MouseButtonDblClick:
            break;
        case QEvent::MouseMove:
            // With a button held the move belongs to the press (the control
            // the press began on keeps the mouse until the release).
            if (static_cast<const QMouseEvent *>(e)->buttons() == Qt::NoButton)
                return false;
            break;
        default:
            return false;
        }
        if (static_cast<const QWidget *>(watched)->isEnabled())
            return false;
        e->accept();
        return true;
    }
};

} // namespace

TwipGeometry::TwipGeometry(QWidget *w) : w_(w)
{
    w->installEventFilter(GreyedControlGuard::instance());
}

bool TwipGeometry::Visible() const
{
    return w_->isWindow() ? w_->isVisible() : w_->isVisibleTo(w_->parentWidget());
}

void TwipGeometry::setPointer(Pointer p)
{
    switch (p) {
    case Pointer::Default: w_->unsetCursor(); break;
    case Pointer::Arrow: w_->setCursor(Qt::ArrowCursor); break;
    case Pointer::Hourglass: w_->setCursor(Qt::WaitCursor); break;
    }
}

void TwipGeometry::apply()
{
    int l = pxX(left_), t = pxY(top_);
    int r = pxX(left_ + width_), b = pxY(top_ + height_);
    w_->setGeometry(pixelRect(QRect(l, t, std::max(0, r - l), std::max(0, b - t))));
}

double FontProps::RealisedFontSize() const
{
    return realisedPointSize(designFont(fontName_, fontSize_, bold_, italic_));
}

void montrer(std::initializer_list<QWidget *> ws)
{
    for (QWidget *w : ws)
        w->setVisible(true);
}

void cacher(std::initializer_list<QWidget *> ws)
{
    for (QWidget *w : ws)
        w->setVisible(false);
}

} // namespace zc
