// The interval data file: its parse beside a bare std::from_chars<int> loop
// over the same text already in memory, the parse ahead on its own thread,
// opening with a random start, a read once the file is parsed beside a
// plain step in an array of floats, and the look at its pieces as text that
// finds its first unreadable item without parsing them (the check 64 bytes
// at a time, byte by byte, and the parse of the same pieces). The pairs
// print their ratio.
#include "Bref.h"
#include "IntervalFile.h"
#include "IntervalText.h"
#include "Paire.h"
#include "Valeurs.h"

#include <benchmark/benchmark.h>

#include <QFile>
#include <algorithm>
#include <charconv>
#include <chrono>
#include <cstdint>
#include <thread>
#include <vector>

namespace {

const char *kFile = ZELPHIA2_SUITE_DIR "/ORVANE_12.IVD";
// Its values to the tenth, with a point in every item.
const char *kFileTenths = ZELPHIA2_SUITE_DIR "/SOLBEQ_12.IVD";

QByteArray texte(const char *file = kFile)
{
    QFile qf(QString::fromUtf8(file));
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

// The text of a file in pieces of 64 KB, as the reader looks at them to find
// its first unreadable item: each piece from the byte before it to 8 bytes
// past it, padded with blanks to a multiple of 64 bytes, the item begun in
// the piece before blanked (IntervalFile::plainPiece); and where the parse
// of the same piece reads (IntervalFile::parsePiece), in the text itself.
struct Morceaux
{
    static constexpr std::size_t CHUNK = 64 * 1024;
    QByteArray tout;
    std::vector<std::vector<unsigned char>> regards; // what the check looks at
    std::vector<std::size_t> pointsAvant;
    std::vector<std::uint32_t> items;

    explicit Morceaux(const char *file) : tout(texte(file))
    {
        const std::size_t size = static_cast<std::size_t>(tout.size());
        const auto *t = reinterpret_cast<const unsigned char *>(tout.constData());
        for (std::size_t a = 0; a < size; a += CHUNK) {
            const std::size_t b = std::min(a + CHUNK, size), from = a > 0 ? a - 1 : a;
            const std::size_t to = std::min(b + 8, size);
            std::vector<unsigned char> r(t + from, t + to);
            r.resize((to - from + 63) / 64 * 64, ' ');
            if (from < a)
                for (std::size_t i = 0; i < r.size() && !zc::intervaltext::isSeparator(r[i]); ++i)
                    r[i] = ' ';
            regards.push_back(std::move(r));
            pointsAvant.push_back(b + 4 - from);
        }
        items.resize(CHUNK / 2 + 1);
    }

    // How many pieces the check vouches for.
    template <class Regle>
    std::size_t simples(Regle regle) const
    {
        std::size_t n = 0;
        for (std::size_t k = 0; k < regards.size(); ++k)
            n += regle(regards[k].data(), regards[k].size(), pointsAvant[k]);
        return n;
    }

    // The unreadable items the parse finds in the pieces (runs of them).
    std::size_t illisibles(int scale)
    {
        const std::size_t size = static_cast<std::size_t>(tout.size());
        const auto *t = reinterpret_cast<const unsigned char *>(tout.constData());
        std::size_t n = 0;
        for (std::size_t a = 0; a < size; a += CHUNK) {
            const std::size_t b = std::min(a + CHUNK, size), from = a > 0 ? a - 1 : a;
            const std::size_t to = std::min(b + zc::intervaltext::LONGEST_ITEM + 1, size);
            std::uint32_t values = 0, largest = 0;
            const std::uint32_t *end = zc::intervaltext::parseItems(t + from, t + a, t + b, t + to, to < size,
                                                                     scale, items.data(), values, largest);
            n += static_cast<std::size_t>(end - items.data()) - values;
        }
        return n;
    }
};

// The argument: 0 for ORVANE_12.IVD (whole numbers), 1 for SOLBEQ_12.IVD
// (tenths).
const char *fichierDe(const benchmark::State &state) { return state.range(0) ? kFileTenths : kFile; }

// The check of a delivered file's pieces byte by byte beside the same check
// 64 bytes at a time (bytes ÷ vector: how many times faster the vector one
// is). Both must vouch for every piece.
void TextCheckBytesOverVector(benchmark::State &state)
{
    const Morceaux m(fichierDe(state));
    if (m.tout.isEmpty()) {
        state.SkipWithError("no data file");
        return;
    }
    const std::size_t tous = m.regards.size();
    zbench::Paire paire;
    for (auto _ : state) {
        std::size_t parOctets = 0, vecteur = 0;
        paire.mesurer([&] { parOctets = m.simples(zc::intervaltext::plainTextByBytes); },
                      [&] { vecteur = m.simples(zc::intervaltext::plainText); });
        if (parOctets != tous || vecteur != tous) {
            state.SkipWithError("a piece of the delivered file is not plain text");
            return;
        }
    }
    paire.rapporter(state, "bytes", "vector");
    state.counters["MB"] = static_cast<double>(m.tout.size()) / 1e6;
}
BENCHMARK(TextCheckBytesOverVector)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(zbench::fois(30));

// The parse of the same pieces (what finding the end would cost without the
// check) beside the check 64 bytes at a time.
void ParseOverTextCheck(benchmark::State &state)
{
    Morceaux m(fichierDe(state));
    if (m.tout.isEmpty()) {
        state.SkipWithError("no data file");
        return;
    }
    const int scale = state.range(0) ? 10 : 1;
    const std::size_t tous = m.regards.size();
    zbench::Paire paire;
    for (auto _ : state) {
        std::size_t illisibles = 1, vecteur = 0;
        paire.mesurer([&] { illisibles = m.illisibles(scale); },
                      [&] { vecteur = m.simples(zc::intervaltext::plainText); });
        if (illisibles != 0 || vecteur != tous) {
            state.SkipWithError("the delivered file holds an unreadable item, or a piece that is not plain text");
            return;
        }
    }
    paire.rapporter(state, "parse", "vector");
    state.counters["MB"] = static_cast<double>(m.tout.size()) / 1e6;
}
BENCHMARK(ParseOverTextCheck)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(zbench::fois(30));

} // namespace
