// A spectrum of 100 000 counts at the defaults (220 Rn, 4000 interactions per
// second) acquired through the window's run on the spectrometry screen at
// 1920 x 1080, which yields once per series and draws each count, beside the
// chain's bare loop: the same series, shaping and conversion with no window.
// Counts per second of wall time. `Rapport` runs the two in turn in one
// process and prints window ÷ bare in wall time and in CPU time (Paire.h).
// The run's target is on the CPU-time ratio, `fenetre_sur_nue_cpu`: at most
// 1.3. The wall-time ratio also counts the waits for a core, which fall on
// either side at random: it strays further, and has fallen below 1 in some
// rounds. Measured with two runs of `Rapport` (10 repetitions) on an 8-core
// machine loaded to 13 to 18 by other builds: 1.06 to 1.32 in CPU time
// (medians of the runs 1.15 and 1.28; 2 of the 10 above 1.3), 1.04 to 1.37
// in wall time; one run at a load of 5 to 6: 1.11 to 1.17 in CPU time,
// 1.09 to 1.14 in wall time. Then the window's own costs measured apart
// (`Barres`, `Repeinture`, `Graine`), and the shaping alone on the window's
// arrays.
#include "Bref.h"
#include "ChaineAlpha.h"
#include "ChaineBanc.h"
#include "IntervalFile.h"
#include "MIRTALE.h"
#include "MIRTALE_impulsions.h"
#include "Paire.h"
#include "Program.h"
#include "Registres.h"
#include "Spectrometrie.h"
#include "Twips.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QObject>
#include <QTimer>
#include <algorithm>
#include <cmath>
#include <memory>
#include <random>
#include <vector>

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
    // " Effacer ", then the run: its wall and CPU times. The count is
    // looked at every 2 ms (a check posted at every yield would add an event
    // and a wake-up per series to what the run does), so a run counts a few
    // hundred pulses more.
    zbench::Duree acquerir()
    {
        w_->EFFACER_Label_Click();
        QTimer regard;
        regard.setInterval(2);
        QObject::connect(&regard, &QTimer::timeout, [this] {
            if (w_->IMPULSIONS_L >= kComptes && w_->ARRET_Label->isVisible())
                w_->ARRET_Label_Click();
        });
        regard.start();
        return zbench::chrono([this] { w_->STOCK_Label_Click(); });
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
BENCHMARK(BoucleNue)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(zbench::fois(3));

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
        secondes = fenetre.acquerir().mur;
        state.SetIterationTime(secondes);
        total += fenetre.comptes();
    }
    state.counters["comptes_par_s"] = benchmark::Counter(static_cast<double>(total), benchmark::Counter::kIsRate);
}
BENCHMARK(FenetreSeule)->Name("Fenetre")->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(zbench::fois(3));

// The two in turn, the order changing at every round: window ÷ bare over the
// whole run, in wall time and in CPU time per count (the target on the
// latter). The reported time is the window's.
void Rapport(benchmark::State &state)
{
    Nue nue;
    Fenetre fenetre;
    if (!nue.ouvrir() || !fenetre.ouvrir()) {
        state.SkipWithError("no data file");
        return;
    }
    // One round of each, untimed: the first run of a new window or bare loop
    // pays its own start (the data file's first pieces parsed, caches and
    // memory not yet warm), which would fall on whichever runs first.
    nue.acquerir();
    fenetre.acquerir();
    zbench::Duree tNue, tFenetre;
    long cNue = 0, cFenetre = 0, tour = 0;
    for (auto _ : state) {
        zbench::Duree f;
        for (int j = 0; j < 2; ++j) {
            if ((tour + j) % 2 == 0) {
                tNue += zbench::chrono([&] { cNue += nue.acquerir(); });
            } else {
                f = fenetre.acquerir();
                tFenetre += f;
                cFenetre += fenetre.comptes();
            }
        }
        ++tour;
        state.SetIterationTime(f.mur);
    }
    zbench::rapporterRatio(state, "fenetre_sur_nue", tFenetre / static_cast<double>(cFenetre),
                           tNue / static_cast<double>(cNue));
    state.SetLabel("objectif : fenetre_sur_nue_cpu <= 1.3");
}
BENCHMARK(Rapport)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(zbench::fois(2))
    ->Repetitions(zbench::fois(5));

