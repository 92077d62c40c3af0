// What the tests and the benches read and do of the wide vector registers'
// state, beside the program's own clearing (VectorRegisters.h): whether the
// processor has the 256-bit registers, which state components are in use,
// and the upper halves put in use or cleared on purpose, whatever the
// program's clearing is set to. The tests and the benches (bench/) include
// this one header.
#pragma once

#if defined(__x86_64__) || defined(__i386__)
#include <cpuid.h>
#endif

namespace zvec {

// Bits 2 and 6 of stateInUse: the upper halves of ymm0 to ymm15 and of zmm0
// to zmm15, the state the program's clearing clears.
inline constexpr long long UPPER_HALVES = (1LL << 2) | (1LL << 6);

#if defined(__x86_64__) || defined(__i386__)

// True where the processor has AVX and the system saves its registers
// (`__builtin_cpu_supports("avx")` checks both): elsewhere no 256-bit
// instruction exists.
inline bool hasUpperHalves()
{
    static const bool avx = [] {
        __builtin_cpu_init();
        return __builtin_cpu_supports("avx") != 0;
    }();
    return avx;
}

// The register state components in use, as the processor reports them
// (xgetbv with ECX = 1): bit 2 the upper halves of ymm0 to ymm15, bit 6 the
// upper halves of zmm0 to zmm15, bit 7 zmm16 to zmm31, bit 5 the mask
// registers. -1 where the processor cannot tell (xgetbv with ECX = 1 exists
// where CPUID leaf 0xD sub-leaf 1 sets EAX bit 2).
inline long long stateInUse()
{
    static const bool xinuse = [] {
        unsigned a = 0, b = 0, c = 0, d = 0;
        if (!hasUpperHalves() || __get_cpuid_max(0, nullptr) < 0xD)
            return false;
        __cpuid_count(0xD, 1, a, b, c, d);
        return (a & (1u << 2)) != 0;
    }();
    if (!xinuse)
        return -1;
    unsigned lo = 0, hi = 0;
    asm volatile("xgetbv" : "=a"(lo), "=d"(hi) : "c"(1));
    return static_cast<long long>((static_cast<unsigned long long>(hi) << 32) | lo);
}

// Puts the upper half of ymm8 (ymm7 on 32-bit x86) in use, as a drawing
// routine of the toolkit leaves those of its registers: one 256-bit
// instruction the compiler does not know of, so that no clearing follows
// it. Does nothing where hasUpperHalves is false.
inline void putUpperHalvesInUse()
{
    if (!hasUpperHalves())
        return;
#if defined(__x86_64__)
    asm volatile("vcmpps $15, %%ymm8, %%ymm8, %%ymm8" ::: "xmm8");
#else
    asm volatile("vcmpps $15, %%ymm7, %%ymm7, %%ymm7" ::: "xmm7");
#endif
}

// Clears the upper halves (one vzeroupper) whether the program's clearing is
// on or off. Does nothing where hasUpperHalves is false.
inline void clearUpperHalvesNow()
{
    if (hasUpperHalves())
        asm volatile("vzeroupper");
}

#else

inline bool hasUpperHalves() { return false; }
inline long long stateInUse() { return -1; }
inline void putUpperHalvesInUse() {}
inline void clearUpperHalvesNow() {}

#endif

// True where the processor tells that the upper halves are in use now.
inline bool upperHalvesInUse()
{
    const long long s = stateInUse();
    return s > 0 && (s & UPPER_HALVES) != 0;
}

} // namespace zvec
