#include "Surface.h"

#include "FirstPaint.h"
#include "Twips.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QRegion>
#include <algorithm>
#include <cmath>
#include <vector>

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

void Surface::makeImage() const
{
    follow();
    if (!image_.isNull())
        return;
    image_ = firstpaint::screenImage(size_);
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
        QImage img = firstpaint::screenImage(s);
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
    uchar *const bits = image_.bits();
    const qsizetype stride = image_.bytesPerLine();
    for (int y = in.top(); y <= in.bottom(); ++y) {
        auto *row = reinterpret_cast<QRgb *>(bits + qsizetype(y) * stride) + in.left();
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
    uchar *const bits = image_.bits();
    const qsizetype stride = image_.bytesPerLine();
    constexpr std::size_t GROUP = 16;
    for (std::size_t g = 0; g < columns.size(); g += GROUP) {
        const std::size_t end = std::min(columns.size(), g + GROUP);
        int top = columns[g].top(), bottom = columns[g].bottom();
        for (std::size_t k = g + 1; k < end; ++k) {
            top = std::min(top, columns[k].top());
            bottom = std::max(bottom, columns[k].bottom());
        }
        for (int y = top; y <= bottom; ++y) {
            auto *row = reinterpret_cast<QRgb *>(bits + qsizetype(y) * stride);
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

void Surface::paint(QPainter &p, const QRegion &region) const
{
    follow();
    // The window's first paint: its picture is new memory (FirstPaint.cpp).
    const bool first = !painted_ && owner_ && owner_->isWindow();
    painted_ = true;
    if (first && firstpaint::paintInBands(p, region, BackColor, image_.isNull() ? nullptr : &image_)) {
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
    // Each rectangle of a repaint of several is drawn under a clip of that
    // rectangle alone. Under the repaint's own clip, a region of several
    // rectangles, the painter's raster engine asks the heap at every repaint
    // for a buffer to lay that region out: 65 760 to 139 920 bytes in 1 448
    // of the repaints of SOLBEQ_12's histogram run of 2000 counts at
    // 1024 x 768 (bench_solbeq_histogram, under gdb), above the heap's
    // threshold of 64 KB (Heap.cpp), each then mapped, faulted in and given
    // back. A clip of one rectangle needs no such buffer.
    if (region.rectCount() <= 1) {
        if (!region.isEmpty())
            paint(p, region.boundingRect());
        return;
    }
    p.save();
    for (const QRect &r : region) {
        p.setClipRect(r);
        paint(p, r);
    }
    p.restore();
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
