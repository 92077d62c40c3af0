// The heap as the programs set it up: a block of a picture's size, freed
// after a larger one was, still goes back to the system.
#include "Heap.h"
#include "TestSupport.h"

#include <cstdlib>
#include <gtest/gtest.h>
#include <string>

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
