// The A.D.C. of the chain: the peak of a pulse on the amplifier output, its
// height in mV and its channel, counted into the spectrum during an
// acquisition or drawn on the oscilloscope's graticule; pile-up rejection and
// its band on the oscilloscope; the correction of amplitudes by the gap to
// the previous pulse while rejection is on.
#include "MIRTALE.h"

#include "ChaineAlpha.h"
#include "Numbers.h"
#include "TextesChaine.h"

#include <algorithm>
#include <cmath>

using zc::PALETTE_16;

void MIRTALE::IMPULSION_AMPLITUDE()
{
    const mir::Mesure m = mir::mesurer(DATES_IMP_I, SIGNAL_PZ_S, NUMERO_I, RC_INT_I, RC_DER_I, COEF_P_G_A_S);
    // The one verdict of the spectrum and of the single-pulse view: rejected
    // as piled up, accepted, or past the end of the trace's observation.
    const mir::Verdict verdict = mir::verdict(DATES_IMP_I, NUMERO_I, TM_I,
                                              mir::dernierDebutMesurable(RC_INT_I, RC_DER_I, DERIVE1_L, COEF_PZ_S));
    I1_I = m.I1_I;
    REJET_I = verdict == mir::Verdict::Rejetee ? 1 : 0;
    VALEUR_S = m.VALEUR_S;
    if (TM_I > 0)
        CORRECTION();
    VALEUR_S = mir::plafond(VALEUR_S);
    CANAL_I = mir::canal(VALEUR_S);

    if (ECRAN_I == 5 || ECRAN_I == 6) {
        // The run measures only the pulses observed whole; a later one is
        // counted nowhere.
        if (verdict != mir::Verdict::HorsObservation)
            mir::compter(SPECTRE_L, CANAL_I, REJET_I != 0);
        return;
    }

    // The single pulse on the graticule: 25 samples per division, in light
    // red when the spectrum rejects it. A pulse that starts after the last
    // measurable sample is drawn as far as the trace goes; its top lies past
    // the end, so the A.D.C. gives it no amplitude and does not reject it
    // either: its caption is its number alone.
    const bool mesuree = verdict != mir::Verdict::HorsObservation;
    const QColor c = PALETTE_16(REJET_I == 1 ? 12 : 10);
    const double ex = ECHELLEX_S, ey = ECHELLEY_S;
    const double zero = AXE_ECRAN_I - 500 * ey;
    const int debut = std::clamp<int>(I1_I, 0, mir::ECHANTILLONS);
    const int fin = std::min(debut + 249, mir::ECHANTILLONS);
    for (int t = debut; t <= fin; ++t) {
        float y = SIGNAL_PZ_S[t] / GAIN_OSCILLO_S * 500.0f * COEF_P_G_A_S * ECHELLEY_S;
        if (!(y == y))
            y = 0;
        y = std::clamp(y, static_cast<float>(-500 * ey), static_cast<float>(2500 * ey));
        surface.Box((500 + 20 * (t - debut)) * ex, zero, (500 + 20 * (t - debut + 1)) * ex, zero - y, c);
    }
    POLICE_DESSIN();
    QString texte;
    QColor couleur;
    if (REJET_I == 1) {
        couleur = PALETTE_16(12);
        texte = mirtexte::IMPULSION_NO + zc::FORMAT_NOMBRE(static_cast<int>(NUMERO_I)) + mirtexte::REJETEE;
    } else if (!mesuree) {
        couleur = PALETTE_16(9);
        texte = mirtexte::IMPULSION_NO + zc::FORMAT_NOMBRE(static_cast<int>(NUMERO_I));
    } else {
        couleur = PALETTE_16(9);
        texte = mirtexte::IMPULSION_NO + zc::FORMAT_NOMBRE(static_cast<int>(NUMERO_I)) + mirtexte::AMPLITUDE +
                zc::FORMAT_NOMBRE(static_cast<long long>(mir::amplitudeMv(COEF_P_G_A_S, m.P))) + mirtexte::MV;
    }
    ECRIRE(texte, 500 * ex, AXE_ECRAN_I + MOT1->Height(), 15, couleur);
}

