// MIRTALE_12: the window of the alpha spectrometry chain simulator.
//
// One window owns every control and every state variable of the program from
// start to end; the shell (start-up, command rows, hovering, quit), the signal
// chain (data file, series, preamplifier, shaping amplifier, oscilloscope,
// pulse heights), the spectrometer (acquisition, spectrum, zone, calibration)
// and the teaching pages are member functions working on that one state.
// Integers with the suffix _I are 16-bit, _L 32-bit, reals _S single
// precision, _D double, texts _T (ABC, AB, N_MESURE 16-bit, I_l single,
// SOMMEDESCANAUX 32-bit, E_S double). Positions and sizes in twips are held
// in doubles (whole twips where the program rounds them), never in 16 bits:
// a 16-bit twip overflows on screens taller or wider than 2185 pixels.
#pragma once

#include "Controls.h"
#include "Form.h"
#include "IntervalFile.h"
#include "LotTraits.h"
#include "SpectreFichier.h"

#include <QDateTime>
#include <QString>
#include <cstdint>
#include <optional>
#include <vector>

namespace zc {
class MeasuresMenu;
struct Measures;
}

class MIRTALE : public zc::Form
{
public:
    MIRTALE();
    ~MIRTALE() override;

    // ==================================================================
    // State record (before start-up every number is 0, every text "")
    // ==================================================================

    // Arrays
    std::int16_t INTERVALLES_I[12011] = {};      // 0: n; k: interval before interaction k, µs
    std::int16_t DATES_IMP_I[12011] = {};        // 0: m; k: sample (0.2 µs) of pulse k
    float SIGNAL_PREAMPLI_S[12011] = {};         // preamplifier output per 0.2 µs sample
    float SIGNAL_INTEGRATION_S[12011] = {};      // integrator output
    float SIGNAL_DERIVATION_S[12011] = {};       // derivation output
    float SIGNAL_PZ_S[12011] = {};               // amplifier output after pole-zero
    std::int32_t SPECTRE_L[4099] = {};           // the spectrum: channels 1..4096

    // Screen, layout units and trace axes (y in twips)
    float ECHELLEX_S = 0;             // twips per horizontal design unit: width / 12000
    float ECHELLEY_S = 0;             // twips per vertical design unit: height / 9000
    std::int16_t ECRAN_I = 0;         // 1 detector, 2 preampli, 3 ampli, 4 oscillo, 5 A.D.C., 6 spectrometry
    double AXE_INTER_I = 0;           // interaction marks of the detector screen
    double AXE_CHARGE_I = 0;          // collected-charge staircase of the detector screen
    double AXE2_CHARGE_I = 0;         // charge staircase of the preamplifier screen
    double AXE_DERIV_I = 0;           // preamplifier-output baseline of the preamplifier screen
    double AXE_PREAMPLI_I = 0;        // preamplifier trace of the amplifier screen
    double AXE_INTEGRATION_I = 0;     // integration trace
    double AXE_DERIVATION_I = 0;      // derivation trace
    double AXE_PZ_I = 0;              // pole-zero output trace
    double AXE_MESURE_I = 0;          // oscilloscope's whole trace
    double AXE_ECRAN_I = 0;           // oscilloscope graticule
    double AXE_REJET_I = 0;           // rejection view; lower edge of the pulse-picking zone
    double AXE_SPECTRO_I = 0;         // spectrum baseline
    double UNIT_Y_VISU_I = 0;         // spectrum plot unit (whole twips); the plot is 30 units high

    // Source, rate, interaction series and interval data file
    QString SOURCE_T;                 // "220 Rn" ...; "Etalon1" periodic, "Etalon2" random generator
    float ENERGIE_S = 0;              // main alpha line of the source, or generator energy, keV
    std::int16_t ACTIV_I = 0;         // rate code: interactions per second / 100
    QString FICHIER_T;                // path of the open interval data file; "" when none
    std::int16_t ERREUR_I = 0;        // 1 after a failed search of the data file
    std::int16_t NUMERO_I = 0;        // pulse number: picked on the scope, converted by an acquisition
    std::int16_t CHARGE_I = 0;        // collected charges while a series is drawn
    float A_S = 0;                    // last value read, then the interval
    float B_S = 0;                    // running time of the series being built, µs
    float TEMPS_S = 0;                // time of the previous interaction, µs
    double AB_D = 0;                  // random number x 100 picking the alpha line
    float DECAL_S = 0;                // main-line energy minus drawn-line energy, keV
    float VARIANCE_S = 0;             // energy deviation of the current interaction, keV
    zc::IntervalFile FICHIER;         // the open interval data file