// ---------------------------------------------------------------------------
// The window's own costs during a run, measured apart, paired in one process,
// on the spectrometry screen at 1920 x 1080 with counts of one line and a
// low tail: a count's bar drawn whole or from its old top, the repaint of a
// screen period's counts as one box round them or per strip of the width, and
// the seeding of the random generator.

// 9 counts in 10 around channel 2500, the rest spread below it.
std::vector<int> comptesDUneRaie(int n)
{
    std::mt19937 g(1);
    std::normal_distribution<double> raie(2500.0, 12.0);
    std::uniform_int_distribution<int> queue(2, 2500);
    std::uniform_int_distribution<int> de(0, 9);
    std::vector<int> canaux(static_cast<std::size_t>(n));
    for (int &c : canaux)
        c = de(g) == 0 ? queue(g) : std::clamp(static_cast<int>(std::lround(raie(g))), 2, 4095);
    return canaux;
}

// The bars of a count sequence drawn as the run draws them, on the window's
// plot, at a scale that takes the tallest near the top.
class Traceur
{
public:
    explicit Traceur(MIRTALE &w, const std::vector<int> &canaux) : w_(w), canaux_(canaux)
    {
        std::vector<int> n(4099, 0);
        for (int c : canaux)
            ++n[static_cast<std::size_t>(c)];
        const int plus = *std::max_element(n.begin(), n.end());
        gain_ = 0.9 * 30 * w.UNIT_Y_VISU_I / plus;
    }
    // A white plot and no count.
    void vider()
    {
        const double AXE = w_.AXE_SPECTRO_I;
        w_.surface.Box(512 * w_.ECHELLEX_S, AXE - 30 * w_.UNIT_Y_VISU_I, 8706 * w_.ECHELLEX_S, AXE, Qt::white);
        contenu_.assign(4099, 0);
        sommet_.assign(4099, static_cast<std::int32_t>(AXE));
        suivant_ = 0;
    }
    // The next n counts; whole bars, or each from its old top.
    void tracer(std::size_t n, bool entieres)
    {
        const double AXE = w_.AXE_SPECTRO_I, EX = w_.ECHELLEX_S;
        for (std::size_t k = 0; k < n; ++k, ++suivant_) {
            if (suivant_ == canaux_.size())
                vider();
            const auto c = static_cast<std::size_t>(canaux_[suivant_]);
            const auto haut = static_cast<std::int32_t>(std::trunc(AXE - gain_ * ++contenu_[c]));
            const double x1 = (static_cast<double>(c - 1) * 2 + 512) * EX, x2 = (static_cast<double>(c) * 2 + 512) * EX;
            w_.surface.Box(x1, entieres ? AXE : sommet_[c], x2, haut, QColor(0, 255, 0));
            sommet_[c] = haut;
        }
    }

private:
    MIRTALE &w_;
    const std::vector<int> &canaux_;
    double gain_;
    std::vector<int> contenu_;
    std::vector<std::int32_t> sommet_;
    std::size_t suivant_ = 0;
};

std::unique_ptr<MIRTALE> ecranSpectre()
{
    zc::setScreenPixels(1920, 1080);
    zc::IntervalFile::setCandidateFolders({kDossier});
    auto w = std::make_unique<MIRTALE>();
    w->Form_Load();
    w->show();
    w->SPECTRO_Label_Click();
    QCoreApplication::processEvents();
    return w;
}

// 20 000 counts drawn whole or from their old tops, in turn: µs per count.
void Barres(benchmark::State &state)
{
    auto w = ecranSpectre();
    const std::vector<int> canaux = comptesDUneRaie(20000);
    Traceur traceur(*w, canaux);
    w->surface.holdRepaint(true);
    double entieres = 0, sommets = 0;
    long tour = 0;
    for (auto _ : state) {
        for (int j = 0; j < 2; ++j) {
            const bool entiere = (tour + j) % 2 == 0;
            traceur.vider();
            const double t = zbench::chrono([&] { traceur.tracer(canaux.size(), entiere); }).mur;
            (entiere ? entieres : sommets) += t;
        }
        ++tour;
    }
    w->surface.holdRepaint(false);
    const double comptes = static_cast<double>(canaux.size()) * static_cast<double>(state.iterations());
    state.counters["entieres_us"] = entieres / comptes * 1e6;
    state.counters["sommets_us"] = sommets / comptes * 1e6;
}
BENCHMARK(Barres)->Unit(benchmark::kMillisecond)->Iterations(zbench::fois(20));

