// Drawing pieces shared by the spectrum screens: the plot's geometry, the
// bars of the display window, texts placed by their top-left corner and the
// message band under the command row.
#pragma once

#include "MIRTALE.h"

#include <QColor>
#include <QString>

namespace spectre {

// Left edge of the window's last bar, in twips: the legend, the summary and
// the result block stand right of it.
inline double X0(const MIRTALE &w) { return (w.PAS_I * static_cast<double>(w.FENETRE_I) + 512) * w.ECHELLEX_S; }
// Top of the plot, 30 units above the baseline.
inline double hautTrace(const MIRTALE &w) { return w.AXE_SPECTRO_I - 30 * w.UNIT_Y_VISU_I; }
// Top of the message band: the bottom of the hidden label under the commands.
inline double hautBandeau(const MIRTALE &w) { return w.REPERE_HAUT->Top() + w.REPERE_HAUT->Height(); }
// Right end of the plot's last bar.
inline double finTrace(const MIRTALE &w)
{
    return ((w.FENETRE_I + 1) * static_cast<double>(w.PAS_I) + 512) * w.ECHELLEX_S;
}

// Height and width of a text measured by MOT1 at the quit label's font size.
double hauteurMot1(MIRTALE &w, const QString &texte = QStringLiteral("N"));
double largeurMot1(MIRTALE &w, const QString &texte);

// Prints a text with its top-left corner at (x, y) in a colour, in the
// window's current font, on the layer the surface draws to.
void ecrire(MIRTALE &w, double x, double y, const QString &texte, const QColor &couleur);
// Prints pieces one after the other from (x, y).
void ecrireSuite(MIRTALE &w, double x, double y, const QStringList &pieces, const QColor &couleur);

// The content scale's full scale worked out into ECHELLE_V_L, then written at
// the top left of the plot with the blue line that runs from it to the last
// bar.
void pleineEchelle(MIRTALE &w);

// The box of bar i of the display window (channel CANALDEBUT_I + i) at its
// height, clipped at the top of the plot.
void barre(MIRTALE &w, int i, const QColor &couleur);
// Its rectangle in twips, from the top of the plot down to the baseline.
void colonneBarre(const MIRTALE &w, int i, double &x1, double &x2);

// The message band: a box of `fond` one line high across the window, the text
// centred on the window's width as the label `mesure` measures it.
void bandeau(MIRTALE &w, const QString &texte, double hauteurBoite, const QColor &fond, const QColor &encre,
             double largeurTexte);
// Prompts: light blue on white; the calibration's refusals: yellow on blue.
void invite(MIRTALE &w, const QString &texte, double hauteurBoite, double largeurTexte);
void refus(MIRTALE &w, const QString &texte);
// The band cleared, white, one quit-label height.
void effacerBandeau(MIRTALE &w);
// Width of a text in the window's current font (the prompts' measure).
double largeurFenetre(MIRTALE &w, const QString &texte);

} // namespace spectre
