// The acquisition of the spectrum: the start and stop commands, the run loop
// that builds series from the interval data file, has the chain shape them
// and convert each pulse into a channel, and draws each count as it comes;
// the emptying of the spectrum (" Effacer ", the screen-5 restart, and the
// cells alone after a setting) and the summary printed beside the plot.
//
// There is one run loop. A restart asked while it runs (" Effacer ", the
// rejection switches, the pole-zero and gain actions, a new source or rate)
// clears what it clears at once and leaves a request that the loop honours at
// its next pass, so a hundred restarts never stack a hundred loops.
#include "MIRTALE.h"
#include "Couleurs.h"

#include "ChaineAlpha.h"
#include "MIRTALE_impulsions.h"
#include "MIRTALE_spectre_outils.h"
#include "Measures.h"
#include "Numbers.h"
#include "Program.h"
#include "Spectrometrie.h"

#include <QCloseEvent>
#include <QObject>
#include <algorithm>
#include <chrono>
#include <cmath>
#include <limits>
#include <vector>

using namespace Qt::Literals::StringLiterals;
using namespace couleurs;
using zc::PALETTE_16;

namespace {

// Closing the window while a run goes on ends the program (the run would
// otherwise go on behind a window that is gone).
class GardeFermeture : public QObject
{
public:
    explicit GardeFermeture(MIRTALE *w) : QObject(w), w_(w) { w->installEventFilter(this); }
    bool fermee = false;

protected:
    bool eventFilter(QObject *o, QEvent *e) override
    {
        if (o == w_ && e->type() == QEvent::Close && w_->BOUCLE_EN_COURS) {
            fermee = true;
            w_->FIN_I = 0;
            e->accept();
            zc::endProgram();
            return true;
        }
        return false;
    }

private:
    MIRTALE *w_;
};

// The gain block of screen 5.
void blocGain(MIRTALE &w, bool visible)
{
    for (zc::Label *l : {w.GAIN_Label, w.Label43, w.Label44, w.Label45, w.Label46, w.Label47, w.Label48})
        if (l)
            l->setVisible(visible);
}

// Counts are signed 32-bit: they stop at their largest value.
void ajouter(std::int32_t &v, std::int32_t n = 1)
{
    if (v <= std::numeric_limits<std::int32_t>::max() - n)
        v += n;
    else
        v = std::numeric_limits<std::int32_t>::max();
}

} // namespace

// ---------------------------------------------------------------------------
// Clears
// ---------------------------------------------------------------------------

void MIRTALE::RAZ_SPECTRE(Vidage v)
{
    std::fill(SPECTRE_L, SPECTRE_L + 4097, 0);
    DUREE_CELLULES_LL = 0;
    IMPULSIONS_CELLULES_L = 0;
    REJETEES_CELLULES_L = 0;
    DEBUT_CELLULES = QDateTime();
    if (v == Vidage::Cellules) {
        // 200 twips per count, but never more than the plot unit: the full
        // scale stays at least 30 counts on small screens too.
        GAIN_VISU_SPECTRO_S = spectro::gainApresRaz(static_cast<std::int16_t>(UNIT_Y_VISU_I));
        return;
    }
    SOMMECONT_L = 0;
    IMP_REJET_L = 0;
    TEMPS_MESURE_LL = 0;
    IMPULSION_L = 0;
    IMPULSIONS_L = 0;
    REJETEES_L = 0;
    GAIN_VISU_SPECTRO_S = static_cast<float>(UNIT_Y_VISU_I);
}

void MIRTALE::EFFACER_Label_Click()
{
    ANNULER_Label->setVisible(false);
    EFFACER_Label->setEnabled(false);
    blocGain(*this, true);
    FIN_I = 0;
    RAZ_SPECTRE(Vidage::CellulesEtCompteurs);
    CADRE_SPECTRE();
    if (ARRET_Label->Visible()) {
        blocGain(*this, true);
        STOCK_Label_Click();
    } else {
        blocGain(*this, false);
    }
}

