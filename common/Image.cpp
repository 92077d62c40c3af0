// Stored pictures shown in their control: each at its own shape, as large as
// the control allows and centred in it, so that a circle stays round on any
// screen (or, where its page gives it its box, stretched to the control). A
// drawing (SVG) is drawn at that size when first painted, kept for later
// paints and drawn again when the control's size changes; it is freed when
// the control is hidden (a page closed), and drawn again when shown.
//
// A drawing of a page's size (3 MB for the avalanche picture of ORVANE_12 at
// 1920 x 1080, 3.5 to 5 MB for MIRTALE_12's synoptic view and amplifier
// schematic) lies in a mapping of its own, given back to the system when the
// page closes. From the heap it would often stay with the program: glibc
// gives a block of that size a mapping of its own only while its threshold
// for mappings lies below it, and raises that threshold to the size of every
// such block freed, so that after a larger picture (or any large block of
// the toolkit's) a drawing comes from the heap and, freed, stays there (up
// to 3.9 MB after the avalanche picture, as much after the schematic: a run
// after the pages then went over 60 MB). Opened again, it is drawn into
// fresh memory, in large pages: reopening the avalanche picture at 1245 x 644
// took 9.7 to 12.2 ms, the schematic at 1920 x 768 11.5 to 13.7 ms, against
// 8.8 to 11.5 ms and 10.6 to 14.2 ms drawn into the heap's kept memory
// (build/bench/bench_picture, medians of 5 rounds, three runs each, on a
// machine shared with builds, when the mapping was made); 8.1 to 15.9 ms and
// 9.3 to 17.3 ms now (the same medians, six runs, load 9 to 12 on 8 cores,
// other builds running).
#include "Controls.h"
#include "ControlsInternal.h"
#include "LargePages.h"

#include <QMouseEvent>
#include <QPainter>
#include <QSvgRenderer>
#include <algorithm>
#include <cmath>
#include <cstddef>

#include <sys/mman.h>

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

// The smallest drawing given a mapping of its own (a 256 x 256 one): below,
// the heap keeps what a page could hold.
constexpr std::size_t OWN_MAPPING_FROM = std::size_t{256} << 10;

struct Mapping
{
    void *pixels;
    std::size_t bytes;
    bool large; // in large pages
};

void unmapPixels(void *info)
{
    auto *m = static_cast<Mapping *>(info);
    if (m->large)
        unmapLargePages(m->pixels, m->bytes);
    else
        ::munmap(m->pixels, m->bytes);
    delete m;
}

// A 32-bit picture with an alpha channel; one of a page's size in a mapping
// of its own, unmapped as the picture is freed (a plain picture where the
// system refuses the mapping). From 2 MB the mapping is asked for in large
// pages: drawn into fresh memory in pages of 4 KB, reopening took 1.7 to 4.4
// times as long (22 to 60 ms for the avalanche picture; bench_picture,
// medians of five, three runs each beside one in large pages, load 9 to 11
// on 8 cores, other builds running).
QImage pictureOfItsOwn(const QSize &px)
{
    const std::size_t line = static_cast<std::size_t>(px.width()) * 4;
    const std::size_t bytes = line * static_cast<std::size_t>(px.height());
    if (bytes < OWN_MAPPING_FROM)
        return QImage(px, QImage::Format_ARGB32_Premultiplied);
    const bool large = bytes >= LARGE_PAGE_BYTES;
    void *pixels = large ? mapLargePages(bytes)
                         : ::mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (!pixels || pixels == MAP_FAILED)
        return QImage(px, QImage::Format_ARGB32_Premultiplied);
    return QImage(static_cast<uchar *>(pixels), px.width(), px.height(), static_cast<qsizetype>(line),
                  QImage::Format_ARGB32_Premultiplied, unmapPixels, new Mapping{pixels, bytes, large});
}

// A drawing read and drawn at a size in pixels, on a transparent ground; a
// null picture if it cannot be read.
QImage drawSvg(const QString &path, const QSize &size, qreal ratio)
{
    QSvgRenderer svg(path);
    if (!svg.isValid() || size.isEmpty())
        return {};
    QImage img = pictureOfItsOwn(size * ratio);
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
        if (drawn_.deviceIndependentSize() != QSizeF(at.size())) {
            drawn_ = QImage(); // the drawing of the old size goes first
            drawn_ = drawSvg(svg_, at.size(), devicePixelRatioF());
        }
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
