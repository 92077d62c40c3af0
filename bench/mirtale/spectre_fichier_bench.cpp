// Writing a 4096-channel spectrum of 100 000 counts, calibrated, as an IAEA
// SPE text and as CSV (the table built, then its text), beside the honest
// bare loop: the same 4096 counts and energies put into one buffer with
// snprintf, no table, no blocks. A repaint of the spectrum screen takes some
// 16 ms at the run's own rate: each write must stay well under it.
// Measured (5 repetitions, machine loaded to 58 on 8 cores by other builds):
// SPE 0.97 ms of CPU (median 1.01, spread 13 %), CSV 4.2 ms (spread 1 %),
// the bare loop 4.3 ms (spread 10 %): the CSV costs what printing its
// numbers costs.
#include "Measures.h"
#include "SpectreFichier.h"

#include <benchmark/benchmark.h>

#include <QDateTime>
#include <array>
#include <cstdio>
#include <string>

namespace {

struct Donnees
{
    std::array<std::int32_t, 4099> cellules{};
    spectrefichier::Spectre s;
    Donnees()
    {
        std::uint32_t x = 12345;
        for (int k = 0; k < 100000; ++k) {
            x = x * 1664525u + 1013904223u;
            ++cellules[1 + (x >> 8) % 4096];
        }
        s.cellules = cellules.data();
        s.source = QStringLiteral("220 Rn");
        s.ligneEnergie = QStringLiteral("Energie = 6228 keV");
        s.interactionsParSeconde = 4000;
        s.duree = 250000000;
        s.impulsions = 100000;
        s.debut = QDateTime(QDate(2026, 12, 16), QTime(9, 41, 7));
        s.etalonnage = spectrefichier::Echelle{1.523456789, -12.25};
    }
};

const Donnees &donnees()
{
    static const Donnees d;
    return d;
}

void Spe(benchmark::State &state)
{
    const Donnees &d = donnees();
    for (auto _ : state)
        benchmark::DoNotOptimize(spectrefichier::texteSpe(d.s));
}
BENCHMARK(Spe)->Unit(benchmark::kMicrosecond);

void Csv(benchmark::State &state)
{
    const Donnees &d = donnees();
    for (auto _ : state)
        benchmark::DoNotOptimize(zc::csvText(spectrefichier::tableSpectre(d.s)));
}
BENCHMARK(Csv)->Unit(benchmark::kMicrosecond);

// The bare loop: channel, count and energy a line into one string.
void Nue(benchmark::State &state)
{
    const Donnees &d = donnees();
    const auto e = *d.s.etalonnage;
    for (auto _ : state) {
        std::string t;
        t.reserve(4096 * 24);
        char ligne[64];
        for (int c = 1; c <= 4096; ++c) {
            const int n = std::snprintf(ligne, sizeof ligne, "%d,%d,%.4f\r\n", c, d.cellules[c], e.origine + e.pente * c);
            t.append(ligne, n);
        }
        benchmark::DoNotOptimize(t);
    }
}
BENCHMARK(Nue)->Unit(benchmark::kMicrosecond);

} // namespace
