// The programs' own allocation functions (common/RefusedMemory.cpp), linked
// into this test program as into the four programs: a request no memory
// could meet (a count times a size that overflows, more than PTRDIFF_MAX
// bytes) gets glibc's answer, a null pointer and ENOMEM, and the program
// goes on; a real shortage, under a limit of address space, ends the
// program with its message about memory and status 1.
#include "Limits.h"
#include "StartLimits.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <functional>

#include <malloc.h>
#include <sys/resource.h>
#include <unistd.h>

namespace {

// The sizes, out of the compiler's sight: it must not fold the calls.
volatile std::size_t g_most = SIZE_MAX;
volatile std::size_t g_beyond = static_cast<std::size_t>(PTRDIFF_MAX) + 1;

// In a child process: `request` (a null answer expected) runs, then the
// child ends with 0 where it got a null pointer and ENOMEM, 4 otherwise.
// A request taken for a shortage ends it with status 1 and the message.
void expectNullAndEnomem(const std::function<void *()> &request)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            errno = 0;
            void *p = request();
            std::_Exit(p == nullptr && errno == ENOMEM ? 0 : 4);
        },
        testing::ExitedWithCode(0), "");
}

} // namespace

TEST(RefusedMemory, AnOverflowingCountTimesSizeGetsNullAndEnomem)
{
    expectNullAndEnomem([] { return std::calloc(g_most / 2 + 1, 2); });
    expectNullAndEnomem([] { return std::calloc(3, g_most / 2); });
    expectNullAndEnomem([] { return ::reallocarray(nullptr, g_most / 4, 8); });
    expectNullAndEnomem([] {
        // The block given stays the caller's, untouched.
        char *p = static_cast<char *>(std::malloc(16));
        p[0] = 'z';
        void *q = ::reallocarray(p, g_most / 2, 3);
        return q == nullptr && p[0] == 'z' ? q : p;
    });
}

TEST(RefusedMemory, ARequestAbovePtrdiffMaxGetsNullAndEnomem)
{
    expectNullAndEnomem([] { return std::malloc(g_beyond); });
    expectNullAndEnomem([] { return std::malloc(g_most); });
    expectNullAndEnomem([] { return std::calloc(g_beyond / 16 + 1, 16); });
    expectNullAndEnomem([] { return ::reallocarray(nullptr, g_beyond / 2, 2); });
    expectNullAndEnomem([] {
        void *p = std::malloc(16);
        void *q = std::realloc(p, g_most - 64);
        return q == nullptr ? q : p;
    });
    expectNullAndEnomem([] { return std::aligned_alloc(64, g_beyond); });
    expectNullAndEnomem([] { return ::memalign(4096, g_beyond); });
    // Below PTRDIFF_MAX, above it with the alignment.
    expectNullAndEnomem([] { return ::memalign(4096, g_beyond - 64); });
    expectNullAndEnomem([] { return ::valloc(g_most); });
    expectNullAndEnomem([] { return ::pvalloc(g_most - 64); });
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            void *p = nullptr;
            std::_Exit(::posix_memalign(&p, 64, g_beyond) == ENOMEM && p == nullptr ? 0 : 4);
        },
        testing::ExitedWithCode(0), "");
}

// A request memory could meet, refused under a limit of address space:
// the end, with the message, both before the program has made it (the name
// the program was started by) and after (the name it gave).
TEST(RefusedMemory, ARealShortageEndsTheProgramWithItsMessage)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    const std::string advice =
        " : la mémoire manque\\. Le programme s'arrête ; relevez la limite de mémoire \\(ulimit -v\\)\\.\n";
    EXPECT_EXIT(
        {
            if (!zlimits::limitAddressSpace(4 * 1024 * 1024))
                std::_Exit(2);
            void *p = std::malloc(std::size_t{8} << 30);
            std::_Exit(p ? 3 : 4);
        },
        testing::ExitedWithCode(zc::LIMITS_REFUSED_STATUS), "refused_memory_requests_test" + advice);
    EXPECT_EXIT(
        {
            if (!zlimits::limitAddressSpace(4 * 1024 * 1024))
                std::_Exit(2);
            zc::endWhenMemoryRefused("ESSAI_12");
            void *p = std::calloc(std::size_t{1} << 20, std::size_t{8} << 10);
            std::_Exit(p ? 3 : 4);
        },
        testing::ExitedWithCode(zc::LIMITS_REFUSED_STATUS), "ESSAI_12" + advice);
    EXPECT_EXIT(
        {
            if (!zlimits::limitAddressSpace(4 * 1024 * 1024))
                std::_Exit(2);
            void *p = nullptr;
            const int error = ::posix_memalign(&p, 4096, std::size_t{8} << 30);
            std::_Exit(error == 0 ? 3 : 4);
        },
        testing::ExitedWithCode(zc::LIMITS_REFUSED_STATUS), "refused_memory_requests_test" + advice);
}
