// One acquisition pass of the alpha chain at the defaults (220 Rn, 4000
// interactions per second, decay 50 µs, RC(I) = RC(D) = 3 µs, no pole-zero):
// a series of 24000 µs from the data file, the preamplifier signal with the
// energy of each pulse, the two moving sums, the difference, the pole-zero,
// and the conversion of every pulse into a channel of the spectrum. Beside it,
// a bare loop doing the same arithmetic on plain arrays, and the same pass
// through the window.
#include "ChaineAlpha.h"
#include "ChaineBanc.h"

#include "IntervalFile.h"
#include "MIRTALE.h"
#include "Program.h"
#include "Twips.h"

#include <benchmark/benchmark.h>

#include <memory>

#include <bit>
#include <cmath>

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

void Chaine(benchmark::State &state)
{
    zc::IntervalFile f;
    if (!f.open(kFichier)) {
        state.SkipWithError("no data file");
        return;
    }
    LecteurFichier l(f);
    Demi hasard;
    Tireur tireur(l, hasard);
    auto chaine = std::make_unique<banc::Chaine>();
    long impulsions = 0;
    for (auto _ : state) {
        chaine->intervalles.fill(0);
        mir::EtatSerie e;
        float v, prec;
        while (l.suivante(v) &&
               mir::pasSerieDetecteur(chaine->intervalles, e, v, 40, false, prec) == mir::Pas::Ajoutee) {
        }
        impulsions += chaine->traiterSerie(tireur);
        benchmark::DoNotOptimize(chaine->spectre.data());
    }
    state.counters["impulsions"] = benchmark::Counter(static_cast<double>(impulsions), benchmark::Counter::kIsRate);
    state.counters["passes"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(Chaine)->Unit(benchmark::kMicrosecond);

// The same work written out on plain arrays, one sample after the other.
void BoucleNue(benchmark::State &state)
{
    zc::IntervalFile f;
    if (!f.open(kFichier)) {
        state.SkipWithError("no data file");
        return;
    }
    static short iv[12011], dt[12011];
    static float pre[12011], d[12011], in[12011], pz[12011];
    static int spectre[4099];
    long impulsions = 0;
    for (auto _ : state) {
        for (int i = 0; i <= 12010; ++i)
            iv[i] = 0;
        float temps = 0, a = 0;
        for (;;) {
            f.next(a);
            a = a * 40.0f / 40.0f;
            if (iv[0] == 0)
                a = a > 50 ? 50 : a < 10 ? 10 : a;
            const float b = temps + a;
            if (b >= 24000.0f || iv[0] >= 12010)
                break;
            iv[++iv[0]] = static_cast<short>(a);
            temps = b;
        }
        float charge = 0, charges = 0, t0 = 0;
        int imp = 1, n = 0;
        for (int i = 0; i < 12010; ++i)
            dt[i] = 0;
        for (int s = 1; s <= 12000; ++s) {
            bool p = false;
            if (imp <= iv[0] && static_cast<float>(s) == t0 + static_cast<float>(5 * iv[imp])) {
                float somme = 0, compte = 0, x = 0;
                while (somme < 25000.0f) {
                    f.next(x);
                    somme = somme + x;
                    compte = compte + 1;
                }
                const float var = static_cast<float>(static_cast<double>((compte - 100.0f) / 3.0f) *
                                                     std::sqrt(static_cast<double>(6228.0f / 5486.0f)));
                charge = 6228.0f + charges + var;
                t0 = static_cast<float>(s);
                ++imp;
                p = true;
            }
            charges = static_cast<float>(charge * std::exp(-2.5 * static_cast<double>(s - t0) / 500.0));
            pre[s] = charges;
            if (p) {
                ++n;
                ++dt[0];
                dt[n] = static_cast<short>(s);
            }
        }
        for (int t = 1; t <= 12009; ++t) {
            float acc = 0;
            for (int i = t - 15 < 0 ? 0 : t - 15; i <= t; ++i)
                acc = acc + pre[i];
            d[t] = acc;
        }
        for (int t = 1; t <= 12009; ++t) {
            float acc = 0;
            for (int i = t - 15 < 0 ? 0 : t - 15; i <= t; ++i)
                acc = acc + d[i];
            in[t] = acc;
        }
        for (int t = 1; t <= 12009; ++t)
            d[t] = t > 15 ? in[t] - in[t - 15] : 0.0f;
        for (int t = 1; t <= 12009; ++t)
            pz[t] = in[t] * 0.0f + d[t];
        for (int k = 1; k <= dt[0]; ++k) {
            const int s = 15 + dt[k];
            const int e = 45 + dt[k] > 12000 ? 12000 : 45 + dt[k];
            float pic = -1000;
            for (int t = s; t <= e; ++t) {
                if (pz[t] > pic)
                    pic = pz[t];
                if (pz[t] < pic)
                    break;
            }
            const float v = static_cast<float>(static_cast<double>(kGain * pic) * 4.096 / 10.0);
            const float fl = std::trunc(v);
            int c = static_cast<int>(fl) + (v - fl >= 0.5f ? 1 : 0);
            if (c < 1)
                c = 1;
            if (c > 1 && c < 4096)
                ++spectre[c];
            if (c > 4095)
                ++spectre[4096];
            ++impulsions;
        }
        benchmark::DoNotOptimize(spectre);
    }
    state.counters["impulsions"] = benchmark::Counter(static_cast<double>(impulsions), benchmark::Counter::kIsRate);
    state.counters["passes"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BoucleNue)->Unit(benchmark::kMicrosecond);

// The same pass through the window, as an acquisition makes it on the A.D.C.
// screen: the series read by the window, its four stages, and every pulse
// converted and counted into the spectrum.
void Fenetre(benchmark::State &state)
{
    zc::setScreenPixels(1024, 768);
    zc::IntervalFile::setCandidateFolders({QStringLiteral(ZELPHIA2_SUITE_DIR)});
    auto f = std::make_unique<MIRTALE>();
    f->Form_Load();
    if (f->FICHIER_T.isEmpty()) {
        state.SkipWithError("no data file");
        return;
    }
    f->ECRAN_I = 5;
    long impulsions = 0;
    for (auto _ : state) {
        mir::TableEntiers serie{};
        mir::EtatSerie e;
        float prec;
        while (f->LECTURE_INTERVALLE() &&
               mir::pasSerieDetecteur(serie, e, f->A_S, f->ACTIV_I, false, prec) == mir::Pas::Ajoutee) {
        }
        std::copy(serie.begin(), serie.end(), f->INTERVALLES_I);
        f->MISE_EN_FORME();
        f->INDICE_COMPTAGE_I = 1;
        for (f->NUMERO_I = 1; f->NUMERO_I <= f->DATES_IMP_I[0]; ++f->NUMERO_I) {
            f->IMPULSION_AMPLITUDE();
            ++impulsions;
        }
        benchmark::DoNotOptimize(f->SPECTRE_L);
    }
    state.counters["impulsions"] = benchmark::Counter(static_cast<double>(impulsions), benchmark::Counter::kIsRate);
    state.counters["passes"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(Fenetre)->Unit(benchmark::kMicrosecond);

} // namespace
