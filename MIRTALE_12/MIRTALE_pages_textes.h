// The teaching pages of MIRTALE_12 as data: for each page its title, its
// ruler (the widest sentence, which sets the page width) and its lines in the
// order they are stacked; the alpha-line library as a table of isotopes and
// their lines. The window's page builders (MIRTALE_pages.cpp) lay them out.
#pragma once

#include <vector>

namespace mirtale_pages {

enum class Couleur { Noir, Bleu, Magenta };

enum class Cadre {
    Gauche,     // sized to its text, left-aligned, Left = retrait x one line height
    PageCentre, // a box as wide as the page, text centred
    SousTitre,  // a second title line in the title's size, page-wide, centred
    Suite,      // on the row of the previous line, starting at its right edge
};

struct Ligne {
    int label;         // number of the line label (Label2 ...)
    double saut;       // Top = previous line's Top + saut x its Height (1 next row, 2 after a blank row, 0 same row)
    double retrait;    // Left in line heights (Cadre::Gauche)
    Couleur couleur;
    Cadre cadre;
    const char *texte; // UTF-8, blanks included
};

struct Page {
    const char *titre;
    bool ajustePolice;  // the body font is lowered one point at a time until the ruler fits the window
    double hautTitre;   // the title's Top in its own heights
    bool sousTitreRealise; // a sub-title takes the size the title really has, not the title's size asked for
    const char *regle;  // the ruler's text: the page width
    std::vector<Ligne> lignes;
};

// Usage pages of the six screens and of the calibration panel.
const Page &UTIL01_TXT();
const Page &UTIL02_TXT();
const Page &UTIL03_TXT();
const Page &UTIL04_TXT();
const Page &UTIL05_TXT();
const Page &UTIL06_TXT();
const Page &UTIL07_TXT();
// Physics pages.
const Page &DETECTEUR_TXT();
const Page &RADIOACT_TXT();
const Page &PREAMPLF_TXT();
const Page &AMPLIFIF_TXT();

// The usage page of the calibration panel is known by this caption of Label2.
extern const char *const CANAL_ETALON;
// The amplifier page's button line, and its tooltip.
extern const char *const BOUTON_SCHEMA;
extern const char *const BULLE_SCHEMA;

// The alpha-line library.
struct Raie {
    int label;          // the line cell
    const char *legende; // its caption, blanks included
    const char *energie; // the energy as written into the calibration panel: no blank
    double E;            // the same energy in keV
};

struct Isotope {
    int label;           // the isotope cell
    const char *legende;
    int rouge, vert, bleu; // the row colour
    bool etalonnage;     // listed only while a calibration is in use
    std::vector<Raie> raies;
};

const std::vector<Isotope> &BIBLIOTHEQUE();
extern const char *const BIBLIO_TITRE;
extern const char *const BIBLIO_REGLE;
extern const char *const BIBLIO_ENTETE;
extern const char *const BIBLIO_MESURE; // measures where the measured-energy line starts

// The about page.
extern const char *const A_PROPOS_ENTETE_LOGICIEL; // "Logiciel :"
extern const char *const A_PROPOS_ENTETE_FICHIER;  // "Fichier associé :"
extern const char *const A_PROPOS_LOGICIEL;
extern const char *const A_PROPOS_FICHIER;
extern const char *const A_PROPOS_REGLE;

// Tooltips.
extern const char *const BULLE_FERMER;      // the page lines, the backdrop, the panel, the detector figure
extern const char *const BULLE_SORTIR;      // the library's cells
extern const char *const BULLE_ENERGIE;     // a library line that fills the calibration panel's energy box
extern const char *const BULLE_EFFACER;     // the synoptic picture
extern const char *const BULLE_RETOUR_AMPLI; // the amplifier schematic

// The stored pictures and their sizes in pixels.
extern const char *const IMAGE_SYNOPTIQUE;
extern const char *const IMAGE_DETECTEUR;
extern const char *const IMAGE_AMPLI;
inline constexpr int DETECTEUR_LARGEUR_PX = 625;
inline constexpr int DETECTEUR_HAUTEUR_PX = 198;
inline constexpr int AMPLI_LARGEUR_PX = 959;
inline constexpr int AMPLI_HAUTEUR_PX = 511;

} // namespace mirtale_pages
