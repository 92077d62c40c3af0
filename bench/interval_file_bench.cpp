// The interval data file: its parse beside a bare std::from_chars<int> loop
// over the same text already in memory, the parse ahead on its own thread,
// opening with a random start, and a read once the file is parsed beside a
// plain step in an array of floats. The two pairs print their ratio.
#include "Bref.h"
#include "IntervalFile.h"
#include "Paire.h"
#include "Valeurs.h"

#include <benchmark/benchmark.h>

#include <QFile>
#include <charconv>
#include <chrono>
#include <cstdint>
#include <thread>
#include <vector>

namespace {

const char *kFile = ZELPHIA2_SUITE_DIR "/ORVANE_12.IVD";

QByteArray texte()
{
    QFile qf(QString::fromUtf8(kFile));
    if (!qf.open(QIODevice::ReadOnly))
        return {};
    return qf.readAll();
}

// Bare parse: whole numbers separated by one line end, no checks.
long long fromChars(const QByteArray &all)
{
    const char *p = all.constData(), *end = p + all.size();
    long long sum = 0;
    while (p < end) {
        int v = 0;
        auto r = std::from_chars(p, end, v);
        sum += v;
        p = r.ptr + 1;
    }
    return sum;
}

// Open, then read every value of the file once in its order: the file read
// from the disk cache and parsed a piece at a time as reading reaches it,
// every item checked.
long long parseAndRead()
{
    zc::IntervalFile::setParseAhead(false);
    zc::IntervalFile f;
    f.setReadInOrder(true);
    long long sum = 0;
    if (f.open(QString::fromUtf8(kFile))) {
        float v = 0;
        while (f.next(v) && f.restarts() == 0)
            sum += static_cast<long long>(v);
    }
    zc::IntervalFile::setParseAhead(true);
    return sum;
}

void FirstParseOverFromChars(benchmark::State &state)
{
    const QByteArray all = texte();
    if (all.isEmpty()) {
        state.SkipWithError("no data file");
        return;
    }
    zbench::Paire paire;
    for (auto _ : state)
        paire.mesurer([] { benchmark::DoNotOptimize(parseAndRead()); },
                      [&] { benchmark::DoNotOptimize(fromChars(all)); });
    paire.rapporter(state, "reader", "from_chars");
    state.SetBytesProcessed(state.iterations() * all.size());
}
BENCHMARK(FirstParseOverFromChars)->Unit(benchmark::kMillisecond)->Iterations(zbench::fois(10));

// Opening alone: what a program's start-up pays, whatever the file's length.
void OpenAndRandomStart(benchmark::State &state)
{
    double t = 3600;
    for (auto _ : state) {
        zc::IntervalFile::setParseAhead(false);
        zc::IntervalFile f;
        if (!f.open(QString::fromUtf8(kFile))) {
            state.SkipWithError("no data file");
            return;
        }
        f.randomStart(t);
        t += 1;
        float v = 0;
        for (int i = 0; i < 400; ++i) // a first series
            f.next(v);
        benchmark::DoNotOptimize(v);
    }
    zc::IntervalFile::setParseAhead(true);
}
BENCHMARK(OpenAndRandomStart)->Unit(benchmark::kMicrosecond);

// From opening until the thread has parsed the whole file: the time after
// start-up within which a count no longer parses anything.
void ParseAhead(benchmark::State &state)
{
    for (auto _ : state) {
        zc::IntervalFile f;
        if (!f.open(QString::fromUtf8(kFile))) {
            state.SkipWithError("no data file");
            return;
        }
        while (!f.fullyParsed())
            std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
}
BENCHMARK(ParseAhead)->Unit(benchmark::kMillisecond)->Iterations(zbench::fois(10));

// A read once the file is parsed (runs from random places) beside a step in a
// plain array of floats wrapping at its end; a million of each.
void ReadOverArray(benchmark::State &state)
{
    zc::IntervalFile f;
    if (!f.open(QString::fromUtf8(kFile))) {
        state.SkipWithError("no data file");
        return;
    }
    const std::vector<float> a = zbench::valeursDansLOrdre(QString::fromUtf8(kFile));
    f.anyValueAtLeast(40000); // no such value: parses the whole file
    f.randomStart(45678.9);
    std::size_t i = 0;
    double sumA = 0, sumF = 0;
    constexpr int N = 1000000;
    zbench::Paire paire;
    for (auto _ : state) {
        paire.mesurer(
            [&] {
                float v = 0;
                for (int k = 0; k < N; ++k) {
                    f.next(v);
                    sumF += v;
                }
            },
            [&] {
                for (int k = 0; k < N; ++k) {
                    if (i == a.size())
                        i = 0;
                    sumA += a[i++];
                }
            });
        benchmark::DoNotOptimize(sumA);
        benchmark::DoNotOptimize(sumF);
    }
    paire.rapporter(state, "reader", "array");
    state.SetItemsProcessed(state.iterations() * 2 * N);
}
BENCHMARK(ReadOverArray)->Unit(benchmark::kMillisecond)->Iterations(zbench::fois(20));

} // namespace
