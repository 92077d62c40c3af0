// Start-up of the window: its controls and their events, the layout units
// taken from the screen, the title bar, the page overlay, the anchors of the
// command row, the red panel, the region-of-interest buttons, and every
// default of the chain and of the spectrum.
#include "MIRTALE.h"
#include "Couleurs.h"

#include "Program.h"
#include "TitleBar.h"
#include "Twips.h"

#include <bit>
#include <cmath>

using namespace Qt::Literals::StringLiterals;
using namespace couleurs;

// Q_INIT_RESOURCE cannot be used inside a namespace, so it sits in this free function. The
// constructor calls it first so that the ":/mirtale/..." paths resolve before any control loads
// its icon.
static void initialiserRessources() { Q_INIT_RESOURCE(mirtale); }

namespace {

// Font family for the window, the command labels, the lists and the overlay lines. REPERE_HAUT and
// the red panel's lines use other families.
const QString POLICE = u"Microsoft Sans Serif"_s;
// Tooltip shared by the page overlay, its first thirty lines and the detector picture, so a click
// anywhere on a page is announced the same way.
const QString FERMER_PAGE = u" Cliquez pour fermer cette page "_s;

} // namespace

// The order matters. relierEvenements binds ETALON_MESURER, which creerControles does not create,
// so creerPanneauEtalonnage has to run before the events are bound. Every control also has to
// exist before any handler is attached to it.
MIRTALE::MIRTALE() : zc::Form(false)
{
    initialiserRessources();
    creerControles();
    creerPanneauEtalonnage();
    relierEvenements();
    RELIER_SPECTROMETRE();
    RELIER_PAGES();
}

MIRTALE::~MIRTALE() = default;

// ---------------------------------------------------------------- controls

namespace {

// A command label in the window's font, on grey unless told, hidden until a
// command row shows it.
zc::Label *commande(QWidget *parent, const QString &caption, const QColor &fond = GRIS)
{
    // Each command is created at 8.25 points. The disposer* methods later switch the ones they lay
    // out to tailleCommandes_, which is derived from the screen height.
    return zc::commandLabel(parent, caption, POLICE, 8.25, fond);
}

zc::ListBox *liste(QWidget *parent, const QColor &texte, const QColor &fond)
{
    // Shared maker for the nine choice lists: the caller picks the text and back colours, and the
    // list starts hidden.
    auto *l = new zc::ListBox(parent);
    l->setFont(POLICE, 8.25);
    l->setBackColor(fond);
    l->setForeColor(texte);
    // Rows wider than the list are cut at its edge, not ended with an
    // ellipsis (their trailing blanks would turn into one).
    l->setTextElideMode(Qt::ElideNone);
    l->setVisible(false);
    return l;
}

zc::Label *mesure(QWidget *parent, const QString &police)
{
    // Makes a hidden label whose only job is to be measured. Form_Load reads MOT1's height as one
    // text line, and REPERE_HAUT's top and height bound the spectrum plot.
    auto *l = new zc::Label(parent);
    l->setFont(police, 8.25);
    // AutoSize makes Width and Height follow the caption and font, and those are the values the
    // layout code reads.
    l->setAutoSize(true);
    l->setVisible(false);
    return l;
}

} // namespace

