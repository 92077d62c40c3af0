// The series screen: a 12 ms series of random pulses drawn as they come,
// through a fixed resolving time and through an extendable one.
#include "PELDRIN.h"
#include "TempsMort.h"

#include "Numbers.h"

// Texts of the screen, as the program writes them.
namespace {
const QString T_TR1 = QStringLiteral("TEMPS DE RESOLUTION = TR1                  TAUX DES IMPULSIONS =");
const QString T_TR2 = QStringLiteral("TEMPS DE RESOLUTION = TR2                  TAUX DES IMPULSIONS =");
const QString T_TR = QStringLiteral("TEMPS DE RESOLUTION =");
const QString T_US_TAUX = QStringLiteral(" µs                  TAUX DES IMPULSIONS =");
const QString T_S1 = QStringLiteral(" S1");
const QString T_S2 = QStringLiteral(" S2");
const QString T_S1S2 = QStringLiteral(" S1 + S2");
const QString T_INTS1 = QStringLiteral(" int/s 1");
const QString T_INTS2 = QStringLiteral(" int/s 2");
const QString T_IPS = QStringLiteral(" i.p.s.");
const QString T_DIV = QStringLiteral(" 1ms/Div");
const QString T_DEBUT = QStringLiteral("Début du comptage");
const QString T_FIN = QStringLiteral("Fin");
const QString T_D = QStringLiteral("D");
const QString T_F = QStringLiteral("F");
const QString T_LIGNE1 = QStringLiteral("      Impulsions en fonction du temps                                                  Comptage pour 10 ms =");
const QString T_LIGNE2 = QStringLiteral("      Influence d'un Temps de Résolution de type FIXE                                        Comptage =");
const QString T_LIGNE3 = QStringLiteral("      Influence d'un Temps de Résolution de type RECONDUCTIBLE                   Comptage =");
const QString T_NOUVELLES = QStringLiteral(" Série d'impulsions ");
} // namespace

// A new series, drawn at once; only while the command reads " Série d'impulsions ".
void PELDRIN::NOUVELLES_Click()
{
    EFFACEMENT();
    if (NOUVELLES->Caption() != T_NOUVELLES)
        return;
    NOUVELLE_SERIE();
    TRACE_SERIE();
}

// Reads a 12 ms series from the data file. Without a file the series stays as
// it was (the error panel shows); a file that fails while the series is read
// leaves the previous series too.
void PELDRIN::NOUVELLE_SERIE()
{
    if (FICHIER_T.isEmpty()) {
        RECHERCHE_FICHIER();
        if (FICHIER_T.isEmpty())
            return;
    }
    solbeq::Serie serie{};
    solbeq::Lecture l{A_S, B_S, TEMPS_S};
    auto lire = [this](float &a) {
        if (!LECTURE_INTERVALLE())
            return false;
        a = A_S;
        return true;
    };
    const bool lue = solbeq::construireSerie(lire, serie, l);
    A_S = l.a;
    B_S = l.b;
    TEMPS_S = l.temps;
    if (lue)
        INTERVALLES_SERIE_I = serie;
}

namespace {

// The resolving-time part and the rate part of the series title: the hidden
// exercise values show as their names, the sources as S1, S2, S1 + S2.
QString titreSerie(std::int16_t tm, std::int16_t activ)
{
    QString t;
    if (tm == 350)
        t = T_TR1;
    else if (tm == 750)
        t = T_TR2;
    else
        t = T_TR + zc::FORMAT_NOMBRE(static_cast<int>(tm)) + T_US_TAUX;
    switch (activ) {
    case 11: t += T_S1; break;
    case 12: t += T_S2; break;
    case 23: t += T_S1S2; break;
    case 65: t += T_INTS1; break;
    case 210: t += T_INTS2; break;
    default: t += zc::FORMAT_NOMBRE(static_cast<int>(activ) * 100) + T_IPS; break;
    }
    return t;
}

} // namespace

