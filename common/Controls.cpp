#include "Controls.h"

#include "Fonts.h"
#include "Twips.h"

#include <QChildEvent>
#include <QFontMetricsF>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QSvgRenderer>
#include <cmath>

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

static void callMouse(const MouseHandler &h, int button, QMouseEvent *e)
{
    if (h)
        h(button, shiftOf(e->modifiers()), twX(e->position().x()), twY(e->position().y()));
}

// ---------------------------------------------------------------- geometry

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

// ---------------------------------------------------------------- Label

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

void Label::restyle()
{
    QPalette pal = palette();
    pal.setColor(QPalette::Window, back_);
    pal.setColor(QPalette::WindowText, fore_);
    setPalette(pal);
    setAutoFillBackground(!transparent_);
    if (border_) {
        setFrameStyle(QFrame::Box | QFrame::Plain);
        setLineWidth(1);
    } else {
        setFrameStyle(QFrame::NoFrame);
    }
}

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

void Label::setAlignment(Align a)
{
    align_ = a;
    Qt::Alignment h = a == Align::Left ? Qt::AlignLeft : a == Align::Right ? Qt::AlignRight : Qt::AlignHCenter;
    QLabel::setAlignment(h | Qt::AlignTop);
}

void Label::setBorder(bool single)
{
    border_ = single;
    restyle();
    refit();
}

void Label::setBackColor(const QColor &c) { back_ = c; restyle(); }
void Label::setForeColor(const QColor &c) { fore_ = c; restyle(); }
void Label::setTransparent(bool t) { transparent_ = t; restyle(); }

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
void Label::setFontBold(bool b) { setFont(fontName_, fontSize_, b, italic_); }
void Label::setFontItalic(bool i) { setFont(fontName_, fontSize_, bold_, i); }

void Label::setWidth(double v)
{
    TwipGeometry::setWidth(v);
}

void Label::setHeight(double v)
{
    TwipGeometry::setHeight(v);
}

double Label::measureWidth(const QString &text) const
{
    QFontMetricsF fm(QLabel::font());
    double w = 0;
    for (const QString &line : text.split(QLatin1Char('\n')))
        w = std::max(w, fm.horizontalAdvance(line));
    int frame = border_ ? 2 : 0;
    return (std::ceil(w) + frame) * twipsPerPixelX();
}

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
    int lines = caption_.count(QLatin1Char('\n')) + 1;
    QFontMetricsF fm(QLabel::font());
    int frame = border_ ? 2 : 0;
    double h = (std::ceil(fm.height()) * lines + frame) * twipsPerPixelY();
    setSizeNoApply(measureWidth(caption_), h);
    apply();
}

void Label::mousePressEvent(QMouseEvent *e)
{
    pressed_ = e->button() == Qt::LeftButton;
    callMouse(onMouseDown, buttonOf(e->button()), e);
}

void Label::mouseReleaseEvent(QMouseEvent *e)
{
    bool click = pressed_ && e->button() == Qt::LeftButton && rect().contains(e->position().toPoint());
    pressed_ = false;
    callMouse(onMouseUp, buttonOf(e->button()), e);
    if (click && onClick)
        onClick();
}

void Label::mouseMoveEvent(QMouseEvent *e)
{
    callMouse(onMouseMove, buttonsOf(e->buttons()), e);
}

void Label::mouseDoubleClickEvent(QMouseEvent *e)
{
    if (onDblClick)
        onDblClick();
    else
        mousePressEvent(e);
}

// ---------------------------------------------------------------- ListBox

ListBox::ListBox(QWidget *parent) : QListWidget(parent), TwipGeometry(this)
{
    setSelectionMode(QAbstractItemView::SingleSelection);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setUniformItemSizes(true);
    setMouseTracking(true);
    setFrameStyle(QFrame::Box | QFrame::Plain);
    setLineWidth(1);
    connect(this, &QListWidget::itemClicked, this, [this](QListWidgetItem *) {
        if (onClick)
            onClick();
    });
    restyle();
}

void ListBox::restyle()
{
    QPalette pal = palette();
    pal.setColor(QPalette::Base, back_);
    pal.setColor(QPalette::Text, fore_);
    setPalette(pal);
}

void ListBox::AddItem(const QString &text) { addItem(text); }
void ListBox::Clear() { clear(); }

QString ListBox::List(int row) const
{
    auto *it = item(row);
    return it ? it->text() : QString();
}

void ListBox::setListIndex(int row)
{
    setCurrentRow(row);
    if (auto *it = item(row))
        scrollToItem(it);
}

void ListBox::setFont(const QString &name, double pt, bool bold)
{
    fontName_ = name;
    fontSize_ = pt;
    bold_ = bold;
    QListWidget::setFont(designFont(name, pt, bold));
}

void ListBox::setBackColor(const QColor &c) { back_ = c; restyle(); }
void ListBox::setForeColor(const QColor &c) { fore_ = c; restyle(); }

double ListBox::oneRowHeight() const
{
    int row = count() > 0 ? sizeHintForRow(0) : -1;
    if (row <= 0)
        row = static_cast<int>(std::ceil(QFontMetricsF(QListWidget::font()).height()));
    return (row + 2 * frameWidth()) * twipsPerPixelY();
}

