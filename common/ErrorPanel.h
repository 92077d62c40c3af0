// The red panel shown when the interval data file cannot be read: three
// centred lines, laid out in twips (the panel is not scaled with the screen).
#pragma once

#include "Controls.h"

namespace zc {

class ErrorPanel : public PictureBox
{
public:
    ErrorPanel(QWidget *parent, const QString &line1, const QString &line2, const QString &line3);

    // Centres the 7935 x 3015 panel on a window of the given size in twips.
    void centreOn(double windowWidth, double windowHeight);

    Label *DISK_1;
    Label *DISK_2;
    Label *DISK_3;
};

} // namespace zc
