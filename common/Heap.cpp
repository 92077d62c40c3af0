// glibc's allocator, left as it comes, raises its threshold for giving a
// block a mapping of its own, and with it its threshold for giving the
// heap's free top back, to the size of every such block freed (a picture,
// a buffer of the toolkit's). MIRTALE_12's resident memory then grew at each
// round of a long session (a recording of 1 000 000 pulses at 20 000 int/s,
// then rounds of every page and a recording of 200 000 pulses): in the heap,
// and only in rounds that drew the synoptic view and the amplifier
// schematic (not with the text pages or the recordings alone, nor with
// those drawings parsed but not drawn), while the blocks in use at the end
// stayed the same (heaptrack, 2 rounds against 6): the heap spread. With
// both thresholds fixed at 64 KB and no extra top kept, from after round 5
// to after round 25 it grows by 60 kB under Xvfb at 1920 x 1080 instead of
// 156 kB, 56 kB offscreen instead of 140 kB, and the session's peak is
// 58 552 kB instead of 58 908 kB under Xvfb (scripts/measure-startup.sh:
// exact readings, Rss of smaps_rollup every 50 ms; one run each way, load
// 9 to 15 on 8 cores, other builds running). At 256 KB the same session
// grew by 104 kB under Xvfb (32 kB at 64 KB in the same run, load 2 to 4).
// The cost: a repaint of the acquisition screen (bench_mirtale_acquisition_bench
// Repeinture, the thresholds set by GLIBC_TUNABLES) takes 1.15 to 1.45 ms
// against 1.15 to 1.16 ms with the allocator as it comes (three runs each
// way, in turn, load 1.6 to 6 on 8 cores); the runs' own ratios (Rapport)
// stay within their spread.
#include "Heap.h"

#include <malloc.h>

namespace zc {

void setUpHeap()
{
    constexpr int THRESHOLD = 64 * 1024;
    ::mallopt(M_MMAP_THRESHOLD, THRESHOLD);
    ::mallopt(M_TRIM_THRESHOLD, THRESHOLD);
    ::mallopt(M_TOP_PAD, 0);
}

} // namespace zc
