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

class WindowClose : public SolbeqTest
{
protected:
    // A 100000-count histogram run, the window closed `delaiMs` into it; the
    // child process must end with the program's own end (code 0), not
    // return from the run.
    void fermerPendantHistogramme(int delaiMs)
    {
        GTEST_FLAG_SET(death_test_style, "threadsafe");
        EXPECT_EXIT(
            {
                zt::realEndInChild(); // the program's real end
                zc::setWaitScale(1.0);
                PELDRIN &p = demarrer();
                zt::click(p.HISTOGRAMMES);
                zt::hover(p.COMPTAGE_H);
                QTimer::singleShot(delaiMs, [&] { zt::closeFromWindowManager(&p); });
                p.COMPT_List->clickRow(12); // 100000 counts
                zt::endChild(2);
            },
            ::testing::ExitedWithCode(0), "");
    }
};

TEST_F(WindowClose, DuringAHistogramRunEndsTheProcess) { fermerPendantHistogramme(0); }

// a while into the run: between passes, in the pause
TEST_F(WindowClose, DuringTheHistogramPauseEndsTheProcess) { fermerPendantHistogramme(300); }

TEST_F(WindowClose, AsksForTheEndOfTheProgram)
{
    PELDRIN &p = demarrer();
    QCoreApplication::postEvent(&p, new QCloseEvent);
    zc::doEvents();
    EXPECT_EQ(zt::endRequests(), 1);
}
