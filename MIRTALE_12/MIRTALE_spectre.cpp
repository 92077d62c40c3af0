// The two spectrum screens, " A.D.C. " and " SPECTROMETRIE ": the frame with
// its legend, the bars of the display window and the full-scale label; the
// display window (its size, its centring on a channel chosen with the mouse)
// and the content scale; the cursor read-out under the plot.
#include "MIRTALE.h"
#include "Couleurs.h"

#include "MIRTALE_spectre_outils.h"
#include "Numbers.h"
#include "Spectrometrie.h"

#include <QFontMetricsF>
#include <algorithm>
#include <array>
#include <cmath>
#include <limits>

using namespace Qt::Literals::StringLiterals;
using namespace couleurs;
using zc::PALETTE_16;

namespace {
// Shown by demandeCentrage while a centring click is awaited.
const QString INVITE_CENTRER =
    u"Placez la souris sur le canal pour y centrer la nouvelle fenêtre, puis cliquez pour valider"_s;

// Copies the window's first channel, size and step for spectro::indexCurseur; SOURIS2 builds the
// same copy by hand.
spectro::Fenetre fenetreActuelle(const MIRTALE &w)
{
    spectro::Fenetre f;
    f.canalDebut = w.CANALDEBUT_I;
    f.fenetre = w.FENETRE_I;
    f.pas = w.PAS_I;
    return f;
}
} // namespace

// ---------------------------------------------------------------------------
// Shared drawing pieces
// ---------------------------------------------------------------------------

namespace spectre {

// Both measures work by setting MOT1's caption, autosize and font size, and they leave MOT1 that
// way. A later read of MOT1->Height() or Width() therefore reflects the last text measured.
double hauteurMot1(MIRTALE &w, const QString &texte)
{
    w.MOT1->setAutoSize(true);
    w.MOT1->setFontSize(w.FIN->FontSize());
    w.MOT1->setCaption(texte);
    return w.MOT1->Height();
}

double largeurMot1(MIRTALE &w, const QString &texte)
{
    w.MOT1->setAutoSize(true);
    w.MOT1->setFontSize(w.FIN->FontSize());
    w.MOT1->setCaption(texte);
    return w.MOT1->Width();
}

// ForeColor and the print position stay set on the surface after the call.
void ecrire(MIRTALE &w, double x, double y, const QString &texte, const QColor &couleur)
{
    w.surface.ForeColor = couleur;
    w.surface.CurrentX = x;
    w.surface.CurrentY = y;
    w.surface.Print(texte);
}

void ecrireSuite(MIRTALE &w, double x, double y, const QStringList &pieces, const QColor &couleur)
{
    w.surface.ForeColor = couleur;
    w.surface.CurrentX = x;
    w.surface.CurrentY = y;
    for (const QString &p : pieces)
        w.surface.Print(p, false);
}

// The full scale from spectro::pleineEchelle is capped at the largest int32 before it is stored in
// ECHELLE_V_L. The label starts where the "0  " label of the baseline starts, half a unit above
// the top line. The line begins just after the label's measured width and runs to X0 at 30 units
// above the baseline.
void pleineEchelle(MIRTALE &w)
{
    const double AXE = w.AXE_SPECTRO_I, U = w.UNIT_Y_VISU_I, EX = w.ECHELLEX_S;
    w.ECHELLE_V_L = static_cast<std::int32_t>(
        std::min<long long>(spectro::pleineEchelle(static_cast<std::int16_t>(U), w.GAIN_VISU_SPECTRO_S),
                            std::numeric_limits<std::int32_t>::max()));
    const double w0 = largeurMot1(w, u"0  "_s);
    const QString texte = zc::FORMAT_NOMBRE(static_cast<long long>(w.ECHELLE_V_L));
    ecrire(w, 512 * EX - w0, AXE - 30.5 * U, texte, PALETTE_16(9));
    const double w1 = largeurMot1(w, texte);
    w.surface.Line(512 * EX - w0 + w1, AXE - 30 * U, X0(w), AXE - 30 * U, PALETTE_16(9));
}

// Bar i spans PAS_I units starting at 512 + PAS_I*i, scaled by ECHELLEX_S. For example, with PAS_I
// 2 and ECHELLEX_S 1, bar 3 runs from 518 to 520.
void colonneBarre(const MIRTALE &w, int i, double &x1, double &x2)
{
    x1 = (w.PAS_I * static_cast<double>(i) + 512) * w.ECHELLEX_S;
    x2 = (w.PAS_I * static_cast<double>(i + 1) + 512) * w.ECHELLEX_S;
}

void barre(MIRTALE &w, int i, const QColor &couleur)
{
    // The channel is clamped into 0..4098 before SPECTRE_L is read, including for an i beyond the
    // spectrum's end.
    const int canal = std::clamp(w.CANALDEBUT_I + i, 0, 4098);
    const float y = spectro::hautBarre(w.AXE_SPECTRO_I, w.GAIN_VISU_SPECTRO_S, w.SPECTRE_L[canal], hautTrace(w));
    double x1, x2;
    colonneBarre(w, i, x1, x2);
    // The box goes from the baseline up to the truncated height that spectro::hautBarre gives for
    // the content, the display gain and the top of the plot.
    w.surface.Box(x1, w.AXE_SPECTRO_I, x2, std::trunc(y), couleur);
}

void bandeau(MIRTALE &w, const QString &texte, double hauteurBoite, const QColor &fond, const QColor &encre,
             double largeurTexte)
{
    const double haut = hautBandeau(w);
    const double W = w.Width();
    // Transient drawing in the band is cleared first; then the box is painted on the current
    // layer. Text is written only when there is some, its top at the band's top and centred using
    // the width the caller measured.
    w.surface.ClearTransient(0, haut, W, haut + hauteurBoite);
    w.surface.Box(1, haut, W, haut + hauteurBoite, fond);
    if (!texte.isEmpty())
        ecrire(w, (W - largeurTexte) / 2, haut, texte, encre);
}

void invite(MIRTALE &w, const QString &texte, double hauteurBoite, double largeurTexte)
{
    bandeau(w, texte, hauteurBoite, PALETTE_16(15), PALETTE_16(9), largeurTexte);
}

void refus(MIRTALE &w, const QString &texte)
{
    // The height comes from MOT1 at the quit label's size, and the width from the window's current
    // font.
    bandeau(w, texte, hauteurMot1(w), PALETTE_16(9), PALETTE_16(14), largeurFenetre(w, texte));
}

void effacerBandeau(MIRTALE &w) { bandeau(w, QString(), w.FIN->Height(), PALETTE_16(15), PALETTE_16(9), 0); }

double largeurFenetre(MIRTALE &w, const QString &texte) { return w.surface.TextWidth(texte); }

} // namespace spectre

