// The upper halves of the wide vector registers at a run's yield: whatever
// left them in use before it (the toolkit's fill of a picture, one 256-bit
// instruction) or during it (a window painted with a solid fill while the
// yield runs its events), they are clear after it; switched off, the
// clearing leaves them in use, which shows that the processor's report is
// read right. Where the processor has no 256-bit registers, or cannot tell
// which are in use, these tests skip themselves.
#include "Program.h"
#include "TestSupport.h"
#include "VectorRegisters.h"
#include "VectorState.h"

#include <gtest/gtest.h>

#include <QDeadlineTimer>
#include <QImage>
#include <QPaintEvent>
#include <QPainter>
#include <QWidget>
#include <chrono>
#include <functional>
#include <thread>

namespace {

bool sansEtat() { return !zvec::hasUpperHalves() || zvec::stateInUse() < 0; }
constexpr const char *SANS_ETAT = "no 256-bit registers, or the processor cannot tell which are in use";

TEST(VectorRegisters, AYieldLeavesTheUpperHalvesClear)
{
    if (sansEtat())
        GTEST_SKIP() << SANS_ETAT;
    zt::resetEnvironment();
    QImage image(640, 480, QImage::Format_RGB32);
    struct Cas
    {
        const char *nom;
        std::function<void()> avant;
        bool clearing;
        std::function<void()> ensuite;
        bool enUsageApres;
    };
    const Cas cas[] = {
        {"256-bit instruction, then the yield", zvec::putUpperHalvesInUse, true, zc::doEvents, false},
        {"picture filled, then the yield", [&] { image.fill(Qt::white); }, true, zc::doEvents, false},
        {"256-bit instruction, then the clearing", zvec::putUpperHalvesInUse, true, zc::clearUpperHalves, false},
        {"256-bit instruction, clearing off", zvec::putUpperHalvesInUse, false, zc::clearUpperHalves, true},
    };
    for (const Cas &c : cas) {
        zc::setUpperHalvesClearing(c.clearing);
        c.avant();
        c.ensuite();
        const bool apres = zvec::upperHalvesInUse();
        zc::setUpperHalvesClearing(true);
        zvec::clearUpperHalvesNow();
        EXPECT_EQ(apres, c.enUsageApres) << c.nom;
    }
}

// Unless a test or a bench switches it off, the program's clearing clears.
TEST(VectorRegisters, ClearingIsOnByDefault)
{
    if (sansEtat())
        GTEST_SKIP() << SANS_ETAT;
    zvec::putUpperHalvesInUse();
    zc::clearUpperHalves();
    EXPECT_FALSE(zvec::upperHalvesInUse());
}

// A window that paints itself with a solid fill (the toolkit's fill, as a
// run's screen draws its boxes) and notes the state the fill left.
class Peinte : public QWidget
{
public:
    Peinte() { resize(320, 240); }
    int peintures = 0;
    bool enUsageApresLeRemplissage = false;

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.fillRect(rect(), QColor(0, 255, 0));
        enUsageApresLeRemplissage = zvec::upperHalvesInUse();
        ++peintures;
    }
};

// Yields, 1 ms apart, until the window has painted once, or until a wait
// for an event has gone without it (a paint held up by a loaded machine
// still comes); whether it has. The state is read right after the yield
// that painted: the events run in the run's yield alone, not in a wait of
// Qt's (which would paint outside it).
bool cederJusquALaPeinture(Peinte &w)
{
    const int avant = w.peintures;
    const QDeadlineTimer fin(zt::EVENT_WAIT_MS);
    while (!fin.hasExpired()) {
        zc::doEvents();
        if (w.peintures != avant)
            return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return false;
}

// The window is made dirty, and the run's yield paints it: the fill, run
// inside the yield's event processing, leaves the upper halves in use, and
// the yield still returns with them clear. Clearing them before the events
// run instead of after would leave them in use here.
TEST(VectorRegisters, APaintDuringTheYieldLeavesTheUpperHalvesClear)
{
    if (sansEtat())
        GTEST_SKIP() << SANS_ETAT;
    zt::resetEnvironment();
    Peinte w;
    w.show();
    ASSERT_TRUE(cederJusquALaPeinture(w)) << "the window never painted";
    for (int fois = 0; fois < 3; ++fois) {
        zvec::clearUpperHalvesNow();
        w.update();
        ASSERT_TRUE(cederJusquALaPeinture(w)) << "no paint in the yield, round " << fois;
        const bool apres = zvec::upperHalvesInUse();
        if (!w.enUsageApresLeRemplissage)
            GTEST_SKIP() << "the toolkit's solid fill leaves the upper halves clear on this processor";
        EXPECT_FALSE(apres) << "round " << fois;
    }
}

} // namespace
