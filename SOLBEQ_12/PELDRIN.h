// SOLBEQ_12: the window of the resolving-time simulator.
//
// One window owns every control and every state variable of the program; all
// procedures and event handlers are its members and work on its state
// directly. Names follow the program's own vocabulary (TM_I is the resolving
// time, ACTIV_I the rate code, ...): integers with the suffix _I are 16-bit,
// _L 32-bit, reals _S single precision, texts _T. Positions on the screen are
// kept 32-bit (a 16-bit twip overflows on wide screens).
#pragma once

#include "Controls.h"
#include "ErrorPanel.h"
#include "Form.h"
#include "IntervalFile.h"

#include <QColor>
#include <QString>
#include <array>
#include <cstdint>
#include <limits>
#include <optional>
#include <vector>

namespace solbeq_pages { struct Page; } // the teaching pages as data
namespace solbeq { struct Compteurs; struct Lecture; struct LigneComptage; } // the counting kernels' results, a count's log row
namespace zc { class MeasuresMenu; struct Measures; }

class PELDRIN : public zc::Form
{
public:
    PELDRIN();
    ~PELDRIN() override;

    // ------------------------------------------------------------------
    // State of the window (every variable starts at 0 or "")
    // ------------------------------------------------------------------
    float ECHHORIZ_S = 0;             // horizontal layout unit: screen width / 15360
    float ECHVERTI_S = 0;             // vertical layout unit: screen height / 11520
    float ECHELLEX_S = 0;             // series time scale, twips per µs: width / 12000
    float ECHELLEY_S = 0;             // series pulse-height unit: 1.2 x ECHVERTI_S
    std::int32_t AXE_INTER_I = 0;     // y of the pulse row (row 1) of the series screen
    std::int32_t AXE_FIXE_I = 0;      // y of the fixed resolving-time row (row 2)
    std::int32_t AXE_RECONDUC_I = 0;  // y of the extendable resolving-time row (row 3)
    std::int32_t POSAXE_I = 0;        // y of the histogram base line
    std::int32_t D1_I = 0;            // x of the centre of histogram channel 0
    std::int32_t DECAL1_I = 0;        // histogram channel pitch and bar width
    std::int32_t DECAL2_I = 0;        // left shift of a one-digit axis number
    std::int32_t DECAL3_I = 0;        // left shift of a two-digit axis number
    std::int16_t TM_I = 0;            // resolving time in µs (350 = TR1, 750 = TR2)
    std::int16_t ACTIV_I = 0;         // rate code: pulses per second / 100
    QString TYPE_T;                   // resolving-time type of the histogram: "sans", "fixe", "reconductible"
    std::int16_t TEMPS_COMPTAGE = 0;  // duration of one counting run in s
    std::int16_t TCH_I = 0;           // duration of one histogram count in ms
    std::int32_t CNTMFIX_L = 0;       // total counted with the fixed resolving time (also the 1 s test count)
    std::int32_t CNTMREC_L = 0;       // the same with the extendable resolving time
    std::int32_t NVRAI_L = 0;         // pulses counted without resolving time
    std::int32_t TEMPS_COMPTAGE_L = 0; // counting time in s shown on the counting screen
    std::int32_t I_L = 0;             // counts still to do in the histogram run
    std::int16_t COMPTAGE_I = 0;      // run flag of the histogram run: 1 running, 0 stop
    std::int32_t NTMFIX_L = 0;        // fixed-rule count of the current histogram window
    std::int32_t NTMREC_L = 0;        // extendable-rule count of the current histogram window
    std::int32_t SN_L = 0;            // number of counts in the histogram
    std::int64_t S1_L = 0;            // sum of the counts (64-bit: long runs overflow 32 bits)
    std::int64_t S2N_D = 0;           // sum of the squared counts (64-bit integer)
    float MOY_S = 0;                  // mean of the counts x 1000
    float VAR1_S = 0;                 // variance of the counts x 1000, rounded
    float GAIN_VISU_SPECTRO_S = 0;    // histogram scale, twips per count
    std::int16_t B_I = 0;             // histogram window being lowered by LIMITE_FENETRE
    std::int16_t CANAUX_I = 0;        // histogram channel under the pointer
    std::int32_t CURSEUR_I = 0;       // y of the top of the highlighted histogram bar
    QString FICHIER_T;                // full path of the open data file; "" when none
    float A_S = 0;                    // last value read, then the interval in µs
    float B_S = 0;                    // time of the current pulse in µs
    float TEMPS_S = 0;                // time of the previous pulse in µs
    std::int32_t A_I = 0;             // scratch (font sizes, list values, skip target, a left edge)
    std::int16_t I_I = 0;             // loop index (series builder and drawing, ZERO_HISTO)
    QString A_T;                      // scratch text (the data file's path)