void MIRTALE::CORRECTION()
{
    mir::EtatCorrection e;
    e.I_l = I_l;
    e.ABC = ABC;
    e.INDICE_COMPTAGE_I = INDICE_COMPTAGE_I;
    VALEUR_S = mir::correction(e, DATES_IMP_I, NUMERO_I, VALEUR_S, SOURCE_T == mirtexte::ETALON1);
    I_l = e.I_l;
    ABC = e.ABC;
    INDICE_COMPTAGE_I = e.INDICE_COMPTAGE_I;
}

void MIRTALE::IMPULSIONS_REJET()
{
    POLICE_DESSIN();
    const double h = HAUTEUR_MOT(QStringLiteral("A"));
    const double ex = ECHELLEX_S;
    surface.Box(1, AXE_MESURE_I + 3 * HAUTEUR_FIN(), 12000 * ex, AXE_REJET_I + h / 5, PALETTE_16(15));
    const QString titre = mirtexte::TITRE_REJET;
    ECRIRE(titre, (Width() - LARGEUR_MOT(titre)) / 2, AXE_MESURE_I + 3 * h, 15, PALETTE_16(6));

    const int n = std::clamp<int>(DATES_IMP_I[0], 0, mir::DERNIER_INDICE - 1);
    const double haut = AXE_MESURE_I + 4 * h;
    const double bas = AXE_REJET_I + h;
    lotTraits_.commencer(surface, PALETTE_16(6));
    for (int k = 1; k <= n; ++k) {
        if (mir::rejetee(DATES_IMP_I, k, TM_I))
            continue;
        const int debut = std::max<int>(DATES_IMP_I[k], 0);
        const int fin = k < n ? DATES_IMP_I[k + 1] - 1 : 11999;
        for (int t = debut; t <= std::min(fin, 11999); ++t) {
            double v = AXE_REJET_I - SIGNAL_PZ_S[t] * GAIN_PZ_S;
            if (!(v == v))
                v = AXE_REJET_I;
            if (v < haut)
                v = haut;
            if (v > bas)
                v = bas;
            lotTraits_.ajouter(QLineF(t * ex, AXE_REJET_I, t * ex, v));
        }
    }
    lotTraits_.finir();
    surface.Line(1, AXE_REJET_I, 12000 * ex, AXE_REJET_I, PALETTE_16(6));
}

namespace {
const QColor CHOISI(0, 0, 255);
const QColor TEXTE_CHOISI(255, 255, 255);
const QColor AUTRE(192, 192, 192);
} // namespace

void MIRTALE::Label52_Click()
{
    if (TM_I > 0)
        return;
    FIN_I = 0;
    Label52->setBackColor(CHOISI);
    Label52->setForeColor(TEXTE_CHOISI);
    Label53->setBackColor(AUTRE);
    Label53->setForeColor(Qt::black);
    REJETAUTO_I = 1;
    RC_INT_I = 30;
    RC_DER_I = 30;
    DERIVE1_L = 500;
    COEF_PZ_S = 0.077884f;
    ETATS_REGLAGE();
    TM_I = mir::arrondi16((RC_INT_I + RC_DER_I) * 0.15);
    if (ARRET_Label->Visible()) {
        EFFACER_Label_Click();
        return;
    }
    MISE_EN_FORME();
    // The energy draw lost the data file: the error panel shows over the
    // screen, the spectrum stays as it was.
    if (FICHIER_T.isEmpty())
        return;
    RAZ_SPECTRE(Vidage::CellulesEtCompteurs);
    OSCILLO_VISU();
}

void MIRTALE::Label53_Click()
{
    if (TM_I == 0)
        return;
    FIN_I = 0;
    Label53->setBackColor(CHOISI);
    Label53->setForeColor(TEXTE_CHOISI);
    Label52->setBackColor(AUTRE);
    Label52->setForeColor(Qt::black);
    TM_I = 0;
    REJETAUTO_I = 0;
    RAZ_SPECTRE(Vidage::CellulesEtCompteurs);
    if (ECRAN_I == 4)
        OSCILLO_VISU();
    else if (ARRET_Label->Visible())
        EFFACER_Label_Click();
}
