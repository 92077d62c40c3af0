// What a program needs besides its threads, checked first thing in main():
// where fewer descriptors are free than it needs, or its address space
// limit is below its needs, it ends at once with the message that names
// the limit, and status 1; an allocation refused later ends it with the
// message that names memory, and status 1. The four programs under real
// limits, on an X server: start_limits_test.sh.
#include "Limits.h"
#include "StartLimits.h"

#include <gtest/gtest.h>

#include <QList>
#include <QThreadPool>
#include <climits>
#include <cstdlib>
#include <new>
#include <string>
#include <vector>

#include <fcntl.h>
#include <sys/resource.h>
#include <unistd.h>

namespace {

// Enough of everything.
constexpr zc::Needs LITTLE{.openFiles = 0, .addressSpaceKiB = 1024};

bool limitFiles(rlim_t soft)
{
    rlimit r{};
    if (::getrlimit(RLIMIT_NOFILE, &r) != 0)
        return false;
    r.rlim_cur = std::min(soft, r.rlim_max);
    return ::setrlimit(RLIMIT_NOFILE, &r) == 0;
}

// Set in a death test's child: the handler below then refuses memory
// after main has returned.
volatile bool g_refuseAfterMain = false;

void refuseAfterMain()
{
    if (g_refuseAfterMain)
        zc::endOutOfMemory();
}

// Registered before the program's static objects are made, the handler
// runs once all of them are destroyed.
__attribute__((constructor(101))) void registerRefuseAfterMain()
{
    std::atexit(refuseAfterMain);
}

} // namespace

// The descriptors free: the limit less those open below it.
TEST(StartLimits, FreeDescriptorsAreTheLimitLessThoseOpen)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            if (!limitFiles(64))
                std::_Exit(2);
            const int before = zc::freeDescriptors();
            const int fd = ::open("/dev/null", O_RDONLY);
            const int after = zc::freeDescriptors();
            std::_Exit(before > 0 && before <= 61 && fd >= 0 && after == before - 1 ? 0 : 4);
        },
        testing::ExitedWithCode(0), "");
}

TEST(StartLimits, AProgramGoesOnWhereItsNeedsAreMet)
{
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "AddressSanitizer maps memory of its own, beyond any address space limit";
#endif
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            if (!limitFiles(static_cast<rlim_t>(64 + QThreadPool::globalInstance()->maxThreadCount())) ||
                !zlimits::limitAddressSpace(4 * 1024 * 1024))
                std::_Exit(2);
            zc::checkLimits("ESSAI_12", LITTLE);
            std::_Exit(0);
        },
        testing::ExitedWithCode(0), "");
}

TEST(StartLimits, TooFewOpenFilesEndTheProgramAtOnce)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            if (!limitFiles(16))
                std::_Exit(2);
            const int free = zc::freeDescriptors() - QThreadPool::globalInstance()->maxThreadCount();
            zc::checkLimits("ESSAI_12", {.openFiles = free + 1, .addressSpaceKiB = 1024});
            std::_Exit(0);
        },
        testing::ExitedWithCode(zc::LIMITS_REFUSED_STATUS),
        "ESSAI_12 : le système ne laisse pas au programme les fichiers ouverts dont il a besoin \\(il peut en "
        "ouvrir [0-9]+, il lui en faut [0-9]+\\)\\. Le programme s'arrête ; relevez la limite de fichiers ouverts "
        "\\(ulimit -n\\)\\.\n");
}

TEST(StartLimits, TooLittleAddressSpaceEndsTheProgramAtOnce)
{
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "AddressSanitizer maps memory of its own, beyond any address space limit";
#endif
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            if (!zlimits::limitAddressSpace(4 * 1024 * 1024))
                std::_Exit(2);
            zc::checkLimits("ESSAI_12", {.openFiles = 3, .addressSpaceKiB = 5 * 1024 * 1024});
            std::_Exit(0);
        },
        testing::ExitedWithCode(zc::LIMITS_REFUSED_STATUS),
        "ESSAI_12 : le système ne laisse pas au programme la mémoire dont il a besoin \\(espace d'adressage limité "
        "à 4194304 Kio, il lui en faut 5242880 Kio\\)\\. Le programme s'arrête ; relevez la limite de mémoire "
        "\\(ulimit -v\\)\\.\n");
}

