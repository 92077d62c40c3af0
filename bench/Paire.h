// Paired timing of a loop beside its floor: in each repetition the two run
// one after the other in the same process, and the benchmark reports the
// median of each on the wall clock and the median of their ratios (loop ÷
// floor), so that a reader sees at once how far the loop is from what its
// arithmetic costs, on a machine shared with other work. Beside each ratio of
// wall times, the ratio of the process's CPU times (`_cpu`): on a loaded
// machine the wall clock also counts the time the work waited for a core,
// which falls on the loop or on its floor at random, where CPU time counts
// what the process did, on all its threads (a window's work handed to a
// thread of the toolkit included).
#pragma once

#include "IntervalFile.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <ctime>
#include <string>
#include <thread>
#include <vector>

namespace zbench {

// The wall time and the process's CPU time that a piece of work takes, in
// seconds.
struct Duree
{
    double mur = 0, cpu = 0;
    Duree &operator+=(const Duree &d)
    {
        mur += d.mur;
        cpu += d.cpu;
        return *this;
    }
    Duree operator/(double n) const { return {mur / n, cpu / n}; }
};

inline double cpuDuProcessus()
{
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

template <class Travail>
Duree chrono(Travail &&travail)
{
    const auto m0 = std::chrono::steady_clock::now();
    const double c0 = cpuDuProcessus();
    travail();
    const double c1 = cpuDuProcessus();
    const auto m1 = std::chrono::steady_clock::now();
    return {std::chrono::duration<double>(m1 - m0).count(), c1 - c0};
}

// Counters `nom` (a ÷ b in wall time) and `nom`_cpu (a ÷ b in CPU time).
inline void rapporterRatio(benchmark::State &state, const std::string &nom, const Duree &a, const Duree &b)
{
    state.counters[nom] = b.mur > 0 ? a.mur / b.mur : 0;
    state.counters[nom + "_cpu"] = b.cpu > 0 ? a.cpu / b.cpu : 0;
}

class Paire
{
public:
    // Times one call of each, the floor first.
    template <class Boucle, class Plancher>
    void mesurer(Boucle &&boucle, Plancher &&plancher)
    {
        const Duree p = chrono(plancher);
        const Duree b = chrono(boucle);
        ajouter(b, p);
    }

    // A pair timed by the caller.
    void ajouter(const Duree &boucle, const Duree &plancher)
    {
        boucles_.push_back(boucle.mur * 1e3);
        planchers_.push_back(plancher.mur * 1e3);
        ratios_.push_back(plancher.mur > 0 ? boucle.mur / plancher.mur : 0);
        ratiosCpu_.push_back(plancher.cpu > 0 ? boucle.cpu / plancher.cpu : 0);
    }

    // Counters: `nom`_ms and `plancher`_ms on the wall clock, the ratio
    // `nom`/`plancher` and the same in CPU time, `nom`/`plancher`_cpu.
    void rapporter(benchmark::State &state, const std::string &nom, const std::string &plancher) const
    {
        state.counters[nom + "_ms"] = mediane(boucles_);
        state.counters[plancher + "_ms"] = mediane(planchers_);
        state.counters[nom + "/" + plancher] = mediane(ratios_);
        state.counters[nom + "/" + plancher + "_cpu"] = mediane(ratiosCpu_);
    }

private:
    static double mediane(std::vector<double> v)
    {
        if (v.empty())
            return 0;
        std::sort(v.begin(), v.end());
        const std::size_t n = v.size();
        return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
    }
    std::vector<double> boucles_, planchers_, ratios_, ratiosCpu_;
};

// The first count of a session beside the next one on the same window,
// each timed alone (first ÷ later): `fenetre()` makes a new window ready to
// count, then half a second passes for the user's clicks, and
// `compter(window)` runs one count. The benchmark's
// argument allows the file to be parsed ahead on its thread (1) or not (0, as
// where no thread can start).
template <class Fenetre, class Compter>
void premierSurSuivant(benchmark::State &state, Fenetre &&fenetre, Compter &&compter, const std::string &premier,
                       const std::string &suivant)
{
    Paire paire;
    zc::IntervalFile::setParseAhead(state.range(0) != 0);
    for (auto _ : state) {
        auto f = fenetre();
        if (f->FICHIER_T.isEmpty()) {
            state.SkipWithError("no data file");
            break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(500));
        const Duree lePremier = chrono([&] { compter(*f); });
        const Duree leSuivant = chrono([&] { compter(*f); });
        paire.ajouter(lePremier, leSuivant);
    }
    paire.rapporter(state, premier, suivant);
    zc::IntervalFile::setParseAhead(true);
}

} // namespace zbench
