#include "Surface.h"

#include "Twips.h"

#include <QFontMetricsF>
#include <QPaintEngine>
#include <QPainter>
#include <QRegion>
#include <algorithm>
#include <barrier>
#include <cmath>
#include <cstdint>
#include <thread>
#include <utility>
#include <vector>

#include <sys/mman.h>
#include <unistd.h>

namespace zc {

Surface::Surface(QWidget *owner) : owner_(owner)
{
    resizeTo(owner->size());
}

void Surface::follow() const
{
    if (owner_ && owner_->size() != size_)
        const_cast<Surface *>(this)->resizeTo(owner_->size());
}

namespace {

// A picture as large as a screen is 8 MB: its memory is asked of the system
// in large pages where the system offers them, so that filling it costs a
// few page faults instead of two thousand (the first picture is drawn while
// the program starts).
struct Mapping
{
    void *base;
    std::size_t length;
};

void releasePixels(void *info)
{
    auto *m = static_cast<Mapping *>(info);
    ::munmap(m->base, m->length);
    delete m;
}

// Asks for large pages over the whole large pages that a range of memory
// holds. Only advice: memory the system has given already stays as it is.
// Returns the part advised, empty when the range holds no whole large page.
std::pair<std::uintptr_t, std::uintptr_t> adviseLargePages(const void *from, std::size_t length)
{
    constexpr std::uintptr_t LARGE = 2u << 20;
    const auto start = reinterpret_cast<std::uintptr_t>(from);
    const std::uintptr_t begin = (start + LARGE - 1) / LARGE * LARGE;
    const std::uintptr_t end = (start + length) / LARGE * LARGE;
#ifdef MADV_HUGEPAGE
    if (end > begin && ::madvise(reinterpret_cast<void *>(begin), end - begin, MADV_HUGEPAGE) == 0)
        return {begin, end};
#endif
    return {begin, begin};
}

// Has the system give the pages of a range of memory at once, as writing to
// them would, without changing what they hold. Where the system cannot, the
// first writes take them one by one.
std::uintptr_t pageSize()
{
    static const auto page = static_cast<std::uintptr_t>(::sysconf(_SC_PAGESIZE));
    return page;
}

void givePages(const void *from, std::size_t length)
{
#ifdef MADV_POPULATE_WRITE
    const std::uintptr_t page = pageSize();
    const auto start = reinterpret_cast<std::uintptr_t>(from) / page * page;
    const auto end = (reinterpret_cast<std::uintptr_t>(from) + length + page - 1) / page * page;
    ::madvise(reinterpret_cast<void *>(start), end - start, MADV_POPULATE_WRITE);
#else
    (void)from;
    (void)length;
#endif
}

// Whether the system has given the page that holds `at` (memory written
// before); when it cannot tell, the page counts as given.
bool pageGiven(const void *at)
{
    const std::uintptr_t page = pageSize();
    unsigned char given = 0;
    const auto start = reinterpret_cast<std::uintptr_t>(at) / page * page;
    return ::mincore(reinterpret_cast<void *>(start), page, &given) != 0 || (given & 1) != 0;
}

QImage screenImage(const QSize &size)
{
    constexpr std::size_t LARGE = 2u << 20;
    const std::size_t line = static_cast<std::size_t>(size.width()) * 4;
    const std::size_t pixels = line * static_cast<std::size_t>(size.height());
    if (pixels < LARGE)
        return QImage(size, QImage::Format_RGB32);
    // Large pages must start on a multiple of their size: a page more is
    // mapped, and the pixels start at the first such multiple in it.
    const std::size_t length = (pixels + LARGE - 1) / LARGE * LARGE + LARGE;
    void *base = ::mmap(nullptr, length, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (base == MAP_FAILED)
        return QImage(size, QImage::Format_RGB32);
    const auto at = (reinterpret_cast<std::uintptr_t>(base) + LARGE - 1) / LARGE * LARGE;
    auto *pixels0 = reinterpret_cast<uchar *>(at);
    adviseLargePages(pixels0, length - (at - reinterpret_cast<std::uintptr_t>(base)));
    return QImage(pixels0, size.width(), size.height(), static_cast<qsizetype>(line), QImage::Format_RGB32,
                  releasePixels, new Mapping{base, length});
}

} // namespace

void Surface::makeImage() const
{
    follow();
    if (!image_.isNull())
        return;
    image_ = screenImage(size_);
    image_.fill(BackColor);
}

void Surface::resizeTo(const QSize &px)
{
    QSize s(std::max(1, px.width()), std::max(1, px.height()));
    if (size_ == s)
        return;
    size_ = s;
    ++drawings_;
    if (!image_.isNull()) {
        // What was drawn is kept, the rest is of the back colour.
        QImage img = screenImage(s);
        img.fill(BackColor);
        QPainter p(&img);
        p.drawImage(0, 0, image_);
        p.end();
        image_ = img;
    }
    if (!overlay_.isNull()) {
        const QRect kept = overlayRect_ & QRect(QPoint(0, 0), s);
        if (kept.isEmpty()) {
            overlay_ = QImage();
            overlayRect_ = QRect();
        } else if (kept != overlayRect_) {
            overlay_ = overlay_.copy(kept.translated(-overlayRect_.topLeft()));
            overlayRect_ = kept;
        }
    }
}

QImage &Surface::layerFor(const QRect &r, QPoint &origin)
{
    follow();
    if (AutoRedraw) {
        makeImage();
        origin = QPoint(0, 0);
        return image_;
    }
    // The transient layer grows to hold the drawing's rectangle.
    const QRect want = (r.adjusted(-2, -2, 2, 2) & QRect(QPoint(0, 0), size_)) | overlayRect_;
    if (!want.isEmpty() && want != overlayRect_) {
        QImage grown(want.size(), QImage::Format_ARGB32_Premultiplied);
        grown.fill(Qt::transparent);
        if (!overlay_.isNull()) {
            QPainter p(&grown);
            p.setCompositionMode(QPainter::CompositionMode_Source);
            p.drawImage(overlayRect_.topLeft() - want.topLeft(), overlay_);
        }
        overlay_ = grown;
        overlayRect_ = want;
    }
    if (overlay_.isNull()) {
        overlay_ = QImage(1, 1, QImage::Format_ARGB32_Premultiplied);
        overlay_.fill(Qt::transparent);
        overlayRect_ = QRect(0, 0, 1, 1);
    }
    origin = overlayRect_.topLeft();
    return overlay_;
}

void Surface::damage(const QRect &r)
{
    ++drawings_;
    if (hold_) {
        const int w = std::max(1, size_.width());
        const int strip = std::clamp(r.left(), 0, w - 1) * STRIPS / w;
        pending_[static_cast<std::size_t>(strip)] |= r;
        return;
    }
    if (owner_)
        owner_->update(r.adjusted(-2, -2, 2, 2));
}

void Surface::holdRepaint(bool hold)
{
    hold_ = hold;
    if (!hold)
        flushRepaint();
}

void Surface::flushRepaint()
{
    QRegion changed;
    for (QRect &r : pending_) {
        if (!r.isNull())
            changed += r.adjusted(-2, -2, 2, 2);
        r = QRect();
    }
    if (!changed.isEmpty() && owner_)
        owner_->update(changed);
}

void Surface::Cls()
{
    ++drawings_;
    if (!image_.isNull())
        image_.fill(BackColor);
    overlay_ = QImage();
    overlayRect_ = QRect();
    CurrentX = 0;
    CurrentY = 0;
    if (owner_)
        owner_->update();
}

static QPointF toPx(double x, double y)
{
    return QPointF(x / twipsPerPixelX(), y / twipsPerPixelY());
}

static QRect boxPx(double x1, double y1, double x2, double y2)
{
    QPointF a = toPx(x1, y1), b = toPx(x2, y2);
    return QRect(QPoint(static_cast<int>(std::lround(std::min(a.x(), b.x()))),
                        static_cast<int>(std::lround(std::min(a.y(), b.y())))),
                 QPoint(static_cast<int>(std::lround(std::max(a.x(), b.x()))),
                        static_cast<int>(std::lround(std::max(a.y(), b.y())))));
}

// An opaque rectangle on the kept picture: its rows are filled directly
// (clipped to the picture), the pixels the painter would fill. A bar of a
// spectrum drawn at each count costs a few stores, not a painter.
bool Surface::writesDirect(const QColor &c) const { return AutoRedraw && c.alpha() == 255; }

bool Surface::fillDirect(const QRect &r, const QColor &c)
{
    if (!writesDirect(c))
        return false;
    makeImage();
    const QRect in = r & image_.rect();
    if (in.isEmpty())
        return true;
    const QRgb px = c.rgb() | 0xFF000000u;
    for (int y = in.top(); y <= in.bottom(); ++y) {
        auto *row = reinterpret_cast<QRgb *>(image_.scanLine(y)) + in.left();
        std::fill(row, row + in.width(), px);
    }
    return true;
}

// A line one pixel wide, upright or level, in an opaque colour on the kept
// picture: the rectangle of its pixels, both ends included, as the painter
// draws it (a run of drawn bars costs a store per pixel, not a span of the
// painter's rasteriser each).
bool Surface::straightLine(const QPoint &a, const QPoint &b, const QColor &c, int w)
{
    if (w != 1 || (a.x() != b.x() && a.y() != b.y()))
        return false;
    return fillDirect(QRect(QPoint(std::min(a.x(), b.x()), std::min(a.y(), b.y())),
                            QPoint(std::max(a.x(), b.x()), std::max(a.y(), b.y()))),
                      c);
}

void Surface::Line(double x1, double y1, double x2, double y2, const QColor &c)
{
    QPointF a = toPx(x1, y1), b = toPx(x2, y2);
    QPoint ia(static_cast<int>(std::lround(a.x())), static_cast<int>(std::lround(a.y())));
    QPoint ib(static_cast<int>(std::lround(b.x())), static_cast<int>(std::lround(b.y())));
    const int w = std::max(1, DrawWidth);
    const QRect r = QRect(ia, ib).normalized();
    if (!straightLine(ia, ib, c, w)) {
        QPoint o;
        QPainter p(&layerFor(r.adjusted(-w, -w, w, w), o));
        p.translate(-o);
        p.setPen(QPen(c, w));
        p.drawLine(ia, ib);
    }
    CurrentX = x2;
    CurrentY = y2;
    damage(r);
}

void Surface::Lines(const QList<QLineF> &twips, const QColor &c)
{
    if (twips.isEmpty())
        return;
    const int w = std::max(1, DrawWidth);
    const bool direct = w == 1 && writesDirect(c);
    QList<QLine> px;
    std::vector<QRect> upright; // one pixel wide, written straight
    QRect touche;
    for (const QLineF &l : twips) {
        QPointF a = toPx(l.x1(), l.y1()), b = toPx(l.x2(), l.y2());
        QPoint ia(static_cast<int>(std::lround(a.x())), static_cast<int>(std::lround(a.y())));
        QPoint ib(static_cast<int>(std::lround(b.x())), static_cast<int>(std::lround(b.y())));
        if (direct && ia.x() == ib.x())
            upright.emplace_back(QPoint(ia.x(), std::min(ia.y(), ib.y())), QPoint(ia.x(), std::max(ia.y(), ib.y())));
        else if (!straightLine(ia, ib, c, w))
            px.append(QLine(ia, ib));
        touche |= QRect(ia, ib).normalized();
    }
    if (!upright.empty())
        writeColumns(upright, c);
    if (!px.isEmpty()) {
        QPoint o;
        QPainter p(&layerFor(touche.adjusted(-w, -w, w, w), o));
        p.translate(-o);
        p.setPen(QPen(c, w));
        p.drawLines(px);
    }
    CurrentX = twips.back().x2();
    CurrentY = twips.back().y2();
    damage(touche);
}

// Upright lines one pixel wide written into the kept picture a row at a
// time over groups of neighbouring columns, rather than a column at a time:
// a row of a group is one stretch of memory, while a column steps a whole
// picture width at each pixel (bars side by side, one per column, are written
// several times faster so).
void Surface::writeColumns(std::vector<QRect> &columns, const QColor &c)
{
    makeImage();
    const QRect picture = image_.rect();
    std::erase_if(columns, [&](QRect &r) {
        r &= picture;
        return r.isEmpty();
    });
    std::stable_sort(columns.begin(), columns.end(), [](const QRect &a, const QRect &b) { return a.x() < b.x(); });
    const QRgb px = c.rgb() | 0xFF000000u;
    constexpr std::size_t GROUP = 16;
    for (std::size_t g = 0; g < columns.size(); g += GROUP) {
        const std::size_t end = std::min(columns.size(), g + GROUP);
        int top = columns[g].top(), bottom = columns[g].bottom();
        for (std::size_t k = g + 1; k < end; ++k) {
            top = std::min(top, columns[k].top());
            bottom = std::max(bottom, columns[k].bottom());
        }
        for (int y = top; y <= bottom; ++y) {
            auto *row = reinterpret_cast<QRgb *>(image_.scanLine(y));
            for (std::size_t k = g; k < end; ++k)
                if (y >= columns[k].top() && y <= columns[k].bottom())
                    row[columns[k].x()] = px;
        }
    }
}

void Surface::Box(double x1, double y1, double x2, double y2, const QColor &c)
{
    const QRect r = boxPx(x1, y1, x2, y2);
    if (!fillDirect(r, c)) {
        QPoint o;
        QPainter p(&layerFor(r, o));
        p.translate(-o);
        p.fillRect(r, c);
    }
    CurrentX = x2;
    CurrentY = y2;
    damage(r);
}

void Surface::PSet(double x, double y, const QColor &c)
{
    QPointF a = toPx(x, y);
    QPoint ia(static_cast<int>(std::lround(a.x())), static_cast<int>(std::lround(a.y())));
    follow();
    if (QRect(QPoint(0, 0), size_).contains(ia)) {
        QPoint o;
        QImage &t = layerFor(QRect(ia, QSize(1, 1)), o);
        t.setPixelColor(ia - o, c);
    }
    CurrentX = x;
    CurrentY = y;
    damage(QRect(ia, QSize(1, 1)));
}

void Surface::ClearTransient(double x1, double y1, double x2, double y2)
{
    const QRect r = boxPx(x1, y1, x2, y2);
    if (!overlay_.isNull()) {
        if ((r | overlayRect_) == r) {
            overlay_ = QImage(); // all of it wiped
            overlayRect_ = QRect();
        } else {
            QPainter p(&overlay_);
            p.translate(-overlayRect_.topLeft());
            p.setCompositionMode(QPainter::CompositionMode_Clear);
            p.fillRect(r, Qt::transparent);
        }
    }
    damage(r);
}

double Surface::TextWidth(const QString &text) const
{
    QFontMetricsF fm(font_);
    double w = 0;
    for (const QString &line : text.split(QLatin1Char('\n')))
        w = std::max(w, fm.horizontalAdvance(line));
    return std::ceil(w) * twipsPerPixelX();
}

double Surface::TextHeight(const QString &text) const
{
    QFontMetricsF fm(font_);
    return std::ceil(fm.height()) * (text.count(QLatin1Char('\n')) + 1) * twipsPerPixelY();
}

void Surface::Print(const QString &text, bool newline)
{
    PrintOpaque(text, QColor(), newline);
}

void Surface::PrintOpaque(const QString &text, const QColor &back, bool newline)
{
    QPointF a = toPx(CurrentX, CurrentY);
    QFontMetricsF fm(font_);
    int w = static_cast<int>(std::ceil(fm.horizontalAdvance(text)));
    int h = static_cast<int>(std::ceil(fm.height()));
    QRect r(static_cast<int>(std::lround(a.x())), static_cast<int>(std::lround(a.y())), w, h);
    {
        QPoint o;
        // Letters may stand a little outside their advance (italics, accents).
        QPainter p(&layerFor(r.adjusted(-h / 2, 0, h / 2, 0), o));
        p.translate(-o);
        if (back.isValid())
            p.fillRect(r, back);
        p.setFont(font_);
        p.setPen(ForeColor);
        p.drawText(QPointF(r.left(), r.top() + fm.ascent()), text);
    }
    damage(r);
    if (newline) {
        CurrentX = 0;
        CurrentY += h * twipsPerPixelY();
    } else {
        CurrentX += w * twipsPerPixelX();
    }
}

namespace {

// A large area of the window's first paint, written by a few threads, each a
// band of the rows of every rectangle: the window's picture is memory the
// system has not given yet, and its page faults are then taken side by side
// instead of one after another. The area is either one opaque colour or the
// same rows of a kept picture (32-bit, opaque). Done only when the painter
// draws straight onto a 32-bit picture (the window's own) with no transform
// but a shift; false otherwise, and nothing is drawn.
bool paintInBands(QPainter &p, const QRegion &area, const QColor &c, const QImage *kept)
{
    constexpr qsizetype LARGE = 1 << 20;     // pixels
    constexpr qsizetype NEW_MEMORY = 1 << 18; // pixels: a window of 800 x 600 and more
    QPaintEngine *engine = p.paintEngine();
    QPaintDevice *device = engine ? engine->paintDevice() : nullptr;
    if (!device || device->devType() != QInternal::Image || (!kept && c.alpha() != 255))
        return false;
    auto *image = static_cast<QImage *>(device);
    const QImage::Format f = image->format();
    if ((f != QImage::Format_RGB32 && f != QImage::Format_ARGB32 && f != QImage::Format_ARGB32_Premultiplied) ||
        image->devicePixelRatio() != 1.0)
        return false;
    if (kept && (kept->format() != QImage::Format_RGB32 || kept->devicePixelRatio() != 1.0))
        return false;
    const QTransform t = p.deviceTransform();
    if (t.type() > QTransform::TxTranslate || p.hasClipping() || p.opacity() != 1.0 ||
        p.compositionMode() != QPainter::CompositionMode_SourceOver)
        return false;
    const QPoint shift(qRound(t.dx()), qRound(t.dy()));
    QRegion region = area & (kept ? kept->rect() : QRect(-shift, image->size()));
    region = region.translated(shift) & image->rect();
    if (!engine->systemClip().isEmpty())
        region &= engine->systemClip();
    qsizetype pixels = 0;
    for (const QRect &r : region)
        pixels += qsizetype(r.width()) * r.height();
    // At the window's first paint its picture is new memory (its middle page
    // not given yet), and the threads take its pages side by side from a
    // smaller area on; later, only a large area is worth them.
    const bool newMemory = !pageGiven(image->constBits() + image->sizeInBytes() / 2);
    if (pixels < (newMemory ? NEW_MEMORY : LARGE))
        return false;
    const QRgb px = c.rgb() | 0xFF000000u;
    const int threads = static_cast<int>(std::clamp(std::thread::hardware_concurrency(), 1u, 4u));
    uchar *const bits = image->bits();
    const qsizetype stride = image->bytesPerLine();
    // New memory: its whole large pages are asked for as such, and the
    // threads first have the system give all of its pages, a range at once
    // (faster than a fault per page), each its share of the rows above, in
    // and below the large pages so that the small pages are shared out
    // evenly. The rows under the children are given too: they are painted
    // next. Then each thread writes its band of the area.
    const auto [large, largeEnd] = newMemory ? adviseLargePages(bits, static_cast<std::size_t>(image->sizeInBytes()))
                                             : std::pair<std::uintptr_t, std::uintptr_t>{};
    const auto rowAt = [&](std::uintptr_t a) {
        const auto bytes = static_cast<qsizetype>(a - reinterpret_cast<std::uintptr_t>(bits));
        return static_cast<int>(std::clamp<qsizetype>((bytes + stride - 1) / stride, 0, image->height()));
    };
    const int zones[] = {0, rowAt(large), rowAt(largeEnd), image->height()};
    // The rows [from, to) of [top, bottom) that thread k takes.
    const auto bandOf = [threads](int top, int bottom, int k) {
        const int band = (bottom - top + threads - 1) / threads;
        const int from = std::min(bottom, top + k * band);
        return std::pair{from, std::min(bottom, from + band)};
    };
    auto prepare = [&](int k) {
        for (int z = 0; newMemory && z < 3; ++z) {
            const auto [from, to] = bandOf(zones[z], zones[z + 1], k);
            if (to > from)
                givePages(bits + qsizetype(from) * stride, static_cast<std::size_t>(qsizetype(to - from) * stride));
        }
    };
    auto write = [&](int k) {
        for (const QRect &r : region) {
            const auto [from, to] = bandOf(r.top(), r.bottom() + 1, k);
            for (int y = from; y < to; ++y) {
                auto *row = reinterpret_cast<QRgb *>(bits + qsizetype(y) * stride) + r.left();
                if (kept) {
                    const auto *src = reinterpret_cast<const QRgb *>(kept->constScanLine(y - shift.y())) +
                                      (r.left() - shift.x());
                    std::copy(src, src + r.width(), row);
                } else {
                    std::fill(row, row + r.width(), px);
                }
            }
        }
    };
    std::barrier given(threads);
    auto work = [&](int k) {
        prepare(k);
        given.arrive_and_wait();
        write(k);
    };
    std::vector<std::thread> others;
    for (int k = 1; k < threads; ++k)
        others.emplace_back(work, k);
    work(0);
    for (std::thread &th : others)
        th.join();
    return true;
}

} // namespace

void Surface::paint(QPainter &p, const QRegion &region) const
{
    follow();
    if (paintInBands(p, region, BackColor, image_.isNull() ? nullptr : &image_)) {
        // what lies outside the kept picture, and the transient layer
        const QRegion rest = image_.isNull() ? QRegion() : region - image_.rect();
        for (const QRect &r : rest)
            p.fillRect(r, BackColor);
        for (const QRect &r : region) {
            const QRect t = r & overlayRect_;
            if (!overlay_.isNull() && !t.isEmpty())
                p.drawImage(t, overlay_, t.translated(-overlayRect_.topLeft()));
        }
        return;
    }
    for (const QRect &r : region)
        paint(p, r);
}

void Surface::paint(QPainter &p, const QRect &rect) const
{
    follow();
    if (image_.isNull())
        p.fillRect(rect, BackColor);
    else
        p.drawImage(rect, image_, rect);
    const QRect t = rect & overlayRect_;
    if (!overlay_.isNull() && !t.isEmpty())
        p.drawImage(t, overlay_, t.translated(-overlayRect_.topLeft()));
}

const QImage &Surface::picture() const
{
    makeImage();
    return image_;
}

QImage Surface::transient() const
{
    follow();
    QImage all(size_, QImage::Format_ARGB32_Premultiplied);
    all.fill(Qt::transparent);
    if (!overlay_.isNull()) {
        QPainter p(&all);
        p.setCompositionMode(QPainter::CompositionMode_Source);
        p.drawImage(overlayRect_.topLeft(), overlay_);
    }
    return all;
}

QColor Surface::pixelAt(double x, double y) const
{
    QPoint ia(pxX(x), pxY(y));
    follow();
    if (!QRect(QPoint(0, 0), size_).contains(ia))
        return QColor();
    if (!overlay_.isNull() && overlayRect_.contains(ia)) {
        QColor ov = overlay_.pixelColor(ia - overlayRect_.topLeft());
        if (ov.alpha() > 0)
            return ov;
    }
    if (image_.isNull())
        return BackColor;
    return image_.pixelColor(ia);
}

} // namespace zc
