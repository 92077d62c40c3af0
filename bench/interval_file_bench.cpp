// The interval data file: its first parse beside a bare std::from_chars<int>
// loop over the same text already in memory, and a read once it is parsed
// beside a plain step in an array of 16-bit values.
#include "IntervalFile.h"

#include <benchmark/benchmark.h>

#include <QFile>
#include <charconv>
#include <cstdint>
#include <vector>

static const char *kFile = ZELPHIA2_SUITE_DIR "/ORVANE_12.IVD";

static QByteArray texte()
{
    QFile qf(QString::fromUtf8(kFile));
    if (!qf.open(QIODevice::ReadOnly))
        return {};
    return qf.readAll();
}

// Bare parse: whole numbers separated by one line end, no checks.
static void FromCharsInt(benchmark::State &state)
{
    const QByteArray all = texte();
    if (all.isEmpty()) {
        state.SkipWithError("no data file");
        return;
    }
    std::int64_t n = 0;
    for (auto _ : state) {
        const char *p = all.constData(), *end = p + all.size();
        long long sum = 0;
        n = 0;
        while (p < end) {
            int v = 0;
            auto r = std::from_chars(p, end, v);
            sum += v;
            ++n;
            p = r.ptr + 1;
        }
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations() * n);
    state.SetBytesProcessed(state.iterations() * all.size());
}
BENCHMARK(FromCharsInt)->Unit(benchmark::kMillisecond);

// Open, then read every value of the file once: the file read from the disk
// cache and parsed a piece at a time as reading reaches it, every item checked.
static void ReaderFirstParse(benchmark::State &state)
{
    std::int64_t n = 0;
    for (auto _ : state) {
        zc::IntervalFile f;
        f.setReadInOrder(true);
        if (!f.open(QString::fromUtf8(kFile))) {
            state.SkipWithError("no data file");
            return;
        }
        long long sum = 0;
        n = 0;
        std::uint16_t v = 0;
        while (f.next(v) && f.restarts() == 0) {
            sum += v;
            ++n;
        }
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(ReaderFirstParse)->Unit(benchmark::kMillisecond);

// Opening alone: what a program's start-up pays, whatever the file's length.
static void ReaderOpenAndRandomStart(benchmark::State &state)
{
    double t = 3600;
    for (auto _ : state) {
        zc::IntervalFile f;
        if (!f.open(QString::fromUtf8(kFile))) {
            state.SkipWithError("no data file");
            return;
        }
        f.randomStart(t);
        t += 1;
        std::uint16_t v = 0;
        for (int i = 0; i < 400; ++i) // a first series
            f.next(v);
        benchmark::DoNotOptimize(v);
    }
}
BENCHMARK(ReaderOpenAndRandomStart)->Unit(benchmark::kMicrosecond);

// A read once the file is parsed.
static void ReaderNextParsed(benchmark::State &state)
{
    zc::IntervalFile f;
    if (!f.open(QString::fromUtf8(kFile))) {
        state.SkipWithError("no data file");
        return;
    }
    f.anyValueAtLeast(40000); // no such value: parses the whole file
    std::uint16_t v = 0;
    long long sum = 0;
    for (auto _ : state) {
        for (int i = 0; i < 1000; ++i) {
            f.next(v);
            sum += v;
        }
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations() * 1000);
}
BENCHMARK(ReaderNextParsed);

// The same values read from a plain array, wrapping at its end.
static void ArrayStep(benchmark::State &state)
{
    zc::IntervalFile f;
    if (!f.open(QString::fromUtf8(kFile))) {
        state.SkipWithError("no data file");
        return;
    }
    std::vector<std::int16_t> a;
    std::uint16_t v = 0;
    f.setReadInOrder(true);
    while (f.next(v) && f.restarts() == 0)
        a.push_back(static_cast<std::int16_t>(v));
    std::size_t i = 0;
    long long sum = 0;
    for (auto _ : state) {
        for (int k = 0; k < 1000; ++k) {
            if (i == a.size())
                i = 0;
            sum += a[i++];
        }
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations() * 1000);
}
BENCHMARK(ArrayStep);

BENCHMARK_MAIN();
