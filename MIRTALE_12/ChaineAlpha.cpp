/*
 * Carries out the alpha chain's computations as free functions over fixed spans of 12011 entries.
 * Data flows in order: `emetteur` names the lines, and a `pasSerie*` loop fills an interval table
 * (entry 0 the count, then one interval per interaction). `tirageEnergie` gives each interaction's
 * offset, and `signalPreampli` turns the intervals into a decaying step trace and its pulse dates.
 * `integration`, `derivation` and `poleZero` must run in that order, each reading the previous
 * stage's output. `mesurer`, `verdict`, `compter` and `correction` then work per pulse on those
 * dates. The decay table and `distancePic` keep thread_local caches, so each thread keeps its own
 * copy.
 */
#include "ChaineAlpha.h"

#include "VectorRegisters.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <memory>
#include <vector>

namespace mir {

// `v == v` is false only for NaN. The two bounds are checked before the cast so that it only sees
// values that fit: 40000.7 gives 32767 and −3.9 gives −3.
std::int16_t tronque16(float v)
{
    if (!(v == v))
        return 0;
    if (v >= 32767.0f)
        return 32767;
    if (v <= -32768.0f)
        return -32768;
    return static_cast<std::int16_t>(v); // toward zero
}

std::int16_t arrondi16(double v)
{
    if (!(v == v))
        return 0;
    const double r = std::nearbyint(v);
    if (r >= 32767.0)
        return 32767;
    if (r <= -32768.0)
        return -32768;
    return static_cast<std::int16_t>(r);
}

// ---------------------------------------------------------------------------

namespace {

// A source string paired with its lines, looked up by `emetteur`.
struct Nomme
{
    std::string_view nom;
    Raies raies;
};

// The lines each source draws from, with their cumulative bounds in percent.
const Nomme SOURCES[] = {
    {"211 Bi", {2, {6623, 6279}, {84}}},
    {"218 Po", {1, {6002}, {}}},
    {"220 Rn", {1, {6228}, {}}},
    {"222 Rn", {1, {5489}, {}}},
    {"226 Ra", {2, {4784, 4602}, {94.5}}},
    {"233 U", {3, {4824, 4783, 4729}, {82.7, 97.6}}},
    {"238 U", {2, {4202, 4153.5}, {79}}},
    {"239 Pu", {5, {5156, 5143, 5105, 4447.6, 5075.6}, {73, 88, 99.7, 99.9}}},
    {"241 Am", {5, {5486, 5443, 5388, 5544, 5512}, {85.2, 98, 99.4, 99.7}}},
};

} // namespace

// Without a match the result keeps the default `Raies`, one line with energy 0. Since `raieUnique`
// is true, that line is never drawn and `tirageEnergie` leaves the offset at 0. The loop does not
// stop at a match, but the table's names are distinct, so at most one entry applies. Example: "226
// Ra" copies two lines and clears `raieUnique`.
Emetteur emetteur(std::string_view source)
{
    Emetteur e;
    if (source == "Etalon1" || source == "Etalon2") {
        e.genre = source == "Etalon1" ? Genre::Periodique : Genre::Aleatoire;
        e.raies.nombre = 0;
        e.raieUnique = true;
        return e;
    }
    e.genre = Genre::Source;
    e.raies.nombre = 1;
    e.raieUnique = true;
    for (const Nomme &s : SOURCES)
        if (s.nom == source) {
            e.raies = s.raies;
            e.raieUnique = s.raies.nombre == 1;
        }
    return e;
}

// Only the first `nombre − 1` bounds are read, with `>=`. For "226 Ra" (bound 94.5) a draw of 50
// or of exactly 94.5 gives 4784, and 97 falls through to 4602. With `nombre` 0 the `max` keeps the
// index at 0.
double raieTiree(const Raies &r, double tirage100)
{
    for (int i = 0; i + 1 < r.nombre; ++i)
        if (r.borne[static_cast<std::size_t>(i)] >= tirage100)
            return r.energie[static_cast<std::size_t>(i)];
    return r.energie[static_cast<std::size_t>(std::max(r.nombre - 1, 0))];
}

// ---------------------------------------------------------------------------

namespace {

// Stores interaction n with its interval; false when the table is full.
bool stocker(Intervalles table, float intervalle)
{
    // The bound check keeps the written index within 1..12010, the table's last entry. Both
    // callers test fullness beforehand, so they ignore the result.
    const int n = table[0];
    if (n < 0 || n >= MAX_INTERACTIONS)
        return false;
    table[0] = static_cast<std::int16_t>(n + 1);
    table[static_cast<std::size_t>(n + 1)] = tronque16(intervalle);
    return true;
}

// Example: a value of 3 read at rate code 12 gives 3 × 40 / 12 = 10 µs.
float intervalleLu(float valeur, std::int16_t activ) { return valeur * 40.0f / static_cast<float>(activ); }

// A NaN fails both tests and comes back unchanged.
float pince(float a)
{
    if (a > 50.0f)
        a = 50.0f;
    if (a < 10.0f)
        a = 10.0f;
    return a;
}

} // namespace

// The periodic value replaces the read one before the first-interval clamp, so the generator's
// first interval is clamped too: rate code 100 gives 100 µs, cut to 50. The end test comes before
// storing, so an interaction at or after 24000 µs is neither stored nor counted in `CHARGE_I`.
// `precedente` takes the old time before `TEMPS_S` moves on.
Pas pasSerieDetecteur(Intervalles table, EtatSerie &e, float valeur, std::int16_t activ, bool periodique,
                      float &precedente)
{
    if (table[0] >= MAX_INTERACTIONS)
        return Pas::Pleine;
    e.A_S = intervalleLu(valeur, activ);
    if (periodique)
        e.A_S = 10000.0f / static_cast<float>(activ);
    if (table[0] == 0)
        e.A_S = pince(e.A_S);
    e.B_S = e.TEMPS_S + e.A_S;
    if (e.B_S >= DUREE_SERIE)
        return Pas::Finie;
    e.CHARGE_I = static_cast<std::int16_t>(e.CHARGE_I + 1);
    stocker(table, e.A_S);
    precedente = e.TEMPS_S;
    e.TEMPS_S = e.B_S;
    return Pas::Ajoutee;
}

// The order is reversed from the detector step: the clamp comes first and the periodic value then
// overwrites it, so the generator's first interval is not clamped. The interaction is stored
// before the end test, and on `Finie` `TEMPS_S` stays at the previous time.
Pas pasSeriePoleZero(Intervalles table, EtatSerie &e, float valeur, std::int16_t activ, bool periodique)
{
    if (table[0] >= MAX_INTERACTIONS)
        return Pas::Pleine;
    e.A_S = intervalleLu(valeur, activ);
    if (table[0] == 0)
        e.A_S = pince(e.A_S);
    if (periodique)
        e.A_S = 10000.0f / static_cast<float>(activ);
    e.B_S = e.TEMPS_S + e.A_S;
    stocker(table, e.A_S);
    if (e.B_S < DUREE_SERIE) {
        e.TEMPS_S = e.B_S;
        return Pas::Ajoutee;
    }
    return Pas::Finie;
}

// ---------------------------------------------------------------------------

bool tirageEnergie(const Emetteur &em, float energie, Lecteur &fichier, Hasard &hasard, Tirage &t)
{
    // Anything other than a source (both calibration generators) skips the line draw and keeps
    // `DECAL_S` as it was.
    const bool generateur = em.genre != Genre::Source;
    if (!generateur) {
        if (em.raieUnique) {
            t.DECAL_S = 0;
        } else {
            // The draw in [0, 1) is scaled to [0, 100) to match the bounds in percent.
            t.AB_D = 100.0 * static_cast<double>(hasard.tirage());
            // Example for "226 Ra": picking 4602 gives 4784 − 4602 = 182 keV, and picking the main
            // line gives 0.
            t.DECAL_S = static_cast<float>(em.raies.energie[0] - raieTiree(em.raies, t.AB_D));
        }
    }
    // The spread: how many values of the file it takes to reach 25000.
    t.B_S = 0;
    float compte = 0;
    int lues = 0;
    while (t.B_S < 25000.0f) {
        // The cap ends the loop when the file yields zero or negative values, so their sum can
        // never reach 25000.
        if (lues >= MAX_VALEURS_DISPERSION || !fichier.suivante(t.A_S)) {
            t.VARIANCE_S = 0;
            return false;
        }
        ++lues;
        t.B_S = t.B_S + t.A_S;
        compte = compte + 1.0f;
    }
    if (generateur) {
        // Example: 106 values read gives (106 − 100) / 6 = 1 keV.
        t.VARIANCE_S = (compte - 100.0f) / 6.0f;
    } else {
        // Example: 106 values at energie 5486 give a = 2 and q = 1, so 2 keV. With 4602 picked,
        // subtracting 182 gives −180 keV, which moves the pulse onto the lower line.
        const float a = (compte - 100.0f) / 3.0f;
        const float q = energie / 5486.0f;
        t.VARIANCE_S = static_cast<float>(static_cast<double>(a) * std::sqrt(static_cast<double>(q)));
        t.VARIANCE_S = t.VARIANCE_S - t.DECAL_S;
    }
    return true;
}

// ---------------------------------------------------------------------------

namespace {

// exp(−2.5 k / decay) for k = 0..12000, kept for the last decay constant.
const double *tableDecroissance(std::int32_t derive)
{
    // The table is rebuilt whenever `derive` differs from the last one asked on this thread. The
    // vector keeps its 12001 entries, so the returned pointer stays the same but its contents are
    // overwritten. A caller holding it must not ask another constant while still reading.
    thread_local std::int32_t pour = 0;
    thread_local std::vector<double> table;
    if (pour != derive || table.empty()) {
        table.resize(ECHANTILLONS + 1);
        for (int i = 0; i <= ECHANTILLONS; ++i)
            table[static_cast<std::size_t>(i)] = std::exp(-2.5 * static_cast<double>(i) / static_cast<double>(derive));
        pour = derive;
    }
    return table.data();
}

} // namespace

// A non-positive constant is taken as 1, so the division never has 0 as divisor. A `k` outside
// 0..12000 is computed directly without touching the cache. Example: derive 2500, k 1000 gives
// exp(−1) ≈ 0.368.
double decroissance(std::int32_t derive, int k)
{
    if (derive <= 0)
        derive = 1;
    if (k < 0 || k > ECHANTILLONS)
        return std::exp(-2.5 * static_cast<double>(k) / static_cast<double>(derive));
    return tableDecroissance(derive)[k];
}

EtatPreampli signalPreampli(IntervallesLus intervalles, float energie, std::int32_t derive, TireurEnergie &tireur,
                            Signal signal, Dates dates)
{
    zc::clearUpperHalves();
    EtatPreampli e;
    // This clears entries 0..12009; entry 12010 is left as it was.
    std::fill(dates.begin(), dates.begin() + DERNIER_FILTRE + 1, std::int16_t(0));
    const int n = std::clamp<int>(intervalles[0], 0, MAX_INTERACTIONS);
    int impulsion = 1;
    if (derive <= 0)
        derive = 1;
    const double *dec = tableDecroissance(derive);
    for (int s = 1; s <= ECHANTILLONS; ++s) {
        bool arrivee = false;
        // A pulse lands where the sample equals the previous pulse's sample plus 5 × interval.
        // From `TEMPS_S` 0 an interval of 200 gives sample 1000. Both sides are whole numbers, so
        // the float equality is exact.
        if (impulsion <= n &&
            static_cast<float>(s) ==
                e.TEMPS_S + static_cast<float>(5 * static_cast<int>(intervalles[static_cast<std::size_t>(impulsion)]))) {
            float variance = 0;
            // Setting `impulsion` past `n` stops every later pulse from being placed, while the
            // trace goes on decaying.
            if (!tireur.tirer(variance)) {
                e.tirageEchoue = true;
                impulsion = n + 1;
            } else {
                // `CHARGES_S` still holds the previous sample's output here, so the step stacks on
                // the decayed tail of the earlier pulses.
                e.CHARGE_S = energie + e.CHARGES_S + variance;
                e.TEMPS_S = static_cast<float>(s);
                // Interactions of the same instant: the last energy drawn replaces the others.
                while (impulsion != n && intervalles[static_cast<std::size_t>(impulsion + 1)] <= 0) {
                    if (!tireur.tirer(variance)) {
                        e.tirageEchoue = true;
                        // Setting it to `n` lets the `++` below bring it to n + 1, as at the outer
                        // failure.
                        impulsion = n;
                        break;
                    }
                    e.CHARGE_S = energie + e.CHARGES_S + variance;
                    ++impulsion;
                }
                ++impulsion;
                arrivee = true;
            }
        }
        // Before the first pulse, `TEMPS_S` and `CHARGE_S` are 0, so the output stays 0. `s` never
        // exceeds 12000, so `k` stays inside the table.
        const int k = s - static_cast<int>(e.TEMPS_S); // 0..11999
        e.CHARGES_S = static_cast<float>(static_cast<double>(e.CHARGE_S) * dec[k]);
        signal[static_cast<std::size_t>(s)] = e.CHARGES_S;
        if (arrivee) {
            // Coincident interactions give one date only, because the inner loop consumes them
            // within the same sample.
            ++e.N_MESURE;
            dates[0] = static_cast<std::int16_t>(dates[0] + 1);
            dates[static_cast<std::size_t>(e.N_MESURE)] = static_cast<std::int16_t>(s);
        }
    }
    e.I_S = static_cast<float>(ECHANTILLONS);
    // `IMPULSION_I` is the index of the first interaction not placed.
    e.IMPULSION_I = static_cast<std::int16_t>(std::min(impulsion, 32767));
    return e;
}

// ---------------------------------------------------------------------------

float largeurIntegration(std::int16_t rcInt)
{
    // Example: code 20 gives 100 / 10 = 10 samples, and code 3 gives 1.5, which `enEchantillons`
    // rounds to 2.
    return static_cast<float>(static_cast<std::int16_t>(rcInt * 5)) / 10.0f;
}
float largeurDerivation(std::int16_t rcDer) { return largeurIntegration(rcDer); }

namespace {

// Negative widths and NaN give 0. Widths round half to even, so 2.5 gives 2 and 3.5 gives 4.
int enEchantillons(float w)
{
    if (!(w >= 0.0f))
        return 0;
    if (w > static_cast<float>(DERNIER_FILTRE))
        return DERNIER_FILTRE;
    return static_cast<int>(std::nearbyint(w));
}

using V4 = float __attribute__((vector_size(16)));

// The load and store go through `memcpy`, so the four floats need no 16-byte alignment.
inline V4 charger(const float *p)
{
    V4 v;
    std::memcpy(&v, p, sizeof v);
    return v;
}
inline void ranger(float *p, V4 v) { std::memcpy(p, &v, sizeof v); }

} // namespace

// This computes `out[t]` as the sum of `in[max(0, t − wi)..t]` for t = 1..12009; index 0 is never
// written. Example with wi = 10: `out[5]` adds in[0..5] and `out[20]` adds in[10..20]. Each vector
// lane adds its terms in the same ascending order as the scalar loops, so the results match them
// bit for bit. The block bound keeps the highest read at t + 31 ≤ 12009. `entree` and `sortie`
// must be distinct arrays, since later outputs read inputs that an in-place write would already
// have replaced.
void sommeGlissante(SignalLu entree, float w, Signal sortie)
{
    zc::clearUpperHalves();
    const int wi = enEchantillons(w);
    const float *in = entree.data();
    float *out = sortie.data();
    // Outputs whose window is cut at sample 0: t + 1 terms.
    int t = 1;
    for (; t <= DERNIER_FILTRE && t < wi; ++t) {
        float acc = 0.0f;
        for (int i = 0; i <= t; ++i)
            acc = acc + in[i];
        out[t] = acc;
    }
    // The others: W + 1 terms, in[t − W] first. Thirty-two outputs side by
    // side, each adding its own terms in the same ascending order.
    for (; t + 32 <= DERNIER_FILTRE + 1; t += 32) {
        V4 a[8] = {};
        const float *p = in + t - wi;
        for (int j = 0; j <= wi; ++j, ++p)
            for (int v = 0; v < 8; ++v)
                a[v] = a[v] + charger(p + 4 * v);
        for (int v = 0; v < 8; ++v)
            ranger(out + t + 4 * v, a[v]);
    }
    for (; t <= DERNIER_FILTRE; ++t) {
        float acc = 0.0f;
        for (int i = t - wi; i <= t; ++i)
            acc = acc + in[i];
        out[t] = acc;
    }
}

// The intermediate array is needed because a moving sum cannot write over its own input.
void integration(SignalLu preampli, std::int16_t rcInt, Signal intermediaire, Signal integration)
{
    const float w = largeurIntegration(rcInt);
    sommeGlissante(preampli, w, intermediaire);
    sommeGlissante(intermediaire, w, integration);
}

// Outputs up to `wd` are 0. With wd = 5, `out[8]` is in[8] − in[3]. With wd = 0 every output is 0.
void derivation(SignalLu integration, std::int16_t rcDer, Signal derivation)
{
    zc::clearUpperHalves();
    const int wd = enEchantillons(largeurDerivation(rcDer));
    const float *in = integration.data();
    float *out = derivation.data();
    int t = 1;
    for (; t <= DERNIER_FILTRE && t <= wd; ++t)
        out[t] = 0.0f;
    for (; t + 4 <= DERNIER_FILTRE + 1; t += 4)
        ranger(out + t, charger(in + t) - charger(in + t - wd));
    for (; t <= DERNIER_FILTRE; ++t)
        out[t] = in[t] - in[t - wd];
}

// This is an element-wise `in × coef + d`. The four-lane part and the scalar tail do the same
// operations per element.
void poleZero(SignalLu integration, SignalLu derivation, float coef, Signal poleZero)
{
    zc::clearUpperHalves();
    const float *in = integration.data();
    const float *d = derivation.data();
    float *out = poleZero.data();
    const V4 c = {coef, coef, coef, coef};
    int t = 1;
    for (; t + 4 <= DERNIER_FILTRE + 1; t += 4)
        ranger(out + t, charger(in + t) * c + charger(d + t));
    for (; t <= DERNIER_FILTRE; ++t)
        out[t] = in[t] * coef + d[t];
}

// ---------------------------------------------------------------------------

bool voisineAMoinsDe(DatesLues dates, int k, int t)
{
    // Example: dates {3, 100, 120, 400} with k = 2 and t = 25 gives true, since 120 − 100 = 20 <
    // 25. With t = 20 the test is strict, so the result is false.
    const int n = std::clamp<int>(dates[0], 0, DERNIER_INDICE);
    if (n <= 1 || k < 1 || k > n)
        return false;
    auto d = [&](int i) { return static_cast<int>(dates[static_cast<std::size_t>(i)]); };
    if (k >= 2 && d(k) - d(k - 1) < t)
        return true;
    if (k < n && d(k + 1) - d(k) < t)
        return true;
    return false;
}

// The rejection time is in µs and samples last 0.2 µs, hence the factor 5. Setting `tm` to 0 turns
// the rule off.
bool rejetee(DatesLues dates, int k, std::int16_t tm) { return tm != 0 && voisineAMoinsDe(dates, k, 5 * tm); }

namespace {

// The peak search's window for a pulse starting at `debut`: from RC(I)/2 to
// (2 RC(I) + RC(D))/2 samples after it, the end as computed and as cut at
// sample 12000, both then rounded (halves to even).
struct FenetrePic
{
    // `debut` and `fin` are the rounded bounds, and `finEntiere` is the end before the cut at
    // 12000 and before rounding.
    int debut = 0, fin = 0;
    float finEntiere = 0;
};

// Example: a start of 1000 with rcInt 20 and rcDer 10 gives 1010 to 1025.
FenetrePic fenetrePic(int debut, std::int16_t rcInt, std::int16_t rcDer)
{
    FenetrePic f;
    const float s = static_cast<float>(rcInt) / 2.0f + static_cast<float>(debut);
    float e = static_cast<float>(2 * rcInt + rcDer) / 2.0f + static_cast<float>(debut);
    f.finEntiere = e;
    if (e > static_cast<float>(ECHANTILLONS))
        e = static_cast<float>(ECHANTILLONS);
    f.debut = static_cast<int>(std::nearbyint(s));
    f.fin = static_cast<int>(std::nearbyint(e));
    return f;
}

// The first local maximum of the window: the search follows the rise, goes on
// over equal samples and stops at the first sample lower than the highest
// one seen. −1000 for an empty window. `ou` receives the sample it was taken
// at (−1 for none).
float recherchePic(SignalLu pz, const FenetrePic &f, int &ou)
{
    // A rise to a plateau keeps the first sample of the top, because only a strictly higher value
    // moves `ou`. For the values 1, 3, 3, 2, `ou` stays on the first 3. A NaN sample never wins
    // and never stops the search.
    float p = -1000.0f;
    ou = -1;
    for (int t = std::max(f.debut, 0); t <= f.fin; ++t) {
        const float x = pz[static_cast<std::size_t>(t)];
        if (x > p) {
            p = x;
            ou = t;
        }
        if (x < p)
            break;
    }
    return p;
}

} // namespace

// The pulse number is clamped into the table. The product `coefGain × p` is formed in float and
// then widened. Example: coefGain 1 and p 1000 give 409.6.
Mesure mesurer(DatesLues dates, SignalLu pz, int numero, std::int16_t rcInt, std::int16_t rcDer, float coefGain)
{
    Mesure m;
    const int k = std::clamp(numero, 1, DERNIER_INDICE);
    const int debut = dates[static_cast<std::size_t>(k)];
    m.I1_I = static_cast<std::int16_t>(debut);
    const FenetrePic f = fenetrePic(debut, rcInt, rcDer);
    int ou = 0;
    const float p = recherchePic(pz, f, ou);
    m.P = p;
    m.VALEUR_S = static_cast<float>(static_cast<double>(coefGain * p) * 4.096 / 10.0);
    return m;
}

// ---------------------------------------------------------------------------

namespace {

// Every interaction at the same energy, no spread.
class SansDispersion : public TireurEnergie
{
public:
    bool tirer(float &variance) override
    {
        variance = 0;
        return true;
    }
};

// The seven arrays are allocated on the heap rather than the stack, since each holds 12011
// entries. An interval of 200 from sample 0 places the pulse at 5 × 200 = 1000.
int calculerDistancePic(std::int16_t rcInt, std::int16_t rcDer, std::int32_t derive, float coefPz)
{
    // One pulse of 1 keV at sample 1000, far from the trace's start (the
    // moving sums' windows are whole there) and from its end.
    constexpr int DEBUT = 1000;
    auto intervalles = std::make_unique<TableEntiers>();
    auto dates = std::make_unique<TableEntiers>();
    auto pre = std::make_unique<TableSignal>();
    auto intermediaire = std::make_unique<TableSignal>();
    auto integre = std::make_unique<TableSignal>();
    auto derivee = std::make_unique<TableSignal>();
    auto pz = std::make_unique<TableSignal>();
    intervalles->fill(0);
    (*intervalles)[0] = 1;
    (*intervalles)[1] = DEBUT / 5;
    SansDispersion tireur;
    signalPreampli(*intervalles, 1.0f, derive, tireur, *pre, *dates);
    integration(*pre, rcInt, *intermediaire, *integre);
    derivation(*integre, rcDer, *derivee);
    poleZero(*integre, *derivee, coefPz, *pz);
    int ou = -1;
    recherchePic(*pz, fenetrePic(DEBUT, rcInt, rcDer), ou);
    // A window with no sample above −1000 (settings no list offers): the
    // whole window is needed.
    if (ou < DEBUT)
        return static_cast<int>(std::ceil(fenetrePic(DEBUT, rcInt, rcDer).finEntiere)) - DEBUT;
    return ou - DEBUT;
}

} // namespace

// The cache is per thread and keyed on all four settings. A NaN `coefPz` never compares equal, so
// it is worked out again at every call.
int distancePic(std::int16_t rcInt, std::int16_t rcDer, std::int32_t derive, float coefPz)
{
    // Worked out again only when a setting changes (an acquisition asks for
    // it at every series).
    struct Reglages
    {
        std::int16_t rcInt, rcDer;
        std::int32_t derive;
        float coefPz;
        bool operator==(const Reglages &) const = default;
    };
    thread_local Reglages pour{-1, -1, -1, -1.0f};
    thread_local int distance = 0;
    const Reglages r{rcInt, rcDer, derive, coefPz};
    if (!(r == pour)) {
        distance = calculerDistancePic(rcInt, rcDer, derive, coefPz);
        pour = r;
    }
    return distance;
}

int dernierDebutMesurable(std::int16_t rcInt, std::int16_t rcDer, std::int32_t derive, float coefPz)
{
    return ECHANTILLONS - distancePic(rcInt, rcDer, derive, coefPz);
}

namespace {

// Whether pulse k of the trace starts at or before `dernier`.
bool observee(DatesLues dates, int k, int dernier)
{
    const int n = std::clamp<int>(dates[0], 0, DERNIER_INDICE);
    return k >= 1 && k <= n && dates[static_cast<std::size_t>(k)] <= dernier;
}

} // namespace

// Pulse dates come out of `signalPreampli` in ascending order, so counting stops at the first
// pulse past `dernier`. Example: dates {3, 500, 11970, 11990} with `dernier` 11978 gives 2.
int impulsionsMesurables(DatesLues dates, int dernier)
{
    int m = 0;
    while (observee(dates, m + 1, dernier))
        ++m;
    return m;
}

// Observation is tested first, so a pulse past `dernier` is never reported as rejected.
Verdict verdict(DatesLues dates, int k, std::int16_t tm, int dernier)
{
    if (!observee(dates, k, dernier))
        return Verdict::HorsObservation;
    return rejetee(dates, k, tm) ? Verdict::Rejetee : Verdict::Acceptee;
}

// A NaN fails the test and passes through uncapped.
float plafond(float valeur) { return valeur > 15000.0f ? 15000.0f : valeur; }

// Halves round up here, unlike `arrondi16`: 12.5 gives 13, 12.49 gives 12 and 0.7 gives 1.
std::int16_t canal(float valeur)
{
    if (!(valeur >= 1.0f))
        return 1;
    if (valeur >= 32767.0f)
        return 32767;
    const float f = std::trunc(valeur);
    const float fraction = valeur - f;
    int c = static_cast<int>(f);
    if (fraction >= 0.5f)
        ++c;
    return static_cast<std::int16_t>(std::clamp(c, 1, 32767));
}

// `floor` rounds toward minus infinity, so 250.75 gives 250 and −0.5 gives −1. The two bounds keep
// the cast within the 64-bit range.
std::int64_t amplitudeMv(float coef, float p)
{
    const float a = std::floor(coef * p);
    if (!(a == a))
        return 0;
    // a is whole; 2^63 is a float, and every whole float below it fits.
    if (a >= 9223372036854775808.0f)
        return std::numeric_limits<std::int64_t>::max();
    if (a <= -9223372036854775808.0f)
        return std::numeric_limits<std::int64_t>::min();
    return static_cast<std::int64_t>(a);
}

// A spectrum shorter than 4097 cells is left untouched. An accepted channel of 1 goes into no
// cell. A channel of 4096 or more goes into cell 4096 whether or not it is rejected: 5000 rejected
// counts in cell 4096 and the channel becomes 4096.
void compter(std::span<std::int32_t> spectre, std::int16_t &canalI, bool rejet)
{
    if (spectre.size() < 4097)
        return;
    if (canalI > 1 && canalI < 4096 && !rejet)
        ++spectre[static_cast<std::size_t>(canalI)];
    if (canalI > 4095) {
        ++spectre[4096];
        canalI = 4096;
    }
    if (rejet && canalI <= 4095)
        ++spectre[1];
}

// ---------------------------------------------------------------------------

namespace {

// A gap range in samples mapped to its divisor `k`. Inside `exclusBas..exclusHaut` the periodic
// generator gets 0 instead.
struct Plage
{
    int bas, haut, k;
    int exclusBas, exclusHaut; // not applied to the periodic generator (0, -1: none)
};

const Plage PLAGES[] = {
    {675, 1099, 9385, 830, 849}, {625, 674, 9386, 625, 649}, {550, 624, 9387, 0, -1},
    {500, 549, 9388, 500, 524},  {450, 499, 9389, 0, -1},    {425, 449, 9390, 0, -1},
    {375, 424, 9391, 0, -1},     {350, 374, 9392, 0, -1},
};

// Divisors of the gaps 25, 30, ... 345 samples.
const std::int16_t EXACTS[] = {
    9426, 9425, 9424, 9423, 9422, 9421, 9420, 9419, 9418, 9417, 9417, 9416, 9415, 9414, 9414, 9413, 9412,
    9411, 9411, 9410, 9409, 9409, 9408, 9408, 9407, 9407, 9406, 9405, 9405, 9404, 9404, 9403, 9403, 9402,
    9402, 9402, 9401, 9401, 9400, 9400, 9400, 9399, 9399, 9398, 9398, 9398, 9397, 9397, 9397, 9396, 9396,
    9396, 9396, 9395, 9395, 9395, 9395, 9394, 9394, 9394, 9394, 9393, 9393, 9393, 9393,
};
// This holds one entry per multiple of 5 from 25 to 345: gap 25 reads index 0 and gap 345 reads
// index 64.
static_assert(sizeof EXACTS / sizeof EXACTS[0] == 65);

} // namespace

// The order of the tests matters. The periodic generator's gaps 830, 625 and 500 are taken before
// the ranges, so the exclusions containing them do not zero them. Examples: a periodic gap of 840
// falls in the exclusion 830..849 and gives 0, while a random gap of 840 gives 9385. A gap of 30
// gives 9425, and 27 gives 0.
int diviseurCorrection(int abc, bool periodique, bool &retour)
{
    retour = false;
    if (abc >= 1100 && abc <= 1199) {
        retour = true;
        return 9384;
    }
    if (periodique && (abc == 830 || abc == 625 || abc == 500)) {
        retour = true;
        return abc == 830 ? 9385 : abc == 625 ? 9386 : 9388;
    }
    for (const Plage &p : PLAGES)
        if (abc >= p.bas && abc <= p.haut) {
            if (periodique && abc >= p.exclusBas && abc <= p.exclusHaut)
                return 0;
            return p.k;
        }
    if (abc >= 25 && abc <= 345 && abc % 5 == 0)
        return EXACTS[(abc - 25) / 5];
    return 0;
}

// The function keeps a small state machine in `INDICE_COMPTAGE_I`. The first pulse, a gap of 1200
// or more, or state 1 give the uncorrected value and state 2. State 2 corrects once and moves to
// 3, or back to 2 when `retour` is set. Any other state returns the previous `I_l` rather than
// `valeur`. A divisor of 0 still moves to 3 while keeping the old `I_l`. Example: k = 9385
// multiplies the value by 9384 / 9385.
float correction(EtatCorrection &e, DatesLues dates, int numero, float valeur, bool periodique)
{
    auto propre = [&] {
        e.I_l = valeur;
        e.INDICE_COMPTAGE_I = 2;
    };
    if (numero <= 1 || numero > DERNIER_INDICE) {
        // the first pulse of a trace (a number out of the table counts as one)
        propre();
        return e.I_l;
    }
    e.ABC = static_cast<std::int16_t>(dates[static_cast<std::size_t>(numero)] -
                                      dates[static_cast<std::size_t>(numero - 1)]);
    if (e.ABC >= 1200 || e.INDICE_COMPTAGE_I == 1) {
        propre();
        return e.I_l;
    }
    if (e.INDICE_COMPTAGE_I != 2)
        return e.I_l;
    e.INDICE_COMPTAGE_I = 3;
    bool retour = false;
    const int k = diviseurCorrection(e.ABC, periodique, retour);
    if (k > 0) {
        const double facteur = 9384.0 / static_cast<double>(k);
        e.I_l = k == 9384 ? valeur : static_cast<float>(static_cast<double>(valeur) * facteur);
        if (retour)
            e.INDICE_COMPTAGE_I = 2;
    }
    return e.I_l;
}

} // namespace mir
