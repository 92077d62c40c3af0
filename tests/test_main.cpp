// Every test program runs headless, at a set screen size, with a set clock,
// a set random seed, no waits, and an end of program that is only recorded;
// its heap is set up first thing, as the programs set theirs (Heap.cpp).
#include "Heap.h"
#include "TestSupport.h"

#include <QApplication>
#include <gtest/gtest.h>

int main(int argc, char **argv)
{
    zc::setUpHeap();
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    zt::resetEnvironment();
    return RUN_ALL_TESTS();
}
