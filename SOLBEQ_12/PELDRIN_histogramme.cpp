// The histogram screen: repeated counts in windows of 1 to 100 ms, their
// histogram with its mean and variance, the window limit, the drawing of the
// bars and the cursor that reads them.
#include "PELDRIN.h"
#include "TempsMort.h"

#include "Numbers.h"
#include "Program.h"

#include <algorithm>
#include <array>
#include <chrono>
#include <cmath>
#include <limits>
#include <thread>

// Texts of the screen, as the program writes them.
namespace {
const QString T_VARIANCE = QStringLiteral("Variance =");
const QString T_VARIANCE0 = QStringLiteral("Variance = 0");
const QString T_SOMME = QStringLiteral("Nombre de comptages =");
const QString T_MOYENNE = QStringLiteral("Moyenne =");
const QString T_BLANC = QStringLiteral(" ");
const QString T_DUREE = QStringLiteral("Durée du comptage =");
const QString T_MS = QStringLiteral(" ms    ");
const QString T_SANS = QStringLiteral("Temps de Résolution = 0 µs");
const QString T_FIXE = QStringLiteral("T.R. de type FIXE =");
const QString T_RECOND = QStringLiteral("T.R. de type RECONDUCTIBLE =");
const QString T_TR1 = QStringLiteral(" TR1 ?");
const QString T_TR2 = QStringLiteral(" TR2 ?");
const QString T_US = QStringLiteral(" µs");
const QString T_TAUX = QStringLiteral("    Taux des impulsions =");
const QString T_INTS1 = QStringLiteral(" int/s 1 ");
const QString T_INTS2 = QStringLiteral(" int/s 2 ");
const QString T_IPS = QStringLiteral(" i.p.s.");
const QString T_EFFECTIF = QStringLiteral(" Effectif de (");
const QString T_EFFECTIF2 = QStringLiteral(") =");
const QString TYPE_SANS = QStringLiteral("sans");
const QString TYPE_FIXE = QStringLiteral("fixe");
const QString TYPE_RECOND = QStringLiteral("reconductible");
} // namespace

namespace {

// The lengths of a histogram window (ms) and the numbers of counts, row by row.
constexpr std::array<std::int16_t, 18> LONGUEURS = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 15, 20, 25, 30, 35, 40, 50, 100};
constexpr std::array<std::int32_t, 13> NOMBRES = {10, 20, 50, 100, 200, 500, 1000, 2000, 5000, 10000, 20000, 50000, 100000};

// The pause between two passes of a run, so that the eye can follow the bars
// (tests set the wait scale to 0).
constexpr double PAUSE_PASSAGE_S = 0.003;

void pausePassage()
{
    const double duree = PAUSE_PASSAGE_S * zc::waitScale();
    if (!(duree > 0))
        return;
    // One sleep, bounded whatever the scale: the processor is free meanwhile.
    std::this_thread::sleep_for(std::chrono::duration<double>(std::min(duree, 0.02)));
}

} // namespace

// Writes a text with its top-left corner at (x, y): the print position is
// moved there by a bright white point. Only the text's own place is repainted.
// The statistics are written again at every pass of a run, on the white of
// the page: they are written on a white ground, so that smoothed letters do
// not thicken pass after pass.
static void ecrire(zc::Surface &s, double x, double y, const QString &texte)
{
    s.PSet(x, y, zc::PALETTE_16(15));
    s.CurrentX = x;
    s.CurrentY = y;
    s.PrintOpaque(texte, zc::PALETTE_16(15));
}

