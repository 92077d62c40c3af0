// The three program icons with their captions: equal widths, three equal
// gaps between two equal margins, each caption right under its icon.
#include "ZELPHIA2_form.h"

#include "Texts.h"

#include <cmath>

using namespace zelphia2;

void ZELPHIA2_form::ICONES()
{
    const double f = std::floor(8.f * ECHVERTI_S);

    // 1. The " PELDRIN " caption gives the width of every icon and caption.
    SOLBEQ_label->setFontSize(f);
    SOLBEQ_label->setCaption(QString::fromUtf8(TEXTE_SOLBEQ_LABEL));
    const double w = SOLBEQ_label->Width();

    // 2. Icons.
    const double top = BLANCS->Top() + BLANCS->Height() + 2 * Label1->Height();
    const double height = static_cast<double>(1500.f * ECHVERTI_S);
    const double g = (Width() - 3 * w) / 4;
    ORVANE_Image->Move(g, top, w, height);
    SOLBEQ_Image->Move(2 * g + w, top, w, height);
    MIRTALE_Imagel->Move(3 * g + 2 * w, top, w, height);
    for (zc::Image *i : {ORVANE_Image, SOLBEQ_Image, MIRTALE_Imagel})
        i->setVisible(true);

    // 3. Captions under the icons.
    const std::pair<zc::Label *, const char *> captions[] = {
        {ORVANE_label, TEXTE_ORVANE_LABEL}, {SOLBEQ_label, TEXTE_SOLBEQ_LABEL}, {MIRTALE_label, TEXTE_MIRTALE_LABEL}};
    const zc::Image *icons[] = {ORVANE_Image, SOLBEQ_Image, MIRTALE_Imagel};
    for (int i = 0; i < 3; ++i) {
        zc::Label *l = captions[i].first;
        l->setFontSize(f);
        l->setCaption(QString::fromUtf8(captions[i].second));
        l->setWidth(w);
        l->Move(icons[i]->Left(), icons[i]->Top() + icons[i]->Height());
        l->setVisible(true);
    }

    // 4. Tooltips.
    ORVANE_Image->setToolTip(QString::fromUtf8(BULLE_ORVANE));
    ORVANE_label->setToolTip(QString::fromUtf8(BULLE_ORVANE));
    SOLBEQ_Image->setToolTip(QString::fromUtf8(BULLE_PELDRIN));
    SOLBEQ_label->setToolTip(QString::fromUtf8(BULLE_PELDRIN));
    MIRTALE_Imagel->setToolTip(QString::fromUtf8(BULLE_MIRTALE));
    MIRTALE_label->setToolTip(QString::fromUtf8(BULLE_MIRTALE));
}
