// The command rows of the six screens: title, commands edge to edge under
// the title bar, the headings, lists and adjusters laid out hidden for the
// pointer to open; what pointing at a command opens and closes; the
// emptying of the command area for a panel.
#include "MIRTALE.h"
#include "Couleurs.h"

#include <cmath>
#include <initializer_list>
#include <vector>

using namespace Qt::Literals::StringLiterals;
using namespace couleurs;

namespace {

using zc::cacher;
using zc::montrer;

// Left edge that centres a control of width w under x.
double centreSous(const zc::Label *x, double w) { return x->Left() + x->Width() / 2 - w / 2; }

} // namespace

// ---------------------------------------------------------------- the rows

void MIRTALE::COMMANDES()
{
    // 1. Every command, heading, list and adjuster of the six screens, the
    // red panel and its cancel label.
    cacher({COLLECTIONS, RAYON, PREAMPL, TAUXINTER, TAUXINTER_List, SOURCES, SOURCES2_List, GENERAT,
            CYCLIQUE, ALEATOIRE, ENERGENE, ENERGENE_List});
    cacher({CONSTANTE, CONSTANTE_List, DETEC_ALPHA, AMPLIF});
    cacher({REGLAGES_Label, INTEGR_Label, INTEGR_List, DERIV_Label, DERIV_List, POLEZERO_Label, Label37,
            Label38, Label39, Label40, Label41, Label42, VISU_PRE_Label, VISU_INTEG_Label, VISU_DERIV_Label,
            VISUPZ_Label, PREAMPLI_M_Label, PREAMPLI_P_Label, INTEGR_M_Label, INTEGR_P_Label, DERIV_M_Label,
            DERIV_P_Label, PZ_M_Label, PZ_P_Label, PZ_GAIN_Label, IMPULSION_label, CAD_Label, ECHELLE_Label,
            OSCILLOSCOPE_List, GAIN_Label, REJET_Label, Label52, Label53});
    cacher({STOCK_Label, ARRET_Label, EFFACER_Label, SPECTRO_Label, VISUSPECTRO_Label, CENTRER_Label,
            CONTENU_Label, CONTENU_M_Label, CONTENU_P_Label, NBCANAUX_Label, NBCANAUX_List, ETALON_Label,
            BIBLIO_Label, MESURE_Label});
    cacher({INFORMATIONS_Label, Label36, ANNULER_Label, DISK_0});

    // 2. One panel per screen; any other value leaves everything hidden.
    static const QString TITRES[] = {
        u" MIRTALE : DETECTEUR , la collection des charges "_s,
        u" MIRTALE : PREAMPLIFICATEUR , constante de décroissance "_s,
        u" MIRTALE : AMPLIFICATEUR , mise en forme des impulsions "_s,
        u" MIRTALE : Réglage du pôle zéro, réglage de la dynamique de mesure "_s,
        u" MIRTALE :  A.D.C.  , Réglage de la pente de conversion  KeV/Canal"_s,
        u" MIRTALE : SPECTROMETRIE"_s,
    };
    // The same range check keeps TITRES[ecran - 1] inside the six titles: ECRAN_I at 0, 7 or
    // negative returns here, after the hides and before any title or layout.
    const int ecran = ECRAN_I;
    if (ecran < 1 || ecran > 6)
        return;

    // The amplifier screen's trace baselines come before its title.
    if (ecran == 3) {
        // Scales a vertical position on the reference screen by ECHELLEY_S and rounds it to the
        // nearest whole value; with ECHELLEY_S at 0.05, 2500 gives 125 and 8300 gives 415.
        auto fois = [this](float n) { return std::nearbyint(static_cast<double>(n * ECHELLEY_S)); };
        // These baselines must be set before the switch, because case 3 places the RC and P.Z.
        // headings at AXE_PREAMPLI_I, AXE_INTEGRATION_I and AXE_DERIVATION_I plus a few FIN
        // heights.
        AXE_PREAMPLI_I = fois(2500);
        AXE_INTEGRATION_I = fois(4500);
        AXE_DERIVATION_I = fois(6400);
        AXE_PZ_I = fois(8300);
    }

    // 3. Title.
    AJUSTER_TITRE(TITRES[ecran - 1]);

    // 4. The row: edge to edge from the left, at the bottom of the title bar.
    const double haut = Picture1->Top() + Picture1->Height();
    // The height of FIN is the spacing unit for the menus of screens 1 and 3.
    const double hF = FIN->Height();
    // Running left edge of the row: each poser call places one command here and moves it right by
    // that command's width.
    double gauche = 0;
    // Width() is read only after the font and caption are set, so the next command starts at the
    // right edge this command has with its own caption.
    auto poser = [&](zc::Label *l, const QString &legende) {
        l->setFontSize(tailleCommandes_);
        l->setCaption(legende);
        l->Move(gauche, haut);
        l->setVisible(true);
        gauche += l->Width();
    };
    // Only the font and caption are set: a heading keeps the hidden state that step 1 gave it
    // until pointing opens it.
    auto entete = [this](zc::Label *l, const QString &legende) {
        l->setFontSize(tailleCommandes_);
        l->setCaption(legende);
    };
    // Centres the list under its heading, a tenth of the heading's height below the heading's
    // bottom edge.
    auto listeSous = [](zc::ListBox *liste, const zc::Label *h) {
        liste->Move(centreSous(h, liste->Width()), h->Top() + 1.1 * h->Height());
    };
    // These tooltips are shared by the commands that several screens repeat.
    const QString detecteur = u" Cliquez pour accéder au DETECTEUR "_s;
    const QString preampli = u" Cliquez pour accéder au PREAMPLIFICATEUR "_s;
    const QString ampli = u" Cliquez pour accéder à l' AMPLIFICATEUR "_s;
    const QString pzGain = u" Cliquez pour régler le P.Z et le GAIN "_s;
    const QString cad = u" Cliquez pour accéder au C.A.D. "_s;

    switch (ecran) {
    case 1:
        poser(COLLECTIONS, u" Série "_s);
        COLLECTIONS->setToolTip(u" Cliquez pour obtenir une nouvelle série "_s);
        // No new series with the periodic generator.
        COLLECTIONS->setEnabled(SOURCE_T != u"Etalon1"_s);
        poser(RAYON, u" Rayonnements "_s);
        poser(PREAMPL, u" PREAMPLI. "_s);
        PREAMPL->setToolTip(preampli);
        poser(INFORMATIONS_Label, u" Informations "_s);

        // The radiation menus, hidden: rate, sources, generators.
        entete(TAUXINTER, u" Taux en int/s "_s);
        // The radiation menus hang three RAYON heights below the row, starting one FIN height from
        // the left edge.
        TAUXINTER->Move(hF, RAYON->Top() + 3 * RAYON->Height());
        listeSous(TAUXINTER_List, TAUXINTER);
        entete(SOURCES, u"  Sources Alpha  "_s);
        // Sources sits right of the rate heading, with a gap of one heading height.
        SOURCES->Move(TAUXINTER->Left() + TAUXINTER->Width() + TAUXINTER->Height(), TAUXINTER->Top());
        listeSous(SOURCES2_List, SOURCES);
        entete(GENERAT, u"  Générateur d'impulsions  "_s);
        GENERAT->Move(SOURCES->Left() + SOURCES->Width() + 1.1 * SOURCES->Height(), SOURCES->Top());
        entete(CYCLIQUE, u" Cycliques "_s);
        // Cycliques is left-aligned under the generator heading and Aléatoires is right-aligned
        // under it, so the two share one line.
        CYCLIQUE->Move(GENERAT->Left(), GENERAT->Top() + 1.1 * GENERAT->Height());
        CYCLIQUE->setToolTip(u" Cliquez pour valider "_s);
        entete(ALEATOIRE, u" Aléatoires "_s);
        ALEATOIRE->Move(GENERAT->Left() + GENERAT->Width() - ALEATOIRE->Width(), CYCLIQUE->Top());
        ALEATOIRE->setToolTip(u" Cliquez pour valider "_s);
        entete(ENERGENE, u" Energie en keV "_s);
        // The energy heading is centred under the generator heading, one row below the two
        // generator choices.
        ENERGENE->Move(centreSous(GENERAT, ENERGENE->Width()), CYCLIQUE->Top() + 1.1 * CYCLIQUE->Height());
        listeSous(ENERGENE_List, ENERGENE);
        // REPERE_HAUT is not among the controls hidden in step 1, so screens 1 and 2 hide it
        // themselves.
        REPERE_HAUT->setVisible(false);
        break;

    case 2:
        poser(CONSTANTE, u" Constante de décroissance "_s);
        poser(DETEC_ALPHA, u" DETECTEUR "_s);
        DETEC_ALPHA->setToolTip(detecteur);
        poser(AMPLIF, u" AMPLI. "_s);
        AMPLIF->setToolTip(ampli);
        poser(INFORMATIONS_Label, u" Informations "_s);
        // CONSTANTE_label is also missing from step 1, so it is hidden here explicitly after its
        // layout.
        entete(CONSTANTE_label, u" Décroissance en µs "_s);
        CONSTANTE_label->Move(centreSous(CONSTANTE, CONSTANTE_label->Width()),
                              CONSTANTE->Top() + 3 * CONSTANTE->Height());
        CONSTANTE_label->setVisible(false);
        listeSous(CONSTANTE_List, CONSTANTE_label);
        REPERE_HAUT->setVisible(false);
        break;

    case 3: {
        poser(REGLAGES_Label, u" Réglages "_s);
        poser(DETEC_ALPHA, u" DETECTEUR "_s);
        DETEC_ALPHA->setToolTip(detecteur);
        poser(PREAMPL, u" PREAMPLI. "_s);
        PREAMPL->setToolTip(preampli);
        poser(PZ_GAIN_Label, u" P.Z. et GAIN "_s);
        PZ_GAIN_Label->setToolTip(pzGain);
        poser(INFORMATIONS_Label, u" Informations "_s);

        // The settings panel, hidden: each heading just below a baseline,
        // each RC list as wide as its heading and aligned on it.
        entete(INTEGR_Label, u" RC intégration "_s);
        INTEGR_Label->setBackColor(JAUNE);
        // The settings panel starts 16 REGLAGES heights from the left, and the integration heading
        // sits 2.5 FIN heights under the preamplifier baseline.
        INTEGR_Label->Move(16 * REGLAGES_Label->Height(), AXE_PREAMPLI_I + 2.5 * hF);
        // Each RC list gets its heading's left edge and width and keeps its own height.
        INTEGR_List->Move(INTEGR_Label->Left(), INTEGR_Label->Top() + 1.1 * INTEGR_Label->Height(),
                          INTEGR_Label->Width(), INTEGR_List->Height());
        entete(DERIV_Label, u" RC Dérivation "_s);
        // The derivation and P.Z. headings reuse the integration heading's left edge, so the three
        // blocks form one column.
        DERIV_Label->setBackColor(MAGENTA);
        DERIV_Label->Move(INTEGR_Label->Left(), AXE_INTEGRATION_I + 2 * hF);
        DERIV_List->Move(DERIV_Label->Left(), DERIV_Label->Top() + 1.1 * DERIV_Label->Height(),
                         DERIV_Label->Width(), DERIV_List->Height());
        entete(POLEZERO_Label, u" Réglage du P.Z. "_s);
        POLEZERO_Label->setBackColor(VERT);
        POLEZERO_Label->setForeColor(Qt::black);
        POLEZERO_Label->Move(INTEGR_Label->Left(), AXE_DERIVATION_I + 2 * hF);
        // Lays out the P.Z. block with Label41 as Variation and Label42 as Action; Label37 and
        // Label39 are their " + ", and Label38 and Label40 are their " - ".
        BLOC_REGLAGE(POLEZERO_Label, Label41, Label37, Label38, Label42, Label39, Label40);
        break;
    }

    case 4:
        poser(REGLAGES_Label, u" Réglages "_s);
        poser(IMPULSION_label, u" Impulsions "_s);
        poser(DETEC_ALPHA, u" DETECTEUR "_s);
        DETEC_ALPHA->setToolTip(detecteur);
        poser(PREAMPL, u" PREAMPLI. "_s);
        PREAMPL->setToolTip(preampli);
        poser(AMPLIF, u" AMPLI. "_s);
        AMPLIF->setToolTip(ampli);
        poser(CAD_Label, u" A.D.C. "_s);
        CAD_Label->setToolTip(cad);
        poser(INFORMATIONS_Label, u" Informations "_s);

        // The pulse choice: the heading widened to the right to span
        // " Précédente " and " Suivante " with half its height between them.
        entete(Label49, u" Choix de l'impulsion "_s);
        Label49->Move(centreSous(IMPULSION_label, Label49->Width()),
                      IMPULSION_label->Top() + 2 * IMPULSION_label->Height());
        entete(Label51, u" Précédente "_s);
        Label51->setTop(Label49->Top() + 1.1 * Label49->Height());
        entete(Label50, u" Suivante "_s);
        Label50->setTop(Label51->Top());
        // Example: Précédente 900 wide, Suivante 800 wide and a heading 240 high give a heading
        // 900 + 800 + 120 = 1820 wide, so 120 is left between the two buttons.
        Label49->setWidth(Label51->Width() + Label50->Width() + Label49->Height() / 2);
        Label51->setLeft(Label49->Left());
        Label50->setLeft(Label49->Left() + Label49->Width() - Label50->Width());
        // The two buttons stay hidden until IMPULSION_label is pointed at, which shows them with
        // their heading.
        cacher({Label50, Label51});
        break;

    case 5:
    case 6: {
        if (ecran == 5) {
            poser(STOCK_Label, u" Réglages "_s);
            // " Effacer " takes its place and state but stays hidden here.
            entete(EFFACER_Label, u" Effacer "_s);
            // gauche is not advanced here, so RAYON, placed next, takes the same left edge as this
            // hidden command.
            EFFACER_Label->Move(gauche, haut);
            // Effacer is enabled only when SPECTRE_COMPTE finds a counted pulse or a non-zero
            // cell.
            EFFACER_Label->setEnabled(SPECTRE_COMPTE());
            EFFACER_Label->setToolTip(u" Cliquez pour Effacer "_s);
            poser(RAYON, u" Rayonnements "_s);
            poser(VISUSPECTRO_Label, u" Visualisation "_s);
            poser(PZ_GAIN_Label, u" P.Z. et GAIN "_s);
            PZ_GAIN_Label->setToolTip(pzGain);
            poser(SPECTRO_Label, u" SPECTROMETRIE "_s);
            SPECTRO_Label->setToolTip(u" Cliquez pour accéder à la SPECTROMETRIE "_s);
            poser(INFORMATIONS_Label, u" Informations "_s);
            STOCK_Label->setEnabled(true);
        } else {
            poser(STOCK_Label, u" Enregistrer "_s);
            poser(EFFACER_Label, u" Effacer "_s);
            EFFACER_Label->setToolTip(u" Cliquez pour Effacer "_s);
            EFFACER_Label->setEnabled(SPECTRE_COMPTE());
            poser(RAYON, u" Rayonnements "_s);
            poser(VISUSPECTRO_Label, u" Visualisation "_s);
            poser(ETALON_Label, u" Etalonner "_s);
            ETALON_Label->setToolTip(u" Cliquez pour accéder à l' Etalonnage "_s);
            poser(BIBLIO_Label, u" Bibliothèque "_s);
            BIBLIO_Label->setToolTip(u" Cliquez pour accéder à une Bibliothèque "_s);
            poser(MESURE_Label, u" Mesurer "_s);
            MESURE_Label->setToolTip(u" Cliquez pour Mesurer sur le spectre "_s);
            poser(CAD_Label, u" A.D.C. "_s);
            CAD_Label->setToolTip(cad);
            poser(INFORMATIONS_Label, u" Informations "_s);
            for (zc::Label *l : {STOCK_Label, RAYON, ETALON_Label, BIBLIO_Label, MESURE_Label, CAD_Label,
                                 INFORMATIONS_Label})
                l->setEnabled(true);
        }
        // Set after both branches, so both spectrum screens get the same Enregistrer tooltip on
        // STOCK_Label, even though screen 5 captions it " Réglages ".
        STOCK_Label->setToolTip(u" Cliquez pour Enregistrer "_s);

        // The stop command, hidden, right under the acquisition command
        // and as wide.
        entete(ARRET_Label, u" Arrêter "_s);
        // The stop command goes one of its own heights below the row's top, at the left edge, with
        // STOCK_Label's width, so it covers the acquisition command's column.
        ARRET_Label->Move(0, haut + ARRET_Label->Height(), STOCK_Label->Width(), ARRET_Label->Height());
        ARRET_Label->setToolTip(u" Cliquez pour Arrêter "_s);

        // The display options, hidden, in one column under " Visualisation ".
        CENTRER_Label->setFontSize(tailleCommandes_);
        CENTRER_Label->Move(centreSous(VISUSPECTRO_Label, CENTRER_Label->Width()),
                            VISUSPECTRO_Label->Top() + 3 * VISUSPECTRO_Label->Height());
        // Centrer is greyed when FENETRE1_I is 4096.
        if (FENETRE1_I == 4096)
            CENTRER_Label->setEnabled(false);
        entete(CONTENU_Label, u" Echelle des contenus "_s);
        CONTENU_Label->Move(centreSous(VISUSPECTRO_Label, CONTENU_Label->Width()),
                            CENTRER_Label->Top() + 1.2 * CENTRER_Label->Height());
        entete(CONTENU_P_Label, u" + "_s);
        CONTENU_P_Label->Move(CONTENU_Label->Left() + CONTENU_Label->Width(), CONTENU_Label->Top());
        entete(CONTENU_M_Label, u" - "_s);
        // Giving " - " the width of " + " and placing it left of the heading makes the two buttons
        // frame the heading symmetrically.
        CONTENU_M_Label->setWidth(CONTENU_P_Label->Width());
        CONTENU_M_Label->Move(CONTENU_Label->Left() - CONTENU_M_Label->Width(), CONTENU_Label->Top());
        entete(NBCANAUX_Label, u" Nombre de canaux en visualisation "_s);
        NBCANAUX_Label->Move(centreSous(VISUSPECTRO_Label, NBCANAUX_Label->Width()),
                             CONTENU_Label->Top() + 1.2 * CONTENU_Label->Height());
        // The list keeps its font family and takes the command size, so its rows match the
        // headings.
        NBCANAUX_List->setFont(NBCANAUX_List->FontName(), tailleCommandes_);
        listeSous(NBCANAUX_List, NBCANAUX_Label);
        break;
    }
    }

    // 5. The information group: heading 3 rows under " Informations " on
    // screens 1 to 3, 2 rows on the others, kept one heading height inside
    // the screen's right edge.
    entete(Label36, u" Choix de l'information "_s);
    const int rangs = ecran <= 3 ? 3 : 2;
    Label36->Move(centreSous(INFORMATIONS_Label, Label36->Width()),
                  INFORMATIONS_Label->Top() + rangs * INFORMATIONS_Label->Height());
    // Example: a width of 12000, a heading 3000 wide and 300 high, placed at 9500, gives a right
    // edge of 12500 > 11700, so the heading moves to 8700.
    if (static_cast<float>(Label36->Left() + Label36->Width()) > static_cast<float>(Width() - Label36->Height()))
        Label36->setLeft(Width() - Label36->Width() - Label36->Height());
    listeSous(INFORMATIONS2_List, Label36);
    // The information heading and list stay hidden until INFORMATIONS_Label is pointed at.
    cacher({Label36, INFORMATIONS2_List});
}

