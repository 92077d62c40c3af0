// A count of 100 s at 30 000 pulses per second (about 3 million intervals),
// the longest run of the counting screen, which does not yield: through the
// window's own procedure, through the counting kernel reading the data file,
// and the bare loop that only walks the same intervals in memory.
#include "IntervalFile.h"
#include "PELDRIN.h"
#include "Program.h"
#include "TempsMort.h"
#include "Twips.h"

#include <benchmark/benchmark.h>

#include <QApplication>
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

// The bare loop: the same number of intervals from memory, windows cut, no rule.
static void BareLoop100s(benchmark::State &state)
{
    zc::IntervalFile file;
    if (!file.open(QString::fromUtf8(kFile))) {
        state.SkipWithError("no data file");
        return;
    }
    std::vector<float> v;
    float x;
    while (file.next(x) && file.restarts() == 0)
        v.push_back(x);
    long lus = 0;
    for (auto _ : state) {
        std::size_t i = 0;
        long n = 0;
        for (long k = 0; k < kFenetres; ++k) {
            float t = 0;
            for (;;) {
                if (i == v.size())
                    i = 0;
                float b = t + v[i++] * 40.0f / kActiv;
                ++lus;
                if (b >= 10000.0f)
                    break;
                ++n;
                t = b;
            }
        }
        benchmark::DoNotOptimize(n);
    }
    state.SetItemsProcessed(lus);
}
BENCHMARK(BareLoop100s)->Unit(benchmark::kMillisecond);

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
