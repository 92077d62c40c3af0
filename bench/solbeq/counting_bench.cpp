// A count of 100 s at 30 000 pulses per second (about 3 million intervals),
// the longest run of the counting screen, which does not yield: through the
// window's own procedure, beside the bare loop, the counting kernel reading
// the same values from a plain array (the file's values, as the window keeps
// them, to the tenth), with the same scaling and the same three rules. The
// pair is timed in each repetition and the ratio window ÷ bare printed.
//
// Also the first count of a session: a new window, its start-up (which opens
// the file), half a second for the user's clicks, then the count, beside a
// later count of the same window.
#include "Bref.h"
#include "IntervalFile.h"
#include "PELDRIN.h"
#include "Paire.h"
#include "Program.h"
#include "Registres.h"
#include "TempsMort.h"
#include "Twips.h"
#include "Valeurs.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>
#include <thread>
#include <vector>

namespace {

const char *kFile = ZELPHIA2_SUITE_DIR "/SOLBEQ_12.IVD";
constexpr int kActiv = 300;       // 30 000 pulses per second
constexpr long kFenetres = 10000; // 100 s in windows of 10 ms
constexpr int kLigne100s = 6;

std::unique_ptr<PELDRIN> fenetreComptage()
{
    zc::setScreenPixels(1024, 768);
    zc::setEndHandler([] {});
    zc::IntervalFile::setCandidateFolders({QString::fromUtf8(ZELPHIA2_SUITE_DIR)});
    auto f = std::make_unique<PELDRIN>();
    f->Form_Load();
    f->COMPTAGE_Click();
    f->ACTIV_I = kActiv;
    return f;
}

void compter(PELDRIN &f)
{
    f.DUREE_List->setListIndex(kLigne100s);
    f.DUREE_List_Click();
}

// The file's values in its order, to the tenth.
std::vector<float> valeurs()
{
    return zbench::valeursDansLOrdre(QString::fromUtf8(kFile), zc::IntervalFile::Precision::Tenths);
}

// The bare loop: the kernel over a plain array, from a place of it, wrapping
// at its end.
struct Nue
{
    explicit Nue(const std::vector<float> &valeurs) : v(valeurs) {}
    const std::vector<float> &v;
    std::size_t i = 0;
    solbeq::Compteurs total;
    void operator()()
    {
        std::size_t k = i;
        const std::size_t n = v.size();
        const float *const p = v.data();
        const float activ = static_cast<float>(kActiv);
        auto lire = [&](float &a) {
            if (k == n)
                k = 0;
            a = p[k++] * 40.0f / activ;
            return true;
        };
        solbeq::Compteurs c;
        solbeq::Lecture l;
        solbeq::comptage(lire, kFenetres, 100, c, l);
        benchmark::DoNotOptimize(c);
        total = c;
        i = (k + 1234567) % n;
    }
};

// The counting screen's run, as a click on "100" starts it.
void WindowCount100s(benchmark::State &state)
{
    auto f = fenetreComptage();
    if (f->FICHIER_T.isEmpty()) {
        state.SkipWithError("no data file");
        return;
    }
    for (auto _ : state) {
        compter(*f);
        benchmark::DoNotOptimize(f->NVRAI_L);
    }
    state.counters["pulses"] = f->NVRAI_L;
}
BENCHMARK(WindowCount100s)->Unit(benchmark::kMillisecond);

void BareLoop100s(benchmark::State &state)
{
    const std::vector<float> v = valeurs();
    if (v.empty()) {
        state.SkipWithError("no data file");
        return;
    }
    Nue nue{v};
    for (auto _ : state)
        nue();
    state.counters["pulses"] = nue.total.vrai;
}
BENCHMARK(BareLoop100s)->Unit(benchmark::kMillisecond);

// The window's count and the bare loop in turn (zbench::compteSurNue).
void windowOverBare(benchmark::State &state, bool registers)
{
    if (registers && zbench::sansRegistres(state))
        return;
    const std::vector<float> v = valeurs();
    auto f = fenetreComptage();
    if (v.empty() || f->FICHIER_T.isEmpty()) {
        state.SkipWithError("no data file");
        return;
    }
    Nue nue{v};
    zbench::compteSurNue(state, registers, [&] { compter(*f); }, nue, "window", "bare");
}

// The two in turn, ten times: the medians and the ratio window ÷ bare
// (target: at most 1.5).
void WindowOverBare100s(benchmark::State &state) { windowOverBare(state, false); }
BENCHMARK(WindowOverBare100s)->Unit(benchmark::kMillisecond)->Iterations(zbench::fois(10));

// The same pair with the upper halves of the wide registers put in use just
// before each count (dirty = 1), as a drawing routine of the toolkit leaves
// them, or not (0), and the window's clearing of them on (guard = 1) or off
// (0); the bare loop always starts with them clear (Registres.h).
void WindowOverBare100sRegisters(benchmark::State &state) { windowOverBare(state, true); }
BENCHMARK(WindowOverBare100sRegisters)
    ->Apply(zbench::guardDirty)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(zbench::fois(10));

// The first count of a session beside the next one, each timed alone
// (first ÷ later); with the file parsed ahead on its thread (1), and without
// (0), as where no thread can start.
void FirstCountOverLater(benchmark::State &state)
{
    zbench::premierSurSuivant(state, fenetreComptage, [](PELDRIN &f) { compter(f); }, "first", "later");
}
BENCHMARK(FirstCountOverLater)->Unit(benchmark::kMillisecond)->Iterations(zbench::fois(5))->Arg(1)->Arg(0);

} // namespace
