// The teaching pages of ORVANE_12 as data: for each page its title, its
// sizes, its ruler and its lines in the order they are stacked. The window's
// page builders (ORV_pages.cpp) lay them out.
#pragma once

#include <vector>

namespace orv_pages {

enum class Couleur { Noir, Bleu, Magenta, Orange };

enum class Cadre {
    Gauche,       // sized to its text, left-aligned
    PageCentre,   // a box as wide as the page, text centred
    PageGauche,   // a box as wide as the page, text left-aligned
    CentreeSeule, // sized to its text, its Left centring it on the page
    SousTitre,    // a second title: the title's realised size, page-wide, centred
};

struct Ligne {
    int label;        // number of the line label (Label2 ...)
    double saut;      // Top = previous line's Top + saut x its Height (1 next, 2 after a blank line)
    double retrait;   // Left in steps of one body line's height
    Couleur couleur;
    Cadre cadre;
    bool italique;
    const char *texte; // UTF-8, blanks included
};

struct Page {
    const char *titre;
    int facteur;            // body size = Int(facteur x ECHVERTI_S); 0: 11 on a screen wider than 12000 twips, else 10
    double hautTitre;       // title Top, in title heights
    double premiereLigne;   // first line's Top under the title's Top, in title heights
    double panneauTitres;   // panel height = panneauTitres x title height
    double panneauLignes;   //              + panneauLignes x ruler height; both 0: one blank line under the last line
    const char *regle;      // the ruler's text: the page width
    std::vector<Ligne> lignes;
};

const Page &UTIL01_TXT();
const Page &UTIL02_TXT();
const Page &UTIL03_TXT();
const Page &UTIL04_TXT();
const Page &DETECT1_TXT();
const Page &AVALANCHE_TXT();
const Page &TP1_TXT();
const Page &TP2_TXT();
const Page &TP3_TXT();
const Page &TP4_TXT();
const Page &PREAMPLF_TXT();
const Page &DISCRIMINI_TXT();
const Page &COMPAGE_TXT();

extern const char *const LIEN_AVALANCHE;           // the avalanche page's link line
extern const char *const A_PROPOS_ENTETE_LOGICIEL; // "Logiciel :"
extern const char *const A_PROPOS_ENTETE_FICHIER;  // "Fichier associé :"
extern const char *const A_PROPOS_LOGICIEL;
extern const char *const A_PROPOS_FICHIER;
extern const char *const BULLE_FERMER;  // tooltip of the page lines
extern const char *const BULLE_SORTIR;  // tooltip of the overlay and the detector diagram
extern const char *const BULLE_PANNEAU; // tooltip of the white panel
extern const char *const BULLE_REVENIR; // tooltip of the avalanche picture

} // namespace orv_pages
