// The teaching pages: the topic menu under " Informations ", the page frame
// (the blue backdrop under the title bar holding the white page of stacked
// line labels), the builders of the usage and physics pages from the tables
// of MIRTALE_pages_textes.cpp, the synoptic and schematic views, the about
// page, and the closing of a page. The alpha-line library is in
// MIRTALE_pages_bibliotheque.cpp.
//
// A page changes nothing of the simulation: it only covers the screen. Where
// it was opened from is kept (PAGE_ORIGINE): a page opened from the
// calibration panel gives the panel back when it closes, any other gives the
// screen back.
#include "MIRTALE.h"

#include "Fitting.h"
#include "MIRTALE_pages.h"
#include "MIRTALE_pages_textes.h"
#include "TextPage.h"
#include "Twips.h"

#include <cmath>

static void initialiserImagesPages() { Q_INIT_RESOURCE(mirtale_pages); }

namespace mirtale_pages {

QString texte(const char *t) { return QString::fromUtf8(t); }

int taillePoliceCorps(const MIRTALE &w) { return zc::realisedPoints(*w.FIN); }

int tailleTitre(int facteur, float echelle)
{
    // The integer part of the product, taken in double from the stored
    // single-precision unit, so that 16 x 1.28 gives 20 and 14 x 1.8 gives 25.
    return static_cast<int>(std::floor(facteur * static_cast<double>(echelle)));
}

int ajusterPolice(zc::Label *regle, int points, const QString &texte, double largeurFenetre)
{
    zc::setRuler(regle, points, texte);
    return zc::AJUSTEMENT_POLICE(*regle, points, [&] { return !(regle->Width() > largeurFenetre); });
}

void montrerPage(MIRTALE &w, MIRTALE::Page page)
{
    // The data file's parsed values (8 MB once an acquisition has read the
    // file through) go back to the system while a page, perhaps a drawing
    // of several MB, covers the screen: the next acquisition parses the
    // pieces it reaches again, as the first one of a session does.
    w.FICHIER.releaseParsed();
    w.PAGE_MONTREE = page;
    w.BLANCS->setVisible(true);
    w.Picture2->raise();
    w.Picture2->setVisible(true);
}

} // namespace mirtale_pages

namespace {

using namespace mirtale_pages;

QColor couleur(Couleur c)
{
    switch (c) {
    case Couleur::Bleu: return zc::page::kBlue;
    case Couleur::Magenta: return zc::page::kMagenta;
    case Couleur::Noir: break;
    }
    return zc::page::kBlack;
}

// The general rule of a page: reset, body font (fitted to the window on the
// pages that fit it), ruler, title, the lines stacked from the table, the
// panel placed and sized. Returns the last line placed; the panel is left
// one blank row under it, centred, not yet shown.
zc::Label *construire(MIRTALE &w, const Page &p)
{
    w.INVISIBLE();

    // Body font and ruler: the page width W.
    w.A_I = taillePoliceCorps(w);
    const QString regle = texte(p.regle);
    if (p.ajustePolice)
        w.A_I = ajusterPolice(w.Label30, w.A_I, regle, w.Width());
    else
        zc::setRuler(w.Label30, w.A_I, regle);
    const double W = w.Label30->Width();

    // Title: magenta, centred over the page; not fitted.
    zc::Label *titre = w.Label1;
    zc::setLine(titre, texte(p.titre), tailleTitre(16, w.ECHELLEY_S), 0, 0, zc::page::kMagenta);
    titre->setTop(p.hautTitre * titre->Height());
    zc::setBox(titre, W, zc::Align::Center);

    // The lines take the size the toolkit made of the ruler's.
    w.A_I = zc::realisedPoints(*w.Label30);
    zc::Label *precedente = titre;
    for (const Ligne &l : p.lignes) {
        zc::Label *ligne = w.LIGNE(l.label);
        double points = w.A_I;
        if (l.cadre == Cadre::SousTitre)
            points = p.sousTitreRealise ? titre->RealisedFontSize() : tailleTitre(16, w.ECHELLEY_S);
        zc::setLine(ligne, texte(l.texte), points, 0, zc::below(precedente, l.saut), couleur(l.couleur));
        switch (l.cadre) {
        case Cadre::Gauche:
            ligne->setLeft(l.retrait * ligne->Height());
            break;
        case Cadre::PageCentre:
        case Cadre::SousTitre:
            zc::setBox(ligne, W, zc::Align::Center);
            break;
        case Cadre::Suite:
            ligne->setLeft(precedente->Left() + precedente->Width());
            break;
        }
        precedente = ligne;
    }
    zc::placePanel(*w.BLANCS, W, zc::below(precedente, 2), w.Width(), 0);
    return precedente;
}

void usage(MIRTALE &w, const Page &p)
{
    construire(w, p);
    montrerPage(w, MIRTALE::Page::Usage);
}

} // namespace