    // Preamplifier and shaping amplifier
    std::int32_t DERIVE1_L = 0;       // preamplifier decay constant, tenths of µs
    float GAIN_PREAMPLI_S = 0;        // display gain of the preamplifier trace
    float CHARGE_S = 0;               // preamplifier output just after the last step
    float CHARGES_S = 0;              // current preamplifier output sample
    std::int16_t IMPULSION_I = 0;     // next interval placed while the signal is built
    std::int16_t N_MESURE = 0;        // pulses placed inside the trace
    float I_S = 0;                    // sample loop counter of the signal routines
    std::int16_t RC_INT_I = 0;        // integration RC, tenths of µs
    std::int16_t RC_DER_I = 0;        // derivation RC, tenths of µs
    float GAIN_INTEGRATION_S = 0;     // display gain of the integration trace
    float GAIN_DERIVATION_S = 0;      // display gain of the derivation trace
    float GAIN_PZ_S = 0;              // display gain of the pole-zero trace (and the scope's)
    // Steps of 1.1 taken by each display gain since start-up, within ±CRANS_GAIN.
    std::int16_t CRAN_PREAMPLI_I = 0, CRAN_INTEGRATION_I = 0, CRAN_DERIVATION_I = 0, CRAN_PZ_I = 0;
    float COEF_PZ_S = 0;              // pole-zero coefficient
    float PAS_PZ_S = 0;               // its step

    // Oscilloscope, pulse measurement, rejection and amplitude correction
    float GAIN_OSCILLO_S = 0;         // sensitivity, mV per division
    QString GAIN_OSCILLO_T;           // its caption on the graticule
    QString VISU_T;                   // single-pulse view mode ("VISU_MAXI")
    float COEF_P_G_A_S = 0;           // amplifier gain: peak x coefficient = height in mV
    float PAS_G_A_S = 0;              // its step
    std::int16_t I1_I = 0;            // sample where the analysed pulse starts
    float VALEUR_S = 0;               // amplitude being converted, channel before rounding
    std::int16_t CANAL_I = 0;         // channel of the last converted pulse
    std::int16_t TM_I = 0;            // pile-up rejection time, µs; 0 = off
    std::int16_t REJETAUTO_I = 0;     // rejection switch: 1 " Actif ", 0 " Inactif "
    std::int16_t REJET_I = 0;         // 1 when the analysed pulse is rejected
    std::int16_t ABC = 0;             // samples between the converted pulse and the previous one
    float I_l = 0;                    // corrected pulse amplitude
    std::int16_t INDICE_COMPTAGE_I = 0; // state of the amplitude correction within a series

    // Spectrum, display window and acquisition
    std::int16_t CODEUR_I = 0;        // ADC channels
    std::int16_t FENETRE1_I = 0;      // requested display-window size, channels
    std::int16_t FENETRE_I = 0;       // displayed window size, channels
    std::int16_t PAS_I = 0;           // width of one channel, design units
    std::int16_t CANALDEBUT_I = 0;    // first channel of the display window
    std::int16_t CANAUX_I = 0;        // channel under the cursor, from the window start
    float GAIN_VISU_SPECTRO_S = 0;    // content scale, design units per count
    std::int32_t ECHELLE_V_L = 0;     // full-scale count printed on the axis
    std::int16_t FIN_I = 0;           // acquisition-running flag
    std::int32_t IMPULSIONS_L = 0;    // pulses converted in the acquisition
    // Kept from the design, read only by the tests: the total of channels 1..4096.
    std::int32_t SOMMEDESCANAUX = 0;
    std::int32_t SOMMECONT_L = 0;     // zeroed with the spectrum
    std::int32_t IMP_REJET_L = 0;     // zeroed with the spectrum
    std::int32_t IMPULSION_L = 0;     // zeroed with the spectrum
    QString SOURIS_T;                 // "centrer" while the next click centres the window
    std::int16_t SOURIS_I = 0;        // set to 0 after full-window redraws
    std::int16_t COULEUR_I = 0;       // colour index of bars being repainted
    std::int16_t AB = 0;              // width scratch of the spectrum frame

