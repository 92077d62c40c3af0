// The window of a program: one top-level widget that fills the screen, with a
// drawing surface that keeps its picture and mouse events in twips.
#pragma once

#include "Controls.h"
#include "Surface.h"

#include <QWidget>

namespace zc {

class Form : public QWidget, public TwipGeometry, public FontProps
{
public:
    // frameless: no caption bar nor border (ORVANE_12); the others have a
    // fixed border and a caption without close and maximise boxes.
    explicit Form(bool frameless);

    Surface surface;

    void setBackColor(const QColor &c);
    QColor BackColor() const { return surface.BackColor; }
    void setFont(const QString &name, double pt, bool bold = false, bool italic = false);
    void setCaption(const QString &c) { setWindowTitle(c); }
    QString Caption() const { return windowTitle(); }

    // Places the window at (0, 0) with the size of the screen in twips.
    void fillScreen();

    ClickHandler onClick;
    MouseHandler onMouseDown, onMouseUp, onMouseMove;

protected:
    void paintEvent(QPaintEvent *e) override;
    void resizeEvent(QResizeEvent *e) override;
    void mousePressEvent(QMouseEvent *e) override;
    void mouseReleaseEvent(QMouseEvent *e) override;
    void mouseMoveEvent(QMouseEvent *e) override;

private:
    bool pressed_ = false;
};

} // namespace zc