void MIRTALE::creerControles()
{
    // The window's own drawing surface writes in white on the blue background.
    setBackColor(BLEU);
    surface.ForeColor = BLANC;
    setFont(POLICE, 8.25, true);
    setCaption(u"MIRTALE"_s);
    setIconPicture(u":/mirtale/mirtale.svg"_s);

    // Hidden measuring labels and the reference under the command row
    // (first, so under everything else).
    REPERE_HAUT = mesure(this, u"MS Sans Serif"_s);
    // The caption gives REPERE_HAUT a real height. Without it, the bottom edge that step 17 of
    // Form_Load subtracts would not reflect a text line.
    REPERE_HAUT->setCaption(u"Label"_s);
    MOT1 = mesure(this, POLICE);
    MOT_ECRAN_label = mesure(this, POLICE);

    // Title bar
    const zc::TitleBar barre = zc::TitleBar::create(this, u":/mirtale/mirtale.svg"_s, 12, POLICE, 8.25, false);
    // The four title-bar widgets are kept as members. disposerBarreTitre and AJUSTER_TITRE rebuild
    // a TitleBar view over the same widgets instead of keeping the returned object.
    Picture1 = barre.bar;
    GM_Image1 = barre.icon;
    TITRE = barre.title;
    FIN = barre.quit;

    // Commands of the six screens, with the captions they are stored with
    COLLECTIONS = commande(this, u" Série "_s);
    // Labels created after the measuring labels are stacked above them. The captions here are
    // placeholders until a command row lays them out.
    RAYON = commande(this, u" Rayonnements "_s);
    PREAMPL = commande(this, u" PREAMPLI. "_s);
    PREAMPL->setToolTip(u" Cliquez pour accéder au PREAMPLIFICATEUR "_s);
    TAUXINTER = commande(this, u" Taux en int/s "_s);
    SOURCES = commande(this, u"  Sources Alpha  "_s);
    GENERAT = commande(this, u"  Générateur d'impulsions  "_s);
    CYCLIQUE = commande(this, u" Cycliques "_s, GRIS_CLAIR);
    ALEATOIRE = commande(this, u" Aléatoires "_s, GRIS_CLAIR);
    ENERGENE = commande(this, u" Energie en keV "_s);
    CONSTANTE = commande(this, u" Constante de décroissance "_s);
    CONSTANTE_label = commande(this, u" Décroissance en µs "_s);
    DETEC_ALPHA = commande(this, u" DETECTEUR "_s);
    DETEC_ALPHA->setToolTip(u" Cliquez pour accéder au DETECTEUR "_s);
    AMPLIF = commande(this, u" AMPLI. "_s);
    AMPLIF->setToolTip(u" Cliquez pour accéder à l' AMPLIFICATEUR "_s);
    REGLAGES_Label = commande(this, u" Réglages "_s);
    INTEGR_Label = commande(this, u" RC intégration "_s, JAUNE);
    INTEGR_Label->setAlignment(zc::Align::Left);
    DERIV_Label = commande(this, u" RC Dérivation "_s, MAGENTA);
    DERIV_Label->setAlignment(zc::Align::Left);
    POLEZERO_Label = commande(this, u" Réglage du P.Z. "_s);
    POLEZERO_Label->setAlignment(zc::Align::Left);
    GAIN_Label = commande(this, u" Réglage du GAIN "_s);
    REJET_Label = commande(this, u" REJET "_s);
    ECHELLE_Label = commande(this, u" Echelle Verticale "_s);
    // Label36, Label41, Label42, Label43, Label46 and Label49 are headings with no handler bound
    // in relierEvenements. The + and - labels below them are the ones that act.
    Label36 = commande(this, u" Choix de l'information "_s);
    Label41 = commande(this, u" Variation "_s);
    Label37 = commande(this, u" + "_s, GRIS_CLAIR);
    Label38 = commande(this, u" - "_s, GRIS_CLAIR);
    Label42 = commande(this, u" Action "_s);
    Label39 = commande(this, u" + "_s, GRIS_CLAIR);
    Label40 = commande(this, u" - "_s, GRIS_CLAIR);
    Label43 = commande(this, u" Variation "_s);
    Label45 = commande(this, u" + "_s, GRIS_CLAIR);
    Label44 = commande(this, u" - "_s, GRIS_CLAIR);
    Label46 = commande(this, u" Action "_s);
    Label48 = commande(this, u" + "_s, GRIS_CLAIR);
    Label47 = commande(this, u" - "_s, GRIS_CLAIR);
    Label49 = commande(this, u" Choix de l'impulsion "_s);
    Label50 = commande(this, u" Suivante "_s, GRIS_CLAIR);
    Label50->setAlignment(zc::Align::Left);
    Label51 = commande(this, u" Précédente "_s, GRIS_CLAIR);
    Label52 = commande(this, u" Actif "_s);
    // Label53 is drawn inverted (white on blue) against Label52, which keeps the default grey.
    Label53 = commande(this, u" Inactif "_s, BLEU);
    Label53->setForeColor(BLANC);
    VISU_PRE_Label = commande(this, u" Visualisation "_s, BLANC);
    VISU_PRE_Label->setForeColor(BLEU);
    VISU_INTEG_Label = commande(this, u" Visualisation "_s, JAUNE);
    VISU_DERIV_Label = commande(this, u" Visualisation "_s, MAGENTA);
    VISUPZ_Label = commande(this, u" Visualisation "_s, VERT);
    PREAMPLI_M_Label = commande(this, u" - "_s);
    PREAMPLI_P_Label = commande(this, u" + "_s);
    INTEGR_M_Label = commande(this, u" - "_s);
    INTEGR_P_Label = commande(this, u" + "_s);
    DERIV_M_Label = commande(this, u" - "_s);
    DERIV_P_Label = commande(this, u" + "_s);
    PZ_M_Label = commande(this, u" - "_s);
    PZ_P_Label = commande(this, u" + "_s);
    PZ_GAIN_Label = commande(this, u" P.Z. et GAIN "_s);
    PZ_GAIN_Label->setToolTip(u" Cliquez pour régler le P.Z et le GAIN "_s);
    IMPULSION_label = commande(this, u" Impulsions "_s);
    CAD_Label = commande(this, u" A.D.C. "_s);
    CAD_Label->setToolTip(u" Cliquez pour accéder au C.A.D. "_s);
    STOCK_Label = commande(this, u" Enregistrer "_s);
    STOCK_Label->setToolTip(u" Cliquez pour Enregistrer "_s);
    ARRET_Label = commande(this, u" Arrêter "_s);
    ARRET_Label->setToolTip(u" Cliquez pour Arrêter "_s);
    EFFACER_Label = commande(this, u" Effacer "_s);
    EFFACER_Label->setToolTip(u" Cliquez pour Effacer "_s);
    SPECTRO_Label = commande(this, u" SPECTROMETRIE "_s);
    SPECTRO_Label->setToolTip(u" Cliquez pour accéder à la SPECTROMETRIE "_s);
    VISUSPECTRO_Label = commande(this, u" Visualisation "_s);
    CENTRER_Label = commande(this, u" Centrer sur le curseur "_s);
    CENTRER_Label->setToolTip(u" Cliquez pour accéder au centrage du spectre "_s);
    CONTENU_Label = commande(this, u" Echelle des contenus "_s);
    CONTENU_M_Label = commande(this, u" - "_s, GRIS_CLAIR);
    CONTENU_P_Label = commande(this, u" + "_s, GRIS_CLAIR);
    NBCANAUX_Label = commande(this, u" Nombre de canaux en visualisation "_s);
    ETALON_Label = commande(this, u" Etalonner "_s);
    ETALON_Label->setToolTip(u" Cliquez pour accéder à l' Etalonnage "_s);
    BIBLIO_Label = commande(this, u" Bibliothèque "_s);
    BIBLIO_Label->setToolTip(u" Cliquez pour accéder à une Bibliothèque "_s);
    MESURE_Label = commande(this, u" Mesurer "_s);
    MESURE_Label->setToolTip(u" Cliquez pour Mesurer sur le spectre "_s);
    INFORMATIONS_Label = commande(this, u" Informations "_s);

    // The nine choice lists
    TAUXINTER_List = liste(this, Qt::black, GRIS_CLAIR);
    SOURCES2_List = liste(this, Qt::black, GRIS_CLAIR);
    ENERGENE_List = liste(this, Qt::black, GRIS_CLAIR);
    CONSTANTE_List = liste(this, Qt::black, GRIS_CLAIR);
    INFORMATIONS2_List = liste(this, BLEU, GRIS_CLAIR);
    INTEGR_List = liste(this, Qt::black, BLANC);
    DERIV_List = liste(this, Qt::black, BLANC);
    OSCILLOSCOPE_List = liste(this, Qt::black, GRIS_CLAIR);
    NBCANAUX_List = liste(this, Qt::black, GRIS_CLAIR);

    // Cancel label of the red panel
    ANNULER_Label = commande(this, u"  Annuler  "_s, ORANGE);

    // Region-of-interest buttons
    VALIDER_Label = commande(this, u" MESURER "_s);
    VALIDER_Label->setToolTip(u" Cliquez pour Valider "_s);
    SORTIR_Label = commande(this, u" MESURER "_s);
    SORTIR_Label->setToolTip(u" Cliquez pour sortir "_s);
    MODIFIER_Label = commande(this, u" MODIFIER "_s);
    MODIFIER_Label->setToolTip(u" Cliquez pour Modifier la limite "_s);

    // The red panel: data file error or quit confirmation
    DISK_0 = new zc::PictureBox(this);
    DISK_0->setBackColor(ROUGE);
    DISK_0->setVisible(false);
    // Each red line is bold Arial, centred and auto-sized, so its Width and Height can be read
    // later to centre it and to size the panel.
    auto ligneRouge = [this](const QColor &texte) {
        auto *l = new zc::Label(DISK_0);
        l->setFont(u"Arial"_s, 8.25, true);
        l->setBackColor(ROUGE);
        l->setForeColor(texte);
        l->setAlignment(zc::Align::Center);
        l->setAutoSize(true);
        return l;
    };
    DISK_1 = ligneRouge(BLANC);
    DISK_2 = ligneRouge(Qt::black);
    DISK_3 = ligneRouge(JAUNE);

    // The stored picture object of the amplifier, never shown
    AMPLI_P2 = new zc::PictureBox(this);
    AMPLI_P2->setVisible(false);

    // Page overlay: over everything but the title bar
    Picture2 = new zc::PictureBox(this);
    Picture2->setFont(POLICE, 8.25, true);
    Picture2->setBackColor(BLEU);
    Picture2->setVisible(false);
    // BLANCS is a white sheet that fills the overlay. The 35 text lines and the two pictures are
    // its children, so none of them can show unless BLANCS and Picture2 are visible.
    BLANCS = new zc::PictureBox(Picture2);
    BLANCS->setBackColor(BLANC);
    BLANCS->setVisible(false);
    AMPLI_Image = new zc::Image(Picture2);
    AMPLI_Image->setVisible(false);
    // Table of pointers to the Label1..Label35 members, so one loop can create all of them. The
    // order matches the one LIGNE uses to index them.
    zc::Label **lignes[] = {&Label1,  &Label2,  &Label3,  &Label4,  &Label5,  &Label6,  &Label7,
                            &Label8,  &Label9,  &Label10, &Label11, &Label12, &Label13, &Label14,
                            &Label15, &Label16, &Label17, &Label18, &Label19, &Label20, &Label21,
                            &Label22, &Label23, &Label24, &Label25, &Label26, &Label27, &Label28,
                            &Label29, &Label30, &Label31, &Label32, &Label33, &Label34, &Label35};
    for (zc::Label **l : lignes) {
        *l = new zc::Label(BLANCS);
        (*l)->setFont(POLICE, 8.25);
        (*l)->setAutoSize(true);
        (*l)->setVisible(false);
    }
    DETECT_Image = new zc::Image(BLANCS);
    DETECT_Image->setVisible(false);
    SYNOPTIQUE_Image = new zc::Image(BLANCS);
    SYNOPTIQUE_Image->setVisible(false);
}

