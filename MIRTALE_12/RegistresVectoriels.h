// The upper halves of the processor's wide vector registers, cleared before
// the chain's long loops.
//
// Code outside the chain (Qt's drawing, for one) can run on 256- and 512-bit
// registers and can return with their upper halves still in use. The chain's
// kernels are built for the plain x86-64 instruction set: while those halves
// are in use, each of their 128-bit instructions has to carry them along.
// Measured with bench `MoitiesHautes`: with the halves left in use, a pass of
// the chain's bare arithmetic loop, which does not clear them, takes 1.87 to
// 1.99 times as long (1.69 to 2.02 in CPU time); the chain's own pass, which
// clears them, takes the same time as with them clear (0.92 to 1.01 times,
// 0.79 to 1.01 in CPU time; four runs of three repetitions, load 6 to 11 on
// 8 cores, other builds running). How often they are found in use depends
// on the drawing paths: in an acquisition at 1920 x 1080, offscreen and
// under X alike, they were in use before 2 of 156 000 calls, so there the
// run gains nothing measurable; it is kept for the paths that leave them in
// use, where it halves a pass. Clearing them costs a single instruction.
// Nothing is done on a processor without these registers, nor on another
// kind of processor.
#pragma once

namespace mir {

void viderMoitiesHautes();

} // namespace mir
