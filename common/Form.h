// The window of a program: one top-level widget that fills the screen, with a
// drawing surface that keeps its picture and mouse events in twips.
#pragma once

#include "Controls.h"

namespace zc {

class Form : public DrawingArea
{
public:
    // frameless: no caption bar nor border (ORVANE_12); the others have a
    // fixed border and a caption without close and maximise boxes.
    explicit Form(bool frameless);

    void setCaption(const QString &c) { setWindowTitle(c); }
    QString Caption() const { return windowTitle(); }

    // Places the window at (0, 0) with the size of the screen in twips.
    void fillScreen();
};

} // namespace zc