// Maps a line number from 1 to 35 onto Label1..Label35. Slot 0 is nullptr so n can index the table
// directly; for example, LIGNE(1) is Label1 and LIGNE(36) or LIGNE(0) is nullptr. Callers that
// dereference the result must stay within 1..35.
zc::Label *MIRTALE::LIGNE(int n) const
{
    zc::Label *const lignes[] = {nullptr, Label1,  Label2,  Label3,  Label4,  Label5,  Label6,
                                 Label7,  Label8,  Label9,  Label10, Label11, Label12, Label13,
                                 Label14, Label15, Label16, Label17, Label18, Label19, Label20,
                                 Label21, Label22, Label23, Label24, Label25, Label26, Label27,
                                 Label28, Label29, Label30, Label31, Label32, Label33, Label34,
                                 Label35};
    // Out-of-range numbers return nullptr instead of reading past the table.
    return n >= 1 && n <= 35 ? lignes[n] : nullptr;
}

void MIRTALE::relierEvenements()
{
    using Survol = void (MIRTALE::*)(int, int, double, double);
    // Turns a member function taking (button, shift, x, y) into a handler. The lambda captures
    // this and the member pointer by value, so it stays valid after relierEvenements returns.
    auto souris = [this](zc::MouseHandler &h, Survol m) {
        h = [this, m](int b, int s, double x, double y) { (this->*m)(b, s, x, y); };
    };
    // Same wrapping for handlers that take no argument.
    auto clic = [this](zc::ClickHandler &h, void (MIRTALE::*m)()) { h = [this, m] { (this->*m)(); }; };

    // The window's own surface. While the data file's error panel shows,
    // nothing on it acts (a click would pick a pulse or start a zone, the
    // pointer would write the cursor's read-out over the spectrum): the quit
    // label is the only thing left to act on.
    auto surfaceSouris = [this](zc::MouseHandler &h, Survol m) {
        // PANNEAU_ERREUR is checked each time an event arrives, not when the handler is bound. A
        // panel shown later therefore still blocks the surface.
        h = [this, m](int b, int s, double x, double y) {
            if (!PANNEAU_ERREUR())
                (this->*m)(b, s, x, y);
        };
    };
    surfaceSouris(onMouseDown, &MIRTALE::Form_MouseDown);
    surfaceSouris(onMouseUp, &MIRTALE::Form_MouseUp);
    surfaceSouris(onMouseMove, &MIRTALE::Form_MouseMove);
    // The surface's click is guarded in the same way as its mouse events.
    onClick = [this] {
        if (!PANNEAU_ERREUR())
            Form_Click();
    };

    // Title bar and red panel
    souris(Picture1->onMouseMove, &MIRTALE::Picture1_MouseMove);
    clic(FIN->onClick, &MIRTALE::FIN_Click);
    clic(ANNULER_Label->onClick, &MIRTALE::ANNULER_Label_Click);

    // Pointing at the commands
    souris(DETEC_ALPHA->onMouseMove, &MIRTALE::DETEC_ALPHA_MouseMove);
    souris(PREAMPL->onMouseMove, &MIRTALE::PREAMPL_MouseMove);
    souris(AMPLIF->onMouseMove, &MIRTALE::AMPLIF_MouseMove);
    souris(IMPULSION_label->onMouseMove, &MIRTALE::IMPULSION_label_MouseMove);
    souris(RAYON->onMouseMove, &MIRTALE::RAYON_MouseMove);
    souris(SOURCES->onMouseMove, &MIRTALE::SOURCES_MouseMove);
    souris(GENERAT->onMouseMove, &MIRTALE::GENERAT_MouseMove);
    souris(ENERGENE->onMouseMove, &MIRTALE::ENERGENE_MouseMove);
    souris(CONSTANTE->onMouseMove, &MIRTALE::CONSTANTE_MouseMove);
    souris(REGLAGES_Label->onMouseMove, &MIRTALE::REGLAGES_Label_MouseMove);
    souris(PZ_GAIN_Label->onMouseMove, &MIRTALE::PZ_GAIN_Label_MouseMove);
    souris(CAD_Label->onMouseMove, &MIRTALE::CAD_Label_MouseMove);
    souris(SPECTRO_Label->onMouseMove, &MIRTALE::SPECTRO_Label_MouseMove);
    souris(STOCK_Label->onMouseMove, &MIRTALE::STOCK_Label_MouseMove);
    souris(ETALON_Label->onMouseMove, &MIRTALE::ETALON_Label_MouseMove);
    souris(BIBLIO_Label->onMouseMove, &MIRTALE::BIBLIO_Label_MouseMove);
    souris(MESURE_Label->onMouseMove, &MIRTALE::MESURE_Label_MouseMove);
    souris(EFFACER_Label->onMouseMove, &MIRTALE::EFFACER_Label_MouseMove);
    souris(ARRET_Label->onMouseMove, &MIRTALE::ARRET_Label_MouseMove);
    souris(VISUSPECTRO_Label->onMouseMove, &MIRTALE::VISUSPECTRO_Label_MouseMove);
    souris(INFORMATIONS_Label->onMouseMove, &MIRTALE::INFORMATIONS_Label_MouseMove);

    // Presses and releases on three lists
    souris(CONSTANTE_List->onMouseDown, &MIRTALE::CONSTANTE_List_MouseDown);
    souris(CONSTANTE_List->onMouseUp, &MIRTALE::CONSTANTE_List_MouseUp);
    souris(TAUXINTER_List->onMouseDown, &MIRTALE::TAUXINTER_List_MouseDown);
    souris(TAUXINTER_List->onMouseUp, &MIRTALE::TAUXINTER_List_MouseUp);
    souris(ENERGENE_List->onMouseDown, &MIRTALE::ENERGENE_List_MouseDown);
    souris(DERIV_List->onMouseDown, &MIRTALE::DERIV_List_MouseDown);

    // Screen switches and the chain's settings
    souris(COLLECTIONS->onMouseDown, &MIRTALE::COLLECTIONS_MouseDown);
    souris(CYCLIQUE->onMouseDown, &MIRTALE::CYCLIQUE_MouseDown);
    souris(ALEATOIRE->onMouseDown, &MIRTALE::ALEATOIRE_MouseDown);
    souris(DETEC_ALPHA->onMouseDown, &MIRTALE::DETEC_ALPHA_MouseDown);
    souris(PREAMPL->onMouseDown, &MIRTALE::PREAMPL_MouseDown);
    souris(AMPLIF->onMouseDown, &MIRTALE::AMPLIF_MouseDown);
    clic(PZ_GAIN_Label->onClick, &MIRTALE::PZ_GAIN_Label_Click);
    clic(TAUXINTER_List->onClick, &MIRTALE::TAUXINTER_List_Click);
    clic(SOURCES2_List->onClick, &MIRTALE::SOURCES2_List_Click);
    clic(ENERGENE_List->onClick, &MIRTALE::ENERGENE_List_Click);
    clic(CONSTANTE_List->onClick, &MIRTALE::CONSTANTE_List_Click);
    clic(INTEGR_List->onClick, &MIRTALE::INTEGR_List_Click);
    clic(DERIV_List->onClick, &MIRTALE::DERIV_List_Click);
    clic(OSCILLOSCOPE_List->onClick, &MIRTALE::OSCILLOSCOPE_List_Click);
    clic(PREAMPLI_M_Label->onClick, &MIRTALE::PREAMPLI_M_Label_Click);
    clic(PREAMPLI_P_Label->onClick, &MIRTALE::PREAMPLI_P_Label_Click);
    clic(INTEGR_M_Label->onClick, &MIRTALE::INTEGR_M_Label_Click);
    clic(INTEGR_P_Label->onClick, &MIRTALE::INTEGR_P_Label_Click);
    clic(DERIV_M_Label->onClick, &MIRTALE::DERIV_M_Label_Click);
    clic(DERIV_P_Label->onClick, &MIRTALE::DERIV_P_Label_Click);
    clic(PZ_M_Label->onClick, &MIRTALE::PZ_M_Label_Click);
    clic(PZ_P_Label->onClick, &MIRTALE::PZ_P_Label_Click);
    clic(Label37->onClick, &MIRTALE::Label37_Click);
    clic(Label38->onClick, &MIRTALE::Label38_Click);
    clic(Label39->onClick, &MIRTALE::Label39_Click);
    clic(Label40->onClick, &MIRTALE::Label40_Click);
    clic(Label44->onClick, &MIRTALE::Label44_Click);
    clic(Label45->onClick, &MIRTALE::Label45_Click);
    clic(Label47->onClick, &MIRTALE::Label47_Click);
    clic(Label48->onClick, &MIRTALE::Label48_Click);
    clic(Label50->onClick, &MIRTALE::Label50_Click);
    clic(Label51->onClick, &MIRTALE::Label51_Click);
    clic(Label52->onClick, &MIRTALE::Label52_Click);
    clic(Label53->onClick, &MIRTALE::Label53_Click);

    // Spectrum screens
    clic(STOCK_Label->onClick, &MIRTALE::STOCK_Label_Click);
    clic(ARRET_Label->onClick, &MIRTALE::ARRET_Label_Click);
    clic(EFFACER_Label->onClick, &MIRTALE::EFFACER_Label_Click);
    clic(NBCANAUX_List->onClick, &MIRTALE::NBCANAUX_List_Click);
    clic(CENTRER_Label->onClick, &MIRTALE::CENTRER_Label_Click);
    clic(CONTENU_M_Label->onClick, &MIRTALE::CONTENU_M_Label_Click);
    clic(CONTENU_P_Label->onClick, &MIRTALE::CONTENU_P_Label_Click);
    clic(MESURE_Label->onClick, &MIRTALE::MESURE_Label_Click);
    clic(CAD_Label->onClick, &MIRTALE::CAD_Label_Click);
    clic(SPECTRO_Label->onClick, &MIRTALE::SPECTRO_Label_Click);
    clic(ETALON_Label->onClick, &MIRTALE::ETALON_Label_Click);
    clic(VALIDER_Label->onClick, &MIRTALE::VALIDER_Label_Click);
    clic(MODIFIER_Label->onClick, &MIRTALE::MODIFIER_Label_Click);
    // SORTIR_Label acts on mouse release, whereas VALIDER_Label and MODIFIER_Label act on click.
    souris(SORTIR_Label->onMouseUp, &MIRTALE::SORTIR_Label_MouseUp);
    // ETALON_MESURER comes from the calibration panel, which is why the constructor builds that
    // panel before calling relierEvenements.
    clic(ETALON_MESURER->onClick, &MIRTALE::ETALON_MESURER_Click);

    // Teaching pages
    clic(INFORMATIONS_Label->onClick, &MIRTALE::INFORMATIONS_Label_Click);
    clic(INFORMATIONS2_List->onClick, &MIRTALE::INFORMATIONS2_List_Click);
    clic(BIBLIO_Label->onClick, &MIRTALE::BIBLIO_Label_Click);
}

