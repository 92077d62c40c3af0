/*
 * Converts twips to pixels and back through the primary screen's logical DPI, read anew on every
 * call and 96 where no screen gives one; the screen's size in twips comes from a size forced with
 * setScreenPixels, else the primary screen, else 800 by 600.
 */
#include "Twips.h"

#include <QGuiApplication>
#include <QScreen>
#include <cmath>

namespace zc {

namespace {
int g_forcedW = 0;
int g_forcedH = 0;

double dpiX()
{
    if (auto *s = QGuiApplication::primaryScreen())
        return s->logicalDotsPerInchX() > 0 ? s->logicalDotsPerInchX() : 96.0;
    return 96.0;
}
double dpiY()
{
    if (auto *s = QGuiApplication::primaryScreen())
        return s->logicalDotsPerInchY() > 0 ? s->logicalDotsPerInchY() : 96.0;
    return 96.0;
}
} // namespace

double twipsPerPixelX() { return 1440.0 / dpiX(); }
double twipsPerPixelY() { return 1440.0 / dpiY(); }

// 1000 twips at 15 per pixel is 66.67, rounded to 67.
int pxX(double twips) { return static_cast<int>(std::lround(twips / twipsPerPixelX())); }
int pxY(double twips) { return static_cast<int>(std::lround(twips / twipsPerPixelY())); }
double twX(double px) { return px * twipsPerPixelX(); }
double twY(double px) { return px * twipsPerPixelY(); }

void setScreenPixels(int width, int height)
{
    g_forcedW = width;
    g_forcedH = height;
}

QSizeF screenTwips()
{
    int w = g_forcedW, h = g_forcedH;
    // One forced dimension of zero or less drops both.
    if (w <= 0 || h <= 0) {
        if (auto *s = QGuiApplication::primaryScreen()) {
            w = s->geometry().width();
            h = s->geometry().height();
        } else {
            w = 800;
            h = 600;
        }
    }
    return QSizeF(w * twipsPerPixelX(), h * twipsPerPixelY());
}

} // namespace zc
