// The upper halves of the processor's wide vector registers, cleared before
// the chain's long loops.
//
// Qt's drawing code (a bar filled into the spectrum's picture, for one) runs
// on 256- and 512-bit registers and can return with their upper halves still
// in use. The chain's kernels are built for the plain x86-64 instruction set:
// while those halves are in use, each of their 128-bit instructions has to
// carry them along, and a series is shaped about three times slower. Clearing
// them first costs a single instruction. Nothing is done on a processor
// without these registers, nor on another kind of processor.
#pragma once

namespace mir {

void viderMoitiesHautes();

} // namespace mir