    // Kept from the design, never read.
    std::int16_t AXE_PREAMPLI_I = 0;
    std::int32_t CNVRAI_L = 0;
    std::int16_t NUMERO_I = 0;
    std::int16_t CHARGE_I = 0;
    float DEBUT_S = 0;

    // The current 12 ms pulse series: element 0 the number n of pulses,
    // elements 1..n the interval before each pulse in whole µs.
    std::array<std::int16_t, 801> INTERVALLES_SERIE_I{};
    // The histogram of counts, channels 0..80 (81 always 0, 82 unused).
    std::array<std::int32_t, 83> HISTO_L{};

    // The interval data file ("file number 2"), read to the tenth of a µs:
    // the resolving-time rules compare intervals strictly, and whole values
    // would make a resolving time of 100 µs act as one of 100.5 µs.
    zc::IntervalFile FICHIER{zc::IntervalFile::Precision::Tenths};

    // ------------------------------------------------------------------
    // Controls
    // ------------------------------------------------------------------
    // Title bar
    zc::PictureBox *Picture1 = nullptr;
    zc::Image *PELDRIN_Image1 = nullptr;
    zc::Label *TITRE = nullptr;
    zc::Label *FIN = nullptr;

    // Commands
    zc::Label *NOUVELLES = nullptr;       // " Série d'impulsions "
    zc::Label *MODIFIER = nullptr;        // " Modifier le T.R. "
    zc::Label *TAUX_IMPULSIONS = nullptr; // " Modifier le taux des impulsions "
    zc::Label *COMPTAGE = nullptr;        // " COMPTAGE "
    zc::Label *HISTOGRAMMES = nullptr;    // " HISTOGRAMME "
    zc::Label *INFORMATIONS = nullptr;    // " Informations "
    zc::Label *DUREE = nullptr;           // "  Comptage  "
    zc::Label *TP = nullptr;              // " T.P. "
    zc::Label *SERIES = nullptr;          // " SERIE "
    zc::Label *COMPTAGE_H = nullptr;      // "  Lancer  "
    zc::Label *EFFACER = nullptr;         // " Effacer "
    zc::Label *DUREE_H = nullptr;         // " Durée "
    zc::Label *TYPES = nullptr;           // "  Type  "
    zc::Label *ARRETER = nullptr;         // "  Arrêter  "

    // Headings of the choice lists
    zc::Label *Label31 = nullptr; // " Choix du T.R. en µs "
    zc::Label *Label32 = nullptr; // " Choix du taux des impulsions en imp/s "
    zc::Label *Label33 = nullptr; // " Choix de l'information "
    zc::Label *Label34 = nullptr; // " Choix de la durée en s "
    zc::Label *Label35 = nullptr; // " Choix du nombre de comptages "
    zc::Label *Label36 = nullptr; // " Choix sur la durée d'un comptage en ms "
    zc::Label *Label37 = nullptr; // " Choix du type de T.R. "

    // Choice lists
    zc::ListBox *MODIF_TR_List = nullptr;
    zc::ListBox *MODIFTAUX_List = nullptr;
    zc::ListBox *MODIFTYPE_List = nullptr;
    zc::ListBox *DUREE_List = nullptr;
    zc::ListBox *COMPT_List = nullptr;
    zc::ListBox *DUREE_H_List = nullptr;
    zc::ListBox *INFOS_List = nullptr;

