// The region of interest of the spectrometry screen: two limit channels
// chosen with the mouse, the zone between them coloured live under the
// pointer, then fixed with its sum, mean position (or mean energy once
// calibrated) and width at half height. The window's click handler, which
// also completes a centring of the display window, lives here.
#include "MIRTALE.h"

#include "MIRTALE_saisie.h"
#include "MIRTALE_spectre_outils.h"
#include "Numbers.h"
#include "Spectrometrie.h"

#include <algorithm>
#include <cmath>

using namespace Qt::Literals::StringLiterals;
using zc::PALETTE_16;

namespace {

const QString INVITE_0 = u"Choisissez votre fenêtre puis cliquez sur  MESURER  ou sur  SORTIR"_s;
// This is the prompt shown after a centring while VALIDER is visible; INVITE_0 is shown on
// entering the measurement.
const QString INVITE_0_CENTRAGE = u"Choisissez votre fenêtre puis cliquez sur  MESURER ou sur  SORTIR"_s;
const QString INVITE_1 = u"Cliquez sur l'un des deux canaux délimitant la zone à mesurer"_s;
const QString INVITE_11 = u"Cliquer sur  VALIDER  sur   MODIFIER  ou sur   SORTIR"_s;
const QString INVITE_2 = u"Cliquez sur l'autre canal délimitant la zone à mesurer"_s;
const QString INVITE_12 = u"Cliquer sur  Modifier  ou sur   Sortir"_s;

// A prompt measured by MOT_ECRAN_label at a font size; the box is
// `hauteurBoite` high, or the label's own height when it is 0.
void inviteEcran(MIRTALE &w, const QString &texte, double taille, double hauteurBoite = 0)
{
    w.MOT_ECRAN_label->setAutoSize(true);
    w.MOT_ECRAN_label->setFontSize(taille);
    w.MOT_ECRAN_label->setCaption(texte);
    // A zero hauteurBoite means the label's own height for its measured text.
    const double h = hauteurBoite > 0 ? hauteurBoite : w.MOT_ECRAN_label->Height();
    spectre::invite(w, texte, h, w.MOT_ECRAN_label->Width());
}

// A prompt measured by MOT1 at the quit label's size, in a box of its height.
void inviteMot1(MIRTALE &w, const QString &texte)
{
    // largeurMot1 leaves MOT1's caption set to the prompt, so MOT1->Height() is the prompt's
    // height.
    const double largeur = spectre::largeurMot1(w, texte);
    spectre::invite(w, texte, w.MOT1->Height(), largeur);
}

// The channel under the cursor index, kept within 1..4096; it serves as limit 2 and, when limit 1
// is fixed, as limit 1.
int limite2(const MIRTALE &w) { return std::clamp(w.CANALDEBUT_I + w.CANAUX_I, 1, 4096); }

// The energy is linear in the channel. For example, with PENTE_1_D 0.5 and ORIGINE_S 10, channel
// 100 gives 60.00.
QString energie(const MIRTALE &w, int canal)
{
    return zc::FORMAT_NOMBRE(canal * w.PENTE_1_D + w.ORIGINE_S, 2);
}

QString contenu(const MIRTALE &w, int canal)
{
    return zc::FORMAT_NOMBRE(static_cast<long long>(w.SPECTRE_L[std::clamp(canal, 0, 4098)]));
}

// The limits line under the plot. `etat` 11, 2 or 12.
void ligneLimites(MIRTALE &w, int etat)
{
    // State 11 closes after limit 1 with " ]". State 2 closes with " ]" and never shows energies,
    // even once calibrated. State 12 closes with "]".
    const double hA = w.ANNULER_Label->Height();
    const double AXE = w.AXE_SPECTRO_I;
    // The band is cleared first, on the layer the line goes to: a live line
    // covers the kept line of limit 1 under it.
    w.surface.ClearTransient(1, AXE + hA, w.Width(), AXE + 2 * hA);
    w.surface.Box(1, AXE + hA, w.Width(), AXE + 2 * hA, PALETTE_16(15));
    const int l1 = w.LIMITE1_I, l2 = limite2(w);
    const bool cal = w.ETALONNAGE_I == 1 && etat != 2;
    QStringList p{u"[ Limite 1 ="_s, zc::FORMAT_NOMBRE(l1)};
    if (cal)
        p << u"  "_s << energie(w, l1) << u" keV"_s;
    p << u"  "_s << u"Contenu ="_s << contenu(w, l1);
    if (etat == 11) {
        p << u" ]"_s;
    } else {
        p << u"] "_s << u"[ Limite 2 ="_s << zc::FORMAT_NOMBRE(l2);
        if (cal)
            p << u"  "_s << energie(w, l2) << u" keV"_s;
        p << u"  "_s << u"Contenu ="_s << contenu(w, l2) << (etat == 2 ? u" ]"_s : u"]"_s);
    }
    spectre::ecrireSuite(w, 512 * w.ECHELLEX_S, AXE + hA, p, PALETTE_16(9));
}

void statistiques(MIRTALE &w)
{
    // MOYENNE_S holds the mean in hundredths, as its readers divide by 100. The sum is capped at
    // the largest int32.
    const spectro::Zone z = spectro::statistiquesZone(w.SPECTRE_L, w.LIMITE1_I, limite2(w));
    w.SOMME1_D = z.s1;
    w.SOMME2_D = z.s2;
    w.SOMME3_D = z.s3;
    w.SOMMECANAUX_L = static_cast<std::int32_t>(std::min<long long>(z.somme, 2147483647LL));
    w.MOYENNE_S = z.moyenne100;
    w.LARGEUR_S = z.largeur;
    w.SOMME_D = z.moyenne; // the untruncated mean, for the live energy
}

// The result block right of the plot; `final` for the fixed zone.
void blocResultats(MIRTALE &w, bool final)
{
    // The fixed block paints white over its lower rows on the kept layer. The live block only
    // clears the transient layer from 14 down to 8 heights above the baseline.
    const double h = w.FIN->Height();
    const double X0 = spectre::X0(w), AXE = w.AXE_SPECTRO_I, W = w.Width();
    if (final)
        w.surface.Box(X0 + h / 2, AXE - 10 * h, W, AXE - 7 * h, PALETTE_16(15));
    else
        w.surface.ClearTransient(X0 + h, AXE - 14 * h, W, AXE - 8 * h);

    const bool cal = w.ETALONNAGE_I == 1;
    QString moyenne, largeur;
    if (!cal) {
        // Uncalibrated: the mean channel comes from MOYENNE_S/100, and the width is truncated to 2
        // decimals with " c". For example, 3.456 becomes 3.45 c.
        moyenne = zc::FORMAT_NOMBRE(w.MOYENNE_S / 100.0f);
        largeur = zc::FORMAT_NOMBRE(std::trunc(100.0f * w.LARGEUR_S) / 100.0f) + u" c"_s;
    } else {
        if (final) {
            // The final energy is computed from the channel in the calibration box, which
            // ecrireCanalMoyen has just written, read back through lireNombre. The live energy
            // comes from the untruncated mean SOMME_D. E_S is kept in hundredths of keV and
            // truncated, so x 100.25 with slope 2 and origin 1 shows 201.5 keV.
            const double x = boites::lireNombre(w.ETALON_CANAL_1->Text());
            w.E_S = 100.0 * (x * w.PENTE_1_D + w.ORIGINE_S);
        } else {
            w.E_S = 100.0 * (w.ORIGINE_S + w.SOMME_D * w.PENTE_1_D);
        }
        moyenne = zc::FORMAT_NOMBRE_D(std::trunc(w.E_S) / 100.0) + u" keV"_s;
        largeur = zc::FORMAT_NOMBRE_D(std::trunc(100.0 * w.LARGEUR_S * w.PENTE_1_D) / 100.0) + u" keV"_s;
    }
    const QColor bleu = PALETTE_16(9);
    spectre::ecrire(w, X0 + h / 2, AXE - 14 * h, cal ? u"Energie moyenne :"_s : u"Position moyenne :"_s, bleu);
    spectre::ecrire(w, X0 + h, AXE - 13 * h, moyenne, bleu);
    spectre::ecrire(w, X0 + h / 2, AXE - 12 * h, u"Largeur à N/2 :"_s, bleu);
    spectre::ecrire(w, X0 + h, AXE - 11 * h, largeur, bleu);
    spectre::ecrire(w, X0 + h / 2, AXE - 10 * h, u"Somme des contenus :"_s, bleu);
    spectre::ecrire(w, X0 + h, AXE - 9 * h, zc::FORMAT_NOMBRE(static_cast<long long>(w.SOMMECANAUX_L)), bleu);
    // ENERGIE_T is set only by a fixed zone on a calibrated spectrum.
    if (final && cal)
        w.ENERGIE_T = u" Energie mesurée :"_s + moyenne + u" "_s;
}

// Must run before blocResultats(final), which reads this text back.
void ecrireCanalMoyen(MIRTALE &w) { w.ETALON_CANAL_1->setText(zc::FORMAT_NOMBRE(w.MOYENNE_S / 100.0f)); }

// The fixed zone kept as its block shows it, for the calibration and zones
// report.
void noterZone(MIRTALE &w)
{
    // The figures are worked out the same way as the block, so the report matches the screen. E_S
    // comes from the last blocResultats call. Each final click appends a zone, repeats included.
    spectrefichier::Zone z;
    z.limite1 = w.LIMITE1_I;
    z.limite2 = limite2(w);
    z.somme = w.SOMMECANAUX_L;
    z.positionMoyenne = static_cast<double>(w.MOYENNE_S / 100.0f);
    z.largeurCanaux = static_cast<double>(std::trunc(100.0f * w.LARGEUR_S) / 100.0f);
    if (w.ETALONNAGE_I == 1) {
        z.etalonnee = true;
        z.energieMoyenne = std::trunc(w.E_S) / 100.0;
        z.largeurKeV = std::trunc(100.0 * w.LARGEUR_S * w.PENTE_1_D) / 100.0;
    }
    w.ZONES_MESUREES.push_back(z);
}

bool dansZone(const MIRTALE &w, int canal)
{
    // Inclusive, whichever limit is lower.
    const int a = std::min<int>(w.LIMITE1_I, limite2(w)), b = std::max<int>(w.LIMITE1_I, limite2(w));
    return canal >= a && canal <= b;
}

} // namespace