// ---------------------------------------------------------------------------
// Screens
// ---------------------------------------------------------------------------

namespace {
// ECRAN_I is set before COMMANDES and the frame. A window of any size but 4096 is drawn by the
// frame alone. The full window first has its step forced to 2, and its FENETRE_I+1 bars are then
// drawn a second time.
void ecranSpectre(MIRTALE &w, int ecran)
{
    w.surface.AutoRedraw = true;
    w.surface.Cls();
    w.ECRAN_I = static_cast<std::int16_t>(ecran);
    w.COMMANDES();
    if (w.FENETRE_I != 4096) {
        w.CADRE_SPECTRE();
        return;
    }
    w.PAS_I = 2;
    w.CADRE_SPECTRE();
    // The bars once more, over the frame's lines.
    for (int i = 0; i <= w.FENETRE_I; ++i)
        spectre::barre(w, i, VERT);
}
} // namespace

// Screen 5; Form_MouseMove answers only on screens 5 and 6.
void MIRTALE::CAD_Label_Click() { ecranSpectre(*this, 5); }

void MIRTALE::SPECTRO_Label_Click() { ecranSpectre(*this, 6); }

// Clears both layers and redraws everything: baseline, ticks, labels, legend, bars and sum.
// Because SOURIS_I is reset at the end, any cursor highlight or zone drawn before is gone after a
// call.
void MIRTALE::CADRE_SPECTRE()
{
    surface.AutoRedraw = true;
    surface.Cls();
    const double AXE = AXE_SPECTRO_I, EX = ECHELLEX_S, EY = ECHELLEY_S, U = UNIT_Y_VISU_I;
    const double X0 = spectre::X0(*this);
    const QColor bleu = PALETTE_16(9);

    // The baseline runs from the first bar's left edge to X0, the left edge of the last bar.
    surface.Line(512 * EX, AXE, X0, AXE, bleu);
    const double pas = PAS_I, fen = FENETRE_I;
    // The three ticks fall at the centres of bar fen/2, bar 0 and bar fen, since bar i's centre is
    // 512 + pas*i + pas/2. The last tick is shifted one twip right.
    for (double x : {(fen / 2 * pas + 512 + pas / 2) * EX, (pas / 2 + 512) * EX,
                     ((fen + 1) * pas + 512 - pas / 2) * EX + 1})
        surface.Line(x, AXE, x, AXE + 100 * EY, bleu);

    surface.ForeColor = bleu;
    // The window font is set one point under FIN's, while MOT1 measures at FIN's own size.
    setFont(FontName(), FIN->FontSize() - 1);
    const double h = spectre::hauteurMot1(*this);
    const double H = FIN->Height();

    const double w0 = spectre::largeurMot1(*this, u"0  "_s);
    spectre::ecrire(*this, 512 * EX - w0, AXE - h / 2, u"0  "_s, bleu);

    // Legend: the emitter (the two unknown sources keep their secret), its
    // energy, the rate, the rejection.
    const double R = spectre::hautBandeau(*this);
    const double xl = X0 + H / 2;
    // Four sources replace the whole "Source :" text rather than only the name.
    QString source = u"Source :  "_s + SOURCE_T;
    if (SOURCE_T == u"Etalon1"_s)
        source = u"Géné. d'impulsions cycliques"_s;
    else if (SOURCE_T == u"Etalon2"_s)
        source = u"Géné. d'impulsions aléatoires"_s;
    else if (SOURCE_T == u"239 Pu"_s)
        source = u"Source inconnue n°1"_s;
    else if (SOURCE_T == u"241 Am"_s)
        source = u"Source inconnue n°2"_s;
    spectre::ecrire(*this, xl, R + 4 * U, source, bleu);
    // The energy is hidden for exactly the two sources relabelled as unknown.
    const bool inconnue = SOURCE_T == u"239 Pu"_s || SOURCE_T == u"241 Am"_s;
    spectre::ecrire(*this, xl, R + 5 * U,
                    inconnue ? u"énergie = ?"_s : u"Energie ="_s + zc::FORMAT_NOMBRE(ENERGIE_S) + u" keV"_s, bleu);
    // The rate in interactions per second goes up to 100 000: 32-bit.
    spectre::ecrire(*this, xl, R + 6 * U,
                    zc::FORMAT_NOMBRE(100LL * ACTIV_I) + u" interactions/s"_s, bleu);
    spectre::ecrire(*this, xl, R + 8 * U,
                    REJETAUTO_I == 1 ? u"Spectre avec l'action du"_s : u"Spectre sans l'action du "_s, bleu);
    spectre::ecrire(*this, xl, R + 9 * U,
                    REJETAUTO_I == 1 ? u" Rejet ( Actif ) sur 9 µs"_s : u" Rejet ( Inactif )"_s, bleu);

    // CONTENU DU CANAL, one letter a line.
    static const struct
    {
        char lettre;
        // k is the row in units below the band's top. Rows 15 and 18 stay empty, which separates
        // CONTENU, DU and CANAL.
        int k;
    } vertical[] = {{'C', 8},  {'O', 9},  {'N', 10}, {'T', 11}, {'E', 12}, {'N', 13}, {'U', 14},
                    {'D', 16}, {'U', 17}, {'C', 19}, {'A', 20}, {'N', 21}, {'A', 22}, {'L', 23}};
    // The column sits at x = the height of "N", near the left edge.
    for (const auto &v : vertical)
        spectre::ecrire(*this, h, R + v.k * U, QString(QLatin1Char(v.lettre)), bleu);

    // SPECTRE_FENETRE draws the bars and the full scale on the frame that has just been cleared;
    // SOMME_DES_CANAUX follows it.
    SPECTRE_FENETRE();
    SOMME_DES_CANAUX();

    spectre::ecrire(*this, xl, AXE - h / 2,
                    u"Fenêtre sur "_s + zc::FORMAT_NOMBRE(static_cast<long long>(FENETRE_I)) + u" canaux"_s, bleu);

    // The full-scale label and the top line stand as the window's bars left
    // them (printed again they would thicken, and a box wiping their band
    // would cut the bars that reach the top line).
    SOURIS_I = 0;
}

