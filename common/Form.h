// The window of a program: one top-level widget that fills the screen, with a
// drawing surface that keeps its picture and mouse events in twips.
//
// Closing the window from outside (the window manager's close button, Alt+F4,
// a close from the desktop) ends the program at once through endProgram(),
// as its own quit command does, whatever runs: a run that yields to events
// never goes on in a hidden window. Nothing to bind: every window built on
// Form behaves so.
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

    // The window's icon, from a stored picture, given once the window has
    // been painted the first time: the icon engine it needs is loaded after
    // the window shows, not on the way to it.
    void setIconPicture(const QString &resourcePath);

protected:
    void closeEvent(QCloseEvent *e) override;
    void paintEvent(QPaintEvent *e) override;

private:
    QString iconPicture_;
};

} // namespace zc