    // Region of interest and energy calibration
    std::int16_t BORNE_I = 0;         // state of the region-of-interest measurement
    std::int16_t LIMITE1_I = 0;
    std::int16_t LIMITE2_I = 0;
    double SOMME1_D = 0, SOMME2_D = 0, SOMME3_D = 0, SOMME_D = 0;
    std::int32_t SOMMECANAUX_L = 0;
    std::int32_t SOMMEPRODUITCANALCONTENU_L = 0;
    float MOYENNE_S = 0;
    float LARGEUR_S = 0;
    double E_S = 0;                   // double despite its suffix
    QString ENERGIE_T;
    std::int16_t ETALON_I = 0;        // calibration dialog state; 0 idle
    std::int16_t ETALONNAGE_I = 0;    // 1 while a calibration is in use
    std::int16_t MESURER_I = 0;
    std::int16_t POSITION_I = 0;
    std::int16_t MODIFIER_I = 0;
    std::int16_t INDICE_I = 0;
    // A confirmed modification is being edited: " ANNULER l'action " then
    // gives the row its index text back as it was before the modification.
    bool EDITION_COUPLE = false;
    QString INDICE_AVANT_T;
    double PENTE_1_D = 0;
    float ORIGINE_S = 0;
    // The last fit found counted pairs: the pair actions and UTILISER are
    // offered when the panel opens.
    bool COUPLES_UTILISABLES = false;
    std::int32_t Y_L = 0;

    // Shared scratch. A_I also carries pointer x positions in twips, so it is
    // 32-bit (a 16-bit value overflows past 2185 pixels).
    QString A_T;
    std::int32_t A_I = 0;
    std::int16_t I_I = 0;

    // Written but never read, or read only by views never selected
    std::int16_t GENERATEUR_I = 0, MAXIMUM_I = 0, MINIMUM_I = 0, OSCILLO_I = 0, SOURCE_I = 0;
    float GAIN_MESURE_S = 0, PAS_G_S_S = 0, ENER_E_S = 0;
    float VPAS_PRE_S = 0, VPAS_INT_S = 0, VPAS_DER_S = 0, VPAS_PZ_S = 0;
    float VCOEF_PRE_S = 0, VCOEF_INT_S = 0, VCOEF_DER_S = 0, VCOEF_PZ_S = 0;
    std::int32_t A1_L = 0;
    std::int16_t TEXTE_I = 0, TEMPS_SURFACE_I = 0;
    double AXE_IMPULSION_I = 0;
    float COEF_P_G_S_S = 0, MESURES_S = 0;
    double HAUTEUR_I = 0, LARGEUR_I = 0; // window height and width, twips

    // ==================================================================
    // Controls
    // ==================================================================

    // Title bar and quit
    zc::PictureBox *Picture1 = nullptr;
    zc::Image *GM_Image1 = nullptr;
    zc::Label *TITRE = nullptr;
    zc::Label *FIN = nullptr;
    zc::Label *ANNULER_Label = nullptr;

    // Commands of the six screens, their headings and adjusters
    zc::Label *COLLECTIONS = nullptr, *RAYON = nullptr, *PREAMPL = nullptr;
    zc::Label *TAUXINTER = nullptr, *SOURCES = nullptr, *GENERAT = nullptr;
    zc::Label *CYCLIQUE = nullptr, *ALEATOIRE = nullptr, *ENERGENE = nullptr;
    zc::Label *CONSTANTE = nullptr, *CONSTANTE_label = nullptr;
    zc::Label *DETEC_ALPHA = nullptr, *AMPLIF = nullptr;
    zc::Label *REGLAGES_Label = nullptr, *INTEGR_Label = nullptr, *DERIV_Label = nullptr;
    zc::Label *POLEZERO_Label = nullptr, *GAIN_Label = nullptr, *REJET_Label = nullptr;
    zc::Label *ECHELLE_Label = nullptr;
    zc::Label *Label36 = nullptr, *Label37 = nullptr, *Label38 = nullptr, *Label39 = nullptr,
              *Label40 = nullptr, *Label41 = nullptr, *Label42 = nullptr, *Label43 = nullptr,
              *Label44 = nullptr, *Label45 = nullptr, *Label46 = nullptr, *Label47 = nullptr,
              *Label48 = nullptr, *Label49 = nullptr, *Label50 = nullptr, *Label51 = nullptr,
              *Label52 = nullptr, *Label53 = nullptr;
    zc::Label *VISU_PRE_Label = nullptr, *VISU_INTEG_Label = nullptr, *VISU_DERIV_Label = nullptr,
              *VISUPZ_Label = nullptr;
    zc::Label *PREAMPLI_M_Label = nullptr, *PREAMPLI_P_Label = nullptr;
    zc::Label *INTEGR_M_Label = nullptr, *INTEGR_P_Label = nullptr;
    zc::Label *DERIV_M_Label = nullptr, *DERIV_P_Label = nullptr;
    zc::Label *PZ_M_Label = nullptr, *PZ_P_Label = nullptr;
    zc::Label *PZ_GAIN_Label = nullptr, *IMPULSION_label = nullptr, *CAD_Label = nullptr;
    zc::Label *STOCK_Label = nullptr, *ARRET_Label = nullptr, *EFFACER_Label = nullptr;
    zc::Label *SPECTRO_Label = nullptr, *VISUSPECTRO_Label = nullptr;
    zc::Label *CENTRER_Label = nullptr, *CONTENU_Label = nullptr;
    zc::Label *CONTENU_M_Label = nullptr, *CONTENU_P_Label = nullptr, *NBCANAUX_Label = nullptr;
    zc::Label *ETALON_Label = nullptr, *BIBLIO_Label = nullptr, *MESURE_Label = nullptr;
    zc::Label *INFORMATIONS_Label = nullptr;