// Paints white over the strip around the top line (30.5 to 29.5 units above the baseline), which
// wipes the old full-scale label and line, and white over the plot area. All bars come next, and
// the label last, so that its line lies over the bars.
void MIRTALE::SPECTRE_FENETRE()
{
    const double AXE = AXE_SPECTRO_I, EX = ECHELLEX_S, U = UNIT_Y_VISU_I, W = Width();
    // What the cursor or a live zone left over the plot goes with the redraw.
    surface.ClearTransient(0, AXE - 32 * U, W, AXE + 1);
    surface.Box(1, AXE - 30.5 * U, W, AXE - 29.5 * U, PALETTE_16(15));
    surface.Box(512 * EX, AXE - 30 * U, spectre::finTrace(*this), AXE, PALETTE_16(15));
    for (int i = 0; i <= FENETRE_I; ++i)
        spectre::barre(*this, i, VERT);

    spectre::pleineEchelle(*this);
}

// ---------------------------------------------------------------------------
// Display window and content scale
// ---------------------------------------------------------------------------

void MIRTALE::VISUSPECTRO_Label_MouseMove(int, int, double, double)
{
    // Nothing happens while the content options are already showing. Otherwise CHOIX_VISUE runs
    // and the listed controls are hidden, each one checked for null first.
    if (CONTENU_Label->Visible())
        return;
    CHOIX_VISUE();
    for (QWidget *c : std::initializer_list<QWidget *>{TAUXINTER, TAUXINTER_List, SOURCES, SOURCES2_List, GENERAT,
                                                        CYCLIQUE, ALEATOIRE, ENERGENE, ENERGENE_List,
                                                        INFORMATIONS2_List, Label36, SYNOPTIQUE_Image})
        if (c)
            c->setVisible(false);
}

