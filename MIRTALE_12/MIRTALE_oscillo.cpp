// The oscilloscope screen: the whole amplifier output over its 12000 samples,
// the gaps of the selected pulse to its neighbours, the trace after pile-up
// rejection while rejection is on, and the graticule on which the selected
// pulse is drawn at 5 µs per division with the chosen sensitivity.
#include "MIRTALE.h"

#include "ChaineAlpha.h"
#include "Numbers.h"
#include "TextesChaine.h"

#include <algorithm>
#include <cmath>

using zc::PALETTE_16;

namespace {

const float SENSIBILITES[] = {5000, 2000, 1000, 500, 200, 100, 50, 20, 10, 5, 2, 1};

} // namespace

void MIRTALE::OSCILLO_VISU()
{
    // The measurement axis is set first because the trace, the axis line, the ticks and
    // ECARTS_IMPULSIONS all place themselves from it; for example, ECHELLEY_S = 1.28 puts it at
    // 3072.
    AXE_MESURE_I = std::nearbyint(2400.0 * ECHELLEY_S);
    POLICE_DESSIN();
    surface.Cls();
    surface.ForeColor = PALETTE_16(10);
    const double h = HAUTEUR_MOT(QStringLiteral("A"));
    const double ex = ECHELLEX_S, ey = ECHELLEY_S;
    // The band spans from one letter height under BAS_REPERE down to half a letter below the
    // measurement axis.
    const double haut = BAS_REPERE() + h;
    const double bas = AXE_MESURE_I + h / 2;

    TRACE_BANDE(SIGNAL_PZ_S, GAIN_PZ_S, AXE_MESURE_I, haut, bas, true, PALETTE_16(10));
    surface.Line(1, AXE_MESURE_I, 12000 * ex, AXE_MESURE_I, PALETTE_16(9));

    // The ticks are every 500 samples, with taller ticks every 2500 and every 5000. Where they
    // coincide, the shorter ticks lie under the longer ones.
    QList<QLineF> graduations;
    for (int i = 1; i <= 24; ++i)
        graduations.append(QLineF(500 * i * ex, AXE_MESURE_I, 500 * i * ex, AXE_MESURE_I + 100 * ey));
    for (int i = 1; i <= 4; ++i)
        graduations.append(QLineF(2500 * i * ex, AXE_MESURE_I, 2500 * i * ex, AXE_MESURE_I + 150 * ey));
    for (int i = 1; i <= 2; ++i)
        graduations.append(QLineF(5000 * i * ex, AXE_MESURE_I, 5000 * i * ex, AXE_MESURE_I + 200 * ey));
    surface.Lines(graduations, PALETTE_16(9));
    // The labels read 500 to 2000 µs at samples 2500 to 10000, so 5 samples make one µs. Each
    // label is shifted one letter height to the left of its tick.
    for (int i = 1; i <= 4; ++i)
        ECRIRE(zc::FORMAT_NOMBRE(500 * i) + mirtexte::MICRO_S, 2500 * i * ex - h, AXE_MESURE_I + 150 * ey, 15,
               PALETTE_16(9));

    ECARTS_IMPULSIONS();

    POLICE_DESSIN();
    ECRIRE(mirtexte::TITRE_OSCILLO, HAUTEUR_FIN(), BAS_REPERE(), 15, PALETTE_16(2));
    if (TM_I > 0)
        IMPULSIONS_REJET();
    OSCILLO_GRATICULE();
    IMPULSION_AMPLITUDE();
}

