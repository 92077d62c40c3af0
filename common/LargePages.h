// Memory asked for in large pages where the system offers them: a large
// block that is written soon after it is mapped then costs a handful of page
// faults instead of one for every small page of 4 KB. A large page is
// resident whole once any byte of it is written: only the whole large pages
// within what will be written are asked for, the rest is in small pages, so
// that the block is resident for the bytes written, no more. Used for the
// drawing surface's screen-sized picture (FirstPaint.cpp), written whole at
// the window's first paint, and for the parsed values of the interval data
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
// starts on a multiple of the large page size, as large pages must, in small
// pages until adviseLargePages asks for large ones. Its pages are given as
// they are first written. nullptr when the system refuses the mapping (or
// bytes is 0).
void *mapForLargePages(std::size_t bytes);

// Advises the system to back the whole large pages within the first `bytes`
// of a mapping of mapForLargePages at p in large pages, where it writes
// them first from now on (only advice: where the system declines, the pages
// are ordinary ones).
void adviseLargePages(void *p, std::size_t bytes);

// mapForLargePages(bytes), with the whole large pages within its `bytes`
// advised at once: for a block that is written whole.
void *mapLargePages(std::size_t bytes);

// Gives back a mapping of mapForLargePages(bytes) or mapLargePages(bytes).
void unmapLargePages(void *p, std::size_t bytes);

} // namespace zc
