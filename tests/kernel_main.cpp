// The main of the test programs of a program's physics alone: the heap set
// up first thing, as the programs set theirs (Heap.cpp), then GoogleTest.
#include "Heap.h"

#include <gtest/gtest.h>

int main(int argc, char **argv)
{
    zc::setUpHeap();
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
