// ORVANE_12: the window of the Geiger-Müller counting chain simulator.
//
// One window owns every control and every state variable of the program; all
// procedures and event handlers are its members and work on its state
// directly. Names follow the program's own vocabulary (HT_I is the high
// voltage, ACTIV_I the rate code, ...): integers with the suffix _I are
// 16-bit, _L 32-bit, reals _S single precision, texts _T. Positions and sizes
// in twips (the window's size, the plot axes) are whole numbers of twips held
// in doubles, so that screens wider than 32767 twips (2185 pixels) work.
#pragma once

#include "Controls.h"
#include "ErrorPanel.h"
#include "Form.h"
#include "IntervalFile.h"
#include "Mesures.h"
#include "TextPage.h"

#include <QString>
#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

namespace zc {
class MeasuresMenu;
struct Measures;
}

// The scope frame procedure is named SIGNAL; the window connects no signal by
// name, so Qt's string-based connection macro is not needed here.
#undef SIGNAL

class ORV : public zc::Form
{
public:
    ORV();
    ~ORV() override;

    // ------------------------------------------------------------------
    // State of the window (every variable starts at 0 or "")
    // ------------------------------------------------------------------
    std::int16_t A_I = 0;             // scratch: value picked in a list, font sizes, skipped values
    std::int16_t ACTIV_I = 0;         // rate code: interactions per second / 100
    double AXE_INTER_I = 0; // y of the interactions' time axis (screen 1), whole twips
    double AXE_DETECTEUR_I = 0; // y of the anode-voltage baseline (screen 1), whole twips
    double AXE_PREAMPLI_I = 0; // y of the scope baseline (screens 2 and 3), whole twips
    std::int16_t ECRAN_I = 0;         // current screen: 1 detector, 2 preampli, 3 discri, 4 counting
    double HAUTEUR_I = 0; // window height in twips, whole twips
    std::int16_t HT_I = 0;            // high voltage on the tube, V
    double LARGEUR_I = 0; // window width in twips, whole twips
    std::int16_t I_I = 0;             // loop index of the series and drawings
    std::int16_t K_I = 0;             // loop index over the lines of a pulse bar
    std::int16_t M_I = 0;             // avalanches so far while screen 1's curve is computed
    std::int16_t MEMOIRE_I = 0;       // scope persistence: 0 erase each pulse, 1 keep
    std::int16_t N_I = 0;             // next interaction while screen 1's curve is computed
    std::int16_t RC_I = 0;            // recovery time constant of the anode circuit, µs
    std::int16_t OSCILLO_I = 0;       // run flag of the scope and counting runs: 1 running, 0 stop
    std::int16_t SEUIL_I = 0;         // discriminator threshold, 1/100 V of preamplifier output
    std::int16_t SOURIS_I = 0;        // set to 1 at start-up
    std::int16_t SEUIL_AVA = 0;       // avalanche threshold on the anode voltage, V
    std::int32_t TEMPS_I = 0;         // time since the last avalanche, µs (32-bit)
    std::int32_t N_L = 0;             // interactions still to show in a scope run
    std::int32_t COMPTAGE_L = 0;      // pulses counted above the threshold
    std::int32_t PRECOUPS_L = 0;      // pre-count target (10000000 during a pre-time run)
    float A_S = 0;                    // last value read, then the interval in µs
    float ECHELLEX_S = 0;             // horizontal plot scale: LARGEUR_I / 12000
    float ECHELLEY_S = 0;             // vertical plot scale (= ECHVERTI_S)
    float ECHVERTI_S = 0;             // vertical layout unit and font scale: screen height / 9000
    float ECHHORIZ_S = 0;             // horizontal layout unit: screen width / 12000
    float PRETEMPS_S = 0;             // pre-time in s (10000000 during a pre-count run)
    double TEMPS_COMPTAGE_S = 0;      // elapsed simulated time of a run, µs (summed exactly)
    QString A1_T;                     // last no-pulse message of the scope screens
    QString A_T;                      // scratch: fitting captions
    QString FICHIER_T;                // full path of the open data file; "" when none

    std::int16_t INTERACTIONS_I[801] = {};   // interaction series of screen 1 (entry 0: count)
    float TENSION_ANODE_S[12051] = {};       // anode voltage for each µs of screen 1's series
    float AMPLITUDES_S[801] = {};            // written while screen 1's curve is computed
    std::int32_t FORME_L[101] = {};          // pulse shape table, never filled

    // Which exercise label the current rate carries, as the list it was
    // chosen in names it: 0 a plain rate, 1 "int/s 1 = ?", 2 "int/s 2 = ?".
    std::int16_t EXERCICE_TAUX_I = 0;

