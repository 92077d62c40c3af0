// A count of 100 s at 30 000 pulses per second (about 3 million intervals),
// the longest run of the counting screen, which does not yield: through the
// window's own procedure, through the counting kernel reading the data file,
// and the bare loop doing the same parse, reads and rules without the window.
#include "IntervalFile.h"
#include "PELDRIN.h"
#include "Program.h"
#include "TempsMort.h"
#include "Twips.h"

#include <benchmark/benchmark.h>

#include <vector>

static const char *kFile = ZELPHIA2_SUITE_DIR "/SOLBEQ_12.IVD";
constexpr int kActiv = 300;       // 30 000 pulses per second
constexpr long kFenetres = 10000; // 100 s in windows of 10 ms

// The counting screen's run, as a click on "100" starts it.
static void WindowCount100s(benchmark::State &state)
{
    zc::setScreenPixels(1024, 768);
    zc::setEndHandler([] {});
    zc::IntervalFile::setCandidateFolders({QString::fromUtf8(ZELPHIA2_SUITE_DIR)});
    PELDRIN f;
    f.Form_Load();
    if (f.FICHIER_T.isEmpty()) {
        state.SkipWithError("no data file");
        return;
    }
    f.COMPTAGE_Click();
    f.ACTIV_I = kActiv;
    for (auto _ : state) {
        f.DUREE_List->setListIndex(6);
        f.DUREE_List_Click();
        benchmark::DoNotOptimize(f.NVRAI_L);
    }
    state.SetItemsProcessed(state.iterations() * static_cast<long>(f.NVRAI_L + kFenetres));
    state.counters["pulses"] = f.NVRAI_L;
}
BENCHMARK(WindowCount100s)->Unit(benchmark::kMillisecond);

// The three rules over the file, without the window.
static void KernelCount100s(benchmark::State &state)
{
    zc::IntervalFile file;
    if (!file.open(QString::fromUtf8(kFile))) {
        state.SkipWithError("no data file");
        return;
    }
    long lus = 0;
    auto lire = [&](float &a) {
        float v;
        if (!file.next(v))
            return false;
        ++lus;
        a = solbeq::intervalleMicros(v, kActiv);
        return true;
    };
    for (auto _ : state) {
        solbeq::Compteurs c;
        solbeq::Lecture l;
        solbeq::comptage(lire, kFenetres, 100, c, l);
        benchmark::DoNotOptimize(c);
    }
    state.SetItemsProcessed(lus);
}
BENCHMARK(KernelCount100s)->Unit(benchmark::kMillisecond);

// The bare loop: what the window's run does without the window. The file is
// parsed as the window parses it (once, when it opens it, before any run),
// every interval goes through the same reader and the same scaling, and the
// three rules are applied as the window applies them: a like-for-like floor
// for the window's run.
static void BareLoop100s(benchmark::State &state)
{
    zc::IntervalFile file;
    if (!file.open(QString::fromUtf8(kFile))) {
        state.SkipWithError("no data file");
        return;
    }
    long lus = 0;
    solbeq::Compteurs total;
    for (auto _ : state) {
        solbeq::Compteurs c;
        const double tm = 100.0;
        bool ok = true;
        for (long k = 0; k < kFenetres && ok; ++k) {
            double temps = 0, fin = tm;
            for (long lues = 1;; ++lues) {
                float v;
                if (lues > solbeq::LECTURES_MAX_FENETRE || !file.next(v)) {
                    ok = false;
                    break;
                }
                ++lus;
                const float a = solbeq::intervalleMicros(v, kActiv);
                const double b = static_cast<double>(a) + temps;
                if (b >= solbeq::FENETRE_COMPTAGE_US)
                    break;
                ++c.vrai;
                if (a > tm)
                    ++c.reconductible;
                if (b > fin) {
                    fin = tm + b;
                    ++c.fixe;
                }
                temps = b;
            }
        }
        benchmark::DoNotOptimize(c);
        total = c;
    }
    state.SetItemsProcessed(lus);
    state.counters["pulses"] = total.vrai;
}
BENCHMARK(BareLoop100s)->Unit(benchmark::kMillisecond);