// ---------------------------------------------------------------- start-up

void MIRTALE::Form_Load()
{
    // Screen size in the units every Move, Top and Height here work in.
    const QSizeF ecran = zc::screenTwips();

    // 1. Layout units: the design is 12000 x 9000 units.
    ECHELLEX_S = static_cast<float>(ecran.width() / 12000.0);
    ECHELLEY_S = static_cast<float>(ecran.height() / 9000.0);
    const float Y = ECHELLEY_S;
    // Scales a design height by ECHELLEY_S and rounds to the nearest whole unit. The product is
    // computed in float before it is widened. With Y = 0.96, fois(1900) gives 1824 and fois(5400)
    // gives 5184.
    auto fois = [Y](float n) { return std::nearbyint(static_cast<double>(n * Y)); };

    // 2. The window over the whole screen.
    fillScreen();
    setCaption(u"MIRTALE"_s);
    HAUTEUR_I = Height();
    LARGEUR_I = Width();

    // 3. The whole spectrum in the display window.
    FENETRE1_I = 4096;
    FENETRE_I = 4096;

    // 4 to 6. Title bar, page overlay, anchors of the command row.
    disposerBarreTitre();
    disposerPageTexte();
    disposerReperes();

    // 7. The nine choice lists.
    remplirListes();

    // 8. The synoptic picture.
    SYNOPTIQUE_Image->setVisible(false);

    // 9. Axes and display gains. The charge axis is the first frame's; the
    // first series sets its own.
    AXE_CHARGE_I = std::nearbyint(Height() - 3 * FIN->Height());
    AXE2_CHARGE_I = fois(5400);
    AXE_DERIV_I = fois(6000);
    AXE_PREAMPLI_I = fois(1900);
    AXE_INTEGRATION_I = fois(3800);
    AXE_DERIVATION_I = fois(5700);
    AXE_PZ_I = fois(7600);
    GAIN_PREAMPLI_S = 220;
    // The integration, derivation and P.Z. display gains are reciprocals, so a signal of 1200 at
    // the integrator output plots as 1.
    GAIN_INTEGRATION_S = 1.0f / 1200;
    GAIN_DERIVATION_S = 1.0f / 700;
    GAIN_PZ_S = 1.0f / 700;

    // 10, 11. Calibration panel and red panel, laid out and hidden.
    disposerPanneauEtalonnage();
    // Uses tailleCommandes_ from step 4 and the window size from step 2.
    disposerPanneauErreur();

    // 12. Source and rate.
    ACTIV_I = 40;
    SOURCE_T = u"220 Rn"_s;
    ENERGIE_S = 6228;
    DERIVE1_L = 500;

    // 13.
    AMPLI_P2->setVisible(false);

    // 14.
    for (int i = 0; i <= 92; ++i)
        INTERVALLES_I[i] = 0;

    // 15. The preamplifier's display gain for the source's energy.
    GAIN_PREAMPLI_S = GAIN_PREAMPLI_S * 4 / ENERGIE_S;

    // 16. Shaping, gain and scope.
    RC_INT_I = 30;
    RC_DER_I = 30;
    COEF_PZ_S = 0;
    PAS_PZ_S = 0.04f;
    // The value is set from an exact 32-bit pattern, so it is bit-for-bit fixed rather than parsed
    // from a decimal literal. std::bit_cast requires the unsigned value and the float to have the
    // same size.
    COEF_P_G_A_S = std::bit_cast<float>(0x3BE55A04u);
    // The step of COEF_P_G_A_S is 0.0004.
    PAS_G_A_S = 4.0f / 10000;
    GAIN_OSCILLO_S = 2000;
    GAIN_OSCILLO_T = u" 2 V / div"_s;
    VISU_T = u"VISU_MAXI"_s;
    // Values kept for views the program never selects.
    MAXIMUM_I = 1600;
    MINIMUM_I = -120;
    GAIN_MESURE_S = 2.0f;
    PAS_G_S_S = 0.1f;
    VPAS_PRE_S = VPAS_INT_S = VPAS_DER_S = VPAS_PZ_S = 0.01f;
    VCOEF_PRE_S = VCOEF_INT_S = VCOEF_DER_S = VCOEF_PZ_S = 1.0f;
    OSCILLO_I = 1;
    ENER_E_S = 7000;
    TEXTE_I = 100;
    TEMPS_SURFACE_I = 10;
    AXE_IMPULSION_I = fois(7000);
    COEF_P_G_S_S = 1.0f;

    // 17. Spectrum plot unit, from one text line at the command size.
    MOT1->setCaption(u"A"_s);
    MOT1->setFont(FontName(), tailleCommandes_);
    const double ligne = MOT1->Height();
    AXE_SPECTRO_I = std::nearbyint(Top() + Height() - 3 * ligne);
    // Thirty plot units fit between the spectrum axis and a point two lines below REPERE_HAUT,
    // truncated to a whole unit. For example, with Top 0, Height 8640 and a line of 200, the axis
    // is 8040. If REPERE_HAUT's top is 800 and its height 200, then (8040 − 800 − 200 − 400) / 30
    // = 221.33, which gives 221.
    UNIT_Y_VISU_I = std::trunc((AXE_SPECTRO_I - REPERE_HAUT->Top() - REPERE_HAUT->Height() - 2 * ligne) / 30);
    GAIN_VISU_SPECTRO_S = static_cast<float>(UNIT_Y_VISU_I);

    // 18. Region-of-interest buttons.
    disposerBoutonsZone();

    // 19. Spectrum, calibration and rejection.
    CODEUR_I = 4096;
    PAS_I = 2;
    CANALDEBUT_I = 1;
    CANAUX_I = 0;
    MESURER_I = 0;
    TM_I = 0;
    ETALONNAGE_I = 0;
    ETALON_I = 0;
    REJETAUTO_I = 0;
    AXE_REJET_I = fois(4400);

    // 20. The detector screen; the random source from the clock.
    ECRAN_I = 1;
    zc::randomizeFromClock();

    // 21. The detector frame, its command row, nothing open, the first series.
    ECRAN_INTERACTIONS();
    COMMANDES();
    EFFACE_COM();
    NOUVELLE();

    // The measurements' menu on the title bar (its menu made at first use).
    RELIER_MESURES();
}