// ---------------------------------------------------------------------------
// Entering, stepping and leaving the measurement
// ---------------------------------------------------------------------------

void MIRTALE::MESURE_Label_Click()
{
    // Enters the measurement in state 0 on the spectrometry screen, with VALIDER relabelled
    // MESURER; SORTIR and the display choice stay available.
    SPECTRO_Label_Click();
    COMMANDES_EFFACE();
    FIN->setVisible(false);
    ETALONNAGE_0->setVisible(false);
    VISUSPECTRO_Label->setVisible(true);
    inviteEcran(*this, INVITE_0, FontSize());
    SORTIR_Label->setVisible(true);
    VALIDER_Label->setCaption(u" MESURER "_s);
    VALIDER_Label->setVisible(true);
    ETALON_I = 1;
    BORNE_I = 0;
}

// Both set the prompt and then the state, 1 or 2, that Form_Click acts on.
void MIRTALE::BORNE1()
{
    inviteMot1(*this, INVITE_1);
    BORNE_I = 1;
}

void MIRTALE::BORNE2()
{
    inviteMot1(*this, INVITE_2);
    BORNE_I = 2;
}

void MIRTALE::VALIDER_Label_Click()
{
    // MESURER pressed in state 0 goes to state 1 and hides the display commands, so the window
    // cannot change while limits are chosen. VALIDER in state 11 goes to state 2. Other states
    // ignore it.
    if (BORNE_I == 0) {
        BORNE_I = 1;
        BORNE1();
        VALIDER_Label->setAutoSize(false);
        VALIDER_Label->setCaption(u" VALIDER "_s);
        for (QWidget *c : std::initializer_list<QWidget *>{VALIDER_Label, SORTIR_Label, VISUSPECTRO_Label,
                                                            CENTRER_Label, CONTENU_Label, CONTENU_M_Label,
                                                            CONTENU_P_Label, NBCANAUX_Label, NBCANAUX_List})
            c->setVisible(false);
    } else if (BORNE_I == 11) {
        BORNE_I = 2;
        BORNE2();
        for (zc::Label *l : {VALIDER_Label, MODIFIER_Label, SORTIR_Label})
            l->setVisible(false);
    }
}

