#include "Surface.h"

#include "Twips.h"

#include <QFontMetricsF>
#include <QPainter>
#include <algorithm>
#include <cmath>

namespace zc {

Surface::Surface(QWidget *owner) : owner_(owner)
{
    resizeTo(owner->size());
}

void Surface::resizeTo(const QSize &px)
{
    QSize s(std::max(1, px.width()), std::max(1, px.height()));
    if (image_.size() == s)
        return;
    QImage img(s, QImage::Format_RGB32);
    img.fill(BackColor);
    QImage ov(s, QImage::Format_ARGB32_Premultiplied);
    ov.fill(Qt::transparent);
    if (!image_.isNull()) {
        QPainter p(&img);
        p.drawImage(0, 0, image_);
        QPainter q(&ov);
        q.drawImage(0, 0, overlay_);
    }
    image_ = img;
    overlay_ = ov;
}

void Surface::damage(const QRect &r)
{
    if (hold_) {
        pending_ |= r;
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
    if (!pending_.isNull() && owner_)
        owner_->update(pending_.adjusted(-2, -2, 2, 2));
    pending_ = QRect();
}

void Surface::Cls()
{
    image_.fill(BackColor);
    overlay_.fill(Qt::transparent);
    CurrentX = 0;
    CurrentY = 0;
    if (owner_)
        owner_->update();
}

static QPointF toPx(double x, double y)
{
    return QPointF(x / twipsPerPixelX(), y / twipsPerPixelY());
}

void Surface::Line(double x1, double y1, double x2, double y2, const QColor &c)
{
    QPointF a = toPx(x1, y1), b = toPx(x2, y2);
    QPoint ia(static_cast<int>(std::lround(a.x())), static_cast<int>(std::lround(a.y())));
    QPoint ib(static_cast<int>(std::lround(b.x())), static_cast<int>(std::lround(b.y())));
    {
        QPainter p(&target());
        p.setPen(QPen(c, std::max(1, DrawWidth)));
        p.drawLine(ia, ib);
    }
    CurrentX = x2;
    CurrentY = y2;
    damage(QRect(ia, ib).normalized());
}

void Surface::Lines(const QList<QLineF> &twips, const QColor &c)
{
    if (twips.isEmpty())
        return;
    QRect touche;
    {
        QPainter p(&target());
        p.setPen(QPen(c, std::max(1, DrawWidth)));
        for (const QLineF &l : twips) {
            QPointF a = toPx(l.x1(), l.y1()), b = toPx(l.x2(), l.y2());
            QPoint ia(static_cast<int>(std::lround(a.x())), static_cast<int>(std::lround(a.y())));
            QPoint ib(static_cast<int>(std::lround(b.x())), static_cast<int>(std::lround(b.y())));
            p.drawLine(ia, ib);
            touche |= QRect(ia, ib).normalized();
        }
    }
    CurrentX = twips.back().x2();
    CurrentY = twips.back().y2();
    damage(touche);
}

void Surface::Box(double x1, double y1, double x2, double y2, const QColor &c)
{
    QPointF a = toPx(x1, y1), b = toPx(x2, y2);
    QRect r(QPoint(static_cast<int>(std::lround(std::min(a.x(), b.x()))),
                   static_cast<int>(std::lround(std::min(a.y(), b.y())))),
            QPoint(static_cast<int>(std::lround(std::max(a.x(), b.x()))),
                   static_cast<int>(std::lround(std::max(a.y(), b.y())))));
    {
        QPainter p(&target());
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
    if (QRect(QPoint(0, 0), image_.size()).contains(ia)) {
        QImage &t = target();
        t.setPixelColor(ia, c);
    }
    CurrentX = x;
    CurrentY = y;
    damage(QRect(ia, QSize(1, 1)));
}

void Surface::ClearTransient(double x1, double y1, double x2, double y2)
{
    QPointF a = toPx(x1, y1), b = toPx(x2, y2);
    QRect r(QPoint(static_cast<int>(std::lround(std::min(a.x(), b.x()))),
                   static_cast<int>(std::lround(std::min(a.y(), b.y())))),
            QPoint(static_cast<int>(std::lround(std::max(a.x(), b.x()))),
                   static_cast<int>(std::lround(std::max(a.y(), b.y())))));
    {
        QPainter p(&overlay_);
        p.setCompositionMode(QPainter::CompositionMode_Clear);
        p.fillRect(r, Qt::transparent);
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
        QPainter p(&target());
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

void Surface::paint(QPainter &p, const QRect &rect) const
{
    p.drawImage(rect, image_, rect);
    p.drawImage(rect, overlay_, rect);
}

QColor Surface::pixelAt(double x, double y) const
{
    QPoint ia(pxX(x), pxY(y));
    if (!QRect(QPoint(0, 0), image_.size()).contains(ia))
        return QColor();
    QColor ov = overlay_.pixelColor(ia);
    if (ov.alpha() > 0)
        return ov;
    return image_.pixelColor(ia);
}

} // namespace zc
