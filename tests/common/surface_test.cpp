// The drawing surface: its memory (one 32-bit image made when something is
// drawn, sized to the surface; a panel only ever cleared holds none; the
// transient layer covers the band its drawings took), the painter's pixels
// for the lines and boxes it writes itself, held repaints that cover what
// changed, and the window's first paint, also where the system refuses every
// new thread.
#include "Controls.h"
#include "Form.h"
#include "TestSupport.h"
#include "Twips.h"

#include <gtest/gtest.h>

#include <QPaintEvent>
#include <QPainter>
#include <QScreen>
#include <QTest>
#include <cerrno>
#include <cstddef>
#include <cstdio>
#include <iterator>
#include <system_error>
#include <thread>
#include <vector>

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

// Upright and level lines are written straight into the picture: the same
// pixels as the painter draws, both ends included, whichever way a line
// runs and wherever it leaves the surface; other lines still go through the
// painter.
TEST(SurfaceLines, UprightAndLevelLinesHaveThePaintersPixels)
{
    zc::Form form(true);
    form.Move(0, 0, 64 * zc::twipsPerPixelX(), 48 * zc::twipsPerPixelY());
    form.setBackColor(Qt::white);
    const QColor vert(0, 128, 0);
    struct Cas
    {
        int x1, y1, x2, y2;
    };
    const Cas cas[] = {{10, 5, 10, 30},  {10, 30, 10, 5},   {3, 7, 50, 7},    {50, 7, 3, 7},  {20, 20, 20, 20},
                       {-5, 10, 70, 10}, {30, -9, 30, 60},  {63, 0, 63, 47},  {0, 47, 63, 47}, {-4, -2, -4, 20},
                       {70, 3, 70, 9},   {5, 50, 40, 50},   {12, 40, 33, 11}, {7, 7, 9, 30}};
    for (const Cas &c : cas) {
        SCOPED_TRACE(testing::Message() << c.x1 << ',' << c.y1 << " - " << c.x2 << ',' << c.y2);
        const auto tw = [](int x, int y) { return QPointF(x * zc::twipsPerPixelX(), y * zc::twipsPerPixelY()); };
        form.surface.Cls();
        form.surface.Line(tw(c.x1, c.y1).x(), tw(c.x1, c.y1).y(), tw(c.x2, c.y2).x(), tw(c.x2, c.y2).y(), vert);
        QImage attendu(form.surface.picture().size(), QImage::Format_RGB32);
        attendu.fill(Qt::white);
        {
            QPainter p(&attendu);
            p.setPen(QPen(vert, 1));
            p.drawLine(c.x1, c.y1, c.x2, c.y2);
        }
        EXPECT_TRUE(zt::sameImage(form.surface.picture(), attendu));
        // the same line among others drawn at once
        form.surface.Cls();
        form.surface.Lines({QLineF(tw(c.x1, c.y1), tw(c.x2, c.y2)), QLineF(tw(1, 1), tw(1, 3))}, vert);
        {
            QPainter p(&attendu);
            p.setPen(QPen(vert, 1));
            p.drawLine(1, 1, 1, 3);
        }
        EXPECT_TRUE(zt::sameImage(form.surface.picture(), attendu));
    }
}

// Filled boxes are written straight into the picture too: the painter's
// pixels, wherever a box leaves the surface.
TEST(SurfaceLines, BoxesHaveThePaintersPixels)
{
    zc::Form form(true);
    form.Move(0, 0, 64 * zc::twipsPerPixelX(), 48 * zc::twipsPerPixelY());
    form.setBackColor(Qt::white);
    const QColor bleu(0, 0, 192);
    const auto tx = [](int x) { return x * zc::twipsPerPixelX(); };
    const auto ty = [](int y) { return y * zc::twipsPerPixelY(); };
    const int cas[][4] = {{5, 5, 20, 30}, {20, 30, 5, 5}, {-8, 10, 12, 70}, {60, 40, 90, 90}, {7, 7, 7, 7}, {70, 2, 80, 9}};
    for (const auto &c : cas) {
        SCOPED_TRACE(testing::Message() << c[0] << ',' << c[1] << " - " << c[2] << ',' << c[3]);
        form.surface.Cls();
        form.surface.Box(tx(c[0]), ty(c[1]), tx(c[2]), ty(c[3]), bleu);
        QImage attendu(form.surface.picture().size(), QImage::Format_RGB32);
        attendu.fill(Qt::white);
        {
            QPainter p(&attendu);
            p.fillRect(QRect(QPoint(std::min(c[0], c[2]), std::min(c[1], c[3])),
                             QPoint(std::max(c[0], c[2]), std::max(c[1], c[3]))),
                       bleu);
        }
        EXPECT_TRUE(zt::sameImage(form.surface.picture(), attendu));
    }
}