    // The nine choice lists
    zc::ListBox *TAUXINTER_List = nullptr, *SOURCES2_List = nullptr, *ENERGENE_List = nullptr;
    zc::ListBox *CONSTANTE_List = nullptr, *INFORMATIONS2_List = nullptr;
    zc::ListBox *INTEGR_List = nullptr, *DERIV_List = nullptr;
    zc::ListBox *OSCILLOSCOPE_List = nullptr, *NBCANAUX_List = nullptr;

    // Hidden references and measuring labels
    zc::Label *REPERE_HAUT = nullptr;
    zc::Label *MOT1 = nullptr;
    zc::Label *MOT_ECRAN_label = nullptr;

    // Red panel: data file error or quit confirmation
    zc::PictureBox *DISK_0 = nullptr;
    zc::Label *DISK_1 = nullptr, *DISK_2 = nullptr, *DISK_3 = nullptr;

    // Region-of-interest buttons
    zc::Label *VALIDER_Label = nullptr, *SORTIR_Label = nullptr, *MODIFIER_Label = nullptr;

    // Page overlay of the teaching pages; Label1 .. Label35 are the page lines
    zc::PictureBox *Picture2 = nullptr;
    zc::PictureBox *BLANCS = nullptr;
    zc::Image *AMPLI_Image = nullptr;
    zc::Image *DETECT_Image = nullptr;
    zc::Image *SYNOPTIQUE_Image = nullptr;
    zc::PictureBox *AMPLI_P2 = nullptr;
    zc::Label *Label1 = nullptr, *Label2 = nullptr, *Label3 = nullptr, *Label4 = nullptr,
              *Label5 = nullptr, *Label6 = nullptr, *Label7 = nullptr, *Label8 = nullptr,
              *Label9 = nullptr, *Label10 = nullptr, *Label11 = nullptr, *Label12 = nullptr,
              *Label13 = nullptr, *Label14 = nullptr, *Label15 = nullptr, *Label16 = nullptr,
              *Label17 = nullptr, *Label18 = nullptr, *Label19 = nullptr, *Label20 = nullptr,
              *Label21 = nullptr, *Label22 = nullptr, *Label23 = nullptr, *Label24 = nullptr,
              *Label25 = nullptr, *Label26 = nullptr, *Label27 = nullptr, *Label28 = nullptr,
              *Label29 = nullptr, *Label30 = nullptr, *Label31 = nullptr, *Label32 = nullptr,
              *Label33 = nullptr, *Label34 = nullptr, *Label35 = nullptr;
    // Page line n (1 .. 35); nullptr otherwise.
    zc::Label *LIGNE(int n) const;

