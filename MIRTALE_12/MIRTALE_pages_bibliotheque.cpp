// The alpha-line library: a coloured table of the alpha emitters the chain
// knows, their atomic number, half-life and lines (energy in keV, intensity
// in %). It is also a tool of the spectrometer: opened from the calibration
// panel for an energy, a click on a line writes that energy into the panel's
// energy box; with a calibration in use on the spectrometry screen, it
// centres the display window of the spectrum on the line's channel.
#include "MIRTALE.h"
#include "Couleurs.h"

#include "MIRTALE_pages.h"
#include "MIRTALE_pages_textes.h"
#include "TextPage.h"

#include <algorithm>
#include <cmath>

using namespace couleurs;

namespace {

using namespace mirtale_pages;

const Raie *raie(int label)
{
    for (const Isotope &i : BIBLIOTHEQUE())
        for (const Raie &r : i.raies)
            if (r.label == label)
                return &r;
    return nullptr;
}

// Opened from the calibration panel, which waits for an energy.
bool pourUneEnergie(const MIRTALE &w)
{
    return w.PAGE_ORIGINE == MIRTALE::Origine::Panneau && w.ETALON_I == 2;
}

} // namespace

namespace mirtale_pages {

void bibliothequeAlpha(MIRTALE &w, MIRTALE::Origine origine)
{
    w.INVISIBLE();
    w.PAGE_ORIGINE = origine;
    w.Picture2->Move(0, w.Picture1->Top() + w.Picture1->Height());

    // Body font: the quit label's, never lowered; the ruler gives the width.
    w.A_I = taillePoliceCorps(w);
    const double W = zc::setRuler(w.Label30, w.A_I, texte(BIBLIO_REGLE));
    const QString sortir = texte(BULLE_SORTIR);

    zc::Label *titre = w.Label1;
    zc::setLine(titre, texte(BIBLIO_TITRE), tailleTitre(14, w.ECHELLEY_S), 0, 0, zc::page::kMagenta);
    titre->setTop(titre->Height() / 4);
    zc::setBox(titre, W, zc::Align::Center);
    titre->setToolTip(sortir);

    w.BLANCS->setFont(zc::kPageFace, w.Label30->FontSize());
    w.A_I = zc::realisedPoints(*w.Label30);

    // The heading right under the title; wider than the page, cut at its edge.
    zc::setLine(w.Label2, texte(BIBLIO_ENTETE), w.A_I, 0, zc::below(titre), zc::page::kBlue);
    w.Label2->setToolTip(sortir);

    // The rows: each isotope cell at the left edge, its lines in a column
    // beside it, the first on the isotope's row. The column starts where the
    // first isotope cell ends; the blanks of the captions do the rest.
    const bool etalonnage = w.ETALONNAGE_I != 0;
    const QString bulleRaie = pourUneEnergie(w) ? texte(BULLE_ENERGIE) : sortir;
    double colonne = -1;
    zc::Label *dessus = w.Label2;
    for (const Isotope &i : BIBLIOTHEQUE()) {
        if (i.etalonnage && !etalonnage)
            continue;
        const QColor fond(i.rouge, i.vert, i.bleu);
        zc::Label *cellule = w.LIGNE(i.label);
        zc::setLine(cellule, texte(i.legende), w.A_I, 0, zc::below(dessus), zc::page::kBlack, false, fond);
        cellule->setToolTip(sortir);
        if (colonne < 0)
            colonne = cellule->Width();
        double haut = cellule->Top();
        for (const Raie &r : i.raies) {
            zc::Label *ligne = w.LIGNE(r.label);
            zc::setLine(ligne, texte(r.legende), w.A_I, colonne, haut, zc::page::kBlack, false, fond);
            ligne->setToolTip(bulleRaie);
            ligne->raise(); // over a wider isotope cell's trailing blanks
            haut = zc::below(ligne);
            dessus = ligne;
        }
    }
    w.BLANCS->Move((w.Width() - W) / 2, 0, W, zc::below(dessus, 2));

    // The measured energy of the zone just measured under the calibration in
    // use, its text starting where " Energie mesuré:" would end at the column.
    w.Label34->setVisible(false);
    if (etalonnage && w.BORNE_I == 12 && !w.ENERGIE_T.isEmpty()) {
        zc::Label *mesure = w.Label34;
        zc::setLine(mesure, texte(BIBLIO_MESURE), w.A_I, 0, zc::below(w.Label33), CYAN, false, zc::page::kBlue);
        mesure->setLeft(colonne - mesure->Width());
        mesure->setCaption(w.ENERGIE_T);
        w.BLANCS->setHeight(mesure->Top() + 2 * w.Label33->Height());
    }

    montrerPage(w, MIRTALE::Page::Bibliotheque);
}

bool clicRaieBibliotheque(MIRTALE &w, int n)
{
    const Raie *r = raie(n);
    if (!r || !w.LIGNE(n)->Visible())
        return false;

    // Opened from the panel for an energy: the line's energy goes into the
    // energy box and the panel comes back, still waiting for the couple.
    if (pourUneEnergie(w)) {
        w.ETALON_ENERGIE_E->setText(texte(r->energie));
        w.Picture2->setVisible(false);
        w.PAGE_MONTREE = MIRTALE::Page::Aucune;
        w.PAGE_ORIGINE = MIRTALE::Origine::Ecran;
        w.ETALONNAGE_0->setVisible(true);
        return true;
    }

    // A calibration in use on the spectrometry screen: the display window is
    // centred on the line's channel. Without a positive slope there is no
    // channel, and the click closes the page like any other.
    if (w.ETALONNAGE_I == 1 && w.ECRAN_I == 6) {
        const double pente = w.PENTE_1_D;
        if (!(std::isfinite(pente) && pente > 0))
            return false;
        const double canaux = w.CODEUR_I > 0 ? w.CODEUR_I : 4096;
        double c = (r->E - static_cast<double>(w.ORIGINE_S)) / pente;
        if (std::isnan(c))
            return false;
        // A line beyond an end of the spectrum is shown at that end.
        c = std::clamp(c, 1.0, canaux);
        w.Picture2->setVisible(false);
        w.PAGE_MONTREE = MIRTALE::Page::Aucune;
        w.CANALDEBUT_I = static_cast<std::int16_t>(std::nearbyint(c - w.FENETRE1_I / 2.0));
        w.CANAUX_I = static_cast<std::int16_t>(std::nearbyint(w.FENETRE1_I / 2.0));
        w.CENTRAGE();
        w.FIN->setVisible(true);
        return true;
    }
    return false;
}

} // namespace mirtale_pages

void MIRTALE::SOURCES_ALPHA_TXT()
{
    // The panel's library button sets ETALON_I = 2 before it opens the page.
    mirtale_pages::bibliothequeAlpha(*this, ETALON_I == 2 ? Origine::Panneau : Origine::Ecran);
}

void MIRTALE::BIBLIO_Label_Click() { mirtale_pages::bibliothequeAlpha(*this, Origine::Ecran); }
