/*
 * Builds the red error panel, 7935 x 3015 twips, with three centred full-width lines at fixed
 * tops, and leaves it hidden; centreOn places it mid-window without scaling.
 */
#include "ErrorPanel.h"

#include <algorithm>

namespace zc {

namespace {
Label *panelLine(PictureBox *panel, double top, const QString &text, const QColor &fore, double points)
{
    auto *l = new Label(panel);
    l->setFont(QStringLiteral("Arial"), points, true);
    l->setBackColor(QColor(255, 0, 0));
    l->setForeColor(fore);
    l->setAlignment(Align::Center);
    l->setCaption(text);
    // Each line is 375 twips high, or the label's line height when that is taller.
    l->Move(0, top, 7935, std::max(375.0, l->lineHeight()));
    return l;
}
} // namespace

ErrorPanel::ErrorPanel(QWidget *parent, const QString &line1, const QString &line2, const QString &line3)
    : PictureBox(parent)
{
    setBackColor(QColor(255, 0, 0));
    Move(0, 0, 7935, 3015);
    DISK_1 = panelLine(this, 360, line1, QColor(255, 255, 255), 20.4);
    DISK_2 = panelLine(this, 1080, line2, QColor(0, 0, 0), 16.2);
    DISK_3 = panelLine(this, 1920, line3, QColor(255, 255, 0), 16.2);
    setVisible(false);
}

void ErrorPanel::centreOn(double windowWidth, double windowHeight)
{
    // A 15360 x 11520 twip window gives left 3712.5 and top 4252.5; a smaller window gives
    // negative offsets.
    setLeft((windowWidth - 7935) / 2);
    setTop((windowHeight - 3015) / 2);
}

} // namespace zc