    // Calibration panel
    zc::PictureBox *ETALONNAGE_0 = nullptr;
    zc::Label *ETALON_00 = nullptr, *ETALON_01 = nullptr, *ETALON_08 = nullptr, *ETALON_24 = nullptr;
    zc::Label *ETALON_09 = nullptr, *ETALON_11 = nullptr, *ETALON_10 = nullptr;
    zc::Label *ETALON_12 = nullptr, *ETALON_17 = nullptr;
    zc::ListBox *ETALON_INDICE = nullptr, *ETALON_List2 = nullptr, *ETALON_List3 = nullptr,
                *ETALON_List4 = nullptr, *ETALON_List5 = nullptr;
    zc::Label *INDICE_Label = nullptr, *ETALON_02 = nullptr, *ETALON_CANAL_1_Label = nullptr;
    zc::TextBox *ETALON_CANAL_1 = nullptr;
    zc::Label *ETALON_MESURER = nullptr, *ETALON_04 = nullptr, *ETAL_ENERGIE_E_Label = nullptr;
    zc::TextBox *ETALON_ENERGIE_E = nullptr;
    zc::Label *ETALON_06 = nullptr, *ETALON_TABLE = nullptr, *ETALON_VALIDER = nullptr;
    zc::Label *ETALON_PASUTIL = nullptr, *ETALON_REUTIL = nullptr, *ETALON_MODIF = nullptr,
              *ETALON_EFF = nullptr;
    zc::Label *ETALON_SORTIR = nullptr, *ETALON_ANNULER = nullptr, *ETALON_UTIL = nullptr;
    zc::Label *ETALON_20 = nullptr, *ETALON_21 = nullptr, *ETALON_22 = nullptr, *ETALON_23 = nullptr;

    // ==================================================================
    // Shell: start-up, choice lists, command rows, sub-panels, hovering,
    // quit confirmation, calibration panel layout
    // ==================================================================
    void Form_Load();
    // The command font size: the quit label's, in points as asked for.
    double TAILLE_COMMANDES() const { return tailleCommandes_; }
    // Writes the title of the current screen into TITRE and fits its font.
    void AJUSTER_TITRE(const QString &titre);
    void COMMANDES();
    // Heading X with " Variation " (V) and " Action " (A) under it, each
    // with its " + " on the right and its " - " on the left.
    void BLOC_REGLAGE(zc::Label *X, zc::Label *V, zc::Label *plusV, zc::Label *moinsV, zc::Label *A,
                      zc::Label *plusA, zc::Label *moinsA);
    void COMMANDES_EFFACE();
    void EFFACE_COM();
    void REGLAGES_ampli();
    void REGLAGE_4();
    void GAIN2();
    void CHOIX_VISUE();
    void GENERATEUR();
    void FIN_Click();
    void ANNULER_Label_Click();
    void Form_MouseDown(int button, int shift, double x, double y);
    void Picture1_MouseMove(int button, int shift, double x, double y);
    void DETEC_ALPHA_MouseMove(int button, int shift, double x, double y);
    void PREAMPL_MouseMove(int button, int shift, double x, double y);
    void AMPLIF_MouseMove(int button, int shift, double x, double y);
    void IMPULSION_label_MouseMove(int button, int shift, double x, double y);
    void RAYON_MouseMove(int button, int shift, double x, double y);
    void SOURCES_MouseMove(int button, int shift, double x, double y);
    void GENERAT_MouseMove(int button, int shift, double x, double y);
    void ENERGENE_MouseMove(int button, int shift, double x, double y);
    void CONSTANTE_MouseMove(int button, int shift, double x, double y);
    void REGLAGES_Label_MouseMove(int button, int shift, double x, double y);
    void PZ_GAIN_Label_MouseMove(int button, int shift, double x, double y);
    void CAD_Label_MouseMove(int button, int shift, double x, double y);
    void SPECTRO_Label_MouseMove(int button, int shift, double x, double y);
    void STOCK_Label_MouseMove(int button, int shift, double x, double y);
    void ETALON_Label_MouseMove(int button, int shift, double x, double y);
    void BIBLIO_Label_MouseMove(int button, int shift, double x, double y);
    void MESURE_Label_MouseMove(int button, int shift, double x, double y);
    void EFFACER_Label_MouseMove(int button, int shift, double x, double y);
    void ARRET_Label_MouseMove(int button, int shift, double x, double y);
    void CONSTANTE_List_MouseDown(int button, int shift, double x, double y);
    void CONSTANTE_List_MouseUp(int button, int shift, double x, double y);
    void TAUXINTER_List_MouseDown(int button, int shift, double x, double y);
    void TAUXINTER_List_MouseUp(int button, int shift, double x, double y);
    void ENERGENE_List_MouseDown(int button, int shift, double x, double y);
    void DERIV_List_MouseDown(int button, int shift, double x, double y);
    // Groups the handlers close together: the nine radiation choices, the
    // topic menu (Label36 and its list), the six spectrum display options;
    // the menus and options closed by the spectrum screens' commands (and
    // the cancel label with them when asked).
    void cacherRayonnements();
    void cacherInformations();
    void cacherOptionsSpectre();
    void fermerMenusSpectre(bool annuler);
    // Shown as far as the window goes (the flag a control carries itself).
    static bool estVisible(const QWidget *w);

