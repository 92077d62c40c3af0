// The clearing of the upper halves of the processor's wide vector registers
// (ymm0 to ymm15, zmm0 to zmm15), so that a run's plain 128-bit and scalar
// instructions do not run with them in use.
//
// What leaves them in use: Qt's drawing. Its AVX2 fill, behind QImage::fill
// (the surface's Cls) and the painter's solid rectangles (the surface's
// boxes, a widget's solid fill), returns with them in use; so does an event
// processing that paints a window.
//
// Where the clearing runs: at each yield of a run, after its events
// (zc::doEvents, Program.cpp); before a SOLBEQ_12 count, which does not
// yield (PELDRIN_comptage.cpp); at each pass of an ORVANE_12 scope run that
// does not yield (ORV_oscillo.cpp); at the start of MIRTALE_12's shaping
// kernels (ChaineAlpha.cpp).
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
