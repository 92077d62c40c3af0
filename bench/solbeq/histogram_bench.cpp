// A histogram run of SOLBEQ_12 as a user starts it: the window shown at
// 1024 x 768, the histogram screen, a run of the list's counts (windows of
// 1 ms at the start-up rate, 4000 pulses per second), each pass yielding,
// which repaints the bar that grew and the statistics. The run waits
// nothing between passes here (the program pauses 3 ms a pass so that the
// eye can follow). Beside the time: the processor time of the whole process
// (`cpu_ms`, user and system, every thread) and its minor page faults
// (`faults`) over the run, from getrusage. `counts` 0 does all but the run:
// under `strace -f -c`, the difference between the two tells the run's own
// system calls (mmap and munmap among them). `heap` 1 sets the heap up as the
// program does (Heap.cpp), 0 leaves glibc's allocator as it comes. The set-up
// holds for the rest of the process: the runs with `heap` 0 come first, and
// one reached once the heap has been set up in the process ends with an
// error rather than measure a set-up heap under that name. For each way
// alone, in a process of its own: --benchmark_filter='heap:0$' (or 1$).
#include "Heap.h"
#include "IntervalFile.h"
#include "PELDRIN.h"
#include "Program.h"
#include "Twips.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <memory>

#include <sys/resource.h>

namespace {

const char *kFile = ZELPHIA2_SUITE_DIR "/SOLBEQ_12.IVD";

// The list's rows of counts: 2000 is row 7.
constexpr int kLigne2000 = 7;

struct Usage
{
    double cpuMs;
    long faults;
};

Usage usage()
{
    rusage u{};
    ::getrusage(RUSAGE_SELF, &u);
    const auto ms = [](const timeval &t) { return static_cast<double>(t.tv_sec) * 1e3 + t.tv_usec / 1e3; };
    return {ms(u.ru_utime) + ms(u.ru_stime), u.ru_minflt};
}

// Whether the heap has been set up in this process.
bool g_heapSetUp = false;

void HistogramRun(benchmark::State &state)
{
    const bool run = state.range(0) != 0;
    if (state.range(1) != 0) {
        zc::setUpHeap();
        g_heapSetUp = true;
    } else if (g_heapSetUp) {
        state.SkipWithError("the heap is set up already in this process: run heap:0 in a process of its own");
        return;
    }
    zc::setScreenPixels(1024, 768);
    zc::setEndHandler([] {});
    zc::setWaitScale(0);
    zc::IntervalFile::setCandidateFolders({QString::fromUtf8(kFile).section(QLatin1Char('/'), 0, -2)});
    double cpuMs = 0;
    long faults = 0;
    long passes = 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto f = std::make_unique<PELDRIN>();
        f->Form_Load();
        if (f->FICHIER_T.isEmpty()) {
            state.SkipWithError("no data file");
            return;
        }
        f->show();
        f->HISTOGRAMMES_Click();
        for (int i = 0; i < 3; ++i)
            QCoreApplication::processEvents();
        state.ResumeTiming();
        const Usage before = usage();
        if (run) {
            f->COMPT_List->setListIndex(kLigne2000);
            f->COMPT_List_Click();
        }
        const Usage after = usage();
        state.PauseTiming();
        if (run && f->SN_L != 2000) {
            state.SkipWithError("the run did not make 2000 counts");
            return;
        }
        cpuMs += after.cpuMs - before.cpuMs;
        faults += after.faults - before.faults;
        passes += f->SN_L;
        f.reset();
        QCoreApplication::processEvents();
        state.ResumeTiming();
    }
    const auto n = static_cast<double>(state.iterations());
    state.counters["cpu_ms"] = cpuMs / n;
    state.counters["faults"] = static_cast<double>(faults) / n;
    state.counters["counts"] = static_cast<double>(passes) / n;
}
BENCHMARK(HistogramRun)
    // glibc's heap as it comes first, then set up
    ->Args({2000, 0})
    ->Args({0, 0})
    ->Args({2000, 1})
    ->Args({0, 1})
    ->ArgNames({"counts", "heap"})
    ->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace
