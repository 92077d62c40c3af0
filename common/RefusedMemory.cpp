// Every allocation of the C library's, in the programs themselves: where
// the system refuses memory, the program ends with its message and status 1
// (StartLimits.h), rather than by a signal.
//
// Not every library reports a refused allocation. Qt's raster engine
// writes through what malloc gave it without looking (a refused buffer
// while a page is painted is a SIGSEGV in QRasterPaintEngine::drawRects);
// GLib aborts (GSlice: "failed to allocate", SIGABRT); others may go on
// with less and fail later. None of them can be mended from here, and a
// check of what a drawing will need before Qt paints it would miss the
// allocations of fontconfig, of the X connection or of another thread. What
// holds for all of them: the program defines the allocation functions
// itself. The dynamic linker looks a symbol up in the executable first, so
// these definitions are the ones every shared library calls (Qt, GLib,
// fontconfig, xcb, the C and C++ libraries themselves: glibc is made to
// have malloc replaced so, and calls the replacement for its own needs).
//
// Each forwards to the next definition in the lookup order (glibc's, or an
// allocator or a test's shim put before it with LD_PRELOAD), so that the
// allocator stays the same; free is left to it. Where that one refuses a
// request of some bytes it ends the program, writing with write(2) only:
// nothing is allocated on the way out. malloc(0) and realloc(p, 0) are not
// refusals, nor an alignment the functions reject (EINVAL), nor a request
// no memory could meet: a count times a size that overflows (calloc,
// reallocarray), or more than PTRDIFF_MAX bytes, alignment included (no
// object is that large). Those get glibc's answer, a null pointer and
// ENOMEM, which a library that checks what it asks for expects: only a
// real shortage ends the program.
//
// The next definitions are looked up once, at the first allocation (before
// main, as the dynamic linker starts the libraries). dlsym may itself
// allocate: while it runs, the calls go to glibc's own functions
// (__libc_malloc, ...), which the allocator of any shim put before glibc
// does not see; nothing allocated then is freed by another thread.
//
// Built into the four programs only (not the tests, whose death tests
// check the other ways the message comes), and not under the sanitizers,
// whose allocator is their own.
#include "LibcAllocator.h"
#include "ProgramEnd.h"
#include "StartLimits.h"

#include <atomic>
#include <cerrno>
#include <cstddef>
#include <cstdint>

#include <dlfcn.h>
#include <malloc.h>
#include <stdlib.h>
#include <unistd.h>

extern "C" char *program_invocation_short_name;