    // The interval data file ("file number 2").
    zc::IntervalFile FICHIER;

    // ------------------------------------------------------------------
    // Controls
    // ------------------------------------------------------------------
    // Title bar
    zc::PictureBox *Picture1 = nullptr;
    zc::Image *GM_Image1 = nullptr;
    zc::Label *TITRE = nullptr;
    zc::Label *FIN = nullptr;

    // Command row
    zc::Label *NOUVELLES = nullptr;
    zc::Label *MODIFIER = nullptr;
    zc::Label *PREAMPLIFI = nullptr;
    zc::Label *INFOS = nullptr;
    zc::Label *ORVANE = nullptr;
    zc::Label *DISCRI = nullptr;
    zc::Label *COMPTAGE = nullptr;
    zc::Label *ENREGIST = nullptr;
    zc::Label *EFFACE = nullptr;
    zc::Label *SEUILS = nullptr;
    zc::Label *TP = nullptr;
    zc::Label *MODES = nullptr;
    zc::Label *PRE_TEMPS = nullptr;
    zc::Label *PRE_COMPTE = nullptr;
    zc::Label *ARRET = nullptr;

    // List headings
    zc::Label *CONSTEMPS = nullptr;
    zc::Label *HAUTETENTION = nullptr;
    zc::Label *INTERACT = nullptr;
    zc::Label *Label32 = nullptr;
    zc::Label *Label33 = nullptr;
    zc::Label *Label34 = nullptr;

    // Choice lists
    zc::ListBox *CONSTANTE_List = nullptr;
    zc::ListBox *HT_List = nullptr;
    zc::ListBox *INTERACT_List = nullptr;
    zc::ListBox *INTERACT_List2 = nullptr;
    zc::ListBox *SEUILS_List = nullptr;
    zc::ListBox *INFOS_List = nullptr;
    zc::ListBox *PRE_TEMPS_List = nullptr;
    zc::ListBox *PRE_COMPTE_List = nullptr;
    zc::ListBox *ENREGIST_List = nullptr;

    // Hidden measuring labels and the plots' top reference
    zc::Label *REPERE_HAUT = nullptr;
    zc::Label *MOT1 = nullptr;
    zc::Label *Label31 = nullptr;
    zc::Label *Label_SEUIL = nullptr;

    // Message line of the scope screens and the data file's error panel
    zc::Label *INTERVALLE = nullptr;
    zc::ErrorPanel *DISK_0 = nullptr;
    zc::Label *DISK_1 = nullptr;
    zc::Label *DISK_2 = nullptr;
    zc::Label *DISK_3 = nullptr;

    // Page overlay of the teaching pages
    zc::PictureBox *Picture2 = nullptr;
    zc::PictureBox *BLANCS = nullptr;
    zc::PictureBox *BLANCS2_Picture = nullptr;
    zc::Image *AVALANCHE_Image = nullptr;
    zc::Image *SCHEMA_Image = nullptr;
    zc::Image *SYNOPTIQUE_Image = nullptr;
    zc::Label *Label1 = nullptr, *Label2 = nullptr, *Label3 = nullptr, *Label4 = nullptr,
              *Label5 = nullptr, *Label6 = nullptr, *Label7 = nullptr, *Label8 = nullptr,
              *Label9 = nullptr, *Label10 = nullptr, *Label11 = nullptr, *Label12 = nullptr,
              *Label13 = nullptr, *Label14 = nullptr, *Label15 = nullptr, *Label16 = nullptr,
              *Label17 = nullptr, *Label18 = nullptr, *Label19 = nullptr, *Label20 = nullptr,
              *Label21 = nullptr, *Label22 = nullptr, *Label23 = nullptr, *Label24 = nullptr,
              *Label25 = nullptr, *Label26 = nullptr, *Label27 = nullptr, *Label28 = nullptr,
              *Label29 = nullptr, *Label30 = nullptr;
    zc::Label *Label40 = nullptr, *Label41 = nullptr, *Label42 = nullptr;
    // Page line n: Label1 .. Label31, Label40 .. Label42; nullptr otherwise.
    zc::Label *LIGNE(int n) const;

    // ------------------------------------------------------------------
    // Start-up and quit
    // ------------------------------------------------------------------
    void Form_Load();
    void FIN_Click();
    // The command size the quit label ended the fitting with, in points.
    double TAILLE_COMMANDES() const;