void MIRTALE::EFFACECRAN()
{
    FIN_I = 0;
    RAZ_SPECTRE(Vidage::CellulesEtCompteurs);
    const double AXE = AXE_SPECTRO_I, U = UNIT_Y_VISU_I, EX = ECHELLEX_S, W = Width();
    surface.ClearTransient(0, AXE - 32 * U, W, AXE + 1);
    surface.Box(512 * EX, AXE - 30 * U, spectre::finTrace(*this), AXE, PALETTE_16(15));
    surface.Box(1, AXE - 31.5 * U, W, AXE - 29.5 * U, PALETTE_16(15));
    surface.Line(512 * EX, AXE, spectre::finTrace(*this), AXE, PALETTE_16(10));
    spectre::pleineEchelle(*this);
}

// ---------------------------------------------------------------------------
// Start and stop
// ---------------------------------------------------------------------------

void MIRTALE::STOCK_Label_Click()
{
    COMMANDES_EFFACE();
    FIN->setVisible(false);
    ARRET_Label->setVisible(true);
    if (ECRAN_I == 5)
        GAIN2();
    if (SYNOPTIQUE_Image)
        SYNOPTIQUE_Image->setVisible(false);

    // The three value lines of the summary are blanked; their captions stay.
    surface.ForeColor = PALETTE_16(9);
    const double h = spectre::hauteurMot1(*this);
    const double x = spectre::X0(*this) + h, W = Width(), AXE = AXE_SPECTRO_I;
    for (int k : {2, 4, 6})
        surface.Box(x, AXE - k * h, W, AXE - (k - 1) * h, PALETTE_16(15));

    if (BOUCLE_EN_COURS) {
        // Asked from inside the running loop's yield: the loop starts over
        // at its next pass instead of a second loop starting in this one.
        RELANCE_DEMANDEE = true;
        return;
    }
    LANCER_SPECTRO();
    blocGain(*this, false);
}

void MIRTALE::LANCER_SPECTRO()
{
    // A zone measured for the calibration panel is under way: no run.
    if (MESURER_I > 0)
        return;
    ETALONNAGE_0->setVisible(false);
    APPEL_SPECTRO2();
}

void MIRTALE::APPEL_SPECTRO2() { SPECTRO2(); }

void MIRTALE::ARRET_Label_Click()
{
    FIN_I = 0;
    COMMANDES();
    ARRET_Label->setVisible(false);
    FIN->setVisible(true);
    SOMME_DES_CANAUX();
    EFFACER_Label->setEnabled(true);
    surface.AutoRedraw = true;
}

// ---------------------------------------------------------------------------
// The run loop
// ---------------------------------------------------------------------------

