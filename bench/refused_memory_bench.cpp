// What the programs' own allocation functions (common/RefusedMemory.cpp)
// cost: built twice, bench_refused_memory with them, as the programs are,
// and bench_refused_memory_bare without them (glibc's own malloc reached
// directly). Each runs the same work: pairs of malloc and free of a small
// and a page-sized block, and a list of strings built and freed as Qt
// builds its texts. The first also runs the pairs through glibc's own
// functions (__libc_malloc, __libc_free), past the forwarding: the bare
// loop beside it in the same process.
//
//   build/bench/bench_refused_memory --benchmark_repetitions=5
//   build/bench/bench_refused_memory_bare --benchmark_repetitions=5
//
// Three rounds, the two programs in turn, medians of 5 repetitions, CPU
// time, on 8 cores at load 35 to 54 (other builds and tests running; the
// standard deviation of the 5 repetitions 1 to 50 ns for the small blocks,
// 19 to 152 ns for the pages): 64 pairs of
// 32 bytes took 691-709 ns through the programs' functions, 546-560 ns
// through __libc_malloc in the same process and 544-567 ns in the program
// without them: 2.2 to 2.5 ns more a call, round by round, the forwarding
// through a pointer and the look at the answer. Pages of 4 096 bytes:
// 1 253-1 271, 1 148-1 173 and 1 133-1 165 ns. The strings, Qt's own work:
// 192-234 us with them, 173-182 us without (standard deviations 3 to
// 18 us), 1.11 to 1.29 times as long, round by round.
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