// ---------------------------------------------------------------- binding

void MIRTALE::RELIER_PAGES()
{
    initialiserImagesPages();
    SYNOPTIQUE_Image->setPicture(texte(IMAGE_SYNOPTIQUE));
    SYNOPTIQUE_Image->setBorder(true);
    DETECT_Image->setPicture(texte(IMAGE_DETECTEUR));
    AMPLI_Image->setPicture(texte(IMAGE_AMPLI));
    AMPLI_Image->setToolTip(texte(BULLE_RETOUR_AMPLI));
    BLANCS->setToolTip(texte(BULLE_FERMER));
    zc::PageLines lignes;
    for (int n = 1; n <= 35; ++n)
        lignes.adopt(n, LIGNE(n));
    lignes.bind([this](int n) { LIGNE_Click(n); });
    BLANCS->onClick = [this] { BLANCS_Click(); };
    Picture2->onClick = [this] { Picture2_Click(); };
    DETECT_Image->onClick = [this] { DETECT_Image_Click(); };
    SYNOPTIQUE_Image->onClick = [this] { SYNOPTIQUE_Image_Click(); };
    AMPLI_Image->onClick = [this] { AMPLI_Image_Click(); };
}

// ---------------------------------------------------------------- reset and closing

void MIRTALE::INVISIBLE()
{
    FIN->setVisible(false);
    for (int n = 1; n <= 35; ++n) {
        zc::Label *l = LIGNE(n);
        l->setVisible(false);
        // Every line starts from the close hint: the library and the
        // amplifier page's button give some their own.
        l->setToolTip(texte(BULLE_FERMER));
    }
    DETECT_Image->setVisible(false);
    // No picture of an earlier view stays on the next page.
    SYNOPTIQUE_Image->setVisible(false);
    AMPLI_Image->setVisible(false);
}

void MIRTALE::FERMETURE_PAGE()
{
    const bool depuisPanneau = PAGE_ORIGINE == Origine::Panneau;
    // The library opened for an energy and left without choosing a line:
    // the panel comes back with its energy box empty.
    if (depuisPanneau && PAGE_MONTREE == Page::Bibliotheque && ETALON_I == 2)
        ETALON_ENERGIE_E->setText(QString());
    Picture2->setVisible(false);
    PAGE_MONTREE = Page::Aucune;
    PAGE_ORIGINE = Origine::Ecran;
    if (depuisPanneau) {
        ETALONNAGE_0->setVisible(true);
        return; // the quit label stays hidden beside the panel
    }
    FIN->setVisible(!SORTIR_Label->Visible());
}

void MIRTALE::BLANCS_Click() { FERMETURE_PAGE(); }

void MIRTALE::Picture2_Click()
{
    // From the schematic, the backdrop brings the amplifier page back.
    if (AMPLI_Image->Visible()) {
        AMPLI_Image_Click();
        return;
    }
    FERMETURE_PAGE();
}

void MIRTALE::DETECT_Image_Click()
{
    Picture2->setVisible(false);
    PAGE_MONTREE = Page::Aucune;
    PAGE_ORIGINE = Origine::Ecran;
    FIN->setVisible(true);
}

