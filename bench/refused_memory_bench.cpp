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
// The pairs cost about what glibc's own do: the forwarding through a
// pointer and the look at the answer are lost in the spread of a shared
// machine. Three rounds, the two programs in turn, medians of 5
// repetitions, CPU time, 64 pairs of 32 bytes; on 8 cores shared with
// other builds and tests, load average 23 to 35 ("calm"), then the same
// with 8 busy loops beside them, load average 26 to 36 ("busy"): through
// the programs' functions 632 to 891 ns calm, 588 to 675 ns busy; through
// __libc_malloc in the same process 451 to 826 and 467 to 628 ns; in the
// program without them 692 to 852 and 456 to 468 ns. Round by round, -3.5
// to +3.4 ns a pair beside the program without them, while single
// repetitions range from 427 to 1 198 ns. The strings, Qt's own work, in
// an earlier measure at load 35 to 54: 192-234 us with them, 173-182 us
// without (standard deviations 3 to 18 us), 1.11 to 1.29 times as long,
// round by round.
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