// An allocation refused later, by new or in Qt's containers (which throw
// std::bad_alloc that nothing catches): the message, status 1, no abort.
// Where the program has only checked its limits, the same refusal is not
// taken for the end of the program: that is endWhenMemoryRefused's.
TEST(StartLimits, AnAllocationRefusedLaterEndsTheProgramWithItsMessage)
{
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "AddressSanitizer maps memory of its own, beyond any address space limit";
#endif
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    const std::string memory =
        "ESSAI_12 : la mémoire manque\\. Le programme s'arrête ; relevez la limite de mémoire \\(ulimit -v\\)\\.\n";
    EXPECT_EXIT(
        {
            if (!zlimits::limitAddressSpace(4 * 1024 * 1024))
                std::_Exit(2);
            zc::checkLimits("ESSAI_12", LITTLE);
            zc::endWhenMemoryRefused("ESSAI_12");
            std::vector<char> *big = new std::vector<char>(std::size_t{8} << 30);
            std::_Exit(big->empty() ? 3 : 0);
        },
        testing::ExitedWithCode(zc::LIMITS_REFUSED_STATUS), memory);
    EXPECT_EXIT(
        {
            if (!zlimits::limitAddressSpace(4 * 1024 * 1024))
                std::_Exit(2);
            zc::checkLimits("ESSAI_12", LITTLE);
            zc::endWhenMemoryRefused("ESSAI_12");
            // Nothing catches it (the test's frame would).
            []() noexcept {
                QList<char> big;
                big.resize(qsizetype{6} << 30);
                std::_Exit(big.isEmpty() ? 3 : 0);
            }();
        },
        testing::ExitedWithCode(zc::LIMITS_REFUSED_STATUS), memory);
    EXPECT_EXIT(
        {
            if (!zlimits::limitAddressSpace(4 * 1024 * 1024))
                std::_Exit(2);
            zc::checkLimits("ESSAI_12", LITTLE);
            if (zc::memoryMessageReady())
                std::_Exit(4);
            try {
                std::vector<char> big(std::size_t{8} << 30);
                std::_Exit(big.empty() ? 3 : 5);
            } catch (const std::bad_alloc &) {
                std::_Exit(0);
            }
        },
        testing::ExitedWithCode(0), "");
}

// The message is made without a limit of address space too, without
// "ulimit -v", which would not help.
TEST(StartLimits, WithoutALimitTheMessageNamesMemoryAlone)
{
    rlimit own{};
    if (::getrlimit(RLIMIT_AS, &own) != 0 || own.rlim_cur != RLIM_INFINITY)
        GTEST_SKIP() << "the test runs under a limit of address space";
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            zc::endWhenMemoryRefused("ESSAI_12");
            if (!zc::memoryMessageReady())
                std::_Exit(4);
            zc::endOutOfMemory();
        },
        testing::ExitedWithCode(zc::LIMITS_REFUSED_STATUS),
        "ESSAI_12 : la mémoire manque\\. Le programme s'arrête\\.\n$");
}

// A refusal once main has returned and the program's static objects are
// destroyed still ends the program with the whole message, and status 1.
TEST(StartLimits, ARefusalAfterMainEndsTheProgramWithItsMessage)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            zc::endWhenMemoryRefused("ESSAI_12");
            g_refuseAfterMain = true;
            std::exit(0);
        },
        testing::ExitedWithCode(zc::LIMITS_REFUSED_STATUS),
        "ESSAI_12 : la mémoire manque\\. Le programme s'arrête( ; relevez la limite de mémoire \\(ulimit -v\\))?\\.\n$");
}