// A screen period's counts (1200, about what a run counts in 16 ms) drawn
// from their tops, then the window repainted, either in the box round all
// that changed or in the strips the run's repaints are gathered in: ms per
// repaint.
void Repeinture(benchmark::State &state)
{
    auto w = ecranSpectre();
    const std::vector<int> canaux = comptesDUneRaie(200000);
    Traceur traceur(*w, canaux);
    traceur.vider();
    double boite = 0, bandes = 0;
    long tour = 0;
    for (auto _ : state) {
        for (int j = 0; j < 2; ++j) {
            const bool uneBoite = (tour + j) % 2 == 0;
            w->surface.holdRepaint(true);
            traceur.tracer(1200, false);
            const double t = zbench::chrono([&] {
                if (uneBoite) {
                    // The plot from its top to the baseline: what one box
                    // round a screen period's counts covers.
                    const double AXE = w->AXE_SPECTRO_I, EX = w->ECHELLEX_S;
                    w->update(QRect(QPoint(zc::pxX(512 * EX), zc::pxY(AXE - 30 * w->UNIT_Y_VISU_I)),
                                    QPoint(zc::pxX(8706 * EX), zc::pxY(AXE))));
                }
                w->surface.holdRepaint(false);
                QCoreApplication::processEvents();
            }).mur;
            (uneBoite ? boite : bandes) += t;
        }
        ++tour;
    }
    const auto n = static_cast<double>(state.iterations());
    state.counters["boite_ms"] = boite / n * 1e3;
    state.counters["bandes_ms"] = bandes / n * 1e3;
}
BENCHMARK(Repeinture)->Unit(benchmark::kMillisecond)->Iterations(zbench::fois(200));

// Reading the clock and seeding the generator, which a run did at every
// series.
void Graine(benchmark::State &state)
{
    for (auto _ : state)
        zc::randomizeFromClock();
}
BENCHMARK(Graine)->Unit(benchmark::kMicrosecond);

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


// ---------------------------------------------------------------------------
// The run's per-pulse loop (acquisition::impulsion) on the spectrometry
// screen at 1920 x 1080: each pulse measured and converted right after the
// bar of the pulse before it was drawn, and its own bar drawn. The run's bars
// are written straight into the kept picture (Surface.cpp), not by the
// toolkit's fill, which would leave the wide registers' upper halves in use
// (VectorRegisters.h): `en_usage_apres_barre` is the share of the pulses
// after which they were in use, read in an untimed block. Arguments
// (Registres.h): `dirty` = 1, the upper halves put in use after each
// pulse's bar, as the toolkit's fill would leave them, so that every
// measurement but a series' first starts with them in use; 0, cleared after
// each pulse; and `guard`, the program's clearing on or off (it does not run
// inside this loop: the two time the same code). In turn at each
// repetition, the same pulses with dirty = 0 and guard = 1, the floor: the
// medians of a block in ms and per pulse in µs, and the median ratio of the
// pairs in wall time and in CPU time (Paire.h). The series are shaped once,
// before the timing; each block starts from an empty spectrum at a scale
// where no bar reaches the top (no rescale), so that both sides draw the
// same bars.
#if defined(__x86_64__)
struct SerieMesurable
{
    std::vector<std::int16_t> dates;
    std::vector<float> pz;
    int impulsions = 0;
};

