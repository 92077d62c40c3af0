// Text pages: numbered line labels on a white panel hung on an overlay under
// the title bar. A hidden ruler line holding the page's widest sentence gives
// the page width; the title and the lines are stacked one under the other and
// the panel is centred across the window.
//
// What is here is what every program's pages do the same way: the pool of
// line labels, measuring the ruler, reading back the font size the toolkit
// really applied, stacking, centring, and the two colon-aligned lines of the
// about page. Each program keeps its own sizes, colours, title place, panel
// top, reset and closing rule, and its page contents.
#pragma once

#include "Controls.h"

#include <QColor>
#include <QString>
#include <functional>
#include <map>
#include <utility>
#include <vector>

namespace zc {

// The colours of the pages.
namespace page {
inline const QColor kMagenta{255, 0, 255}; // titles, key statements
inline const QColor kBlack{0, 0, 0};       // running text
inline const QColor kBlue{0, 0, 255};      // command names, headings; the overlay
inline const QColor kOrange{255, 128, 0};  // remarks
inline const QColor kWhite{255, 255, 255}; // the panel, the lines' back colour
} // namespace page

// The design face of every page line.
inline const QString kPageFace = QStringLiteral("Microsoft Sans Serif");

// The numbered line labels of a page panel ("Label1" .. "Label30" ...).
class PageLines
{
public:
    // Creates the lines numbered first .. last on the panel, each in its
    // start-up state (preparePageLine), and returns them in number order.
    std::vector<Label *> create(QWidget *panel, int first, int last, const QString &tooltip);
    // Takes a label made elsewhere into the pool under its number.
    void adopt(int number, Label *line);

    Label *line(int number) const; // nullptr when there is no such line
    const std::map<int, Label *> &all() const { return lines_; }

    // Every line of the pool in the page face, sized to its caption, with a
    // click that calls click(its number).
    void bind(const std::function<void(int number)> &click) const;

    // Hides every line of the pool.
    void hideAll() const;
    // The numbers of the lines that are shown (their own flag), in order.
    std::vector<int> shownNumbers() const;

private:
    std::map<int, Label *> lines_;
};

// A page line's start-up state: the page face at a regular weight, one line
// that sizes itself to its caption, left-aligned, white back, hidden.
void preparePageLine(Label *line, const QString &tooltip);

// Gives the ruler its font size, then its text, and returns its auto-sized
// width: the page width W. The ruler is left as it is shown or hidden.
double setRuler(Label *ruler, double points, const QString &text);

// The font size the toolkit applied to a label, rounded to a whole point,
// a half to the even neighbour (10 pt is applied as 9.75 pt at 96 DPI: 10).
int realisedPoints(const FontProps &label);

// The Top of a line n line-heights under `previous` (n = 1: directly under it,
// n = 2: after one blank line).
double below(const Label *previous, double n = 1.0);

// Writes one page line and shows it: caption, size and italics (so that it
// sizes itself), left-aligned, colours, Left and Top.
void setLine(Label *line, const QString &caption, double points, double left, double top,
             const QColor &fore, bool italic = false, const QColor &back = page::kWhite);

// Gives a line a box `width` wide with its text aligned in it (a title or a
// statement centred over the page, a left-aligned line as wide as the page).
void setBox(Label *line, double width, Align align);

// The Left that centres a line of its own width on a page `width` wide.
double centredLeft(const Label *line, double width);

// Places the page panel: `width` wide, centred across a window `windowWidth`
// wide (so cut on both sides when wider), at `top`, `height` high.
void placePanel(TwipGeometry &panel, double width, double height, double windowWidth, double top);

// The about page's two lines: the line gets `head` (up to its colon) to
// measure it, stands so that the head ends at `column`, then gets `full`.
// Returns the width the head measured.
double alignOnColumn(Label *line, const QString &head, const QString &full, double column);

// Where the text of a line lies across its panel: its left and right ends,
// from the box, the alignment and the caption's width.
std::pair<double, double> textExtent(const Label *line);

} // namespace zc