// The window's first paint is written onto the window's own picture in
// bands, by a few threads, flat or from its kept picture; later paints by the
// plain code: what the window shows is what the painter would have drawn,
// the children over it included.
TEST(SurfaceFlatFill, TheWindowShowsItsColourAndItsChildren)
{
    zc::Form form(true);
    form.setWindowFlags(Qt::Window | Qt::FramelessWindowHint);
    form.Move(0, 0, 1400 * zc::twipsPerPixelX(), 900 * zc::twipsPerPixelY());
    form.setBackColor(QColor(128, 255, 128));
    zc::PictureBox panel(&form);
    panel.Move(300 * zc::twipsPerPixelX(), 200 * zc::twipsPerPixelY(), 500 * zc::twipsPerPixelX(),
               400 * zc::twipsPerPixelY());
    panel.setBackColor(QColor(192, 192, 255));
    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form, zt::EVENT_WAIT_MS));
    QCoreApplication::processEvents();
    const QImage shown = form.screen()->grabWindow(form.winId()).toImage().convertToFormat(QImage::Format_RGB32);
    ASSERT_EQ(shown.size(), QSize(1400, 900));
    const QImage drawn = form.grab().toImage().convertToFormat(QImage::Format_RGB32);
    EXPECT_TRUE(zt::sameImage(shown, drawn));
    EXPECT_EQ(shown.pixelColor(10, 10), QColor(128, 255, 128));
    EXPECT_EQ(shown.pixelColor(1399, 899), QColor(128, 255, 128));
    EXPECT_EQ(shown.pixelColor(310, 210), QColor(192, 192, 255));
    EXPECT_EQ(shown.pixelColor(299, 210), QColor(128, 255, 128));

    // drawn on: the kept picture, copied
    form.surface.Box(100 * zc::twipsPerPixelX(), 700 * zc::twipsPerPixelY(), 1300 * zc::twipsPerPixelX(),
                     850 * zc::twipsPerPixelY(), QColor(255, 0, 0));
    form.surface.Line(0, 0, 1399 * zc::twipsPerPixelX(), 899 * zc::twipsPerPixelY(), QColor(0, 0, 255));
    ASSERT_TRUE(form.surface.holdsImage());
    form.repaint();
    QCoreApplication::processEvents();
    const QImage shown2 = form.screen()->grabWindow(form.winId()).toImage().convertToFormat(QImage::Format_RGB32);
    EXPECT_TRUE(zt::sameImage(shown2, form.grab().toImage().convertToFormat(QImage::Format_RGB32)));
    EXPECT_EQ(shown2.pixelColor(700, 800), QColor(255, 0, 0));
    EXPECT_EQ(shown2.pixelColor(310, 210), QColor(192, 192, 255));
}

// Where the system refuses new threads, a window of a screen's size with a
// kept picture comes up as it does otherwise: its first paint is written on
// the one thread, the picture's pixels. (Qt's own drawing of large shapes and
// of images under a clip waits for threads of its own pool: the window here
// has no children.)
TEST(SurfaceFlatFill, AWindowComesUpWhereNoThreadCanStart)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            if (!zt::refuseThreads() || !zt::threadsRefused())
                std::_Exit(2);
            zc::Form form(true);
            form.setWindowFlags(Qt::Window | Qt::FramelessWindowHint);
            form.Move(0, 0, 1024 * zc::twipsPerPixelX(), 768 * zc::twipsPerPixelY());
            form.setBackColor(QColor(128, 255, 128));
            form.surface.Box(0, 0, 500 * zc::twipsPerPixelX(), 700 * zc::twipsPerPixelY(), QColor(0, 0, 255));
            QImage attendu(1024, 768, QImage::Format_RGB32);
            attendu.fill(QColor(128, 255, 128));
            QPainter(&attendu).fillRect(QRect(QPoint(0, 0), QPoint(500, 700)), QColor(0, 0, 255));
            form.show();
            if (!QTest::qWaitForWindowExposed(&form, zt::EVENT_WAIT_MS))
                std::_Exit(3);
            QCoreApplication::processEvents();
            const QImage shown =
                form.screen()->grabWindow(form.winId()).toImage().convertToFormat(QImage::Format_RGB32);
            const ::testing::AssertionResult pareil = zt::sameImage(shown, attendu);
            if (!pareil)
                std::fprintf(stderr, "%s\n", pareil.message());
            std::_Exit(pareil ? 0 : 4);
        },
        testing::ExitedWithCode(0), "");
}