void MIRTALE::disposerBarreTitre()
{
    const QSizeF ecran = zc::screenTwips();
    // The bar is 625 design units high, scaled and rounded. With Y = 0.96 that is 600.
    const double barre = std::nearbyint(static_cast<double>(625 * ECHELLEY_S));
    const zc::TitleBar barreTitre{Picture1, GM_Image1, TITRE, FIN};
    barreTitre.placeBar(ecran.width(), barre);

    // The quit label's size is the command size of the whole window.
    tailleCommandes_ = ecran.height() * 9 / 7200;
    // Quit's font and caption are set before placeQuit, since the placement depends on its size.
    FIN->setFont(POLICE, tailleCommandes_);
    FIN->setCaption(u"  Quitter  "_s);
    barreTitre.placeQuit();

    ANNULER_Label->setCaption(u"  Annuler  "_s);
    ANNULER_Label->setFontSize(tailleCommandes_);
    // Annuler sits one of its own heights below the bar and one of its own heights from the right
    // edge. Its font is set first because Height and Width depend on it.
    ANNULER_Label->setTop(barre + ANNULER_Label->Height());
    ANNULER_Label->setLeft(Width() - ANNULER_Label->Width() - ANNULER_Label->Height());
    ANNULER_Label->setVisible(false);

    // The initial title names the detector screen, which is the one Form_Load opens.
    AJUSTER_TITRE(u" MIRTALE : DETECTEUR , la collection des charges "_s);
}

