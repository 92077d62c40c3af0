// glibc's allocator, left as it comes, raises its threshold for giving a
// block a mapping of its own to the size of every such block freed (a
// picture, a buffer of the toolkit's), and its threshold for giving the
// heap's free top back with it. From then on the transient blocks of a
// page's drawing (the painter's and the drawing's own, some of hundreds of
// KB) come from the heap, and what is kept between them spreads the heap a
// little further at each opening: in a session of MIRTALE_12 at 20 000
// int/s under Xvfb at 1920 x 1080 (probe_mirtale session: every page and a
// recording of 200 000 pulses a round), the resident memory grew by 76 to
// 88 kB from round 5 to round 12. With both thresholds fixed at 64 KB and no
// extra top kept, it grew by -44 kB (that is, not at all) and the session's
// peak was 58 592 kB instead of 59 104 kB (one run each, exact readings of
// smaps_rollup, load 9 to 12 on 8 cores, other builds running).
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
