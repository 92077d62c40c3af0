// The counting screen: counts in preset time or preset count, as a real
// counter does, with the stop command; the results in large characters and
// the chain's settings underneath. Also the " Effacer " command of every
// screen.
#include "ORV.h"

#include "Numbers.h"
#include "ORV_listes.h"
#include "Physique.h"
#include "Program.h"

#include <chrono>
#include <cmath>

using namespace Qt::Literals::StringLiterals;
using zc::PALETTE_16;

namespace {

// The chain's settings under the counting results.
void lignesReglages(ORV &w)
{
    w.ECRIRE_CENTRE(w.TEXTE_REGLAGES_A(), w.HAUTEUR_I - 7 * w.MODES->Height());
    w.ECRIRE_CENTRE(w.TEXTE_REGLAGES_B(), w.HAUTEUR_I - 5 * w.MODES->Height());
}

} // namespace

QString ORV::TEXTE_REGLAGES_A() const
{
    // Exercise values show under the label of the list they were chosen in,
    // never as a number.
    QString ligne;
    if (EXERCICE_RC() != 0)
        ligne = u"Constante de temps RC "_s + QString::number(EXERCICE_RC()) +
                u" =  ? µs     H.T. appliquée au détecteur ="_s;
    else
        ligne = u"Constante de temps RC ="_s + zc::FORMAT_NOMBRE(RC_I) + u" µs     H.T. appliquée au détecteur ="_s;
    ligne += zc::FORMAT_NOMBRE(HT_I) + u" Volts     avec  "_s;
    if (EXERCICE_TAUX() != 0)
        ligne += u" int/s "_s + QString::number(EXERCICE_TAUX()) + u" = ? "_s;
    else
        ligne += zc::FORMAT_NOMBRE(ACTIV_I * 100) + u" int/s "_s;
    return ligne;
}

QString ORV::TEXTE_REGLAGES_B() const
{
    return u"Seuil du Discriminateur ="_s + zc::FORMAT_NOMBRE_D(SEUIL_I / 100.0) + u" Volts "_s;
}

QString ORV::TEXTE_VALEUR_COMPTAGE() const
{
    return u"Valeur du comptage ="_s + zc::FORMAT_NOMBRE(static_cast<long long>(COMPTAGE_L));
}

QString ORV::TEXTE_TEMPS_COMPTAGE() const
{
    // Seconds truncated to hundredths.
    return u"Temps du comptage ="_s + zc::FORMAT_NOMBRE(orv::secondesAffichees(TEMPS_COMPTAGE_S)) + u" s"_s;
}

void ORV::EFFACE_Click()
{
    EFFACEMENT();
    FOND_ECRAN();
    TEMPS_COMPTAGE_S = 0;
    COMPTAGE_L = 0;
    PRETEMPS_S = 0;
    PRECOUPS_L = 0;
    if (ECRAN_I != 4) {
        SIGNAL();
        return;
    }
    setFont(FontName(), 11 * ECHVERTI_S);
    surface.ForeColor = PALETTE_16(9);
    lignesReglages(*this);
}

void ORV::PRE_TEMPS_List_Click()
{
    // While a run goes on, nothing starts another one inside it.
    if (OSCILLO_I != 0) {
        RENDRE_LIGNE(PRE_TEMPS_List);
        return;
    }
    const int r = PRE_TEMPS_List->ListIndex();
    TEMPS_COMPTAGE_S = 0;
    COMPTAGE_L = 0;
    if (r < 0 || r >= orv::nombreLignes(orv::VALEURS_PRETEMPS))
        return;
    PRETEMPS_S = orv::VALEURS_PRETEMPS[r];
    PRECOUPS_L = 10000000;
    for (zc::Label *l : {FIN, MODES, PRE_TEMPS, PRE_COMPTE, EFFACE, MODIFIER, SEUILS, TP, ORVANE, PREAMPLIFI,
                         DISCRI, INFOS})
        l->setVisible(false);
    PRE_TEMPS_List->setVisible(false);
    PRE_COMPTE_List->setVisible(false);
    OSCILLO_I = 1;
    RETENIR_LIGNES();
    ARRET->setVisible(true);
    COMPTER();
    OSCILLO_I = 0;
    for (zc::Label *l : {MODES, MODIFIER, SEUILS, ORVANE, PREAMPLIFI, DISCRI, INFOS, FIN, TP})
        l->setVisible(true);
    ARRET->setVisible(false);
    PRE_TEMPS->setVisible(true);
    PRE_TEMPS_List->setVisible(true);
    PRE_COMPTE->setVisible(true);
    setPointer(zc::Pointer::Arrow);
}

