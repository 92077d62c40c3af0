// One pass of the alpha chain at the defaults (220 Rn, 4000 interactions per
// second, decay 50 µs, RC(I) = RC(D) = 3 µs, no pole-zero) on the detector
// screen's series: the series of interactions that screen builds from the
// data file (each value × 40 / rate code, the first interval brought into
// 10..50 µs, up to 24000 µs), the preamplifier signal with the energy of each
// pulse, the two moving sums, the difference, the pole-zero, and the
// conversion into a channel of the spectrum of every pulse measured whole
// before the end of the trace. An acquisition builds its series otherwise
// (the first interval the rate's mean, at most 200 intervals within
// 12000 µs), so a pass here is not a pass of a run: acquisition_bench times
// the run's series through the window.
//
// Three ways through it, in wall time per pass: the chain's kernels
// (`Chaine`), the window's own pass (`Fenetre`), and a bare loop on plain
// arrays (`BoucleNue`), the floor they are measured against: the same decay
// table, the same moving sums on 32 outputs side by side, each output adding
// its own terms in ascending order, so the same arithmetic with nothing
// around it (the two give the same spectrum). `Rapport` runs the three in
// turn in one process, a block of passes each, and prints chain ÷ bare and
// window ÷ bare, in wall time and in CPU time (Paire.h).
#include "Bref.h"
#include "ChaineAlpha.h"
#include "ChaineBanc.h"

#include "IntervalFile.h"
#include "MIRTALE.h"
#include "Paire.h"
#include "Program.h"
#include "Registres.h"
#include "Twips.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>

namespace {

using banc::kFichier;
using banc::kGain;
using banc::LecteurFichier;
using banc::Tireur;

class Demi : public mir::Hasard
{
public:
    float tirage() override { return 0.5f; }
};

// ---------------------------------------------------------------------------
// The chain's kernels.

struct PassesChaine
{
    zc::IntervalFile f;
    std::unique_ptr<LecteurFichier> l;
    Demi hasard;
    std::unique_ptr<Tireur> tireur;
    std::unique_ptr<banc::Chaine> chaine = std::make_unique<banc::Chaine>();

    bool ouvrir()
    {
        if (!f.open(kFichier))
            return false;
        l = std::make_unique<LecteurFichier>(f);
        tireur = std::make_unique<Tireur>(*l, hasard);
        return true;
    }
    // One pass; the pulses converted.
    int passe()
    {
        chaine->intervalles.fill(0);
        mir::EtatSerie e;
        float v, prec;
        while (l->suivante(v) &&
               mir::pasSerieDetecteur(chaine->intervalles, e, v, 40, false, prec) == mir::Pas::Ajoutee) {
        }
        const int n = chaine->traiterSerie(*tireur);
        benchmark::DoNotOptimize(chaine->spectre.data());
        return n;
    }
};

// ---------------------------------------------------------------------------
// The bare loop.

using V4 = float __attribute__((vector_size(16)));

inline V4 charger(const float *p)
{
    V4 v;
    std::memcpy(&v, p, sizeof v);
    return v;
}
inline void ranger(float *p, V4 v) { std::memcpy(p, &v, sizeof v); }

// Moving sum of W + 1 samples, samples 1..12009, the window cut at sample 0.
void sommeNue(const float *in, float *out, int w)
{
    int t = 1;
    for (; t < w; ++t) {
        float acc = 0;
        for (int i = 0; i <= t; ++i)
            acc = acc + in[i];
        out[t] = acc;
    }
    for (; t + 32 <= 12010; t += 32) {
        V4 a[8] = {};
        const float *p = in + t - w;
        for (int j = 0; j <= w; ++j, ++p)
            for (int v = 0; v < 8; ++v)
                a[v] = a[v] + charger(p + 4 * v);
        for (int v = 0; v < 8; ++v)
            ranger(out + t + 4 * v, a[v]);
    }
    for (; t <= 12009; ++t) {
        float acc = 0;
        for (int i = t - w; i <= t; ++i)
            acc = acc + in[i];
        out[t] = acc;
    }
}

struct PassesNues
{
    zc::IntervalFile f;
    short iv[12011], dt[12011];
    float pre[12011], d[12011], in[12011], pz[12011];
    double dec[12001];
    int spectre[4099];
    float racine = 0;
    // The last sample at which a pulse starts and is measured whole: the
    // chain's rule, so that the two count the same pulses.
    int dernier = 0;

    bool ouvrir()
    {
        if (!f.open(kFichier))
            return false;
        dernier = mir::dernierDebutMesurable(30, 30, 500, 0.0f);
        for (int k = 0; k <= 12000; ++k)
            dec[k] = std::exp(-2.5 * static_cast<double>(k) / 500.0);
        racine = static_cast<float>(std::sqrt(static_cast<double>(6228.0f / 5486.0f)));
        std::memset(spectre, 0, sizeof spectre);
        std::memset(pre, 0, sizeof pre);
        return true;
    }

