// The physics of SOLBEQ_12: how a counter with a resolving time passes a
// random series of pulses, and the statistics of repeated counts.
//
// Two kinds of resolving time:
//   - fixed (non-extendable): after a counted pulse the counter is blind for
//     TR; pulses that come in that time are lost and do not prolong it;
//   - extendable ("reconductible"): every pulse, counted or lost, starts a new
//     blind time, so a pulse is counted only when the interval since the
//     pulse before it is longer than TR.
//
// The three places that apply them start their windows differently, on
// purpose, and each form below keeps its own convention:
//   - the series screen: the first pulse of the series is always counted;
//   - the counting screen (windows of 10 ms): the start of a window acts as a
//     pulse at t = 0 for both rules (the fixed blind time runs until TR);
//   - the histogram windows: the fixed rule starts with no blind time (a first
//     pulse after t = 0 counts), the extendable one measures the first
//     interval from t = 0.
// Intervals are in µs and single precision, as the program reads them; the
// times that grow interval by interval are summed in double precision so that
// no interval is lost to rounding.
#pragma once

#include <array>
#include <cmath>
#include <cstdint>

namespace solbeq {

// Interval in µs of a value of the interval data file at a rate code in
// hundreds of pulses per second (at 40, 4000 pulses per second, the interval
// is the value itself).
inline float intervalleMicros(float valeur, int activ)
{
    return valeur * 40.0f / static_cast<float>(activ);
}

// ---------------------------------------------------------------------------
// The series screen: one 12 ms series, stored as whole-µs intervals.

constexpr int SERIE_MAX = 800;          // pulses a stored series can hold
constexpr float SERIE_DEBUT = 125.0f;   // time the series is generated from
constexpr float SERIE_FIN = 12000.0f;   // the first pulse at or past it ends the series
constexpr float SERIE_TRACE = 25.0f;    // time the stored series is drawn from

using Serie = std::array<std::int16_t, SERIE_MAX + 1>; // [0] = n, [1..n] = intervals

// Last values of a reader: the interval just read, the time of the current
// pulse and of the one before it (the window keeps them in its state).
struct Lecture
{
    float a = 0;      // interval in µs
    double b = 0;     // time of the current pulse
    double temps = 0; // time of the previous pulse
};

// Builds a series from intervals given by read(float &µs) (false: the file
// failed). The intervals are stored truncated toward zero; the last pulse
// stored is the first at or past 12000 µs. A series stops at SERIE_MAX pulses,
// and an interval longer than 32767 µs is stored as 32767.
// Returns false when a read failed; `out` is then partly written and the
// caller keeps its previous series.
template <class Read>
bool construireSerie(Read &&read, Serie &out, Lecture &l)
{
    out.fill(0);
    l.temps = SERIE_DEBUT;
    int n = 0;
    for (;;) {
        if (!read(l.a))
            return false;
        l.b = static_cast<double>(l.a) + l.temps;
        float tr = std::trunc(l.a);
        std::int16_t v = tr > 32767.0f ? std::int16_t(32767) : tr < 0.0f ? std::int16_t(0) : static_cast<std::int16_t>(tr);
        ++n;
        out[static_cast<std::size_t>(n)] = v;
        out[0] = static_cast<std::int16_t>(n);
        if (l.b >= SERIE_FIN || n >= SERIE_MAX)
            return true;
        l.temps = l.b;
    }
}

// The 10 ms counting window of the series screen: both ends count.
inline bool dansFenetreSerie(float t) { return t >= 1000.0f && t <= 11000.0f; }

// What each rule makes of one pulse of the series.
struct ImpulsionSerie
{
    float t = 0;          // drawn time (rebuilt from 25 µs)
    bool fenetre = false; // inside the counting window
    bool fixe = false;    // accepted by the fixed resolving time
    bool recond = false;  // accepted by the extendable resolving time
};

// Pulse k (1-based) of a series, with the state the fixed rule carries
// from pulse to pulse (the end of its blind time).
class ParcoursSerie
{
public:
    ParcoursSerie(const Serie &s, std::int16_t tm) : s_(s), tm_(tm) {}
    int nombre() const { return s_[0] < 0 ? 0 : s_[0] > SERIE_MAX ? SERIE_MAX : s_[0]; }

