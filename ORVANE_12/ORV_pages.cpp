// The teaching pages: a white page of numbered lines on the blue overlay
// under the title bar, built from the tables of ORV_pages_textes.cpp, the
// information list and " T.P. " that open them, the synoptic and avalanche
// pictures, and the closing click.
#include "ORV.h"

#include "ORV_pages_textes.h"
#include "Twips.h"

#include <algorithm>
#include <cmath>

static void initialiserImages() { Q_INIT_RESOURCE(orvane_pages); }

namespace {

using orv_pages::Cadre;
using orv_pages::Couleur;

QString texte(const char *t) { return QString::fromUtf8(t); }

QColor couleur(Couleur c)
{
    switch (c) {
    case Couleur::Bleu: return zc::page::kBlue;
    case Couleur::Magenta: return zc::page::kMagenta;
    case Couleur::Orange: return zc::page::kOrange;
    case Couleur::Noir: break;
    }
    return zc::page::kBlack;
}

// A font size from the vertical layout unit: the integer part of a design
// factor times the stored single-precision value, taken in double so that
// 10 x 1.8f (just under 1.8) gives 17.
std::int16_t taille(int facteur, float echelle)
{
    return static_cast<std::int16_t>(std::floor(facteur * static_cast<double>(echelle)));
}

// The steps every page takes: reset, ruler, title, lines, panel. Leaves the
// panel placed but not shown; returns the page width W.
double construire(ORV &w, const orv_pages::Page &p, int facteur)
{
    w.INVISIBLE();

    // Body size, first value, and the ruler that gives the page width.
    w.A_I = taille(facteur, w.ECHVERTI_S);
    const double largeur = zc::setRuler(w.Label30, w.A_I, texte(p.regle));

    // Title: page-wide, centred, magenta.
    zc::Label *titre = w.Label1;
    zc::setLine(titre, texte(p.titre), taille(16, w.ECHVERTI_S), 0, 0, zc::page::kMagenta);
    titre->setTop(p.hautTitre * titre->Height());
    zc::setBox(titre, largeur, zc::Align::Center);

    // Body size, final value: what the toolkit made of the ruler's size.
    w.A_I = static_cast<std::int16_t>(zc::realisedPoints(*w.Label30));

    zc::Label *precedente = nullptr;
    double pas = 0; // one step of indent: the height of a body line
    for (const orv_pages::Ligne &l : p.lignes) {
        zc::Label *ligne = w.LIGNE(l.label);
        const double taillePoints = l.cadre == Cadre::SousTitre ? titre->RealisedFontSize() : w.A_I;
        const double haut = precedente ? zc::below(precedente, l.saut)
                                       : titre->Top() + p.premiereLigne * titre->Height();
        zc::setLine(ligne, texte(l.texte), taillePoints, 0, haut, couleur(l.couleur), l.italique);
        if (pas == 0 && l.cadre != Cadre::SousTitre)
            pas = ligne->Height();
        const double gauche = l.retrait * pas;
        switch (l.cadre) {
        case Cadre::Gauche:
            ligne->setLeft(gauche);
            break;
        case Cadre::PageCentre:
            ligne->setLeft(gauche);
            zc::setBox(ligne, largeur, zc::Align::Center);
            break;
        case Cadre::PageGauche:
            ligne->setLeft(gauche);
            zc::setBox(ligne, largeur, zc::Align::Left);
            break;
        case Cadre::CentreeSeule:
            ligne->setLeft(zc::centredLeft(ligne, largeur));
            break;
        case Cadre::SousTitre:
            ligne->setLeft(0);
            zc::setBox(ligne, largeur, zc::Align::Center);
            break;
        }
        precedente = ligne;
    }

    // Panel height: one blank line under the last line, or the page's count
    // of title and ruler heights.
    double hauteur = 0;
    if (p.panneauTitres == 0 && p.panneauLignes == 0)
        hauteur = precedente ? zc::below(precedente, 2) : titre->Top() + 2 * titre->Height();
    else
        hauteur = p.panneauTitres * titre->Height() + p.panneauLignes * w.Label30->Height();
    zc::placePanel(*w.BLANCS, largeur, hauteur, w.Width(), 0);
    return largeur;
}

// The blue overlay over the screen, for a page or the synoptic picture.
// The data file's parsed values (8 MB once the counts have read the file
// through: three 100 s counts at 32 000 int/s do) go back to the system
// first, while the page and its pictures, several MB at full screen, take
// their memory: the next run parses the pieces it reaches again and reads on
// with the same values from the same place, as the first run of a session
// parses them.
void recouvrir(ORV &w)
{
    w.FICHIER.releaseParsed();
    w.Picture2->raise();
    w.Picture2->setVisible(true);
}

// Shows the built page over the screen.
void montrer(ORV &w)
{
    w.BLANCS->setVisible(true);
    recouvrir(w);
}

} // namespace

