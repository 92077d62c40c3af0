// The programs' own allocation functions (common/RefusedMemory.cpp), linked
// into this test program as into the four programs: a request no memory
// could meet (a count times a size that overflows, more than PTRDIFF_MAX
// bytes, more than the address space a process has on this machine) gets
// glibc's answer, a null pointer and ENOMEM (operator new: std::bad_alloc),
// and the program goes on; a real shortage, under a limit of address space
// or not, ends the program with its message about memory and status 1.
#include "Limits.h"
#include "StartLimits.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <new>
#include <string>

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

namespace {

// The bytes of the address space a process has on this machine, as the
// kernel tells the processor's virtual address bits (the lower half of
// them is user space): 2^47 with 48 bits. 0 where it does not say.
std::size_t addressSpaceBytes()
{
    std::ifstream cpuinfo("/proc/cpuinfo");
    std::string line;
    while (std::getline(cpuinfo, line)) {
        const std::size_t at = line.find(" bits virtual");
        if (line.rfind("address sizes", 0) != 0 || at == std::string::npos)
            continue;
        const std::size_t from = line.find_last_of(", ", at - 1) + 1;
        const int bits = std::stoi(line.substr(from, at - from));
        return bits > 1 && bits <= 64 ? std::size_t{1} << (bits - 1) : 0;
    }
    return 0;
}

// The answers a request gets, told by a child's status.
enum Answer : int {
    NONE = 0,    // a null pointer and ENOMEM; for operator new std::bad_alloc,
                 // for its nothrow forms a null pointer
    GIVEN = 3,   // memory
    OTHER = 4,   // anything else
    LIMITED = 5, // the limit of address space could not be set
};

Answer nullAndEnomem(void *p)
{
    return p ? GIVEN : errno == ENOMEM ? NONE : OTHER;
}

template <typename New> Answer badAlloc(New ask)
{
    try {
        return ask() ? GIVEN : OTHER;
    } catch (const std::bad_alloc &) {
        return NONE;
    }
}

// Each allocation function of the programs, asked for `bytes` (a multiple
// of 4 KiB).
struct Function
{
    const char *name;
    Answer (*ask)(std::size_t bytes);
};

const Function FUNCTIONS[] = {
    {"malloc", [](std::size_t bytes) { return nullAndEnomem(std::malloc(bytes)); }},
    {"calloc", [](std::size_t bytes) { return nullAndEnomem(std::calloc(bytes / 4096, 4096)); }},
    {"realloc",
     [](std::size_t bytes) {
         // The block given stays the caller's, untouched.
         char *p = static_cast<char *>(std::malloc(16));
         p[0] = 'z';
         void *q = std::realloc(p, bytes);
         return q == nullptr && p[0] != 'z' ? OTHER : nullAndEnomem(q);
     }},
    {"reallocarray", [](std::size_t bytes) { return nullAndEnomem(::reallocarray(nullptr, bytes / 8, 8)); }},
    {"posix_memalign",
     [](std::size_t bytes) {
         void *p = nullptr;
         const int error = ::posix_memalign(&p, 64, bytes);
         return error == 0 ? GIVEN : error == ENOMEM && p == nullptr ? NONE : OTHER;
     }},
    {"aligned_alloc", [](std::size_t bytes) { return nullAndEnomem(std::aligned_alloc(64, bytes)); }},
    {"memalign", [](std::size_t bytes) { return nullAndEnomem(::memalign(4096, bytes)); }},
    {"valloc", [](std::size_t bytes) { return nullAndEnomem(::valloc(bytes)); }},
    {"pvalloc", [](std::size_t bytes) { return nullAndEnomem(::pvalloc(bytes)); }},
    {"operator new", [](std::size_t bytes) { return badAlloc([=] { return ::operator new(bytes); }); }},
    {"operator new[]", [](std::size_t bytes) { return badAlloc([=] { return ::operator new[](bytes); }); }},
    {"aligned operator new",
     [](std::size_t bytes) { return badAlloc([=] { return ::operator new(bytes, std::align_val_t{64}); }); }},
    {"aligned operator new[]",
     [](std::size_t bytes) { return badAlloc([=] { return ::operator new[](bytes, std::align_val_t{4096}); }); }},
    {"nothrow operator new",
     [](std::size_t bytes) { return ::operator new(bytes, std::nothrow) ? GIVEN : NONE; }},
    {"nothrow aligned operator new[]",
     [](std::size_t bytes) { return ::operator new[](bytes, std::align_val_t{64}, std::nothrow) ? GIVEN : NONE; }},
};

// A request, and whether the program must go on (a request no memory could
// meet) or end (a shortage).
struct Request
{
    const char *what;
    std::size_t bytes;
    rlim_t limitKiB;       // a soft limit of address space set first, or 0
    bool programsHandlers; // the programs' new-handler and end set first
    bool possible;
};

} // namespace

// What a request may be is bounded by the address space a process has on
// this machine, not by PTRDIFF_MAX only: above it the answer of a request
// no memory could meet, and the program goes on, whether a limit of address
// space is set or not, and with the programs' new-handler (which ends them)
// set; below it, and above or below a limit, a refusal is a shortage.
TEST(RefusedMemory, EachFunctionAnswersAsTheAddressSpaceBoundsTheRequest)
{
    const std::size_t space = addressSpaceBytes();
    ASSERT_GE(space, std::size_t{1} << 32) << "/proc/cpuinfo gives no address sizes";
    constexpr rlim_t LIMIT_KIB = 1024 * 1024;
    const Request requests[] = {
        {"2^62 bytes", std::size_t{1} << 62, 0, false, false},
        {"2^62 bytes, the programs' handlers set", std::size_t{1} << 62, 0, true, false},
        {"a page above the address space", space + 4096, 0, true, false},
        {"2^62 bytes under a limit of 1 GiB", std::size_t{1} << 62, LIMIT_KIB, true, false},
        {"a page above the address space under a limit of 1 GiB", space + 4096, LIMIT_KIB, false, false},
        // No room for them (the program's own pages take some of it), but
        // memory could meet them: shortages.
        {"1 MiB under the address space", space - (1 << 20), 0, false, true},
        {"a page under a limit of 1 GiB", LIMIT_KIB * 1024 - 4096, LIMIT_KIB, true, true},
    };
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    for (const Function &function : FUNCTIONS)
        for (const Request &request : requests) {
            SCOPED_TRACE(std::string(function.name) + ", " + request.what);
            const auto ask = [&] {
                if (request.limitKiB && !zlimits::limitAddressSpace(request.limitKiB))
                    std::_Exit(LIMITED);
                if (request.programsHandlers)
                    zc::endWhenMemoryRefused("ESSAI_12");
                errno = 0;
                std::_Exit(function.ask(request.bytes));
            };
            if (request.possible)
                EXPECT_EXIT(ask(), testing::ExitedWithCode(zc::LIMITS_REFUSED_STATUS),
                            " : la mémoire manque\\. Le programme s'arrête");
            else
                EXPECT_EXIT(ask(), testing::ExitedWithCode(NONE), "");
        }
}
