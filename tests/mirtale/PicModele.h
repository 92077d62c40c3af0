// The peak of one 6228 keV pulse through the chain at the defaults, worked
// out in double precision, for the tests of the kernels and of the screens.
#pragma once

#include <cmath>

namespace mirtest {

// The samples E e^(−2.5 j / 500), two sums of 16, a difference over 15, plus
// coef times the integrated signal; the first local maximum 15 to 45 samples
// after the step.
inline double picModele(double coef)
{
    auto x = [](int j) { return j < 0 ? 0.0 : 6228.0 * std::exp(-2.5 * j / 500.0); };
    auto a = [&](int j) { double s = 0; for (int i = j - 15; i <= j; ++i) s += x(i); return s; };
    auto b = [&](int j) { double s = 0; for (int i = j - 15; i <= j; ++i) s += a(i); return s; };
    double pic = -1;
    for (int j = 15; j <= 45; ++j) {
        const double v = b(j) * coef + b(j) - b(j - 15);
        if (v < pic)
            break;
        pic = v;
    }
    return pic;
}

} // namespace mirtest
