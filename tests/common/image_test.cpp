// Stored pictures: shown at their own shape, as large as their control
// allows and centred in it, drawn as the drawing's own renderer draws it;
// the picture set last is the one shown; a hidden control holds no drawing.
#include "Controls.h"
#include "Form.h"
#include "TestSupport.h"
#include "Twips.h"

#include <QPainter>
#include <QSvgRenderer>
#include <QTest>
#include <functional>
#include <gtest/gtest.h>

namespace {

QString svgFile(const char *name, const QByteArray &content) { return zt::writeFile(zt::tempFolder(), name, content); }

// A drawing twice as wide as high: a blue ground and a red disc in its middle.
QString wideDrawing()
{
    return svgFile("large.svg", "<svg xmlns='http://www.w3.org/2000/svg' width='40' height='20' viewBox='0 0 20 10'>"
                                "<rect width='20' height='10' fill='#00f'/>"
                                "<circle cx='10' cy='5' r='4' fill='#f00'/></svg>");
}

QString flatDrawing(const char *name, const char *colour)
{
    return svgFile(name, QByteArray("<svg xmlns='http://www.w3.org/2000/svg' viewBox='0 0 10 10'><rect width='10' "
                                    "height='10' fill='") +
                             colour + "'/></svg>");
}

void place(zc::TwipGeometry &g, QRect px)
{
    g.Move(px.x() * zc::twipsPerPixelX(), px.y() * zc::twipsPerPixelY(), px.width() * zc::twipsPerPixelX(),
           px.height() * zc::twipsPerPixelY());
}

// What the window shows, in 32-bit colour.
QImage shown(QWidget &w) { return w.grab().toImage().convertToFormat(QImage::Format_RGB32); }

// The drawing as its renderer draws it at a size, laid on white.
QImage asDrawn(const QString &svg, QSize size)
{
    QImage drawing(size, QImage::Format_ARGB32_Premultiplied);
    drawing.fill(Qt::transparent);
    {
        QPainter p(&drawing);
        p.setRenderHint(QPainter::Antialiasing);
        QSvgRenderer(svg).render(&p, QRectF(QPointF(0, 0), QSizeF(size)));
    }
    QImage ref(size, QImage::Format_RGB32);
    ref.fill(Qt::white);
    QPainter(&ref).drawImage(0, 0, drawing);
    return ref;
}

// The extent of the red pixels along a row or a column through a point.
int redRun(const QImage &img, QPoint through, bool across)
{
    int n = 0;
    const int end = across ? img.width() : img.height();
    for (int i = 0; i < end; ++i) {
        const QColor c = img.pixelColor(across ? i : through.x(), across ? through.y() : i);
        n += c.red() > 200 && c.green() < 60 && c.blue() < 60;
    }
    return n;
}

} // namespace

// On a control of its own shape the drawing fills it; on a wider or a taller
// one it keeps its shape, as large as fits, centred, with the window's ground
// around it; its disc stays round. It is drawn again when the control's size
// changes. Stretched, it fills the whole control.
TEST(Image, ADrawingKeepsItsShapeAndIsCentredInItsControl)
{
    const QString svg = wideDrawing();
    zc::Form form(true);
    form.setBackColor(Qt::white);
    place(form, QRect(0, 0, 400, 300));
    zc::Image image(&form);
    image.setPicture(svg);
    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form, zt::EVENT_WAIT_MS));
    struct Cas
    {
        QRect control, picture; // in the window, pixels
    };
    const Cas cas[] = {
        {QRect(10, 10, 100, 50), QRect(10, 10, 100, 50)},  // its own shape
        {QRect(10, 10, 300, 50), QRect(110, 10, 100, 50)}, // a wide screen's area
        {QRect(10, 10, 60, 90), QRect(10, 40, 60, 30)},    // a tall area
        {QRect(5, 20, 141, 50), QRect(25, 20, 100, 50)},   // centred to the pixel below
    };
    for (const Cas &c : cas) {
        SCOPED_TRACE(testing::Message() << "control " << c.control.width() << 'x' << c.control.height());
        place(image, c.control);
        QCoreApplication::processEvents();
        EXPECT_EQ(image.pictureRect().translated(image.pos()), c.picture);
        const QImage window = shown(form);
        EXPECT_TRUE(zt::sameImage(window.copy(c.picture), asDrawn(svg, c.picture.size())));
        const QPoint middle = c.picture.center();
        EXPECT_EQ(window.pixelColor(middle), QColor(255, 0, 0));
        EXPECT_NEAR(redRun(window, middle, true), redRun(window, middle, false), 1); // round
        // beside the picture, inside the control, the window's ground
        if (c.picture.left() > c.control.left()) {
            EXPECT_EQ(window.pixelColor(c.control.left(), middle.y()), QColor(Qt::white));
        }
        if (c.picture.top() > c.control.top()) {
            EXPECT_EQ(window.pixelColor(middle.x(), c.control.top()), QColor(Qt::white));
        }
    }
    // A picture whose page gives it its box (a diagram drawn for that box)
    // fills the whole control, whatever its own shape.
    image.setStretched(true);
    for (const QRect control : {QRect(10, 10, 300, 50), QRect(10, 10, 60, 90)}) {
        SCOPED_TRACE(testing::Message() << "stretched, control " << control.width() << 'x' << control.height());
        place(image, control);
        QCoreApplication::processEvents();
        EXPECT_EQ(image.pictureRect().translated(image.pos()), control);
        EXPECT_TRUE(zt::sameImage(shown(form).copy(control), asDrawn(svg, control.size())));
    }
    EXPECT_TRUE(image.hasPicture());
    image.setPicture(svgFile("abime.svg", "<svg"));
    EXPECT_FALSE(image.hasPicture());
    EXPECT_TRUE(image.pictureRect().isEmpty());
    image.grab(); // draws nothing, and does not fail
}