// The cursor's read-out: channel CANAUX_I and its content, under its bar, kept
// half its height short of the "Nombre de comptages =" text.
static void lectureCurseur(PELDRIN &f)
{
    const auto canal = static_cast<std::size_t>(std::clamp<int>(f.CANAUX_I, 0, 80));
    f.EFFECTIF->setCaption(T_EFFECTIF + zc::FORMAT_NOMBRE(static_cast<int>(canal)) + T_EFFECTIF2 +
                           zc::FORMAT_NOMBRE(static_cast<long long>(f.HISTO_L[canal])) + T_BLANC);
    double gauche = f.D1_I + static_cast<double>(canal) * f.DECAL1_I - f.DECAL1_I / 2.0;
    if (gauche + f.EFFECTIF->Width() > f.SOMME->Left() - f.EFFECTIF->Height() / 2)
        gauche = f.SOMME->Left() - f.EFFECTIF->Width() - f.EFFECTIF->Height() / 2;
    f.EFFECTIF->setLeft(gauche);
}

// The bar of channel i, from the base line up, in colour k; its top at
// `haut` (the height of its counts, or a rounded top for the cursor).
void PELDRIN::BARRE_HISTO(int i, int couleur, double haut)
{
    const double x = D1_I + static_cast<double>(i) * DECAL1_I;
    const double demi = DECAL1_I / 2.0;
    surface.Box(x - demi, POSAXE_I, x + demi, haut, zc::PALETTE_16(couleur));
}

void PELDRIN::LIGNE_BASE_HISTO()
{
    surface.Line(D1_I - DECAL1_I / 2.0, POSAXE_I, D1_I + 81.0 * DECAL1_I, POSAXE_I, zc::PALETTE_16(9));
}

// A run of counts chosen in the list: the command row gives way to
// " Arrêter " until the run ends.
void PELDRIN::COMPT_List_Click()
{
    if (COMPTAGE_I != 0) {
        // A run is going on: the click starts nothing and the list stays as
        // it was, with no row selected (the selection is cleared after every
        // choice).
        COMPT_List->setListIndex(-1);
        return;
    }
    const int ligne = COMPT_List->ListIndex();
    COMPT_List->setListIndex(-1);
    COMPT_List->setVisible(false);
    Label35->setVisible(false);
    if (ligne < 0 || ligne >= static_cast<int>(NOMBRES.size()))
        return;
    I_L = NOMBRES[static_cast<std::size_t>(ligne)];
    // New counts: the Poisson law of the counts before them goes.
    MONTRER_POISSON(false);

    for (zc::Label *l : {MOYENNE, VARIANCE, SOMME})
        l->setVisible(true);
    for (zc::Label *c : {COMPTAGE_H, EFFACER, DUREE_H, MODIFIER, TAUX_IMPULSIONS, TYPES, SERIES, COMPTAGE, INFORMATIONS})
        c->setVisible(false);
    ARRETER->setVisible(true);
    ARRETER->raise();
    COMPTAGE_I = 1;
    EFFECTIF->setVisible(false);

    COMPTAGES();

    ARRETER->setVisible(false);
    for (zc::Label *c : {COMPTAGE_H, EFFACER, DUREE_H, MODIFIER, TAUX_IMPULSIONS, TYPES, SERIES, COMPTAGE, INFORMATIONS})
        c->setVisible(true);
    EFFACER->setEnabled(SN_L > 0);
    COMPTAGE_I = 0;
    LIGNE_BASE_HISTO();
}

