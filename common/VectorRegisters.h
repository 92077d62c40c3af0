// The clearing of the upper halves of the processor's wide vector registers
// (ymm0 to ymm15, zmm0 to zmm15), so that a run's plain 128-bit instructions
// and the counter's exp (libm's, built for AVX and FMA) do not run with them
// in use, which slows them down.
//
// What leaves them in use is Qt's drawing: its AVX2 fill, behind QImage::fill
// (the surface's Cls) and the painter's solid rectangles and lines, and an
// event processing that paints a window with them. drawText, drawImage,
// glibc's memcpy and exp leave them clear, as do MIRTALE_12's spectrum bars,
// which the surface writes straight into its picture. (glibc's AVX-512
// string functions leave zmm16 to zmm31 and the mask registers in use from
// the program's start; vzeroupper does not clear those, and no run pays for
// them.) Read with tests/VectorState.h on an AMD EPYC (Zen 5), Debian 12, Qt
// 6.4.2, each call 5 times of 5.
//
// Where the clearing runs: at each yield of a run, after its events
// (zc::doEvents, Program.cpp), an ORVANE_12 count's first yield among them,
// just after its screen's Cls; at each pass of an ORVANE_12 scope run that
// does not yield (ORV_oscillo.cpp); before a SOLBEQ_12 count, which does not
// yield (PELDRIN_comptage.cpp); at the start of each of MIRTALE_12's shaping
// kernels (ChaineAlpha.cpp).
//
// What it saves, in CPU time, the upper halves put in use before each run
// (dirty = 1) or not (0), the clearing on (guard = 1) or off (0); three runs
// of each bench, load 30.45 to 90.63 on 8 cores, other builds and tests
// running:
// - ORVANE_12, a 100 s count through the window ÷ its bare loop
//   (`FenetreSurNueRegistres`, 10 pairs a run): dirty 1, guard 0 1.73918 to
//   2.36742, guard 1 1.20949 to 1.25846; dirty 0, 1.20751 to 1.26973 and
//   1.18188 to 1.27649.
// - SOLBEQ_12, the same for its count (`WindowOverBare100sRegisters`):
//   dirty 1, guard 0 1.61079 to 1.84465, guard 1 1.23805 to 1.41975;
//   dirty 0, 1.26017 to 1.32042 and 1.25356 to 1.33291.
// - MIRTALE_12's shaping, a pass with them in use ÷ a pass with them clear
//   (`MoitiesHautes`, 9 repetitions): the chain, guard 0 1.94588 to 2.99878,
//   guard 1 0.853933 to 0.975759; its bare loop, which never clears, 1.3339
//   to 2.57112.
// - MIRTALE_12's per-pulse loop, measure and bar (`ImpulsionsRegistres`, 100
//   pairs a run): with them in use after each bar ÷ cleared after each,
//   1.00566 to 1.05881, within what the clear side gives against itself
//   (0.974805 to 1.08943): the loop has no clearing of its own.
// The clearing costs a single instruction.
#pragma once

namespace zc {

// Clears the upper halves of the 256- and 512-bit registers ymm0 to ymm15 /
// zmm0 to zmm15 (one vzeroupper). Does nothing on a processor or system
// without AVX, nor on another kind of processor, nor while switched off.
void clearUpperHalves();

// Switches clearUpperHalves on (the default) or off. The program never
// switches it off: the tests check that a count is the same without it, and
// the benches time the runs without it, which needs the program's own
// calls switched off.
void setUpperHalvesClearing(bool on);

} // namespace zc
