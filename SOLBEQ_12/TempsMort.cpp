/*
 * Carries out the counting and statistics declared in TempsMort.h. compterSerie walks a stored
 * series with one ParcoursSerie. entrerComptage adds one count to the histogram and to the running
 * Sommes, and returns the mean and variance times 1000, which moyenneAffichee and varianceAffichee
 * cut to three decimals. The Poisson functions give per-channel expectations that khi2 sets
 * against the observed channels.
 */
#include "TempsMort.h"

#include <algorithm>
#include <cmath>

namespace solbeq {

Compteurs compterSerie(const Serie &s, std::int16_t tm)
{
    Compteurs c;
    ParcoursSerie p(s, tm);
    const int n = p.nombre();
    for (int k = 1; k <= n; ++k) {
        ImpulsionSerie i = p.suivante(k);
        // A pulse outside the window has still been passed to suivante, which the fixed rule needs
        // so that its blind time carries across that pulse.
        if (!i.fenetre)
            continue;
        ++c.vrai;
        if (i.fixe)
            ++c.fixe;
        if (i.recond)
            ++c.reconductible;
    }
    return c;
}

Statistique entrerComptage(Histogramme &h, Sommes &s, int compte)
{
    Statistique r;
    ++s.n;
    if (compte < 0)
        compte = 0;
    if (compte <= 80) {
        ++h[static_cast<std::size_t>(compte)];
    } else {
        // A count of 95 enters s1 as 81 and s2 as 6561, while cell 81 stays at 0.
        compte = HISTO_DEBORDE;
        h[HISTO_DEBORDE] = 0;
    }
    r.compte = compte;
    s.s1 += compte;
    const double n = static_cast<double>(s.n);
    const double s1 = static_cast<double>(s.s1);
    r.moyenne1000 = s1 / n * 1000.0;
    s.s2 += static_cast<std::int64_t>(compte) * compte;
    // Counts 2 and 4 give n = 2, s1 = 6 and s2 = 20, so v = (20 - 36 / 2) / 2 = 1.
    double v = (static_cast<double>(s.s2) - s1 * s1 / n) / n;
    if (v < 0) // identical counts may leave a rounding residue below zero
        v = 0;
    r.variance = v;
    r.variance1000 = static_cast<std::int32_t>(std::nearbyint(v * 1000.0));
    return r;
}

float moyenneAffichee(float moy1000) { return std::trunc(moy1000) / 1000.0f; }

float varianceAffichee(float var1000) { return std::trunc(var1000) / 1000.0f; }

int limiteFenetreSans(int activ, int debut)
{
    int b = debut < 1 ? 1 : debut;
    // With rate code 50 from 10 ms, 50 / 10 x 10 = 50 > 49 lowers the limit to 9 ms, where 45
    // stops the loop.
    while (b > 1 && static_cast<double>(activ) / 10.0 * b > 49.0)
        --b;
    return b;
}

float reechelle(float gain, double limite, double axe, std::int32_t ancien)
{
    // At most 400 divisions: 1.2^400 is beyond any bar a screen can hold.
    for (int i = 0; i < 400; ++i) {
        gain = gain / 1.2f;
        // Stops once the top of the bar, axe - gain x ancien, is no smaller than limite.
        if (limite <= axe - static_cast<double>(gain) * ancien)
            break;
    }
    return gain;
}

double logPoisson(int k, double m)
{
    if (k < 0 || !(m >= 0))
        return -HUGE_VAL;
    if (m == 0)
        return k == 0 ? 0.0 : -HUGE_VAL;
    return static_cast<double>(k) * std::log(m) - m - std::lgamma(static_cast<double>(k) + 1.0);
}

double poisson(int k, double m) { return std::exp(logPoisson(k, m)); }

double queuePoisson(int k, double m)
{
    if (k <= 0)
        return 1.0;
    if (!(m > 0))
        return 0.0;
    if (static_cast<double>(k) <= m) {
        // Below the mean the tail is large: one less the terms before it
        // (each below one, their sum no more than about a half).
        double avant = 0;
        for (int i = 0; i < k; ++i)
            avant += poisson(i, m);
        return std::max(0.0, 1.0 - avant);
    }
    // Above the mean the terms fall faster than a geometric series of ratio
    // m / (k + 1) < 1: summed from k up until they no longer count.
    double terme = poisson(k, m);
    double somme = 0;
    for (int i = k; terme > 0 && i < k + 100000; ++i) {
        somme += terme;
        // A term below 1e-17 of the sum no longer changes a double, so the loop ends there.
        if (terme < somme * 1e-17)
            break;
        terme *= m / (static_cast<double>(i) + 1.0);
    }
    return std::min(1.0, somme);
}

std::array<double, HISTO_DEBORDE + 1> attendusPoisson(std::int64_t n, double m)
{
    std::array<double, HISTO_DEBORDE + 1> e{};
    const double nd = static_cast<double>(n);
    for (int k = 0; k < HISTO_DEBORDE; ++k)
        e[static_cast<std::size_t>(k)] = nd * poisson(k, m);
    e[HISTO_DEBORDE] = nd * queuePoisson(HISTO_DEBORDE, m);
    return e;
}

Khi2 khi2(const std::int64_t *observes, const double *attendus, int classes, double seuil)
{
    Khi2 r;
    for (int i = 0; i < classes; ++i) {
        const double e = attendus[i];
        // The negated tests also leave out a NaN expectation, which would fail both comparisons.
        if (!(e >= seuil) || !(e > 0)) {
            ++r.ecartees;
            continue;
        }
        const double d = static_cast<double>(observes[i]) - e;
        r.valeur += d * d / e;
        ++r.classes;
    }
    // Ten classes used give 8 degrees of freedom; two or fewer give none, and valeur is reset to
    // 0.
    r.ddl = r.classes - 2;
    r.calcule = r.ddl >= 1;
    if (!r.calcule)
        r.valeur = 0;
    return r;
}

} // namespace solbeq