void MIRTALE::MODIFIER_Label_Click()
{
    // Only a fixed limit or zone can be modified. It goes back to state 1 on a fresh frame, which
    // wipes the coloured zone.
    if (BORNE_I != 11 && BORNE_I != 12)
        return;
    BORNE_I = 1;
    for (zc::Label *l : {VALIDER_Label, MODIFIER_Label, SORTIR_Label})
        l->setVisible(false);
    CADRE_SPECTRE();
    ETALON_I = 1;
    ETALONNAGE_0->setVisible(false);
    BIBLIO_Label->setVisible(false);
    BORNE1();
}

void MIRTALE::SORTIR_Label_MouseUp(int, int, double, double)
{
    // With MESURER_I 0 the calibration box is emptied before anything else.
    if (MESURER_I == 0)
        ETALON_CANAL_1->setText(QString());
    if (MESURER_I == 1) {
        for (zc::Label *l : {VALIDER_Label, MODIFIER_Label, SORTIR_Label})
            l->setVisible(false);
        spectre::effacerBandeau(*this);
        ETALONNAGE_0->setVisible(true);
        MESURER_I = 0;
        surface.AutoRedraw = true;
        surface.Cls();
        POSITION_I = 0;
        INFORMATIONS_Label->setVisible(true);
        return;
    }
    // Inside a measurement, SORTIR restarts it from state 0; otherwise it leaves the measurement
    // and redraws the plain spectrum.
    if (BORNE_I > 0) {
        MODIFIER_Label->setVisible(false);
        MESURE_Label_Click();
        return;
    }
    BORNE_I = 0;
    for (zc::Label *l : {VALIDER_Label, MODIFIER_Label, SORTIR_Label})
        l->setVisible(false);
    COMMANDES();
    FIN->setVisible(true);
    CADRE_SPECTRE();
    spectre::effacerBandeau(*this);
}