void ListBox::setHeight(double v)
{
    TwipGeometry::setHeight(v <= 0 ? oneRowHeight() : v);
}

QRect ListBox::pixelRect(QRect r) const
{
    // Whole rows only: the height asked for is brought down to the frame and
    // the rows it can hold (one row at least), as a list box of fixed rows does.
    int row = count() > 0 ? sizeHintForRow(0) : 0;
    if (row <= 0)
        return r;
    int frame = 2 * frameWidth();
    int rows = std::max(1, (r.height() - frame) / row);
    r.setHeight(rows * row + frame);
    return r;
}

void ListBox::clickRow(int row)
{
    auto *it = item(row);
    if (!it)
        return;
    setCurrentRow(row);
    emit itemClicked(it);
}

void ListBox::mousePressEvent(QMouseEvent *e)
{
    QListWidget::mousePressEvent(e);
    callMouse(onMouseDown, buttonOf(e->button()), e);
}

void ListBox::mouseReleaseEvent(QMouseEvent *e)
{
    QListWidget::mouseReleaseEvent(e);
    callMouse(onMouseUp, buttonOf(e->button()), e);
}

void ListBox::mouseMoveEvent(QMouseEvent *e)
{
    QListWidget::mouseMoveEvent(e);
    callMouse(onMouseMove, buttonsOf(e->buttons()), e);
}

// ---------------------------------------------------------------- PictureBox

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
    for (const QRect &r : e->region())
        surface.paint(p, r);
}

void DrawingArea::resizeEvent(QResizeEvent *)
{
    surface.resizeTo(size());
}

void DrawingArea::mousePressEvent(QMouseEvent *e)
{
    pressed_ = e->button() == Qt::LeftButton;
    callMouse(onMouseDown, buttonOf(e->button()), e);
}

void DrawingArea::mouseReleaseEvent(QMouseEvent *e)
{
    bool click = pressed_ && e->button() == Qt::LeftButton && rect().contains(e->position().toPoint());
    pressed_ = false;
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

// ---------------------------------------------------------------- Image

Image::Image(QWidget *parent) : QWidget(parent), TwipGeometry(this)
{
    setMouseTracking(true);
}

Image::~Image() = default;

void Image::setPicture(const QString &resourcePath)
{
    svg_.reset();
    image_ = QImage();
    if (resourcePath.endsWith(QLatin1String(".svg"), Qt::CaseInsensitive)) {
        svg_ = std::make_unique<QSvgRenderer>(resourcePath);
        if (!svg_->isValid())
            svg_.reset();
    } else {
        image_.load(resourcePath);
    }
    update();
}

void Image::setPicture(const QImage &img)
{
    svg_.reset();
    image_ = img;
    update();
}

bool Image::hasPicture() const { return svg_ || !image_.isNull(); }

void Image::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    if (svg_)
        svg_->render(&p, QRectF(rect()));
    else if (!image_.isNull())
        p.drawImage(rect(), image_);
    if (border_) {
        p.setPen(Qt::black);
        p.drawRect(rect().adjusted(0, 0, -1, -1));
    }
}

void Image::mousePressEvent(QMouseEvent *e) { pressed_ = e->button() == Qt::LeftButton; }

void Image::mouseReleaseEvent(QMouseEvent *e)
{
    bool click = pressed_ && e->button() == Qt::LeftButton && rect().contains(e->position().toPoint());
    pressed_ = false;
    if (click && onClick)
        onClick();
}

void Image::mouseMoveEvent(QMouseEvent *e) { callMouse(onMouseMove, buttonsOf(e->buttons()), e); }

// ---------------------------------------------------------------- TextBox

TextBox::TextBox(QWidget *parent) : QLineEdit(parent), TwipGeometry(this)
{
    connect(this, &QLineEdit::textChanged, this, [this](const QString &) {
        if (onChange)
            onChange();
    });
}

void TextBox::setFont(const QString &name, double pt, bool bold)
{
    fontName_ = name;
    fontSize_ = pt;
    bold_ = bold;
    QLineEdit::setFont(designFont(name, pt, bold));
}

void TextBox::setBackColor(const QColor &c)
{
    QPalette pal = palette();
    pal.setColor(QPalette::Base, c);
    setPalette(pal);
}

void TextBox::setForeColor(const QColor &c)
{
    QPalette pal = palette();
    pal.setColor(QPalette::Text, c);
    setPalette(pal);
}

void TextBox::keyPressEvent(QKeyEvent *e)
{
    if (onKeyPress) {
        int key = 0;
        const QString t = e->text();
        if (!t.isEmpty())
            key = t.at(0).unicode();
        else if (e->key() == Qt::Key_Backspace)
            key = 8;
        else if (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter)
            key = 13;
        if (key != 0) {
            int before = key;
            onKeyPress(key);
            if (key == 0)
                return; // refused
            if (key != before) {
                QKeyEvent changed(e->type(), e->key(), e->modifiers(), QString(QChar(key)));
                QLineEdit::keyPressEvent(&changed);
                return;
            }
        }
    }
    QLineEdit::keyPressEvent(e);
}

} // namespace zc
