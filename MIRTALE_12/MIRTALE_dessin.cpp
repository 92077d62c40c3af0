// What the chain's screens share to draw: the text line of the window, the
// measure of a text, a text placed at its top-left corner, and positions kept
// within reach of the drawing whatever the signal holds.
#include "MIRTALE.h"

#include "Numbers.h"

#include <algorithm>
#include <cmath>

double MIRTALE::BAS_REPERE() const { return REPERE_HAUT->Top() + REPERE_HAUT->Height(); }

double MIRTALE::HAUTEUR_FIN() const { return FIN->Height(); }

void MIRTALE::POLICE_DESSIN()
{
    setFont(FontName(), FIN->FontSize());
    MOT_ECRAN_label->setFontSize(FIN->FontSize());
}

double MIRTALE::LARGEUR_MOT(const QString &texte)
{
    MOT_ECRAN_label->setCaption(texte);
    return MOT_ECRAN_label->Width();
}

double MIRTALE::HAUTEUR_MOT(const QString &texte)
{
    MOT_ECRAN_label->setCaption(texte);
    return MOT_ECRAN_label->Height();
}

void MIRTALE::ECRIRE(const QString &texte, double x, double y, int couleurPoint, const QColor &couleurTexte)
{
    surface.PSet(BORNE(x), BORNE(y), zc::PALETTE_16(couleurPoint));
    surface.ForeColor = couleurTexte;
    surface.CurrentX = BORNE(x);
    surface.CurrentY = BORNE(y);
    surface.Print(texte, false);
}

// A position far outside the window (a signal of any size times a gain) is
// brought back to the window's neighbourhood; NaN to 0.
double MIRTALE::BORNE(double v)
{
    if (!(v == v))
        return 0;
    return std::clamp(v, -1.0e7, 1.0e7);
}