namespace {
void cacherOptions(MIRTALE &w)
{
    // Hides every display-window and content-scale option, including the cancel label.
    for (QWidget *c : std::initializer_list<QWidget *>{w.CENTRER_Label, w.CONTENU_Label, w.NBCANAUX_Label,
                                                        w.NBCANAUX_List, w.CONTENU_M_Label, w.CONTENU_P_Label,
                                                        w.ANNULER_Label})
        c->setVisible(false);
}

// The commands a pending centring leaves out of reach.
std::array<QWidget *, 10> commandesCentrage(MIRTALE &w)
{
    // Each entry is tested for null by demandeCentrage before it is disabled.
    return {w.RAYON,         w.GAIN_Label,   w.VISUSPECTRO_Label,  w.PZ_GAIN_Label, w.CAD_Label,
            w.SPECTRO_Label, w.ETALON_Label, w.INFORMATIONS_Label, w.BIBLIO_Label,  w.MESURE_Label};
}

void demandeCentrage(MIRTALE &w)
{
    // The prompt on screen only: the next redraw takes it away.
    w.MOT_ECRAN_label->setAutoSize(true);
    w.MOT_ECRAN_label->setFontSize(w.FontSize());
    w.MOT_ECRAN_label->setCaption(INVITE_CENTRER);
    const double largeur = w.MOT_ECRAN_label->Width();
    // AutoRedraw is off only while the prompt prints and is back on before return.
    w.surface.AutoRedraw = false;
    // The prompt's top sits one "A" height below the band's top.
    spectre::ecrire(w, (w.Width() - largeur) / 2, spectre::hautBandeau(w) + spectre::hauteurMot1(w, u"A"_s),
                    INVITE_CENTRER, PALETTE_16(9));
    w.surface.AutoRedraw = true;
    // Every command but STOCK is disabled, and SOURIS_T = "centrer" makes the next Form_Click
    // finish the centring instead of handling limits.
    for (QWidget *c : commandesCentrage(w))
        if (c)
            c->setEnabled(false);
    w.STOCK_Label->setEnabled(true);
    w.SOURIS_T = u"centrer"_s;
}
} // namespace