void ImpulsionsRegistres(benchmark::State &state)
{
    if (zbench::sansRegistres(state))
        return;
    const bool guard = state.range(0) != 0, dirty = state.range(1) != 0;
    auto w = ecranSpectre();
    if (w->FICHIER_T.isEmpty()) {
        state.SkipWithError("no data file");
        return;
    }
    // 40 series of the run, as its loop builds and shapes them.
    constexpr int SERIES = 40;
    std::vector<SerieMesurable> series(SERIES);
    long impulsions = 0;
    for (SerieMesurable &s : series) {
        w->B_S = 0;
        w->TEMPS_S = 0;
        w->CHARGE_I = -1;
        spectro::construireSerie(w->INTERVALLES_I, 10001, w->ACTIV_I, false, [&](float &v) {
            if (!w->LECTURE_INTERVALLE())
                return false;
            v = w->A_S;
            return true;
        });
        w->CALCUL_SIGNAL_PREAMPLI();
        w->CALCUL_INTEGRATION();
        w->CALCUL_DERIVATION();
        w->CALCUL_POLE_ZERO();
        s.dates.assign(std::begin(w->DATES_IMP_I), std::end(w->DATES_IMP_I));
        s.pz.assign(std::begin(w->SIGNAL_PZ_S), std::end(w->SIGNAL_PZ_S));
        s.impulsions = mir::impulsionsMesurables(
            w->DATES_IMP_I, mir::dernierDebutMesurable(w->RC_INT_I, w->RC_DER_I, w->DERIVE1_L, w->COEF_PZ_S));
        impulsions += s.impulsions;
    }
    w->surface.AutoRedraw = true;
    w->surface.holdRepaint(true);
    const auto bloc = [&](bool guardBloc, bool dirtyBloc) {
        std::fill(w->SPECTRE_L, w->SPECTRE_L + 4097, 0);
        w->SPECTRE_FENETRE();
        MIRTALE::SommetsDessines sommets;
        zc::setUpperHalvesClearing(guardBloc);
        zbench::Duree t;
        for (const SerieMesurable &s : series) {
            std::copy(s.dates.begin(), s.dates.end(), w->DATES_IMP_I);
            std::copy(s.pz.begin(), s.pz.end(), w->SIGNAL_PZ_S);
            w->INDICE_COMPTAGE_I = 1;
            zvec::clearUpperHalvesNow();
            t += zbench::chrono([&] {
                for (int k = 1; k <= s.impulsions; ++k) {
                    acquisition::impulsion(*w, sommets, k);
                    if (dirtyBloc)
                        zvec::putUpperHalvesInUse();
                    else
                        zvec::clearUpperHalvesNow();
                }
            });
        }
        zc::setUpperHalvesClearing(true);
        return t;
    };
    // The series' pulses once, untimed, from the scale a run starts at, with
    // its rescales: the scale they end at takes every bar of a block. The
    // state is read after each pulse.
    long apresBarre = 0;
    {
        std::fill(w->SPECTRE_L, w->SPECTRE_L + 4097, 0);
        w->GAIN_VISU_SPECTRO_S = static_cast<float>(w->UNIT_Y_VISU_I);
        w->SPECTRE_FENETRE();
        MIRTALE::SommetsDessines sommets;
        for (const SerieMesurable &s : series) {
            std::copy(s.dates.begin(), s.dates.end(), w->DATES_IMP_I);
            std::copy(s.pz.begin(), s.pz.end(), w->SIGNAL_PZ_S);
            w->INDICE_COMPTAGE_I = 1;
            for (int k = 1; k <= s.impulsions; ++k) {
                zvec::clearUpperHalvesNow();
                acquisition::impulsion(*w, sommets, k);
                apresBarre += zvec::upperHalvesInUse() ? 1 : 0;
            }
        }
    }
    zbench::Paire paire;
    long tour = 0;
    for (auto _ : state) {
        zbench::Duree b, p;
        if (tour++ % 2 == 0) {
            b = bloc(guard, dirty);
            p = bloc(true, false);
        } else {
            p = bloc(true, false);
            b = bloc(guard, dirty);
        }
        paire.ajouter(b, p);
    }
    w->surface.holdRepaint(false);
    paire.rapporter(state, "boucle", "vides");
    // Per pulse, from the medians of the blocks.
    state.counters["boucle_us"] = state.counters["boucle_ms"] * 1e3 / static_cast<double>(impulsions);
    state.counters["vides_us"] = state.counters["vides_ms"] * 1e3 / static_cast<double>(impulsions);
    state.counters["impulsions"] = static_cast<double>(impulsions);
    state.counters["en_usage_apres_barre"] = static_cast<double>(apresBarre) / static_cast<double>(impulsions);
}
BENCHMARK(ImpulsionsRegistres)
    ->Apply(zbench::guardDirty)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(zbench::fois(100));
#endif

} // namespace