    // Hidden measuring labels and the top reference under the command row
    zc::Label *MOT1 = nullptr;
    zc::Label *INFOSOURIS = nullptr;
    zc::Label *REPERE_HAUT = nullptr;

    // Statistics of the histogram screen and the cursor read-out
    zc::Label *SOMME = nullptr;
    zc::Label *MOYENNE = nullptr;
    zc::Label *VARIANCE = nullptr;
    zc::Label *EFFECTIF = nullptr;

    // Page overlay of the teaching pages
    zc::PictureBox *Picture2 = nullptr;
    zc::PictureBox *BLANCS = nullptr;
    zc::Image *TEMPS_RES = nullptr;
    zc::Label *Label1 = nullptr, *Label2 = nullptr, *Label3 = nullptr, *Label4 = nullptr,
              *Label5 = nullptr, *Label6 = nullptr, *Label7 = nullptr, *Label8 = nullptr,
              *Label9 = nullptr, *Label10 = nullptr, *Label11 = nullptr, *Label12 = nullptr,
              *Label13 = nullptr, *Label14 = nullptr, *Label15 = nullptr, *Label16 = nullptr,
              *Label17 = nullptr, *Label18 = nullptr, *Label19 = nullptr, *Label20 = nullptr,
              *Label21 = nullptr, *Label22 = nullptr, *Label23 = nullptr, *Label24 = nullptr,
              *Label25 = nullptr, *Label26 = nullptr, *Label27 = nullptr, *Label28 = nullptr,
              *Label29 = nullptr, *Label30 = nullptr;
    // The same thirty page lines by number (index 0 unused).
    std::array<zc::Label *, 31> PAGE_LIGNES{};

    // Error panel of the interval data file and its three lines
    zc::ErrorPanel *DISK_0 = nullptr;
    zc::Label *DISK_1 = nullptr;
    zc::Label *DISK_2 = nullptr;
    zc::Label *DISK_3 = nullptr;

    // The seven lists and the seven headings, for the pointer rules.
    std::array<zc::ListBox *, 7> LISTES() const;
    std::array<zc::Label *, 7> TITRES_LISTES() const;

    // ------------------------------------------------------------------
    // Start-up and quit
    // ------------------------------------------------------------------
    void Form_Load();
    void FIN_Click();
    void FIN_MouseMove(int button, int shift, double x, double y);
    // The command font size, the one the quit label ended the fitting with.
    double TAILLE_COMMANDES() const;

    // ------------------------------------------------------------------
    // Interval data file
    // ------------------------------------------------------------------
    // Finds and opens the file, makes the random start, sets FICHIER_T and
    // shows or hides the error panel. The search over the file's places
    // (IntervalFile::openFirst) ends at the first one where the file exists
    // and opens: should that file not serve (over 256 MB, fewer than 100
    // values, or no value above 0), the search fails and the error panel
    // shows. Only a place where the file is missing, cannot be opened or is
    // no regular file moves the search on to the next one.
    void RECHERCHE_FICHIER();
    void DEPART_ALEATOIRE();
    // Reads the next value and leaves the interval in µs in A_S (value x 40
    // / ACTIV_I). Returns false when the file is gone when reading goes back
    // to its start (or was never opened): ECHEC_FICHIER has then run; the
    // reader stops what it was doing.
    bool LECTURE_INTERVALLE();
    // The same read as the runs' loops make it: inline, the interval into
    // the loop's own variable, nothing done on failure (the run then calls
    // ECHEC_FICHIER). A call out of line at each read would make the loop
    // keep its state in memory: a 100 s count took 2.1 to 2.4 times its bare
    // loop so, against 1.2 to 1.5 inline (bench WindowOverBare100s through
    // LECTURE_INTERVALLE, three runs of five repetitions each way, in turn,
    // load 9 to 13 on 8 cores, other builds running).
    auto LECTEUR_INTERVALLES()
    {
        const float activ = static_cast<float>(ACTIV_I > 0 ? ACTIV_I : 1);
        return [&f = FICHIER, activ](float &a) {
            float v;
            if (!f.next(v))
                return false;
            a = v * 40.0f / activ;
            return true;
        };
    }
    // File failure: the file is forgotten (closed, FICHIER_T = "") and the
    // error panel shown; the window stays usable and the next new series
    // searches again.
    void ECHEC_FICHIER();

