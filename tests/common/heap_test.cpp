// The heap as the programs set it up: a block of a picture's size, freed
// after a larger one was, still goes back to the system; a window's repaint
// maps no memory.
#include "Form.h"
#include "Heap.h"
#include "TestSupport.h"
#include "Twips.h"

#include <QCoreApplication>
#include <QRegion>
#include <QTest>
#include <atomic>
#include <cerrno>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <gtest/gtest.h>
#include <iterator>
#include <string>

#include <malloc.h>

#include <linux/audit.h>
#include <linux/filter.h>
#include <linux/seccomp.h>
#include <signal.h>
#include <sys/mman.h>
#include <sys/prctl.h>
#include <sys/syscall.h>
#include <ucontext.h>
#include <unistd.h>

// Left as glibc sets it, the heap keeps such a block once a larger one has
// been freed (the threshold for mappings follows the largest block freed);
// set up as the programs set it, the block has a mapping of its own, given
// back when freed. Run in a process started afresh: the set-up holds for
// the whole process, and a heap that already has that much free room gives
// the block from it whatever the thresholds.
TEST(Heap, ABlockOfAPicturesSizeGoesBackAfterALargerOne)
{
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "AddressSanitizer has its own allocator";
#else
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            zc::setUpHeap();
            zt::freeALargeBlock();
            auto *volatile block = static_cast<char *>(std::malloc(std::size_t{256} << 10));
            block[0] = 1;
            std::string name;
            const bool own = zt::mapped(block, &name) && name.empty();
            std::free(block);
            const bool back = !zt::mapped(block);
            std::_Exit(own && back ? 0 : 1);
        },
        testing::ExitedWithCode(0), "");
#endif
}

// The two thresholds at 64 KB, as Heap.cpp sets them, where glibc's own lie
// at 128 KB: a block from 64 KB up has a mapping of its own, given back when
// freed, a smaller one comes from the heap; a free top of the heap above
// 64 KB goes back to the system when the block below it is freed, with no
// call to malloc_trim. Both hold after a block of 16 MB has been freed
// (glibc, left as it comes, then raises both thresholds to that size). Read
// from glibc's own account (mallinfo2: hblks, the blocks mapped on their
// own; keepcost, the free top of the heap), in a process started afresh
// (the thresholds hold for the whole process).
#if !defined(__SANITIZE_ADDRESS__)
namespace {

// The checks, in the process started for them: the number of faults found,
// each told on the error output.
int thresholdFaults()
{
    zc::setUpHeap();
    zt::freeALargeBlock();
    int faults = 0;
    struct Block
    {
        std::size_t bytes;
        bool own; // whether it has a mapping of its own
    };
    const Block blocks[] = {{48 << 10, false}, {60 << 10, false}, {64 << 10, true}, {80 << 10, true},
                            {96 << 10, true},  {127 << 10, true}, {256 << 10, true}};
    for (const Block &b : blocks) {
        const std::size_t before = ::mallinfo2().hblks;
        auto *volatile block = static_cast<char *>(std::malloc(b.bytes));
        block[0] = 1;
        const bool own = ::mallinfo2().hblks == before + 1;
        std::free(block);
        const bool back = ::mallinfo2().hblks == before;
        if (own != b.own || !back) {
            std::fprintf(stderr, "a block of %zu KB: %s, %s\n", b.bytes >> 10,
                         own ? "a mapping of its own" : "from the heap", back ? "given back" : "kept");
            ++faults;
        }
    }
    // The heap's free top at its least, then two blocks of 40 KB from the
    // heap's top, freed: 80 KB free at the top.
    ::malloc_trim(0);
    const std::size_t least = ::mallinfo2().keepcost;
    auto *volatile a = static_cast<char *>(std::malloc(40 << 10));
    auto *volatile b = static_cast<char *>(std::malloc(40 << 10));
    a[0] = b[0] = 1;
    const std::size_t grown = ::mallinfo2().arena;
    std::free(b);
    std::free(a);
    const std::size_t top = ::mallinfo2().keepcost;
    if (top >= (64 << 10) || ::mallinfo2().arena > grown - (64 << 10)) {
        std::fprintf(stderr, "80 KB freed at the top of the heap: %zu bytes kept there (%zu before), heap %zu bytes "
                     "(%zu before the frees)\n",
                     top, least, ::mallinfo2().arena, grown);
        ++faults;
    }
    return faults;
}

} // namespace
#endif