// The run: one window counted per pass, entered into the histogram and its
// sums, the bars and the statistics redrawn. It yields once at the start of
// each pass and ends after the chosen number of counts, on " Arrêter " (the
// pass under way is completed), or when the data file fails (its error panel
// then shows and the histogram keeps what it holds).
void PELDRIN::COMPTAGES()
{
    MOYENNE->setVisible(false);
    VARIANCE->setVisible(false);
    EFFECTIF->setVisible(false);
    SOMME->setVisible(true);

    auto lire = LECTEUR_INTERVALLES();
    const bool avecTR = TYPE_T != TYPE_SANS;

    for (;;) {
        zc::doEvents();

        // One window of TCH_I ms.
        solbeq::Compteurs c;
        solbeq::Lecture l{A_S, 0, 0};
        const bool lu = solbeq::fenetreHistogramme(lire, TCH_I, TM_I, avecTR, c, l);
        RESULTATS_COMPTAGE(c, l, NTMFIX_L, NTMREC_L);
        if (!lu) {
            // The data file failed, or held only intervals too short ever to
            // end a window: given up the same way, with its error panel.
            ECHEC_FICHIER();
            break;
        }

        int n = NVRAI_L;
        if (TYPE_T == TYPE_FIXE)
            n = NTMFIX_L;
        else if (TYPE_T == TYPE_RECOND)
            n = NTMREC_L;

        // Into the histogram and the sums.
        solbeq::Sommes sommes{SN_L, S1_L, S2N_D};
        const solbeq::Statistique st = solbeq::entrerComptage(HISTO_L, sommes, n);
        SN_L = static_cast<std::int32_t>(sommes.n);
        S1_L = sommes.s1;
        S2N_D = sommes.s2;
        n = st.compte;
        const auto cellule = static_cast<std::size_t>(n);

        // Rescale when the bar would pass the limit line under the title.
        const double limite = REPERE_HAUT->Top() + 2 * REPERE_HAUT->Height();
        if (n <= 80 && limite > POSAXE_I - static_cast<double>(GAIN_VISU_SPECTRO_S) * HISTO_L[cellule]) {
            HISTO_L[cellule] -= 1;
            surface.Box(D1_I - DECAL1_I / 2.0, POSAXE_I, D1_I + 80.0 * DECAL1_I + DECAL1_I / 2.0, limite,
                        zc::PALETTE_16(15));
            LIGNE_BASE_HISTO();
            BARRES_DESSINEES.fill(std::numeric_limits<double>::quiet_NaN());
            GAIN_VISU_SPECTRO_S = solbeq::reechelle(GAIN_VISU_SPECTRO_S, limite, POSAXE_I, HISTO_L[cellule]);
            HISTO_L[cellule] += 1;
        }

        // The bars, the new count's bar and the base line under it.
        ECRIT_HISTO();
        const double hautN = POSAXE_I - static_cast<double>(GAIN_VISU_SPECTRO_S) * HISTO_L[cellule];
        if (n > 80 || BARRES_DESSINEES[cellule] != hautN) {
            BARRE_HISTO(n, 10, hautN);
            const double x = D1_I + static_cast<double>(n) * DECAL1_I;
            surface.Line(x - DECAL1_I / 2.0, POSAXE_I, x + DECAL1_I / 2.0, POSAXE_I, zc::PALETTE_16(9));
        }

        pausePassage();

        // The statistics beside the histogram.
        const double h = SOMME->Height();
        const double largeur = Width();
        A_I = DECAL1_I * 83 + D1_I;
        if (VARIANCE->Caption() != T_VARIANCE)
            VARIANCE->setCaption(T_VARIANCE);
        VARIANCE->setLeft(A_I);
        VAR1_S = static_cast<float>(st.variance1000);
        surface.Box(VARIANCE->Left() + VARIANCE->Width(), POSAXE_I + h, largeur, POSAXE_I, zc::PALETTE_16(15));
        ecrire(surface, VARIANCE->Left(), POSAXE_I, T_VARIANCE + zc::FORMAT_NOMBRE(solbeq::varianceAffichee(VAR1_S)));

        if (SOMME->Caption() != T_SOMME)
            SOMME->setCaption(T_SOMME);
        SOMME->setLeft(A_I + VARIANCE->Width() - SOMME->Width());
        surface.Box(SOMME->Left() + SOMME->Width(), POSAXE_I + 2 * h, largeur, POSAXE_I + 3 * h, zc::PALETTE_16(15));
        ecrire(surface, SOMME->Left(), POSAXE_I + 2 * h, T_SOMME + zc::FORMAT_NOMBRE(static_cast<long long>(SN_L)));

        MOY_S = static_cast<float>(st.moyenne1000);
        if (MOYENNE->Caption() != T_MOYENNE)
            MOYENNE->setCaption(T_MOYENNE);
        MOYENNE->setLeft(A_I + VARIANCE->Width() - MOYENNE->Width());
        surface.Box(SOMME->Left() + SOMME->Width(), POSAXE_I - 2 * h, largeur, POSAXE_I - h, zc::PALETTE_16(15));
        ecrire(surface, MOYENNE->Left(), POSAXE_I - 2 * h, T_MOYENNE + zc::FORMAT_NOMBRE(solbeq::moyenneAffichee(MOY_S)));

        // End of the pass.
        if (COMPTAGE_I == 0)
            break;
        I_L -= 1;
        if (I_L <= 0)
            break;
    }

    // A run stopped by the file before its first count leaves the screen as
    // it was: no statistics to show.
    const bool chiffres = SN_L > 0;
    // The cursor's read-out tells what its channel holds now.
    if (chiffres)
        lectureCurseur(*this);
    MOYENNE->setVisible(chiffres);
    VARIANCE->setVisible(chiffres);
    EFFECTIF->setVisible(chiffres);
    if (!chiffres)
        SOMME->setVisible(false);
}

