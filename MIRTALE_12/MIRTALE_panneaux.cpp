// The adjustment sub-panels of the amplifier, oscilloscope and A.D.C.
// screens, the spectrum display options, and the quit confirmation on the
// red panel.
#include "MIRTALE.h"
#include "Couleurs.h"

#include "Program.h"

#include <initializer_list>

using namespace Qt::Literals::StringLiterals;
using namespace couleurs;

namespace {

using zc::cacher;
using zc::montrer;

} // namespace

// ---------------------------------------------------------------- amplifier

void MIRTALE::REGLAGES_ampli()
{
    // 1. The RC headings and lists and the pole-zero block, where the
    // amplifier screen's row put them.
    montrer({INTEGR_Label, INTEGR_List, DERIV_Label, DERIV_List, POLEZERO_Label, Label37, Label38, Label39,
             Label40, Label41, Label42});
    ETATS_REGLAGE();

    // 2. One " Visualisation " label per trace, centred on its baseline, in
    // a column five label heights from the left edge, with its " - " on the
    // left and its " + " on the right.
    struct Trace
    {
        double axe;
        zc::Label *legende, *plus, *moins;
    };
    const Trace traces[] = {
        {AXE_PREAMPLI_I, VISU_PRE_Label, PREAMPLI_P_Label, PREAMPLI_M_Label},
        {AXE_INTEGRATION_I, VISU_INTEG_Label, INTEGR_P_Label, INTEGR_M_Label},
        {AXE_DERIVATION_I, VISU_DERIV_Label, DERIV_P_Label, DERIV_M_Label},
        {AXE_PZ_I, VISUPZ_Label, PZ_P_Label, PZ_M_Label},
    };
    for (const Trace &t : traces) {
        t.legende->setFontSize(tailleCommandes_);
        t.legende->setCaption(u" Visualisation "_s);
        const double H = t.legende->Height();
        t.legende->Move(5 * H, t.axe - H / 2);
        t.plus->setFontSize(tailleCommandes_);
        t.plus->Move(t.legende->Left() + t.legende->Width(), t.legende->Top());
        t.moins->setFontSize(tailleCommandes_);
        t.moins->setWidth(t.plus->Width());
        t.moins->Move(t.legende->Left() - t.moins->Width(), t.legende->Top());
        montrer({t.legende, t.plus, t.moins});
    }

    // 3.
    cacher({Label36, OSCILLOSCOPE_List, SYNOPTIQUE_Image});
}

// ---------------------------------------------------------------- oscilloscope

// The pole-zero, gain and rejection blocks side by side from the place of
// the pole-zero heading, each a gap h from the one before.
void MIRTALE::blocsReglage(double haut, double gauche)
{
    const double h = FIN->Height();
    auto entete = [this](zc::Label *l, const QString &t) {
        l->setFontSize(tailleCommandes_);
        l->setCaption(t);
    };
    entete(POLEZERO_Label, u" Réglage du P.Z. "_s);
    POLEZERO_Label->setBackColor(GRIS);
    POLEZERO_Label->setForeColor(Qt::black);
    POLEZERO_Label->Move(gauche, haut);
    entete(GAIN_Label, u" Réglage du GAIN "_s);
    GAIN_Label->Move(POLEZERO_Label->Left() + POLEZERO_Label->Width() + h, haut);
    BLOC_REGLAGE(POLEZERO_Label, Label41, Label37, Label38, Label42, Label39, Label40);
    BLOC_REGLAGE(GAIN_Label, Label43, Label45, Label44, Label46, Label48, Label47);
    montrer({POLEZERO_Label, Label41, Label37, Label38, Label42, Label39, Label40});
    montrer({GAIN_Label, Label43, Label45, Label44, Label46, Label48, Label47});
    ETATS_REGLAGE();

    entete(REJET_Label, u" REJET "_s);
    REJET_Label->Move(GAIN_Label->Left() + GAIN_Label->Width() + h, haut);
    REJET_Label->setVisible(true);
    // " Actif " and " Inactif " keep the colours their last click gave them.
    const double pas = 1.1 * REJET_Label->Height();
    entete(Label52, u" Actif "_s);
    Label52->Move(REJET_Label->Left() + REJET_Label->Width() / 2 - Label52->Width() / 2, REJET_Label->Top() + pas);
    entete(Label53, u" Inactif "_s);
    Label53->Move(REJET_Label->Left() + REJET_Label->Width() / 2 - Label53->Width() / 2, Label52->Top() + pas);
    for (zc::Label *l : {Label52, Label53}) {
        l->setEnabled(true);
        l->setVisible(true);
    }
}

