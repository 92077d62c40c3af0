// The detector screen: a 12000 µs series of interactions in the tube, drawn
// as marks over a time axis, and the anode voltage of every µs below it,
// falling to zero at each avalanche and climbing back through the anode
// resistor, with the avalanche threshold.
#include "ORV.h"

#include "Numbers.h"
#include "Physique.h"
#include "Twips.h"

#include <algorithm>
#include <cmath>

using namespace Qt::Literals::StringLiterals;
using zc::PALETTE_16;

void ORV::ECRIRE_CENTRE(const QString &texte, double y)
{
    surface.CurrentX = (LARGEUR_I - surface.TextWidth(texte)) / 2;
    surface.CurrentY = y;
    surface.Print(texte);
}

QString ORV::TEXTE_TITRE_SERIE() const
{
    // Exercise rates show under their list's label, never as a number.
    QString taux;
    if (EXERCICE_TAUX() != 0)
        taux = u" "_s + TEXTE_TAUX() + u" )"_s;
    else
        taux = zc::FORMAT_NOMBRE(ACTIV_I * 100) + u" int/s )"_s;
    return u"Interactions des rayonnements ("_s + taux + u" dans le détecteur G.M. , en fonction du temps"_s;
}

QString ORV::TEXTE_TITRE_TENSION() const
{
    QString rc;
    if (EXERCICE_RC() != 0)
        rc = u" "_s + TEXTE_RC() + u" µs "_s;
    else
        rc = u"RC ="_s + zc::FORMAT_NOMBRE(RC_I) + u" µs  "_s;
    return u" Pour une H.T. de "_s + zc::FORMAT_NOMBRE(HT_I) + u" Volts,"_s +
           u" évolution de la tension aux bornes du détecteur avec "_s + rc;
}

void ORV::NOUVELLES_Click()
{
    EFFACEMENT();
    IMPULSIONS();
    if (!FICHIER_T.isEmpty()) {
        setPointer(zc::Pointer::Arrow);
        if (!ORVANE->Visible())
            EVOLUTION_HT();
    }
}

void ORV::IMPULSIONS()
{
    if (FICHIER_T.isEmpty()) {
        CONTROLE();
        if (FICHIER_T.isEmpty())
            return;
    }
    // The series is read into a table of its own: when the file cannot be
    // read again from its beginning, the series, the frame and the plot on
    // screen stay as they were (the reader shows the error panel).
    orv::TableInteractions nouvelle;
    orv::ConstructionSerie serie(nouvelle);
    for (;;) {
        if (!LECTURE_INTERVALLE(Lecteur::Serie))
            return;
        if (!serie.ajouter(A_S))
            break;
    }
    if (!ORVANE->Visible())
        AFFICHAGE();
    std::copy(nouvelle.begin(), nouvelle.end(), INTERACTIONS_I);
    I_I = nouvelle[0];
}

void ORV::AFFICHAGE()
{
    REPERE_HAUT->Move((LARGEUR_I - REPERE_HAUT->Width()) / 2, NOUVELLES->Top() + NOUVELLES->Height());

    setBackColor(PALETTE_16(15)); // clears the window
    TENSION_TRACEE = false;
    TRACES.effacer();
    surface.ForeColor = PALETTE_16(9);
    setFont(FontName(), 11 * ECHVERTI_S);

    ECRIRE_CENTRE(TEXTE_TITRE_SERIE(), REPERE_HAUT->Top() + REPERE_HAUT->Height());

    // Tick labels on one line under the axis.
    const double decalage = surface.TextWidth(u"50"_s);
    const double yTexte = AXE_INTER_I + 100 * ECHVERTI_S;
    const struct { double t; QString texte; } graduations[] = {
        {1000, u"1000 µs"_s}, {5000, u"5000 µs"_s}, {10000, u"10000 µs"_s}};
    for (const auto &g : graduations) {
        surface.CurrentX = g.t * ECHELLEX_S - decalage;
        surface.CurrentY = yTexte;
        surface.Print(g.texte);
    }

    // Time axis of the interactions and its twelve ticks, one per 1000 µs.
    surface.Line(1, AXE_INTER_I, 12000 * ECHELLEX_S, AXE_INTER_I, PALETTE_16(9));
    for (int k = 1; k <= 12; ++k) {
        const double x = k * 1000 * ECHELLEX_S;
        surface.Line(x, AXE_INTER_I, x, AXE_INTER_I + 100 * ECHVERTI_S, PALETTE_16(9));
    }
}