    // ==================================================================
    // Signal chain: interval data file, series, detector, preamplifier,
    // shaping amplifier, oscilloscope, pulse heights, rejection
    // ==================================================================
    void RECHERCHE_FICHIER();
    void NOUVELLE();
    void SERIE_INTERACTIONS();
    void ECRAN_INTERACTIONS();
    void COLLECTIONS_MouseDown(int button, int shift, double x, double y);
    void CYCLIQUE_MouseDown(int button, int shift, double x, double y);
    void ALEATOIRE_MouseDown(int button, int shift, double x, double y);
    void DETEC_ALPHA_MouseDown(int button, int shift, double x, double y);
    void PREAMPL_MouseDown(int button, int shift, double x, double y);
    void AMPLIF_MouseDown(int button, int shift, double x, double y);
    void PZ_GAIN_Label_Click();
    void TAUXINTER_List_Click();
    void SOURCES2_List_Click();
    void ENERGENE_List_Click();
    void CONSTANTE_List_Click();
    void INTEGR_List_Click();
    void DERIV_List_Click();
    void OSCILLOSCOPE_List_Click();
    void PREAMPLI_M_Label_Click();
    void PREAMPLI_P_Label_Click();
    void INTEGR_M_Label_Click();
    void INTEGR_P_Label_Click();
    void DERIV_M_Label_Click();
    void DERIV_P_Label_Click();
    void PZ_M_Label_Click();
    void PZ_P_Label_Click();
    void Label37_Click();
    void Label38_Click();
    void Label39_Click();
    void Label40_Click();
    void Label44_Click();
    void Label45_Click();
    void Label47_Click();
    void Label48_Click();
    void Label50_Click();
    void Label51_Click();
    void Label52_Click();
    void Label53_Click();
    void Form_MouseUp(int button, int shift, double x, double y);
    void CALCUL_SIGNAL_PREAMPLI();
    void CALCUL_INTEGRATION();
    void CALCUL_DERIVATION();
    void CALCUL_POLE_ZERO();
    void IMPULSION_AMPLITUDE();
    // The reads of the data file: false (the red panel shown, the file
    // forgotten) when no value can be had any more.
    bool LECTURE_INTERVALLE();
    void DEPART_ALEATOIRE();
    bool TIRAGE_ENERGIE();
    void FICHIER_INUTILISABLE();
    // The red panel shows as the data file's error panel (not as the quit
    // confirmation).
    bool PANNEAU_ERREUR() const { return ERREUR_I == 1 && estVisible(DISK_0); }
    void PREAMPLIF();
    void TRACE_PREAMPLI();
    void TRACE_INTEGRATION();
    void TRACE_DERIVATION();
    void TRACE_POLE_ZERO();
    // The four stages in order: preamplifier signal, integration, derivation, pole-zero.
    void MISE_EN_FORME();
    void OSCILLO_VISU();
    void ECARTS_IMPULSIONS();
    void OSCILLO_GRATICULE();
    void IMPULSIONS_REJET();
    void CORRECTION();
    // Drawing helpers of the chain's screens.
    double BAS_REPERE() const;
    double HAUTEUR_FIN() const;
    // The bottom of the time labels under the preamplifier trace of the
    // amplifier screen: the lowest row of that trace's band.
    double BAS_ECHELLE_PREAMPLI();
    void POLICE_DESSIN();
    double LARGEUR_MOT(const QString &texte);
    double HAUTEUR_MOT(const QString &texte);
    void ECRIRE(const QString &texte, double x, double y, int couleurPoint, const QColor &couleurTexte);
    static double BORNE(double v);
    void TRACE_BANDE(const float *signal, float gain, double axe, double limiteHaute, double limiteBasse,
                     bool limiteBasseActive, const QColor &couleur);
    // The buffer of the traces of one line per sample (LotTraits.h).
    LotTraits lotTraits_;
    // One step of a display gain, ×1.1 (sens +1) or ÷1.1 (sens −1), unless it
    // would pass its bound; greys the button of a bound reached. False when
    // the step is not taken.
    static constexpr std::int16_t CRANS_GAIN = 72;
    bool PAS_GAIN(float &gain, std::int16_t &cran, int sens, zc::Label *moins, zc::Label *plus);
    void CHOIX_GENERATEUR(const QString &source, bool serieActive);
    void APRES_CHOIX_EMISSION();
    void REDESSIN_REGLAGE();
    // The pole-zero and gain buttons greyed where a click would leave their
    // value as it is, enabled elsewhere.
    void ETATS_REGLAGE();