// Sets the caption, then shrinks the font until the title fits. The starting size is kept in A_I.
void MIRTALE::AJUSTER_TITRE(const QString &titre)
{
    TITRE->setCaption(titre);
    // From 17 vertical units down, one point at a time, while the title is
    // wider than the room between the icon and the quit label (never below
    // one point).
    A_I = static_cast<std::int32_t>(std::floor(17 * ECHELLEY_S));
    zc::TitleBar{Picture1, GM_Image1, TITRE, FIN}.fitTitle(A_I);
}

void MIRTALE::disposerPageTexte()
{
    const QSizeF ecran = zc::screenTwips();
    // The overlay starts just under the title bar, at the left edge, with the screen's size.
    // BLANCS is then set to fill it exactly.
    Picture2->Move(0, Picture1->Top() + Picture1->Height(), ecran.width(), ecran.height());
    Picture2->setBackColor(BLEU);
    Picture2->setToolTip(FERMER_PAGE);
    Picture2->setVisible(false);
    BLANCS->Move(0, 0, Picture2->Width(), Picture2->Height());
    BLANCS->setBackColor(BLANC);
    BLANCS->setVisible(false);
    AMPLI_Image->setVisible(false);
    for (int n = 1; n <= 30; ++n) {
        LIGNE(n)->setVisible(false);
        LIGNE(n)->setToolTip(FERMER_PAGE);
    }
    DETECT_Image->setToolTip(FERMER_PAGE);
    // The synoptic picture is the only overlay item with its own tooltip.
    SYNOPTIQUE_Image->setToolTip(u" Cliquez pour effacer "_s);
    // The page overlay lies over every command and panel.
    Picture2->raise();
}

