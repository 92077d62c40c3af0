// The drawing surface's memory: one 32-bit image made when something is
// drawn, sized to the surface; a panel only ever cleared holds none; the
// transient layer covers the band its drawings took.
#include "Controls.h"
#include "Form.h"
#include "Twips.h"

#include <gtest/gtest.h>

TEST(SurfaceMemory, AFlatPanelHoldsNoImage)
{
    zc::Form form(true);
    form.Move(0, 0, 9000, 6000);
    zc::PictureBox panel(&form);
    panel.Move(300, 300, 6000, 3000);
    panel.setBackColor(QColor(0, 0, 255));
    panel.surface.Cls();
    EXPECT_FALSE(panel.surface.holdsImage());
    EXPECT_EQ(panel.surface.pixelAt(1000, 1000), QColor(0, 0, 255));
    // asked for, its picture is of its colour and size
    EXPECT_EQ(panel.surface.picture().size(), panel.size());
    EXPECT_EQ(panel.surface.picture().pixelColor(10, 10), QColor(0, 0, 255));
}

TEST(SurfaceMemory, ADrawingMakesOne32BitImageOfTheSurfaceSize)
{
    zc::Form form(true);
    form.Move(0, 0, 9000, 6000);
    form.setBackColor(Qt::white);
    EXPECT_FALSE(form.surface.holdsImage());
    form.surface.Line(0, 0, 1500, 1500, Qt::black);
    ASSERT_TRUE(form.surface.holdsImage());
    EXPECT_EQ(form.surface.picture().size(), form.size());
    EXPECT_EQ(form.surface.picture().depth(), 32);
    // a resize keeps what was drawn
    form.Move(0, 0, 12000, 7500);
    EXPECT_EQ(form.surface.picture().size(), form.size());
    EXPECT_EQ(form.surface.pixelAt(750, 750), QColor(Qt::black));
    EXPECT_EQ(form.surface.pixelAt(11000, 7000), QColor(Qt::white));
}

TEST(SurfaceMemory, TheTransientLayerKeepsItsDrawingsAndIsWipedByACls)
{
    zc::Form form(true);
    form.Move(0, 0, 9000, 6000);
    form.setBackColor(Qt::white);
    form.surface.AutoRedraw = false;
    form.surface.Box(600, 600, 900, 900, Qt::red);
    form.surface.Box(6000, 4500, 6300, 4800, Qt::blue);
    form.surface.AutoRedraw = true;
    EXPECT_FALSE(form.surface.holdsImage()); // nothing persistent drawn
    EXPECT_EQ(form.surface.pixelAt(750, 750), QColor(Qt::red));
    EXPECT_EQ(form.surface.pixelAt(6150, 4650), QColor(Qt::blue));
    const QImage t = form.surface.transient();
    EXPECT_EQ(t.size(), form.size());
    EXPECT_EQ(QColor(t.pixel(zc::pxX(750), zc::pxY(750))), QColor(Qt::red));
    form.surface.ClearTransient(0, 0, 3000, 3000);
    EXPECT_EQ(form.surface.pixelAt(750, 750), QColor(Qt::white));
    EXPECT_EQ(form.surface.pixelAt(6150, 4650), QColor(Qt::blue));
    form.surface.Cls();
    EXPECT_EQ(form.surface.pixelAt(6150, 4650), QColor(Qt::white));
}