void MIRTALE::SPECTRO2()
{
    if (BOUCLE_EN_COURS) {
        RELANCE_DEMANDEE = true;
        return;
    }
    static int niveau = 0;
    ++niveau;
    NIVEAU_BOUCLE_MAX = std::max(NIVEAU_BOUCLE_MAX, niveau);
    BOUCLE_EN_COURS = true;
    RELANCE_DEMANDEE = false;
    auto *garde = new GardeFermeture(this);

    // The bars go into the kept picture; the screen is repainted from it at
    // no more than its own rate, not at every count.
    using horloge = std::chrono::steady_clock;
    constexpr auto PERIODE_ECRAN = std::chrono::milliseconds(16);
    auto dernierAffichage = horloge::now() - PERIODE_ECRAN;
    surface.AutoRedraw = true;
    surface.ClearTransient(0, 0, Width(), Height());
    surface.holdRepaint(true);
    FIN_I = 1;
    // The random generator is seeded once per run, and again at a restart,
    // not at every series as the signal built on its own is (bench `Graine`:
    // reading the clock and seeding take 3.5 to 5.3 µs, 3 to 6 % of a series
    // of the run, 90 to 125 µs; four runs of five repetitions, load 5 to 11
    // on 8 cores, other builds running):
    // the preamplifier signal seeds it only outside a run.
    zc::randomizeFromClock();

    SommetsDessines sommets;

    for (;;) {
        const auto maintenant = horloge::now();
        if (maintenant - dernierAffichage >= PERIODE_ECRAN) {
            surface.flushRepaint();
            dernierAffichage = maintenant;
        }
        zc::doEvents();
        if (garde->fermee)
            break;
        if (RELANCE_DEMANDEE) {
            // A restart: the clears are done; the run goes on as a new one.
            RELANCE_DEMANDEE = false;
            if (MESURER_I == 0) {
                ETALONNAGE_0->setVisible(false);
                FIN_I = 1;
                zc::randomizeFromClock();
            }
        }
        if (FIN_I == 0) {
            SPECTRE_FENETRE();
            break;
        }
        if (FICHIER_T.isEmpty()) {
            RECHERCHE_FICHIER();
            if (FICHIER_T.isEmpty()) {
                // The error panel shows, with the quit label it names (the
                // file's loss ends the run); the spectrum stays as it is.
                break;
            }
        }

        // A series from the data file; the first into empty cells dates them.
        if (!DEBUT_CELLULES.isValid())
            DEBUT_CELLULES = zc::measuresNow();
        B_S = 0;
        TEMPS_S = 0;
        CHARGE_I = -1;
        const bool periodique = SOURCE_T == u"Etalon1"_s;
        const bool lu = spectro::construireSerie(INTERVALLES_I, 10001, ACTIV_I, periodique, [this](float &v) {
            if (!LECTURE_INTERVALLE())
                return false;
            v = A_S;
            return true;
        });
        if (periodique)
            GENERATEUR();
        if (!lu)
            break; // the file is lost: the error panel shows, as above

        CALCUL_SIGNAL_PREAMPLI();
        CALCUL_INTEGRATION();
        CALCUL_DERIVATION();
        CALCUL_POLE_ZERO();
        // Should the energy draw lose the file, its loss has ended the run:
        // this series is counted, and the loop stops at its next pass.

        surface.ForeColor = PALETTE_16(9);
        INDICE_COMPTAGE_I = 1;
        // The pulses measured whole before the end of the trace. A later one
        // lies past the end of the observation: it is not measured, counted
        // nor rejected, and the time the trace is credited stops before it.
        const int dernier = mir::dernierDebutMesurable(RC_INT_I, RC_DER_I, DERIVE1_L, COEF_PZ_S);
        const int m = mir::impulsionsMesurables(DATES_IMP_I, dernier);
        for (int k = 1; k <= m; ++k)
            acquisition::impulsion(*this, sommets, k);
        NUMERO_I = static_cast<std::int16_t>(std::clamp<int>(DATES_IMP_I[0], 0, 12010) + 1);
        const long long observee = spectro::dureeObservee(INTERVALLES_I, dernier, m, ACTIV_I, periodique);
        TEMPS_MESURE_LL += observee;
        DUREE_CELLULES_LL += observee;
    }

    // A run ended by the data file's loss: the summary shows what was counted
    // up to it, as " Arrêter " has it show.
    if (FICHIER_T.isEmpty() && !garde->fermee)
        SOMME_DES_CANAUX();

    surface.holdRepaint(false);
    surface.AutoRedraw = true;
    delete garde;
    BOUCLE_EN_COURS = false;
    RELANCE_DEMANDEE = false;
    --niveau;
}

void acquisition::impulsion(MIRTALE &w, MIRTALE::SommetsDessines &sommets, int k)
{
    w.NUMERO_I = static_cast<std::int16_t>(k);
    ajouter(w.IMPULSIONS_L);
    ajouter(w.IMPULSIONS_CELLULES_L);
    w.REJET_I = 0;
    w.IMPULSION_AMPLITUDE();
    if (w.REJET_I != 0) {
        ajouter(w.REJETEES_L);
        ajouter(w.REJETEES_CELLULES_L);
    }
    w.BARRE_IMPULSION(sommets);
}

