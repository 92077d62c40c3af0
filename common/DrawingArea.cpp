// The drawing ground of the window and of panels (a surface that keeps its
// picture, a back colour, a font, mouse events) and the panels built on it.
#include "Controls.h"
#include "ControlsInternal.h"

#include "Fonts.h"
#include "Twips.h"

#include <QChildEvent>
#include <QMouseEvent>
#include <QPainter>

namespace zc {

namespace {
// The single border of a panel lies outside the room its children are placed
// in: it is drawn by a frame kept above them, which lets the mouse through.
class PanelFrame : public QWidget
{
public:
    explicit PanelFrame(QWidget *parent) : QWidget(parent)
    {
        setAttribute(Qt::WA_TransparentForMouseEvents);
        setAttribute(Qt::WA_NoSystemBackground);
        setFocusPolicy(Qt::NoFocus);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.setPen(Qt::black);
        p.drawRect(rect().adjusted(0, 0, -1, -1));
    }
};
} // namespace

DrawingArea::DrawingArea(QWidget *parent) : QWidget(parent), TwipGeometry(this), surface(this)
{
    setMouseTracking(true);
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void DrawingArea::setBackColor(const QColor &c)
{
    surface.BackColor = c;
    surface.Cls();
}

void DrawingArea::setFont(const QString &name, double pt, bool bold, bool italic)
{
    fontName_ = name;
    fontSize_ = pt;
    bold_ = bold;
    italic_ = italic;
    QFont f = designFont(name, pt, bold, italic);
    QWidget::setFont(f);
    surface.setFont(f);
}

void DrawingArea::paintEvent(QPaintEvent *e)
{
    QPainter p(this);
    surface.paint(p, e->region());
}

void DrawingArea::resizeEvent(QResizeEvent *)
{
    surface.resizeTo(size());
}

void DrawingArea::mousePressEvent(QMouseEvent *e)
{
    notePress(pressed_, e);
    callMouse(onMouseDown, buttonOf(e->button()), e);
}

void DrawingArea::mouseReleaseEvent(QMouseEvent *e)
{
    const bool click = releasedClick(pressed_, this, e);
    callMouse(onMouseUp, buttonOf(e->button()), e);
    if (click && onClick)
        onClick();
}

void DrawingArea::mouseMoveEvent(QMouseEvent *e)
{
    callMouse(onMouseMove, buttonsOf(e->buttons()), e);
}

PictureBox::PictureBox(QWidget *parent) : DrawingArea(parent) {}

void PictureBox::setBorder(bool single)
{
    border_ = single;
    if (single && !frame_)
        frame_ = new PanelFrame(this);
    if (frame_) {
        frame_->setGeometry(rect());
        frame_->setVisible(single);
        frame_->raise();
    }
    update();
}

void PictureBox::childEvent(QChildEvent *e)
{
    QWidget::childEvent(e);
    if (frame_ && e->added() && e->child() != frame_)
        frame_->raise();
}

void PictureBox::paintEvent(QPaintEvent *e)
{
    DrawingArea::paintEvent(e);
    if (border_) {
        QPainter p(this);
        p.setPen(Qt::black);
        p.drawRect(rect().adjusted(0, 0, -1, -1));
    }
}

void PictureBox::resizeEvent(QResizeEvent *e)
{
    DrawingArea::resizeEvent(e);
    if (frame_)
        frame_->setGeometry(rect());
}

} // namespace zc
