#include "Form.h"

#include "Fonts.h"
#include "Twips.h"

#include <QMouseEvent>
#include <QPainter>

namespace zc {

Form::Form(bool frameless) : QWidget(nullptr), TwipGeometry(this), surface(this)
{
    Qt::WindowFlags f = Qt::Window;
    if (frameless)
        f |= Qt::FramelessWindowHint;
    else
        f |= Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::MSWindowsFixedSizeDialogHint;
    setWindowFlags(f);
    setMouseTracking(true);
    setAttribute(Qt::WA_OpaquePaintEvent);
    fontName_ = QStringLiteral("Microsoft Sans Serif");
}

void Form::setBackColor(const QColor &c)
{
    surface.BackColor = c;
    surface.Cls();
}

void Form::setFont(const QString &name, double pt, bool bold, bool italic)
{
    fontName_ = name;
    fontSize_ = pt;
    bold_ = bold;
    italic_ = italic;
    QFont f = designFont(name, pt, bold, italic);
    QWidget::setFont(f);
    surface.setFont(f);
}

void Form::fillScreen()
{
    QSizeF s = screenTwips();
    Move(0, 0, s.width(), s.height());
    surface.resizeTo(size());
}

void Form::paintEvent(QPaintEvent *e)
{
    QPainter p(this);
    for (const QRect &r : e->region())
        surface.paint(p, r);
}

void Form::resizeEvent(QResizeEvent *)
{
    surface.resizeTo(size());
}

void Form::mousePressEvent(QMouseEvent *e)
{
    pressed_ = e->button() == Qt::LeftButton;
    if (onMouseDown)
        onMouseDown(buttonOf(e->button()), shiftOf(e->modifiers()), twX(e->position().x()), twY(e->position().y()));
}

void Form::mouseReleaseEvent(QMouseEvent *e)
{
    bool click = pressed_ && e->button() == Qt::LeftButton;
    pressed_ = false;
    if (onMouseUp)
        onMouseUp(buttonOf(e->button()), shiftOf(e->modifiers()), twX(e->position().x()), twY(e->position().y()));
    if (click && onClick)
        onClick();
}

void Form::mouseMoveEvent(QMouseEvent *e)
{
    if (onMouseMove)
        onMouseMove(buttonsOf(e->buttons()), shiftOf(e->modifiers()), twX(e->position().x()), twY(e->position().y()));
}

} // namespace zc
