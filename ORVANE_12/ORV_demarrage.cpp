// Start-up of the window: its controls, the layout units taken from the
// screen, the title bar, the fitted fonts, the page overlay, the nine choice
// lists, the plot axes and the chain's defaults; and the quit command.
#include "ORV.h"

#include "Fitting.h"
#include "ORV_listes.h"
#include "Program.h"
#include "TitleBar.h"
#include "Twips.h"

#include <algorithm>
#include <cmath>

using namespace Qt::Literals::StringLiterals;

static void initialiserRessources() { Q_INIT_RESOURCE(orvane); }

namespace {

const QColor BLEU(0, 0, 255);
const QColor GRIS(192, 192, 192);
const QColor GRIS_CLAIR(224, 224, 224);

// The nine captions that the command size must hold side by side.
const QString LEGENDES_JOINTES = u" Enregistrer "_s u" Effacer "_s u" Modifier "_s u" Seuil "_s
    u" T.P. "_s u" COMPTEUR G.M. "_s u" PREAMPLIFICATEUR "_s u" COMPTAGE "_s u" Informations "_s;
// The longest of the four screen titles.
const QString GABARIT_TITRE = u" ORVANE : PREAMPLI  Relevé des intervalles de temps  Mesure du Temps Mort "_s;
const QString QUITTER = u"  Quitter  "_s;
const QString CHOIX = u" Cliquez sur votre choix "_s;

// The place NOUVELLES is stored with, before start-up lays it out.
constexpr double NOUVELLES_HAUT = 2160;
constexpr double NOUVELLES_HAUTEUR = 264;

} // namespace

ORV::ORV() : zc::Form(true)
{
    initialiserRessources();
    creerControles();
    relierEvenements();
    PAGES_INIT();
    MESURES_INIT();
    // The page overlay covers everything under the title bar.
    Picture2->raise();
}

ORV::~ORV() = default;

zc::Label *ORV::creerCommande(const QString &caption)
{
    return zc::commandLabel(this, caption, u"Microsoft Sans Serif"_s, 10.2, GRIS);
}

zc::Label *ORV::creerEntete(const QString &caption) { return creerCommande(caption); }

zc::ListBox *ORV::creerListe()
{
    auto *l = new zc::ListBox(this);
    l->setFont(u"Microsoft Sans Serif"_s, 10.2);
    l->setBackColor(GRIS_CLAIR);
    l->setForeColor(Qt::black);
    l->setToolTip(CHOIX);
    // Rows wider than the list are cut at its edge, not ended with an
    // ellipsis (their trailing blanks would turn into one).
    l->setTextElideMode(Qt::ElideNone);
    l->setVisible(false);
    return l;
}

