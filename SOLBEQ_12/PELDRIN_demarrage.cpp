// Start-up of the window: layout units from the screen, the title bar, the
// command font, the choice lists and their headings, the page overlay, the
// error panel and the defaults; then the first pulse series. And the quit
// label.
#include "PELDRIN.h"
#include "Mesures.h"

#include "Fitting.h"
#include "Numbers.h"
#include "Program.h"
#include "Twips.h"

#include <QStringList>
#include <cmath>

// Q_INIT_RESOURCE cannot be used inside a namespace, so it sits in a plain static function. It
// registers the solbeq resources so that the ":/solbeq/" paths resolve.
static void initialiserRessources() { Q_INIT_RESOURCE(solbeq); }

namespace {

const QString POLICE = QStringLiteral("Microsoft Sans Serif");
const double POLICE_FENETRE = 10.2; // the window's design font size
// The two tooltips differ only by a leading blank. BLANCS gets BLANCS_BULLE in the constructor,
// while Form_Load gives PAGE_BULLE to Picture2, the thirty lines and TEMPS_RES.
const QString PAGE_BULLE = QStringLiteral("Cliquez sur cette page pour en sortir ");
const QString BLANCS_BULLE = QStringLiteral(" Cliquez sur cette page pour en sortir ");

// The rows of the choice lists, as the lists show them.
static const QStringList LIGNES_TR = {
    QStringLiteral("             5       "),
    QStringLiteral("           10     "),
    QStringLiteral("           15     "),
    QStringLiteral("           20     "),
    QStringLiteral("           30     "),
    QStringLiteral("           40     "),
    QStringLiteral("           50     "),
    QStringLiteral("           75     "),
    QStringLiteral("         100     "),
    QStringLiteral("         125     "),
    QStringLiteral("         150     "),
    QStringLiteral("         175     "),
    QStringLiteral("         200     "),
    QStringLiteral("         300     "),
    QStringLiteral("         400     "),
    QStringLiteral("         500     "),
    QStringLiteral("       1000     "),
    QStringLiteral("  TR1 = ?  "),
    QStringLiteral("  TR2 = ?  "),
};

// There are twenty rows, and Form_Load shows nine at a time. It selects row 4, the 4000 row, which
// matches the default ACTIV_I of 40 printed in the counting title as 40 × 100.
static const QStringList LIGNES_TAUX = {
    QStringLiteral("              500         "),
    QStringLiteral("            1000     "),
    QStringLiteral("            2000    "),
    QStringLiteral("            3000     "),
    QStringLiteral("            4000     "),
    QStringLiteral("            5000     "),
    QStringLiteral("            6000     "),
    QStringLiteral("            7000   "),
    QStringLiteral("            8000     "),
    QStringLiteral("            9000     "),
    QStringLiteral("          10000    "),
    QStringLiteral("          15000     "),
    QStringLiteral("          20000    "),
    QStringLiteral("          25000     "),
    QStringLiteral("          30000     "),
    QStringLiteral("    Source S1 "),
    QStringLiteral("    Source S2 "),
    QStringLiteral("        S1 + S2  "),
    QStringLiteral("     int/s 1 = ?    "),
    QStringLiteral("     int/s 2 = ?    "),
};

// There are three rows, and the type list is made exactly three row heights tall, so all of them
// show.
static const QStringList LIGNES_TYPE = {
    QStringLiteral(" Sans T.R.    "),
    QStringLiteral(" T.R. de type FIXE "),
    QStringLiteral(" T.R. de type RECONDUCTIBLE  "),
};

// These seven rows follow the order of DUREES in the counting code. DUREE_List_Click maps a row
// index straight to a duration, so adding, removing or reordering a row here must be mirrored
// there.
static const QStringList LIGNES_DUREE = {
    QStringLiteral("        1        "),
    QStringLiteral("        2     "),
    QStringLiteral("        5     "),
    QStringLiteral("      10     "),
    QStringLiteral("      20     "),
    QStringLiteral("      50     "),
    QStringLiteral("    100     "),
};

// There are thirteen rows, seven shown, and no row is chosen at start (index -1).
static const QStringList LIGNES_COMPT = {
    QStringLiteral("         10      "),
    QStringLiteral("         20  "),
    QStringLiteral("         50  "),
    QStringLiteral("       100  "),
    QStringLiteral("       200  "),
    QStringLiteral("       500  "),
    QStringLiteral("     1000  "),
    QStringLiteral("     2000  "),
    QStringLiteral("     5000  "),
    QStringLiteral("   10000  "),
    QStringLiteral("   20000  "),
    QStringLiteral("   50000  "),
    QStringLiteral(" 100000  "),
};

// There are eighteen rows; ten are shown and row 0 is chosen.
static const QStringList LIGNES_DUREE_H = {
    QStringLiteral("     1  "),
    QStringLiteral("     2  "),
    QStringLiteral("     3  "),
    QStringLiteral("     4  "),
    QStringLiteral("     5  "),
    QStringLiteral("     6  "),
    QStringLiteral("     7  "),
    QStringLiteral("     8  "),
    QStringLiteral("     9  "),
    QStringLiteral("   10  "),
    QStringLiteral("   15  "),
    QStringLiteral("   20  "),
    QStringLiteral("   25  "),
    QStringLiteral("   30  "),
    QStringLiteral("   35  "),
    QStringLiteral("   40  "),
    QStringLiteral("   50  "),
    QStringLiteral(" 100  "),
};

// There are four rows, all shown, with row 0 chosen.
static const QStringList LIGNES_INFOS = {
    QStringLiteral(" UTILISATION  "),
    QStringLiteral(" Temps de Résolution "),
    QStringLiteral(" Calcul des Taux "),
    QStringLiteral(" A propos de SOLBEQ  "),
};

// Rounded: to the nearest whole number, a half to the even neighbour.
std::int32_t arrondiEntier(float v) { return static_cast<std::int32_t>(std::nearbyint(v)); }

// A command label in the window's font, shown with the window unless hidden.
zc::Label *commande(QWidget *parent, const QString &caption, bool cachee = false)
{
    // All commands and the seven list headings share the font, the design size and the command
    // background. A hidden one stays hidden until a layout or a pointer rule shows it.
    return zc::commandLabel(parent, caption, POLICE, POLICE_FENETRE, zc::kCommandBack, cachee);
}

zc::ListBox *liste(QWidget *parent)
{
    auto *l = new zc::ListBox(parent);
    l->setFont(POLICE, POLICE_FENETRE);
    l->setBackColor(QColor(224, 224, 224));
    l->setForeColor(QColor(0, 0, 0));
    // rows too wide for the list are cut at its edge, not shortened with dots
    l->setTextElideMode(Qt::ElideNone);
    // Lists are created hidden; they open through the pointer rules of the command file.
    l->setVisible(false);
    return l;
}

zc::Label *etiquette(QWidget *parent, const QColor &fond, const QColor &texte)
{
    auto *l = new zc::Label(parent);
    l->setFont(POLICE, POLICE_FENETRE);
    l->setBackColor(fond);
    l->setForeColor(texte);
    // AutoSize lets a caption change resize the label, which MOT1 and INFOSOURIS rely on to
    // measure text widths.
    l->setAutoSize(true);
    return l;
}

} // namespace

