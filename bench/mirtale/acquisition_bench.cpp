// A spectrum of 100 000 counts at the defaults (220 Rn, 4000 interactions per
// second) acquired through the window's run on the spectrometry screen at
// 1920 x 1080, which yields once per series and draws each count, beside the
// chain's bare loop: the same series, shaping and conversion with no window.
// Counts per second of wall time. `Rapport` runs the two in turn in one
// process and prints window ÷ bare (the run's target: at most 1.3).
#include "ChaineAlpha.h"
#include "ChaineBanc.h"
#include "IntervalFile.h"
#include "MIRTALE.h"
#include "Program.h"
#include "Spectrometrie.h"
#include "Twips.h"

#include <benchmark/benchmark.h>

#include <QObject>
#include <QTimer>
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
class Nue
{
public:
    bool ouvrir()
    {
        if (!f_.open(kFichier))
            return false;
        l_ = std::make_unique<LecteurFichier>(f_);
        tireur_ = std::make_unique<Tireur>(*l_, hasard_);
        return true;
    }
    long acquerir()
    {
        long impulsions = 0;
        while (impulsions < kComptes) {
            ++series;
            spectro::construireSerie(chaine_->intervalles.data(), 10001, 40, false,
                                     [&](float &v) { return l_->suivante(v); });
            impulsions += chaine_->traiterSerie(*tireur_);
        }
        benchmark::DoNotOptimize(chaine_->spectre.data());
        return impulsions;
    }
    long series = 0;

private:
    zc::IntervalFile f_;
    std::unique_ptr<LecteurFichier> l_;
    Hasard hasard_;
    std::unique_ptr<Tireur> tireur_;
    std::unique_ptr<banc::Chaine> chaine_ = std::make_unique<banc::Chaine>();
};

// The same through the window: " Enregistrer " on the spectrometry screen,
// stopped at the first yield that finds 100 000 pulses counted.
class Fenetre
{
public:
    bool ouvrir()
    {
        zc::setScreenPixels(1920, 1080);
        zc::IntervalFile::setCandidateFolders({kDossier});
        zc::setWaitScale(0);
        w_ = std::make_unique<MIRTALE>();
        w_->Form_Load();
        w_->show();
        if (w_->FICHIER_T.isEmpty())
            return false;
        w_->SPECTRO_Label_Click();
        return true;
    }
    // " Effacer ", then the run: its wall time in seconds. The count is
    // looked at every 2 ms (a check posted at every yield would add an event
    // and a wake-up per series to what the run does), so a run counts a few
    // hundred pulses more.
    double acquerir()
    {
        w_->EFFACER_Label_Click();
        QTimer regard;
        regard.setInterval(2);
        QObject::connect(&regard, &QTimer::timeout, [this] {
            if (w_->IMPULSIONS_L >= kComptes && w_->ARRET_Label->isVisible())
                w_->ARRET_Label_Click();
        });
        regard.start();
        return banc::chrono([this] { w_->STOCK_Label_Click(); });
    }
    long comptes() const { return w_->IMPULSIONS_L; }

private:
    std::unique_ptr<MIRTALE> w_;
};

void BoucleNue(benchmark::State &state)
{
    Nue nue;
    if (!nue.ouvrir()) {
        state.SkipWithError("no data file");
        return;
    }
    long total = 0;
    for (auto _ : state)
        total += nue.acquerir();
    state.counters["comptes_par_s"] = benchmark::Counter(static_cast<double>(total), benchmark::Counter::kIsRate);
    state.counters["comptes_par_serie"] = static_cast<double>(total) / static_cast<double>(nue.series);
}
BENCHMARK(BoucleNue)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

void FenetreSeule(benchmark::State &state)
{
    Fenetre fenetre;
    if (!fenetre.ouvrir()) {
        state.SkipWithError("no data file");
        return;
    }
    long total = 0;
    double secondes = 0;
    for (auto _ : state) {
        secondes = fenetre.acquerir();
        state.SetIterationTime(secondes);
        total += fenetre.comptes();
    }
    state.counters["comptes_par_s"] = benchmark::Counter(static_cast<double>(total), benchmark::Counter::kIsRate);
}
BENCHMARK(FenetreSeule)->Name("Fenetre")->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(3);

// The two in turn, the order changing at every round: window ÷ bare over the
// whole run, in wall time per count. The reported time is the window's.
void Rapport(benchmark::State &state)
{
    Nue nue;
    Fenetre fenetre;
    if (!nue.ouvrir() || !fenetre.ouvrir()) {
        state.SkipWithError("no data file");
        return;
    }
    double tNue = 0, tFenetre = 0;
    long cNue = 0, cFenetre = 0, tour = 0;
    for (auto _ : state) {
        double f = 0;
        for (int j = 0; j < 2; ++j) {
            if ((tour + j) % 2 == 0) {
                tNue += banc::chrono([&] { cNue += nue.acquerir(); });
            } else {
                f = fenetre.acquerir();
                tFenetre += f;
                cFenetre += fenetre.comptes();
            }
        }
        ++tour;
        state.SetIterationTime(f);
    }
    state.counters["fenetre_sur_nue"] = (tFenetre / static_cast<double>(cFenetre)) / (tNue / static_cast<double>(cNue));
}
BENCHMARK(Rapport)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(2)->Repetitions(5);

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
BENCHMARK(FormeFenetre)->Unit(benchmark::kMicrosecond)->UseRealTime();

} // namespace