void ORV::creerControles()
{
    setBackColor(BLEU);
    surface.ForeColor = Qt::black;
    setFont(u"Microsoft Sans Serif"_s, 10.2);
    setCaption(u"ORVANE"_s);
    setIconPicture(u":/orvane/gm.svg"_s);

    // Title bar
    const zc::TitleBar barre = zc::TitleBar::create(this, u":/orvane/gm.svg"_s, 14.4, u"MS Sans Serif"_s, 12, true);
    Picture1 = barre.bar;
    Picture1->setFont(u"MS Sans Serif"_s, 12, true);
    GM_Image1 = barre.icon;
    TITRE = barre.title;
    FIN = barre.quit;

    // Hidden measuring labels (under everything else)
    REPERE_HAUT = new zc::Label(this);
    REPERE_HAUT->setFont(u"Arial"_s, 10.2);
    REPERE_HAUT->setAutoSize(true);
    REPERE_HAUT->setCaption(u"Label"_s);
    REPERE_HAUT->setVisible(false);
    MOT1 = new zc::Label(this);
    MOT1->setFont(u"Arial"_s, 10.2);
    MOT1->setForeColor(Qt::black);
    MOT1->setBackColor(Qt::white);
    MOT1->setAutoSize(true);
    MOT1->setVisible(false);
    Label31 = new zc::Label(this);
    Label31->setFont(u"Microsoft Sans Serif"_s, 10.2);
    Label31->setAutoSize(true);
    Label31->setVisible(false);
    Label_SEUIL = new zc::Label(this);
    Label_SEUIL->setFont(u"Microsoft Sans Serif"_s, 10.2);
    Label_SEUIL->setForeColor(Qt::black);
    Label_SEUIL->setBackColor(Qt::white);
    Label_SEUIL->setAutoSize(true);
    Label_SEUIL->setVisible(false);

    // Command row, with the captions the commands are stored with
    NOUVELLES = creerCommande(u" Nouvelle série "_s);
    NOUVELLES->Move(0, NOUVELLES_HAUT, NOUVELLES->Width(), NOUVELLES_HAUTEUR);
    MODIFIER = creerCommande(u" Modifier "_s);
    PREAMPLIFI = creerCommande(u" PREAMPLIFICATEUR "_s);
    INFOS = creerCommande(u" Informations "_s);
    ORVANE = creerCommande(u" COMPTEUR G.M. "_s);
    DISCRI = creerCommande(u" DISCRIMINATEUR "_s);
    COMPTAGE = creerCommande(u" COMPTAGE "_s);
    ENREGIST = creerCommande(u" Mesurer "_s);
    EFFACE = creerCommande(u" Effacer "_s);
    SEUILS = creerCommande(u" Seuil "_s);
    TP = creerCommande(u" T.P. "_s);
    MODES = creerCommande(u" Mode "_s);
    PRE_TEMPS = creerCommande(u" Pré temps "_s);
    PRE_COMPTE = creerCommande(u" Pré compte "_s);
    ARRET = creerCommande(u" Arrêter "_s);

    // List headings
    CONSTEMPS = creerEntete(u" Constante de temps "_s);
    HAUTETENTION = creerEntete(u" Haute tention "_s);
    INTERACT = creerEntete(u" Interactions "_s);
    Label32 = creerEntete(u" Choix  sur la mesure "_s);
    Label33 = creerEntete(u" Choix sur l'information "_s);
    Label34 = creerEntete(u" Choix du Seuil "_s);

    // Choice lists
    CONSTANTE_List = creerListe();
    HT_List = creerListe();
    INTERACT_List = creerListe();
    INTERACT_List2 = creerListe();
    SEUILS_List = creerListe();
    INFOS_List = creerListe();
    PRE_TEMPS_List = creerListe();
    PRE_COMPTE_List = creerListe();
    ENREGIST_List = creerListe();

    // Message line of the scope screens
    INTERVALLE = new zc::Label(this);
    INTERVALLE->setFont(u"Arial"_s, 12, true);
    INTERVALLE->setForeColor(QColor(255, 255, 0));
    INTERVALLE->setBackColor(BLEU);
    INTERVALLE->setAutoSize(true);
    INTERVALLE->setVisible(false);

    // Error panel of the interval data file
    DISK_0 = new zc::ErrorPanel(this, u"ATTENTION "_s, u"Erreur dans la lecture d'un fichier "_s,
                                u"Cliquez sur Quitter et réinstallez le logiciel"_s);
    DISK_1 = DISK_0->DISK_1;
    DISK_2 = DISK_0->DISK_2;
    DISK_3 = DISK_0->DISK_3;
    DISK_0->setVisible(false);
    // The command bar stays usable while the panel is shown: the lists open
    // over it.
    DISK_0->lower();

    // Page overlay: over everything but the title bar
    Picture2 = new zc::PictureBox(this);
    Picture2->setFont(u"MS Sans Serif"_s, 9.6, true);
    Picture2->setBackColor(BLEU);
    Picture2->setVisible(false);
    BLANCS = new zc::PictureBox(Picture2);
    BLANCS->setFont(u"MS Sans Serif"_s, 7.8);
    BLANCS->setBackColor(Qt::white);
    BLANCS->setBorder(true);
    BLANCS->setToolTip(u" Cliquez sur cette page pour en sortir "_s);
    BLANCS->setVisible(false);
    zc::Label **lignes[] = {&Label1, &Label2, &Label3, &Label4, &Label5, &Label6, &Label7, &Label8,
                            &Label9, &Label10, &Label11, &Label12, &Label13, &Label14, &Label15,
                            &Label16, &Label17, &Label18, &Label19, &Label20, &Label21, &Label22,
                            &Label23, &Label24, &Label25, &Label26, &Label27, &Label28, &Label29,
                            &Label30, &Label40, &Label41, &Label42};
    for (zc::Label **l : lignes) {
        *l = new zc::Label(BLANCS);
        (*l)->setFont(u"Microsoft Sans Serif"_s, 13.8);
        (*l)->setAutoSize(true);
        (*l)->setVisible(false);
    }
    SCHEMA_Image = new zc::Image(BLANCS);
    SCHEMA_Image->setVisible(false);
    // The detector diagram fills its 2000 x 3000 box, and the avalanche
    // picture the page, whatever their own proportions: both are drawn for it.
    SCHEMA_Image->setStretched(true);
    BLANCS2_Picture = new zc::PictureBox(BLANCS);
    BLANCS2_Picture->setVisible(false);
    AVALANCHE_Image = new zc::Image(BLANCS2_Picture);
    AVALANCHE_Image->setStretched(true);
    SYNOPTIQUE_Image = new zc::Image(Picture2);
    SYNOPTIQUE_Image->setBorder(true);
    SYNOPTIQUE_Image->setVisible(false);
}

