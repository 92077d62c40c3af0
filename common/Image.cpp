// Stored pictures shown stretched to their control.
#include "Controls.h"
#include "ControlsInternal.h"

#include <QMouseEvent>
#include <QPainter>
#include <QSvgRenderer>

namespace zc {

Image::Image(QWidget *parent) : QWidget(parent), TwipGeometry(this)
{
    setMouseTracking(true);
}

Image::~Image() = default;

void Image::setPicture(const QString &resourcePath)
{
    svg_.reset();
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
    if (path.endsWith(QLatin1String(".svg"), Qt::CaseInsensitive)) {
        svg_ = std::make_unique<QSvgRenderer>(path);
        if (!svg_->isValid())
            svg_.reset();
    } else {
        image_.load(path);
    }
}

void Image::setPicture(const QImage &img)
{
    pending_.clear();
    svg_.reset();
    image_ = img;
    update();
}

bool Image::hasPicture() const
{
    load();
    return svg_ || !image_.isNull();
}

void Image::paintEvent(QPaintEvent *)
{
    load();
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

} // namespace zc