// A picture given as an image keeps its shape too, and a border goes round
// the picture, not round the empty sides of the control.
TEST(Image, AnImageKeepsItsShapeAndItsBorderGoesRoundIt)
{
    zc::Form form(true);
    form.setBackColor(Qt::white);
    place(form, QRect(0, 0, 400, 300));
    zc::Image image(&form);
    QImage img(40, 20, QImage::Format_RGB32);
    img.fill(QColor(0, 128, 0));
    image.setPicture(img);
    image.setBorder(true);
    place(image, QRect(10, 10, 300, 50));
    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form, zt::EVENT_WAIT_MS));
    const QImage window = shown(form);
    EXPECT_EQ(image.pictureRect().translated(image.pos()), QRect(110, 10, 100, 50));
    EXPECT_EQ(window.pixelColor(110, 30), QColor(Qt::black)); // the border, left
    EXPECT_EQ(window.pixelColor(209, 30), QColor(Qt::black)); // right
    EXPECT_EQ(window.pixelColor(150, 30), QColor(0, 128, 0));
    EXPECT_EQ(window.pixelColor(10, 30), QColor(Qt::white)); // the control's own edge: no border
    EXPECT_EQ(window.pixelColor(109, 30), QColor(Qt::white));
}

// Set twice, shown between, the control shows the second picture, whichever
// way each was given.
TEST(Image, APictureSetTwiceShowsTheSecond)
{
    const QString bleu = flatDrawing("bleu.svg", "#00f");
    const QString rouge = flatDrawing("rouge.svg", "#f00");
    QImage imgBleue(10, 10, QImage::Format_RGB32), imgRouge(10, 10, QImage::Format_RGB32);
    imgBleue.fill(QColor(0, 0, 255));
    imgRouge.fill(QColor(255, 0, 0));
    zc::Form form(true);
    place(form, QRect(0, 0, 200, 200));
    zc::Image image(&form);
    place(image, QRect(20, 20, 100, 100));
    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form, zt::EVENT_WAIT_MS));
    const std::function<void()> bleus[] = {[&] { image.setPicture(bleu); }, [&] { image.setPicture(imgBleue); }};
    const std::function<void()> rouges[] = {[&] { image.setPicture(rouge); }, [&] { image.setPicture(imgRouge); }};
    for (int b = 0; b < 2; ++b)
        for (int r = 0; r < 2; ++r) {
            SCOPED_TRACE(testing::Message() << "blue " << (b ? "image" : "drawing") << ", red "
                                            << (r ? "image" : "drawing"));
            bleus[b]();
            image.repaint();
            EXPECT_EQ(shown(form).pixelColor(70, 70), QColor(0, 0, 255));
            rouges[r]();
            image.repaint();
            EXPECT_EQ(shown(form).pixelColor(70, 70), QColor(255, 0, 0));
        }
}

// A page closed frees its pictures' drawings; opened again, they are drawn
// again, the same.
TEST(Image, AHiddenPictureHoldsNoDrawing)
{
    const QString svg = wideDrawing();
    zc::Form form(true);
    form.setBackColor(Qt::white);
    place(form, QRect(0, 0, 400, 300));
    zc::PictureBox page(&form);
    page.setBackColor(Qt::white);
    place(page, QRect(0, 0, 400, 300));
    zc::Image image(&page);
    place(image, QRect(10, 10, 200, 100));
    image.setPicture(svg);
    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form, zt::EVENT_WAIT_MS));
    QCoreApplication::processEvents();
    ASSERT_TRUE(image.holdsDrawing());
    const QImage before = shown(form);
    page.setVisible(false); // the page closes
    EXPECT_FALSE(image.holdsDrawing());
    page.setVisible(true);
    QCoreApplication::processEvents();
    EXPECT_TRUE(zt::sameImage(shown(form), before));
    EXPECT_TRUE(image.holdsDrawing());
    image.setVisible(false); // the picture alone
    EXPECT_FALSE(image.holdsDrawing());
}
