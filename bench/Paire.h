// Paired timing of a loop beside its floor: in each repetition the two run
// one after the other in the same process, on the wall clock, and the
// benchmark reports the median of each and the median of their ratios
// (loop ÷ floor), so that a reader sees at once how far the loop is from
// what its arithmetic costs, on a machine shared with other work.
#pragma once

#include "IntervalFile.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <string>
#include <thread>
#include <vector>

namespace zbench {

class Paire
{
public:
    // Times one call of each, the floor first.
    template <class Boucle, class Plancher>
    void mesurer(Boucle &&boucle, Plancher &&plancher)
    {
        using horloge = std::chrono::steady_clock;
        const auto t0 = horloge::now();
        plancher();
        const auto t1 = horloge::now();
        boucle();
        const auto t2 = horloge::now();
        ajouter(std::chrono::duration<double, std::milli>(t2 - t1).count(),
                std::chrono::duration<double, std::milli>(t1 - t0).count());
    }

    // A pair timed by the caller, in ms.
    void ajouter(double boucle, double plancher)
    {
        boucles_.push_back(boucle);
        planchers_.push_back(plancher);
        ratios_.push_back(plancher > 0 ? boucle / plancher : 0);
    }

    // Counters: `nom`_ms, `plancher`_ms and the ratio.
    void rapporter(benchmark::State &state, const std::string &nom, const std::string &plancher) const
    {
        state.counters[nom + "_ms"] = mediane(boucles_);
        state.counters[plancher + "_ms"] = mediane(planchers_);
        state.counters[nom + "/" + plancher] = mediane(ratios_);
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
    std::vector<double> boucles_, planchers_, ratios_;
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
        using horloge = std::chrono::steady_clock;
        const auto t0 = horloge::now();
        compter(*f);
        const auto t1 = horloge::now();
        compter(*f);
        const auto t2 = horloge::now();
        paire.ajouter(std::chrono::duration<double, std::milli>(t1 - t0).count(),
                      std::chrono::duration<double, std::milli>(t2 - t1).count());
    }
    paire.rapporter(state, premier, suivant);
    zc::IntervalFile::setParseAhead(true);
}

} // namespace zbench
