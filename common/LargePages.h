// Memory asked for in large pages where the system offers them: a large
// block that is written soon after it is mapped then costs a handful of page
// faults instead of one for every small page of 4 KB, but a mapping is
// resident in whole large pages. Used for the drawing surface's screen-sized
// picture (FirstPaint.cpp) and for the parsed values of the interval data
// file (IntervalFile.cpp), each with its measured gain.
#pragma once

#include <cstddef>

namespace zc {

// The size of a large page, in bytes.
inline constexpr std::size_t LARGE_PAGE_BYTES = std::size_t{2} << 20;

// `bytes` rounded up to whole large pages: the length of a mapping of
// mapLargePages(bytes).
constexpr std::size_t largePagesLength(std::size_t bytes)
{
    return (bytes + LARGE_PAGE_BYTES - 1) / LARGE_PAGE_BYTES * LARGE_PAGE_BYTES;
}

// A private mapping of largePagesLength(bytes) bytes of zeroed memory that
// starts on a multiple of the large page size, as large pages must, with the
// system advised to back it in large pages (only advice: where it declines,
// the pages are ordinary ones). Its pages are given as they are first
// written. nullptr when the system refuses the mapping (or bytes is 0).
void *mapLargePages(std::size_t bytes);

// Gives back a mapping of mapLargePages(bytes).
void unmapLargePages(void *p, std::size_t bytes);

} // namespace zc