    // Call for k = 1, 2, ... n in order.
    ImpulsionSerie suivante(int k)
    {
        ImpulsionSerie p;
        std::int16_t i = s_[static_cast<std::size_t>(k)];
        t_ = static_cast<float>(i) + t_;
        p.t = t_;
        p.fenetre = dansFenetreSerie(t_);
        if (k == 1) {
            p.fixe = true;
            fin_ = static_cast<float>(tm_) + t_;
            p.recond = true;
        } else {
            if (t_ > fin_) {
                p.fixe = true;
                fin_ = static_cast<float>(tm_) + t_;
            }
            p.recond = i > tm_;
        }
        return p;
    }

private:
    const Serie &s_;
    std::int16_t tm_;
    float t_ = SERIE_TRACE;
    float fin_ = 0;
};

// The three counts of the series screen (pulses accepted inside the window).
struct Compteurs
{
    std::int32_t vrai = 0;          // without resolving time
    std::int32_t fixe = 0;          // fixed resolving time
    std::int32_t reconductible = 0; // extendable resolving time
};

Compteurs compterSerie(const Serie &s, std::int16_t tm);

// ---------------------------------------------------------------------------
// The counting screen: windows of 10 ms, the start of each acting as a pulse
// at t = 0 for both rules; a pulse at or past the window's end is dropped and
// not carried into the next window.

constexpr float FENETRE_COMPTAGE_US = 10000.0f;

// Reads one window may take at most. A real file needs at most a few
// thousand (100 ms at 30 000 pulses per second); a file of vanishing
// intervals (which single-precision time may never carry past the window's
// end) gives up here as a failed file.
constexpr long LECTURES_MAX_FENETRE = 100000;

// Counts one window, adding to `c`. False when a read failed (what was
// counted so far stays in `c`).
//
// The loop works on local copies, written back when the window ends: with
// `c` and `l` themselves, a reader that may call out of line (at the end of
// each run of the data file) makes the compiler keep them in memory at every
// pulse (with the copies and comptage below inlined, the window's 100 s
// count takes 1.01 to 1.56 times its bare loop: see there).
template <class Read>
inline bool fenetreComptage(Read &read, std::int16_t tm, Compteurs &c, Lecture &l)
{
    const double tmf = static_cast<double>(tm);
    double fin = tmf, temps = 0, b = l.b;
    float a = l.a;
    std::int32_t vrai = c.vrai, fixe = c.fixe, recond = c.reconductible;
    bool lu = true;
    for (long lues = 1;; ++lues) {
        if (lues > LECTURES_MAX_FENETRE || !read(a)) {
            lu = false;
            break;
        }
        b = static_cast<double>(a) + temps;
        if (b >= FENETRE_COMPTAGE_US)
            break;
        ++vrai;
        if (a > tmf)
            ++recond;
        if (b > fin) {
            fin = tmf + b;
            ++fixe;
        }
        temps = b;
    }
    c.vrai = vrai;
    c.fixe = fixe;
    c.reconductible = recond;
    l.a = a;
    l.b = b;
    l.temps = temps;
    return lu;
}

// Counts `fenetres` windows of 10 ms. False when a read failed. Always
// inlined: the reader then stays the caller's own local, whose values the
// compiler keeps in registers across the reader's rare calls out of line
// (the window's 100 s count takes 1.01 to 1.56 times its bare loop, 1.15 to
// 1.49 in CPU time: bench/solbeq WindowOverBare100s, seven runs of five
// repetitions, load 7.4 to 9.7 on 8 cores, other builds running).
template <class Read>
[[gnu::always_inline]] inline bool comptage(Read &&read, long fenetres, std::int16_t tm, Compteurs &c, Lecture &l)
{
    for (long k = 1; k <= fenetres; ++k)
        if (!fenetreComptage(read, tm, c, l))
            return false;
    return true;
}

// ---------------------------------------------------------------------------
// The histogram windows of `tch` ms: the fixed rule starts with no blind
// time, the extendable rule measures the first interval from t = 0.
// Without resolving time (`avecTR` false) only the true count is kept.

template <class Read>
bool fenetreHistogramme(Read &&read, int tch, std::int16_t tm, bool avecTR, Compteurs &c, Lecture &l)
{
    const double duree = static_cast<double>(tch) * 1000.0;
    const double tmf = static_cast<double>(tm);
    c = Compteurs{};
    l.b = 0;
    l.temps = 0;
    double fin = 0;
    for (long lues = 1;; ++lues) {
        if (lues > LECTURES_MAX_FENETRE || !read(l.a))
            return false;
        l.b = static_cast<double>(l.a) + l.temps;
        if (l.b >= duree)
            return true;
        ++c.vrai;
        if (avecTR) {
            if (l.a > tmf)
                ++c.reconductible;
            if (l.b > fin) {
                fin = l.b + tmf;
                ++c.fixe;
            }
        }
        l.temps = l.b;
    }
}

// ---------------------------------------------------------------------------
// Statistics of the histogram of counts.

constexpr int HISTO_CANAUX = 81;   // channels 0 to 80 are drawn
constexpr int HISTO_DEBORDE = 81;  // a count above 80 enters as 81
using Histogramme = std::array<std::int32_t, 83>;

// Sums over the counts entered since the last clearing, wide enough for any
// run (a 32-bit sum of squares overflows after a few hundred thousand counts).
struct Sommes
{
    std::int64_t n = 0;  // number of counts
    std::int64_t s1 = 0; // sum of the counts
    std::int64_t s2 = 0; // sum of their squares
};

struct Statistique
{
    int compte = 0;            // the count as entered (81 for a count above 80)
    double moyenne1000 = 0;    // mean x 1000, not rounded
    double variance = 0;       // variance of the counts (divided by their number)
    std::int32_t variance1000 = 0; // variance x 1000, rounded, a half to even
};

// Enters a count: the channel of a count up to 80 grows by one; a count above
// 80 enters the sums as 81, its cell (81) is kept at 0 and no bar grows.
Statistique entrerComptage(Histogramme &h, Sommes &s, int compte);

// The numbers written after "Moyenne =" and "Variance =": the mean truncated
// to three decimals, the variance rounded to three decimals (both in single
// precision, as the program writes them).
float moyenneAffichee(float moy1000);
float varianceAffichee(float var1000);

// ---------------------------------------------------------------------------
// The window limit of the histogram: the expected count of a window must fit
// the axis (0 to 80).

// Without resolving time: lowers `debut` (ms) while activ / 10 x ms > 49.
// Never below 1 ms.
int limiteFenetreSans(int activ, int debut);
// With a resolving time: lowers while ms x counted-per-ms > 60, the counted
// rate coming from a one-second measurement made by mesure() (counted pulses
// in one second). Each lowering measures again. Never below 1 ms.
template <class Mesure>
int limiteFenetreAvecTR(int debut, Mesure &&mesure)
{
    int b = debut < 1 ? 1 : debut;
    for (;;) {
        float parMs = static_cast<float>(mesure()) / 1000.0f;
        if (b > 1 && static_cast<float>(b) * parMs > 60.0f)
            --b;
        else
            return b;
    }
}

// The rescale of the histogram when a bar would pass the limit line: the
// scale is divided by 1.2 (at least once) until a bar of `ancien` counts
// stays below the limit. Bounded so that a degenerate geometry cannot loop.
float reechelle(float gain, double limite, double axe, std::int32_t ancien);

// ---------------------------------------------------------------------------
// The Poisson law the counts of a histogram follow when no resolving time
// loses pulses: P(k; m) = m^k e^-m / k!, worked out in logarithms (lgamma)
// so that neither m^k nor k! overflows, whatever k and m.

// ln P(k; m); -infinity where P is 0 (k < 0, or m = 0 and k > 0).
double logPoisson(int k, double m);
// P(k; m).
double poisson(int k, double m);
// P(X >= k; m), the chance of a count of k or more.
double queuePoisson(int k, double m);

// The expectation of each channel of a histogram of n counts for the law of
// mean m: n P(k; m) for k = 0 to 80, then n P(X > 80; m) in element 81 (the
// counts past the last channel), so that the 82 sum to n.
std::array<double, HISTO_DEBORDE + 1> attendusPoisson(std::int64_t n, double m);

// Pearson's chi-square of observed counts against their expectations, over
// the classes whose expectation is at least `seuil` (5): those below are
// left out, not merged with a neighbour, and their number is kept so that
// the screen can say it. Degrees of freedom: the classes used, less one for
// the number of counts (the expectations are scaled to it) and one for the
// mean, taken from the counts themselves. With fewer than three classes used
// there is no degree of freedom left and no chi-square.
struct Khi2
{
    double valeur = 0;  // sum of (observed - expected)^2 / expected
    int classes = 0;    // classes used
    int ecartees = 0;   // classes left out (expectation below the threshold)
    int ddl = 0;        // degrees of freedom: classes - 2
    bool calcule = false; // ddl >= 1
};
Khi2 khi2(const std::int64_t *observes, const double *attendus, int classes, double seuil = 5.0);

} // namespace solbeq