void MIRTALE::SYNOPTIQUE_Image_Click()
{
    SYNOPTIQUE_Image->setVisible(false);
    BLANCS->setVisible(false);
    Picture2->setVisible(false);
    PAGE_MONTREE = Page::Aucune;
    PAGE_ORIGINE = Origine::Ecran;
    FIN->setVisible(true);
}

void MIRTALE::AMPLI_Image_Click()
{
    AMPLI_Image->setVisible(false);
    BLANCS->setVisible(true);
}

// ---------------------------------------------------------------- topic menu

void MIRTALE::INFORMATIONS_Label_MouseMove(int, int, double, double)
{
    if (ETALONNAGE_0->Visible() || Label36->Visible())
        return;
    EFFACE_COM();
    Label36->setVisible(true);
    INFORMATIONS2_List->setVisible(true);
    Label36->raise();
    INFORMATIONS2_List->raise();
}

void MIRTALE::INFORMATIONS_Label_Click()
{
    if (!ETALONNAGE_0->Visible())
        return;
    ANNULER_Label->setVisible(false);
    PAGE_ORIGINE = Origine::Panneau;
    UTIL07_TXT();
    ETALONNAGE_0->setVisible(false);
}

void MIRTALE::INFORMATIONS2_List_Click()
{
    if (!Label36->Visible())
        return;
    const int sujet = INFORMATIONS2_List->ListIndex();
    INFORMATIONS2_List->setVisible(false);
    Label36->setVisible(false);
    ANNULER_Label->setVisible(false);
    PAGE_ORIGINE = Origine::Ecran;
    switch (sujet) {
    case 0:
        switch (ECRAN_I) {
        case 1: UTIL01_TXT(); break;
        case 2: UTIL02_TXT(); break;
        case 3: UTIL03_TXT(); break;
        case 4: UTIL04_TXT(); break;
        case 5: UTIL05_TXT(); break;
        case 6: UTIL06_TXT(); break;
        default: break;
        }
        break;
    case 1: SYNOPTIQUE_TXT(); break;
    case 2: DETECTEUR_TXT(); break;
    case 3: PREAMPLF_TXT(); break;
    case 4: AMPLIFIF_TXT(); break;
    case 5: RADIOACT_TXT(); break;
    case 6: bibliothequeAlpha(*this, Origine::Ecran); break;
    case 7: LICENCE_TXT(); break;
    default: break;
    }
}

// ---------------------------------------------------------------- usage pages

void MIRTALE::UTIL01_TXT() { usage(*this, mirtale_pages::UTIL01_TXT()); }
void MIRTALE::UTIL02_TXT() { usage(*this, mirtale_pages::UTIL02_TXT()); }
void MIRTALE::UTIL03_TXT() { usage(*this, mirtale_pages::UTIL03_TXT()); }
void MIRTALE::UTIL04_TXT() { usage(*this, mirtale_pages::UTIL04_TXT()); }
void MIRTALE::UTIL05_TXT() { usage(*this, mirtale_pages::UTIL05_TXT()); }
void MIRTALE::UTIL06_TXT() { usage(*this, mirtale_pages::UTIL06_TXT()); }

void MIRTALE::UTIL07_TXT()
{
    construire(*this, mirtale_pages::UTIL07_TXT());
    montrerPage(*this, Page::Etalonnage);
}

// ---------------------------------------------------------------- physics pages

void MIRTALE::DETECTEUR_TXT()
{
    const zc::Label *derniere = construire(*this, mirtale_pages::DETECTEUR_TXT());
    // The figure at its own pixel size, centred one blank row under the text;
    // the panel ends one row under it.
    const double W = BLANCS->Width();
    const double large = zc::twX(DETECTEUR_LARGEUR_PX), haut = zc::twY(DETECTEUR_HAUTEUR_PX);
    DETECT_Image->Move((W - large) / 2, zc::below(derniere, 2), large, haut);
    DETECT_Image->setVisible(true);
    BLANCS->setHeight(DETECT_Image->Top() + DETECT_Image->Height() + derniere->Height());
    montrerPage(*this, Page::Detecteur);
}