void MIRTALE::Form_Click()
{
    // The tests come in order: the stop label blocks all clicks; the disk panel only shows the
    // cancel label unless ERREUR_I is 1; screens 1, 3 and 4 ignore clicks.
    if (ARRET_Label->Visible())
        return;
    if (DISK_0->Visible()) {
        ANNULER_Label->setVisible(true);
        if (ERREUR_I == 1)
            ANNULER_Label->setVisible(false);
        return;
    }
    EFFACE_COM();
    if (ECRAN_I == 1 || ECRAN_I == 3 || ECRAN_I == 4)
        return;
    for (zc::Label *l : {VALIDER_Label, MODIFIER_Label, SORTIR_Label, STOCK_Label})
        l->setEnabled(true);

    // A pending centring takes the click before any limit handling, whatever BORNE_I holds.
    if (SOURIS_T == u"centrer"_s) {
        SOURIS_T.clear();
        for (QWidget *c : std::initializer_list<QWidget *>{STOCK_Label, EFFACER_Label, RAYON, GAIN_Label,
                                                            VISUSPECTRO_Label, PZ_GAIN_Label, CAD_Label,
                                                            SPECTRO_Label, ETALON_Label, INFORMATIONS_Label,
                                                            BIBLIO_Label, MESURE_Label})
            if (c)
                c->setEnabled(true);
        CENTRAGE();
        if (VALIDER_Label->Visible())
            inviteEcran(*this, INVITE_0_CENTRAGE, FontSize(), FIN->Height());
        return;
    }

    if (BORNE_I == 1) {
        // CANAUX_I was last set by the cursor read-out, so limit 1 becomes the channel under the
        // pointer.
        LIMITE1_I = static_cast<std::int16_t>(limite2(*this));
        inviteEcran(*this, INVITE_11, FontSize(), FIN->Height());
        for (zc::Label *l : {VALIDER_Label, MODIFIER_Label, SORTIR_Label})
            l->setVisible(true);
        COMMANDES_EFFACE();
        BORNE_I = 11;
        // Limit 1 marked for good, with its line.
        surface.AutoRedraw = true;
        // The transient highlight over the plot goes before the kept bar of limit 1 is drawn in
        // the zone colour.
        surface.ClearTransient(0, spectre::hautTrace(*this), Width(), AXE_SPECTRO_I + 1);
        spectre::barre(*this, LIMITE1_I - CANALDEBUT_I, PALETTE_16(13));
        ligneLimites(*this, 11);
    } else if (BORNE_I == 2) {
        inviteEcran(*this, INVITE_12, FIN->FontSize(), FIN->Height());
        MODIFIER_Label->setVisible(true);
        SORTIR_Label->setVisible(true);
        VALIDER_Label->setVisible(false);
        BORNE_I = 12;

        // The final zone, into the kept picture.
        statistiques(*this);
        ecrireCanalMoyen(*this);
        surface.AutoRedraw = true;
        // The whole transient layer is cleared, and the bars are redrawn on the kept layer: zone
        // bars in colour 13, the others in colour 10.
        surface.ClearTransient(0, 0, Width(), Height());
        for (int i = 0; i <= FENETRE_I; ++i)
            spectre::barre(*this, i, dansZone(*this, CANALDEBUT_I + i) ? PALETTE_16(13) : PALETTE_16(10));
        ligneLimites(*this, 12);
        blocResultats(*this, true);
        noterZone(*this);
        // The library command appears only on a calibrated spectrum.
        if (ETALONNAGE_I == 1)
            BIBLIO_Label->setVisible(true);
    }
}

