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
// reallocarray), more than PTRDIFF_MAX bytes, alignment included (no
// object is that large), or more bytes than the whole address space a
// process has on this machine (2^47 on x86-64 with 4-level paging: a
// request of 2^62 bytes is below PTRDIFF_MAX, and still no machine meets
// it). Those get glibc's answer, a null pointer and ENOMEM, which a
// library that checks what it asks for expects: only a real shortage ends
// the program. A request above a limit of address space (`ulimit -v`) but
// within the address space is a shortage: raised, the limit lets it
// through, and the message says so. Whether a refused request was possible
// is decided only once the allocator has refused it.
//
// operator new and its kin are the program's too, made of these: where
// memory is short the program has ended in them; a request no memory could
// meet throws std::bad_alloc (the nothrow forms give a null pointer), the
// new-handler left out: the one the programs set ends them
// (StartLimits.h), and no handler could make such a request possible.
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
#include <new>

#if defined(__x86_64__)
#include <cpuid.h>
#endif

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

// The bytes of the whole address space a process may have on this
// machine, a bound no request can pass: on x86-64 the lower half of the
// linear addresses the processor has (CPUID: 48 bits with 4-level paging,
// 57 with 5-level; the kernel gives user space no more); elsewhere the
// largest any paging mode of the architecture gives, or no bound but
// PTRDIFF_MAX. Asked only once an allocator has refused a request.
std::size_t addressSpaceBytes()
{
#if defined(__x86_64__)
    unsigned eax = 0, ebx = 0, ecx = 0, edx = 0;
    if (__get_cpuid(0x80000008, &eax, &ebx, &ecx, &edx)) {
        const unsigned linearBits = (eax >> 8) & 0xff;
        if (linearBits >= 32 && linearBits <= 64)
            return std::size_t{1} << (linearBits - 1);
    }
    return std::size_t{1} << 56;
#elif defined(__aarch64__)
    return std::size_t{1} << 52;
#else
    return static_cast<std::size_t>(PTRDIFF_MAX);
#endif
}

// Whether memory could meet a request of `bytes` the allocator refused:
// some bytes, no more than the largest object nor than the address space.
bool possible(std::size_t bytes)
{
    return bytes > 0 && bytes <= static_cast<std::size_t>(PTRDIFF_MAX) && bytes <= addressSpaceBytes();
}

// The same for `n` times `size` bytes: false where the product overflows.
bool possible(std::size_t n, std::size_t size)
{
    std::size_t bytes = 0;
    return !__builtin_mul_overflow(n, size, &bytes) && possible(bytes);
}

// The same for `size` bytes aligned on `alignment`, which the allocator may
// need on top of them (glibc refuses more than PTRDIFF_MAX with them).
bool possibleAligned(std::size_t alignment, std::size_t size)
{
    std::size_t bytes = 0;
    return !__builtin_add_overflow(size, alignment, &bytes) && bytes <= static_cast<std::size_t>(PTRDIFF_MAX) &&
           possible(size);
}

// The page valloc and pvalloc align on (pvalloc rounds the size up to
// it): 4 KiB on x86-64.
constexpr std::size_t PAGE_BYTES = 4096;

// A null answer (`p`) to a request memory could meet (`possibleRequest`,
// asked only then): the end.
template <typename Possible> inline void *checked(void *p, Possible possibleRequest)
{
    if (!p) [[unlikely]]
        if (possibleRequest())
            refused();
    return p;
}

// The same where the alignment asked for may be rejected (EINVAL).
template <typename Possible> inline void *checkedAligned(void *p, Possible possibleRequest)
{
    if (!p) [[unlikely]]
        if (errno != EINVAL && possibleRequest())
            refused();
    return p;
}

} // namespace

extern "C" {

void *malloc(std::size_t size) noexcept
{
    return checked(next().malloc(size), [=] { return possible(size); });
}

void *calloc(std::size_t n, std::size_t size) noexcept
{
    return checked(next().calloc(n, size), [=] { return possible(n, size); });
}

void *realloc(void *p, std::size_t size) noexcept
{
    return checked(next().realloc(p, size), [=] { return possible(size); });
}

void *reallocarray(void *p, std::size_t n, std::size_t size) noexcept
{
    return checked(next().reallocarray(p, n, size), [=] { return possible(n, size); });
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
    return checkedAligned(next().alignedAlloc(alignment, size), [=] { return possibleAligned(alignment, size); });
}

void *memalign(std::size_t alignment, std::size_t size) noexcept
{
    return checkedAligned(next().memalign(alignment, size), [=] { return possibleAligned(alignment, size); });
}

void *valloc(std::size_t size) noexcept
{
    return checked(next().valloc(size), [=] { return possibleAligned(PAGE_BYTES, size); });
}

void *pvalloc(std::size_t size) noexcept
{
    return checked(next().pvalloc(size), [=] { return possibleAligned(PAGE_BYTES, size); });
}

} // extern "C"

// The forms of operator new, made of the functions above (operator delete,
// glibc's free, is the C++ library's). A null answer from them is a request
// no memory could meet.

void *operator new(std::size_t size)
{
    if (void *p = malloc(size ? size : 1)) [[likely]]
        return p;
    throw std::bad_alloc();
}

void *operator new[](std::size_t size) { return ::operator new(size); }

void *operator new(std::size_t size, const std::nothrow_t &) noexcept { return malloc(size ? size : 1); }

void *operator new[](std::size_t size, const std::nothrow_t &) noexcept { return malloc(size ? size : 1); }

namespace {

// `size` bytes aligned on `alignment` (a power of two, as the C++ rules
// want it), or a null pointer.
void *alignedNew(std::size_t size, std::align_val_t alignment) noexcept
{
    const std::size_t bytes = static_cast<std::size_t>(alignment);
    void *p = nullptr;
    return posix_memalign(&p, bytes < sizeof(void *) ? sizeof(void *) : bytes, size ? size : 1) == 0 ? p : nullptr;
}

} // namespace

void *operator new(std::size_t size, std::align_val_t alignment)
{
    if (void *p = alignedNew(size, alignment)) [[likely]]
        return p;
    throw std::bad_alloc();
}

void *operator new[](std::size_t size, std::align_val_t alignment) { return ::operator new(size, alignment); }

void *operator new(std::size_t size, std::align_val_t alignment, const std::nothrow_t &) noexcept
{
    return alignedNew(size, alignment);
}

void *operator new[](std::size_t size, std::align_val_t alignment, const std::nothrow_t &) noexcept
{
    return alignedNew(size, alignment);
}