zc::Label *ORV::LIGNE(int n) const
{
    zc::Label *const lignes[] = {nullptr, Label1, Label2, Label3, Label4, Label5, Label6, Label7,
                                 Label8, Label9, Label10, Label11, Label12, Label13, Label14,
                                 Label15, Label16, Label17, Label18, Label19, Label20, Label21,
                                 Label22, Label23, Label24, Label25, Label26, Label27, Label28,
                                 Label29, Label30, Label31};
    if (n >= 1 && n <= 31)
        return lignes[n];
    if (n == 40)
        return Label40;
    if (n == 41)
        return Label41;
    if (n == 42)
        return Label42;
    return nullptr;
}

void ORV::relierEvenements()
{
    using namespace std::placeholders;
    onClick = [this] { Form_Click(); };
    onMouseMove = [this](int b, int s, double x, double y) { Form_MouseMove(b, s, x, y); };
    FIN->onClick = [this] { FIN_Click(); };

    // Pointing anywhere on the title bar (the title and the icon included).
    Picture1->onMouseMove = [this](int b, int s, double x, double y) { Picture1_MouseMove(b, s, x, y); };
    TITRE->onMouseMove = [this](int b, int s, double x, double y) {
        Picture1_MouseMove(b, s, x + TITRE->Left(), y + TITRE->Top());
    };
    GM_Image1->onMouseMove = [this](int b, int s, double x, double y) {
        Picture1_MouseMove(b, s, x + GM_Image1->Left(), y + GM_Image1->Top());
    };

    auto survol = [this](zc::Label *l, void (ORV::*h)(int, int, double, double)) {
        l->onMouseMove = [this, h](int b, int s, double x, double y) { (this->*h)(b, s, x, y); };
    };
    survol(NOUVELLES, &ORV::NOUVELLES_MouseMove);
    survol(MODIFIER, &ORV::MODIFIER_MouseMove);
    survol(TP, &ORV::TP_MouseMove);
    survol(PREAMPLIFI, &ORV::PREAMPLIFI_MouseMove);
    survol(INFOS, &ORV::INFOS_MouseMove);
    survol(ENREGIST, &ORV::ENREGIST_MouseMove);
    survol(EFFACE, &ORV::EFFACE_MouseMove);
    survol(ORVANE, &ORV::ORVANE_MouseMove);
    survol(DISCRI, &ORV::DISCRI_MouseMove);
    survol(SEUILS, &ORV::SEUILS_MouseMove);
    survol(COMPTAGE, &ORV::COMPTAGE_MouseMove);
    survol(MODES, &ORV::MODES_MouseMove);
    survol(PRE_TEMPS, &ORV::PRE_TEMPS_MouseMove);
    survol(PRE_COMPTE, &ORV::PRE_COMPTE_MouseMove);

    NOUVELLES->onClick = [this] { NOUVELLES_Click(); };
    ORVANE->onClick = [this] { ORVANE_Click(); };
    PREAMPLIFI->onClick = [this] { PREAMPLIFI_Click(); };
    DISCRI->onClick = [this] { DISCRI_Click(); };
    COMPTAGE->onClick = [this] { COMPTAGE_Click(); };
    EFFACE->onClick = [this] { EFFACE_Click(); };
    TP->onClick = [this] { TP_Click(); };
    ARRET->onClick = [this] { ARRET_Click(); };

    CONSTANTE_List->onClick = [this] { CONSTANTE_List_Click(); };
    HT_List->onClick = [this] { HT_List_Click(); };
    INTERACT_List->onClick = [this] { INTERACT_List_Click(); };
    INTERACT_List2->onClick = [this] { INTERACT_List2_Click(); };
    SEUILS_List->onClick = [this] { SEUILS_List_Click(); };
    INFOS_List->onClick = [this] { INFOS_List_Click(); };
    PRE_TEMPS_List->onClick = [this] { PRE_TEMPS_List_Click(); };
    PRE_COMPTE_List->onClick = [this] { PRE_COMPTE_List_Click(); };
    ENREGIST_List->onClick = [this] { ENREGIST_List_Click(); };
}

