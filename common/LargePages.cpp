#include "LargePages.h"

#include <cstdint>

#include <sys/mman.h>

namespace zc {

void *mapForLargePages(std::size_t bytes)
{
    if (bytes == 0)
        return nullptr;
    const std::size_t length = largePagesLength(bytes);
    // A large page more is mapped, so that a multiple of the large page size
    // lies in it with the whole length after it; the unused head and tail
    // are given back.
    const std::size_t mapped = length + LARGE_PAGE_BYTES;
    void *base = ::mmap(nullptr, mapped, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
    if (base == MAP_FAILED)
        return nullptr;
    const auto b = reinterpret_cast<std::uintptr_t>(base);
    const std::uintptr_t at = (b + LARGE_PAGE_BYTES - 1) / LARGE_PAGE_BYTES * LARGE_PAGE_BYTES;
    if (at > b)
        ::munmap(base, at - b);
    const std::uintptr_t tail = at + length;
    if (b + mapped > tail)
        ::munmap(reinterpret_cast<void *>(tail), b + mapped - tail);
    return reinterpret_cast<void *>(at);
}

void adviseLargePages(void *p, std::size_t bytes)
{
#ifdef MADV_HUGEPAGE
    const std::size_t whole = bytes / LARGE_PAGE_BYTES * LARGE_PAGE_BYTES;
    if (p && whole > 0)
        ::madvise(p, whole, MADV_HUGEPAGE);
#else
    (void)p, (void)bytes;
#endif
}

void *mapLargePages(std::size_t bytes)
{
    void *p = mapForLargePages(bytes);
    adviseLargePages(p, bytes);
    return p;
}

void unmapLargePages(void *p, std::size_t bytes)
{
    if (p && bytes > 0)
        ::munmap(p, largePagesLength(bytes));
}

} // namespace zc
