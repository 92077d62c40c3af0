// The title bar of ORVANE_12 and MIRTALE_12: its controls and their places.
#include "TitleBar.h"

#include "Fitting.h"

namespace zc {

namespace {
const QColor MAUVE_CLAIR(192, 192, 255);
const QColor BLEU_TITRE(0, 0, 192);
const QColor ROUGE(255, 0, 0);
} // namespace

// Only builds and styles the controls; placeBar, placeQuit and fitTitle must then run in that
// order, each reading what the one before placed.
TitleBar TitleBar::create(QWidget *window, const QString &iconPicture, double titlePoints, const QString &quitFace,
                          double quitPoints, bool quitBold)
{
    TitleBar t;
    t.bar = new PictureBox(window);
    t.bar->setBackColor(MAUVE_CLAIR);
    t.icon = new Image(t.bar);
    t.icon->setPicture(iconPicture);
    t.title = new Label(t.bar);
    t.title->setFont(QStringLiteral("Times New Roman"), titlePoints, true);
    t.title->setForeColor(BLEU_TITRE);
    t.title->setBackColor(MAUVE_CLAIR);
    t.title->setAlignment(Align::Center);
    t.title->setAutoSize(true);
    t.quit = new Label(t.bar);
    t.quit->setFont(quitFace, quitPoints, quitBold);
    t.quit->setForeColor(Qt::white);
    t.quit->setBackColor(ROUGE);
    t.quit->setAlignment(Align::Center);
    t.quit->setAutoSize(true);
    t.quit->setCaption(QStringLiteral("  Quitter  "));
    return t;
}

void TitleBar::placeBar(double width, double height) const
{
    bar->Move(0, 0, width, height);
    // With a bar 600 high, the icon is 540 square, 54 from the left edge and 30 from the top.
    const double side = 0.9 * height;
    icon->Move(side / 10, (height - side) / 2, side, side);
}

void TitleBar::placeQuit() const
{
    // Reads the bar's width and height, so placeBar must run first; the quit label's size comes
    // from its auto-sized caption.
    quit->Move(bar->Width() - quit->Width() - quit->Height(), (bar->Height() - quit->Height()) / 2);
}

void TitleBar::fitTitle(int startPoints) const
{
    float room = 0;
    AJUSTEMENT_POLICE(*title, startPoints, [&] {
        // Reads the quit label's left edge, so placeQuit must have run; room is captured by
        // reference so its last value outlives the fitting.
        room = static_cast<float>(quit->Left() - icon->Width() - icon->Left());
        return !(room < title->Width());
    });
    // Set after fitting, so the width is the last room measured.
    title->setWidth(room);
    title->Move(icon->Left() + icon->Width(), (bar->Height() - title->Height()) / 2);
}

} // namespace zc