// Draws the stored series three times: as the pulses come, through a fixed
// resolving time and through an extendable one, each row with its count in
// the 10 ms window (from 1000 to 11000 µs).
void PELDRIN::TRACE_SERIE()
{
    using zc::PALETTE_16;
    const QColor bleu = PALETTE_16(9), vert = PALETTE_16(2), rouge = PALETTE_16(12),
                 magenta = PALETTE_16(13), blanc = PALETTE_16(15);
    auto x = [this](float t) { return static_cast<double>(ECHELLEX_S * t); };
    const double haut = 1300.0 * ECHELLEY_S; // height of a pulse
    const double finAxe = x(12000.0f);

    setBackColor(blanc);
    surface.ForeColor = bleu;
    setFont(FontName(), TAILLE_COMMANDES());
    surface.Cls();

    // Title line.
    surface.ForeColor = bleu;
    ECRIRE_TITRE_CENTRE(titreSerie(TM_I, ACTIV_I));

    // Row 1 frame: time axis with a tick every ms.
    const double sousAxe1 = AXE_INTER_I + 100.0 * ECHVERTI_S;
    ECRIRE(x(5000.0f), sousAxe1, T_DIV);
    ECRIRE(x(1000.0f), sousAxe1, T_DEBUT);
    ECRIRE(x(11000.0f), sousAxe1, T_FIN);
    surface.Line(1, AXE_INTER_I, finAxe, AXE_INTER_I, bleu);
    for (int ms = 1000; ms <= 11000; ms += 1000)
        surface.Line(x(static_cast<float>(ms)), AXE_INTER_I, x(static_cast<float>(ms)), sousAxe1, bleu);

    // Rows 2 and 3 frames: the two ends of the counting window.
    for (std::int32_t axe : {AXE_FIXE_I, AXE_RECONDUC_I}) {
        const double sous = axe + 100.0 * ECHVERTI_S;
        ECRIRE(x(1000.0f), sous, T_D);
        ECRIRE(x(11000.0f), sous, T_F);
        surface.Line(1, axe, finAxe, axe, bleu);
        surface.Line(x(1000.0f), axe, x(1000.0f), axe + 400.0 * ECHVERTI_S, bleu);
        surface.Line(x(11000.0f), axe, x(11000.0f), axe + 400.0 * ECHVERTI_S, bleu);
    }

    const int n = solbeq::ParcoursSerie(INTERVALLES_SERIE_I, TM_I).nombre();

    // Row 1: every pulse, blue inside the window, red outside.
    NVRAI_L = 0;
    {
        solbeq::ParcoursSerie p(INTERVALLES_SERIE_I, TM_I);
        for (I_I = 1; I_I <= n; ++I_I) {
            solbeq::ImpulsionSerie i = p.suivante(I_I);
            B_S = i.t;
            if (i.fenetre)
                ++NVRAI_L;
            surface.Line(x(i.t), AXE_INTER_I, x(i.t), AXE_INTER_I - haut, i.fenetre ? bleu : rouge);
        }
    }
    const double hLigne = FIN->Height();
    surface.ForeColor = bleu;
    ECRIRE(1, AXE_INTER_I - haut - hLigne, T_LIGNE1 + zc::FORMAT_NOMBRE(static_cast<long long>(NVRAI_L)));
    surface.Line(1, AXE_INTER_I, finAxe, AXE_INTER_I, bleu);

    // A dead-time box from the pulse to the end of its resolving time, and
    // the white line that shows the pulse inside its box.
    auto boite = [&](std::int32_t axe, float t, const QColor &c) {
        surface.Box(x(t), axe, x(t + static_cast<float>(TM_I)), axe - haut, c);
    };
    auto trait = [&](std::int32_t axe, float t) { surface.Line(x(t), axe, x(t), axe - haut, blanc); };

    // Row 2: fixed resolving time; a lost pulse draws nothing.
    int compteFixe = 0;
    {
        solbeq::ParcoursSerie p(INTERVALLES_SERIE_I, TM_I);
        for (I_I = 1; I_I <= n; ++I_I) {
            solbeq::ImpulsionSerie i = p.suivante(I_I);
            if (!i.fixe)
                continue;
            if (i.fenetre)
                ++compteFixe;
            boite(AXE_FIXE_I, i.t, i.fenetre ? vert : rouge);
            if (TM_I > (I_I == 1 ? 40 : 50))
                trait(AXE_FIXE_I, i.t);
        }
    }
    surface.ForeColor = vert;
    ECRIRE(100, AXE_FIXE_I - haut - hLigne, T_LIGNE2 + zc::FORMAT_NOMBRE(compteFixe));
    surface.Line(1, AXE_FIXE_I, finAxe, AXE_FIXE_I, bleu);

    // Row 3: extendable resolving time; every pulse draws its box, so that
    // the boxes of lost pulses show the blind time prolonged.
    int compteRec = 0;
    {
        solbeq::ParcoursSerie p(INTERVALLES_SERIE_I, TM_I);
        for (I_I = 1; I_I <= n; ++I_I) {
            solbeq::ImpulsionSerie i = p.suivante(I_I);
            if (i.recond) {
                if (i.fenetre) {
                    ++compteRec;
                    boite(AXE_RECONDUC_I, i.t, magenta);
                    if (I_I > 1 && TM_I > 50)
                        trait(AXE_RECONDUC_I, i.t);
                } else {
                    boite(AXE_RECONDUC_I, i.t, rouge);
                }
            } else {
                boite(AXE_RECONDUC_I, i.t, i.fenetre && compteRec > 0 ? magenta : rouge);
            }
        }
    }
    surface.ForeColor = magenta;
    ECRIRE(100, AXE_RECONDUC_I - haut - hLigne, T_LIGNE3 + zc::FORMAT_NOMBRE(compteRec));
    surface.Line(1, AXE_RECONDUC_I, finAxe, AXE_RECONDUC_I, bleu);

    // Every pulse marked under rows 2 and 3, counted or not.
    {
        solbeq::ParcoursSerie p(INTERVALLES_SERIE_I, TM_I);
        const double marque = 100.0 * ECHELLEY_S;
        for (I_I = 1; I_I <= n; ++I_I) {
            solbeq::ImpulsionSerie i = p.suivante(I_I);
            const QColor &c = i.fenetre ? bleu : rouge;
            surface.Line(x(i.t), AXE_FIXE_I, x(i.t), AXE_FIXE_I + marque, c);
            surface.Line(x(i.t), AXE_RECONDUC_I, x(i.t), AXE_RECONDUC_I + marque, c);
        }
    }
    NVRAI_L = 0;
}
