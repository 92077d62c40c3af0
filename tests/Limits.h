// A soft limit of this process set for a test, in its death-test child: the
// one setter of the test programs, among them those that link nothing of
// the others (the allocation functions' own test).
#pragma once

#include <algorithm>

#include <sys/resource.h>

namespace zlimits {

// Sets the soft limit of address space to `kib` KiB (at most the hard one).
inline bool limitAddressSpace(rlim_t kib)
{
    rlimit r{};
    if (::getrlimit(RLIMIT_AS, &r) != 0)
        return false;
    r.rlim_cur = std::min(kib * 1024, r.rlim_max);
    return ::setrlimit(RLIMIT_AS, &r) == 0;
}

} // namespace zlimits
