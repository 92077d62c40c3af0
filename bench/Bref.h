// Brief runs: with ZELPHIA2_BENCH_BRIEF set in the environment (to anything
// but 0), a benchmark program runs each of its benchmarks once, one pass,
// one repetition, to show that it runs and that its own checks hold, in a
// few seconds; its timings then mean nothing. The tests run every benchmark
// program so (bench/CMakeLists.txt). A check of a benchmark fails with
// `state.SkipWithError`, and the program then ends with a non-zero status
// (QtBenchMain.cpp).
#pragma once

#include <cstdlib>
#include <cstring>

namespace zbench {

inline bool bref()
{
    static const bool b = [] {
        const char *v = std::getenv("ZELPHIA2_BENCH_BRIEF");
        return v && *v && std::strcmp(v, "0") != 0;
    }();
    return b;
}

// A benchmark's count of passes or repetitions: n, or 1 in a brief run.
inline int fois(int n) { return bref() ? 1 : n; }

} // namespace zbench