void PELDRIN::ARRETER_Click() { COMPTAGE_I = 0; }

// Clears the histogram, its sums and its scale.
void PELDRIN::ZERO_HISTO()
{
    for (I_I = 0; I_I <= 80; ++I_I)
        HISTO_L[static_cast<std::size_t>(I_I)] = 0;
    GAIN_VISU_SPECTRO_S = 800;
    OUBLIER_POISSON();
    SN_L = 0;
    S1_L = 0;
    S2N_D = 0;
    MOYENNE->setVisible(false);
    VARIANCE->setVisible(false);
    VARIANCE->setCaption(T_VARIANCE0);
    SOMME->setVisible(false);
    SOMME->setCaption(T_BLANC);
    EFFECTIF->setVisible(false);
}

// Applies the window length held in A_I; on the histogram screen the
// histogram starts again.
void PELDRIN::MODIFICATION_TCH()
{
    TCH_I = static_cast<std::int16_t>(A_I);
    if (COMPTAGE_H->Visible()) {
        ZERO_HISTO();
        HISTOGRAMME();
    }
}

void PELDRIN::DUREE_H_List_Click()
{
    if (!Label36->Visible())
        return;
    const int ligne = DUREE_H_List->ListIndex();
    DUREE_H_List->setVisible(false);
    Label36->setVisible(false);
    if (ligne < 0 || ligne >= static_cast<int>(LONGUEURS.size()))
        return;
    LIMITE_FENETRE(LONGUEURS[static_cast<std::size_t>(ligne)]);
    EFFACER->setEnabled(false);
    MODIFICATION_TCH();
}

// Lowers a window length until the expected count fits the axis: 49 true
// pulses per window without resolving time, 60 counted pulses with one (the
// counted rate measured over one simulated second, again at each step).
void PELDRIN::LIMITE_FENETRE(std::int16_t depart)
{
    B_I = depart;
    if (TYPE_T == TYPE_SANS) {
        B_I = static_cast<std::int16_t>(solbeq::limiteFenetreSans(ACTIV_I, B_I));
    } else if (TYPE_T == TYPE_FIXE || TYPE_T == TYPE_RECOND) {
        const bool fixe = TYPE_T == TYPE_FIXE;
        B_I = static_cast<std::int16_t>(solbeq::limiteFenetreAvecTR(B_I, [this, fixe] {
            CNTMFIX_L = 0;
            COMPTEURS_TEST();
            A_S = static_cast<float>(fixe ? CNTMFIX_L : CNTMREC_L) / 1000.0f;
            return fixe ? CNTMFIX_L : CNTMREC_L;
        }));
    }
    A_I = B_I;
}

