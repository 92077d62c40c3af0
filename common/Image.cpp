// Stored pictures shown in their control: each at its own shape, as large as
// the control allows and centred in it, so that a circle stays round on any
// screen (or, where its page gives it its box, stretched to the control). A drawing (SVG) is drawn at that size when first painted, kept for
// later paints and drawn again when the control's size changes; it is freed
// when the control is hidden (a page closed), and drawn again when shown.
#include "Controls.h"
#include "ControlsInternal.h"

#include <QMouseEvent>
#include <QPainter>
#include <QSvgRenderer>
#include <algorithm>
#include <cmath>

namespace zc {

Image::Image(QWidget *parent) : QWidget(parent), TwipGeometry(this)
{
    setMouseTracking(true);
}

Image::~Image() = default;

void Image::forget()
{
    pending_.clear();
    source_.clear();
    svg_.clear();
    svgSize_.reset();
    drawn_ = QImage();
    image_ = QImage();
}

void Image::setPicture(const QString &resourcePath)
{
    forget();
    source_ = resourcePath;
    pending_ = resourcePath;
    update();
}

void Image::setPicture(const QImage &img)
{
    forget();
    image_ = img;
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

QSizeF Image::naturalSize() const
{
    load();
    if (svg_.isEmpty())
        return image_.isNull() ? QSizeF() : QSizeF(image_.size());
    if (!svgSize_) {
        // a drawing's shape is its view box (its width and height without one)
        const QSvgRenderer svg(svg_);
        svgSize_ = svg.isValid() ? svg.viewBoxF().size() : QSizeF();
    }
    return *svgSize_;
}

bool Image::hasPicture() const { return !naturalSize().isEmpty(); }

QRect Image::pictureRect() const
{
    const QSizeF own = naturalSize();
    if (own.isEmpty() || width() <= 0 || height() <= 0)
        return QRect();
    if (stretched_)
        return rect();
    const double scale = std::min(width() / own.width(), height() / own.height());
    const int w = std::clamp(static_cast<int>(std::lround(own.width() * scale)), 1, width());
    const int h = std::clamp(static_cast<int>(std::lround(own.height() * scale)), 1, height());
    return QRect((width() - w) / 2, (height() - h) / 2, w, h);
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

void Image::hideEvent(QHideEvent *)
{
    // A closed page keeps no drawing; a picture read from a file is read
    // again when shown.
    drawn_ = QImage();
    if (!source_.isEmpty() && svg_.isEmpty() && !image_.isNull()) {
        image_ = QImage();
        pending_ = source_;
    }
}

void Image::paintEvent(QPaintEvent *)
{
    const QRect at = pictureRect();
    QPainter p(this);
    if (!at.isEmpty() && !svg_.isEmpty()) {
        if (drawn_.deviceIndependentSize() != QSizeF(at.size()))
            drawn_ = drawSvg(svg_, at.size(), devicePixelRatioF());
        if (!drawn_.isNull())
            p.drawImage(at.topLeft(), drawn_);
    } else if (!at.isEmpty()) {
        p.setRenderHint(QPainter::SmoothPixmapTransform);
        p.drawImage(at, image_);
    }
    if (border_) {
        p.setPen(Qt::black);
        p.drawRect((at.isEmpty() ? rect() : at).adjusted(0, 0, -1, -1));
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