void MIRTALE::REGLAGE_4()
{
    const double h = FIN->Height();
    // 1, 2. The vertical scale and its list.
    ECHELLE_Label->setFontSize(tailleCommandes_);
    ECHELLE_Label->setCaption(u" Echelle Verticale "_s);
    ECHELLE_Label->Move(ECHELLE_Label->Height(), REGLAGES_Label->Top() + 2 * REGLAGES_Label->Height());
    ECHELLE_Label->setVisible(true);
    OSCILLOSCOPE_List->setFont(OSCILLOSCOPE_List->FontName(), tailleCommandes_);
    OSCILLOSCOPE_List->Move(ECHELLE_Label->Left() + ECHELLE_Label->Width() / 2 - OSCILLOSCOPE_List->Width() / 2,
                            ECHELLE_Label->Top() + 1.1 * ECHELLE_Label->Height());
    OSCILLOSCOPE_List->setVisible(true);

    // 3 to 6. Pole-zero, gain and rejection on the same line.
    blocsReglage(ECHELLE_Label->Top(), ECHELLE_Label->Left() + ECHELLE_Label->Width() + h);

    // 7.
    cacher({Label36, Label50, Label51});
    cacherOptionsSpectre();
    cacher({SYNOPTIQUE_Image});
}

// ---------------------------------------------------------------- A.D.C.

void MIRTALE::GAIN2()
{
    // The three blocks in the command row, right of the place of
    // " Réglages " (hidden while the acquisition runs).
    const double h = FIN->Height();
    blocsReglage(STOCK_Label->Top(), STOCK_Label->Left() + STOCK_Label->Width() + h);
}

// ---------------------------------------------------------------- spectrum display options

void MIRTALE::CHOIX_VISUE()
{
    // Centring means nothing while the whole spectrum is displayed.
    CENTRER_Label->setEnabled(FENETRE1_I != 4096);
    CENTRER_Label->setVisible(true);
    montrer({CONTENU_Label, CONTENU_M_Label});
    if (GAIN_VISU_SPECTRO_S == static_cast<float>(UNIT_Y_VISU_I))
        CONTENU_M_Label->setEnabled(false);
    montrer({CONTENU_P_Label, NBCANAUX_Label, NBCANAUX_List});
}

// Called for each generated interval of the periodic generator; it has
// nothing to do.
void MIRTALE::GENERATEUR() {}

// ---------------------------------------------------------------- quit

void MIRTALE::FIN_Click()
{
    // The red panel up (data file error, or this confirmation already
    // asked): the program ends at once.
    if (estVisible(DISK_0)) {
        FICHIER.close();
        zc::endProgram();
        return;
    }

    COMMANDES_EFFACE();
    const double h = FIN->Height();
    struct Ligne
    {
        zc::Label *label;
        QString texte;
    };
    const Ligne lignes[] = {
        {DISK_1, u"ATTENTION vous allez perdre vos données"_s},
        {DISK_2, u"Cliquez sur  Annuler  pour revenir au logiciel"_s},
        {DISK_3, u"Cliquez sur  Quitter  pour sortir"_s},
    };
    for (const Ligne &l : lignes) {
        l.label->setFontSize(tailleCommandes_);
        l.label->setCaption(l.texte);
    }
    DISK_0->setWidth(DISK_2->Width() + 2 * h);
    auto centrer = [this](zc::Label *l, double haut) { l->Move((DISK_0->Width() - l->Width()) / 2, haut); };
    centrer(DISK_1, DISK_1->Height());
    centrer(DISK_2, DISK_1->Top() + 2 * DISK_1->Height());
    DISK_2->setForeColor(QColor(255, 255, 0));
    centrer(DISK_3, DISK_2->Top() + 2 * DISK_2->Height());
    DISK_3->setForeColor(Qt::black);
    DISK_0->setHeight(DISK_3->Top() + 2 * DISK_3->Height());
    // Centred across the screen; its top stays where the start-up put it.
    DISK_0->setLeft((Width() - DISK_0->Width()) / 2);
    DISK_0->setVisible(true);

    ANNULER_Label->setCaption(u" Annuler "_s);
    ANNULER_Label->setLeft(Width() - ANNULER_Label->Width() - h);
    ANNULER_Label->setVisible(true);
}

void MIRTALE::ANNULER_Label_Click()
{
    EFFACE_COM();
    if (estVisible(VALIDER_Label)) {
        // A region-of-interest measurement starts again from its first step.
        MESURE_Label_Click();
    } else if (estVisible(ARRET_Label)) {
        ANNULER_Label->setVisible(false);
    } else {
        COMMANDES();
    }
}
