// The chain's settings: interaction rate, high voltage, recovery time
// constant RC of the anode circuit and discriminator threshold. A click on a
// list entry applies it at once: the counters of the counting run are zeroed
// and the current screen is drawn again with the new setting.
//
// Some entries are exercise values: the students measure them, so their
// number is never shown; every caption writes them under the label of the
// list they were chosen in ("RC 1 = ?", "int/s 2 = ?").
#include "ORV.h"

#include "Numbers.h"
#include "ORV_listes.h"

using namespace Qt::Literals::StringLiterals;

namespace {

// The value of the row the user clicked; false when no row is selected.
template <std::size_t N>
bool valeurChoisie(const zc::ListBox *liste, const orv::Ligne (&lignes)[N], std::int16_t &valeur)
{
    const int r = liste->ListIndex();
    if (r < 0 || r >= static_cast<int>(N))
        return false;
    valeur = lignes[r].valeur;
    return true;
}

// Rows of the two rate lists that hold exercise values, and their labels.
constexpr int TAUX_EXERCICE_1 = 23, TAUX_EXERCICE_2 = 24;   // INTERACT_List
constexpr int TAUX2_EXERCICE_1 = 26, TAUX2_EXERCICE_2 = 27; // INTERACT_List2

} // namespace

void ORV::CONSTANTE_List_Click()
{
    if (valeurChoisie(CONSTANTE_List, orv::LIGNES_RC, A_I))
        MODIFICATION_RC();
}

void ORV::HT_List_Click()
{
    if (valeurChoisie(HT_List, orv::LIGNES_HT, A_I))
        MODIFICATION_HAUTE_TENSION();
}

void ORV::INTERACT_List_Click()
{
    if (!valeurChoisie(INTERACT_List, orv::LIGNES_TAUX, A_I))
        return;
    const int r = INTERACT_List->ListIndex();
    EXERCICE_TAUX_I = r == TAUX_EXERCICE_1 ? 1 : r == TAUX_EXERCICE_2 ? 2 : 0;
    MODIFICATION_ACTIVITE();
}

void ORV::INTERACT_List2_Click()
{
    if (!valeurChoisie(INTERACT_List2, orv::LIGNES_TAUX2, A_I))
        return;
    const int r = INTERACT_List2->ListIndex();
    EXERCICE_TAUX_I = r == TAUX2_EXERCICE_1 ? 1 : r == TAUX2_EXERCICE_2 ? 2 : 0;
    MODIFICATION_ACTIVITE();
}

void ORV::SEUILS_List_Click()
{
    if (valeurChoisie(SEUILS_List, orv::LIGNES_SEUIL, A_I))
        MODIFICATION_SEUIL();
}

static void remiseAZero(ORV &f)
{
    f.TEMPS_COMPTAGE_S = 0;
    f.COMPTAGE_L = 0;
    f.PRETEMPS_S = 0;
    f.PRECOUPS_L = 0;
}

void ORV::MODIFICATION_ACTIVITE()
{
    ACTIV_I = A_I;
    remiseAZero(*this);
    // The two rate lists keep the same selected row; a selection made here
    // applies nothing.
    if (ECRAN_I == 4) {
        const int r = INTERACT_List2->ListIndex();
        if (r >= 0 && r < INTERACT_List->ListCount())
            INTERACT_List->setListIndex(r);
    } else if (ECRAN_I >= 1 && ECRAN_I <= 3) {
        INTERACT_List2->setListIndex(INTERACT_List->ListIndex());
    }
    switch (ECRAN_I) {
    case 1:
        AFFICHAGE();
        NOUVELLES_Click();
        break;
    case 2: PREAMPLIFI_Click(); break;
    case 3: DISCRI_Click(); break;
    case 4: COMPTAGE_Click(); break;
    default: break;
    }
}

// A new high voltage or RC changes the tube's recovery: the counters start
// again and the screen that shows is redrawn (screen 1 keeps its series and
// draws its anode voltage again).
static void nouveauTube(ORV &f)
{
    remiseAZero(f);
    switch (f.ECRAN_I) {
    case 1: f.EVOLUTION_HT(); break;
    case 2: f.PREAMPLIFI_Click(); break;
    case 3: f.DISCRI_Click(); break;
    case 4: f.COMPTAGE_Click(); break;
    default: break;
    }
}

void ORV::MODIFICATION_HAUTE_TENSION()
{
    HT_I = A_I;
    nouveauTube(*this);
}

void ORV::MODIFICATION_RC()
{
    RC_I = A_I;
    nouveauTube(*this);
}

void ORV::MODIFICATION_SEUIL()
{
    SEUIL_I = A_I;
    remiseAZero(*this);
    switch (ECRAN_I) {
    case 3: EFFACE_Click(); break;
    case 4: COMPTAGE_Click(); break;
    default: break;
    }
}

int ORV::EXERCICE_RC() const
{
    for (int r : {10, 11})
        if (RC_I == orv::LIGNES_RC[r].valeur)
            return r - 9;
    return 0;
}

int ORV::EXERCICE_TAUX() const
{
    // The label of the list the rate was chosen in, as long as the rate is
    // still that entry's value.
    const std::int16_t v1 = orv::LIGNES_TAUX[TAUX_EXERCICE_1].valeur;
    const std::int16_t v2 = orv::LIGNES_TAUX[TAUX_EXERCICE_2].valeur;
    const std::int16_t w1 = orv::LIGNES_TAUX2[TAUX2_EXERCICE_1].valeur;
    const std::int16_t w2 = orv::LIGNES_TAUX2[TAUX2_EXERCICE_2].valeur;
    if (EXERCICE_TAUX_I == 1 && (ACTIV_I == v1 || ACTIV_I == w1))
        return 1;
    if (EXERCICE_TAUX_I == 2 && (ACTIV_I == v2 || ACTIV_I == w2))
        return 2;
    // Otherwise any exercise value is still masked, under the label the
    // current screen's list gives it.
    if (ECRAN_I == 4) {
        if (ACTIV_I == w1)
            return 1;
        if (ACTIV_I == w2)
            return 2;
    }
    if (ACTIV_I == v1)
        return 1;
    if (ACTIV_I == v2)
        return 2;
    if (ACTIV_I == w1)
        return 1;
    if (ACTIV_I == w2)
        return 2;
    return 0;
}

QString ORV::TEXTE_RC() const
{
    if (const int n = EXERCICE_RC())
        return u"RC %1 = ?"_s.arg(n);
    return zc::FORMAT_NOMBRE(static_cast<int>(RC_I));
}

QString ORV::TEXTE_TAUX() const
{
    if (const int n = EXERCICE_TAUX())
        return u"int/s %1 = ?"_s.arg(n);
    return zc::FORMAT_NOMBRE(static_cast<int>(ACTIV_I) * 100);
}
