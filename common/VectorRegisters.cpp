#include "VectorRegisters.h"

#if defined(__x86_64__) || defined(__i386__)
#include <cpuid.h>
#include <immintrin.h>
#endif

namespace zc {

namespace {
bool g_clearing = true;
} // namespace

void setUpperHalvesClearing(bool on) { g_clearing = on; }
bool upperHalvesClearing() { return g_clearing; }

#if defined(__x86_64__) || defined(__i386__)

namespace {

// `__builtin_cpu_supports("avx")` holds only where the processor has AVX and
// the system saves its registers (XCR0 bits 1 and 2): elsewhere the
// instruction does not exist.
const bool AVX = [] {
    __builtin_cpu_init();
    return __builtin_cpu_supports("avx") != 0;
}();

// xgetbv with ECX = 1 exists where CPUID leaf 0xD sub-leaf 1 sets EAX bit 2
// (and the system has enabled xgetbv, which AVX implies).
const bool XINUSE = [] {
    unsigned a = 0, b = 0, c = 0, d = 0;
    if (!AVX || __get_cpuid_max(0, nullptr) < 0xD)
        return false;
    __cpuid_count(0xD, 1, a, b, c, d);
    return (a & (1u << 2)) != 0;
}();

__attribute__((target("avx"))) void vzeroupper() { _mm256_zeroupper(); }

} // namespace

void clearUpperHalves()
{
    if (AVX && g_clearing)
        vzeroupper();
}

bool hasUpperHalves() { return AVX; }

void putUpperHalvesInUse()
{
    if (!AVX)
        return;
#if defined(__x86_64__)
    asm volatile("vcmpps $15, %%ymm8, %%ymm8, %%ymm8" ::: "xmm8");
#else
    asm volatile("vcmpps $15, %%ymm7, %%ymm7, %%ymm7" ::: "xmm7");
#endif
}

long long vectorStateInUse()
{
    if (!XINUSE)
        return -1;
    unsigned lo = 0, hi = 0;
    asm volatile("xgetbv" : "=a"(lo), "=d"(hi) : "c"(1));
    return static_cast<long long>((static_cast<unsigned long long>(hi) << 32) | lo);
}

#else

void clearUpperHalves() {}
bool hasUpperHalves() { return false; }
void putUpperHalvesInUse() {}
long long vectorStateInUse() { return -1; }

#endif

} // namespace zc
