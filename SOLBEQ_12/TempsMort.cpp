#include "TempsMort.h"

namespace solbeq {

Compteurs compterSerie(const Serie &s, std::int16_t tm)
{
    Compteurs c;
    ParcoursSerie p(s, tm);
    const int n = p.nombre();
    for (int k = 1; k <= n; ++k) {
        ImpulsionSerie i = p.suivante(k);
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
        compte = HISTO_DEBORDE;
        h[HISTO_DEBORDE] = 0;
    }
    r.compte = compte;
    s.s1 += compte;
    const double n = static_cast<double>(s.n);
    const double s1 = static_cast<double>(s.s1);
    r.moyenne1000 = s1 / n * 1000.0;
    s.s2 += static_cast<std::int64_t>(compte) * compte;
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
    while (b > 1 && static_cast<double>(activ) / 10.0 * b > 49.0)
        --b;
    return b;
}

float reechelle(float gain, double limite, double axe, std::int32_t ancien)
{
    // At most 400 divisions: 1.2^400 is beyond any bar a screen can hold.
    for (int i = 0; i < 400; ++i) {
        gain = gain / 1.2f;
        if (limite <= axe - static_cast<double>(gain) * ancien)
            break;
    }
    return gain;
}

} // namespace solbeq