double ORV::TAILLE_COMMANDES() const { return tailleCommandes_; }

// One choice list: one-row height, rows, start row (only highlighted), width
// from its template, height in rows (or in text lines of MOT1), tooltip.
void ORV::preparerListe(zc::ListBox *liste, const QStringList &lignes, int ligneDepart,
                        const QString &gabarit, int hauteurLignes, bool hauteurTexte)
{
    liste->setFont(liste->FontName(), tailleCommandes_);
    liste->Clear();
    liste->AddItem(lignes.value(0));
    liste->setHeight(0);
    const double h = liste->Height();
    for (int i = 1; i < lignes.size(); ++i)
        liste->AddItem(lignes[i]);
    liste->setListIndex(ligneDepart);
    MOT1->setFontSize(tailleCommandes_);
    MOT1->setCaption(gabarit);
    liste->setWidth(MOT1->Width());
    liste->setHeight(hauteurLignes * (hauteurTexte ? MOT1->Height() : h));
    // Every row must be read whole. The template leaves room for the rows in
    // most lists; where a row would still pass under the scroll bar or the
    // edge ("  RC 1 = ?  µs "), the list is widened just enough.
    const double lisible = liste->readableWidth();
    if (lisible > liste->Width())
        liste->setWidth(lisible);
    liste->setToolTip(CHOIX);
}

template <std::size_t N>
static QStringList textes(const orv::Ligne (&lignes)[N])
{
    QStringList t;
    for (const auto &l : lignes)
        t << l.texte;
    return t;
}

template <std::size_t N>
static QStringList textes(const QString (&lignes)[N])
{
    QStringList t;
    for (const auto &l : lignes)
        t << l;
    return t;
}

