/*
 * Writes numbers as text in one style (a space where a minus would go, " 0" for zero, no zero
 * before the point), and also rounds, cuts decimals and picks one of 16 colours by index.
 */
#include "Numbers.h"

#include <array>
#include <cmath>
#include <cstdio>

namespace zc {

QColor PALETTE_16(int index)
{
    static const std::array<QColor, 16> kPalette{{
        QColor(0, 0, 0),       QColor(0, 0, 128),     QColor(0, 128, 0),     QColor(0, 128, 128),
        QColor(128, 0, 0),     QColor(128, 0, 128),   QColor(128, 128, 0),   QColor(192, 192, 192),
        QColor(128, 128, 128), QColor(0, 0, 255),     QColor(0, 255, 0),     QColor(0, 255, 255),
        QColor(255, 0, 0),     QColor(255, 0, 255),   QColor(255, 255, 0),   QColor(255, 255, 255),
    }};
    // The mask keeps any index within 0..15: 17 gives 1, and -1 gives 15.
    return kPalette[static_cast<std::size_t>(index & 15)];
}

static QString writeGeneral(double v, int digits)
{
    if (v == 0)
        return QStringLiteral(" 0");
    char buf[64];
    // G keeps `digits` significant digits: 0.5 at 7 gives "0.5", which becomes " .5" below, while
    // -0.25 becomes "-.25".
    std::snprintf(buf, sizeof buf, "%.*G", digits, v);
    QString s = QString::fromLatin1(buf);
    // Exponent as E+07 (two digits at least, as printf gives).
    if (s.startsWith(QLatin1String("0.")))
        s.remove(0, 1);
    else if (s.startsWith(QLatin1String("-0.")))
        s.remove(1, 1);
    if (!s.startsWith(QLatin1Char('-')))
        s.prepend(QLatin1Char(' '));
    return s;
}

QString FORMAT_NOMBRE(float v) { return writeGeneral(static_cast<double>(v), 7); }
QString FORMAT_NOMBRE_D(double v) { return writeGeneral(v, 15); }

QString FORMAT_NOMBRE(long long v)
{
    QString s = QString::number(v);
    if (v >= 0)
        s.prepend(QLatin1Char(' '));
    return s;
}

// Rounds in the current rounding mode; under the default one, halves go to the even neighbour, so
// 2.5 gives 2.
double arrondi(double v) { return std::nearbyint(v); }

double tronque(double v, int decimals)
{
    double f = std::pow(10.0, decimals);
    // With 2 decimals, 3.789 becomes trunc(378.9) / 100 = 3.78; the cut is toward zero, so -3.789
    // gives -3.78.
    return std::trunc(v * f) / f;
}

QString FORMAT_NOMBRE(double v, int decimals)
{
    return writeGeneral(tronque(v, decimals), 15);
}

} // namespace zc