void MIRTALE::RADIOACT_TXT()
{
    construire(*this, mirtale_pages::RADIOACT_TXT());
    montrerPage(*this, Page::Radioactivite);
}

void MIRTALE::PREAMPLF_TXT()
{
    construire(*this, mirtale_pages::PREAMPLF_TXT());
    montrerPage(*this, Page::Preamplificateur);
}

void MIRTALE::AMPLIFIF_TXT()
{
    const zc::Label *derniere = construire(*this, mirtale_pages::AMPLIFIF_TXT());
    // The button to the schematic, white on magenta, after one blank row,
    // five of its own heights from the page's left edge.
    zc::Label *bouton = Label20;
    zc::setLine(bouton, texte(BOUTON_SCHEMA), A_I, 0, zc::below(derniere, 2), Qt::white, false,
                zc::page::kMagenta);
    bouton->setLeft(5 * bouton->Height());
    bouton->setToolTip(texte(BULLE_SCHEMA));
    BLANCS->setHeight(zc::below(bouton, 2));
    montrerPage(*this, Page::Amplificateur);
}

// ---------------------------------------------------------------- views

void MIRTALE::SYNOPTIQUE_TXT()
{
    INVISIBLE();
    BLANCS->setLeft(0);
    BLANCS->setWidth(Width());
    SYNOPTIQUE_Image->Move(0, 0, BLANCS->Width(),
                           7650 * static_cast<double>(ECHELLEY_S) - 2 * FIN->Height());
    SYNOPTIQUE_Image->setVisible(true);
    BLANCS->setHeight(SYNOPTIQUE_Image->Height());
    montrerPage(*this, Page::Synoptique);
}

void MIRTALE::LICENCE_TXT()
{
    INVISIBLE();
    A_I = ajusterPolice(Label5, taillePoliceCorps(*this), texte(A_PROPOS_REGLE), Width());
    const double W = Label5->Width();

    // The colons one above the other, where the ruler's own longer line has
    // its colon: the lines stand whole, with white on both sides.
    const QString regle = texte(A_PROPOS_REGLE);
    const QString teteFichier = texte(A_PROPOS_ENTETE_FICHIER);
    const double colonne = Label5->measureWidth(regle.left(regle.indexOf(teteFichier) + teteFichier.size()));

    zc::setLine(Label2, texte(A_PROPOS_ENTETE_LOGICIEL), A_I, 0, 0, zc::page::kBlack);
    zc::alignOnColumn(Label2, texte(A_PROPOS_ENTETE_LOGICIEL), texte(A_PROPOS_LOGICIEL), colonne);
    Label2->setTop(Label2->Height());
    zc::setLine(Label9, teteFichier, A_I, 0, zc::below(Label2), zc::page::kBlack);
    zc::alignOnColumn(Label9, teteFichier, texte(A_PROPOS_FICHIER), colonne);

    zc::placePanel(*BLANCS, W, zc::below(Label9, 2), Width(), 0);
    montrerPage(*this, Page::APropos);
}

// ---------------------------------------------------------------- line clicks

void MIRTALE::LIGNE_Click(int n)
{
    // On the library page a line cell is a button (MIRTALE_pages_bibliotheque.cpp).
    if (PAGE_MONTREE == Page::Bibliotheque && clicRaieBibliotheque(*this, n))
        return;
    // The amplifier page's button shows the schematic in the backdrop.
    if (n == 20 && PAGE_MONTREE == Page::Amplificateur && Label20->Caption() == texte(BOUTON_SCHEMA)) {
        AMPLI_Image->Move(0, 0, zc::screenTwips().width(), 6000 * static_cast<double>(ECHELLEY_S));
        AMPLI_Image->raise();
        AMPLI_Image->setVisible(true);
        BLANCS->setVisible(false);
        return;
    }
    FERMETURE_PAGE();
}
