// The energy calibration panel: its controls with their captions, colours
// and tooltips, laid out at start-up from the command size so that the panel
// fits its content on any screen, centred under the command row and hidden.
#include "MIRTALE.h"
#include "Couleurs.h"

using namespace Qt::Literals::StringLiterals;
using namespace couleurs;

namespace {

// The one font face every control of the panel is created with; the layout later changes only the
// sizes, keeping this face and the bold setting.
const QString POLICE = u"MS Sans Serif"_s;

} // namespace

// Creates every control of the panel as a child of ETALONNAGE_0, with its caption, colours and
// tooltip, but gives none a place or size. disposerPanneauEtalonnage does that, so it must run
// after this.
void MIRTALE::creerPanneauEtalonnage()
{
    // The panel must exist before any helper runs, since each control is parented to it. Its pink
    // back colour is the same as the title label's.
    ETALONNAGE_0 = new zc::PictureBox(this);
    ETALONNAGE_0->setBackColor(ROSE);
    ETALONNAGE_0->setVisible(false);

    // Labels: caption, text on back colour, bordered, centred, tooltip.
    auto etiquette = [this](const QString &legende, const QColor &texte, const QColor &fond, bool bord,
                            bool centre, const QString &bulle = QString()) {
        auto *l = new zc::Label(ETALONNAGE_0);
        l->setFont(POLICE, 8.25, true);
        l->setForeColor(texte);
        l->setBackColor(fond);
        l->setBorder(bord);
        l->setAlignment(centre ? zc::Align::Center : zc::Align::Left);
        // With auto-size on, a label's width follows its caption and font. The layout relies on
        // this whenever it reads Width() after changing either.
        l->setAutoSize(true);
        l->setCaption(legende);
        l->setToolTip(bulle);
        return l;
    };
    // The tooltip shared by the four value lists; the index list gets its own text.
    const QString choisir = u" Cliquez pour sélectionner le couple "_s;
    auto liste = [this](const QColor &texte, const QColor &fond, const QString &bulle) {
        auto *l = new zc::ListBox(ETALONNAGE_0);
        l->setFont(POLICE, 8.25, true);
        l->setForeColor(texte);
        l->setBackColor(fond);
        // With eliding off, a value wider than its column is clipped instead of being shortened
        // with an ellipsis.
        l->setTextElideMode(Qt::ElideNone);
        l->setToolTip(bulle);
        return l;
    };
    auto boite = [this](const QString &texte, const QString &bulle) {
        auto *t = new zc::TextBox(ETALONNAGE_0);
        t->setFont(POLICE, 8.25, true);
        t->setForeColor(NOIR);
        t->setBackColor(MAUVE_CLAIR);
        // A borderless box on the lilac back colour of the captions beside it, so that caption and
        // box read as one field.
        t->setBorder(false);
        t->setText(texte);
        t->setToolTip(bulle);
        return t;
    };

    ETALON_00 = etiquette(u"Etalonnage"_s, BLEU, ROSE, false, true);
    ETALON_01 = etiquette(u" Entrée des données "_s, NOIR, GRIS, true, true);
    ETALON_08 = etiquette(u"   Couple(s)  Canal - Energie   "_s, NOIR, GRIS, true, true);
    ETALON_24 = etiquette(u"    Energies liées à la droite    "_s, NOIR, GRIS, true, true);
    ETALON_09 = etiquette(u" Indice "_s, NOIR, GRIS, true, true, u" Indice du couple "_s);
    ETALON_11 = etiquette(u"    Canal    "_s, NOIR, GRIS, true, true, u" Canal ou mesure de la position "_s);
    ETALON_10 = etiquette(u"Energie"_s, NOIR, GRIS, true, true, u" Energie en KeV "_s);
    ETALON_12 = etiquette(u" Energie calculée "_s, NOIR, GRIS, true, true,
                          u" Energie calculée en utilisant les paramètres de la droite "_s);
    ETALON_17 = etiquette(u" Différence "_s, NOIR, GRIS, true, true,
                          u" Ecart entre l'énergie étalon  et l'énergie calculée "_s);
    ETALON_INDICE = liste(BLEU, JAUNE, u" Cliquez pour selectionner le couple "_s);
    ETALON_List2 = liste(BLEU, MAUVE_CLAIR, choisir);
    ETALON_List3 = liste(BLEU, MAUVE_CLAIR, choisir);
    ETALON_List4 = liste(NOIR, CYAN, choisir);
    ETALON_List5 = liste(NOIR, CYAN, choisir);
    // Sample captions like this one, and those holding 1234.56, give the layout a width to measure
    // before any real value is shown.
    INDICE_Label = etiquette(u"  Indice = 10 "_s, NOIR, JAUNE, true, true);
    ETALON_02 = etiquette(u"  Canal étalon  "_s, BLEU, MAUVE_CLAIR, true, true,
                          u" Cliquez pour sélectionner l'entrée de la valeur du Cé "_s);
    ETALON_CANAL_1_Label = etiquette(u" Ce = 1234.56 "_s, NOIR, MAUVE_CLAIR, false, false);
    // Starting text only: the layout empties the box once its size is set.
    ETALON_CANAL_1 = boite(u"3854.25"_s, u" Entrez la valeur du canal ou cliquez sur Mesurer "_s);
    ETALON_MESURER = etiquette(u"  MESURER  "_s, NOIR, MAUVE_CLAIR, true, true, u" Cliquez pour accéder au Spectre "_s);
    ETALON_04 = etiquette(u" Energie étalon "_s, BLEU, MAUVE_CLAIR, true, true,
                          u" Cliquez pour entrer la valeur de l'énergie "_s);
    ETAL_ENERGIE_E_Label = etiquette(u"  Eé = 1234.56 keV "_s, NOIR, MAUVE_CLAIR, false, true);
    ETALON_ENERGIE_E = boite(u" 4500.33"_s, u" Entrez la valeur de l'énergie ou cliquer sur BIBLIOTHEQUE "_s);
    ETALON_06 = etiquette(u"keV"_s, NOIR, MAUVE_CLAIR, false, false);
    ETALON_TABLE = etiquette(u"  BIBLIOTHEQUE "_s, NOIR, MAUVE_CLAIR, true, true, u" Cliquez pour accéder à la Bibliothèque "_s);
    ETALON_VALIDER = etiquette(u"  ENREGISTRER  "_s, BLANC, NOIR, true, true, u" Cliquez pour enregistrer les données "_s);
    ETALON_PASUTIL = etiquette(u"Ne pas utiliser un couple"_s, BLANC, MAGENTA, true, true,
                               u" Cliquez pour choisir le couple à ne pas utiliser pour l'étalonnage "_s);
    ETALON_REUTIL = etiquette(u"Réutiliser un couple"_s, BLEU, VERT, true, true,
                              u" Cliquez pour choisir le couple à réutiliser pour l'étalonnage "_s);
    ETALON_MODIF = etiquette(u"Modifier un couple"_s, BLANC, BLEU, false, true,
                             u" Cliquez pour choisir le couple à modifier "_s);
    ETALON_EFF = etiquette(u"Effacer un couple"_s, BLANC, ROUGE, true, true,
                           u" Cliquez pour choisir le couple à effacer "_s);
    ETALON_SORTIR = etiquette(u" SORTIR sans étalonnage "_s, BLEU, VERT, true, true,
                              u" Cliquez pour sortir sans utiliser l'étalonnage "_s);
    ETALON_ANNULER = etiquette(u" ANNULER l'action "_s, NOIR, VERT, true, true, u" Cliquez pour Annuler l'action  "_s);
    ETALON_UTIL = etiquette(u" UTILISER l'étalonnage "_s, BLEU, VERT, true, true,
                            u" Cliquez pour utiliser l'étalonnage "_s);
    // The captions of ETALON_20 to ETALON_23 are replaced while the panel is laid out.
    ETALON_20 = etiquette(u" Pente = 0.123 kev/c "_s, NOIR, CYAN, false, false,
                          u" Pente de la droite en utilisant la méthode des moindres carrés  "_s);
    ETALON_21 = etiquette(u" Origine = 56.222 keV "_s, NOIR, CYAN, false, false,
                          u" Origine de la droite en utiliant la méthode des moindres carrés "_s);
    ETALON_22 = etiquette(u" Sigma =1.234 "_s, NOIR, CYAN, false, false, u" Ecart type lié à la droite "_s);
    ETALON_23 = etiquette(u" r² = 0.999999999 "_s, NOIR, CYAN, false, false,
                          u" Test statistique lié au coefficient de corrélation "_s);
}

