// A drawing surface that keeps its picture between repaints: everything is
// drawn into an image the size of the widget, and paintEvent copies only what
// changed. Coordinates are twips, y growing downwards.
//
// Memory: the picture is one 32-bit image, made the first time something is
// drawn; a surface that is only ever cleared to its back colour (a flat panel)
// holds no image and paints its colour. The transient layer covers only the
// band its drawings took. What the window's start gains from (a screen-sized
// picture in large pages, the first paint in bands) is in FirstPaint.cpp.
#pragma once

#include <QColor>
#include <QFont>
#include <QImage>
#include <QLineF>
#include <QList>
#include <QRegion>
#include <QString>
#include <QWidget>
#include <array>
#include <cstdint>
#include <vector>

namespace zc {

class Surface
{
public:
    explicit Surface(QWidget *owner);

    // The picture follows the owner's size; what was drawn is kept.
    void resizeTo(const QSize &px);

    // Drawing state.
    QColor ForeColor{Qt::black};
    QColor BackColor{Qt::white};
    double CurrentX = 0;
    double CurrentY = 0;
    int DrawWidth = 1;
    // When false, drawing goes to a transient layer over the picture, gone at
    // the next clear (the cursor read-outs draw this way).
    bool AutoRedraw = true;

    void setFont(const QFont &f) { font_ = f; }
    const QFont &font() const { return font_; }

    // Clears both layers to the back colour and puts the print position at 0, 0.
    void Cls();
    void Line(double x1, double y1, double x2, double y2, const QColor &c);
    void Line(double x1, double y1, double x2, double y2) { Line(x1, y1, x2, y2, ForeColor); }
    // Many lines of one colour in one pass of the painter (a trace of one
    // line per sample), each placed as Line places it; ends at the last one.
    void Lines(const QList<QLineF> &twips, const QColor &c);
    // Filled box, outline and inside of one colour, corners included.
    void Box(double x1, double y1, double x2, double y2, const QColor &c);
    void PSet(double x, double y, const QColor &c);
    // Writes text with its top-left corner at the print position. Afterwards
    // the position moves to the start of the next line (newline) or just
    // after the text.
    void Print(const QString &text, bool newline = true);
    // Same as Print, on an opaque box of the back colour.
    void PrintOpaque(const QString &text, const QColor &back, bool newline = true);
    // Wipes a rectangle of the transient layer (the picture under it shows
    // again): a read-out clears its line before writing the next one.
    void ClearTransient(double x1, double y1, double x2, double y2);
    double TextWidth(const QString &text) const;
    double TextHeight(const QString &text = QStringLiteral("A")) const;

    // Paints the damaged part of the owner.
    void paint(QPainter &p, const QRegion &region) const;
    void paint(QPainter &p, const QRect &rect) const;

    // A run that draws thousands of times repaints at the screen's rate, not
    // at each drawing: while repaints are held, the changed rectangles are
    // gathered, and flushRepaint() asks the owner to repaint them at once.
    // Releasing the hold flushes. They are gathered per strip of the width,
    // each strip the box around what changed in it: a run's drawings spread
    // over the window repaint a few small boxes, not the one around them all
    // (bench `Repeinture` of MIRTALE_12's run at 1920 x 1080: 0.18 to 0.61 ms
    // a repaint instead of 0.52 to 1.35 ms, 1 to 4 % of the run at 60
    // repaints a second; four runs of five repetitions, load 5 to 11 on 8
    // cores, other builds running).
    void holdRepaint(bool hold);
    void flushRepaint();

    // The persistent picture at the surface's size (made on demand: the back
    // colour where nothing was drawn).
    const QImage &picture() const;
    // The transient layer at the surface's size, transparent where nothing is.
    QImage transient() const;
    // A number that changes at every drawing, clear and resize: whoever drew
    // last can tell that what it drew is still as it left it.
    std::uint64_t drawings() const { return drawings_; }
    // Whether the surface holds an image (something was drawn since it was made).
    bool holdsImage() const { return !image_.isNull(); }
    // The colour of the composed picture at a point in twips (for tests).
    QColor pixelAt(double x, double y) const;

private:
    // A painter on the layer the drawing goes to, placed so that it draws in
    // the surface's pixels; r is the pixel rectangle the drawing may touch.
    QImage &layerFor(const QRect &r, QPoint &origin);
    // Whether an opaque drawing in c goes straight into the kept picture.
    bool writesDirect(const QColor &c) const;
    bool straightLine(const QPoint &a, const QPoint &b, const QColor &c, int w);
    bool fillDirect(const QRect &r, const QColor &c);
    void writeColumns(std::vector<QRect> &columns, const QColor &c);
    void makeImage() const;
    // Follows the owner's size, also while it is hidden (its resize events
    // then wait until it shows).
    void follow() const;
    void damage(const QRect &r);

    QWidget *owner_;
    QSize size_{0, 0};
    mutable QImage image_;
    QImage overlay_;      // the transient layer over overlayRect_ only
    QRect overlayRect_;
    QFont font_;
    bool hold_ = false;
    static constexpr int STRIPS = 32;
    std::array<QRect, STRIPS> pending_{};
    std::uint64_t drawings_ = 0;
    mutable bool painted_ = false; // painted once already
};

} // namespace zc