// Heading X with " Variation " and " Action " under it, each with " - " on
// its left and " + " on its right, the four buttons of one width.
void MIRTALE::BLOC_REGLAGE(zc::Label *X, zc::Label *V, zc::Label *plusV, zc::Label *moinsV, zc::Label *A,
                           zc::Label *plusA, zc::Label *moinsA)
{
    // Sets only the font and caption; the visibility of the block's labels is not changed here.
    auto legende = [this](zc::Label *l, const QString &t) {
        l->setFontSize(tailleCommandes_);
        l->setCaption(t);
    };
    legende(V, u" Variation "_s);
    // Variation is centred under X, a tenth of X's height below it, and " + " and " - " touch its
    // right and left edges.
    V->Move(centreSous(X, V->Width()), X->Top() + 1.1 * X->Height());
    legende(plusV, u" + "_s);
    plusV->Move(V->Left() + V->Width(), V->Top());
    legende(moinsV, u" - "_s);
    moinsV->setWidth(plusV->Width());
    moinsV->Move(V->Left() - moinsV->Width(), V->Top());
    legende(A, u" Action "_s);
    // Action takes Variation's left edge and width, so the buttons of the two lines fall in the
    // same two columns.
    A->Move(V->Left(), V->Top() + 1.1 * V->Height(), V->Width(), A->Height());
    legende(plusA, u" + "_s);
    // plusA copies plusV's width and moinsA copies plusA's, which gives the four buttons one
    // width.
    plusA->Move(A->Left() + A->Width(), A->Top(), plusV->Width(), plusA->Height());
    legende(moinsA, u" - "_s);
    moinsA->setWidth(plusA->Width());
    moinsA->Move(A->Left() - moinsA->Width(), A->Top());
}

