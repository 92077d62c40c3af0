// What makes a program's window come up sooner: its screen-sized picture in
// large pages, and its first paint written in bands by a few threads (gains
// measured in FirstPaint.cpp). Used by the drawing surface only.
#pragma once

#include <QColor>
#include <QImage>
#include <QPainter>
#include <QRegion>
#include <QSize>

namespace zc::firstpaint {

// A 32-bit opaque picture of the given size; one as large as a screen is
// mapped in large pages where the system offers them.
QImage screenImage(const QSize &size);

// Writes the area of the window's first paint, either one opaque colour or
// the same rows of a kept picture (32-bit, opaque), in bands of rows, one per
// thread. Where the system refuses a thread, its bands are written on the
// calling thread. Done only for a large area, when the painter draws straight
// onto a 32-bit picture (the window's own) with no transform but a shift;
// false otherwise, and nothing is drawn.
bool paintInBands(QPainter &p, const QRegion &area, const QColor &c, const QImage *kept);

} // namespace zc::firstpaint