    // ------------------------------------------------------------------
    // Interval data file
    // ------------------------------------------------------------------
    enum class Lecteur {
        Serie,   // the series builder: 0 counts as 1, every interval used
        Comptage, // the counting run: intervals below 1 µs read past
        Oscillo  // the scope runs: above 2360 µs cut to 2360, below 1 µs read past
    };
    // Searches the file and, once found, skips a start taken from the time of day.
    void CONTROLE();
    bool RECHERCHE_FICHIER();
    void DEPART_ALEATOIRE();
    // Reads the next interval in µs into A_S by the reader's rule. Returns
    // false when the file is gone when reading starts again at its end, or
    // holds no value a run can use: the file is then forgotten
    // (FICHIER_T = "") and the error panel shown.
    // `chaqueValeur`, when given, runs for every value read and converted
    // (A_S holding its interval), the values read past included.
    bool LECTURE_INTERVALLE(Lecteur regle, const std::function<void()> &chaqueValeur = {});
    // The counting run's read, LECTURE_INTERVALLE(Lecteur::Comptage), with
    // an inline path for the usual case (a value read, of at least 1 µs): a
    // call out of line at every interaction made a 100 s count slower
    // beside its bare loop, the loop's state then kept in memory.
    bool LECTURE_COMPTAGE()
    {
        float v;
        if (!FICHIER_T.isEmpty() && FICHIER.next(v)) {
            const float a = v * 40.0f / static_cast<float>(ACTIV_I > 0 ? ACTIV_I : 1);
            if (a >= 1.0f) {
                A_S = a;
                return true;
            }
        }
        return LECTURE_INTERVALLE(Lecteur::Comptage);
    }

    // ------------------------------------------------------------------
    // Command bar, choice lists and screen switches
    // ------------------------------------------------------------------
    void COMMANDES();
    void EFFACEMENT();
    void Form_Click();
    void Picture1_MouseMove(int button, int shift, double x, double y);
    void NOUVELLES_MouseMove(int button, int shift, double x, double y);
    void MODIFIER_MouseMove(int button, int shift, double x, double y);
    void TP_MouseMove(int button, int shift, double x, double y);
    void PREAMPLIFI_MouseMove(int button, int shift, double x, double y);
    void INFOS_MouseMove(int button, int shift, double x, double y);
    void ENREGIST_MouseMove(int button, int shift, double x, double y);
    void EFFACE_MouseMove(int button, int shift, double x, double y);
    void ORVANE_MouseMove(int button, int shift, double x, double y);
    void DISCRI_MouseMove(int button, int shift, double x, double y);
    void SEUILS_MouseMove(int button, int shift, double x, double y);
    void COMPTAGE_MouseMove(int button, int shift, double x, double y);
    void MODES_MouseMove(int button, int shift, double x, double y);
    void PRE_TEMPS_MouseMove(int button, int shift, double x, double y);
    void PRE_COMPTE_MouseMove(int button, int shift, double x, double y);
    void ORVANE_Click();
    void PREAMPLIFI_Click();
    void DISCRI_Click();
    void COMPTAGE_Click();

    // ------------------------------------------------------------------
    // Chain settings
    // ------------------------------------------------------------------
    void CONSTANTE_List_Click();
    void HT_List_Click();
    void INTERACT_List_Click();
    void INTERACT_List2_Click();
    void SEUILS_List_Click();
    void MODIFICATION_ACTIVITE();
    void MODIFICATION_HAUTE_TENSION();
    void MODIFICATION_RC();
    void MODIFICATION_SEUIL();
    // Exercise values never show their number: 0 when the setting is a plain
    // value, else the number of its label (1 for "RC 1 = ?" / "int/s 1 = ?").
    int EXERCICE_RC() const;
    int EXERCICE_TAUX() const;
    // The setting as the lists show it, masked when it is an exercise value:
    // "RC 1 = ?" or " 500" (FORMAT_NOMBRE of RC_I); "int/s 2 = ?" or
    // " 2000" (FORMAT_NOMBRE of ACTIV_I x 100).
    QString TEXTE_RC() const;
    QString TEXTE_TAUX() const;

    // ------------------------------------------------------------------
    // Detector screen
    // ------------------------------------------------------------------
    void NOUVELLES_Click();
    void IMPULSIONS();
    void AFFICHAGE();
    void EVOLUTION_HT();
    // The two titles of the detector screen, as drawn.
    // Writes a text in the window's font, centred on its width, its top at y.
    void ECRIRE_CENTRE(const QString &texte, double y);
    QString TEXTE_TITRE_SERIE() const;
    QString TEXTE_TITRE_TENSION() const;

