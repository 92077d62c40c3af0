// Reading intervals through the interval data file, in values per second,
// beside a bare parse of the same numbers from memory.
#include "IntervalFile.h"

#include <benchmark/benchmark.h>

#include <QFile>
#include <charconv>
#include <vector>

static const char *kFile = ZELPHIA2_SUITE_DIR "/ORVANE_12.IVD";

static void ReaderReadNext(benchmark::State &state)
{
    zc::IntervalFile f;
    if (!f.open(QString::fromUtf8(kFile))) {
        state.SkipWithError("no data file");
        return;
    }
    float v = 0;
    double sum = 0;
    for (auto _ : state) {
        for (int i = 0; i < 1000; ++i) {
            f.readNext(v);
            sum += v * 40.0f / 20.0f;
        }
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations() * 1000);
}
BENCHMARK(ReaderReadNext);

static void BareParse(benchmark::State &state)
{
    QFile qf(QString::fromUtf8(kFile));
    if (!qf.open(QIODevice::ReadOnly)) {
        state.SkipWithError("no data file");
        return;
    }
    QByteArray all = qf.readAll();
    const char *begin = all.constData(), *end = begin + all.size(), *p = begin;
    double sum = 0;
    for (auto _ : state) {
        for (int i = 0; i < 1000; ++i) {
            if (p >= end)
                p = begin;
            float v = 0;
            auto r = std::from_chars(p, end, v);
            p = r.ptr + 1;
            sum += v * 40.0f / 20.0f;
        }
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations() * 1000);
}
BENCHMARK(BareParse);

BENCHMARK_MAIN();
