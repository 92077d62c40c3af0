// Stored pictures shown stretched to their control.
#include "Controls.h"
#include "ControlsInternal.h"

#include <QMouseEvent>
#include <QPainter>
#include <QSvgRenderer>
#include <future>

namespace zc {

Image::Image(QWidget *parent) : QWidget(parent), TwipGeometry(this)
{
    setMouseTracking(true);
}

Image::~Image() = default;

void Image::setPicture(const QString &resourcePath)
{
    svg_.clear();
    svgValid_.reset();
    drawn_ = QImage();
    image_ = QImage();
    pending_ = resourcePath;
    update();
}

void Image::load() const
{
    if (pending_.isEmpty())
        return;
    const QString path = pending_;
    pending_.clear();
    if (path.endsWith(QLatin1String(".svg"), Qt::CaseInsensitive))
        svg_ = path;
    else
        image_.load(path);
}

void Image::setPicture(const QImage &img)
{
    pending_.clear();
    svg_.clear();
    svgValid_.reset();
    drawn_ = QImage();
    image_ = img;
    update();
}

bool Image::hasPicture() const
{
    load();
    if (!svg_.isEmpty() && !svgValid_)
        svgValid_ = QSvgRenderer(svg_).isValid();
    return svg_.isEmpty() ? !image_.isNull() : *svgValid_;
}

namespace {
// A drawing read and drawn at a size in pixels, on a transparent ground; a
// null picture if it cannot be read.
QImage drawSvg(const QString &path, const QSize &size, qreal ratio)
{
    QSvgRenderer svg(path);
    if (!svg.isValid() || size.isEmpty())
        return {};
    QImage img(size * ratio, QImage::Format_ARGB32_Premultiplied);
    img.setDevicePixelRatio(ratio);
    img.fill(Qt::transparent);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    svg.render(&p, QRectF(QPointF(0, 0), QSizeF(size)));
    return img;
}
} // namespace

// A drawing is read and drawn on a thread of its own as soon as the control
// is shown at its size: the window's first paint then finds it drawn, and
// later paints reuse it.
void Image::startDrawing() const
{
    load();
    if (svg_.isEmpty() || size().isEmpty() || drawn_.deviceIndependentSize() == QSizeF(size()) ||
        (drawing_.valid() && drawingSize_ == size()))
        return;
    drawingSize_ = size();
    drawing_ = std::async(std::launch::async, drawSvg, svg_, size(), devicePixelRatioF());
}

QImage Image::drawnSvg() const
{
    if (drawn_.deviceIndependentSize() != QSizeF(size())) {
        if (drawing_.valid() && drawingSize_ == size())
            drawn_ = drawing_.get();
        else
            drawn_ = drawSvg(svg_, size(), devicePixelRatioF());
    }
    return drawn_;
}

void Image::showEvent(QShowEvent *) { startDrawing(); }

void Image::resizeEvent(QResizeEvent *)
{
    if (isVisible())
        startDrawing();
}

void Image::paintEvent(QPaintEvent *)
{
    load();
    QPainter p(this);
    if (!svg_.isEmpty()) {
        const QImage drawn = drawnSvg();
        if (!drawn.isNull())
            p.drawImage(QPointF(0, 0), drawn);
    } else if (!image_.isNull()) {
        p.setRenderHint(QPainter::SmoothPixmapTransform);
        p.drawImage(rect(), image_);
    }
    if (border_) {
        p.setPen(Qt::black);
        p.drawRect(rect().adjusted(0, 0, -1, -1));
    }
}

void Image::mousePressEvent(QMouseEvent *e) { notePress(pressed_, e); }

void Image::mouseReleaseEvent(QMouseEvent *e)
{
    const bool click = releasedClick(pressed_, this, e);
    if (click && onClick)
        onClick();
}

void Image::mouseMoveEvent(QMouseEvent *e) { callMouse(onMouseMove, buttonsOf(e->buttons()), e); }

} // namespace zc