PELDRIN::PELDRIN() : zc::Form(false)
{
    // Resources are registered first, because the icon and the title-bar image below are read from
    // them.
    initialiserRessources();
    setFont(POLICE, POLICE_FENETRE);
    setBackColor(QColor(0, 0, 255));
    surface.ForeColor = QColor(255, 255, 255);
    setIconPicture(QStringLiteral(":/solbeq/peldrin.svg"));

    // Title bar
    Picture1 = new zc::PictureBox(this);
    // The image, TITRE and FIN are children of Picture1, so their positions are measured within
    // the bar.
    Picture1->setBackColor(QColor(192, 192, 255));
    PELDRIN_Image1 = new zc::Image(Picture1);
    PELDRIN_Image1->setPicture(QStringLiteral(":/solbeq/peldrin.svg"));
    TITRE = new zc::Label(Picture1);
    TITRE->setFont(QStringLiteral("Times New Roman"), 12, true);
    TITRE->setBackColor(QColor(192, 192, 255));
    TITRE->setForeColor(QColor(0, 0, 255));
    TITRE->setAlignment(zc::Align::Center);
    TITRE->setAutoSize(true);
    FIN = new zc::Label(Picture1);
    FIN->setFont(POLICE, POLICE_FENETRE);
    FIN->setBackColor(QColor(255, 0, 0));
    FIN->setForeColor(QColor(255, 255, 255));
    FIN->setAlignment(zc::Align::Center);
    FIN->setAutoSize(true);

    // Error panel of the interval data file, at its design size (not scaled).
    // It stands above the drawing and under the choice lists, which open over
    // it, and under the page overlay.
    DISK_0 = new zc::ErrorPanel(this, QStringLiteral("ATTENTION "),
                                QStringLiteral("Erreur dans la lecture d'un fichier "),
                                QStringLiteral("Cliquez sur Quitter et réinstallez le logiciel"));
    // These three labels are taken from the panel, so moving or styling them here acts on the
    // panel's own texts.
    DISK_1 = DISK_0->DISK_1;
    DISK_2 = DISK_0->DISK_2;
    DISK_3 = DISK_0->DISK_3;
    DISK_0->Move(0, 0, 7575, 3015);
    DISK_1->setFont(QStringLiteral("Arial"), 20.4, true);
    DISK_1->Move(120, 480, 7452, 372);
    DISK_2->setFont(QStringLiteral("Arial"), 15.6, true);
    DISK_2->Move(-720, 1560, 7332, 372);
    DISK_3->setFont(QStringLiteral("Arial"), 15.6, true);
    DISK_3->Move(120, 2040, 7335, 375);
    for (zc::Label *l : {DISK_1, DISK_2, DISK_3})
        l->setAlignment(zc::Align::Center);
    DISK_0->setVisible(false);

    // Commands (design captions; the layouts give the ones shown)
    NOUVELLES = commande(this, QStringLiteral(" Série d'impulsions "));
    MODIFIER = commande(this, QStringLiteral(" Modifier le T.R. "));
    TAUX_IMPULSIONS = commande(this, QStringLiteral(" Modifier le taux des impulsions "));
    COMPTAGE = commande(this, QStringLiteral(" COMPTAGE "));
    HISTOGRAMMES = commande(this, QStringLiteral(" HISTOGRAMME "));
    INFORMATIONS = commande(this, QStringLiteral(" Informations "));
    DUREE = commande(this, QStringLiteral("  Comptage  "));
    TP = commande(this, QStringLiteral(" T.P. "));
    TP->setAlignment(zc::Align::Left);
    SERIES = commande(this, QStringLiteral(" SERIE "));
    COMPTAGE_H = commande(this, QStringLiteral("  Lancer  "));
    EFFACER = commande(this, QStringLiteral(" Effacer "));
    DUREE_H = commande(this, QStringLiteral(" Durée "));
    TYPES = commande(this, QStringLiteral("  Type  "));
    // ARRETER is created visible; Form_Load step 14 hides it.
    ARRETER = commande(this, QStringLiteral("  Arrêter  "));

    // Headings of the lists, hidden
    for (zc::Label **h : {&Label31, &Label32, &Label33, &Label34, &Label35, &Label36, &Label37})
        *h = commande(this, QString(), true);

    // Choice lists, hidden
    MODIF_TR_List = liste(this);
    MODIFTAUX_List = liste(this);
    MODIFTYPE_List = liste(this);
    DUREE_List = liste(this);
    COMPT_List = liste(this);
    DUREE_H_List = liste(this);
    INFOS_List = liste(this);

    // Measuring labels and the top reference
    MOT1 = etiquette(this, QColor(0, 0, 255), QColor(255, 255, 255));
    MOT1->setAlignment(zc::Align::Center);
    // MOT1 serves to measure texts for centring. REPERE_HAUT is also hidden, and only its top and
    // height are used as a vertical reference.
    MOT1->setVisible(false);
    INFOSOURIS = etiquette(this, QColor(255, 255, 0), QColor(0, 0, 0));
    INFOSOURIS->setVisible(false);
    REPERE_HAUT = etiquette(this, QColor(0, 0, 255), QColor(255, 255, 255));
    REPERE_HAUT->setAlignment(zc::Align::Center);
    REPERE_HAUT->setCaption(QStringLiteral("REPERE"));
    REPERE_HAUT->setVisible(false);

    // Statistics and cursor read-out of the histogram screen
    SOMME = etiquette(this, QColor(255, 255, 255), QColor(0, 0, 255));
    MOYENNE = etiquette(this, QColor(255, 255, 255), QColor(0, 0, 255));
    VARIANCE = etiquette(this, QColor(255, 255, 255), QColor(0, 0, 255));
    EFFECTIF = etiquette(this, QColor(255, 0, 255), QColor(255, 255, 255));
    for (zc::Label *l : {SOMME, MOYENNE, VARIANCE, EFFECTIF})
        l->setVisible(false);

    // Page overlay: backdrop, white page, picture and the thirty lines
    Picture2 = new zc::PictureBox(this);
    // Qt stacks later-created siblings above earlier ones. Created after the commands and lists,
    // the overlay covers them while shown.
    Picture2->setBackColor(QColor(0, 0, 255));
    Picture2->setVisible(false);
    BLANCS = new zc::PictureBox(Picture2);
    BLANCS->setBackColor(QColor(255, 255, 255));
    BLANCS->setBorder(true);
    BLANCS->setToolTip(BLANCS_BULLE);
    TEMPS_RES = new zc::Image(BLANCS);
    TEMPS_RES->setVisible(false);
    // Index 0 is left empty so that index i matches Label i and PAGE_LIGNES[i], with i from 1 to
    // 30.
    zc::Label **lignes[31] = {nullptr, &Label1, &Label2, &Label3, &Label4, &Label5, &Label6, &Label7,
                              &Label8, &Label9, &Label10, &Label11, &Label12, &Label13, &Label14,
                              &Label15, &Label16, &Label17, &Label18, &Label19, &Label20, &Label21,
                              &Label22, &Label23, &Label24, &Label25, &Label26, &Label27, &Label28,
                              &Label29, &Label30};
    for (int i = 1; i <= 30; ++i) {
        auto *l = etiquette(BLANCS, QColor(255, 255, 255), QColor(0, 0, 0));
        l->setFont(POLICE, 13.8);
        l->setVisible(false);
        *lignes[i] = l;
        // PAGE_LIGNES holds the same thirty labels as the named fields, for indexed access.
        PAGE_LIGNES[i] = l;
    }


    // Events
    FIN->onClick = [this] { FIN_Click(); };
    // Each widget's click and pointer move go to the member of the same name. ARRETER gets a click
    // handler but no move handler.
    FIN->onMouseMove = [this](int b, int s, double x, double y) { FIN_MouseMove(b, s, x, y); };
    Picture1->onMouseMove = [this](int b, int s, double x, double y) { Picture1_MouseMove(b, s, x, y); };
    onClick = [this] { Form_Click(); };
    onMouseMove = [this](int b, int s, double x, double y) { Form_MouseMove(b, s, x, y); };

    NOUVELLES->onClick = [this] { NOUVELLES_Click(); };
    SERIES->onClick = [this] { SERIES_Click(); };
    COMPTAGE->onClick = [this] { COMPTAGE_Click(); };
    HISTOGRAMMES->onClick = [this] { HISTOGRAMMES_Click(); };
    COMPTAGE_H->onClick = [this] { COMPTAGE_H_Click(); };
    DUREE->onClick = [this] { DUREE_Click(); };
    DUREE_H->onClick = [this] { DUREE_H_Click(); };
    MODIFIER->onClick = [this] { MODIFIER_Click(); };
    TYPES->onClick = [this] { TYPES_Click(); };
    TAUX_IMPULSIONS->onClick = [this] { TAUX_IMPULSIONS_Click(); };
    EFFACER->onClick = [this] { EFFACER_Click(); };
    ARRETER->onClick = [this] { ARRETER_Click(); };
    INFORMATIONS->onClick = [this] { INFORMATIONS_Click(); };
    TP->onClick = [this] { TP_Click(); };

    NOUVELLES->onMouseMove = [this](int b, int s, double x, double y) { NOUVELLES_MouseMove(b, s, x, y); };
    SERIES->onMouseMove = [this](int b, int s, double x, double y) { SERIES_MouseMove(b, s, x, y); };
    COMPTAGE->onMouseMove = [this](int b, int s, double x, double y) { COMPTAGE_MouseMove(b, s, x, y); };
    HISTOGRAMMES->onMouseMove = [this](int b, int s, double x, double y) { HISTOGRAMMES_MouseMove(b, s, x, y); };
    COMPTAGE_H->onMouseMove = [this](int b, int s, double x, double y) { COMPTAGE_H_MouseMove(b, s, x, y); };
    DUREE->onMouseMove = [this](int b, int s, double x, double y) { DUREE_MouseMove(b, s, x, y); };
    DUREE_H->onMouseMove = [this](int b, int s, double x, double y) { DUREE_H_MouseMove(b, s, x, y); };
    MODIFIER->onMouseMove = [this](int b, int s, double x, double y) { MODIFIER_MouseMove(b, s, x, y); };
    TYPES->onMouseMove = [this](int b, int s, double x, double y) { TYPES_MouseMove(b, s, x, y); };
    TAUX_IMPULSIONS->onMouseMove = [this](int b, int s, double x, double y) { TAUX_IMPULSIONS_MouseMove(b, s, x, y); };
    EFFACER->onMouseMove = [this](int b, int s, double x, double y) { EFFACER_MouseMove(b, s, x, y); };
    TP->onMouseMove = [this](int b, int s, double x, double y) { TP_MouseMove(b, s, x, y); };
    INFORMATIONS->onMouseMove = [this](int b, int s, double x, double y) { INFORMATIONS_MouseMove(b, s, x, y); };

    MODIF_TR_List->onClick = [this] { MODIF_TR_List_Click(); };
    MODIFTAUX_List->onClick = [this] { MODIFTAUX_List_Click(); };
    MODIFTYPE_List->onClick = [this] { MODIFTYPE_List_Click(); };
    DUREE_List->onClick = [this] { DUREE_List_Click(); };
    COMPT_List->onClick = [this] { COMPT_List_Click(); };
    DUREE_H_List->onClick = [this] { DUREE_H_List_Click(); };
    INFOS_List->onClick = [this] { INFOS_List_Click(); };

    // The backdrop, the white page, the picture and each of the thirty lines all close the page,
    // so a click anywhere on the overlay closes it.
    Picture2->onClick = [this] { FERMETURE_PAGE(); };
    BLANCS->onClick = [this] { FERMETURE_PAGE(); };
    TEMPS_RES->onClick = [this] { FERMETURE_PAGE(); };
    for (int i = 1; i <= 30; ++i)
        PAGE_LIGNES[i]->onClick = [this] { FERMETURE_PAGE(); };
}

