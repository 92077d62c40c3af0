#include "VectorRegisters.h"

#if defined(__x86_64__) || defined(__i386__)
#include <immintrin.h>
#endif

namespace zc {

namespace {
bool g_clearing = true;
} // namespace

void setUpperHalvesClearing(bool on) { g_clearing = on; }

#if defined(__x86_64__) || defined(__i386__)

namespace {

// `__builtin_cpu_supports("avx")` holds only where the processor has AVX and
// the system saves its registers (XCR0 bits 1 and 2): elsewhere the
// instruction does not exist.
const bool AVX = [] {
    __builtin_cpu_init();
    return __builtin_cpu_supports("avx") != 0;
}();

__attribute__((target("avx"))) void vzeroupper() { _mm256_zeroupper(); }

} // namespace

void clearUpperHalves()
{
    if (AVX && g_clearing)
        vzeroupper();
}

#else

void clearUpperHalves() {}

#endif

} // namespace zc
