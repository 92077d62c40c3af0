// glibc's own allocator, under the names that a program or a preloaded
// library replacing malloc and its kin does not replace, and the functions
// glibc has no such name for, made of them as glibc makes them.
#pragma once

#include <cerrno>
#include <cstddef>

extern "C" {
void *__libc_malloc(std::size_t);
void *__libc_calloc(std::size_t, std::size_t);
void *__libc_realloc(void *, std::size_t);
void *__libc_memalign(std::size_t, std::size_t);
void *__libc_valloc(std::size_t);
void *__libc_pvalloc(std::size_t);
}

namespace zc::libc {

// An alignment aligned_alloc takes: a power of two.
inline bool alignmentTaken(std::size_t alignment) { return alignment != 0 && (alignment & (alignment - 1)) == 0; }

// An alignment posix_memalign takes: a power of two and a multiple of a
// pointer's size.
inline bool posixAlignmentTaken(std::size_t alignment)
{
    return alignmentTaken(alignment) && alignment % sizeof(void *) == 0;
}

inline int posixMemalign(void **out, std::size_t alignment, std::size_t size)
{
    if (!posixAlignmentTaken(alignment))
        return EINVAL;
    void *p = __libc_memalign(alignment, size);
    if (!p)
        return ENOMEM;
    *out = p;
    return 0;
}

inline void *alignedAlloc(std::size_t alignment, std::size_t size)
{
    if (!alignmentTaken(alignment)) {
        errno = EINVAL;
        return nullptr;
    }
    return __libc_memalign(alignment, size);
}

inline void *reallocarray(void *p, std::size_t n, std::size_t size)
{
    std::size_t bytes = 0;
    if (__builtin_mul_overflow(n, size, &bytes)) {
        errno = ENOMEM;
        return nullptr;
    }
    return __libc_realloc(p, bytes);
}

} // namespace zc::libc
