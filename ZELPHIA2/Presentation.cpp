// The white presentation panel: the suite in one line, then each simulator
// as a red name line with its black description on the same line.
#include "ZELPHIA2_form.h"

#include "Texts.h"
#include "Twips.h"

#include <algorithm>

#include <cmath>

using namespace zelphia2;

void ZELPHIA2_form::PRESENTATION()
{
    const double f = std::floor(8.f * ECHVERTI_S);
    const std::pair<zc::Label *, const char *> lines[] = {
        {Label1, TEXTE_LABEL1}, {Label2, TEXTE_LABEL2}, {Label3, TEXTE_LABEL3},
        {Label4, TEXTE_LABEL4}, {Label5, TEXTE_LABEL5}, {Label6, TEXTE_LABEL6},
        {Label7, TEXTE_LABEL7}, {Label8, TEXTE_LABEL8}, {Label15, TEXTE_LABEL15},
    };
    for (const auto &[label, text] : lines) {
        label->setFontSize(f);
        label->setCaption(QString::fromUtf8(text));
        label->setVisible(true);
    }

    // 1. The panel starts one quit-label height under the title bar.
    placePanel(BLANCS->Left(), Picture1->Top() + Picture1->Height() + FIN->Height(), BLANCS->Width(),
               BLANCS->Height());

    // 2. The lines stand two line heights apart; the descriptions start at
    // one left edge, the width of the " PELDRIN " name line.
    Label1->Move(0, Label1->Height());
    Label2->Move(Label2->Height(), Label1->Top() + 2 * Label2->Height());
    Label3->Move(0, Label2->Top() + 2 * Label2->Height());
    Label4->Move(Label5->Width(), Label3->Top());
    Label5->Move(0, Label4->Top() + 2 * Label4->Height());
    Label6->Move(Label5->Width(), Label5->Top());
    Label7->Move(0, Label6->Top() + 2 * Label6->Height());
    Label8->Move(Label5->Width(), Label7->Top());
    Label15->Move(0, Label8->Top() + 2 * Label8->Height());

    // 3. As wide as the first description reaches, centred on the screen;
    // the first and last lines take its width so that their texts are centred.
    const double width = Label4->Left() + Label4->Width();
    const double height = Label15->Top() + 2 * Label15->Height();
    placePanel((Width() - width) / 2, BLANCS->Top(), width, height);
    Label1->setWidth(width);
    Label15->setWidth(width);
}

// The panel's size includes its one-pixel border; the lines are placed
// inside it, the border around them.
void ZELPHIA2_form::placePanel(double left, double top, double width, double height)
{
    BLANCS->Move(left, top, width, height);
    const double bx = zc::twX(1), by = zc::twY(1);
    BLANCS_inside->Move(bx, by, std::max(0.0, width - 2 * bx), std::max(0.0, height - 2 * by));
}

void ZELPHIA2_form::INVISIBLE()
{
    for (int i = 1; i <= 30; ++i)
        Labels[i]->setVisible(false);
}
