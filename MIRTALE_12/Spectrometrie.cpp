/*
 * Computes the spectrometer's numbers: the series of pulse intervals read from a source and the
 * time it covers, the channel window and its step, the cursor's channel, the gain's steps by √2, a
 * bar's top, a zone's moments and the least-squares calibration line. Each function takes its
 * state as arguments and returns a value, with only the constant RACINE2 kept between calls. Where
 * a result could leave the range of a 64-bit integer, the conversion goes through versEntier.
 * Degenerate input, such as a zero rate, an empty zone or invalid pairs, gets a fixed fallback or
 * a conclusion instead of a division by zero.
 */
#include "Spectrometrie.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace spectro {

namespace {
const double RACINE2 = std::sqrt(2.0);

// A double brought into the range of a 64-bit integer before conversion.
long long versEntier(double v)
{
    // 9e18 lies below the largest long long (about 9.22e18), so the clamped value always converts;
    // NaN gives 0, being the only value unequal to itself, and infinities clamp to the bound.
    constexpr double borne = 9.0e18;
    if (!(v == v))
        return 0;
    return static_cast<long long>(std::clamp(v, -borne, borne));
}

// Equal within the relative tolerance of their magnitude.
bool egaux(double a, double b)
{
    // Two zeros count as equal; the tolerance scales with the larger magnitude, so one test serves
    // channels and keV alike.
    return std::fabs(a - b) <= TOLERANCE_RELATIVE * std::max(std::fabs(a), std::fabs(b));
}
} // namespace

bool construireSerie(std::int16_t *intervalles, int entrees, std::int16_t activ, bool periodique,
                     const std::function<bool(float &)> &lire)
{
    // Entry 0 holds the count and entries 1 up to MAX_INTERVALLES the intervals, so the array
    // needs MAX_INTERVALLES + 1 entries whatever entrees clears.
    for (int i = 0; i < entrees; ++i)
        intervalles[i] = 0;
    // A rate of zero or below is taken as 1, so the divisions below stay finite.
    const float taux = static_cast<float>(activ > 0 ? activ : 1);
    const float moyen = 10000.0f / taux;
    float temps = 0;
    // At most one value more than the series can hold is read.
    for (int lus = 0; lus <= MAX_INTERVALLES; ++lus) {
        float v = 0;
        if (!lire(v))
            return false;
        // Each value is scaled by 40 over the rate; a periodic source and the series' first
        // interval take the mean 10000 / rate instead. Example: at rate 100 the mean is 100, and a
        // value of 1 gives 0.4, raised to 5 below.
        float t = v * 40.0f / taux;
        if (periodique)
            t = moyen;
        if (intervalles[0] == 0)
            t = moyen;
        if (!(t > 5.0f)) // a value that is not a number is taken as the shortest
            t = 5.0f;
        const float b = temps + t;
        // The interval that would pass the count limit or reach DUREE_SERIE is read but not
        // stored, and the series ends as complete; a failed read returns false, with the intervals
        // stored so far left in place.
        if (intervalles[0] >= MAX_INTERVALLES || !(b < DUREE_SERIE))
            return true;
        ++intervalles[0];
        intervalles[intervalles[0]] = static_cast<std::int16_t>(std::trunc(t));
        temps = b;
    }
    return true;
}

long long dureeObservee(const std::int16_t *intervalles, int dernier, int mesurees, std::int16_t activ,
                        bool periodique)
{
    // A periodic source's time is the measured count times the period, 100000 / rate in tenths of
    // µs: rate 50 with 10 measured gives 20000.
    if (periodique) {
        const double periode = 100000.0 / (activ > 0 ? activ : 1); // tenths of µs
        return std::llround(std::max(mesurees, 0) * periode);
    }
    // Two tenths of µs a sample.
    long long fin = 2LL * std::clamp(dernier, 0, 5 * DUREE_TRACE);
    const int n = std::clamp<int>(intervalles[0], 0, MAX_INTERVALLES);
    // A full series can end before the trace; its span, times ten into the same tenths of µs as
    // fin, then caps the duration. The count is clamped so that a bad entry 0 cannot read past the
    // array.
    if (n >= MAX_INTERVALLES) {
        long long portee = 0;
        for (int k = 1; k <= n; ++k)
            portee += intervalles[k];
        fin = std::min(10 * portee, fin);
    }
    return fin;
}

std::int16_t pasFenetre(int fenetre)
{
    // Outside 1 .. CANAUX − 1 the full view's step 2 is used; otherwise the step is 8192 / window,
    // rounded: 512 gives 16, 1000 gives 8.
    if (fenetre >= CANAUX || fenetre <= 0)
        return 2;
    return static_cast<std::int16_t>(std::nearbyint(8192.0 / fenetre));
}