// ---------------------------------------------------------------- emptying

void MIRTALE::COMMANDES_EFFACE()
{
    // Empties the command area for a panel: the row itself, then every open menu; unlike
    // EFFACE_COM, this also hides the row commands and does not test for a running acquisition.
    cacher({DETEC_ALPHA, COLLECTIONS, RAYON, PREAMPL, CONSTANTE, AMPLIF, CAD_Label, INFORMATIONS_Label,
            REGLAGES_Label, PZ_GAIN_Label, IMPULSION_label, STOCK_Label, ARRET_Label, EFFACER_Label,
            SPECTRO_Label, VISUSPECTRO_Label, ETALON_Label, BIBLIO_Label, MESURE_Label});
    cacher({TAUXINTER, TAUXINTER_List, SOURCES, SOURCES2_List, GENERAT, CYCLIQUE, ALEATOIRE, ENERGENE,
            ENERGENE_List});
    cacher({CONSTANTE_label, CONSTANTE_List, Label36, INFORMATIONS2_List});
    cacher({INTEGR_Label, INTEGR_List, DERIV_Label, DERIV_List, POLEZERO_Label, REJET_Label, GAIN_Label});
    cacher({CENTRER_Label, CONTENU_Label, CONTENU_M_Label, CONTENU_P_Label, NBCANAUX_Label, NBCANAUX_List});
    cacher({ANNULER_Label});
}