TEST(Heap, BothThresholdsLieAt64KAndStayThere)
{
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "AddressSanitizer has its own allocator";
#else
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(std::_Exit(thresholdFaults() == 0 ? 0 : 1), testing::ExitedWithCode(0), "");
#endif
}

#if defined(__x86_64__) && !defined(__SANITIZE_ADDRESS__)
namespace {

// The memory mappings this process makes while counting is on: every mmap
// is trapped (a filter of the system's, on every thread) and made by the
// trap itself, with MAP_NORESERVE added, which the filter lets through. The
// heap's own arenas and the large pages are mapped with MAP_NORESERVE
// already: they are not counted.
std::atomic<int> mappingsMade{0};
std::atomic<bool> counting{false};

void onMmap(int, siginfo_t *, void *context)
{
    const int saved = errno;
    greg_t *r = static_cast<ucontext_t *>(context)->uc_mcontext.gregs;
    if (counting.load())
        mappingsMade.fetch_add(1);
    const long got = ::syscall(SYS_mmap, r[REG_RDI], r[REG_RSI], r[REG_RDX], r[REG_R10] | MAP_NORESERVE, r[REG_R8],
                               r[REG_R9]);
    r[REG_RAX] = got == -1 ? -errno : got;
    errno = saved;
}

bool trapMappings()
{
    struct sigaction sa{};
    sa.sa_sigaction = onMmap;
    sa.sa_flags = SA_SIGINFO;
    if (::sigaction(SIGSYS, &sa, nullptr) != 0)
        return false;
    sock_filter code[] = {
        BPF_STMT(BPF_LD | BPF_W | BPF_ABS, offsetof(seccomp_data, arch)),
        BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, AUDIT_ARCH_X86_64, 0, 4),
        BPF_STMT(BPF_LD | BPF_W | BPF_ABS, offsetof(seccomp_data, nr)),
        BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, SYS_mmap, 0, 2),
        BPF_STMT(BPF_LD | BPF_W | BPF_ABS, offsetof(seccomp_data, args) + 3 * sizeof(std::uint64_t)),
        BPF_JUMP(BPF_JMP | BPF_JSET | BPF_K, MAP_NORESERVE, 0, 1),
        BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ALLOW),
        BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_TRAP),
    };
    sock_fprog program{static_cast<unsigned short>(std::size(code)), code};
    if (::prctl(PR_SET_NO_NEW_PRIVS, 1, 0, 0, 0) != 0)
        return false;
    return ::syscall(SYS_seccomp, SECCOMP_SET_MODE_FILTER, SECCOMP_FILTER_FLAG_TSYNC, &program) == 0;
}

} // namespace
#endif

// A window of a screen's size repainted in many small places spread over its
// height, as a run's bars and figures are, maps no memory: the repaint takes
// what it needs from the heap, not from a mapping made and given back at
// each repaint (the heap set up as the programs set it, whose threshold for
// mappings lies at 64 KB). Counted in a process started afresh: the trap
// holds for the rest of the process.
TEST(Heap, ARepaintMapsNothing)
{
#if !defined(__x86_64__) || defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "counted on x86-64 with glibc's allocator only";
#else
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            zc::Form form(true);
            form.setWindowFlags(Qt::Window | Qt::FramelessWindowHint);
            form.Move(0, 0, 1024 * zc::twipsPerPixelX(), 768 * zc::twipsPerPixelY());
            form.setBackColor(Qt::white);
            form.surface.Box(0, 0, 10 * zc::twipsPerPixelX(), 10 * zc::twipsPerPixelY(), QColor(0, 0, 255));
            form.show();
            if (!QTest::qWaitForWindowExposed(&form, zt::EVENT_WAIT_MS))
                std::_Exit(2);
            QCoreApplication::processEvents();
            // 64 places of 4 x 4 pixels, each lower and further right
            QRegion places;
            for (int i = 0; i < 64; ++i)
                places += QRect(16 * i, 11 * i, 4, 4);
            form.repaint(places);
            if (!trapMappings())
                std::_Exit(3);
            counting = true;
            form.repaint(places);
            form.repaint(places);
            counting = false;
            const int made = mappingsMade.load();
            if (made != 0)
                std::fprintf(stderr, "%d mapping(s) made by two repaints\n", made);
            std::_Exit(made == 0 ? 0 : 1);
        },
        testing::ExitedWithCode(0), "");
#endif
}
