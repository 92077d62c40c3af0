// Labels used as buttons and captions: sized to their caption while
// auto-size is on, with a border, colours, alignment, a greyed caption while
// disabled, and mouse events.
#include "Controls.h"
#include "ControlsInternal.h"

#include "Fonts.h"
#include "Twips.h"

#include <QFontMetricsF>
#include <QMouseEvent>
#include <QPainter>
#include <QStyle>
#include <cmath>

namespace zc {

// Plain text with no margin or indent keeps the drawn caption the size that refit measures. Mouse
// tracking makes mouseMoveEvent run with no button held, and auto-fill makes the widget paint
// back_ behind the caption.
Label::Label(QWidget *parent) : QLabel(parent), TwipGeometry(this)
{
    setTextFormat(Qt::PlainText);
    setMargin(0);
    setIndent(0);
    setMouseTracking(true);
    setAutoFillBackground(true);
    QLabel::setFont(designFont(fontName_, fontSize_));
    restyle();
    setAlignment(Align::Left);
}

// A border is a 1-pixel plain box, one pixel on each side. That is the 2 pixels that measureWidth,
// lineHeight and refit add as `frame`.
void Label::restyle()
{
    QPalette pal = palette();
    // setColor(role, ...) sets every group, the disabled one included: the
    // disabled caption's colours are set after it.
    pal.setColor(QPalette::Window, back_);
    pal.setColor(QPalette::WindowText, fore_);
    pal.setColor(QPalette::Disabled, QPalette::WindowText, kGreyedText);
    pal.setColor(QPalette::Disabled, QPalette::Light, kGreyedLight);
    setPalette(pal);
    if (border_) {
        setFrameStyle(QFrame::Box | QFrame::Plain);
        setLineWidth(1);
    } else {
        setFrameStyle(QFrame::NoFrame);
    }
}

// caption_ is kept apart from text(), so refit can compare it with the cached measure. Without
// auto-size the size is left as it is.
void Label::setCaption(const QString &c)
{
    caption_ = c;
    setText(c);
    refit();
}

void Label::setAutoSize(bool a)
{
    autoSize_ = a;
    refit();
}

// The vertical alignment is always top. Any value other than Left or Right centres the caption
// horizontally.
void Label::setAlignment(Align a)
{
    align_ = a;
    Qt::Alignment h = a == Align::Left ? Qt::AlignLeft : a == Align::Right ? Qt::AlignRight : Qt::AlignHCenter;
    QLabel::setAlignment(h | Qt::AlignTop);
}

// Turning the border on or off changes the frame by 2 pixels each way, so the size is refit after
// the restyle.
void Label::setBorder(bool single)
{
    border_ = single;
    restyle();
    refit();
}

void Label::setBackColor(const QColor &c) { back_ = c; restyle(); }
void Label::setForeColor(const QColor &c) { fore_ = c; restyle(); }

// All four attributes are stored, so that setFontName, setFontSize and setFontItalic can rebuild
// the font from the other three.
void Label::setFont(const QString &name, double pt, bool bold, bool italic)
{
    fontName_ = name;
    fontSize_ = pt;
    bold_ = bold;
    italic_ = italic;
    QLabel::setFont(designFont(fontName_, fontSize_, bold_, italic_));
    refit();
}

void Label::setFontName(const QString &n) { setFont(n, fontSize_, bold_, italic_); }
void Label::setFontSize(double pt) { setFont(fontName_, pt, bold_, italic_); }
void Label::setFontItalic(bool i) { setFont(fontName_, fontSize_, bold_, i); }

namespace {
// The width in pixels of the longest line of a caption.
double widestLine(const QFontMetricsF &fm, const QString &text)
{
    double w = 0;
    for (const QString &line : text.split(QLatin1Char('\n')))
        w = std::max(w, fm.horizontalAdvance(line));
    return w;
}
} // namespace

// The width is in twips. For example, a widest line of 37.3 px rounds up to 38, plus 2 for a
// border gives 40 px. With twipsPerPixelX() at 15 that is 600 twips.
double Label::measureWidth(const QString &text) const
{
    QFontMetricsF fm(QLabel::font());
    int frame = border_ ? 2 : 0;
    return (std::ceil(widestLine(fm, text)) + frame) * twipsPerPixelX();
}

// This is the height of one line only. refit multiplies it by the caption's line count.
double Label::lineHeight() const
{
    QFontMetricsF fm(QLabel::font());
    int frame = border_ ? 2 : 0;
    return (std::ceil(fm.height()) + frame) * twipsPerPixelY();
}

void Label::refit()
{
    if (!autoSize_)
        return;
    const QFont &font = QLabel::font();
    // The pixel measure is recomputed only when the caption, border or font has changed. It is
    // then converted to twips on every call. Each line height is rounded up before multiplying.
    // For example, "Go\nStop" at a font height of 15.2 gives 16 × 2 + 2 = 34 px.
    if (!mesure_ || mesure_->caption != caption_ || mesure_->border != border_ || !(mesure_->font == font)) {
        const int lines = static_cast<int>(caption_.count(QLatin1Char('\n'))) + 1;
        QFontMetricsF fm(font);
        const int frame = border_ ? 2 : 0;
        mesure_ = Mesure{font, caption_, border_, std::ceil(widestLine(fm, caption_)) + frame,
                         std::ceil(fm.height()) * lines + frame};
    }
    setSizeNoApply(mesure_->width * twipsPerPixelX(), mesure_->height * twipsPerPixelY());
    apply();
}

// A disabled caption is drawn twice for an engraved look: first in the Light colour one pixel down
// and to the right, then in the greyed text colour on top. visualAlignment mirrors the alignment
// for right-to-left layouts.
void Label::paintEvent(QPaintEvent *e)
{
    if (isEnabled() || caption_.isEmpty()) {
        QLabel::paintEvent(e);
        return;
    }
    // The back colour is filled already; the border keeps the caption's
    // colour, as on an enabled label.
    QPainter p(this);
    if (border_) {
        p.setPen(fore_);
        p.drawRect(rect().adjusted(0, 0, -1, -1));
    }
    const QRect cr = contentsRect();
    const int flags = QStyle::visualAlignment(layoutDirection(), QLabel::alignment());
    const QPalette &pal = palette();
    p.setPen(pal.color(QPalette::Disabled, QPalette::Light));
    p.drawText(cr.translated(1, 1), flags, text());
    p.setPen(pal.color(QPalette::Disabled, QPalette::WindowText));
    p.drawText(cr, flags, text());
}

// setAutoSize(true) first fits an empty caption. The refit inside setCaption is the one that sizes
// the label to its text.
Label *commandLabel(QWidget *parent, const QString &caption, const QString &fontName, double pointSize,
                    const QColor &back, bool hidden)
{
    auto *l = new Label(parent);
    l->setFont(fontName, pointSize);
    l->setBackColor(back);
    l->setForeColor(Qt::black);
    l->setBorder(true);
    l->setAlignment(Align::Center);
    l->setAutoSize(true);
    l->setCaption(caption);
    if (hidden)
        l->setVisible(false);
    return l;
}

void Label::mousePressEvent(QMouseEvent *e)
{
    notePress(pressed_, e);
    callMouse(onMouseDown, buttonOf(e->button()), e);
}

void Label::mouseReleaseEvent(QMouseEvent *e)
{
    // onMouseUp runs for every release. onClick follows it only when releasedClick judges the
    // release, against the press noted in pressed_, to be a click.
    const bool click = releasedClick(pressed_, this, e);
    callMouse(onMouseUp, buttonOf(e->button()), e);
    if (click && onClick)
        onClick();
}

void Label::mouseMoveEvent(QMouseEvent *e)
{
    callMouse(onMouseMove, buttonsOf(e->buttons()), e);
}

// Without an onDblClick handler, a double click is handled as another press, so the release that
// follows it is judged against that press.
void Label::mouseDoubleClickEvent(QMouseEvent *e)
{
    if (onDblClick)
        onDblClick();
    else
        mousePressEvent(e);
}

} // namespace zc
