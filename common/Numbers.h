// Numbers as the programs write them, the 16-colour palette, and the
// rounding words of the programs.
#pragma once

#include <QColor>
#include <QString>

namespace zc {

// The classic 16-colour palette: 0 black .. 15 bright white.
QColor PALETTE_16(int index);

// A number as written on screen: a leading blank when it is not negative, a
// point as decimal separator, no zero before the point between -1 and 1, no
// thousands separator; up to 7 significant digits for single precision.
QString FORMAT_NOMBRE(float v);
QString FORMAT_NOMBRE_D(double v); // up to 15 significant digits
QString FORMAT_NOMBRE(long long v);
inline QString FORMAT_NOMBRE(int v) { return FORMAT_NOMBRE(static_cast<long long>(v)); }
inline QString FORMAT_NOMBRE(long v) { return FORMAT_NOMBRE(static_cast<long long>(v)); }
// Truncated toward zero to the wanted decimals first, then written.
QString FORMAT_NOMBRE(double v, int decimals);

// Rounded: to the nearest, a half to the even neighbour.
double arrondi(double v);
// Truncated toward zero to a number of decimals.
double tronque(double v, int decimals);

} // namespace zc