// The window's icon is given once the window has been painted.
TEST(FormIcon, TheIconComesWithTheFirstPaint)
{
    const QString dir = zt::tempFolder();
    const QString svg = zt::writeFile(dir, "icone.svg",
                                      "<svg xmlns='http://www.w3.org/2000/svg' width='16' height='16'>"
                                      "<rect width='16' height='16' fill='#00f'/></svg>");
    zc::Form form(true);
    form.Move(0, 0, 200 * zc::twipsPerPixelX(), 100 * zc::twipsPerPixelY());
    form.setIconPicture(svg);
    EXPECT_TRUE(form.windowIcon().isNull());
    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form, zt::EVENT_WAIT_MS));
    QTRY_VERIFY_WITH_TIMEOUT(!form.windowIcon().pixmap(16).isNull(), zt::EVENT_WAIT_MS);
    EXPECT_EQ(form.windowIcon().pixmap(16).toImage().pixelColor(8, 8), QColor(0, 0, 255));
}

// Drawings made while repaints are held are repainted together when they are
// let go: the small boxes that changed, each shown, not the box around all of
// them (a run drawing bars across the window repaints little).
TEST(SurfaceHeldRepaints, OnlyWhatChangedIsRepaintedAndShown)
{
    zc::Form form(true);
    form.setWindowFlags(Qt::Window | Qt::FramelessWindowHint);
    form.Move(0, 0, 1200 * zc::twipsPerPixelX(), 800 * zc::twipsPerPixelY());
    form.setBackColor(Qt::white);
    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form, zt::EVENT_WAIT_MS));
    QCoreApplication::processEvents();

    QRegion repeinte;
    struct Espion : QObject
    {
        QRegion &r;
        explicit Espion(QRegion &region) : r(region) {}
        bool eventFilter(QObject *, QEvent *e) override
        {
            if (e->type() == QEvent::Paint)
                r += static_cast<QPaintEvent *>(e)->region();
            return false;
        }
    } espion(repeinte);
    form.installEventFilter(&espion);

    auto boite = [&](int x, int y, const QColor &c) {
        form.surface.Box(x * zc::twipsPerPixelX(), y * zc::twipsPerPixelY(), (x + 4) * zc::twipsPerPixelX(),
                         (y + 4) * zc::twipsPerPixelY(), c);
    };
    form.surface.holdRepaint(true);
    boite(50, 50, QColor(255, 0, 0));
    boite(1100, 700, QColor(0, 0, 255));
    boite(1104, 690, QColor(0, 0, 255));
    QCoreApplication::processEvents();
    EXPECT_TRUE(repeinte.isEmpty()); // held
    form.surface.flushRepaint();
    QCoreApplication::processEvents();
    EXPECT_TRUE(repeinte.contains(QPoint(52, 52)));
    EXPECT_TRUE(repeinte.contains(QPoint(1102, 702)));
    EXPECT_TRUE(repeinte.contains(QPoint(1106, 692)));
    EXPECT_FALSE(repeinte.contains(QPoint(600, 400)));
    long long aire = 0;
    for (const QRect &r : repeinte)
        aire += static_cast<long long>(r.width()) * r.height();
    EXPECT_LT(aire, 2000);
    const QImage shown = form.screen()->grabWindow(form.winId()).toImage().convertToFormat(QImage::Format_RGB32);
    EXPECT_EQ(shown.pixelColor(52, 52), QColor(255, 0, 0));
    EXPECT_EQ(shown.pixelColor(1102, 702), QColor(0, 0, 255));
    EXPECT_EQ(shown.pixelColor(600, 400), QColor(Qt::white));
    form.surface.holdRepaint(false);
    form.removeEventFilter(&espion);
}