// The title of the histogram screen: window length, resolving time, rate.
static QString titreHistogramme(const QString &type, std::int16_t tm, std::int16_t activ, std::int16_t tch)
{
    QString p;
    QString v;
    if (tm == 350)
        v = T_TR1;
    else if (tm == 750)
        v = T_TR2;
    else
        v = zc::FORMAT_NOMBRE(static_cast<int>(tm)) + T_US;
    if (type == TYPE_FIXE)
        p = T_FIXE + v;
    else if (type == TYPE_RECOND)
        p = T_RECOND + v;
    else
        p = T_SANS;
    QString r;
    if (activ == 65)
        r = T_INTS1;
    else if (activ == 210)
        r = T_INTS2;
    else
        r = zc::FORMAT_NOMBRE(static_cast<int>(activ) * 100) + T_IPS;
    return T_DUREE + zc::FORMAT_NOMBRE(static_cast<int>(tch)) + T_MS + p + T_TAUX + r;
}

QString PELDRIN::TEXTE_TITRE_HISTOGRAMME() const { return titreHistogramme(TYPE_T, TM_I, ACTIV_I, TCH_I); }

// Draws the histogram screen: title, statistics when counts exist, the axis
// of channels 0 to 80 with its ticks and numbers, the bars and the base line.
void PELDRIN::HISTOGRAMME()
{
    surface.Cls();
    OUBLIER_POISSON();
    BARRES_DESSINEES.fill(std::numeric_limits<double>::quiet_NaN());
    setFont(FontName(), COMPTAGE->FontSize());
    surface.ForeColor = zc::PALETTE_16(9);
    ECRIRE_TITRE_CENTRE(titreHistogramme(TYPE_T, TM_I, ACTIV_I, TCH_I));

    for (zc::Label *l : {EFFECTIF, VARIANCE, MOYENNE, SOMME})
        l->setVisible(false);
    if (SN_L > 0) {
        EFFECTIF->setVisible(true);
        const double h = SOMME->Height();
        ecrire(surface, VARIANCE->Left(), POSAXE_I, T_VARIANCE + zc::FORMAT_NOMBRE(solbeq::varianceAffichee(VAR1_S)));
        ecrire(surface, MOYENNE->Left(), POSAXE_I - 2 * h, T_MOYENNE + zc::FORMAT_NOMBRE(solbeq::moyenneAffichee(MOY_S)));
        ecrire(surface, SOMME->Left(), POSAXE_I + 2 * h, T_SOMME + zc::FORMAT_NOMBRE(static_cast<long long>(SN_L)));
    }

    const QColor bleu = zc::PALETTE_16(9);
    for (int pas : {1, 5, 10}) {
        const double longueur = pas == 1 ? 50 : pas == 5 ? 100 : 150;
        for (int i = 0; i <= 80; i += pas) {
            const double x = D1_I + static_cast<double>(i) * DECAL1_I;
            surface.Line(x, POSAXE_I, x, POSAXE_I + longueur, bleu);
        }
    }
    for (int i = 0; i <= 80; i += 5) {
        const double x = D1_I + static_cast<double>(i) * DECAL1_I - (i < 10 ? DECAL2_I : DECAL3_I);
        ecrire(surface, x, POSAXE_I + 200, zc::FORMAT_NOMBRE(i));
    }
    if (SN_L > 0)
        ECRIT_HISTO();
    else
        LIGNE_BASE_HISTO();
    update();
}

