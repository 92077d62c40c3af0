// The window closed by the window manager during a run (scope run of screens
// 2 and 3, continuous; counting runs in pre-time and pre-count):
// the process ends at once, as the quit command ends it, instead of running
// on invisibly. Each case runs in a child process with the real end of the
// program and real waits.
#include "OrvaneFixture.h"

#include "Program.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QTimer>
#include <cstdlib>
#include <string>

namespace {

struct Cas {
    const char *nom;
    int ecran;
    bool compteur; // a counting run of screen 4, else a scope run
    int ligne;     // row of ENREGIST_List, PRE_TEMPS_List or PRE_COMPTE_List
    bool precompte;
};

const Cas CAS[] = {
    {"scope, preamplifier, continuous", 2, false, 1, false},
    {"scope, discriminator, continuous with persistence", 3, false, 2, false},
    {"counting in pre-time 100 s", 4, true, 6, false},
    {"counting in pre-count 40000", 4, true, 4, true},
};

} // namespace

class WindowClose : public OrvaneTest, public ::testing::WithParamInterface<Cas>
{
};

TEST_P(WindowClose, DuringARunEndsTheProcess)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    const Cas c = GetParam();
    placerExponentiel(20000, 5);
    EXPECT_EXIT(
        {
            zt::realEndInChild(); // the program's real end
            zc::setWaitScale(1.0);
            auto f = lancer();
            orvtest::ecran(*f, c.ecran);
            QTimer::singleShot(0, [&] { zt::closeFromWindowManager(f.get()); });
            if (!c.compteur)
                f->ENREGIST_List->clickRow(c.ligne);
            else if (c.precompte)
                f->PRE_COMPTE_List->clickRow(c.ligne);
            else
                f->PRE_TEMPS_List->clickRow(c.ligne);
            zt::endChild(2); // the run came back: the close did not end it
        },
        ::testing::ExitedWithCode(0), "")
        << c.nom;
}

std::string nomDuCas(const ::testing::TestParamInfo<Cas> &i)
{
    static const char *const noms[] = {"ScopePreamplifier", "ScopeDiscriminatorPersistent", "CountingPreTime",
                                       "CountingPreCount"};
    return noms[i.index];
}

INSTANTIATE_TEST_SUITE_P(Runs, WindowClose, ::testing::ValuesIn(CAS), nomDuCas);

// In the process: the close asks for the end of the program once, like the
// quit command, also when no run goes on.
TEST_F(OrvaneTest, WindowCloseAsksForTheEndOfTheProgram)
{
    placerExponentiel(2000, 5);
    auto f = lancer();
    QCoreApplication::postEvent(f.get(), new QCloseEvent);
    zc::doEvents();
    EXPECT_EQ(zt::endRequests(), 1);
}