    // ==================================================================
    // Spectrometer: acquisition, spectrum screens, display window, cursor,
    // region of interest, calibration
    // ==================================================================
    // What an emptying of the spectrum takes with it; each caller says which.
    enum class Vidage : std::int16_t {
        // A setting changed the pulses' heights (the shaping constants, the
        // pole-zero and gain corrections): the cells only; the pulse count
        // and the duration go on; the scale 200 twips a count, at most the
        // plot unit.
        Cellules,
        // " Effacer ", the rejection switches, the restarts of screen 5: the
        // cells, the pulse count, the duration and the rejected count; the
        // scale of 30 counts.
        CellulesEtCompteurs
    };
    void RAZ_SPECTRE(Vidage v);
    void EFFACER_Label_Click();
    void EFFACECRAN();
    void STOCK_Label_Click();
    void ARRET_Label_Click();
    void SPECTRO2();
    // The tops of the bars a run has drawn, so that a bar that grows is drawn
    // from its old top only.
    class SommetsDessines;
    // The bar of the pulse just counted (channel CANAL_I), if it lies in the
    // display window: its new height, the automatic rescales by √2 it calls
    // for, and its box. A run calls it for each pulse.
    void BARRE_IMPULSION(SommetsDessines &sommets);
    void SOMME_DES_CANAUX();
    void NBCANAUX_List_Click();
    void CENTRER_Label_Click();
    void CONTENU_M_Label_Click();
    void CONTENU_P_Label_Click();
    void MESURE_Label_Click();
    void CAD_Label_Click();
    void SPECTRO_Label_Click();
    void ETALON_Label_Click();
    void ETALON_MESURER_Click();
    void VISUSPECTRO_Label_MouseMove(int button, int shift, double x, double y);
    void Form_Click();
    void Form_MouseMove(int button, int shift, double x, double y);
    void VALIDER_Label_Click();
    void MODIFIER_Label_Click();
    void SORTIR_Label_MouseUp(int button, int shift, double x, double y);
    void CENTRAGE();
    // Binds the calibration panel's own handlers; run by the constructor.
    void RELIER_SPECTROMETRE();
    // Spectrum screens and plot, display window, cursor, zone, calibration
    void CADRE_SPECTRE();
    void SPECTRE_FENETRE();
    void LANCER_SPECTRO();
    void APPEL_SPECTRO2();
    void MODIF_FENETRE();
    void CURSEUR_SPECTRE();
    void BORNE1();
    void BORNE2();
    void SOURIS2();
    void CALCULS_ETALON();
    void MOD_DES_DONNEES();
    void ETALON_02_Click();
    void ETALON_04_Click();
    void ETALON_CANAL_1_Click();
    void ETALON_ENERGIE_E_Click();
    void ETALON_CANAL_1_KeyPress(int &keyAscii);
    void ETALON_ENERGIE_E_KeyPress(int &keyAscii);
    void ETALON_TABLE_Click();
    void ETALON_VALIDER_Click();
    void ETALON_UTIL_Click();
    void ETALON_SORTIR_Click();
    void ETALON_MODIF_Click();
    void ETALON_EFF_Click();
    void ETALON_PASUTIL_Click();
    void ETALON_REUTIL_Click();
    void ETALON_ANNULER_Click();
    // A row chosen in one list of the pairs table: the five lists in step,
    // then a pending pair action receives the row.
    void ETALON_LISTE_Choix(zc::ListBox *liste, bool selectionChangee);

    // Whether the spectrum holds counts (a cell or the pulse count): what
    // " Effacer " would clear.
    bool SPECTRE_COMPTE() const;