void ORV::PAGES_INIT()
{
    initialiserImages();
    SYNOPTIQUE_Image->setPicture(QStringLiteral(":/orvane/pages/synoptique.svg"));
    AVALANCHE_Image->setPicture(QStringLiteral(":/orvane/pages/avalanche.svg"));
    SCHEMA_Image->setPicture(QStringLiteral(":/orvane/pages/detecteur.svg"));
    BLANCS2_Picture->setBackColor(zc::page::kWhite);

    for (int n : {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20, 21, 22, 23, 24, 25,
                  26, 27, 28, 29, 30, 40, 41, 42})
        LIGNES_PAGE.adopt(n, LIGNE(n));
    // A click on a line closes the page, but on line 19, which has a click
    // of its own, and on the lines 40 to 42, which close nothing.
    LIGNES_PAGE.bind([this](int n) {
        if (n == 19)
            Label19_Click();
        else if (n <= 30)
            FERMETURE_PAGE();
    });
    if (Label31 && !Label31->onClick)
        Label31->onClick = [this] { FERMETURE_PAGE(); };
    BLANCS->onClick = [this] { FERMETURE_PAGE(); };
    SCHEMA_Image->onClick = [this] { FERMETURE_PAGE(); };
    Picture2->onClick = [this] { Picture2_Click(); };
    SYNOPTIQUE_Image->onClick = [this] { SYNOPTIQUE_Image_Click(); };
    AVALANCHE_Image->onClick = [this] { AVALANCHE_Image_Click(); };
    BLANCS2_Picture->onClick = [this] { BLANCS2_Picture_Click(); };
}

// ---------------------------------------------------------------- reset and closing

void ORV::INVISIBLE()
{
    FIN->setVisible(false);
    LIGNES_PAGE.hideAll();
    Label31->setVisible(false);
    for (zc::Label *l : {Label4, Label6, Label10, Label13})
        l->setFontItalic(false);
    Label19->setBackColor(zc::page::kWhite);
    Label19->setToolTip(texte(orv_pages::BULLE_FERMER));
    SCHEMA_Image->setVisible(false);
}

void ORV::FERMETURE_PAGE()
{
    Picture2->setVisible(false);
    FIN->setVisible(true);
}

void ORV::Picture2_Click()
{
    Picture2->setVisible(false);
    BLANCS2_Picture->setVisible(false);
    SYNOPTIQUE_Image->setVisible(false);
    FIN->setVisible(true);
}

// ---------------------------------------------------------------- openers

void ORV::INFOS_List_Click()
{
    const int ligne = INFOS_List->ListIndex();
    INFOS_List->setVisible(false);
    Label33->setVisible(false);
    SYNOPTIQUE_Image->setVisible(false);
    EFFACEMENT();
    BLANCS->setVisible(false);

    switch (ligne) {
    case 0:
        switch (ECRAN_I) {
        case 1: UTIL01_TXT(); break;
        case 2: UTIL02_TXT(); break;
        case 3: UTIL03_TXT(); break;
        case 4: UTIL04_TXT(); break;
        default: break;
        }
        break;
    case 1: {
        // The synoptic picture right under the title bar, across the screen,
        // in the proportions of its 972 x 312 design.
        const double largeur = zc::screenTwips().width();
        SYNOPTIQUE_Image->Move(0, 0, largeur, largeur * 312 / 972);
        SYNOPTIQUE_Image->setVisible(true);
        recouvrir(*this);
        FIN->setVisible(false);
        break;
    }
    case 2: DETECT1_TXT(); break;
    case 3: AVALANCHE_TXT(); break;
    case 4: PREAMPLF_TXT(); break;
    case 5: DISCRIMINI_TXT(); break;
    case 6: COMPAGE_TXT(); break;
    case 7: LICENCE_TXT(); break;
    default: break;
    }
}

void ORV::TP_Click()
{
    switch (ECRAN_I) {
    case 1: TP1_TXT(); break;
    case 2: TP2_TXT(); break;
    case 3: TP3_TXT(); break;
    case 4: TP4_TXT(); break;
    default: break;
    }
}

// ---------------------------------------------------------------- pictures

void ORV::SYNOPTIQUE_Image_Click()
{
    SYNOPTIQUE_Image->setVisible(false);
    Picture2->setVisible(false);
    FIN->setVisible(true);
}

void ORV::Label19_Click()
{
    if (Label19->Caption() != texte(orv_pages::LIEN_AVALANCHE)) {
        FERMETURE_PAGE();
        return;
    }
    // The avalanche picture over the whole page, stretched to it.
    BLANCS2_Picture->Move(0, 0, BLANCS->Width(), BLANCS->Height());
    BLANCS2_Picture->setToolTip(texte(orv_pages::BULLE_REVENIR));
    AVALANCHE_Image->Move(0, 0, BLANCS->Width(), BLANCS->Height());
    AVALANCHE_Image->setToolTip(texte(orv_pages::BULLE_REVENIR));
    AVALANCHE_Image->setVisible(true);
    BLANCS2_Picture->raise();
    BLANCS2_Picture->setVisible(true);
}

void ORV::AVALANCHE_Image_Click() { BLANCS2_Picture->setVisible(false); }

