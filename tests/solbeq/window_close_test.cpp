// The window closed by the window manager during a histogram run (the run
// that yields to events): the process ends at once, as the quit command ends it,
// instead of running on invisibly. Each case runs in a child process with
// the real end of the program and real waits.
#include "SolbeqFixture.h"

#include "Program.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QTimer>
#include <cstdlib>

using WindowClose = SolbeqTest;

TEST_F(WindowClose, DuringAHistogramRunEndsTheProcess)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            zc::setEndHandler({});
            zc::setWaitScale(1.0);
            PELDRIN &p = demarrer();
            zt::click(p.HISTOGRAMMES);
            zt::hover(p.COMPTAGE_H);
            QTimer::singleShot(0, [&] { zt::closeFromWindowManager(&p); });
            p.COMPT_List->clickRow(12); // 100000 counts
            std::_Exit(2);
        },
        ::testing::ExitedWithCode(0), "");
}

TEST_F(WindowClose, DuringTheHistogramPauseEndsTheProcess)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            zc::setEndHandler({});
            zc::setWaitScale(1.0);
            PELDRIN &p = demarrer();
            zt::click(p.HISTOGRAMMES);
            zt::hover(p.COMPTAGE_H);
            // a while into the run: between passes, in the pause
            QTimer::singleShot(300, [&] { zt::closeFromWindowManager(&p); });
            p.COMPT_List->clickRow(12);
            std::_Exit(2);
        },
        ::testing::ExitedWithCode(0), "");
}

TEST_F(WindowClose, AsksForTheEndOfTheProgram)
{
    PELDRIN &p = demarrer();
    QCoreApplication::postEvent(&p, new QCloseEvent);
    zc::doEvents();
    EXPECT_EQ(zt::endRequests(), 1);
}