namespace {

struct Allocator
{
    void *(*malloc)(std::size_t);
    void *(*calloc)(std::size_t, std::size_t);
    void *(*realloc)(void *, std::size_t);
    int (*posixMemalign)(void **, std::size_t, std::size_t);
    void *(*alignedAlloc)(std::size_t, std::size_t);
    void *(*memalign)(std::size_t, std::size_t);
    void *(*valloc)(std::size_t);
    void *(*pvalloc)(std::size_t);
    void *(*reallocarray)(void *, std::size_t, std::size_t);
};

// glibc's own, while the next definitions are looked up.
constexpr Allocator LIBC{__libc_malloc,      __libc_calloc,     __libc_realloc,
                         zc::libc::posixMemalign, zc::libc::alignedAlloc, __libc_memalign,
                         __libc_valloc,      __libc_pvalloc,    zc::libc::reallocarray};

enum : int { UNRESOLVED, RESOLVING, RESOLVED };
std::atomic<int> g_state{UNRESOLVED};
Allocator g_next{};

template <typename F> void lookUp(F &to, const char *name, F own)
{
    void *found = ::dlsym(RTLD_NEXT, name);
    to = found ? reinterpret_cast<F>(found) : own;
}

const Allocator &next()
{
    int state = g_state.load(std::memory_order_acquire);
    if (state == RESOLVED) [[likely]]
        return g_next;
    if (state == UNRESOLVED && g_state.compare_exchange_strong(state, RESOLVING, std::memory_order_acq_rel)) {
        Allocator found{};
        lookUp(found.malloc, "malloc", LIBC.malloc);
        lookUp(found.calloc, "calloc", LIBC.calloc);
        lookUp(found.realloc, "realloc", LIBC.realloc);
        lookUp(found.posixMemalign, "posix_memalign", LIBC.posixMemalign);
        lookUp(found.alignedAlloc, "aligned_alloc", LIBC.alignedAlloc);
        lookUp(found.memalign, "memalign", LIBC.memalign);
        lookUp(found.valloc, "valloc", LIBC.valloc);
        lookUp(found.pvalloc, "pvalloc", LIBC.pvalloc);
        lookUp(found.reallocarray, "reallocarray", LIBC.reallocarray);
        g_next = found;
        g_state.store(RESOLVED, std::memory_order_release);
        return g_next;
    }
    return state == RESOLVED ? g_next : LIBC;
}

// The end where memory is refused: the program's message once main has
// made it; before, the same words with the name the program was started by.
[[noreturn]] __attribute__((noinline, cold)) void refused()
{
    if (zc::memoryMessageReady())
        zc::endOutOfMemory();
    // Made in a buffer of its own, with the name the program was started
    // by, and written as every end's message is (ProgramEnd.h).
    static char text[256];
    const std::size_t size = zc::makeMemoryMessage(program_invocation_short_name, text, sizeof text);
    zc::endWithMessage(text, size, zc::LIMITS_REFUSED_STATUS);
}

// Whether memory could meet a request of `bytes`: some bytes, no more than
// the largest object.
constexpr bool possible(std::size_t bytes)
{
    return bytes > 0 && bytes <= static_cast<std::size_t>(PTRDIFF_MAX);
}

// The same for `n` times `size` bytes: false where the product overflows.
constexpr bool possible(std::size_t n, std::size_t size)
{
    std::size_t bytes = 0;
    return !__builtin_mul_overflow(n, size, &bytes) && possible(bytes);
}

// The same for `size` bytes aligned on `alignment`, which the allocator may
// need on top of them.
constexpr bool possibleAligned(std::size_t alignment, std::size_t size)
{
    std::size_t bytes = 0;
    return !__builtin_add_overflow(size, alignment, &bytes) && possible(size) && possible(bytes);
}

// The page valloc and pvalloc align on (pvalloc rounds the size up to
// it): 4 KiB on x86-64.
constexpr std::size_t PAGE_BYTES = 4096;

// A null answer to a request memory could meet.
inline void *checked(void *p, bool possibleRequest)
{
    if (!p && possibleRequest) [[unlikely]]
        refused();
    return p;
}

// The same where the alignment asked for may be rejected (EINVAL).
inline void *checkedAligned(void *p, bool possibleRequest)
{
    if (!p && possibleRequest && errno != EINVAL) [[unlikely]]
        refused();
    return p;
}

} // namespace

extern "C" {

void *malloc(std::size_t size) noexcept { return checked(next().malloc(size), possible(size)); }

void *calloc(std::size_t n, std::size_t size) noexcept { return checked(next().calloc(n, size), possible(n, size)); }

void *realloc(void *p, std::size_t size) noexcept { return checked(next().realloc(p, size), possible(size)); }

void *reallocarray(void *p, std::size_t n, std::size_t size) noexcept
{
    return checked(next().reallocarray(p, n, size), possible(n, size));
}

int posix_memalign(void **out, std::size_t alignment, std::size_t size) noexcept
{
    const int error = next().posixMemalign(out, alignment, size);
    if (error == ENOMEM && possibleAligned(alignment, size)) [[unlikely]]
        refused();
    return error;
}

void *aligned_alloc(std::size_t alignment, std::size_t size) noexcept
{
    return checkedAligned(next().alignedAlloc(alignment, size), possibleAligned(alignment, size));
}

void *memalign(std::size_t alignment, std::size_t size) noexcept
{
    return checkedAligned(next().memalign(alignment, size), possibleAligned(alignment, size));
}

void *valloc(std::size_t size) noexcept { return checked(next().valloc(size), possibleAligned(PAGE_BYTES, size)); }

void *pvalloc(std::size_t size) noexcept { return checked(next().pvalloc(size), possibleAligned(PAGE_BYTES, size)); }

} // extern "C"
