// Stored pictures shown in their control: each at its own shape, as large as
// the control allows and centred in it, so that a circle stays round on any
// screen (or, where its page gives it its box, stretched to the control). A
// drawing (SVG) is drawn at that size when first painted, kept for later
// paints and drawn again when the control's size changes; it is freed when
// the control is hidden (a page closed), and drawn again when shown.
//
// A closed page's drawing goes back to the system by two means, each for its
// own memory. Its pixels, when 256 KB or more (a page's: at 1920 x 1080, 3.1 MB
// for the avalanche picture of ORVANE_12, 5.2 and 5.9 MB for MIRTALE_12's
// synoptic view and amplifier schematic), lie in a mapping of their own made
// here, in ordinary pages of 4 KB, so that they hold what the pixels need and
// no more, and are unmapped as the picture is freed, when the page closes: that
// holds whatever the heap's set-up. Left as glibc sets it (the launcher's), the
// heap's threshold for mappings follows the largest block freed, up to 32 MB,
// and a drawing from the heap would then stay there once freed. Everything else
// the drawing asks of the heap, a smaller drawing's pixels and the blocks that
// reading the drawing and painting it make and free, goes back by the heap's
// thresholds, which the three programs fix at 64 KB (Heap.cpp): a block of
// 64 KB or more has a mapping of glibc's own, and the heap's free top above
// 64 KB is given back, so that the heap does not spread from one opening to the
// next. A drawing opened again is drawn into fresh memory: reopening the
// avalanche picture at 1245 x 644 takes 9.5 to 10.4 ms, the schematic at
// 1920 x 768 12.5 to 14.2 ms, in wall time (build/bench/bench_picture
// --benchmark_repetitions=5, the medians of three runs, each within a
// standard deviation of 0.17 to 2.6 ms; load 24 to 27 on 8 cores, other
// builds running).
//
// Where the system gives no memory for a drawing, one line says so in its
// place, once (the drawing is not tried again at that size until the page
// is shown again), and nothing is drawn into a picture that is not there.
#include "Controls.h"
#include "ControlsInternal.h"

#include <QMouseEvent>
#include <QPainter>
#include <QSvgRenderer>
#include <algorithm>
#include <cmath>
#include <cstddef>

#include <sys/mman.h>

using namespace Qt::Literals::StringLiterals;

namespace zc {

Image::Image(QWidget *parent) : QWidget(parent), TwipGeometry(this)
{
    setMouseTracking(true);
}

Image::~Image() = default;

void Image::forget()
{
    refusedAt_ = QSize();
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

// The smallest drawing given a mapping of its own (a 256 x 256 one): a
// smaller one's pixels come from the heap.
constexpr std::size_t OWN_MAPPING_FROM = std::size_t{256} << 10;

struct Mapping
{
    void *pixels;
    std::size_t bytes;
};

void unmapPixels(void *info)
{
    auto *m = static_cast<Mapping *>(info);
    ::munmap(m->pixels, m->bytes);
    delete m;
}

// A 32-bit picture with an alpha channel; one of a page's size in a mapping
// of its own, in ordinary pages, unmapped as the picture is freed. A null
// picture when the system has no memory for it.
QImage pictureOfItsOwn(const QSize &px)
{
    const std::size_t line = static_cast<std::size_t>(px.width()) * 4;
    const std::size_t bytes = line * static_cast<std::size_t>(px.height());
    if (bytes < OWN_MAPPING_FROM)
        return QImage(px, QImage::Format_ARGB32_Premultiplied);
    void *pixels = ::mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (pixels == MAP_FAILED)
        return {};
    return QImage(static_cast<uchar *>(pixels), px.width(), px.height(), static_cast<qsizetype>(line),
                  QImage::Format_ARGB32_Premultiplied, unmapPixels, new Mapping{pixels, bytes});
}

} // namespace

// A drawing read and drawn at a size in pixels, on a transparent ground; a
// null picture if it cannot be read or has no memory to be drawn into (then
// noted, so that it is not tried again at every paint of that size).
QImage Image::drawSvg(const QSize &size) const
{
    QSvgRenderer svg(svg_);
    if (!svg.isValid() || size.isEmpty())
        return {};
    const qreal ratio = devicePixelRatioF();
    QImage img = pictureOfItsOwn(size * ratio);
    if (img.isNull()) {
        refusedAt_ = size;
        return {};
    }
    img.setDevicePixelRatio(ratio);
    img.fill(Qt::transparent);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    svg.render(&p, QRectF(QPointF(0, 0), QSizeF(size)));
    return img;
}

void Image::hideEvent(QHideEvent *)
{
    // A closed page keeps no drawing; a picture read from a file is read
    // again when shown.
    drawn_ = QImage();
    refusedAt_ = QSize();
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
        if (drawn_.deviceIndependentSize() != QSizeF(at.size()) && refusedAt_ != at.size()) {
            drawn_ = QImage(); // the drawing of the old size goes first
            drawn_ = drawSvg(at.size());
        }
        if (!drawn_.isNull()) {
            p.drawImage(at.topLeft(), drawn_);
        } else if (refusedAt_ == at.size()) {
            // No memory for the drawing: a line says so in its place.
            p.fillRect(at, Qt::white);
            p.setPen(Qt::black);
            p.drawText(at, Qt::AlignCenter | Qt::TextWordWrap, u"Mémoire insuffisante pour afficher l'image"_s);
        }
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
