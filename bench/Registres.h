// Benches of the wide vector registers' upper halves (VectorRegisters.h,
// VectorState.h). Their two arguments, named alike in every bench: `guard`,
// the program's clearing of the upper halves on (1) or off (0), and
// `dirty`, the upper halves put in use just before each run (1), as a
// drawing routine of the toolkit leaves them, or not (0).
#pragma once

#include "Paire.h"
#include "VectorRegisters.h"
#include "VectorState.h"

#include <benchmark/benchmark.h>

namespace zbench {

// The two arguments, in this order (state.range(0) and (1)), each 0 and 1:
// `BENCHMARK(X)->Apply(zbench::guardDirty)`.
inline void guardDirty(benchmark::internal::Benchmark *b) { b->ArgsProduct({{0, 1}, {0, 1}})->ArgNames({"guard", "dirty"}); }

// Where the processor has no 256-bit registers, a bench of them has nothing
// to measure, which is no failure: its repetitions run empty, labelled so,
// and true is returned.
inline bool sansRegistres(benchmark::State &state)
{
    if (zvec::hasUpperHalves())
        return false;
    state.SetLabel("no 256-bit registers");
    for (auto _ : state) {
    }
    return true;
}

// A window's count beside its bare loop, in turn at each repetition, and
// the ratio of the pair (Paire). With `registres`, the bench's arguments
// `guard` and `dirty` apply to the window's count; the bare loop then
// always starts with the upper halves clear.
template <class Compte, class Nue>
void compteSurNue(benchmark::State &state, bool registres, Compte &&compte, Nue &&nue, const char *fenetre,
                  const char *plancher)
{
    const bool guard = !registres || state.range(0) != 0;
    const bool dirty = registres && state.range(1) != 0;
    Paire paire;
    zc::setUpperHalvesClearing(guard);
    for (auto _ : state)
        paire.mesurer(
            [&] {
                if (dirty)
                    zvec::putUpperHalvesInUse();
                compte();
            },
            [&] {
                if (registres)
                    zvec::clearUpperHalvesNow();
                nue();
            });
    zc::setUpperHalvesClearing(true);
    paire.rapporter(state, fenetre, plancher);
}

} // namespace zbench