Fenetre centrer(long long centre, int taille, int codeur)
{
    Fenetre f;
    // An empty window, or one too wide, falls back to the full view from channel 1.
    if (taille <= 0 || taille >= codeur || taille >= CANAUX) {
        f.canalDebut = 1;
        f.fenetre = CANAUX;
        f.pas = 2;
        return f;
    }
    // Half the window goes before the centre; the start is then raised to 1, or moved back so that
    // debut + taille does not pass codeur: centre 1000, size 200 and codeur 1024 give 900, then
    // 824. Since taille < codeur, a start moved back is still at least 1.
    long long debut = centre - taille / 2;
    if (debut <= 1)
        debut = 1;
    if (debut + taille >= codeur)
        debut = codeur - taille;
    f.canalDebut = static_cast<std::int16_t>(debut);
    f.fenetre = static_cast<std::int16_t>(taille);
    f.pas = pasFenetre(taille);
    return f;
}

std::int16_t indexCurseur(double xTwips, float echelleX, const Fenetre &f)
{
    // A scale that is not positive or is NaN, a missing step, or a point left of the 512-unit
    // margin gives index 0.
    if (!(echelleX > 0) || f.pas <= 0 || 512.0 * echelleX > xTwips)
        return 0;
    const float i = std::trunc((static_cast<float>(xTwips) / echelleX - 512.0f) / static_cast<float>(f.pas));
    // The cap at 40000 keeps the conversion in range; the index is then held within the window,
    // kept so that canalDebut + index stays at most CANAUX, and never below 0.
    long long index = i > 40000.0f ? 40000 : static_cast<long long>(i);
    index = std::min<long long>(index, f.fenetre);
    index = std::min<long long>(index, CANAUX - f.canalDebut);
    index = std::max<long long>(index, 1 - f.canalDebut);
    return static_cast<std::int16_t>(std::max<long long>(index, 0));
}

long long pleineEchelle(std::int16_t unite, float gain)
{
    if (!(gain > 0))
        return 0;
    // Full scale is 30 × unite over the gain, computed in float and truncated; a tiny gain can
    // overflow to infinity, which versEntier clamps.
    const float v = static_cast<float>(30 * unite) / gain;
    return versEntier(std::trunc(static_cast<double>(v)));
}

float gainMoins(float gain, std::int16_t unite, bool *limite)
{
    // One step multiplies by √2, capped at unite; *limite, when asked for, tells whether the cap
    // was reached.
    float g = static_cast<float>(static_cast<double>(gain) * RACINE2);
    const bool auBout = g >= static_cast<float>(unite);
    if (auBout)
        g = static_cast<float>(unite);
    if (limite)
        *limite = auBout;
    return g;
}

float gainPlus(float gain, std::int16_t unite)
{
    // The opposite step divides by √2 but keeps the old gain when the result is not positive or
    // would put the full scale past PLEINE_ECHELLE_MAX; gainReduit takes the same step without
    // that check.
    const float g = static_cast<float>(static_cast<double>(gain) / RACINE2);
    if (!(g > 0) || pleineEchelle(unite, g) > PLEINE_ECHELLE_MAX)
        return gain;
    return g;
}

float gainReduit(float gain) { return static_cast<float>(static_cast<double>(gain) / RACINE2); }

float gainApresRaz(std::int16_t unite) { return std::min(200.0f, static_cast<float>(unite)); }

float hautBarre(double axe, float gain, std::int32_t contenu, double hautTrace)
{
    // Bars grow upwards from axe; a top that would reach or pass hautTrace is held there.
    const float y = static_cast<float>(axe - static_cast<double>(gain) * contenu);
    if (y <= hautTrace)
        return static_cast<float>(hautTrace);
    return y;
}