void ORV::BLANCS2_Picture_Click() { AVALANCHE_TXT(); }

// ---------------------------------------------------------------- usage pages

void ORV::UTIL01_TXT()
{
    construire(*this, orv_pages::UTIL01_TXT(), orv_pages::UTIL01_TXT().facteur);
    montrer(*this);
}

void ORV::UTIL02_TXT()
{
    construire(*this, orv_pages::UTIL02_TXT(), orv_pages::UTIL02_TXT().facteur);
    montrer(*this);
}

void ORV::UTIL03_TXT()
{
    construire(*this, orv_pages::UTIL03_TXT(), orv_pages::UTIL03_TXT().facteur);
    montrer(*this);
}

void ORV::UTIL04_TXT()
{
    // A screen wider than the 12000-twip design takes the larger body size.
    const int facteur = zc::screenTwips().width() > 12000 ? 11 : 10;
    construire(*this, orv_pages::UTIL04_TXT(), facteur);
    montrer(*this);
}

// ---------------------------------------------------------------- detector and avalanche

void ORV::DETECT1_TXT()
{
    const orv_pages::Page &p = orv_pages::DETECT1_TXT();
    const double largeur = construire(*this, p, p.facteur);

    // The circuit diagram centred under the last line.
    const zc::Label *derniere = LIGNE(p.lignes.back().label);
    const double e = ECHVERTI_S;
    const double large = 2000 * e, haut = 3000 * e;
    SCHEMA_Image->Move((largeur - large) / 2, zc::below(derniere), large, haut);
    SCHEMA_Image->setVisible(true);
    BLANCS->setHeight(BLANCS->Height() + SCHEMA_Image->Height());
    montrer(*this);
}

void ORV::AVALANCHE_TXT()
{
    const orv_pages::Page &p = orv_pages::AVALANCHE_TXT();
    construire(*this, p, p.facteur);

    // The link line to the picture, after one blank line, white on blue.
    zc::Label *lien = Label19;
    zc::setLine(lien, texte(orv_pages::LIEN_AVALANCHE), A_I, 0, zc::below(Label18, 2), Qt::white, false,
                zc::page::kBlue);
    lien->setLeft(lien->Width() / 2);
    lien->setAlignment(zc::Align::Right);
    lien->setToolTip(texte(orv_pages::LIEN_AVALANCHE));
    BLANCS2_Picture->setVisible(false);
    montrer(*this);
}

// ---------------------------------------------------------------- electronics pages

void ORV::PREAMPLF_TXT()
{
    construire(*this, orv_pages::PREAMPLF_TXT(), orv_pages::PREAMPLF_TXT().facteur);
    montrer(*this);
}

void ORV::DISCRIMINI_TXT()
{
    construire(*this, orv_pages::DISCRIMINI_TXT(), orv_pages::DISCRIMINI_TXT().facteur);
    montrer(*this);
}

void ORV::COMPAGE_TXT()
{
    construire(*this, orv_pages::COMPAGE_TXT(), orv_pages::COMPAGE_TXT().facteur);
    montrer(*this);
}

// ---------------------------------------------------------------- practical-work sheets

namespace {
void feuille(ORV &w, const orv_pages::Page &p)
{
    construire(w, p, p.facteur);
    w.BLANCS2_Picture->setVisible(false);
    montrer(w);
}
} // namespace

void ORV::TP1_TXT() { feuille(*this, orv_pages::TP1_TXT()); }
void ORV::TP2_TXT() { feuille(*this, orv_pages::TP2_TXT()); }
void ORV::TP3_TXT() { feuille(*this, orv_pages::TP3_TXT()); }
void ORV::TP4_TXT() { feuille(*this, orv_pages::TP4_TXT()); }

// ---------------------------------------------------------------- about page

void ORV::LICENCE_TXT()
{
    INVISIBLE();
    A_I = taille(11, ECHELLEY_S);

    // The colons of the two lines one under the other, ten line heights from
    // the panel's left edge for the longer head.
    zc::setLine(Label2, texte(orv_pages::A_PROPOS_ENTETE_FICHIER), A_I, 0, 0, zc::page::kBlack);
    const double h = Label2->Height();
    const double colonne = 10 * h + Label2->Width();
    zc::alignOnColumn(Label2, texte(orv_pages::A_PROPOS_ENTETE_LOGICIEL), texte(orv_pages::A_PROPOS_LOGICIEL),
                      colonne);
    Label2->setTop(h);

    zc::setLine(Label9, texte(orv_pages::A_PROPOS_ENTETE_FICHIER), A_I, 0, zc::below(Label2), zc::page::kBlack);
    zc::alignOnColumn(Label9, texte(orv_pages::A_PROPOS_ENTETE_FICHIER), texte(orv_pages::A_PROPOS_FICHIER),
                      colonne);

    const double largeur =
        std::max(Label2->Left() + Label2->Width(), Label9->Left() + Label9->Width()) + 10 * h;
    zc::placePanel(*BLANCS, largeur, zc::below(Label9, 2), zc::screenTwips().width(), 0);
    montrer(*this);
}
