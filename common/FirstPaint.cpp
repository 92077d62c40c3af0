// The window's start: the two ways in which a program's full-screen window
// comes up sooner than plain drawing would bring it, each kept for its
// measured gain (probes of bench/startup, offscreen at 1920 x 1080, paired
// runs, each way switched off alone; three runs of 31 rounds, each round
// the three ways in turn, load 8 to 10 on 8 cores, other builds running):
//
// - the surface's screen-sized picture (8 100 kB at 1920 x 1080) is mapped
//   with its whole 2 MB pages in large pages where the system offers them
//   (three, 6 MB; its last 1 956 kB in small pages: the picture, written
//   whole at the first paint, is resident for its own bytes), so that
//   filling it costs a few page faults and 489 small ones instead of 2 025:
//   with the whole picture in large pages, the whole start of a program
//   took 0.80 (ORVANE_12) to 0.84-0.89 (MIRTALE_12) of its time without
//   them (medians of the rounds' ratios);
// - the window's first paint, where the window's own picture is memory the
//   system has not given yet, is written in bands of rows by a few threads,
//   which take those page faults side by side: the first paint takes 19 to
//   22 ms instead of 32 to 35 ms (medians of 31 starts; the whole start
//   takes 0.90 to 1.02 of its time without them, near the noise). Later
//   paints find that memory given and gain nothing from threads: a run that
//   repaints at the screen's rate, every repaint written in bands, counts
//   0.93 to 1.42 times as fast with them taken out, median 1.01, within the
//   noise (nine paired runs of bench/mirtale's acquisition `Fenetre`, load 3
//   to 7 on 8 cores, other builds running; its repaints, about 10 000 pixels
//   each, are far below the size a first paint is written in bands from).
//   They are painted by the plain code.
//
// Neither ever makes a program fail where plain drawing would not: a mapping
// the system refuses gives a plain picture, and a band whose thread the
// system refuses (a process limit reached) is written by the calling thread.
#include "FirstPaint.h"

#include "LargePages.h"

#include <QPaintEngine>
#include <algorithm>
#include <system_error>
#include <thread>
#include <utility>
#include <vector>

namespace zc::firstpaint {

namespace {

// The smallest first paint written in bands, in pixels (about 512 x 512: any
// window of 800 x 600 and more).
constexpr qsizetype BANDS_FROM_PIXELS = qsizetype{1} << 18;

// The most threads that share a first paint.
constexpr unsigned MAX_THREADS = 4;

struct Mapping
{
    void *pixels;
    std::size_t bytes;
};

void releasePixels(void *info)
{
    auto *m = static_cast<Mapping *>(info);
    unmapLargePages(m->pixels, m->bytes);
    delete m;
}

} // namespace

QImage screenImage(const QSize &size)
{
    const std::size_t line = static_cast<std::size_t>(size.width()) * 4;
    const std::size_t bytes = line * static_cast<std::size_t>(size.height());
    if (bytes < LARGE_PAGE_BYTES)
        return QImage(size, QImage::Format_RGB32);
    void *pixels = mapLargePages(bytes);
    if (!pixels)
        return QImage(size, QImage::Format_RGB32);
    return QImage(static_cast<uchar *>(pixels), size.width(), size.height(), static_cast<qsizetype>(line),
                  QImage::Format_RGB32, releasePixels, new Mapping{pixels, bytes});
}

bool paintInBands(QPainter &p, const QRegion &area, const QColor &c, const QImage *kept)
{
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
    if (pixels < BANDS_FROM_PIXELS)
        return false;

    const QRgb px = c.rgb() | 0xFF000000u;
    const int bands = static_cast<int>(std::clamp(std::thread::hardware_concurrency(), 1u, MAX_THREADS));
    uchar *const bits = image->bits();
    const qsizetype stride = image->bytesPerLine();
    const uchar *const keptBits = kept ? kept->constBits() : nullptr;
    const qsizetype keptStride = kept ? kept->bytesPerLine() : 0;
    // Band k: the rows [from, to) of each rectangle's share k.
    const auto write = [&](int k) {
        for (const QRect &r : region) {
            const int band = (r.height() + bands - 1) / bands;
            const int from = std::min(r.bottom() + 1, r.top() + k * band);
            const int to = std::min(r.bottom() + 1, from + band);
            for (int y = from; y < to; ++y) {
                auto *row = reinterpret_cast<QRgb *>(bits + qsizetype(y) * stride) + r.left();
                if (keptBits) {
                    const auto *src = reinterpret_cast<const QRgb *>(keptBits + qsizetype(y - shift.y()) * keptStride) +
                                      (r.left() - shift.x());
                    std::copy(src, src + r.width(), row);
                } else {
                    std::fill(row, row + r.width(), px);
                }
            }
        }
    };
    std::vector<std::thread> others;
    others.reserve(static_cast<std::size_t>(bands));
    int k = 1;
    for (; k < bands; ++k) {
        try {
            others.emplace_back(write, k);
        } catch (const std::system_error &) {
            break; // the system gives no more threads: the rest is written here
        }
    }
    for (; k < bands; ++k)
        write(k);
    write(0);
    for (std::thread &th : others)
        th.join();
    return true;
}

} // namespace zc::firstpaint
