// A 100 s pre-time count at 32000 interactions per second (about 3.2 million
// interactions), run headless through the window's counting screen, beside
// the bare loop: the same arithmetic over the file's values in a plain array,
// with no window; the pair timed in each repetition and the ratio window ÷
// bare printed. Also the first count of a session beside a later one, a
// count after a page has given the file's parsed values back beside the next
// one, and the time a stop click takes to end a run.
#include "ORV.h"

#include "Bref.h"
#include "IntervalFile.h"
#include "Paire.h"
#include "Physique.h"
#include "Program.h"
#include "Registres.h"
#include "Twips.h"
#include "Valeurs.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QMouseEvent>
#include <QTimer>
#include <algorithm>
#include <chrono>
#include <memory>
#include <thread>
#include <vector>

namespace {

const QString kDossier = QStringLiteral(ZELPHIA2_SUITE_DIR);
const QString kFichier = kDossier + QStringLiteral("/ORVANE_12.IVD");
constexpr std::int16_t kTaux = 320; // 32000 int/s
constexpr int kLigneTaux = 22;      // its row in the counting screen's rate list
constexpr int kLigne100s = 6;       // 100 s in the pre-time list

// The bare loop: the values from a plain array (from a place of it, wrapping
// at its end), converted, read past below 1 µs, one step of the counter, the
// end test.
struct Nue
{
    explicit Nue(const std::vector<float> &valeurs) : v(valeurs) {}
    const std::vector<float> &v;
    std::size_t i = 0;
    long long interactions = 0;
    void operator()()
    {
        orv::Compteur c;
        const std::size_t n = v.size();
        for (;;) {
            if (i == n)
                i = 0;
            const float a = orv::intervalle(v[i++], kTaux);
            if (a < 1.0f)
                continue;
            orv::pasCompteur(c, a, 1000, 500, 500, 480);
            ++interactions;
            if (orv::finComptage(c, 10000000, 100.0f))
                break;
        }
        benchmark::DoNotOptimize(c.comptage);
        i = (i + 1234567) % n;
    }
};

void BoucleNue(benchmark::State &state)
{
    const std::vector<float> v = zbench::valeursDansLOrdre(kFichier);
    if (v.empty()) {
        state.SkipWithError("no data file");
        return;
    }
    Nue nue(v);
    for (auto _ : state)
        nue();
    state.counters["interactions"] = benchmark::Counter(static_cast<double>(nue.interactions), benchmark::Counter::kIsRate);
}
BENCHMARK(BoucleNue)->Unit(benchmark::kMillisecond)->Iterations(zbench::fois(3));

std::unique_ptr<ORV> fenetreComptage()
{
    zc::setScreenPixels(1024, 768);
    zc::IntervalFile::setCandidateFolders({kDossier});
    zc::setWaitScale(0);
    auto f = std::make_unique<ORV>();
    f->Form_Load();
    f->PREAMPLIFI_Click();
    f->DISCRI_Click();
    f->COMPTAGE_Click();
    f->INTERACT_List2->clickRow(kLigneTaux);
    return f;
}

// The same count through the counting screen: the run yields to the event
// queue, draws nothing while it runs, and prints its results.
void CompteurFenetre(benchmark::State &state)
{
    auto f = fenetreComptage();
    if (f->ACTIV_I != kTaux || f->FICHIER_T.isEmpty()) {
        state.SkipWithError("counting screen not ready");
        return;
    }
    double comptes = 0;
    for (auto _ : state) {
        f->PRE_TEMPS_List->clickRow(kLigne100s);
        comptes += f->COMPTAGE_L;
    }
    state.counters["comptage"] = comptes / static_cast<double>(state.iterations());
}
BENCHMARK(CompteurFenetre)->Unit(benchmark::kMillisecond)->Iterations(zbench::fois(3));

// The window's count and the bare loop in turn (zbench::compteSurNue).
void fenetreSurNue(benchmark::State &state, bool registres)
{
    if (registres && zbench::sansRegistres(state))
        return;
    const std::vector<float> v = zbench::valeursDansLOrdre(kFichier);
    auto f = fenetreComptage();
    if (v.empty() || f->ACTIV_I != kTaux || f->FICHIER_T.isEmpty()) {
        state.SkipWithError("counting screen not ready");
        return;
    }
    Nue nue(v);
    zbench::compteSurNue(
        state, registres, [&] { f->PRE_TEMPS_List->clickRow(kLigne100s); }, nue, "fenetre", "nue");
}

// The two in turn, ten times: the medians and the ratio window ÷ bare
// (target: at most 1.5).
void FenetreSurNue(benchmark::State &state) { fenetreSurNue(state, false); }
BENCHMARK(FenetreSurNue)->Unit(benchmark::kMillisecond)->Iterations(zbench::fois(10));

// The same pair with the upper halves of the wide registers put in use just
// before each count (dirty = 1), as a drawing routine of the toolkit leaves
// them, or not (0), and the run's clearing of them on (guard = 1) or off
// (0); the bare loop always starts with them clear (Registres.h). Where the
// processor pays for them (VectorRegisters.h), guard = 0, dirty = 1 shows
// the cost and guard = 1 shows it gone.
void FenetreSurNueRegistres(benchmark::State &state) { fenetreSurNue(state, true); }
BENCHMARK(FenetreSurNueRegistres)
    ->Apply(zbench::guardDirty)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(zbench::fois(10));

// The first count of a session (a new window, its start-up, half a second
// for the user's clicks) beside the next one (first ÷ later). ORVANE_12
// opens its file not to parse ahead (memory: IntervalFile.h), so the file is
// parsed as the first count reaches it: 1.43 to 1.54 in three runs on an
// 8-core machine with a load of 3 to 5 (IntervalFile.h).
void PremierSurSuivant(benchmark::State &state)
{
    zbench::premierSurSuivant(
        state, fenetreComptage, [](ORV &f) { f.PRE_TEMPS_List->clickRow(kLigne100s); }, "premier", "suivant");
}
BENCHMARK(PremierSurSuivant)->Unit(benchmark::kMillisecond)->Iterations(zbench::fois(5))->Arg(0);

// A count after a page has given the file's parsed values back (what the
// blue overlay of a page or a picture does, ORV_pages.cpp) beside the count
// that follows it: the first one parses again, into the store, every piece
// it reaches. The file is read through by three counts first, as in a
// session; each pair is a page's release, then the two counts, each timed
// alone (after ÷ next, and `apres_page_ms` − `suivant_ms` in processor time
// as `cpu_en_plus_ms`).
void ApresUnePage(benchmark::State &state)
{
    auto f = fenetreComptage();
    if (f->ACTIV_I != kTaux || f->FICHIER_T.isEmpty()) {
        state.SkipWithError("counting screen not ready");
        return;
    }
    const auto compter = [&] { f->PRE_TEMPS_List->clickRow(kLigne100s); };
    for (int i = 0; i < 3; ++i)
        compter();
    zbench::Paire paire;
    std::vector<double> enPlus;
    for (auto _ : state) {
        f->FICHIER.releaseParsed();
        const zbench::Duree apres = zbench::chrono(compter);
        const zbench::Duree suivant = zbench::chrono(compter);
        paire.ajouter(apres, suivant);
        enPlus.push_back((apres.cpu - suivant.cpu) * 1e3);
    }
    paire.rapporter(state, "apres_page", "suivant");
    std::sort(enPlus.begin(), enPlus.end());
    state.counters["cpu_en_plus_ms"] = enPlus.empty() ? 0 : enPlus[enPlus.size() / 2];
}
BENCHMARK(ApresUnePage)->Unit(benchmark::kMillisecond)->Iterations(zbench::fois(10));

// Wall time from a click on " Arrêter " to the end of the run: the press and
// release are posted to the event queue as the user's click arrives, so the
// time counts the wait for the run's next yield, the stop handler and the
// end of the run.
void ArretPendantLeComptage(benchmark::State &state)
{
    auto f = fenetreComptage();
    f->show();
    double pire = 0;
    for (auto _ : state) {
        QElapsedTimer horloge;
        QTimer::singleShot(30, [&] {
            const QPointF centre = QRectF(f->ARRET->rect()).center();
            const QPointF global = f->ARRET->mapToGlobal(centre);
            horloge.start();
            QCoreApplication::postEvent(f->ARRET, new QMouseEvent(QEvent::MouseButtonPress, centre, global,
                                                                  Qt::LeftButton, Qt::LeftButton, Qt::NoModifier));
            QCoreApplication::postEvent(f->ARRET, new QMouseEvent(QEvent::MouseButtonRelease, centre, global,
                                                                  Qt::LeftButton, Qt::NoButton, Qt::NoModifier));
        });
        f->PRE_TEMPS_List->clickRow(kLigne100s);
        const double ms = horloge.nsecsElapsed() / 1e6;
        state.SetIterationTime(ms / 1000);
        if (ms > pire)
            pire = ms;
    }
    state.counters["pire_ms"] = pire;
}
BENCHMARK(ArretPendantLeComptage)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(zbench::fois(20));

} // namespace