    // ------------------------------------------------------------------
    // Command bar, choice lists and screen layouts
    // ------------------------------------------------------------------
    void SERIE();
    void COMPTER();
    void HISTOS();
    void EFFACECOMM();
    void EFFACEMENT();
    void CACHER_COMMANDES();
    void VOIR_COMMANDES();
    void SERIES_Click();
    void COMPTAGE_Click();
    void HISTOGRAMMES_Click();
    void COMPTAGE_H_Click();
    void DUREE_Click();
    void DUREE_H_Click();
    void MODIFIER_Click();
    void TYPES_Click();
    void TAUX_IMPULSIONS_Click();
    void COMPTAGE_H_MouseMove(int button, int shift, double x, double y);
    void COMPTAGE_MouseMove(int button, int shift, double x, double y);
    void DUREE_H_MouseMove(int button, int shift, double x, double y);
    void DUREE_MouseMove(int button, int shift, double x, double y);
    void EFFACER_MouseMove(int button, int shift, double x, double y);
    void HISTOGRAMMES_MouseMove(int button, int shift, double x, double y);
    void MODIFIER_MouseMove(int button, int shift, double x, double y);
    void NOUVELLES_MouseMove(int button, int shift, double x, double y);
    void Picture1_MouseMove(int button, int shift, double x, double y);
    void SERIES_MouseMove(int button, int shift, double x, double y);
    void TAUX_IMPULSIONS_MouseMove(int button, int shift, double x, double y);
    void TP_MouseMove(int button, int shift, double x, double y);
    void TYPES_MouseMove(int button, int shift, double x, double y);

    // The resolving-time part and the rate part of the counting screen's
    // title line (the counting run prints the same line).
    QString TEXTE_TITRE_COMPTAGE() const;
    // Writes a text with its top-left corner at (x, y) on the window: the
    // print position is moved there by a bright white point, then the text
    // is printed in the window's current text colour and font.
    void ECRIRE(double x, double y, const QString &texte);
    // Writes a line centred across the window with its top at
    // REPERE_HAUT.Top + REPERE_HAUT.Height, measured with MOT1.
    void ECRIRE_TITRE_CENTRE(const QString &texte);

    // ------------------------------------------------------------------
    // Settings: resolving time, pulse rate, resolving-time type
    // ------------------------------------------------------------------
    void MODIF_TR_List_Click();
    void MODIFTAUX_List_Click();
    void MODIFTYPE_List_Click();
    // The values the rows of the three lists stand for.
    static const std::array<std::int16_t, 19> VALEURS_TR;
    static const std::array<std::int16_t, 20> VALEURS_TAUX;

    // ------------------------------------------------------------------
    // Series
    // ------------------------------------------------------------------
    void NOUVELLES_Click();
    void NOUVELLE_SERIE();
    void TRACE_SERIE();

    // ------------------------------------------------------------------
    // Counting
    // ------------------------------------------------------------------
    void DUREE_List_Click();
    void COMPTEURS();
    void COMPTEURS_TEST();
    // Clears the counting totals of the three rules and their time
    // (the count without resolving time, NVRAI_L, is left to the caller).
    void ZERO_TOTAUX();
    void EFFACER_Click();
    // What a counting kernel leaves, back into the window's state: the last
    // interval and pulse times read, the count without resolving time, and
    // the fixed and extendable counts into `fixe` and `reconductible` (the
    // counting totals, or the counts of the histogram's window).
    void RESULTATS_COMPTAGE(const solbeq::Compteurs &c, const solbeq::Lecture &l, std::int32_t &fixe,
                            std::int32_t &reconductible);