// List rows 0..6 map to the sizes in order; any other index, including -1 for no selection, does
// nothing. Row 0 redraws the whole spectrum at once and re-enables the four commands. Any other
// row only stores FENETRE1_I and waits for the centring click, which re-enables them in
// Form_Click.
void MIRTALE::NBCANAUX_List_Click()
{
    static const std::int16_t tailles[] = {4096, 2048, 1024, 512, 256, 128, 64};
    const int r = NBCANAUX_List->ListIndex();
    if (r < 0 || r > 6)
        return;
    FENETRE1_I = tailles[r];
    cacherOptions(*this);
    for (zc::Label *l : {VALIDER_Label, MODIFIER_Label, SORTIR_Label, STOCK_Label})
        l->setEnabled(false);
    if (FENETRE1_I == 4096) {
        CENTRER_Label->setEnabled(false);
        CANALDEBUT_I = 1;
        FENETRE_I = 4096;
        PAS_I = 2;
        CADRE_SPECTRE();
        // The bars are drawn again over the frame, as ecranSpectre does for the full window.
        for (int i = 0; i <= FENETRE_I; ++i)
            spectre::barre(*this, i, VERT);
        for (zc::Label *l : {VALIDER_Label, MODIFIER_Label, SORTIR_Label, STOCK_Label})
            l->setEnabled(true);
        return;
    }
    demandeCentrage(*this);
}

// Keeps the current size in FENETRE1_I, so only the centre changes. STOCK is disabled after
// demandeCentrage, which had just enabled it.
void MIRTALE::CENTRER_Label_Click()
{
    cacherOptions(*this);
    FENETRE1_I = FENETRE_I;
    spectre::effacerBandeau(*this);
    for (zc::Label *l : {STOCK_Label, EFFACER_Label})
        l->setEnabled(false);
    demandeCentrage(*this);
    STOCK_Label->setEnabled(false);
}

void MIRTALE::CENTRAGE()
{
    // The centre is the channel under the last cursor index, CANALDEBUT_I + CANAUX_I, summed in 64
    // bits; A_I gets it clamped to the int32 range.
    const long long centre = static_cast<long long>(CANALDEBUT_I) + CANAUX_I;
    A_I = static_cast<std::int32_t>(std::clamp<long long>(centre, -2147483647LL, 2147483647LL));
    // spectro::centrer receives the wanted size FENETRE1_I and CODEUR_I, and MODIF_FENETRE then
    // sets PAS_I again from the resulting size before redrawing.
    const spectro::Fenetre f = spectro::centrer(centre, FENETRE1_I, CODEUR_I);
    CANALDEBUT_I = f.canalDebut;
    PAS_I = f.pas;
    FENETRE_I = f.fenetre;
    MODIF_FENETRE();
}

// The full window always restarts at channel 1 with step 2; any other size takes its step from
// spectro::pasFenetre.
void MIRTALE::MODIF_FENETRE()
{
    if (FENETRE_I == 4096) {
        CANALDEBUT_I = 1;
        PAS_I = 2;
    } else {
        PAS_I = spectro::pasFenetre(FENETRE_I);
    }
    CADRE_SPECTRE();
}

void MIRTALE::CONTENU_M_Label_Click()
{
    bool limite = false;
    // gainMoins reports through limite when the lower bound is reached, and the minus command is
    // then disabled. Either way the whole frame is redrawn.
    GAIN_VISU_SPECTRO_S = spectro::gainMoins(GAIN_VISU_SPECTRO_S, static_cast<std::int16_t>(UNIT_Y_VISU_I), &limite);
    if (limite)
        CONTENU_M_Label->setEnabled(false);
    CADRE_SPECTRE();
}

void MIRTALE::CONTENU_P_Label_Click()
{
    // The full scale stops at a billion counts: its label stays readable.
    GAIN_VISU_SPECTRO_S = spectro::gainPlus(GAIN_VISU_SPECTRO_S, static_cast<std::int16_t>(UNIT_Y_VISU_I));
    // Any increase makes a decrease possible again.
    CONTENU_M_Label->setEnabled(true);
    CADRE_SPECTRE();
}

// ---------------------------------------------------------------------------
// Cursor read-out
// ---------------------------------------------------------------------------