// Closes every menu and panel that pointing can open, while leaving the command row in place.
void MIRTALE::EFFACE_COM()
{
    // Nothing closes while an acquisition runs.
    if (estVisible(ARRET_Label))
        return;
    cacherRayonnements();
    cacher({CONSTANTE_label, CONSTANTE_List});
    cacherInformations();
    cacher({SYNOPTIQUE_Image});
    // While DISK_0 shows, the cancel label stays with it.
    if (!estVisible(DISK_0))
        cacher({ANNULER_Label});
    cacher({POLEZERO_Label, Label37, Label38, Label39, Label40, Label41, Label42});
    cacher({GAIN_Label, Label43, Label44, Label45, Label46, Label47, Label48});
    cacher({ECHELLE_Label, OSCILLOSCOPE_List, REJET_Label, Label52, Label53, Label49, Label51, Label50});
    cacher({INTEGR_Label, INTEGR_List, DERIV_Label, DERIV_List});
    cacher({VISU_PRE_Label, VISU_INTEG_Label, VISU_DERIV_Label, VISUPZ_Label});
    cacher({PREAMPLI_M_Label, PREAMPLI_P_Label, INTEGR_M_Label, INTEGR_P_Label, DERIV_M_Label, DERIV_P_Label,
            PZ_M_Label, PZ_P_Label});
    cacherOptionsSpectre();
}