void MIRTALE::ECARTS_IMPULSIONS()
{
    // DATES_IMP_I[0] holds the pulse count, clamped to the array, and the dates start at index 1.
    // NUMERO_I is then kept within 1..max(n,1), so with no pulse it stays 1.
    const int n = std::clamp<int>(DATES_IMP_I[0], 0, mir::DERNIER_INDICE);
    if (NUMERO_I <= 0)
        NUMERO_I = 1;
    if (NUMERO_I > std::max(n, 1))
        NUMERO_I = static_cast<std::int16_t>(std::max(n, 1));
    const int k = NUMERO_I;
    // The index is clamped, so the gap after the last pulse reads the last slot instead of going
    // out of range.
    auto d = [&](int i) { return static_cast<float>(DATES_IMP_I[std::clamp(i, 0, mir::DERNIER_INDICE)]); };
    // A gap is the difference of two dates divided by 5 samples per µs; dates 1200 and 1450 give
    // 50 µs.
    auto ecart = [&](int a, int b) { return zc::FORMAT_NOMBRE((d(b) - d(a)) / 5.0f); };

    // Later assignments win. The last pulse replaces the general text, and n <= 1 replaces
    // everything.
    QString texte;
    if (k >= 2)
        texte = mirtexte::IMPULSION_NO + zc::FORMAT_NOMBRE(k) + mirtexte::ECART_PRECEDENTE + ecart(k - 1, k) +
                mirtexte::ECART_SUIVANTE + ecart(k, k + 1) + mirtexte::MICRO_S_FIN;
    if (k == 1)
        texte = mirtexte::IMPULSION_1_ECART + ecart(1, 2) + mirtexte::MICRO_S_FIN;
    if (k == n && k >= 2)
        texte = mirtexte::IMPULSION_NO + zc::FORMAT_NOMBRE(k) + mirtexte::ECART_PRECEDENTE_DERNIERE +
                ecart(k - 1, k) + mirtexte::MICRO_S_FIN;
    // A lone pulse has no neighbour to measure: its number alone.
    if (n <= 1)
        texte = mirtexte::IMPULSION_NO + zc::FORMAT_NOMBRE(k);

    POLICE_DESSIN();
    const double largeurTexte = LARGEUR_MOT(texte);
    const double h = MOT_ECRAN_label->Height();
    const double xImpulsion = BORNE(d(k) * static_cast<double>(ECHELLEX_S));
    double x = xImpulsion;
    // Only the text is pulled left to stay inside the window; the marker lines keep the pulse's
    // own x.
    if (x + largeurTexte >= Width())
        x = Width() - largeurTexte;
    ECRIRE(texte, x, AXE_MESURE_I + 2 * h, 15, PALETTE_16(2));
    surface.Line(xImpulsion, AXE_MESURE_I + 2 * h, xImpulsion, AXE_MESURE_I + h / 2, PALETTE_16(2));
    if (TM_I > 0)
        surface.Line(xImpulsion, AXE_REJET_I + h, xImpulsion, AXE_REJET_I, PALETTE_16(6));

    Label51->setEnabled(true);
    Label50->setEnabled(true);
    // Previous (Label51) is greyed at the first pulse and next (Label50) at the last; with n <= 1
    // both are greyed.
    if (k <= 1)
        Label51->setEnabled(false);
    if (k >= n)
        Label50->setEnabled(false);
}

void MIRTALE::OSCILLO_GRATICULE()
{
    const double ex = ECHELLEX_S, ey = ECHELLEY_S;
    // Eleven vertical and seven horizontal lines make a grid 10 divisions wide and 6 high, 500
    // units apart, with its bottom at AXE_ECRAN_I.
    AXE_ECRAN_I = std::nearbyint(7900.0 * ey);
    const double g = AXE_ECRAN_I;
    QList<QLineF> lignes;
    for (int i = 1; i <= 11; ++i)
        lignes.append(QLineF(500 * i * ex, g, 500 * i * ex, g - 3000 * ey));
    for (int j = 0; j <= 6; ++j)
        lignes.append(QLineF(500 * ex, g - 500 * j * ey, 5500 * ex, g - 500 * j * ey));
    surface.Lines(lignes, PALETTE_16(9));

    POLICE_DESSIN();
    const QColor bleu = PALETTE_16(9);
    const double h = HAUTEUR_MOT(QStringLiteral("A"));
    // The unit label ends at the grid's right edge, 5500 × ex.
    ECRIRE(mirtexte::CINQ_MICRO_S_DIV, 5500 * ex - LARGEUR_MOT(mirtexte::CINQ_MICRO_S_DIV), g, 15, bleu);
    ECRIRE(mirtexte::TROIS_BLANCS + GAIN_OSCILLO_T, 1, g - 3000 * ey - h, 15, bleu);
    // The zero is marked beside the first horizontal line above the grid's bottom.
    ECRIRE(QStringLiteral("0"), 500 * ex - h, g - 500 * ey - MOT1->Height() / 2, 15, bleu);

    const double H = Height();
    const QString lignesReglages[] = {
        mirtexte::TAUX_INTERACTIONS + zc::FORMAT_NOMBRE(ACTIV_I * 100) + mirtexte::INT_S,
        mirtexte::INTEGRATION + zc::FORMAT_NOMBRE(static_cast<float>(RC_INT_I) / 10.0f) + mirtexte::MICRO_S,
        mirtexte::DERIVATION + zc::FORMAT_NOMBRE(static_cast<float>(RC_DER_I) / 10.0f) + mirtexte::MICRO_S,
    };
    for (int i = 0; i < 3; ++i) {
        const double hl = HAUTEUR_MOT(lignesReglages[i]);
        // The settings lines sit 15, 14 and 13 of their own heights above the window's bottom.
        ECRIRE(lignesReglages[i], 6000 * ex, H - (15 - i) * hl, 15, bleu);
    }
    const QString adc[] = {mirtexte::ADC_1, mirtexte::ADC_2, mirtexte::ADC_3};
    for (int i = 0; i < 3; ++i)
        ECRIRE(adc[i], 5750 * ex, H - (11 - i) * h, 15, PALETTE_16(2));
    const QString attention[] = {mirtexte::ATTENTION, mirtexte::ATTENTION_2, mirtexte::ATTENTION_3};
    const double ys[] = {7, 6, 5};
    for (int i = 0; i < 3; ++i)
        ECRIRE(attention[i], 5750 * ex, H - ys[i] * h, 15, QColor(255, 0, 0));
}

