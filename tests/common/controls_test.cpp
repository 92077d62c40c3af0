#include "Controls.h"
#include "Fitting.h"
#include "Fonts.h"
#include "Form.h"
#include "TestSupport.h"
#include "Twips.h"

#include <QPainter>
#include <QSvgRenderer>
#include <QTest>
#include <gtest/gtest.h>
#include <vector>

TEST(Twips, FifteenPerPixelAt96Dpi)
{
    EXPECT_DOUBLE_EQ(zc::twipsPerPixelX(), 15.0);
    zt::setScreen(1920, 1080);
    EXPECT_DOUBLE_EQ(zc::screenTwips().width(), 28800.0);
    EXPECT_DOUBLE_EQ(zc::screenTwips().height(), 16200.0);
    // positions beyond 16-bit twips still map back
    EXPECT_EQ(zc::pxX(40000), 2667);
    zt::setScreen(800, 600);
}

TEST(Fonts, DesignFacesMapToLiberation)
{
    EXPECT_EQ(zc::actualFace("Microsoft Sans Serif"), "Liberation Sans");
    EXPECT_EQ(zc::actualFace("MS Sans Serif"), "Liberation Sans");
    EXPECT_EQ(zc::actualFace("Arial"), "Liberation Sans");
    EXPECT_EQ(zc::actualFace("Times New Roman"), "Liberation Serif");
    EXPECT_NEAR(zc::realisedPointSize(zc::designFont("Arial", 10)), 9.75, 0.01);
}

TEST(Label, AutoSizeKeepsLeftAndTop)
{
    zc::Form form(true);
    zc::Label l(&form);
    l.setAutoSize(true);
    l.Move(300, 450);
    l.setFont("Microsoft Sans Serif", 12);
    l.setCaption(" Nouvelle série ");
    double w1 = l.Width();
    l.setCaption(" Nouvelle série plus longue ");
    EXPECT_GT(l.Width(), w1);
    EXPECT_EQ(l.Left(), 300);
    EXPECT_EQ(l.Top(), 450);
    EXPECT_GT(l.Height(), 0);
}

TEST(Fitting, StopsAtOnePoint)
{
    zc::Form form(true);
    zc::Label l(&form);
    l.setAutoSize(true);
    l.setCaption("a caption that never fits");
    int steps = 0;
    int s = zc::AJUSTEMENT_POLICE(l, 14, [&] { ++steps; return false; });
    EXPECT_EQ(s, 1);
    EXPECT_EQ(l.FontSize(), 1);
    EXPECT_LE(steps, 14);
    s = zc::AJUSTEMENT_POLICE(l, 14, [&] { return l.Width() < 2000; });
    EXPECT_GE(s, 1);
    EXPECT_LT(l.Width(), 2000);
}

// The size found is the one that lowering one point at a time from the start
// ends at, for rooms from none to more than the start size takes, on the
// width or the height, with far fewer sizes measured.
TEST(Fitting, EndsWhereLoweringOnePointAtATimeEnds)
{
    zc::Form form(true);
    zc::Label l(&form);
    l.setFont("Arial", 12);
    l.setAutoSize(true);
    l.setCaption(" Modifier le taux des impulsions ");
    const int start = 30;
    std::vector<double> widths, heights;
    for (int s = 1; s <= start; ++s) {
        l.setFontSize(s);
        widths.push_back(l.Width());
        heights.push_back(l.Height());
    }
    const auto oneAtATime = [&](const std::vector<double> &taken, double room) {
        int s = start;
        while (!(taken[s - 1] <= room) && s > 1)
            --s;
        return s;
    };
    for (const auto *taken : {&widths, &heights}) {
        std::vector<double> rooms{0, (*taken)[0] - 1, (*taken)[start - 1], (*taken)[start - 1] + 1};
        for (int s = 1; s <= start; ++s)
            rooms.push_back((*taken)[s - 1] + 0.5);
        for (double room : rooms) {
            int steps = 0;
            const int s = zc::AJUSTEMENT_POLICE(l, start, [&] {
                ++steps;
                return (taken == &widths ? l.Width() : l.Height()) <= room;
            });
            EXPECT_EQ(s, oneAtATime(*taken, room)) << room;
            EXPECT_EQ(l.FontSize(), s);
            EXPECT_EQ(l.Width(), widths[s - 1]);
            EXPECT_LE(steps, 6);
        }
    }
}

TEST(ListBox, ProgramSelectionRunsNoClickAndHeightZeroIsOneRow)
{
    zc::Form form(true);
    zc::ListBox lb(&form);
    lb.setFont("Microsoft Sans Serif", 10);
    int clicks = 0;
    lb.onClick = [&] { ++clicks; };
    lb.AddItem(" 500 ");
    lb.setHeight(0);
    double one = lb.Height();
    EXPECT_GT(one, 0);
    lb.AddItem(" 600 ");
    lb.setListIndex(1);
    EXPECT_EQ(clicks, 0);
    EXPECT_EQ(lb.ListIndex(), 1);
    lb.clickRow(1);
    EXPECT_EQ(clicks, 1);
}

TEST(Surface, KeepsItsPicture)
{
    zc::Form form(true);
    form.Move(0, 0, 3000, 3000);
    form.setBackColor(Qt::white);
    form.surface.Box(150, 150, 600, 600, Qt::red);
    EXPECT_EQ(form.surface.pixelAt(300, 300), QColor(Qt::red));
    form.surface.AutoRedraw = false;
    form.surface.Box(900, 900, 1200, 1200, Qt::blue);
    EXPECT_EQ(form.surface.pixelAt(1000, 1000), QColor(Qt::blue));
    form.surface.AutoRedraw = true;
    form.surface.Cls();
    EXPECT_EQ(form.surface.pixelAt(300, 300), QColor(Qt::white));
    EXPECT_EQ(form.surface.pixelAt(1000, 1000), QColor(Qt::white));
}