void MIRTALE::disposerReperes()
{
    // COLLECTIONS is the first command of the row, at the left edge just under the title bar. Its
    // bottom edge anchors REPERE_HAUT and the zone buttons.
    COLLECTIONS->setFontSize(tailleCommandes_);
    COLLECTIONS->setCaption(u" Série "_s);
    COLLECTIONS->Move(0, Picture1->Top() + Picture1->Height());
    // The font is set before Width and Top are used, so the centring uses the label's size at the
    // command size.
    REPERE_HAUT->setFont(u"MS Sans Serif"_s, tailleCommandes_);
    REPERE_HAUT->setTop(COLLECTIONS->Top() + COLLECTIONS->Height());
    // REPERE_HAUT is centred horizontally on the screen. Step 17 of Form_Load uses its top and
    // height as the upper limit of the spectrum plot.
    REPERE_HAUT->setLeft((zc::screenTwips().width() - REPERE_HAUT->Width()) / 2);
    REPERE_HAUT->setVisible(false);
}

void MIRTALE::disposerPanneauErreur()
{
    // The command size is scaled again by ECHELLEY_S. For example, 10.8 × 0.96 = 10.368 points.
    const double taille = tailleCommandes_ * ECHELLEY_S;
    DISK_1->setFontSize(taille);
    DISK_1->setCaption(u"ATTENTION"_s);
    DISK_2->setFontSize(taille);
    DISK_2->setCaption(u"Erreur dans la lecture d'un fichier"_s);
    DISK_3->setFontSize(taille);
    DISK_3->setCaption(u"Cliquez sur Quitter et réinstallez le logiciel"_s);
    DISK_1->setForeColor(BLANC);
    DISK_2->setForeColor(Qt::black);
    DISK_3->setForeColor(JAUNE);
    // The panel's width comes from the third line alone, plus one of that line's heights as a
    // margin on each side.
    DISK_0->setWidth(DISK_3->Width() + 2 * DISK_3->Height());
    auto centrer = [this](zc::Label *l, double haut) {
        l->Move((DISK_0->Width() - l->Width()) / 2, haut);
    };
    centrer(DISK_1, DISK_1->Height());
    centrer(DISK_2, DISK_1->Top() + 2 * DISK_1->Height());
    centrer(DISK_3, DISK_2->Top() + 2 * DISK_2->Height());
    DISK_0->setHeight(DISK_3->Top() + 2 * DISK_3->Height());
    // The panel is centred in the window and stays hidden until an error or a quit shows it.
    DISK_0->Move((Width() - DISK_0->Width()) / 2, (Height() - DISK_0->Height()) / 2);
    DISK_0->setVisible(false);
}