void MIRTALE::BARRE_IMPULSION(SommetsDessines &sommets)
{
    const int canal = CANAL_I;
    if (canal < CANALDEBUT_I || canal > CANALDEBUT_I + FENETRE_I || canal < 0 || canal > 4098)
        return;
    const double AXE = AXE_SPECTRO_I, EX = ECHELLEX_S;
    const double haut = spectre::hautTrace(*this);
    auto hauteur = [&] {
        return static_cast<float>(AXE - static_cast<double>(GAIN_VISU_SPECTRO_S) * SPECTRE_L[canal]);
    };
    float y = hauteur();
    // A bar that would reach the top rescales the whole window by √2, as many
    // times as needed.
    for (int n = 0; y <= haut && n < 200; ++n) {
        GAIN_VISU_SPECTRO_S = spectro::gainReduit(GAIN_VISU_SPECTRO_S);
        SPECTRE_FENETRE();
        CONTENU_M_Label->setEnabled(true);
        y = hauteur();
    }
    A_I = static_cast<std::int32_t>(std::max(std::trunc(static_cast<double>(y)), haut));
    const int i = canal - CANALDEBUT_I;
    const double x1 = (i * static_cast<double>(PAS_I) + 512) * EX;
    const double x2 = ((i + 1) * static_cast<double>(PAS_I) + 512) * EX;
    sommets.verifier(*this);
    std::int32_t avant = 0;
    if (!sommets.connu(i, avant) || A_I > avant) {
        surface.Box(x1, AXE, x2, A_I, VERT);
    } else if (A_I < avant) {
        surface.Box(x1, avant, x2, A_I, VERT);
    } else {
        // The same top: the bar is on the window as it would be drawn.
        surface.CurrentX = x2;
        surface.CurrentY = A_I;
    }
    sommets.noter(i, A_I);
    sommets.dessine(*this);
}

// ---------------------------------------------------------------------------
// Summary
// ---------------------------------------------------------------------------

bool MIRTALE::SPECTRE_COMPTE() const
{
    return IMPULSIONS_L > 0 || std::any_of(SPECTRE_L, SPECTRE_L + 4097, [](std::int32_t n) { return n != 0; });
}

void MIRTALE::SOMME_DES_CANAUX()
{
    if (ECRAN_I == 5)
        return;
    long long somme = 0;
    for (int c = 1; c <= 4096; ++c)
        somme += SPECTRE_L[c];
    SOMMEDESCANAUX = static_cast<std::int32_t>(std::min<long long>(somme, std::numeric_limits<std::int32_t>::max()));

    const double h = spectre::hauteurMot1(*this);
    const double H = FIN->Height();
    const double X0 = spectre::X0(*this), AXE = AXE_SPECTRO_I;
    // The captions are printed again too: their place is wiped with the
    // values (smoothed glyphs printed twice would thicken).
    surface.Box(std::min(X0 + h, X0 + H / 2), AXE - 7 * h, Width(), AXE - h, PALETTE_16(15));
    const QColor bleu = PALETTE_16(9);
    spectre::ecrire(*this, X0 + H / 2, AXE - 5 * h, u"Impulsions mesurées :"_s, bleu);
    spectre::ecrire(*this, X0 + H, AXE - 4 * h, zc::FORMAT_NOMBRE(static_cast<long long>(IMPULSIONS_L)), bleu);
    spectre::ecrire(*this, X0 + H / 2, AXE - 3 * h, u"Durée de l'enregistrement :"_s, bleu);
    spectre::ecrire(*this, X0 + H, AXE - 2 * h,
                    zc::FORMAT_NOMBRE(static_cast<long long>(TEMPS_MESURE_LL / 10000)) + u" ms"_s, bleu);
    if (TM_I >= 1) {
        // The pulses rejected as piled up, counted as they were rejected
        // (the overflow cell also holds accepted pulses).
        spectre::ecrire(*this, X0 + H / 2, AXE - 7 * h, u"Impulsions rejetées :"_s, bleu);
        spectre::ecrire(*this, X0 + H, AXE - 6 * h, zc::FORMAT_NOMBRE(static_cast<long long>(REJETEES_L)), bleu);
    }
}