void MIRTALE::Form_MouseMove(int, int, double x, double y)
{
    // The read-out is silent while options or the rate list are open, off screens 5 and 6, in
    // states 11 and 12 (a limit fixed and waiting for a command), while the calibration or stop
    // labels show, and above the top of the plot.
    if (CONTENU_Label->Visible() || NBCANAUX_Label->Visible())
        return;
    if (TAUXINTER && TAUXINTER->Visible())
        return;
    if (ECRAN_I != 5 && ECRAN_I != 6)
        return;
    if (BORNE_I == 11 || BORNE_I == 12)
        return;
    if (ETALONNAGE_0->Visible() || ARRET_Label->Visible())
        return;
    if (y < spectre::hautTrace(*this))
        return;
    // The x position is rounded to the nearest twip and clamped to the int32 range before it is
    // stored in A_I.
    A_I = static_cast<std::int32_t>(std::clamp(std::nearbyint(x), -2147483647.0, 2147483647.0));
    // On screen 5, or in states 0 and 1, the pointer drives the cursor read-out; in state 2 it
    // drives the live zone.
    if (ECRAN_I == 5 || BORNE_I == 0 || BORNE_I == 1)
        CURSEUR_SPECTRE();
    else if (BORNE_I == 2)
        SOURIS2();
}

// Works only on the transient layer, so the next Cls or ClearTransient removes it. The same index
// as before does nothing. Bars are highlighted only in windows of at most 512 channels.
void MIRTALE::CURSEUR_SPECTRE()
{
    if (Label52 && Label52->Visible())
        return;
    const double AXE = AXE_SPECTRO_I, EX = ECHELLEX_S;
    const int i = spectro::indexCurseur(A_I, EX, fenetreActuelle(*this));
    if (i == CANAUX_I)
        return;
    surface.AutoRedraw = false;
    // The old highlight is wiped only when its index lies within 0..FENETRE_I, and only the old
    // bar's column down to the baseline is cleared.
    if (FENETRE_I <= 512 && CANAUX_I >= 0 && CANAUX_I <= FENETRE_I) {
        // The highlight goes: the kept bar shows again.
        double x1, x2;
        spectre::colonneBarre(*this, CANAUX_I, x1, x2);
        surface.ClearTransient(x1, spectre::hautTrace(*this), x2, AXE);
    }
    CANAUX_I = static_cast<std::int16_t>(i);
    if (FENETRE_I <= 512)
        spectre::barre(*this, i, PALETTE_16(13));

    const double hA = ANNULER_Label->Height();
    // The read-out band is cleared up to the cancel label's left side, less two of its heights.
    surface.ClearTransient(1, AXE + hA, Width() - ANNULER_Label->Width() - 2 * hA, AXE + 2 * hA);

    const int n = CANALDEBUT_I + CANAUX_I;
    const std::int32_t contenu = SPECTRE_L[std::clamp(n, 0, 4098)];
    // xs(k) is the width of k letters 'x', which places the read-out columns; each call leaves
    // MOT1's caption changed.
    auto xs = [this](int k) { return spectre::largeurMot1(*this, QString(k, QLatin1Char('x'))); };
    const QColor bleu = PALETTE_16(9);
    const double y = AXE + hA;
    const QString N = zc::FORMAT_NOMBRE(static_cast<long long>(contenu));
    // State 1 shows limit 1's candidate at the plot's left edge. State 0 shows the channel, then
    // the amplitude (n*10/4096, so channel 2048 reads 5.000 V) on screen 5, the content, or the
    // energy once calibrated. Any other state prints nothing.
    if (BORNE_I == 1) {
        spectre::ecrireSuite(*this, 512 * EX, y,
                             {u"[ Limite 1 ="_s, zc::FORMAT_NOMBRE(n), u"  "_s, u"Contenu ="_s, N, u" ]"_s}, bleu);
    } else if (BORNE_I == 0) {
        spectre::ecrireSuite(*this, xs(11), y, {u"n° du canal ="_s, zc::FORMAT_NOMBRE(n)}, bleu);
        if (ECRAN_I == 5) {
            spectre::ecrireSuite(*this, xs(32), y,
                                 {u"Amplitude ="_s, zc::FORMAT_NOMBRE(n * 10.0 / 4096.0, 3), u" V"_s}, bleu);
            spectre::ecrireSuite(*this, xs(54), y, {u"Contenu ="_s, N}, bleu);
        } else if (ETALONNAGE_I != 1) {
            spectre::ecrireSuite(*this, xs(32), y, {u"Contenu ="_s, N}, bleu);
        } else {
            spectre::ecrireSuite(*this, xs(32), y,
                                 {u"Energie ="_s, zc::FORMAT_NOMBRE(n * PENTE_1_D + ORIGINE_S, 2), u" keV"_s}, bleu);
            spectre::ecrireSuite(*this, xs(58), y, {u"Contenu ="_s, N}, bleu);
        }
    }
    surface.AutoRedraw = true;
}
