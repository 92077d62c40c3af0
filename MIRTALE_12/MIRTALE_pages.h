// What the page files of MIRTALE_12 share: the body and title sizes, the
// font fit, showing a built page, and the library's opener and line clicks.
#pragma once

#include "MIRTALE.h"

#include <QString>

namespace mirtale_pages {

QString texte(const char *t);

// The body size: the size the quit label really has, rounded to a whole
// point, a half to the even neighbour.
int taillePoliceCorps(const MIRTALE &w);

// A title size: the integer part of facteur x the vertical layout unit.
int tailleTitre(int facteur, float echelle);

// Gives the ruler `texte` at `points`, then lowers the size one point at a
// time while the ruler is wider than the window, down to 1 point at least.
// Returns the size kept.
int ajusterPolice(zc::Label *regle, int points, const QString &texte, double largeurFenetre);

// Shows the built page, which becomes the page shown: the panel, then the
// backdrop over everything but the title bar.
void montrerPage(MIRTALE &w, MIRTALE::Page page);

// The alpha-line library opened from the screen or from the calibration panel.
void bibliothequeAlpha(MIRTALE &w, MIRTALE::Origine origine);

// A click on page line n while the library shows: true when the line's own
// action ran (an energy for the panel, or the spectrum centred on the line).
bool clicRaieBibliotheque(MIRTALE &w, int n);

} // namespace mirtale_pages