// ---------------------------------------------------------------------------
// The live zone
// ---------------------------------------------------------------------------

void MIRTALE::SOURIS2()
{
    // The same window copy as fenetreActuelle in MIRTALE_spectre.cpp.
    spectro::Fenetre f;
    f.canalDebut = CANALDEBUT_I;
    f.fenetre = FENETRE_I;
    f.pas = PAS_I;
    const int n = spectro::indexCurseur(A_I, ECHELLEX_S, f);
    // Moves that stay on the same bar redraw nothing.
    if (n == CANAUX_I)
        return;
    surface.AutoRedraw = false;
    CANAUX_I = static_cast<std::int16_t>(n);
    // The statistics are recomputed on every move to a new bar, between limit 1 and the bar under
    // the pointer.
    statistiques(*this);

    // Over the kept bars (all in the plain colour), the zone's in the zone
    // colour; an empty channel keeps the plain colour until the final click.
    const double AXE = AXE_SPECTRO_I;
    surface.ClearTransient(0, spectre::hautTrace(*this), Width(), AXE + 1);
    for (int i = 0; i <= FENETRE_I; ++i) {
        const int c = CANALDEBUT_I + i;
        if (dansZone(*this, c) && SPECTRE_L[std::clamp(c, 0, 4098)] != 0)
            spectre::barre(*this, i, PALETTE_16(13));
    }
    // Limit 1's bar is always redrawn in the zone colour, even when its channel is empty.
    spectre::barre(*this, LIMITE1_I - CANALDEBUT_I, PALETTE_16(13));
    ligneLimites(*this, 2);
    blocResultats(*this, false);
    // The calibration box follows the live mean channel as the pointer moves.
    ecrireCanalMoyen(*this);
    surface.AutoRedraw = true;
}
