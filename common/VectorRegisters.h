// The upper halves of the processor's wide vector registers (ymm0 to ymm15,
// zmm0 to zmm15), cleared at each yield of a run (zc::doEvents) and where a
// run steps after drawing without a yield (a count that does not yield, the
// last passes of a scope run, the chain's shaping), so that no run's speed
// depends on what ran before it.
//
// What leaves them in use is Qt's drawing: its AVX2 fill, behind
// QImage::fill (the surface's Cls) and the painter's solid rectangles and
// lines, returns with the upper half of ymm0 in use, without a vzeroupper.
// Read with vectorStateInUse around each call on an AMD EPYC (Zen 5) under
// Debian 12 (Qt 6.4.2, glibc 2.36): that fill, fillRect, drawLine, and a
// processEvents or a repaint that paints the window left them in use;
// drawText, drawImage, QString's conversions, glibc's memcpy, memset,
// memmove, memcmp, strlen and memchr (8 bytes to 100 kB), a first call
// through the dynamic linker's lazy binding, exp, sched_yield and usleep did
// not. A counting run clears its screen with that fill just before its
// loop, and a yield may paint. glibc's AVX-512 string functions leave zmm16
// to zmm31 and the mask registers in use from the program's start, which
// vzeroupper does not clear: the runs do not pay for those (the bare loops
// run with them in use).
//
// While the upper halves are in use, the counter's exp (libm's, built for
// AVX and FMA, called at each interaction) and plain 128-bit instructions
// run slower. Measured with the benches `FenetreSurNueRegistres`
// (ORVANE_12) and `WindowOverBare100sRegisters` (SOLBEQ_12), ratios of CPU
// time window ÷ bare loop, the upper halves put in use before each count:
// without the clearing, 1.69 to 2.31 for ORVANE_12 and 1.54 to 1.67 for
// SOLBEQ_12; with it, 1.18 to 1.21 and 1.17 to 1.29; without putting them
// in use, the clearing takes SOLBEQ_12 from 1.36 to 1.41 down to 1.23 to
// 1.31 (its title is drawn just before the count), and ORVANE_12 stays at
// 1.16 to 1.23 either way. Three runs of ten repetitions, load 13 to 25 on
// 8 cores, other builds running. MIRTALE_12's shaping, bench
// `MoitiesHautes`, the upper halves put in use before each pass: its bare
// loop, which does not clear them, takes 1.50 to 2.10 times its CPU time
// with them clear; the chain, which clears them, 0.85 to 0.90 (three
// repetitions, load 15). The clearing costs a single instruction.
#pragma once

namespace zc {

// Clears the upper halves of the 256- and 512-bit registers ymm0 to ymm15 /
// zmm0 to zmm15 (one vzeroupper). Does nothing on a processor or system
// without AVX, nor on another kind of processor, nor while switched off.
void clearUpperHalves();

// Switches clearUpperHalves on (the default) or off; benches and tests
// compare the two.
void setUpperHalvesClearing(bool on);
bool upperHalvesClearing();

// The register state components in use, as the processor reports them
// (xgetbv with ECX = 1): bit 2 the upper halves of ymm0 to ymm15, bit 6 the
// upper halves of zmm0 to zmm15, bit 7 zmm16 to zmm31, bit 5 the mask
// registers. -1 where the processor cannot tell.
long long vectorStateInUse();

// Bits 2 and 6 of vectorStateInUse: the state clearUpperHalves clears.
inline constexpr long long UPPER_HALVES = (1LL << 2) | (1LL << 6);

// True where the processor and the system have the 256-bit registers.
bool hasUpperHalves();

// Puts the upper half of ymm8 (ymm7 on 32-bit x86) in use, as a drawing
// routine of the toolkit leaves those of its registers: one 256-bit instruction the compiler does
// not know of, so that no clearing follows it. For benches and tests; does
// nothing where hasUpperHalves is false.
void putUpperHalvesInUse();

} // namespace zc