    // ------------------------------------------------------------------
    // Histogram
    // ------------------------------------------------------------------
    void COMPT_List_Click();
    void COMPTAGES();
    void ARRETER_Click();
    void ZERO_HISTO();
    void MODIFICATION_TCH();
    void DUREE_H_List_Click();
    void LIMITE_FENETRE(std::int16_t depart);
    void HISTOGRAMME();
    void ECRIT_HISTO();
    void Form_MouseMove(int button, int shift, double x, double y);
    void Form_Click();
    // The title line of the histogram screen: window length, resolving time
    // (or its label), rate (or its label).
    QString TEXTE_TITRE_HISTOGRAMME() const;
    // The bar of a channel from the base line up to `haut`, in a colour of
    // the 16-colour palette; the base line under the 81 channels.
    void BARRE_HISTO(int canal, int couleur, double haut);
    void LIGNE_BASE_HISTO();
    // The top of each bar as the screen shows it in light green (NaN: not
    // known, to be drawn), so that a run repaints only the bars that changed.
    std::array<double, 81> BARRES_DESSINEES = [] {
        std::array<double, 81> a;
        a.fill(std::numeric_limits<double>::quiet_NaN());
        return a;
    }();

    // ------------------------------------------------------------------
    // Measurements taken out (the menu of the title bar)
    // ------------------------------------------------------------------
    // Every count of the counting screen since the program started, as it
    // was printed, with its settings: new durations, screens and pages do
    // not clear it.
    std::vector<solbeq::LigneComptage> JOURNAL_COMPTAGES;
    // The menu of the title bar and its keys; owned by the window.
    zc::MeasuresMenu *MENU_MESURES = nullptr;
    // Whether the Poisson law of the mean is drawn over the histogram.
    bool POISSON_MONTREE = false;
    // Binds the menu to the title bar (end of start-up).
    void MESURES_DEMARRAGE();
    // A count printed: its row into the log.
    void JOURNAL_COMPTAGE();
    // The screen in view: counting, histogram (during a run too).
    bool ECRAN_COMPTAGE_VU() const;
    bool ECRAN_HISTOGRAMME_VU() const;
    // What the menu offers for the screen in view (nothing where nothing is
    // measured yet).
    std::optional<zc::Measures> MESURES_ECRAN() const;
    // The « Loi de Poisson » tick: whether it applies (the histogram screen,
    // with counts, outside a run), and what ticking or unticking it does.
    bool POISSON_POSSIBLE() const;
    void MONTRER_POISSON(bool montrer);
    // Draws the law and its chi-square line while it is shown (after the
    // bars were painted again); forgets it where the screen was cleared.
    void TRACE_POISSON();
    void OUBLIER_POISSON() { POISSON_MONTREE = false; }
    // The colour of the law: no other drawing of the program uses it.
    static QColor COULEUR_POISSON();

    // ------------------------------------------------------------------
    // Teaching pages
    // ------------------------------------------------------------------
    void INFORMATIONS_MouseMove(int button, int shift, double x, double y);
    void INFORMATIONS_Click();
    void INFOS_List_Click();
    void TP_Click();
    // Any click on the backdrop, the page, a page line or the picture.
    void FERMETURE_PAGE();
    // The page reset: every page line and the picture hidden.
    void INVISIBLE();
    // The page builders: usage pages of the three screens, the resolving-time
    // and counting-rate pages, the practical-work sheet (TP2_TXT is empty),
    // the about page.
    void INFOS1();
    void INFOS2();
    void INFOS3();
    void TEMPSRESOL();
    void TAUXDECOMPTAGE();
    void TP1_TXT();
    void TP2_TXT();
    void LICENCE();
    // The body font of the pages: the quit label's realised size, at least 1 point.
    double POLICE_PAGE() const;
    // The general build rule of a page, with its title size and the title's
    // Top in quarters of its height.
    void PAGE_TEXTE(const solbeq_pages::Page &page, double tailleTitre, double quartsDeHauteur);
    // The title line, centred over the page width; returns its height.
    double TITRE_PAGE(const char *titre, double points, double largeur, double quartsDeHauteur);
    // Gives the page's lines their captions, size, colours and places.
    void LIGNES_PAGE(const solbeq_pages::Page &page, double points, double largeur);
    // Shows the panel, then the backdrop.
    void MONTRER_PAGE();
};