void MIRTALE::Form_MouseUp(int, int, double x, double y)
{
    // Picking a pulse works only on screen 4 while ARRET_Label is hidden, and only for clicks
    // between BAS_REPERE and the rejection axis.
    if (ARRET_Label->Visible() || ECRAN_I != 4)
        return;
    const float fy = static_cast<float>(y);
    if (!(fy >= static_cast<float>(BAS_REPERE()) &&
          fy <= static_cast<float>(AXE_REJET_I + REPERE_HAUT->Height() / 2)))
        return;
    const int n = std::clamp<int>(DATES_IMP_I[0], 0, mir::DERNIER_INDICE);
    const double ex = ECHELLEX_S;
    int choix = n;
    // The chosen pulse is the last one starting left of the click, allowing 5 samples of margin.
    // With dates 1000 and 3000 and ex = 1, a click at 2000 stops at k = 2 and picks 1. A click
    // past every pulse keeps n.
    for (int k = 1; k <= n; ++k) {
        if (DATES_IMP_I[k] * ex - 5 * ex > x) {
            choix = k - 1;
            break;
        }
    }
    // A click before the first pulse, or one with no pulses, gives 0, which is raised to 1.
    if (choix < 1)
        choix = 1;
    NUMERO_I = static_cast<std::int16_t>(choix);
    OSCILLO_VISU();
}

void MIRTALE::Label50_Click()
{
    // This n is not clamped, unlike in ECARTS_IMPULSIONS, which clamps NUMERO_I again on redraw.
    const int n = DATES_IMP_I[0];
    if (NUMERO_I < n)
        ++NUMERO_I;
    if (NUMERO_I >= n)
        Label50->setEnabled(false);
    Label51->setEnabled(true);
    OSCILLO_VISU();
}

void MIRTALE::Label51_Click()
{
    --NUMERO_I;
    if (NUMERO_I <= 1) {
        NUMERO_I = 1;
        Label51->setEnabled(false);
    }
    Label50->setEnabled(true);
    OSCILLO_VISU();
}

void MIRTALE::OSCILLOSCOPE_List_Click()
{
    const int ligne = OSCILLOSCOPE_List->ListIndex();
    // List rows 0 to 11 index both SENSIBILITES and mirtexte::SENSIBILITE.
    if (ligne < 0 || ligne > 11)
        return;
    // Choosing the sensitivity already in use skips the redraw.
    if (GAIN_OSCILLO_S == SENSIBILITES[ligne])
        return;
    GAIN_OSCILLO_T = mirtexte::SENSIBILITE[ligne];
    GAIN_OSCILLO_S = SENSIBILITES[ligne];
    OSCILLO_VISU();
}