    // The spread of one interaction: values of the file until they reach 25000.
    float dispersion()
    {
        float somme = 0, compte = 0, x = 0;
        while (somme < 25000.0f) {
            f.next(x);
            somme = somme + x;
            compte = compte + 1;
        }
        return static_cast<float>(static_cast<double>((compte - 100.0f) / 3.0f) * static_cast<double>(racine));
    }

    int passe()
    {
        for (int i = 0; i <= 12010; ++i)
            iv[i] = 0;
        float temps = 0, a = 0;
        while (iv[0] < 12010) {
            f.next(a);
            a = a * 40.0f / 40.0f;
            if (iv[0] == 0)
                a = a > 50 ? 50 : a < 10 ? 10 : a;
            const float b = temps + a;
            if (b >= 24000.0f)
                break;
            iv[++iv[0]] = static_cast<short>(a);
            temps = b;
        }
        for (int i = 0; i <= 12009; ++i)
            dt[i] = 0;
        float charge = 0, charges = 0, t0 = 0;
        int imp = 1, n = 0;
        const int m = iv[0];
        for (int s = 1; s <= 12000; ++s) {
            bool p = false;
            if (imp <= m && static_cast<float>(s) == t0 + static_cast<float>(5 * iv[imp])) {
                charge = 6228.0f + charges + dispersion();
                t0 = static_cast<float>(s);
                while (imp != m && iv[imp + 1] <= 0) {
                    charge = 6228.0f + charges + dispersion();
                    ++imp;
                }
                ++imp;
                p = true;
            }
            charges = static_cast<float>(static_cast<double>(charge) * dec[s - static_cast<int>(t0)]);
            pre[s] = charges;
            if (p) {
                ++dt[0];
                dt[++n] = static_cast<short>(s);
            }
        }
        sommeNue(pre, d, 15);
        sommeNue(d, in, 15);
        int t = 1;
        for (; t <= 15; ++t)
            d[t] = 0;
        for (; t + 4 <= 12010; t += 4)
            ranger(d + t, charger(in + t) - charger(in + t - 15));
        for (; t <= 12009; ++t)
            d[t] = in[t] - in[t - 15];
        const V4 zero = {0, 0, 0, 0};
        for (t = 1; t + 4 <= 12010; t += 4)
            ranger(pz + t, charger(in + t) * zero + charger(d + t));
        for (; t <= 12009; ++t)
            pz[t] = in[t] * 0.0f + d[t];
        int mesurees = 0;
        for (int k = 1; k <= dt[0] && dt[k] <= dernier; ++k) {
            ++mesurees;
            const int s = 15 + dt[k];
            const int e = 45 + dt[k] > 12000 ? 12000 : 45 + dt[k];
            float pic = -1000;
            for (int i = s; i <= e; ++i) {
                if (pz[i] > pic)
                    pic = pz[i];
                if (pz[i] < pic)
                    break;
            }
            float v = static_cast<float>(static_cast<double>(kGain * pic) * 4.096 / 10.0);
            v = v > 15000.0f ? 15000.0f : v;
            int c = 1;
            if (v >= 1.0f) {
                const float fl = std::trunc(v);
                c = static_cast<int>(fl) + (v - fl >= 0.5f ? 1 : 0);
            }
            if (c > 1 && c < 4096)
                ++spectre[c];
            if (c > 4095)
                ++spectre[4096];
        }
        benchmark::DoNotOptimize(spectre);
        return mesurees;
    }
};

// ---------------------------------------------------------------------------
// The window's pass on the A.D.C. screen: the detector screen's series built
// from the values the window reads, the window's four stages, and every pulse
// converted and counted into the spectrum, as the window counts a pulse on
// that screen.

struct PassesFenetre
{
    std::unique_ptr<MIRTALE> f;

