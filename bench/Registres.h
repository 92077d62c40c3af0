// The upper halves of the wide vector registers put in use on purpose
// before a run, as a drawing routine of the toolkit leaves them, or cleared
// whatever the program's own clearing is set to (VectorRegisters.h): a
// bench compares a run with them in use against the same run with them
// clear.
#pragma once

#include "Paire.h"
#include "VectorRegisters.h"

#include <benchmark/benchmark.h>

namespace zbench {

inline void moitiesHautesEnUsage() { zc::putUpperHalvesInUse(); }

inline void moitiesHautesVidees()
{
    const bool avant = zc::upperHalvesClearing();
    zc::setUpperHalvesClearing(true);
    zc::clearUpperHalves();
    zc::setUpperHalvesClearing(avant);
}

inline bool avx() { return zc::hasUpperHalves(); }

// Where the processor has no 256-bit registers, a bench of them has nothing
// to measure, which is no failure: its repetitions run empty, labelled so,
// and true is returned.
inline bool sansRegistres(benchmark::State &state)
{
    if (avx())
        return false;
    state.SetLabel("no 256-bit registers");
    for (auto _ : state) {
    }
    return true;
}

// A window's count beside its bare loop, in turn at each repetition, and
// the ratio of the pair (Paire). With `registres`, the bench's two
// arguments: the program's clearing of the upper halves on (1) or off (0),
// and the upper halves put in use just before each count (1) or not (0);
// the bare loop then always starts with them clear.
template <class Compte, class Nue>
void compteSurNue(benchmark::State &state, bool registres, Compte &&compte, Nue &&nue, const char *fenetre,
                  const char *plancher)
{
    const bool garde = !registres || state.range(0) != 0;
    const bool sali = registres && state.range(1) != 0;
    Paire paire;
    zc::setUpperHalvesClearing(garde);
    for (auto _ : state)
        paire.mesurer(
            [&] {
                if (sali)
                    moitiesHautesEnUsage();
                compte();
            },
            [&] {
                if (registres)
                    moitiesHautesVidees();
                nue();
            });
    zc::setUpperHalvesClearing(true);
    paire.rapporter(state, fenetre, plancher);
}

} // namespace zbench