// isVisibleTo the parent tells whether the widget is shown within its parent, whatever the state
// of the window itself.
bool MIRTALE::estVisible(const QWidget *w) { return w->isVisibleTo(w->parentWidget()); }

void MIRTALE::cacherRayonnements()
{
    cacher({TAUXINTER, TAUXINTER_List, SOURCES, SOURCES2_List, GENERAT, CYCLIQUE, ALEATOIRE, ENERGENE,
            ENERGENE_List});
}

void MIRTALE::cacherInformations() { cacher({Label36, INFORMATIONS2_List}); }

void MIRTALE::cacherOptionsSpectre()
{
    cacher({CENTRER_Label, CONTENU_Label, CONTENU_M_Label, CONTENU_P_Label, NBCANAUX_Label, NBCANAUX_List});
}

// ---------------------------------------------------------------- pointing

void MIRTALE::Form_MouseDown(int, int, double, double)
{
    // A click on the form closes the open menus only when no acquisition is running.
    if (!estVisible(ARRET_Label))
        EFFACE_COM();
}

// Pointing at the title bar, the detector command or the preamplifier command closes everything
// that is open.
void MIRTALE::Picture1_MouseMove(int, int, double, double) { EFFACE_COM(); }
void MIRTALE::DETEC_ALPHA_MouseMove(int, int, double, double) { EFFACE_COM(); }
void MIRTALE::PREAMPL_MouseMove(int, int, double, double) { EFFACE_COM(); }

