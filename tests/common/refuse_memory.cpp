// An allocator put before the C library's with LD_PRELOAD, into one
// program alone: it gives what glibc gives until a file appears, then
// refuses, as a system out of memory does (NULL, errno ENOMEM).
//
//   ZELPHIA2_REFUSE_FLAG=PATH    the file whose existence starts the refusals
//   ZELPHIA2_REFUSE=large        refuse every request of 64 KiB or more
//   ZELPHIA2_REFUSE=all          refuse every request of some bytes
//
// The file is looked for at most every 10 ms (a monotonic clock read in the
// vDSO between looks); once it has been seen the refusals go on whatever
// becomes of it. free is glibc's: every block comes from glibc.
#include "LibcAllocator.h"

#include <cerrno>
#include <cstddef>
#include <cstdlib>
#include <cstring>
#include <ctime>

#include <malloc.h>
#include <stdlib.h>
#include <unistd.h>

namespace {

constexpr std::size_t LARGE = 64 * 1024;
constexpr long LOOK_EVERY_NS = 10'000'000;

// What the shim refuses once the flag exists, read from the environment at
// the first request.
enum class Mode {
    Unread, // the environment not read yet
    None,   // no flag or no mode named: nothing is ever refused
    Large,  // ZELPHIA2_REFUSE=large: requests of LARGE bytes or more
    All,    // ZELPHIA2_REFUSE=all: every request of some bytes
};
Mode g_mode = Mode::Unread;
const char *g_flag = nullptr;
bool g_refusing = false;
long g_lastLook = -LOOK_EVERY_NS;

long nowNs()
{
    timespec t{};
    ::clock_gettime(CLOCK_MONOTONIC_COARSE, &t);
    return t.tv_sec * 1'000'000'000L + t.tv_nsec;
}

// Whether a request of `bytes` (overflowed: SIZE_MAX) is refused now.
bool refuse(std::size_t bytes)
{
    if (bytes == 0)
        return false;
    if (g_mode == Mode::Unread) {
        // getenv allocates nothing.
        g_flag = std::getenv("ZELPHIA2_REFUSE_FLAG");
        const char *mode = std::getenv("ZELPHIA2_REFUSE");
        if (!g_flag || !mode) {
            g_mode = Mode::None;
        } else if (std::strcmp(mode, "large") == 0) {
            g_mode = Mode::Large;
        } else if (std::strcmp(mode, "all") == 0) {
            g_mode = Mode::All;
        } else {
            // A mode misspelt would refuse nothing, and the test pass.
            static const char message[] = "refuse_memory: ZELPHIA2_REFUSE is neither \"large\" nor \"all\"\n";
            [[maybe_unused]] const ssize_t written = ::write(STDERR_FILENO, message, sizeof message - 1);
            ::_exit(125);
        }
    }
    if (g_mode == Mode::None || (g_mode == Mode::Large && bytes < LARGE))
        return false;
    if (!g_refusing) {
        const long now = nowNs();
        if (now - __atomic_load_n(&g_lastLook, __ATOMIC_RELAXED) < LOOK_EVERY_NS)
            return false;
        __atomic_store_n(&g_lastLook, now, __ATOMIC_RELAXED);
        if (::access(g_flag, F_OK) != 0)
            return false;
        __atomic_store_n(&g_refusing, true, __ATOMIC_RELAXED);
    }
    errno = ENOMEM;
    return true;
}

std::size_t product(std::size_t n, std::size_t size)
{
    std::size_t bytes = 0;
    return __builtin_mul_overflow(n, size, &bytes) ? static_cast<std::size_t>(-1) : bytes;
}

} // namespace

extern "C" {

void *malloc(std::size_t size) noexcept { return refuse(size) ? nullptr : __libc_malloc(size); }

void *calloc(std::size_t n, std::size_t size) noexcept
{
    return refuse(product(n, size)) ? nullptr : __libc_calloc(n, size);
}

void *realloc(void *p, std::size_t size) noexcept { return refuse(size) ? nullptr : __libc_realloc(p, size); }

void *reallocarray(void *p, std::size_t n, std::size_t size) noexcept
{
    const std::size_t bytes = product(n, size);
    if (bytes == static_cast<std::size_t>(-1)) {
        errno = ENOMEM;
        return nullptr;
    }
    return refuse(bytes) ? nullptr : zc::libc::reallocarray(p, n, size);
}

int posix_memalign(void **out, std::size_t alignment, std::size_t size) noexcept
{
    if (!zc::libc::posixAlignmentTaken(alignment))
        return EINVAL;
    return refuse(size) ? ENOMEM : zc::libc::posixMemalign(out, alignment, size);
}

void *aligned_alloc(std::size_t alignment, std::size_t size) noexcept
{
    if (!zc::libc::alignmentTaken(alignment)) {
        errno = EINVAL;
        return nullptr;
    }
    return refuse(size) ? nullptr : zc::libc::alignedAlloc(alignment, size);
}

void *memalign(std::size_t alignment, std::size_t size) noexcept
{
    return refuse(size) ? nullptr : __libc_memalign(alignment, size);
}

void *valloc(std::size_t size) noexcept { return refuse(size) ? nullptr : __libc_valloc(size); }

void *pvalloc(std::size_t size) noexcept { return refuse(size) ? nullptr : __libc_pvalloc(size); }

} // extern "C"
