/*
 * Keeps numbered page line labels in a map ordered by number, and provides free functions that
 * set, measure and place those labels. create builds each label, puts it in its start-up state and
 * adds it to the pool; bind and hideAll then act on every pooled line, and shownNumbers reads
 * their own visibility in number order. The layout helpers turn on auto-size before they set a
 * caption, so the Width they read back fits that caption.
 */
#include "TextPage.h"

#include "Numbers.h"

namespace zc {

std::vector<Label *> PageLines::create(QWidget *panel, int first, int last, const QString &tooltip)
{
    std::vector<Label *> made;
    for (int n = first; n <= last; ++n) {
        auto *l = new Label(panel);
        l->setObjectName(QStringLiteral("Label%1").arg(n));
        preparePageLine(l, tooltip);
        // A number already in the pool is taken over by the new label.
        adopt(n, l);
        made.push_back(l);
    }
    return made;
}

void PageLines::adopt(int number, Label *line)
{
    if (line)
        lines_[number] = line;
}

Label *PageLines::line(int number) const
{
    auto it = lines_.find(number);
    return it == lines_.end() ? nullptr : it->second;
}

void PageLines::bind(const std::function<void(int number)> &click) const
{
    for (const auto &[n, l] : lines_) {
        l->setFontName(kPageFace);
        l->setAutoSize(true);
        // The number is captured by value, so each line's click reports its own number, and each
        // lambda holds its own copy of click.
        l->onClick = [click, number = n] { click(number); };
    }
}

void PageLines::hideAll() const
{
    for (const auto &[n, l] : lines_)
        l->setVisible(false);
}

std::vector<int> PageLines::shownNumbers() const
{
    std::vector<int> shown;
    for (const auto &[n, l] : lines_)
        if (l->Visible())
            shown.push_back(n);
    return shown;
}

void preparePageLine(Label *line, const QString &tooltip)
{
    line->setFont(kPageFace, line->FontSize(), false, false);
    line->setAutoSize(true);
    line->setAlignment(Align::Left);
    line->setBackColor(page::kWhite);
    line->setForeColor(page::kBlack);
    line->setToolTip(tooltip);
    line->setVisible(false);
}

double setRuler(Label *ruler, double points, const QString &text)
{
    ruler->setAutoSize(true);
    ruler->setFontSize(points);
    ruler->setCaption(text);
    // Width is read only after the size and caption are set, so it measures the text at the new
    // size.
    return ruler->Width();
}

int realisedPoints(const FontProps &label)
{
    return static_cast<int>(arrondi(label.RealisedFontSize()));
}

// With previous at Top 1000 and Height 240, n = 2 gives 1480.
double below(const Label *previous, double n) { return previous->Top() + n * previous->Height(); }

void setLine(Label *line, const QString &caption, double points, double left, double top,
             const QColor &fore, bool italic, const QColor &back)
{
    line->setAutoSize(true);
    line->setFont(line->FontName(), points, false, italic);
    line->setCaption(caption);
    line->setAlignment(Align::Left);
    line->setBackColor(back);
    line->setForeColor(fore);
    line->Move(left, top);
    line->setVisible(true);
}

void setBox(Label *line, double width, Align align)
{
    line->setWidth(width);
    line->setAlignment(align);
}

double centredLeft(const Label *line, double width) { return (width - line->Width()) / 2.0; }

void placePanel(TwipGeometry &panel, double width, double height, double windowWidth, double top)
{
    panel.Move((windowWidth - width) / 2.0, top, width, height);
}

double alignOnColumn(Label *line, const QString &head, const QString &full, double column)
{
    line->setAutoSize(true);
    line->setCaption(head);
    const double headWidth = line->Width();
    // With column 3000 and a head 1200 wide, Left becomes 1800; the full caption then grows to the
    // right of that Left.
    line->setLeft(column - headWidth);
    line->setCaption(full);
    return headWidth;
}

std::pair<double, double> textExtent(const Label *line)
{
    const double text = line->measureWidth(line->Caption());
    const double left = line->Left(), box = line->Width();
    switch (line->Alignment()) {
    // With Left 0, a box 5000 wide and text 3000 wide, the text spans 1000 to 4000.
    case Align::Center: {
        const double start = left + (box - text) / 2.0;
        return {start, start + text};
    }
    case Align::Right:
        return {left + box - text, left + box};
    case Align::Left:
        break;
    }
    return {left, left + text};
}

} // namespace zc
