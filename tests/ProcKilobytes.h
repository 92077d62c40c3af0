// A figure in kB of this process's own /proc files, read as the system
// writes it: the one reader of the tests (tests/TestSupport.cpp) and of the
// start-up probes (bench/startup/Probe.h).
#pragma once

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace zproc {

// The figure in kB of the line of `file` that starts with `field` (as
// "VmHWM:" in /proc/self/status, "Rss:" in /proc/self/smaps_rollup); the
// last such line where there are several; -1 without one.
inline long kilobytes(const char *file, const char *field)
{
    long kb = -1;
    const std::size_t n = std::strlen(field);
    if (std::FILE *s = std::fopen(file, "r")) {
        char line[256];
        while (std::fgets(line, sizeof line, s))
            if (std::strncmp(line, field, n) == 0)
                kb = std::strtol(line + n, nullptr, 10);
        std::fclose(s);
    }
    return kb;
}

// A line of /proc/self/status in kB ("VmSize:", "VmHWM:", "VmRSS:"), -1
// without it.
inline long statusKilobytes(const char *field) { return kilobytes("/proc/self/status", field); }

} // namespace zproc