void ORV::EVOLUTION_HT()
{
    // One line of the window's font: the same measure as the cursor read-out.
    const double h = surface.TextHeight();
    const double droite = 12000 * ECHELLEX_S;

    // Title of the curve: its band is cleared first so that a shorter title
    // written over a longer one leaves nothing behind.
    surface.Box(1, AXE_INTER_I + 2.5 * h, droite, AXE_INTER_I + 3.5 * h, PALETTE_16(15));
    surface.ForeColor = PALETTE_16(2);
    ECRIRE_CENTRE(TEXTE_TITRE_TENSION(), AXE_INTER_I + 2.5 * h);

    // Plot area.
    surface.Box(1, AXE_INTER_I + 3.5 * h, droite, AXE_DETECTEUR_I, PALETTE_16(15));

    // Marks of the interactions, from the axis up to the frame's title line.
    const int n = std::clamp<int>(INTERACTIONS_I[0], 0, orv::MAX_INTERACTIONS);
    const double hautMarques = REPERE_HAUT->Top() + REPERE_HAUT->Height() + h;
    QList<QLineF> marques;
    marques.reserve(n);
    for (int k = 1; k <= n; ++k) {
        const double x = INTERACTIONS_I[k] * ECHELLEX_S;
        marques.append(QLineF(x, AXE_INTER_I, x, hautMarques));
    }
    surface.Lines(marques, PALETTE_16(9));

    // The anode voltage of every µs.
    orv::TableInteractions serie;
    std::copy(INTERACTIONS_I, INTERACTIONS_I + serie.size(), serie.begin());
    orv::TableTension tension;
    const int avalanches = orv::evolutionTension(serie, HT_I, RC_I, SEUIL_AVA, tension);
    std::copy(tension.begin(), tension.end(), TENSION_ANODE_S);
    std::fill(std::begin(AMPLITUDES_S), std::end(AMPLITUDES_S), 0.0f);
    M_I = static_cast<std::int16_t>(avalanches + 1);
    N_I = static_cast<std::int16_t>(n + 1);
    I_I = orv::DUREE_SERIE;

    // 1000 V reach four lines under the marks' axis.
    const float kV = static_cast<float>((AXE_DETECTEUR_I - AXE_INTER_I - 4 * h) / 1000);
    // One bar per µs from the baseline: the µs that fall on one column of
    // pixels are drawn as the tallest of them, which covers the others.
    QList<QLineF> barres;
    barres.reserve(zc::pxX(orv::DUREE_SERIE * ECHELLEX_S) + 2);
    int colonne = -1;
    double xColonne = 0;
    float vColonne = -1;
    auto tracer = [&] {
        if (colonne >= 0)
            barres.append(QLineF(xColonne, AXE_DETECTEUR_I, xColonne, AXE_DETECTEUR_I - vColonne * kV));
    };
    for (int t = 1; t <= orv::DUREE_SERIE; ++t) {
        const double x = t * ECHELLEX_S;
        const int px = zc::pxX(x);
        const float v = tension[t];
        if (px != colonne) {
            tracer();
            colonne = px;
            xColonne = x;
            vColonne = v;
        } else if (v > vColonne) {
            vColonne = v;
        }
    }
    tracer();
    surface.Lines(barres, PALETTE_16(10));

    // The avalanche threshold.
    const double ySeuil = AXE_DETECTEUR_I - SEUIL_AVA * kV;
    surface.ForeColor = QColor(255, 0, 0);
    ECRIRE_CENTRE(u" seuil de déclenchement des avalanches dans le détecteur "_s, ySeuil - h);
    surface.Line(1, ySeuil, droite, ySeuil, PALETTE_16(12));
    TENSION_TRACEE = true;
}
