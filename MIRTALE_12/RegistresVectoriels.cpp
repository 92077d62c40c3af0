#include "RegistresVectoriels.h"

#if defined(__x86_64__) || defined(__i386__)
#include <immintrin.h>
#endif

namespace mir {

#if defined(__x86_64__) || defined(__i386__)

namespace {

// Only asked for on a processor and system that have the 256-bit registers:
// elsewhere the instruction does not exist.
__attribute__((target("avx"))) void vzeroupper() { _mm256_zeroupper(); }

const bool AVX = [] {
    __builtin_cpu_init();
    return __builtin_cpu_supports("avx") != 0;
}();

} // namespace

void viderMoitiesHautes()
{
    if (AVX)
        vzeroupper();
}

#else

void viderMoitiesHautes() {}

#endif

} // namespace mir
