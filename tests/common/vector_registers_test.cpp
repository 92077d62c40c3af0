// The upper halves of the wide vector registers at a run's yield: whatever
// left them in use before it (the toolkit's fill of a picture, one 256-bit
// instruction), they are clear after it; switched off, the clearing leaves
// them in use, which shows that the processor's report is read right.
#include "Program.h"
#include "TestSupport.h"
#include "VectorRegisters.h"

#include <gtest/gtest.h>

#include <QImage>
#include <functional>

namespace {

bool enUsage() { return (zc::vectorStateInUse() & zc::UPPER_HALVES) != 0; }

TEST(VectorRegisters, AYieldLeavesTheUpperHalvesClear)
{
    if (!zc::hasUpperHalves() || zc::vectorStateInUse() < 0)
        GTEST_SKIP() << "no 256-bit registers, or the processor cannot tell which are in use";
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
        {"256-bit instruction, then the yield", zc::putUpperHalvesInUse, true, zc::doEvents, false},
        {"picture filled, then the yield", [&] { image.fill(Qt::white); }, true, zc::doEvents, false},
        {"256-bit instruction, then the clearing", zc::putUpperHalvesInUse, true, zc::clearUpperHalves, false},
        {"256-bit instruction, clearing off", zc::putUpperHalvesInUse, false, zc::clearUpperHalves, true},
    };
    for (const Cas &c : cas) {
        zc::setUpperHalvesClearing(c.clearing);
        c.avant();
        c.ensuite();
        const bool apres = enUsage();
        zc::setUpperHalvesClearing(true);
        zc::clearUpperHalves();
        EXPECT_EQ(apres, c.enUsageApres) << c.nom;
    }
}

TEST(VectorRegisters, ClearingIsOnByDefault) { EXPECT_TRUE(zc::upperHalvesClearing()); }

} // namespace