void ORV::PRE_COMPTE_List_Click()
{
    // The pre-count list and the mode sub-commands stay on screen during a
    // pre-count run: a click on them starts nothing while it goes on, and
    // the list keeps the row of the run.
    if (OSCILLO_I != 0) {
        RENDRE_LIGNE(PRE_COMPTE_List);
        return;
    }
    const int r = PRE_COMPTE_List->ListIndex();
    TEMPS_COMPTAGE_S = 0;
    COMPTAGE_L = 0;
    if (r < 0 || r >= orv::nombreLignes(orv::VALEURS_PRECOMPTE))
        return;
    PRECOUPS_L = orv::VALEURS_PRECOMPTE[r];
    PRETEMPS_S = 10000000;
    for (zc::Label *l : {EFFACE, MODIFIER, SEUILS, TP, ORVANE, PREAMPLIFI, DISCRI, INFOS, MODES})
        l->setVisible(false);
    PRE_TEMPS_List->setVisible(false);
    OSCILLO_I = 1;
    RETENIR_LIGNES();
    ARRET->setVisible(true);
    COMPTER();
    OSCILLO_I = 0;
    for (zc::Label *l : {MODES, MODIFIER, SEUILS, TP, ORVANE, PREAMPLIFI, DISCRI, INFOS, FIN})
        l->setVisible(true);
    ARRET->setVisible(false);
    setPointer(zc::Pointer::Arrow);
}

void ORV::RETENIR_LIGNES()
{
    const zc::ListBox *listes[] = {PRE_TEMPS_List, PRE_COMPTE_List, ENREGIST_List};
    for (int i = 0; i < 3; ++i)
        lignesAuDepart_[i] = listes[i]->ListIndex();
}

void ORV::RENDRE_LIGNE(zc::ListBox *liste)
{
    const zc::ListBox *listes[] = {PRE_TEMPS_List, PRE_COMPTE_List, ENREGIST_List};
    for (int i = 0; i < 3; ++i)
        if (liste == listes[i] && liste->ListIndex() != lignesAuDepart_[i])
            liste->setListIndex(lignesAuDepart_[i]);
}

void ORV::ARRET_Click()
{
    OSCILLO_I = 0;
    ARRET->setVisible(false);
}

void ORV::COMPTER()
{
    surface.Cls();
    TEMPS_I = 0;

    // The loop yields to the event queue at its first pass, before any
    // step, then at most every few milliseconds; each yield leaves the wide
    // registers' upper halves clear, which the screen's clearing just above
    // leaves in use (VectorRegisters.h). Yielding at every interaction would
    // cost far more than the simulation, and the stop command still takes
    // effect at once for the user.
    using horloge = std::chrono::steady_clock;
    constexpr auto PAS_CEDER = std::chrono::milliseconds(4);
    auto dernierCede = horloge::now();
    unsigned passe = 0;

    orv::Compteur c;
    bool arrete = false; // ended by « Arrêter » rather than by the run's own end
    for (;;) {
        // Each pass first lets pending events run (the stop command among them).
        if (passe == 0 || ((passe & 31u) == 0 && horloge::now() - dernierCede >= PAS_CEDER)) {
            zc::doEvents();
            dernierCede = horloge::now();
        }
        ++passe;

        if (FICHIER_T.isEmpty()) {
            CONTROLE();
            if (FICHIER_T.isEmpty())
                return; // the error panel shows why: no result
        }
        if (!LECTURE_COMPTAGE()) {
            setPointer(zc::Pointer::Arrow);
            return; // the file is forgotten and the error panel shown: no result
        }

        c.temps = TEMPS_I;
        c.tempsComptage = TEMPS_COMPTAGE_S;
        c.comptage = COMPTAGE_L;
        orv::pasCompteur(c, A_S, HT_I, RC_I, SEUIL_AVA, SEUIL_I);
        TEMPS_I = c.temps;
        TEMPS_COMPTAGE_S = c.tempsComptage;
        COMPTAGE_L = c.comptage;

        const bool fini = orv::finComptage(c, PRECOUPS_L, PRETEMPS_S);
        if (fini)
            OSCILLO_I = 0;
        if (OSCILLO_I != 1) {
            arrete = !fini;
            break;
        }
    }

    // Results: the count, and the time in seconds truncated to hundredths,
    // the two "=" signs one above the other.
    setFont(FontName(), 30 * ECHVERTI_S);
    surface.ForeColor = PALETTE_16(9);
    const double base = PRE_TEMPS_List->Top() + PRE_TEMPS_List->Height();
    const QString ligne1 = TEXTE_VALEUR_COMPTAGE();
    const double x1 = (LARGEUR_I - surface.TextWidth(ligne1)) / 2;
    surface.CurrentX = x1;
    surface.CurrentY = base + 2 * MODES->Height();
    surface.Print(ligne1);
    surface.CurrentX = x1 + surface.TextWidth(u"Valeur du comptage ="_s) - surface.TextWidth(u"Temps du comptage ="_s);
    surface.CurrentY = base + 6 * MODES->Height();
    surface.Print(TEXTE_TEMPS_COMPTAGE());

    setFont(FontName(), 11 * ECHVERTI_S);
    surface.ForeColor = PALETTE_16(9);
    lignesReglages(*this);
    NOTER_COMPTAGE(arrete);
}
