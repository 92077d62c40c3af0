#include "Numbers.h"

#include <gtest/gtest.h>

TEST(FormatNombre, WritesNumbersAsTheProgramsShowThem)
{
    struct Case { double v; int decimals; const char *shown; } cases[] = {
        {4.8, 2, " 4.8"},     {0.25, 2, " .25"},  {-0.5, 2, "-.5"},     {0, 2, " 0"},
        {11812, 0, " 11812"}, {2.567, 2, " 2.56"}, {-2.567, 2, "-2.56"}, {346.57, 1, " 346.5"},
        {1234567, 0, " 1234567"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(zc::FORMAT_NOMBRE(c.v, c.decimals).toStdString(), c.shown) << c.v;
    EXPECT_EQ(zc::FORMAT_NOMBRE(4.8f).toStdString(), " 4.8");
    EXPECT_EQ(zc::FORMAT_NOMBRE(0.125f).toStdString(), " .125");
    EXPECT_EQ(zc::FORMAT_NOMBRE(-3).toStdString(), "-3");
    EXPECT_EQ(zc::FORMAT_NOMBRE(1000).toStdString(), " 1000");
}

TEST(Rounding, HalvesGoToTheEvenNeighbour)
{
    EXPECT_EQ(zc::arrondi(2.5), 2);
    EXPECT_EQ(zc::arrondi(3.5), 4);
    EXPECT_EQ(zc::arrondi(-2.5), -2);
}

TEST(Palette, ClassicSixteenColours)
{
    EXPECT_EQ(zc::PALETTE_16(0), QColor(0, 0, 0));
    EXPECT_EQ(zc::PALETTE_16(9), QColor(0, 0, 255));
    EXPECT_EQ(zc::PALETTE_16(12), QColor(255, 0, 0));
    EXPECT_EQ(zc::PALETTE_16(15), QColor(255, 255, 255));
}
