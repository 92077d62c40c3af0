// The three settings of the simulation, chosen in their lists: the resolving
// time, the pulse rate and the resolving-time type of the histogram. A choice
// applies at once: the histogram window is limited again for it, the totals
// and the histogram are cleared and the screen that shows is redone.
#include "PELDRIN.h"

// Resolving time in µs of each row (TR1 = 350 and TR2 = 750 are the hidden
// exercise values).
const std::array<std::int16_t, 19> PELDRIN::VALEURS_TR = {5,   10,  15,  20,  30,  40,  50,  75,   100, 125,
                                                          150, 175, 200, 300, 400, 500, 1000, 350, 750};

// Rate code (pulses per second / 100) of each row: the plain rates, the
// sources S1, S2 and S1 + S2, and the hidden exercise rates int/s 1 and 2.
const std::array<std::int16_t, 20> PELDRIN::VALEURS_TAUX = {5,   10,  20,  30,  40,  50, 60, 70, 80, 90,
                                                            100, 150, 200, 250, 300, 11, 12, 23, 65, 210};

namespace {
const QString TYPES_TR[3] = {QStringLiteral("sans"), QStringLiteral("fixe"), QStringLiteral("reconductible")};
}

void PELDRIN::MODIF_TR_List_Click()
{
    const int ligne = MODIF_TR_List->ListIndex();
    MODIF_TR_List->setVisible(false);
    Label31->setVisible(false);
    if (ligne < 0 || ligne >= static_cast<int>(VALEURS_TR.size()))
        return;
    const std::int16_t valeur = VALEURS_TR[static_cast<std::size_t>(ligne)];
    A_I = valeur;
    if (valeur == TM_I)
        return;
    B_I = TCH_I;
    TM_I = valeur;
    LIMITE_FENETRE(B_I);
    A_I = B_I;
    EFFACER->setEnabled(false);
    MODIFICATION_TCH();
    ZERO_TOTAUX();
    ZERO_HISTO();
    EFFACER->setEnabled(false);
    if (!COMPTAGE->Visible())
        EFFACER_Click();
    else if (!SERIES->Visible())
        TRACE_SERIE(); // the same pulses under the new resolving time
    else if (!HISTOGRAMMES->Visible())
        HISTOGRAMME();
}

void PELDRIN::MODIFTAUX_List_Click()
{
    if (!Label32->Visible())
        return;
    const int ligne = MODIFTAUX_List->ListIndex();
    MODIFTAUX_List->setVisible(false);
    Label32->setVisible(false);
    if (ligne < 0 || ligne >= static_cast<int>(VALEURS_TAUX.size()))
        return;
    const std::int16_t valeur = VALEURS_TAUX[static_cast<std::size_t>(ligne)];
    A_I = valeur;
    if (valeur == ACTIV_I)
        return;
    ACTIV_I = valeur;
    B_I = TCH_I;
    LIMITE_FENETRE(B_I);
    A_I = B_I;
    MODIFICATION_TCH();
    ZERO_TOTAUX();
    ZERO_HISTO();
    EFFACER->setEnabled(false);
    if (!COMPTAGE->Visible())
        EFFACER_Click();
    else if (!SERIES->Visible())
        NOUVELLES_Click(); // a new series at the new rate
    else if (!HISTOGRAMMES->Visible())
        HISTOGRAMME();
}

void PELDRIN::MODIFTYPE_List_Click()
{
    if (!Label37->Visible())
        return;
    const int ligne = MODIFTYPE_List->ListIndex();
    MODIFTYPE_List->setVisible(false);
    Label37->setVisible(false);
    if (ligne < 0 || ligne >= 3)
        return;
    if (TYPES_TR[ligne] == TYPE_T)
        return;
    TYPE_T = TYPES_TR[ligne];
    MODIFIER->setEnabled(ligne != 0); // no resolving time to choose without one
    B_I = TCH_I;
    LIMITE_FENETRE(B_I);
    A_I = B_I;
    EFFACER->setEnabled(false);
    MODIFICATION_TCH();
    ZERO_HISTO();
    HISTOGRAMME();
    EFFACER->setEnabled(false);
}