    // Recording time in tenths of µs, counted exactly (a single-precision
    // sum stalls after some seconds).
    std::int64_t TEMPS_MESURE_LL = 0;
    // Pulses rejected as piled up since the spectrum was last cleared.
    std::int32_t REJETEES_L = 0;
    // The run loop is going (SPECTRO2 is on the stack), and a restart asked
    // during it waits for its next pass.
    bool BOUCLE_EN_COURS = false;
    bool RELANCE_DEMANDEE = false;
    // Deepest level the run loop has been entered at (1 once a run has
    // started): restarts never nest.
    int NIVEAU_BOUCLE_MAX = 0;

    // The counts now in the cells were recorded over this time (tenths of
    // µs), as these pulses converted and rejected, from this moment. A
    // setting that empties the cells alone starts these afresh while the
    // screen's pulse count and duration go on: a file of the spectrum gives
    // the cells' own time, never the longer one.
    std::int64_t DUREE_CELLULES_LL = 0;
    std::int32_t IMPULSIONS_CELLULES_L = 0;
    std::int32_t REJETEES_CELLULES_L = 0;
    QDateTime DEBUT_CELLULES;

    // ==================================================================
    // Measurements out: the spectrum, the calibration and the zones
    // ==================================================================
    // Each zone fixed on the spectrometry screen this session, as its result
    // block showed it.
    std::vector<spectrefichier::Zone> ZONES_MESUREES;
    // The menu of the title bar; made at start-up, its menu at first use.
    zc::MeasuresMenu *MENU_MESURES = nullptr;
    void RELIER_MESURES();
    // The spectrum as the files write it, the calibration report, and what
    // the screen in view offers (none off the two spectrum screens, or
    // before any pulse and any pair or zone).
    spectrefichier::Spectre SPECTRE_ECRIT() const;
    spectrefichier::Rapport RAPPORT_ETALONNAGE() const;
    std::optional<zc::Measures> MESURES_ECRAN() const;
    bool OCCUPE() const;

    // ==================================================================
    // Teaching pages
    // ==================================================================
    // Which page the overlay holds, and where it was opened from: the
    // closing rule returns to the calibration panel only for a page opened
    // from it, and the library's line clicks act only on the library page.
    enum class Page : std::int16_t {
        Aucune, Usage, Etalonnage, Synoptique, Detecteur, Radioactivite, Preamplificateur, Amplificateur,
        Bibliotheque, APropos
    };
    enum class Origine : std::int16_t { Ecran, Panneau };
    Page PAGE_MONTREE = Page::Aucune;
    Origine PAGE_ORIGINE = Origine::Ecran;

    void INFORMATIONS_Label_MouseMove(int button, int shift, double x, double y);
    void INFORMATIONS_Label_Click();
    void INFORMATIONS2_List_Click();
    void BIBLIO_Label_Click();
    // The library; opened with ETALON_I = 2 it serves the calibration
    // panel's energy entry (the panel's library button), else the screen.
    void SOURCES_ALPHA_TXT();
    void INVISIBLE();
    void FERMETURE_PAGE();
    void UTIL01_TXT();
    void UTIL02_TXT();
    void UTIL03_TXT();
    void UTIL04_TXT();
    void UTIL05_TXT();
    void UTIL06_TXT();
    void UTIL07_TXT();
    void DETECTEUR_TXT();
    void RADIOACT_TXT();
    void PREAMPLF_TXT();
    void AMPLIFIF_TXT();
    void LICENCE_TXT();
    void SYNOPTIQUE_TXT();
    void BLANCS_Click();
    void Picture2_Click();
    void DETECT_Image_Click();
    void SYNOPTIQUE_Image_Click();
    void AMPLI_Image_Click();
    // The click on page line n (Label1 .. Label35).
    void LIGNE_Click(int n);
    // Binds the page lines', the backdrop's and the pictures' handlers and
    // loads the pictures; run by the constructor.
    void RELIER_PAGES();

private:
    void creerControles();
    void creerPanneauEtalonnage();
    void relierEvenements();
    void preparerListe(zc::ListBox *liste, const QStringList &lignes, int ligneDepart,
                       const QString &gabarit, bool gabaritApres, int unites, bool uniteApres);
    // Shell layout pieces of the start-up.
    void disposerBarreTitre();
    void disposerPageTexte();
    void disposerReperes();
    void remplirListes();
    void disposerPanneauErreur();
    void disposerBoutonsZone();
    void disposerPanneauEtalonnage();
    void blocsReglage(double haut, double gauche);
    double tailleCommandes_ = 8.25;
};
