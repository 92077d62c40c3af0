// Positions and sizes in twips (1/1440 inch), the unit every layout of the
// suite is written in, and the screen the programs lay themselves out on.
#pragma once

#include <QSizeF>

namespace zc {

// Twips per pixel from the logical DPI of the primary screen (15 at 96 DPI).
double twipsPerPixelX();
double twipsPerPixelY();

// Rounded conversions; twips are kept as doubles, pixels as ints.
int pxX(double twips);
int pxY(double twips);
double twX(double px);
double twY(double px);

// The screen size in twips at start-up. Tests set it with setScreenPixels.
QSizeF screenTwips();
void setScreenPixels(int width, int height); // 0, 0 returns to the real screen

} // namespace zc
