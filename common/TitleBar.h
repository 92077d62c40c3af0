// The title bar across the top of a simulator's window: the program's icon
// at the left, the title in the room between the icon and the quit label,
// and the quit label "  Quitter  ", white on red, at the right; built and
// laid out the same way by ORVANE_12 and MIRTALE_12.
#pragma once

#include "Controls.h"

#include <QString>

namespace zc {

struct TitleBar
{
    PictureBox *bar = nullptr;
    Image *icon = nullptr;
    Label *title = nullptr;
    Label *quit = nullptr;

    // The four controls on `window`, in this order: the light mauve bar; the
    // icon showing `iconPicture`; the title in bold Times New Roman of
    // `titlePoints`, dark blue on the bar's colour, centred, sized to its
    // caption; the quit label in `quitFace` of `quitPoints`, centred, sized
    // to its caption.
    static TitleBar create(QWidget *window, const QString &iconPicture, double titlePoints, const QString &quitFace,
                           double quitPoints, bool quitBold);

    // The bar at the window's top left, `width` by `height`; the icon a
    // square 0.9 of that height, a tenth of its side from the left edge,
    // centred in the height.
    void placeBar(double width, double height) const;
    // The quit label at the right end, one of its own heights from the edge,
    // centred in the bar's height.
    void placeQuit() const;
    // The title's font from `startPoints` down one point at a time while its
    // caption is wider than the room between the icon and the quit label;
    // the title then takes the whole room, centred in the bar's height.
    void fitTitle(int startPoints) const;
};

} // namespace zc
