// What the programs' own allocation functions (common/RefusedMemory.cpp)
// cost: built twice, bench_refused_memory with them, as the programs are,
// and bench_refused_memory_bare without them (glibc's own malloc reached
// directly). Each runs the same work: pairs of malloc and free of a small
// and a page-sized block, and a list of strings built and freed as Qt
// builds its texts. The first also runs the pairs through glibc's own
// functions (__libc_malloc, __libc_free), past the forwarding: the bare
// loop beside it in the same process.
//
//   build/bench/bench_refused_memory --benchmark_repetitions=7
//   build/bench/bench_refused_memory_bare --benchmark_repetitions=7
//
// Three rounds, the two programs in turn, medians of 7 repetitions, CPU
// time, on 8 cores at load 47 to 59 (other builds and X tests running):
// 64 pairs of 32 bytes took 501-516 ns through the programs' functions,
// 444-464 ns through __libc_malloc in the same process and 461-473 ns in
// the program without them: about 0.7 ns a call, the forwarding through a
// pointer. Pages of 4 096 bytes: 1 272-1 335, 1 176-1 266 and 1 208-1 232
// ns. The strings, Qt's own work: 372-379 us with them, 380-383 us
// without: no difference within the noise.
#include <benchmark/benchmark.h>

#include <QString>
#include <QStringList>
#include <cstdlib>

extern "C" {
void *__libc_malloc(std::size_t);
void __libc_free(void *);
}

namespace {

#ifdef ZELPHIA2_REFUSED_MEMORY
constexpr char VARIANT[] = "programs' functions";
#else
constexpr char VARIANT[] = "glibc's directly";
#endif

// 64 pairs an iteration, 4 blocks alive at once (as a container grows).
template <void *(*Alloc)(std::size_t), void (*Free)(void *)> void Pairs(benchmark::State &state)
{
    const auto size = static_cast<std::size_t>(state.range(0));
    void *held[4] = {};
    for (auto _ : state) {
        for (int i = 0; i < 64; ++i) {
            Free(held[i & 3]);
            held[i & 3] = Alloc(size);
            benchmark::DoNotOptimize(held[i & 3]);
        }
        benchmark::ClobberMemory();
    }
    for (void *p : held)
        Free(p);
    state.SetItemsProcessed(state.iterations() * 64);
    state.SetLabel(VARIANT);
}

void *viaMalloc(std::size_t n) { return std::malloc(n); }
void viaFree(void *p) { std::free(p); }

void MallocFree(benchmark::State &state) { Pairs<viaMalloc, viaFree>(state); }
BENCHMARK(MallocFree)->Arg(32)->Arg(4096);

#ifdef ZELPHIA2_REFUSED_MEMORY
void LibcMallocFree(benchmark::State &state) { Pairs<__libc_malloc, __libc_free>(state); }
BENCHMARK(LibcMallocFree)->Arg(32)->Arg(4096);
#endif

// 1 000 texts of 20 to 60 characters built, joined and freed.
void Strings(benchmark::State &state)
{
    for (auto _ : state) {
        QStringList list;
        for (int i = 0; i < 1000; ++i)
            list.append(QStringLiteral("Comptage = %1 impulsions").arg(i * 37) + QString(i % 40, u'x'));
        benchmark::DoNotOptimize(list.join(u'\n'));
    }
    state.SetItemsProcessed(state.iterations() * 1000);
    state.SetLabel(VARIANT);
}
BENCHMARK(Strings)->Unit(benchmark::kMicrosecond);

} // namespace
