// The PNG writer of the saved and copied pictures (MeasuresMenu::picturePng)
// on its own, apart from the menu.
#include "MeasuresMenu.h"
#include "TestSupport.h"

#include <QImage>
#include <QPainter>
#include <gtest/gtest.h>

#include <functional>
#include <vector>

namespace {

// The PNG writer on pictures of every kind: read back by the toolkit's
// reader (libpng, which checks every chunk's CRC and the data's Adler-32),
// pixel for pixel.
TEST(PicturePng, ReadBackPixelForPixel)
{
    struct Picture
    {
        const char *name;
        QImage image;
    };
    std::vector<Picture> pictures;
    auto filled = [](int w, int h, const std::function<QRgb(int, int)> &colour) {
        QImage im(w, h, QImage::Format_RGB32);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                im.setPixel(x, y, colour(x, y));
        return im;
    };
    quint32 seed = 12345;
    auto noise = [&seed](int, int) {
        seed = seed * 1103515245u + 12345u;
        return QRgb(0xff000000u | (seed >> 8));
    };
    pictures.push_back({"one pixel", filled(1, 1, [](int, int) { return qRgb(1, 2, 3); })});
    pictures.push_back({"one column", filled(1, 50, [](int, int y) { return qRgb(y, 255 - y, y * 3); })});
    pictures.push_back({"one row", filled(700, 1, [](int x, int) { return qRgb(x % 7, x % 7, x % 7); })});
    pictures.push_back({"flat", filled(300, 200, [](int, int) { return qRgb(230, 200, 255); })});
    pictures.push_back({"noise", filled(257, 131, noise)});
    pictures.push_back({"bands and repeats", filled(1001, 97, [](int x, int y) {
                            return (x / 13 + y / 5) % 3 ? qRgb(0, 0, 0) : qRgb(255, (x * y) % 256, 0);
                        })});
    pictures.push_back({"gradient", filled(640, 480, [](int x, int y) { return qRgb(x % 256, y % 256, (x + y) % 256); })});
    QImage window(1920, 1080, QImage::Format_RGB32);
    window.fill(Qt::white);
    {
        QPainter p(&window);
        p.fillRect(0, 0, 1920, 60, QColor(230, 200, 255));
        for (int i = 0; i < 30; ++i)
            p.drawText(120, 130 + 28 * i, QStringLiteral("%1. Relevez le comptage en fonction de la H.T.").arg(i));
        p.setPen(Qt::green);
        for (int x = 1000; x < 1900; ++x)
            p.drawLine(x, 900, x, 900 - (x * 7919) % 500);
    }
    pictures.push_back({"a window", window});
    pictures.push_back({"ARGB, opaque", filled(33, 17, noise).convertToFormat(QImage::Format_ARGB32)});
    pictures.push_back({"RGB888", filled(33, 17, noise).convertToFormat(QImage::Format_RGB888)});
    for (const Picture &p : pictures) {
        SCOPED_TRACE(p.name);
        const QByteArray png = zc::MeasuresMenu::picturePng(p.image);
        QImage read;
        ASSERT_TRUE(read.loadFromData(png, "PNG"));
        EXPECT_TRUE(zt::sameImage(read.convertToFormat(QImage::Format_RGB32),
                                  p.image.convertToFormat(QImage::Format_RGB32)));
    }
}

} // namespace
