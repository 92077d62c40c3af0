// A spectrum of 100 000 counts at the defaults (220 Rn, 4000 interactions per
// second) acquired through the window's run on the spectrometry screen, which
// yields once per series and draws one bar per count, beside the chain's bare
// loop: the same series, shaping and conversion with no window. Counts per
// second of wall time.
#include "ChaineAlpha.h"
#include "ChaineBanc.h"
#include "IntervalFile.h"
#include "MIRTALE.h"
#include "Program.h"
#include "Spectrometrie.h"
#include "Twips.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QMetaObject>
#include <bit>
#include <functional>
#include <memory>

namespace {

using banc::kDossier;
using banc::kFichier;
using banc::LecteurFichier;
using banc::Tireur;

constexpr long kComptes = 100000;

class Hasard : public mir::Hasard
{
public:
    float tirage() override { return zc::rnd(); }
};

// The chain with no window: series of the acquisition, shaping, conversion
// and counting, until 100 000 pulses are counted.
void BoucleNue(benchmark::State &state)
{
    zc::IntervalFile f;
    if (!f.open(kFichier)) {
        state.SkipWithError("no data file");
        return;
    }
    LecteurFichier l(f);
    Hasard hasard;
    Tireur tireur(l, hasard);
    auto chaine = std::make_unique<banc::Chaine>();
    long total = 0, series = 0;
    for (auto _ : state) {
        long impulsions = 0;
        while (impulsions < kComptes) {
            ++series;
            spectro::construireSerie(chaine->intervalles.data(), 10001, 40, false,
                                     [&](float &v) { return l.suivante(v); });
            impulsions += chaine->traiterSerie(tireur);
        }
        total += impulsions;
        benchmark::DoNotOptimize(chaine->spectre.data());
    }
    state.counters["comptes_par_s"] = benchmark::Counter(static_cast<double>(total), benchmark::Counter::kIsRate);
    state.counters["comptes_par_serie"] = static_cast<double>(total) / static_cast<double>(series);
}
BENCHMARK(BoucleNue)->Unit(benchmark::kMillisecond)->Iterations(3);

// The same through the window: " Enregistrer " on the spectrometry screen,
// stopped once 100 000 pulses are counted.
void Fenetre(benchmark::State &state)
{
    zc::setScreenPixels(1920, 1080);
    zc::IntervalFile::setCandidateFolders({kDossier});
    zc::setWaitScale(0);
    auto w = std::make_unique<MIRTALE>();
    w->Form_Load();
    w->show();
    if (w->FICHIER_T.isEmpty()) {
        state.SkipWithError("no data file");
        return;
    }
    w->SPECTRO_Label_Click();
    long total = 0;
    static long passages = 0;
    for (auto _ : state) {
        w->EFFACER_Label_Click();
        auto etape = std::make_shared<std::function<void()>>();
        *etape = [&w, etape] {
            ++passages;
            if (w->IMPULSIONS_L >= kComptes)
                w->ARRET_Label_Click();
            else
                QMetaObject::invokeMethod(qApp, *etape, Qt::QueuedConnection);
        };
        QMetaObject::invokeMethod(qApp, *etape, Qt::QueuedConnection);
        w->STOCK_Label_Click();
        total += w->IMPULSIONS_L;
    }
    state.counters["comptes_par_s"] = benchmark::Counter(static_cast<double>(total), benchmark::Counter::kIsRate);
    state.counters["comptes_par_serie"] = static_cast<double>(total) / static_cast<double>(passages);
}
BENCHMARK(Fenetre)->Unit(benchmark::kMillisecond)->Iterations(3);

// The shaping alone on the window's own arrays, series after series.
void FormeFenetre(benchmark::State &state)
{
    zc::setScreenPixels(1920, 1080);
    zc::IntervalFile::setCandidateFolders({kDossier});
    auto w = std::make_unique<MIRTALE>();
    w->Form_Load();
    for (auto _ : state) {
        spectro::construireSerie(w->INTERVALLES_I, 10001, 40, false, [&](float &v) { return w->FICHIER.next(v); });
        w->CALCUL_SIGNAL_PREAMPLI();
        w->CALCUL_INTEGRATION();
        w->CALCUL_DERIVATION();
        w->CALCUL_POLE_ZERO();
    }
}
BENCHMARK(FormeFenetre)->Unit(benchmark::kMicrosecond);

} // namespace