    bool ouvrir()
    {
        zc::setScreenPixels(1024, 768);
        zc::IntervalFile::setCandidateFolders({banc::kDossier});
        f = std::make_unique<MIRTALE>();
        f->Form_Load();
        if (f->FICHIER_T.isEmpty())
            return false;
        f->ECRAN_I = 5;
        return true;
    }
    int passe()
    {
        mir::TableEntiers serie{};
        mir::EtatSerie e;
        float prec;
        while (f->LECTURE_INTERVALLE() &&
               mir::pasSerieDetecteur(serie, e, f->A_S, f->ACTIV_I, false, prec) == mir::Pas::Ajoutee) {
        }
        std::copy(serie.begin(), serie.end(), f->INTERVALLES_I);
        f->MISE_EN_FORME();
        f->INDICE_COMPTAGE_I = 1;
        const int n = mir::impulsionsMesurables(
            f->DATES_IMP_I, mir::dernierDebutMesurable(f->RC_INT_I, f->RC_DER_I, f->DERIVE1_L, f->COEF_PZ_S));
        for (f->NUMERO_I = 1; f->NUMERO_I <= n; ++f->NUMERO_I)
            f->IMPULSION_AMPLITUDE();
        benchmark::DoNotOptimize(f->SPECTRE_L);
        return n;
    }
};

template <class Passes>
void parPasse(benchmark::State &state)
{
    auto p = std::make_unique<Passes>();
    if (!p->ouvrir()) {
        state.SkipWithError("no data file");
        return;
    }
    long impulsions = 0;
    for (auto _ : state)
        impulsions += p->passe();
    state.counters["impulsions"] = benchmark::Counter(static_cast<double>(impulsions), benchmark::Counter::kIsRate);
    state.counters["passes"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}

void Chaine(benchmark::State &state) { parPasse<PassesChaine>(state); }
BENCHMARK(Chaine)->Unit(benchmark::kMicrosecond)->UseRealTime();

void BoucleNue(benchmark::State &state) { parPasse<PassesNues>(state); }
BENCHMARK(BoucleNue)->Unit(benchmark::kMicrosecond)->UseRealTime();

void Fenetre(benchmark::State &state) { parPasse<PassesFenetre>(state); }
BENCHMARK(Fenetre)->Unit(benchmark::kMicrosecond)->UseRealTime();

// The three in turn, a block of 20 passes each, the order turning at every
// round so that none always runs first: chain ÷ bare and window ÷ bare over
// the whole run, per pass in wall time and in CPU time. The reported time is
// the bare loop's per pass, in wall time.
void Rapport(benchmark::State &state)
{
    auto nue = std::make_unique<PassesNues>();
    auto chaine = std::make_unique<PassesChaine>();
    auto fenetre = std::make_unique<PassesFenetre>();
    if (!nue->ouvrir() || !chaine->ouvrir() || !fenetre->ouvrir()) {
        state.SkipWithError("no data file");
        return;
    }
    constexpr int BLOC = 20;
    zbench::Duree tNue, tChaine, tFenetre;
    long tour = 0;
    for (auto _ : state) {
        auto bloc = [](auto &p) {
            return zbench::chrono([&] {
                for (int k = 0; k < BLOC; ++k)
                    p.passe();
            });
        };
        zbench::Duree n;
        for (int j = 0; j < 3; ++j) {
            switch ((tour + j) % 3) {
            case 0:
                n = bloc(*nue);
                tNue += n;
                break;
            case 1:
                tChaine += bloc(*chaine);
                break;
            default:
                tFenetre += bloc(*fenetre);
                break;
            }
        }
        ++tour;
        state.SetIterationTime(n.mur / BLOC);
    }
    // Both read the file from its start, as many passes each: the bare loop
    // has done the chain's arithmetic only if their spectra are the same.
    if (!std::equal(chaine->chaine->spectre.begin(), chaine->chaine->spectre.end(), std::begin(nue->spectre)))
        state.SkipWithError("the bare loop's spectrum is not the chain's");
    zbench::rapporterRatio(state, "chaine_sur_nue", tChaine, tNue);
    zbench::rapporterRatio(state, "fenetre_sur_nue", tFenetre, tNue);
}
BENCHMARK(Rapport)->Unit(benchmark::kMicrosecond)->UseManualTime()->Iterations(zbench::fois(60))
    ->Repetitions(zbench::fois(5))->ReportAggregatesOnly(false);

// The upper halves of the wide vector registers put in use before each pass,
// as a drawing routine of the toolkit may leave them, against the same
// passes with them cleared before each, in turn: the bare loop, which does
// not clear them, shows what they cost the chain's plain instructions; the
// chain, which clears them before its loops while the program's clearing is
// on (guard = 1), shows what is left of that cost, and with it off
// (guard = 0) what the clearing saves. Ratios in use ÷ clear, of wall time
// and of CPU time.
#if defined(__x86_64__)
void MoitiesHautes(benchmark::State &state)
{
    if (zbench::sansRegistres(state))
        return;
    auto nue = std::make_unique<PassesNues>();
    auto chaine = std::make_unique<PassesChaine>();
    if (!nue->ouvrir() || !chaine->ouvrir()) {
        state.SkipWithError("no data file");
        return;
    }
    zc::setUpperHalvesClearing(state.range(0) != 0);
    constexpr int BLOC = 20;
    zbench::Duree t[2][2]; // [nue, chaine][clear, in use]
    long tour = 0;
    for (auto _ : state) {
        for (int j = 0; j < 4; ++j) {
            const int cas = static_cast<int>((tour + j) % 4);
            const int qui = cas / 2, enUsage = cas % 2;
            t[qui][enUsage] += zbench::chrono([&] {
                for (int k = 0; k < BLOC; ++k) {
                    if (enUsage)
                        zvec::putUpperHalvesInUse();
                    else
                        zvec::clearUpperHalvesNow();
                    qui == 0 ? nue->passe() : chaine->passe();
                }
            });
        }
        ++tour;
    }
    zc::setUpperHalvesClearing(true);
    zbench::rapporterRatio(state, "nue_en_usage_sur_vides", t[0][1], t[0][0]);
    zbench::rapporterRatio(state, "chaine_en_usage_sur_vides", t[1][1], t[1][0]);
}
BENCHMARK(MoitiesHautes)
    ->ArgName("guard")
    ->DenseRange(0, 1)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(zbench::fois(40))
    ->Repetitions(zbench::fois(3));
#endif

} // namespace
