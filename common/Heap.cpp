// The heap's two thresholds, fixed first thing in main(). glibc's allocator,
// left as it comes, raises its threshold for giving a block a mapping of its
// own, and with it its threshold for giving the heap's free top back, to the
// size of every such block freed (up to 32 MB). The blocks that reading and
// painting a page's drawing make and free, and the toolkit's, then come from
// the heap, freed ones stay there, and the heap may spread from one opening of
// a page to the next while the blocks in use stay the same. With both
// thresholds fixed at 64 KB and no extra top kept, a block of 64 KB or more has
// a mapping of its own, given back when freed, and a free top above 64 KB goes
// back to the system. A page's drawing of 256 KB or more does not depend on
// this: it has a mapping of its own, made and unmapped by Image.cpp.
//
// What the set-up gives today, in MIRTALE_12's long session (probe_mirtale
// session: a recording of 1 000 000 pulses at 20 000 int/s, then 25 rounds of
// every page and a recording of 200 000 pulses; offscreen at 1920 x 1080, exact
// Rss after each round): from after round 5 to after round 25 it grows by 116,
// 72 and 16 kB set up so, 72, 84 and 64 kB with the allocator as it comes;
// after round 25 it holds 47 552, 47 664 and 47 708 kB against 47 808, 47 760
// and 47 780 kB, and its peak is 54 712, 54 584 and 54 592 kB against 54 780,
// 54 700 and 54 944 kB (three runs each way, the second and third of each side
// by side with the other way's, load 28.61 to 90.20 on 8 cores, other builds
// and tests running).
//
// What it costs: a block of 64 KB or more asked for again and again is mapped,
// faulted in and given back each time. Nothing done at every repaint or every
// pass of a run may ask for one: a repaint of the drawing surface asks for none
// (Surface.cpp; test Heap.ARepaintMapsNothing). SOLBEQ_12's histogram run of
// 2000 counts at 1024 x 768 (bench_solbeq_histogram, the run's own processor
// time and minor page faults) takes 238.987 to 453.070 ms and 0 to 7 faults set
// up so, 193.440 to 456.423 ms and 0 to 4 faults with the allocator as it
// comes; in five of the six pairs it took 14.159 to 57.904 ms more set up so,
// in one 55.386 ms less (six pairs, each in turn, load 27.01 to 88.96 on 8
// cores, other builds and tests running). Under strace -f -c the process that
// runs it makes 272 mmap and 33 munmap calls set up so, 271 and 32 without the
// run.
#include "Heap.h"

#include <malloc.h>

namespace zc {

void setUpHeap()
{
    constexpr int THRESHOLD = 64 * 1024;
    ::mallopt(M_MMAP_THRESHOLD, THRESHOLD);
    ::mallopt(M_TRIM_THRESHOLD, THRESHOLD);
    ::mallopt(M_TOP_PAD, 0);
    // Under AddressSanitizer (the tests' sanitizer build) its own allocator
    // takes the place of glibc's, and these calls change nothing.
}

} // namespace zc