void MIRTALE::AMPLIF_MouseMove(int, int, double, double)
{
    // These hides come before EFFACE_COM and still apply when it returns early during a run; the
    // cancel label goes here even while DISK_0 shows.
    cacher({ANNULER_Label, Label36, POLEZERO_Label, ECHELLE_Label, OSCILLOSCOPE_List, GAIN_Label,
            CONSTANTE_label, CONSTANTE_List, SYNOPTIQUE_Image, DERIV_Label, DERIV_List});
    EFFACE_COM();
}

void MIRTALE::IMPULSION_label_MouseMove(int, int, double, double)
{
    EFFACE_COM();
    // Opens the pulse choice after the others have closed.
    montrer({Label49, Label51, Label50});
}

void MIRTALE::RAYON_MouseMove(int, int, double, double)
{
    // Pointing again while the choices are open keeps an open source list
    // or generator choice as it is.
    if (!estVisible(TAUXINTER))
        EFFACE_COM();
    // The source list and the generator choices are not shown here; pointing at SOURCES or GENERAT
    // opens them.
    montrer({TAUXINTER, TAUXINTER_List, SOURCES, GENERAT});
}

void MIRTALE::SOURCES_MouseMove(int, int, double, double)
{
    // The source list and the generator choices exclude each other: opening one closes the other.
    montrer({SOURCES2_List});
    cacher({CONSTANTE_List, CYCLIQUE, ALEATOIRE, ENERGENE, ENERGENE_List});
}

