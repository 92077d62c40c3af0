// The window started as the program starts it (the shell's fixture), on a
// screen of 1024 x 768 pixels, with what the tests of the signal chain's
// screens read on it: texts written on the picture.
#pragma once

#include "MirtaleFixture.h"
#include "Numbers.h"
#include "Program.h"
#include "solbeq/TexteEcrit.h"

namespace chainetest {

using mirtest::visible;

// Whether a text stands written in the window's drawing font.
inline ::testing::AssertionResult ecrit(MIRTALE &f, double x, double y, const QString &texte, int couleur)
{
    return zt_solbeq::ecrit(f.surface, x, y, texte, zc::PALETTE_16(couleur), f.FontName(), f.FontSize());
}

} // namespace chainetest

class ChaineFenetre : public MirtaleTest
{
protected:
    void SetUp() override
    {
        MirtaleTest::SetUp();
        zt::setScreen(1024, 768);
    }
};