void MIRTALE::disposerBoutonsZone()
{
    // VALIDER keeps " MESURER " and auto-sizes to it.
    VALIDER_Label->setFontSize(tailleCommandes_);
    VALIDER_Label->setCaption(u" MESURER "_s);
    VALIDER_Label->setAutoSize(true);

    // " SORTIR " keeps the size of " MESURER ".
    SORTIR_Label->setFontSize(tailleCommandes_);
    // The order matters: AutoSize is on while " MESURER " is set, and off before "SORTIR" replaces
    // it, so the label keeps the size of the wider caption.
    SORTIR_Label->setAutoSize(true);
    SORTIR_Label->setCaption(u" MESURER "_s);
    SORTIR_Label->setAutoSize(false);
    SORTIR_Label->setCaption(u"SORTIR"_s);
    // SORTIR sits one of its own heights from the right edge, just under the command row's first
    // line.
    SORTIR_Label->setLeft(Width() - SORTIR_Label->Width() - SORTIR_Label->Height());
    SORTIR_Label->setTop(Picture1->Top() + Picture1->Height() + COLLECTIONS->Height());

    // VALIDER is stacked directly under SORTIR, and MODIFIER goes under VALIDER.
    VALIDER_Label->Move(SORTIR_Label->Left(), SORTIR_Label->Top() + SORTIR_Label->Height());

    MODIFIER_Label->setFontSize(tailleCommandes_);
    MODIFIER_Label->setCaption(u" MODIFIER "_s);
    MODIFIER_Label->setAutoSize(false);
    // MODIFIER takes SORTIR's width with AutoSize off, so all three buttons line up in one column.
    MODIFIER_Label->setWidth(SORTIR_Label->Width());
    MODIFIER_Label->Move(VALIDER_Label->Left(), VALIDER_Label->Top() + VALIDER_Label->Height());

    // All three buttons are placed but start hidden.
    for (zc::Label *l : {VALIDER_Label, SORTIR_Label, MODIFIER_Label})
        l->setVisible(false);
}