void MIRTALE::GENERAT_MouseMove(int, int, double, double)
{
    // The energy list opens only when ENERGENE itself is pointed at.
    montrer({ENERGENE, CYCLIQUE, ALEATOIRE});
    cacher({SOURCES2_List});
}

void MIRTALE::ENERGENE_MouseMove(int, int, double, double) { montrer({ENERGENE_List}); }

void MIRTALE::CONSTANTE_MouseMove(int, int, double, double)
{
    // Opens the decay list and closes the information menu and the synoptic picture, which share
    // its area.
    cacher({INFORMATIONS2_List, Label36, SYNOPTIQUE_Image});
    montrer({CONSTANTE_label, CONSTANTE_List});
}

void MIRTALE::REGLAGES_Label_MouseMove(int, int, double, double)
{
    // On screens other than 3 and 4, pointing here only closes these two controls.
    cacher({INFORMATIONS2_List, Label49});
    // A panel already open is not laid out again.
    if (ECRAN_I == 4 && !estVisible(ECHELLE_Label))
        REGLAGE_4();
    else if (ECRAN_I == 3 && !estVisible(VISU_PRE_Label))
        REGLAGES_ampli();
}

void MIRTALE::PZ_GAIN_Label_MouseMove(int, int, double, double)
{
    // As with AMPLIF, these hides take effect even while a run keeps EFFACE_COM from closing
    // anything, and they remove the cancel label whatever DISK_0 shows.
    cacher({ANNULER_Label, PREAMPLI_M_Label, PREAMPLI_P_Label, INTEGR_M_Label, INTEGR_P_Label, DERIV_M_Label,
            DERIV_P_Label, PZ_M_Label, PZ_P_Label});
    cacher({INTEGR_Label, INTEGR_List, DERIV_Label, DERIV_List, POLEZERO_Label, Label37, Label38, Label39,
            Label40});
    cacher({VISU_PRE_Label, VISU_INTEG_Label, VISU_DERIV_Label, VISUPZ_Label, Label36});
    cacherRayonnements();
    cacherOptionsSpectre();
    cacher({SYNOPTIQUE_Image});
    EFFACE_COM();
}