void ORV::Form_Load()
{
    const QSizeF ecran = zc::screenTwips();

    // Layout units: the design is 12000 x 9000 units.
    ECHHORIZ_S = static_cast<float>(ecran.width() / 12000.0);
    ECHVERTI_S = static_cast<float>(ecran.height() / 9000.0);
    fillScreen();
    Label31->setVisible(false);
    Label_SEUIL->setVisible(false);
    LARGEUR_I = std::nearbyint(Width());
    HAUTEUR_I = std::nearbyint(Height());
    setCaption(QString());

    // Title bar and icon
    const zc::TitleBar barreTitre{Picture1, GM_Image1, TITRE, FIN};
    barreTitre.placeBar(ecran.width(), 630 * static_cast<double>(ECHVERTI_S));

    // Command size: the nine captions side by side must fit the screen width
    // less two quit-label heights; lowered from 14 points one at a time.
    A_T = LEGENDES_JOINTES;
    FIN->setCaption(A_T);
    A_I = static_cast<std::int16_t>(zc::AJUSTEMENT_POLICE(*FIN, 14, [&] {
        return static_cast<float>(ecran.width() - 2 * FIN->Height()) >= FIN->Width();
    }));
    tailleCommandes_ = FIN->FontSize();
    FIN->setCaption(QUITTER);
    barreTitre.placeQuit();

    // Title size: from 17 horizontal units, lowered until the longest title
    // fits between the icon and the quit label.
    TITRE->setCaption(GABARIT_TITRE);
    barreTitre.fitTitle(static_cast<int>(std::floor(17 * ECHHORIZ_S)));

    // Page overlay
    Picture2->Move(0, Picture1->Top() + Picture1->Height(), ecran.width(), ecran.height());
    Picture2->setBackColor(BLEU);
    Picture2->setToolTip(u"Cliquez sur cette page pour en sortir "_s);
    Picture2->setVisible(false);
    BLANCS->Move(0, 0, Picture2->Width(), Picture2->Height());
    BLANCS->setBackColor(Qt::white);
    BLANCS->setVisible(false);
    BLANCS2_Picture->setVisible(false);
    for (int n = 1; n <= 30; ++n) {
        LIGNE(n)->setVisible(false);
        LIGNE(n)->setToolTip(u" Cliquez pour fermer cette page "_s);
    }
    SCHEMA_Image->setToolTip(u"Cliquez sur cette page pour en sortir "_s);

    // Top reference of the plots, from the stored place of NOUVELLES.
    REPERE_HAUT->setVisible(false);
    REPERE_HAUT->setFont(u"Arial"_s, tailleCommandes_);
    REPERE_HAUT->setAutoSize(true);
    REPERE_HAUT->setTop(NOUVELLES->Top() + 2 * NOUVELLES->Height());

    NOUVELLES->setCaption(u" Nouvelle série "_s);
    NOUVELLES->setFontSize(tailleCommandes_);
    NOUVELLES->Move(0, Picture1->Top() + Picture1->Height());
    NOUVELLES->setToolTip(u" Cliquez pour obtenir une nouvelle série "_s);
    NOUVELLES->setVisible(true);
    MODIFIER->setCaption(u" Modifier "_s);
    MODIFIER->setFontSize(tailleCommandes_);
    MODIFIER->Move(NOUVELLES->Width(), NOUVELLES->Top());
    MODIFIER->setVisible(true);

    for (zc::Label *l : {CONSTEMPS, HAUTETENTION, INTERACT}) {
        l->setFontSize(tailleCommandes_);
        l->setVisible(false);
    }
    MOT1->setVisible(false);

    // The settings lists. The RC template is measured in MOT1's own face; the
    // others in the lists' face.
    preparerListe(CONSTANTE_List, textes(orv::LIGNES_RC), 4, u"  RC 2 = ?      "_s, 5, false);
    MOT1->setFontName(u"Microsoft Sans Serif"_s);
    preparerListe(HT_List, textes(orv::LIGNES_HT), 12, u" # 900          "_s, 5, false);
    preparerListe(INTERACT_List, textes(orv::LIGNES_TAUX), 3, u"       int/s 2 = ?  "_s, 5, false);
    preparerListe(INTERACT_List2, textes(orv::LIGNES_TAUX2), 0, u"        int/s 2 = ?    "_s, 5, false);
    preparerListe(SEUILS_List, textes(orv::LIGNES_SEUIL), 0, u"     7.00     "_s, 5, false);

    PREAMPLIFI->setCaption(u" PREAMPLIFICATEUR "_s);
    PREAMPLIFI->setFontSize(tailleCommandes_);
    PREAMPLIFI->setVisible(true);
    INFOS->setCaption(u" Informations "_s);
    INFOS->setFontSize(tailleCommandes_);
    INFOS->setVisible(true);

    preparerListe(INFOS_List, textes(orv::LIGNES_INFOS), 0, u" Le Détecteur GEIGER-MULLER      "_s, 5, false);
    preparerListe(PRE_TEMPS_List, textes(orv::LIGNES_PRETEMPS), 0, u"  100      "_s, 4, true);
    preparerListe(PRE_COMPTE_List, textes(orv::LIGNES_PRECOMPTE), 0, u"  40000      "_s, 3, false);

    ORVANE->setCaption(u" COMPTEUR G.M. "_s);
    ORVANE->setFontSize(tailleCommandes_);
    ORVANE->setVisible(false);

    preparerListe(ENREGIST_List, textes(orv::LIGNES_ENREGIST), 0, u" en continu avec mémoire  "_s, 4, true);

    setLeft(0);
    setTop(0);

    // Plot scales and axes
    ECHELLEX_S = static_cast<float>(LARGEUR_I / 12000.0);
    ECHELLEY_S = ECHVERTI_S;
    AXE_INTER_I = std::nearbyint(9 * INTERACT->Height());
    AXE_DETECTEUR_I = std::nearbyint(7700 * ECHELLEY_S);
    AXE_PREAMPLI_I = std::nearbyint(7300 * ECHELLEY_S);

    DISK_0->centreOn(LARGEUR_I, HAUTEUR_I);
    DISK_0->setVisible(false);

    // The chain's defaults
    HT_I = 1000;
    ACTIV_I = 20;
    RC_I = 500;
    SEUIL_AVA = 500;
    SEUIL_I = 480;

    setCaption(u"ORVANE"_s);
    SOURIS_I = 1;

    ORVANE_Click();
}

void ORV::FIN_Click()
{
    FICHIER.close();
    zc::endProgram();
}
