// Every test program runs headless, at a set screen size, with a set clock,
// a set random seed, no waits, and an end of program that is only recorded;
// its heap is set up first thing, as the programs set theirs (Heap.cpp); its
// temporary folders lie in one of its own (TestSupport.h), made before
// the toolkit starts (Qt's runtime folder lies there where the session
// gives none) and before any test, so that a death test's child finds it.
#include "Heap.h"
#include "TestSupport.h"

#include <QApplication>
#include <gtest/gtest.h>

int main(int argc, char **argv)
{
    zc::setUpHeap();
    qputenv("QT_QPA_PLATFORM", "offscreen");
    ::testing::InitGoogleTest(&argc, argv);
    zt::setUpTemporaryFolders();
    QApplication app(argc, argv);
    zt::resetEnvironment();
    return RUN_ALL_TESTS();
}