void MIRTALE::CAD_Label_MouseMove(int, int, double, double)
{
    // Screen 4 is the converter screen, where pointing at its own command closes everything.
    if (ECRAN_I == 4) {
        EFFACE_COM();
        return;
    }
    // On the other screens, only the menus and the converter-related panels close; the amplifier
    // settings stay open.
    cacherRayonnements();
    cacherInformations();
    cacherOptionsSpectre();
    cacher({ANNULER_Label, SYNOPTIQUE_Image, POLEZERO_Label, ECHELLE_Label, OSCILLOSCOPE_List});
}

// The commands of the spectrum screens close the menus and the options.
void MIRTALE::fermerMenusSpectre(bool annuler)
{
    // The cancel label is kept only when the caller passes false.
    if (annuler)
        cacher({ANNULER_Label});
    cacherRayonnements();
    cacherInformations();
    cacherOptionsSpectre();
    cacher({SYNOPTIQUE_Image});
}

void MIRTALE::SPECTRO_Label_MouseMove(int, int, double, double) { fermerMenusSpectre(true); }
void MIRTALE::STOCK_Label_MouseMove(int, int, double, double) { fermerMenusSpectre(true); }
void MIRTALE::ETALON_Label_MouseMove(int, int, double, double) { fermerMenusSpectre(true); }
void MIRTALE::BIBLIO_Label_MouseMove(int, int, double, double) { fermerMenusSpectre(true); }
void MIRTALE::MESURE_Label_MouseMove(int, int, double, double) { fermerMenusSpectre(true); }
// Effacer keeps the cancel label, which its click hides itself.
void MIRTALE::EFFACER_Label_MouseMove(int, int, double, double) { fermerMenusSpectre(false); }

void MIRTALE::ARRET_Label_MouseMove(int, int, double, double)
{
    // The stop command closes only the menus, leaving the cancel label and the synoptic picture as
    // they are.
    cacherRayonnements();
    cacherInformations();
    cacherOptionsSpectre();
}

// Pressing or releasing in these lists removes the cancel label.
void MIRTALE::CONSTANTE_List_MouseDown(int, int, double, double) { cacher({ANNULER_Label}); }
void MIRTALE::CONSTANTE_List_MouseUp(int, int, double, double) { cacher({ANNULER_Label}); }
void MIRTALE::TAUXINTER_List_MouseDown(int, int, double, double) { cacher({ANNULER_Label}); }
void MIRTALE::TAUXINTER_List_MouseUp(int, int, double, double) { cacher({ANNULER_Label}); }
void MIRTALE::ENERGENE_List_MouseDown(int, int, double, double) { cacher({ANNULER_Label}); }
void MIRTALE::DERIV_List_MouseDown(int, int, double, double) {}