// The 81 bars in light green, then the base line. Nothing is cleared first;
// a bar already standing as it must is left as it is, so that a run repaints
// only the bar that grew.
void PELDRIN::ECRIT_HISTO()
{
    int redessinees = 0, derniere = 0;
    for (int i = 0; i <= 80; ++i) {
        const double haut = POSAXE_I - static_cast<double>(GAIN_VISU_SPECTRO_S) * HISTO_L[static_cast<std::size_t>(i)];
        double &dessinee = BARRES_DESSINEES[static_cast<std::size_t>(i)];
        if (dessinee == haut)
            continue;
        BARRE_HISTO(i, 10, haut);
        dessinee = haut;
        ++redessinees;
        derniere = i;
    }
    // The base line over the bars: where one bar alone was painted, the same
    // line is drawn under that bar only (the rest of it is untouched).
    if (redessinees == 1) {
        const double x = D1_I + static_cast<double>(derniere) * DECAL1_I;
        surface.Line(x - DECAL1_I / 2.0, POSAXE_I, x + DECAL1_I / 2.0, POSAXE_I, zc::PALETTE_16(9));
    } else if (redessinees > 1) {
        LIGNE_BASE_HISTO();
    }
    // Bars painted again cover the Poisson law drawn over them.
    if (redessinees > 0 && POISSON_MONTREE)
        TRACE_POISSON();
}

// The histogram cursor: the bar under the pointer in light magenta, and its
// channel and content in EFFECTIF; only on the histogram screen, once a
// histogram exists and no run is going on.
void PELDRIN::Form_MouseMove(int, int, double x, double y)
{
    for (zc::ListBox *l : {MODIF_TR_List, COMPT_List, MODIFTAUX_List, MODIFTYPE_List, DUREE_List, DUREE_H_List, INFOS_List})
        if (l->Visible())
            return;
    if ((SERIES->Visible() && HISTOGRAMMES->Visible()) || !SERIES->Visible())
        return;
    if (!EFFACER->Visible() || !EFFACER->isEnabled() || ARRETER->Visible())
        return;
    const double limite = REPERE_HAUT->Top() + 2 * REPERE_HAUT->Height();
    if (x < D1_I - DECAL1_I || x > D1_I + 80.0 * DECAL1_I || y < limite || y > POSAXE_I)
        return;

    A_I = static_cast<std::int32_t>(std::nearbyint(x));
    const int canal = static_cast<int>(std::trunc((A_I - D1_I + DECAL1_I / 2.0) / DECAL1_I));
    if (canal == CANAUX_I)
        return;

    auto sommet = [this](int i) {
        return std::nearbyint(POSAXE_I - static_cast<double>(GAIN_VISU_SPECTRO_S) * HISTO_L[static_cast<std::size_t>(i)]);
    };
    A_I = static_cast<std::int32_t>(sommet(CANAUX_I));
    BARRE_HISTO(CANAUX_I, 10, A_I);
    BARRES_DESSINEES[static_cast<std::size_t>(CANAUX_I)] = std::numeric_limits<double>::quiet_NaN();
    CANAUX_I = static_cast<std::int16_t>(std::clamp(canal, 0, 80));
    A_I = static_cast<std::int32_t>(sommet(CANAUX_I));
    CURSEUR_I = A_I;
    BARRE_HISTO(CANAUX_I, 13, A_I);
    BARRES_DESSINEES[static_cast<std::size_t>(CANAUX_I)] = std::numeric_limits<double>::quiet_NaN();
    LIGNE_BASE_HISTO();
    if (POISSON_MONTREE)
        TRACE_POISSON();

    lectureCurseur(*this);
}

// A click on the window closes the open lists; on the histogram screen it
// also closes the number-of-counts list and redraws the bars.
void PELDRIN::Form_Click()
{
    for (zc::Label *t : {Label31, Label32, Label33, Label34, Label35, Label36, Label37})
        t->setVisible(false);
    for (zc::ListBox *l : {MODIF_TR_List, MODIFTAUX_List, MODIFTYPE_List, DUREE_List, DUREE_H_List, INFOS_List})
        l->setVisible(false);
    if (!HISTOGRAMMES->Visible()) {
        COMPT_List->setVisible(false);
        ECRIT_HISTO();
    }
}