    // ------------------------------------------------------------------
    // Scope screens
    // ------------------------------------------------------------------
    void SIGNAL();
    void ENREGIST_List_Click();
    void OSCILLO_ANALOGIQUE();
    void OSCILLO_LOGIQUE();
    // The heading line and the settings caption of the scope screens.
    QString TEXTE_ENTETE_OSCILLO() const;
    QString TEXTE_LEGENDE_OSCILLO() const;

    // ------------------------------------------------------------------
    // Counting screen
    // ------------------------------------------------------------------
    void EFFACE_Click();
    void PRE_TEMPS_List_Click();
    void PRE_COMPTE_List_Click();
    void ARRET_Click();
    void COMPTER();
    // The result lines of a count and the two settings lines under them.
    QString TEXTE_VALEUR_COMPTAGE() const;
    QString TEXTE_TEMPS_COMPTAGE() const;
    QString TEXTE_REGLAGES_A() const;
    QString TEXTE_REGLAGES_B() const;

    // ------------------------------------------------------------------
    // Cursor read-out
    // ------------------------------------------------------------------
    void Form_MouseMove(int button, int shift, double x, double y);
    // The read-out for a pointer at x, y (twips) on the current screen;
    // "" where the screen has none.
    QString TEXTE_CURSEUR(double x, double y) const;

    // ------------------------------------------------------------------
    // Teaching pages
    // ------------------------------------------------------------------
    void INFOS_List_Click();
    void TP_Click();
    // Binds the pages' own handlers (closing clicks...); run by the constructor.
    void PAGES_INIT();
    // The page reset: hides the quit label, every line and the detector diagram.
    void INVISIBLE();
    // The page builders: each resets, lays out and shows its page.
    void UTIL01_TXT();
    void UTIL02_TXT();
    void UTIL03_TXT();
    void UTIL04_TXT();
    void DETECT1_TXT();
    void AVALANCHE_TXT();
    void PREAMPLF_TXT();
    void DISCRIMINI_TXT();
    void COMPAGE_TXT();
    void TP1_TXT();
    void TP2_TXT();
    void TP3_TXT();
    void TP4_TXT();
    void LICENCE_TXT();
    // Closing a page by a click on a line, the panel or the diagram.
    void FERMETURE_PAGE();
    void Picture2_Click();
    void Label19_Click();
    void SYNOPTIQUE_Image_Click();
    void AVALANCHE_Image_Click();
    void BLANCS2_Picture_Click();
    // The numbered page lines as one pool (Label1 .. Label30, Label40 .. Label42).
    zc::PageLines LIGNES_PAGE;

    // The rows of the lists whose clicks a run refuses (pre-time, pre-count,
    // scope recording), as they were when the run under way started: a
    // refused click leaves its list as it was.
    void RETENIR_LIGNES();
    // Clears the window to the white ground of the screens.
    void FOND_ECRAN();
    void RENDRE_LIGNE(zc::ListBox *liste);

    // ------------------------------------------------------------------
    // Taking the measurements out (right click on the title bar, keys)
    // ------------------------------------------------------------------
    // Binds the measures menu to the title bar; run by the constructor.
    void MESURES_INIT();
    // A count has printed its results: it joins the session's log. `arrete`
    // when « Arrêter » ended it.
    void NOTER_COMPTAGE(bool arrete);
    // The settings as the screen in view writes them, exercise values as
    // their labels.
    orv::ReglagesAffiches REGLAGES_AFFICHES() const;
    // The measurements of the screen in view; none where nothing is drawn.
    std::optional<zc::Measures> MESURES_ECRAN() const;
    // A scope pass drew the pulse `r` (screen 3: with its logic pulse when
    // `logique`); a wipe of the plot took the pulses from its left edge on.
    void NOTER_IMPULSION(std::int32_t depuis, std::int32_t tension, bool logique);
    void NOTER_ESSUYAGE();

    std::vector<orv::Comptage> JOURNAL; // every count of the session, in order
    orv::TracesOscillo TRACES;          // the pulses the scope screen shows
    bool TENSION_TRACEE = false;        // screen 1's voltage is drawn
    zc::MeasuresMenu *MENU_MESURES = nullptr; // a child of the window

private:
    void creerControles();
    void relierEvenements();
    void preparerListe(zc::ListBox *liste, const QStringList &lignes, int ligneDepart,
                       const QString &gabarit, int hauteurLignes, bool hauteurTexte);
    zc::Label *creerCommande(const QString &caption);
    zc::Label *creerEntete(const QString &caption);
    zc::ListBox *creerListe();
    double tailleCommandes_ = 14;
    int lignesAuDepart_[3] = {-1, -1, -1};
};