Zone statistiquesZone(const std::int32_t *spectre, int l1, int l2)
{
    Zone z;
    // Limits are clamped to 1 .. CANAUX and may come in either order; the spectrum must hold index
    // CANAUX.
    l1 = std::clamp(l1, 1, CANAUX);
    l2 = std::clamp(l2, 1, CANAUX);
    const int debut = std::min(l1, l2);
    const int fin = std::max(l1, l2);
    for (int c = debut; c <= fin; ++c) {
        const double n = spectre[c];
        z.s1 += n;
        z.s2 += c * n;
        z.s3 += c * (c * n);
        z.somme += spectre[c];
    }
    if (z.s1 > 0) {
        // Example: 10 counts in channel 100 and 10 in 102 give s1 = 20, s2 = 2020, a mean of 101,
        // s3 = 204040, a variance of (204040 − 204020) / 20 = 1 and a width of 2.36, the
        // half-height width of a Gaussian with σ = 1.
        z.moyenne = z.s2 / z.s1;
        // The variance of a zone is never below zero, whatever the rounding
        // of the sums.
        const double variance = std::max(0.0, (z.s3 - z.s2 * (z.s2 / z.s1)) / z.s1);
        z.largeur = static_cast<float>(2.36 * std::sqrt(variance));
    } else {
        // An empty zone takes the middle of its clamped limits and no width.
        z.moyenne = (l1 + l2) / 2.0;
        z.largeur = 0;
    }
    // The mean in hundredths, truncated after conversion to float.
    z.moyenne100 = std::trunc(static_cast<float>(100.0 * z.moyenne));
    return z;
}

Etalonnage ajuster(const std::vector<Couple> &couples)
{
    Etalonnage e;
    e.n = static_cast<int>(couples.size());
    if (e.n == 0) {
        e.conclusion = Conclusion::AucunCouple;
        return e;
    }
    for (const Couple &c : couples) {
        // !(x > 0) also catches NaN, so a single value that is not positive or not a number
        // refuses the whole fit.
        if (!(c.canal > 0) || !(c.energie > 0) || !std::isfinite(c.canal) || !std::isfinite(c.energie)) {
            e.conclusion = Conclusion::ValeurInvalide;
            return e;
        }
    }
    const double n = e.n;
    if (e.n == 1) {
        // One pair gives a line through zero; r2 keeps its default.
        e.pente = couples[0].energie / couples[0].canal;
        e.origine = 0;
    } else {
        double sx = 0, sy = 0;
        double xmin = couples[0].canal, xmax = xmin, ymin = couples[0].energie, ymax = ymin;
        for (const Couple &c : couples) {
            sx += c.canal;
            sy += c.energie;
            xmin = std::min(xmin, c.canal);
            xmax = std::max(xmax, c.canal);
            ymin = std::min(ymin, c.energie);
            ymax = std::max(ymax, c.energie);
        }
        // Channels or energies all equal within tolerance would give no slope or a flat line, and
        // are reported before any division.
        if (egaux(xmin, xmax)) {
            e.conclusion = Conclusion::CanauxEgaux;
            return e;
        }
        if (egaux(ymin, ymax)) {
            e.conclusion = Conclusion::EnergiesEgales;
            return e;
        }
        // Sums about the means: no cancellation between large squares.
        const double mx = sx / n, my = sy / n;
        double sxx = 0, syy = 0, sxy = 0;
        for (const Couple &c : couples) {
            const double dx = c.canal - mx, dy = c.energie - my;
            sxx += dx * dx;
            syy += dy * dy;
            sxy += dx * dy;
        }
        e.pente = sxy / sxx;
        // A line that does not rise is refused; a flat one is told apart
        // (a slope of −0 is flat too).
        if (e.pente == 0) {
            e.conclusion = Conclusion::PenteNulle;
            return e;
        }
        if (!(e.pente > 0) || !std::isfinite(e.pente)) {
            e.conclusion = Conclusion::PenteNegative;
            return e;
        }
        e.origine = my - e.pente * mx;
        // r² = sxy² / (sxx · syy), taken as a product of two ratios. Example: pairs (100, 50) and
        // (200, 100) give sxx = 5000, sxy = 2500, syy = 1250, slope 0.5, origin 0 and r² = 1.
        e.r2 = (sxy / sxx) * (sxy / syy);
    }
    double carres = 0;
    for (const Couple &c : couples) {
        // Each pair's line energy is kept in thousandths of keV, truncated toward zero; its
        // difference from the pair's energy is rounded to the nearest thousandth and made
        // positive. Sigma is the root mean square of those differences over all n pairs, in keV.
        const long long calc = versEntier(std::trunc(1000.0 * (e.pente * c.canal + e.origine)));
        const long long ecart =
            versEntier(std::fabs(std::nearbyint(1000.0 * c.energie - 1000.0 * (static_cast<double>(calc) / 1000.0))));
        e.calculeeMilli.push_back(calc);
        e.ecartMilli.push_back(ecart);
        const double g = static_cast<double>(ecart) / 1000.0;
        carres += g * g;
    }
    e.sigma = std::sqrt(carres / n);
    e.conclusion = Conclusion::Droite;
    return e;
}

} // namespace spectro