// Every place derives from label sizes read after the font size is set. So each cf call must come
// before the Move that reads that label's Width() or Height(). The heading row sets the panel's
// width and the bottom line its height.
void MIRTALE::disposerPanneauEtalonnage()
{
    // CF is the command font size and hF the vertical gap unit. The title alone is sized from the
    // screen scale instead.
    const double CF = tailleCommandes_;
    const double hF = FIN->Height();
    const double titre = 16 * ECHELLEY_S;
    auto cf = [CF](zc::Label *l) { l->setFontSize(CF); };
    auto droite = [](const zc::Label *l) { return l->Left() + l->Width(); };
    // A label given a width of its own keeps it whatever its caption.
    auto largeur = [](zc::Label *l, double w) {
        // Auto-size goes off first; otherwise the next caption or font change would resize the
        // label again.
        l->setAutoSize(false);
        l->setWidth(w);
    };

    // 1 to 8. The title and the three headings across the top; the panel
    // as wide as them and one heading height more.
    ETALON_00->setFontSize(titre);
    // The title is placed here only so its height can give the headings' top; its final width is
    // set once the panel width is known.
    ETALON_00->Move(0, 0);
    cf(ETALON_01);
    // The left indent equals the label's own height, so margins grow with the font.
    ETALON_01->Move(ETALON_01->Height(), ETALON_00->Height());
    ETALON_01->setVisible(true);
    cf(ETALON_08);
    ETALON_08->Move(droite(ETALON_01) + ETALON_01->Height(), ETALON_01->Top());
    cf(ETALON_24);
    ETALON_24->Move(droite(ETALON_08) + ETALON_01->Height(), ETALON_01->Top());
    cf(ETALON_09);
    // Each row sits 1.1 heading heights under the one above, leaving a tenth of a height between
    // them.
    ETALON_09->Move(ETALON_08->Left(), ETALON_08->Top() + 1.1 * ETALON_08->Height());
    cf(ETALON_11);
    ETALON_11->Move(ETALON_08->Left() + ETALON_09->Width(), ETALON_09->Top());
    cf(ETALON_10);
    ETALON_10->Move(droite(ETALON_11), ETALON_08->Top() + 1.1 * ETALON_08->Height());
    // Energie is stretched so that Indice, Canal and Energie together span the couples heading.
    // For example, a heading ending at 400 and Canal ending at 250 give Energie a width of 150.
    largeur(ETALON_10, droite(ETALON_08) - droite(ETALON_11));
    // The right margin equals one heading height, matching the left indent of ETALON_01.
    const double largeurPanneau = droite(ETALON_24) + ETALON_24->Height();
    ETALONNAGE_0->setWidth(largeurPanneau);
    ETALON_00->setFontSize(titre);
    // Given the panel's full width, the centred title caption sits over the middle of the panel.
    largeur(ETALON_00, largeurPanneau);
    ETALON_00->Move(0, 0);

    // 9 to 15. The five lists of couples under their headings.
    auto listeSous = [CF](zc::ListBox *l, const zc::Label *entete, double gauche, double w, double h) {
        // Only the size changes; the face and bold setting are read back from the list.
        l->setFont(l->FontName(), CF, l->FontBold());
        l->Move(gauche, entete->Top() + 1.1 * entete->Height(), w, h);
    };
    // Only the index list gets an explicit height. The other lists reuse the height it actually
    // took, so all five bottoms line up.
    listeSous(ETALON_INDICE, ETALON_09, ETALON_09->Left(), ETALON_09->Width(), 2670 * ECHELLEY_S);
    const double hListe = ETALON_INDICE->Height();
    listeSous(ETALON_List2, ETALON_11, ETALON_11->Left(), ETALON_11->Width(), hListe);
    cf(ETALON_17);
    // Différence is right-aligned under the end of the right heading. Energie calculée then fills
    // the rest, so the two together span ETALON_24.
    ETALON_17->Move(droite(ETALON_24) - ETALON_17->Width(), ETALON_24->Top() + 1.1 * ETALON_24->Height());
    cf(ETALON_12);
    ETALON_12->Move(ETALON_24->Left(), ETALON_17->Top());
    largeur(ETALON_12, ETALON_24->Width() - ETALON_17->Width());
    // The top comes from ETALON_11, which shares Energie's top.
    listeSous(ETALON_List3, ETALON_11, ETALON_10->Left(), ETALON_10->Width(), hListe);
    listeSous(ETALON_List4, ETALON_12, ETALON_24->Left(), ETALON_12->Width(), hListe);
    listeSous(ETALON_List5, ETALON_12, ETALON_17->Left(), ETALON_17->Width(), hListe);

    // 16 to 19. The four couple actions, as wide as the couples' heading,
    // 1.5 label heights apart under the lists.
    cf(ETALON_PASUTIL);
    largeur(ETALON_PASUTIL, ETALON_08->Width());
    // The first action starts one of its own heights below the bottom of the lists.
    ETALON_PASUTIL->Move(ETALON_INDICE->Left(),
                         ETALON_INDICE->Top() + ETALON_INDICE->Height() + ETALON_PASUTIL->Height());
    // avant is the label just placed; each next action goes 1.5 of its heights lower.
    zc::Label *avant = ETALON_PASUTIL;
    for (zc::Label *l : {ETALON_REUTIL, ETALON_MODIF, ETALON_EFF}) {
        cf(l);
        largeur(l, ETALON_08->Width());
        l->Move(ETALON_INDICE->Left(), avant->Top() + 1.5 * avant->Height());
        avant = l;
    }
    // The actions are hidden, but the bottom line and the result labels are still placed from
    // their positions.
    for (zc::Label *l : {ETALON_PASUTIL, ETALON_REUTIL, ETALON_MODIF, ETALON_EFF})
        l->setVisible(false);

    // 20 to 23. The bottom line: leave, cancel halfway, use; the panel's
    // height, and its place two quit-label heights under the message band.
    cf(ETALON_SORTIR);
    ETALON_SORTIR->Move(ETALON_SORTIR->Height(), ETALON_EFF->Top() + 1.5 * ETALON_EFF->Height());
    ETALON_SORTIR->setVisible(true);
    cf(ETALON_UTIL);
    // UTILISER is right-aligned, keeping a margin of its own height.
    ETALON_UTIL->Move(largeurPanneau - ETALON_UTIL->Width() - ETALON_UTIL->Height(),
                      ETALON_EFF->Top() + 1.5 * ETALON_EFF->Height());
    cf(ETALON_ANNULER);
    const double R = droite(ETALON_SORTIR);
    // ANNULER is centred in the gap between SORTIR and UTILISER. For example, R = 200, UTILISER's
    // left = 600 and a width of 100 give a left of 350.
    ETALON_ANNULER->Move(R + (ETALON_UTIL->Left() - R - ETALON_ANNULER->Width()) / 2, ETALON_SORTIR->Top());
    // The height leaves one ANNULER height free below the bottom line.
    ETALONNAGE_0->setHeight(ETALON_ANNULER->Top() + 2 * ETALON_ANNULER->Height());
    // The panel is centred across the window and starts two FIN heights under the bottom of
    // REPERE_HAUT.
    ETALONNAGE_0->Move((Width() - largeurPanneau) / 2, REPERE_HAUT->Top() + REPERE_HAUT->Height() + 2 * hF);

    // 24 to 32. The left column, centred in the room left of the couples.
    const double colonne = ETALON_08->Left();
    // Centres a label between 0 and the couples heading's left. For example, colonne = 300 and a
    // width of 100 give a left of 100.
    auto centrer = [colonne](zc::Label *l, double haut) { l->Move((colonne - l->Width()) / 2, haut); };
    cf(INDICE_Label);
    centrer(INDICE_Label, ETALON_01->Top() + 1.5 * ETALON_01->Height());
    INDICE_Label->setVisible(true);
    cf(ETALON_02);
    centrer(ETALON_02, INDICE_Label->Top() + 2 * INDICE_Label->Height());
    ETALON_02->setVisible(true);

    // The channel entry: its label sized on a sample value, the box on the
    // value alone, then the label shows " Cé = ".
    ETALON_CANAL_1_Label->setCaption(u" Ce = 1234.56  "_s);
    cf(ETALON_CANAL_1_Label);
    centrer(ETALON_CANAL_1_Label, ETALON_02->Top() + 1.5 * hF);
    ETALON_CANAL_1_Label->setVisible(false);
    ETALON_CANAL_1->setFont(ETALON_CANAL_1->FontName(), CF, ETALON_CANAL_1->FontBold());
    // The box takes the label's height so both share one line.
    ETALON_CANAL_1->setHeight(ETALON_CANAL_1_Label->Height());
    ETALON_CANAL_1_Label->setCaption(u"1234.56  "_s);
    ETALON_CANAL_1->setWidth(ETALON_CANAL_1_Label->Width());
    ETALON_CANAL_1->setTop(ETALON_02->Top() + 1.5 * hF);
    ETALON_CANAL_1_Label->setCaption(u" Cé = "_s);
    ETALON_CANAL_1->setLeft(droite(ETALON_CANAL_1_Label));
    // The box starts empty and hidden.
    ETALON_CANAL_1->setText(QString());
    ETALON_CANAL_1->setVisible(false);

    cf(ETALON_MESURER);
    centrer(ETALON_MESURER, ETALON_CANAL_1->Top() + 1.5 * hF);
    ETALON_MESURER->setVisible(false);
    cf(ETALON_04);
    centrer(ETALON_04, ETALON_MESURER->Top() + 3 * hF);
    ETALON_04->setVisible(true);

    // The energy row " Eé = " [box] " keV ", centred as one.
    cf(ETAL_ENERGIE_E_Label);
    // The sample caption here only measures a width for the box.
    ETAL_ENERGIE_E_Label->setCaption(u"1234.56"_s);
    ETALON_ENERGIE_E->setFont(ETALON_ENERGIE_E->FontName(), CF, ETALON_ENERGIE_E->FontBold());
    ETALON_ENERGIE_E->setText(u"1234.56"_s);
    ETALON_ENERGIE_E->setWidth(ETAL_ENERGIE_E_Label->Width());
    ETAL_ENERGIE_E_Label->setCaption(u" Eé ="_s);
    cf(ETALON_06);
    ETALON_06->setCaption(u" keV "_s);
    // The three parts are centred as one. For example, colonne = 300 and widths of 40, 80 and 30
    // give a left of 75.
    ETAL_ENERGIE_E_Label->setLeft(
        (colonne - ETAL_ENERGIE_E_Label->Width() - ETALON_ENERGIE_E->Width() - ETALON_06->Width()) / 2);
    ETALON_ENERGIE_E->setLeft(droite(ETAL_ENERGIE_E_Label));
    ETALON_06->setLeft(ETALON_ENERGIE_E->Left() + ETALON_ENERGIE_E->Width());
    ETAL_ENERGIE_E_Label->setTop(ETALON_04->Top() + 1.5 * hF);
    ETALON_ENERGIE_E->setTop(ETAL_ENERGIE_E_Label->Top());
    ETALON_06->setTop(ETAL_ENERGIE_E_Label->Top());
    ETALON_ENERGIE_E->setHeight(ETAL_ENERGIE_E_Label->Height());
    ETALON_06->setHeight(ETAL_ENERGIE_E_Label->Height());
    // The final caption is set after all positions are computed, so the box and keV are not moved
    // to follow it.
    ETAL_ENERGIE_E_Label->setCaption(u" Eé = "_s);
    ETALON_ENERGIE_E->setText(QString());

    cf(ETALON_TABLE);
    centrer(ETALON_TABLE, ETALON_ENERGIE_E->Top() + 1.5 * hF);
    ETALON_TABLE->setVisible(true);
    cf(ETALON_VALIDER);
    centrer(ETALON_VALIDER, ETALON_TABLE->Top() + 3 * hF);
    ETALON_VALIDER->setVisible(true);

    // 33 to 36. The results of the line, right-aligned on the differences
    // while they show their short captions.
    cf(ETALON_20);
    // Measured with the short caption, the label ends exactly at the left of List5. For example,
    // List5 at 500 and a width of 60 give a left of 440. The longer caption set next keeps that
    // left.
    ETALON_20->setCaption(u" Pente ="_s);
    ETALON_20->setLeft(ETALON_List5->Left() - ETALON_20->Width());
    ETALON_20->setCaption(u" Pente = 1.25 keV/c "_s);
    ETALON_20->setTop(ETALON_PASUTIL->Top());
    cf(ETALON_21);
    ETALON_21->setCaption(u" Origine ="_s);
    // ETALON_21 keeps its short caption, so it ends at List5's left.
    ETALON_21->Move(ETALON_List5->Left() - ETALON_21->Width(), ETALON_REUTIL->Top());
    cf(ETALON_23);
    ETALON_23->setCaption(u" r² = 0.999999999 "_s);
    // Placed with the long caption, r² ends at List5's right. The short caption then keeps the
    // same left.
    ETALON_23->Move(ETALON_List5->Left() + ETALON_List5->Width() - ETALON_23->Width(), ETALON_EFF->Top());
    ETALON_23->setCaption(u" r² ="_s);
    cf(ETALON_22);
    ETALON_22->setCaption(u" Sigma ="_s);
    // Sigma ends where the short r² caption ends.
    ETALON_22->Move(droite(ETALON_23) - ETALON_22->Width(), ETALON_MODIF->Top());
    for (zc::Label *l : {ETALON_20, ETALON_21, ETALON_22, ETALON_23})
        l->setVisible(false);

    // 37.
    ETALONNAGE_0->setVisible(false);
}
