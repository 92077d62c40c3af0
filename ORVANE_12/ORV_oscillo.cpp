// The preamplifier and discriminator screens: an oscilloscope on the chain.
// Each pass takes the next interval between interactions, works out the
// anode voltage the tube has regained since its last avalanche, and draws the
// pulse at the time elapsed since that avalanche, so that the pulses sort
// themselves by interval and show the dead time; on the discriminator screen
// the threshold decides which analogue pulses also give a logic pulse.
#include "ORV.h"

#include "Numbers.h"
#include "Physique.h"
#include "Program.h"
#include "VectorRegisters.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <thread>

using namespace Qt::Literals::StringLiterals;
using zc::PALETTE_16;

namespace {

// Pause that ends every pass of a scope run, in seconds.
constexpr double PAUSE_PASSE = 0.02;

// A short wait of a run: what was drawn is put on screen first; no event is
// processed during the wait.
void attendre(ORV &w, double secondes)
{
    w.repaint();
    const double duree = secondes * zc::waitScale();
    if (duree <= 0)
        return;
    const double debut = zc::elapsedSeconds();
    while (zc::elapsedSeconds() - debut < duree)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

// The scope's vertical scale, in twips per anode volt: the full height of the
// plot, from the baseline up to one text line under the heading, is 1000 V
// (10 V at the preamplifier output).
float echelle(ORV &w)
{
    w.Label31->setAutoSize(true);
    w.Label31->setFontSize(w.FontSize());
    w.Label31->setCaption(u"Amplitude"_s);
    const double h = w.Label31->Height();
    return static_cast<float>((w.AXE_PREAMPLI_I - w.REPERE_HAUT->Top() - w.REPERE_HAUT->Height() - h) / 1000);
}

// x in plot units of the scope: 12000 units across the window.
double px(const ORV &w, double unites) { return unites * w.ECHELLEX_S; }

void ecrire(ORV &w, const QString &texte, double x, double y)
{
    w.surface.CurrentX = x;
    w.surface.CurrentY = y;
    w.surface.Print(texte);
}

// The message line under the scope, centred on the screen.
void message(ORV &w, const QString &texte, const QColor &couleur)
{
    w.INTERVALLE->setFontSize(w.FontSize());
    w.INTERVALLE->setBackColor(Qt::white);
    w.INTERVALLE->setForeColor(couleur);
    w.INTERVALLE->setCaption(texte);
    w.INTERVALLE->Move((w.LARGEUR_I - w.INTERVALLE->Width()) / 2,
                       w.ENREGIST->Top() + 10 * w.INTERVALLE->Height());
}

// One run of the scope of screen 2 (logique = false) or screen 3.
void oscillo(ORV &w, bool logique)
{
    const QColor bleu = PALETTE_16(9);
    w.TEMPS_I = 0;
    w.OSCILLO_I = 1;
    for (;;) {
        // Each pass draws: the step of the next pass starts with the wide
        // registers' upper halves clear, yield or not (VectorRegisters.h).
        if (w.N_L > 2)
            zc::doEvents();
        else
            zc::clearUpperHalves();
        if (w.OSCILLO_I == 0)
            return;
        if (w.FICHIER_T.isEmpty()) {
            w.CONTROLE();
            if (w.FICHIER_T.isEmpty())
                return;
        }
        // Every value read shows on the message line, those read past included.
        const QColor couleurIntervalle = logique ? PALETTE_16(13) : PALETTE_16(2);
        const bool lu = w.LECTURE_INTERVALLE(ORV::Lecteur::Oscillo, [&w, couleurIntervalle] {
            message(w,
                    u" Intervalle de temps avec l'interaction précédente ="_s +
                        zc::FORMAT_NOMBRE(static_cast<long long>(std::trunc(w.A_S))) + u" µs "_s,
                    couleurIntervalle);
        });
        if (!lu) {
            w.setPointer(zc::Pointer::Arrow);
            return; // the file is forgotten and the error panel shown
        }

        orv::Compteur c;
        c.temps = w.TEMPS_I;
        c.tempsComptage = w.TEMPS_COMPTAGE_S;
        c.comptage = w.COMPTAGE_L;
        const orv::Interaction r = orv::pasCompteur(c, w.A_S, w.HT_I, w.RC_I, w.SEUIL_AVA, w.SEUIL_I);
        w.TEMPS_COMPTAGE_S = c.tempsComptage;
        const std::int32_t v = r.tension;
        const float s = echelle(w);

        // No avalanche: the voltage regained is below the threshold (or the
        // high voltage does not exceed it, and the anode only tends towards it).
        if (!r.avalanche) {
            if (logique)
                w.A1_T = u" Pas d'impulsion analogique car la Tension sur l'anode ="_s + zc::FORMAT_NOMBRE(v) +
                         u" Volts  est en dessous du seuil d'avalanche"_s;
            else
                w.A1_T = u" Pas d'impulsion car la Tension sur l'anode ="_s + zc::FORMAT_NOMBRE(v) +
                         u" Volts  est en dessous du seuil de déclenchement"_s;
            message(w, w.A1_T, PALETTE_16(12));
        }
        if (logique && r.avalanche && !r.comptee) {
            w.A1_T = u" Pas d'impulsion logique car l'amplitude de l'impulsion analogique ="_s +
                     zc::FORMAT_NOMBRE_D(v / 100.0) + u" V"_s + u" est inférieure à Vseuil ="_s +
                     zc::FORMAT_NOMBRE_D(w.SEUIL_I / 100.0) + u" V"_s;
            message(w, w.A1_T, PALETTE_16(12));
        }

        if (w.MEMOIRE_I == 0) {
            // The previous pulse stays a moment, then the plot is wiped.
            attendre(w, logique ? 0.1 : 0.05);
            // The wipe covers the plot's whole height, up to the 10 V level,
            // and no more: the tips of the tallest pulses go, the heading
            // line above stays.
            w.surface.Box(px(w, 300), w.AXE_PREAMPLI_I, w.LARGEUR_I, w.AXE_PREAMPLI_I - 1000 * s, PALETTE_16(15));
            w.surface.Line(px(w, 100), w.AXE_PREAMPLI_I, w.LARGEUR_I, w.AXE_PREAMPLI_I, bleu);
            w.NOTER_ESSUYAGE();
            // The labels of the scale that the wipe cut are written again,
            // each on its own white box so that it does not thicken.
            w.surface.ForeColor = bleu;
            auto reecrire = [&w](const QString &texte, double y) {
                w.surface.CurrentX = px(w, 150);
                w.surface.CurrentY = y;
                w.surface.PrintOpaque(texte, PALETTE_16(15));
            };
            if (!logique)
                for (int k = 1; k <= 9; ++k)
                    reecrire(QString::number(k) + u" V"_s, w.AXE_PREAMPLI_I - 100 * k * s - w.FIN->Height() / 2);
            reecrire(u" Amplitude"_s, w.AXE_PREAMPLI_I - w.FIN->Height() / 2 - 1000 * s);
        }

        if (r.avalanche) {
            // The pulse: n lines one plot unit apart, from its interval on.
            const double x0 = 100 + 5.0 * r.depuis;
            const int n = static_cast<int>(std::trunc(30 * w.ECHELLEX_S));
            if (r.comptee && logique) {
                for (int k = 1; k <= n; ++k) {
                    const double x = px(w, x0 + k - 1);
                    w.surface.Line(x, w.AXE_PREAMPLI_I, x, w.AXE_PREAMPLI_I - 1000 * s, PALETTE_16(13));
                }
            }
            for (int k = 1; k <= n; ++k) {
                const double x = px(w, x0 + k - 1);
                w.surface.Line(x, w.AXE_PREAMPLI_I, x, w.AXE_PREAMPLI_I - s * v, PALETTE_16(10));
            }
            w.K_I = static_cast<std::int16_t>(n);
            w.NOTER_IMPULSION(r.depuis, v, r.comptee && logique);
        }
        w.TEMPS_I = c.temps;
        w.COMPTAGE_L = c.comptage;

        if (--w.N_L <= 0)
            w.OSCILLO_I = 0;
        attendre(w, PAUSE_PASSE);
    }
}

} // namespace

QString ORV::TEXTE_ENTETE_OSCILLO() const
{
    if (ECRAN_I == 3)
        return u"  Impulsions logiques après discrimination avec un seuil situé à  Vseuil ="_s +
               zc::FORMAT_NOMBRE_D(SEUIL_I / 100.0) + u" Volts "_s;
    return u"Classement des impulsions en fonction de l'intervalle de temps avec l'interaction précédente"_s;
}

QString ORV::TEXTE_LEGENDE_OSCILLO() const
{
    // Exercise values show under the label of their list, never as a number.
    QString legende;
    if (EXERCICE_RC() != 0)
        legende = u"Constante de temps RC "_s + QString::number(EXERCICE_RC()) + u" = ?  µs     "_s;
    else
        legende = u"Constante de temps RC ="_s + zc::FORMAT_NOMBRE(RC_I) + u" µs     "_s;
    legende += u"H.T. appliquée au détecteur ="_s + zc::FORMAT_NOMBRE(HT_I) + u" Volts     avec  "_s;
    if (EXERCICE_TAUX() != 0)
        legende += u"int/s "_s + QString::number(EXERCICE_TAUX()) + u" = ? "_s;
    else
        legende += zc::FORMAT_NOMBRE(ACTIV_I * 100) + u" int/s "_s;
    return legende;
}

void ORV::SIGNAL()
{
    setFont(FontName(), 11 * ECHVERTI_S);
    const QColor bleu = PALETTE_16(9);
    const float s = echelle(*this);
    const double haut = AXE_PREAMPLI_I - 1000 * s; // the 10 V level

    // Vertical axis.
    surface.Line(px(*this, 100), AXE_PREAMPLI_I, px(*this, 100), haut, bleu);

    // Heading line, centred: measured in the font it is written in.
    const QString titre = TEXTE_ENTETE_OSCILLO();
    surface.ForeColor = ECRAN_I == 3 ? PALETTE_16(13) : PALETTE_16(2);
    MOT1->setAutoSize(true);
    MOT1->setFontSize(FontSize());
    MOT1->setCaption(titre);
    ecrire(*this, titre, (LARGEUR_I - MOT1->Width()) / 2, REPERE_HAUT->Top() + REPERE_HAUT->Height());

    surface.ForeColor = bleu;
    if (ECRAN_I != 3) {
        // Volt scale of the preamplifier output.
        surface.Line(px(*this, 50), haut, px(*this, 150), haut, bleu);
        for (int k = 1; k <= 9; ++k) {
            const double y = AXE_PREAMPLI_I - 100 * k * s;
            surface.Line(px(*this, 50), y, px(*this, 150), y, bleu);
            ecrire(*this, QString::number(k) + u" V"_s, px(*this, 150), y - FIN->Height() / 2);
        }
        ecrire(*this, u" Amplitude"_s, px(*this, 150), haut - FIN->Height() / 2);
    }

    // Time axis: 5 plot units per µs from x = 100.
    surface.Line(px(*this, 100), AXE_PREAMPLI_I, LARGEUR_I, AXE_PREAMPLI_I, bleu);
    for (int i = 1; i <= 12000; i += 100) {
        const double x = px(*this, i + 100);
        surface.Line(x, AXE_PREAMPLI_I, x, AXE_PREAMPLI_I + 100 * ECHELLEY_S, bleu);
    }
    for (int i = 1; i <= 12000; i += 500) {
        const double x = px(*this, i + 100);
        surface.Line(x, AXE_PREAMPLI_I, x, AXE_PREAMPLI_I + 200 * ECHELLEY_S, bleu);
    }
    for (int i = 1; i <= 10001; i += 2500) {
        const double x = px(*this, i + 100);
        surface.Line(x, AXE_PREAMPLI_I, x, AXE_PREAMPLI_I + 300 * ECHELLEY_S, bleu);
    }
    I_I = 12000;

    // The lines under the scope stand one line apart: a line of the command
    // font, or of the window's font where that one is taller (large screens),
    // so that the time labels, the read-out and the caption never overlap.
    const double ligne = std::max(FIN->Height(), surface.TextHeight());
    const double yTemps = AXE_PREAMPLI_I + ligne;
    ecrire(*this, u"0"_s, px(*this, 60), yTemps);
    const double demi = surface.TextWidth(u"50"_s) / 2;
    const struct { double x; QString texte; } temps[] = {
        {2500, u"500 µs"_s}, {5000, u"1000 µs"_s}, {7500, u"1500 µs"_s}, {10000, u"2000 µs"_s}};
    for (const auto &t : temps)
        ecrire(*this, t.texte, px(*this, t.x) - demi, yTemps);

    const QString legende = TEXTE_LEGENDE_OSCILLO();
    Label31->setFontSize(FontSize());
    Label31->setCaption(legende);
    ecrire(*this, legende, (LARGEUR_I - Label31->Width()) / 2, AXE_PREAMPLI_I + 3 * ligne);
}

void ORV::ENREGIST_List_Click()
{
    // A click during a run starts nothing and leaves the list as it was.
    if (OSCILLO_I != 0) {
        RENDRE_LIGNE(ENREGIST_List);
        return;
    }
    if (ECRAN_I != 2 && ECRAN_I != 3)
        return;
    const int r = ENREGIST_List->ListIndex();
    if (r < 0 || r > 2)
        return;
    ENREGIST_List->setVisible(false);
    if (r == 0) {
        OSCILLO_I = 1;
        RETENIR_LIGNES();
        N_L = 1;
        ENREGIST_List->setVisible(true);
        if (ECRAN_I == 2)
            OSCILLO_ANALOGIQUE();
        else
            OSCILLO_LOGIQUE();
        OSCILLO_I = 0;
        INTERVALLE->setVisible(true);
        return;
    }
    MEMOIRE_I = r == 1 ? 0 : 1;
    ARRET->setVisible(true);
    for (zc::Label *l : {Label32, ENREGIST, EFFACE, ORVANE, DISCRI, INFOS, MODIFIER, FIN, SEUILS, PREAMPLIFI,
                         COMPTAGE, TP})
        l->setVisible(false);
    N_L = 1000000;
    OSCILLO_I = 1;
    RETENIR_LIGNES();
    INTERVALLE->setVisible(false);
    if (ECRAN_I == 2)
        OSCILLO_ANALOGIQUE();
    else
        OSCILLO_LOGIQUE();
    OSCILLO_I = 0;
    COMMANDES();
}

void ORV::OSCILLO_ANALOGIQUE() { oscillo(*this, false); }

void ORV::OSCILLO_LOGIQUE() { oscillo(*this, true); }