PELDRIN::~PELDRIN() = default;

std::array<zc::ListBox *, 7> PELDRIN::LISTES() const
{
    // fermerSauf walks these seven lists together with the seven headings below. A list or heading
    // left out of these arrays is never closed by the pointer rules that use fermerSauf.
    return {MODIF_TR_List, MODIFTAUX_List, MODIFTYPE_List, DUREE_List, COMPT_List, DUREE_H_List, INFOS_List};
}

std::array<zc::Label *, 7> PELDRIN::TITRES_LISTES() const
{
    return {Label31, Label32, Label33, Label34, Label35, Label36, Label37};
}

// FIN's size is the reference set once in Form_Load step 4.
double PELDRIN::TAILLE_COMMANDES() const { return FIN->FontSize(); }

void PELDRIN::Form_Load()
{
    const QSizeF ecran = zc::screenTwips();
    const double W = ecran.width();
    const double H = ecran.height();

    // 1. Layout units; the window takes the whole screen.
    ECHHORIZ_S = static_cast<float>(W) / 15360.0f;
    // Example: a screen 19200 wide and 14400 high gives ECHHORIZ_S = 1.25 and ECHVERTI_S = 1.25.
    // Design lengths below are multiplied by these factors.
    ECHVERTI_S = static_cast<float>(H) / 11520.0f;
    fillScreen();

    // 2. Title bar and its icon.
    Picture1->Move(0, 0, W, 800.0 * ECHVERTI_S);
    // The bar is 800 design units scaled vertically: 1000 on the example screen. The icon is 0.9
    // of that, 900, inset by 90 from the left and centred with 50 above and below.
    const double barre = Picture1->Height();
    const double icone = 0.9 * barre;
    PELDRIN_Image1->Move(icone / 10, (barre - icone) / 2, icone, icone);
    const double iconeDroite = PELDRIN_Image1->Left() + PELDRIN_Image1->Width();

    // 3. Command font: the nine captions of the histogram row in one label,
    // from 30 points down until three heights and the width fit the screen.
    NOUVELLES->setAutoSize(true);
    // NOUVELLES serves only as a measuring label here; SERIE gives it its real caption in step 8.
    // The fit leaves room for three label heights beside the row's width.
    NOUVELLES->setCaption(QStringLiteral(" Lancer ") + QStringLiteral(" Effacer ") + QStringLiteral(" Durée ")
                          + QStringLiteral(" Type ") + QStringLiteral(" Modifier le T.R. ")
                          + QStringLiteral(" Modifier le taux des impulsions ") + QStringLiteral(" SERIE ")
                          + QStringLiteral(" COMPTAGE ") + QStringLiteral(" Informations "));
    // A_I holds the fitted size only until taille is computed; step 11 reuses A_I as a position.
    A_I = zc::AJUSTEMENT_POLICE(*NOUVELLES, 30, [&] {
        return static_cast<float>(3 * NOUVELLES->Height() + NOUVELLES->Width()) <= static_cast<float>(W);
    });

    // 4. Quit label; its size is the size of every command, heading and list.
    const int taille = (H == 7200.0) ? 9 : static_cast<int>(A_I);
    FIN->setFontSize(taille);
    FIN->setCaption(QStringLiteral("  Quitter  "));
    FIN->setTop((barre - FIN->Height()) / 2);
    // FIN is centred vertically in the bar and kept one of its own heights from the right edge.
    // With W 19200, a width of 1200 and a height of 300, its left is 17700.
    FIN->setLeft(W - FIN->Width() - FIN->Height());

    // 5. Title: fitted to the room between the icon and the quit label, then
    // to the icon's height, and centred in that room.
    TITRE->setCaption(QStringLiteral("SOLBEQ : Temps de Résolution de type Fixe et de type Reconductible"));
    // place is the room between the icon's right edge and FIN, less three FIN heights.
    const double place = FIN->Left() - 3 * FIN->Height() - PELDRIN_Image1->Left() - PELDRIN_Image1->Width();
    // The first fit starts at 40 and stops at the first size whose width fits place. The second
    // starts from that size and may lower it until the height fits. Its return value is discarded;
    // TITRE keeps the size reached.
    int t = zc::AJUSTEMENT_POLICE(*TITRE, 40, [&] { return !(TITRE->Width() > place); });
    zc::AJUSTEMENT_POLICE(*TITRE, t, [&] { return !(TITRE->Height() > icone - FIN->Height() / 4); });
    TITRE->setTop((barre - TITRE->Height()) / 2);
    // This computes left = iconeDroite + (FIN left - width - iconeDroite) / 2, which centres the
    // title in the room between the icon and FIN.
    TITRE->setLeft((FIN->Left() - TITRE->Width() - iconeDroite) / 2 + iconeDroite);

    // 6. Page overlay, hidden.
    Picture2->Move(0, Picture1->Top() + Picture1->Height(), W, H);
    Picture2->setBackColor(QColor(0, 0, 255));
    Picture2->setVisible(false);
    Picture2->setToolTip(PAGE_BULLE);
    BLANCS->Move(0, 0, Picture2->Width(), Picture2->Height());
    BLANCS->setBackColor(QColor(255, 255, 255));
    BLANCS->setVisible(false);
    for (int i = 1; i <= 30; ++i) {
        PAGE_LIGNES[i]->setVisible(false);
        PAGE_LIGNES[i]->setToolTip(PAGE_BULLE);
    }
    TEMPS_RES->setToolTip(PAGE_BULLE);

    // 7. Lists hidden.
    for (zc::ListBox *l : LISTES())
        l->setVisible(false);

    // 8. First layout: the series screen's row and title.
    SERIE();

    // 9. Top reference right under the command row.
    REPERE_HAUT->setFontSize(taille);
    REPERE_HAUT->setVisible(false);
    REPERE_HAUT->setLeft((W - REPERE_HAUT->Width()) / 2);
    // Its top is the row's bottom. The counting title is drawn at its bottom and the counting
    // results from its top.
    REPERE_HAUT->setTop(NOUVELLES->Top() + NOUVELLES->Height());

    // 10. Headings and choice lists.
    auto remplir = [&](zc::ListBox *l, const QStringList &lignes, const QString &mesure, int n, int choisie) {
        l->setFont(POLICE, taille);
        l->Clear();
        l->AddItem(lignes.at(0));
        // With one row added and the height set to 0, the height read back is used as one row
        // height h. The list is then made n × h tall, so n rows show at once.
        l->setHeight(0);
        const double h = l->Height();
        for (int i = 1; i < lignes.size(); ++i)
            l->AddItem(lignes.at(i));
        INFOSOURIS->setFontSize(taille);
        INFOSOURIS->setAutoSize(true);
        INFOSOURIS->setCaption(mesure);
        // The width comes from the measure string, not from the rows. INFOSOURIS is sized to that
        // string at the list font, and rows wider than it are cut at the edge.
        l->setWidth(INFOSOURIS->Width());
        l->setHeight(n * h);
        // A choisie of -1 leaves no row selected.
        l->setListIndex(choisie);
        l->setVisible(false);
    };
    auto titre = [&](zc::Label *h, const QString &texte) {
        h->setFontSize(taille);
        h->setCaption(texte);
    };
    // These two lambdas repeat the centrerSous and listeSous rules of the command file. The
    // pointer rules place the same headings and lists again, so both copies must change together.
    auto centrerSous = [](zc::Label *h, zc::Label *c) { h->setLeft(c->Left() + c->Width() / 2 - h->Width() / 2); };
    auto listeSous = [](zc::ListBox *l, zc::Label *h) {
        l->setLeft(h->Left() + h->Width() / 2 - l->Width() / 2);
        l->setTop(h->Top() + 1.1 * h->Height());
    };

    titre(Label31, QStringLiteral(" Choix du T.R. en µs "));
    centrerSous(Label31, MODIFIER);
    Label31->setTop(MODIFIER->Top() + 3 * MODIFIER->Height());
    // Nine of the nineteen rows show. Row 8 is the 100 row, which matches the default TM_I of 100
    // set in step 13.
    remplir(MODIF_TR_List, LIGNES_TR, QStringLiteral("   TR2 = ?       "), 9, 8);
    listeSous(MODIF_TR_List, Label31);

    titre(Label32, QStringLiteral(" Choix du taux des impulsions en imp/s "));
    centrerSous(Label32, TAUX_IMPULSIONS);
    Label32->setTop(Label31->Top());
    remplir(MODIFTAUX_List, LIGNES_TAUX, QStringLiteral("        int/s 2 ?         "), 9, 4);
    listeSous(MODIFTAUX_List, Label32);

    // The type list takes the width of its longest row and is put under TYPES, which the series
    // row does not show. HISTOS places it again under Label37 each time the histogram screen is
    // laid out.
    remplir(MODIFTYPE_List, LIGNES_TYPE, LIGNES_TYPE.at(2), 3, 0);
    MODIFTYPE_List->Move(TYPES->Left(), TYPES->Top() + TYPES->Height());

    // DUREE has not been laid out yet: its height is one bordered line of the
    // window's design font, the heading's margin from the left edge.
    titre(Label34, QStringLiteral(" Choix de la durée en s "));
    Label34->setLeft(DUREE->Height());
    Label34->setTop(Label31->Top());
    remplir(DUREE_List, LIGNES_DUREE, QStringLiteral(" # 100          "), 4, 0);
    listeSous(DUREE_List, Label34);

    // No count is chosen at start. The position is provisional too, because HISTOS moves the list
    // under Label35.
    remplir(COMPT_List, LIGNES_COMPT, QStringLiteral(" # 100000     "), 7, -1);
    COMPT_List->setCurrentRow(-1);
    COMPT_List->Move(DUREE->Left(), NOUVELLES->Top() + NOUVELLES->Height());

    // The list is not placed here; HISTOS puts it under Label36.
    remplir(DUREE_H_List, LIGNES_DUREE_H, QStringLiteral(" 100        "), 10, 0);

    auto garderDansEcran = [&](zc::Label *h) {
        // This keeps the right edge one heading height inside the screen. Example: with W 15360, a
        // width of 3000, a height of 300 and a left of 12300, the right edge 15300 passes 15060,
        // so the left becomes 12060.
        if (h->Left() + h->Width() > W - h->Height())
            h->setLeft(W - h->Width() - h->Height());
    };
    titre(Label33, QStringLiteral(" Choix de l'information "));
    centrerSous(Label33, INFORMATIONS);
    garderDansEcran(Label33);
    Label33->setTop(Label31->Top());
    remplir(INFOS_List, LIGNES_INFOS, QStringLiteral(" Temps de Résolution    "), 4, 0);
    // The width changes after the first centring, so the heading is centred and checked against
    // the screen edge again at the list's width.
    Label33->setWidth(INFOS_List->Width());
    centrerSous(Label33, INFORMATIONS);
    garderDansEcran(Label33);
    listeSous(INFOS_List, Label33);

    // 11. Geometry of the screens and the statistics labels.
    for (zc::Label *l : {SOMME, EFFECTIF, MOYENNE, VARIANCE})
        l->setVisible(false);
    ECHELLEX_S = static_cast<float>(W) / 12000.0f;
    // With ECHHORIZ_S = 1 these come to D1_I 300, DECAL1_I 140, DECAL2_I 90 and DECAL3_I 170.
    // Rounding goes to the nearest integer, with a half going to the even neighbour, so 2.5 gives
    // 2.
    D1_I = arrondiEntier(300.0f * ECHHORIZ_S);
    DECAL1_I = arrondiEntier(140.0f * ECHHORIZ_S);
    DECAL2_I = arrondiEntier(90.0f * ECHHORIZ_S);
    DECAL3_I = arrondiEntier(170.0f * ECHHORIZ_S);
    ECHELLEY_S = 1.2f * ECHVERTI_S;
    AXE_INTER_I = arrondiEntier(4600.0f * ECHVERTI_S);
    AXE_FIXE_I = arrondiEntier(7200.0f * ECHVERTI_S);
    AXE_RECONDUC_I = arrondiEntier(9800.0f * ECHVERTI_S);
    POSAXE_I = arrondiEntier(9500.0f * ECHVERTI_S);
    // d is the command height. EFFECTIF and SOMME stand 2d under POSAXE_I, MOYENNE stands 2d above
    // it, and VARIANCE stands at it.
    const double d = FIN->Height();
    EFFECTIF->setFontSize(taille);
    EFFECTIF->Move(5000.0 * ECHHORIZ_S, POSAXE_I + 2 * d);
    SOMME->setFontSize(taille);
    SOMME->setTop(EFFECTIF->Top());
    MOYENNE->setFontSize(taille);
    VARIANCE->setFontSize(taille);
    MOYENNE->setTop(POSAXE_I - 2 * d);
    VARIANCE->setTop(POSAXE_I);
    // A_I is reused here as a left edge: with ECHHORIZ_S = 1 it is 83 × 140 + 300 = 11920.
    A_I = 83 * DECAL1_I + D1_I;
    VARIANCE->setCaption(QStringLiteral("Variance ="));
    MOYENNE->setCaption(QStringLiteral("Moyenne ="));
    // MOYENNE and SOMME end where VARIANCE ends (left = A_I + VARIANCE width - own width), so the
    // captions' closing "=" signs line up.
    MOYENNE->setLeft(A_I + VARIANCE->Width() - MOYENNE->Width());
    VARIANCE->setLeft(A_I);
    SOMME->setCaption(QStringLiteral("Nombre de comptages ="));
    SOMME->setLeft(A_I + VARIANCE->Width() - SOMME->Width());

    // 12. Error panel hidden, centred on the screen.
    DISK_0->setVisible(false);
    // The panel is centred using the design size the constructor gave it, which is not scaled.
    DISK_0->Move((W - DISK_0->Width()) / 2, (H - DISK_0->Height()) / 2);

    // 13. Defaults.
    TYPE_T = QStringLiteral("sans");
    TEMPS_COMPTAGE = 1;
    TCH_I = 1;
    ACTIV_I = 40;
    TM_I = 100;
    GAIN_VISU_SPECTRO_S = 100;

    // 14. Caption; the stop and clear commands hidden.
    setCaption(QStringLiteral("SOLBEQ"));
    ARRETER->setVisible(false);
    EFFACER->setVisible(false);
    // EFFACER starts hidden and disabled. The histogram row shows it, HISTOS enables it once SN_L
    // is above 0, and COMPTEURS enables it after a count.
    EFFACER->setEnabled(false);

    // The menu of the title bar that takes the measurements out (built at
    // its first opening).
    MESURES_DEMARRAGE();

    // 15. First series (finds and opens the interval data file).
    NOUVELLES_Click();
}

void PELDRIN::FIN_Click() { zc::endProgram(); }

// Only the rate list closes; the other lists and all headings keep their state.
void PELDRIN::FIN_MouseMove(int, int, double, double) { MODIFTAUX_List->setVisible(false); }
