// Start-up of the GM chain window: layout units from the screen, title bar,
// fitted fonts, the nine choice lists, the plot axes and the chain's
// defaults, with and without the interval data file.
#include "OrvaneFixture.h"
#include "ORV_listes.h"

#include "Program.h"

#include <gtest/gtest.h>

#include <QFile>

#include <QApplication>
#include <QFontMetrics>
#include <QImage>
#include <QRegularExpression>
#include <QScrollBar>
#include <QStyle>
#include <cmath>
#include <memory>

using namespace Qt::Literals::StringLiterals;

namespace {

class Demarrage : public OrvaneTest
{
protected:
    void SetUp() override
    {
        OrvaneTest::SetUp();
        placerExponentiel(20000, 7);
    }
    // The window started on a screen of l x h pixels.
    std::unique_ptr<ORV> demarrer(int l, int h)
    {
        zt::setScreen(l, h);
        return lancer();
    }
};

// Width a caption takes in a face and size, as the fitting loops measure it.
double largeur(const QString &face, double points, bool gras, const QString &texte)
{
    zc::Label l(nullptr);
    l.setFont(face, points, gras);
    l.setAutoSize(true);
    l.setCaption(texte);
    return l.Width();
}
double hauteur(const QString &face, double points, bool gras)
{
    zc::Label l(nullptr);
    l.setFont(face, points, gras);
    l.setAutoSize(true);
    l.setCaption(u"X"_s);
    return l.Height();
}

// Width in twips a list needs to show each row whole: frame, the style's
// margin before an item's text, the widest row without its trailing blanks
// and the scroll bar of a list that scrolls.
double largeurPourLesLignes(const zc::ListBox *l)
{
    const QFontMetrics fm(l->font());
    int texte = 0;
    for (int r = 0; r < l->ListCount(); ++r)
        texte = std::max(texte, fm.horizontalAdvance(l->List(r).remove(QRegularExpression(u" +$"_s))));
    const int marge = l->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, l) + 1;
    const bool defile = l->ListCount() * l->sizeHintForRow(0) > l->Height() / 15 - 2 * l->frameWidth();
    const int barre = defile ? l->verticalScrollBar()->sizeHint().width() : 0;
    return (2 * l->frameWidth() + marge + texte + barre) * 15.0;
}

const QString JOINTES = u" Enregistrer "_s u" Effacer "_s u" Modifier "_s u" Seuil "_s u" T.P. "_s
    u" COMPTEUR G.M. "_s u" PREAMPLIFICATEUR "_s u" COMPTAGE "_s u" Informations "_s;
const QString GABARIT = u" ORVANE : PREAMPLI  Relevé des intervalles de temps  Mesure du Temps Mort "_s;

struct Ecran
{
    int l, h;
    float echH, echV;
    double barre;
    int titreDepart;
    double axeDet, axePre;
};

class DemarrageEcrans : public Demarrage, public ::testing::WithParamInterface<Ecran>
{
};

TEST_P(DemarrageEcrans, ScalesTitleBarAndAxes)
{
    const Ecran e = GetParam();
    auto f = demarrer(e.l, e.h);
    const double W = e.l * 15.0, H = e.h * 15.0;
    EXPECT_FLOAT_EQ(f->ECHHORIZ_S, e.echH);
    EXPECT_FLOAT_EQ(f->ECHVERTI_S, e.echV);
    EXPECT_FLOAT_EQ(f->ECHELLEX_S, e.echH);
    EXPECT_FLOAT_EQ(f->ECHELLEY_S, e.echV);
    EXPECT_EQ(f->LARGEUR_I, W);
    EXPECT_EQ(f->HAUTEUR_I, H);
    EXPECT_DOUBLE_EQ(f->Width(), W);
    EXPECT_DOUBLE_EQ(f->Height(), H);
    EXPECT_EQ(f->AXE_DETECTEUR_I, e.axeDet);
    EXPECT_EQ(f->AXE_PREAMPLI_I, e.axePre);
    EXPECT_EQ(f->AXE_INTER_I, std::nearbyint(9 * f->INTERACT->Height()));

    // Title bar and its square icon
    EXPECT_DOUBLE_EQ(f->Picture1->Left(), 0);
    EXPECT_DOUBLE_EQ(f->Picture1->Top(), 0);
    EXPECT_DOUBLE_EQ(f->Picture1->Width(), W);
    EXPECT_NEAR(f->Picture1->Height(), e.barre, 1e-3);
    EXPECT_NEAR(f->GM_Image1->Height(), 0.9 * e.barre, 1e-3);
    EXPECT_DOUBLE_EQ(f->GM_Image1->Width(), f->GM_Image1->Height());
    EXPECT_NEAR(f->GM_Image1->Left(), 0.09 * e.barre, 1e-3);
    EXPECT_NEAR(f->GM_Image1->Top(), 0.05 * e.barre, 1e-3);

    // Command size: fitted down from 14 points, the largest that fits.
    const double s = f->TAILLE_COMMANDES();
    EXPECT_LE(s, 14);
    EXPECT_EQ(f->FIN->FontSize(), s);
    const double hq = hauteur(u"MS Sans Serif"_s, s, true);
    EXPECT_GE(W - 2 * hq, largeur(u"MS Sans Serif"_s, s, true, JOINTES));
    if (s < 14) {
        EXPECT_LT(W - 2 * hauteur(u"MS Sans Serif"_s, s + 1, true),
                  largeur(u"MS Sans Serif"_s, s + 1, true, JOINTES));
    }
    // The quit label: one label height in from the right edge, centred in the bar.
    EXPECT_EQ(f->FIN->Caption(), u"  Quitter  "_s);
    EXPECT_NEAR(f->FIN->Left() + f->FIN->Width() + f->FIN->Height(), W, 1e-6);
    EXPECT_NEAR(f->FIN->Top(), (f->Picture1->Height() - f->FIN->Height()) / 2, 1e-6);
    EXPECT_TRUE(f->FIN->Visible());

    // Title size: from 17 horizontal units, the largest where the longest
    // title fits between the icon and the quit label.
    const double t = f->TITRE->FontSize();
    const double place = f->FIN->Left() - f->GM_Image1->Width() - f->GM_Image1->Left();
    EXPECT_LE(t, e.titreDepart);
    EXPECT_GE(place, largeur(u"Times New Roman"_s, t, true, GABARIT));
    if (t < e.titreDepart) {
        EXPECT_LT(place, largeur(u"Times New Roman"_s, t + 1, true, GABARIT));
    }
    EXPECT_NEAR(f->TITRE->Left(), f->GM_Image1->Left() + f->GM_Image1->Width(), 1e-6);
    EXPECT_LE(f->TITRE->Left() + f->TITRE->Width(), f->FIN->Left());
    EXPECT_EQ(f->TITRE->Caption(), u" ORVANE : Tension aux bornes du Compteur GEIGER MULLER "_s);

    // Page overlay under the title bar, hidden
    EXPECT_FALSE(f->Picture2->Visible());
    EXPECT_DOUBLE_EQ(f->Picture2->Top(), f->Picture1->Height());
    EXPECT_DOUBLE_EQ(f->Picture2->Width(), W);
    EXPECT_FALSE(f->BLANCS->Visible());
    for (int n = 1; n <= 30; ++n) {
        EXPECT_FALSE(f->LIGNE(n)->Visible());
        EXPECT_EQ(f->LIGNE(n)->toolTip(), u" Cliquez pour fermer cette page "_s);
    }

    // Every command, heading and list takes the command size.
    for (zc::Label *c : {f->NOUVELLES, f->MODIFIER, f->TP, f->PREAMPLIFI, f->INFOS, f->CONSTEMPS,
                         f->HAUTETENTION, f->INTERACT, f->Label33})
        EXPECT_EQ(c->FontSize(), s);
    for (zc::ListBox *l : {f->CONSTANTE_List, f->HT_List, f->INTERACT_List, f->INTERACT_List2,
                           f->SEUILS_List, f->INFOS_List, f->PRE_TEMPS_List, f->PRE_COMPTE_List,
                           f->ENREGIST_List})
        EXPECT_EQ(l->FontSize(), s);

    // The error panel, centred and hidden while the file is there
    EXPECT_FALSE(f->DISK_0->Visible());
    EXPECT_DOUBLE_EQ(f->DISK_0->Left(), (W - 7935) / 2);
    EXPECT_DOUBLE_EQ(f->DISK_0->Top(), (H - 3015) / 2);
    EXPECT_FALSE(f->FICHIER_T.isEmpty());
}

INSTANTIATE_TEST_SUITE_P(Ecrans, DemarrageEcrans,
                         ::testing::Values(Ecran{800, 600, 1.0f, 1.0f, 630, 17, 7700, 7300},
                                           Ecran{1024, 768, 1.28f, 1.28f, 806.4, 21, 9856, 9344},
                                           Ecran{1920, 1080, 2.4f, 1.8f, 1134, 40, 13860, 13140}));

TEST_F(Demarrage, ChainDefaultsAndScreenOne)
{
    auto f = demarrer(800, 600);
    EXPECT_EQ(f->HT_I, 1000);
    EXPECT_EQ(f->ACTIV_I, 20);
    EXPECT_EQ(f->RC_I, 500);
    EXPECT_EQ(f->SEUIL_AVA, 500);
    EXPECT_EQ(f->SEUIL_I, 480);
    EXPECT_EQ(f->SOURIS_I, 1);
    EXPECT_EQ(f->ECRAN_I, 1);
    EXPECT_EQ(f->OSCILLO_I, 0);
    EXPECT_EQ(f->COMPTAGE_L, 0);
    EXPECT_EQ(f->PRECOUPS_L, 0);
    EXPECT_EQ(f->PRETEMPS_S, 0);
    EXPECT_EQ(f->TEMPS_COMPTAGE_S, 0);
    EXPECT_EQ(f->Caption(), u"ORVANE"_s);
    // Screen 1's row, and nothing open
    for (zc::Label *c : {f->NOUVELLES, f->MODIFIER, f->TP, f->PREAMPLIFI, f->INFOS})
        EXPECT_TRUE(c->Visible());
    for (QWidget *w : std::initializer_list<QWidget *>{
             f->ORVANE, f->DISCRI, f->COMPTAGE, f->ENREGIST, f->EFFACE, f->SEUILS, f->MODES, f->ARRET,
             f->CONSTEMPS, f->CONSTANTE_List, f->INFOS_List, f->INTERVALLE, f->REPERE_HAUT, f->MOT1,
             f->Label31, f->Label_SEUIL})
        EXPECT_FALSE(w->isVisibleTo(w->parentWidget()));
}


TEST_F(Demarrage, ListsFilledSizedAndOnTheirStartRows)
{
    auto f = demarrer(800, 600);
    struct Cas
    {
        zc::ListBox *liste;
        QStringList textes;
        int depart;
        QString gabarit;
        QString face;
        int nombre;
        bool enLignesDeTexte;
    };
    auto textes = [](auto const &tab) {
        QStringList t;
        for (const auto &l : tab) {
            if constexpr (std::is_same_v<std::decay_t<decltype(l)>, QString>)
                t << l;
            else
                t << l.texte;
        }
        return t;
    };
    const Cas cas[] = {
        {f->CONSTANTE_List, textes(orv::LIGNES_RC), 4, u"  RC 2 = ?      "_s, u"Arial"_s, 5, false},
        {f->HT_List, textes(orv::LIGNES_HT), 12, u" # 900          "_s, u"Microsoft Sans Serif"_s, 5, false},
        {f->INTERACT_List, textes(orv::LIGNES_TAUX), 3, u"       int/s 2 = ?  "_s, u"Microsoft Sans Serif"_s, 5, false},
        {f->INTERACT_List2, textes(orv::LIGNES_TAUX2), 0, u"        int/s 2 = ?    "_s, u"Microsoft Sans Serif"_s, 5, false},
        {f->SEUILS_List, textes(orv::LIGNES_SEUIL), 0, u"     7.00     "_s, u"Microsoft Sans Serif"_s, 5, false},
        {f->INFOS_List, textes(orv::LIGNES_INFOS), 0, u" Le Détecteur GEIGER-MULLER      "_s, u"Microsoft Sans Serif"_s, 5, false},
        {f->PRE_TEMPS_List, textes(orv::LIGNES_PRETEMPS), 0, u"  100      "_s, u"Microsoft Sans Serif"_s, 4, true},
        {f->PRE_COMPTE_List, textes(orv::LIGNES_PRECOMPTE), 0, u"  40000      "_s, u"Microsoft Sans Serif"_s, 3, false},
        {f->ENREGIST_List, textes(orv::LIGNES_ENREGIST), 0, u" en continu avec mémoire  "_s, u"Microsoft Sans Serif"_s, 4, true},
    };
    const int nombres[] = {12, 13, 25, 28, 12, 8, 7, 5, 3};
    const double s = f->TAILLE_COMMANDES();
    int i = 0;
    for (const Cas &c : cas) {
        SCOPED_TRACE(i);
        ASSERT_EQ(c.liste->ListCount(), nombres[i++]);
        for (int r = 0; r < c.textes.size(); ++r)
            EXPECT_EQ(c.liste->List(r), c.textes[r]);
        EXPECT_EQ(c.liste->ListIndex(), c.depart);
        EXPECT_EQ(c.liste->toolTip(), u" Cliquez sur votre choix "_s);
        // The template's width, unless a row needs more to be read whole
        // (the RC list, whose "  RC 1 = ?  µs " passes its template).
        const double gabarit = largeur(c.face, s, false, c.gabarit);
        if (c.liste == f->CONSTANTE_List) {
            EXPECT_GT(c.liste->Width(), gabarit);
            EXPECT_DOUBLE_EQ(c.liste->Width(), largeurPourLesLignes(c.liste));
        } else {
            EXPECT_DOUBLE_EQ(c.liste->Width(), gabarit);
            EXPECT_GE(gabarit, largeurPourLesLignes(c.liste));
        }
        const double unite = c.enLignesDeTexte ? hauteur(c.face, s, false) : c.liste->oneRowHeight();
        EXPECT_NEAR(c.liste->Height(), c.nombre * unite, 1e-6);
    }
    // The row lists' exact texts, blanks included
    EXPECT_EQ(f->INTERACT_List->List(23), u"   int/s 1 = ?"_s);
    EXPECT_EQ(f->CONSTANTE_List->List(10), u"  RC 1 = ?  µs "_s);
    EXPECT_EQ(f->INFOS_List->List(7), u" A propos du ORVANE"_s);
}

TEST_F(Demarrage, StartRowsAreOnlyHighlighted)
{
    // INTERACT_List2 stands on its row 0 (100 int/s), yet the rate is code 20.
    auto f = demarrer(800, 600);
    EXPECT_EQ(f->INTERACT_List2->ListIndex(), 0);
    EXPECT_EQ(f->ACTIV_I, 20);
    EXPECT_EQ(f->OSCILLO_I, 0);
    EXPECT_FALSE(f->Picture2->Visible());
}

// Qt shows the rows' tooltips over a list, never the list's own: every row
// of the nine choice lists carries " Cliquez sur votre choix ".
TEST_F(Demarrage, EveryListRowCarriesTheListsTooltip)
{
    auto f = demarrer(800, 600);
    const auto listes = f->findChildren<zc::ListBox *>();
    ASSERT_EQ(listes.size(), 9);
    for (const zc::ListBox *l : listes) {
        EXPECT_EQ(l->toolTip(), u" Cliquez sur votre choix "_s);
        ASSERT_GT(l->ListCount(), 0);
        for (int r = 0; r < l->ListCount(); ++r)
            EXPECT_EQ(l->item(r)->data(Qt::ToolTipRole).toString(), l->toolTip()) << l->List(r).toStdString();
    }
}

TEST_F(Demarrage, CommandSizeNeverAbove14PointsAndFitsNarrowScreens)
{
    auto grand = demarrer(1920, 1080);
    EXPECT_EQ(grand->TAILLE_COMMANDES(), 14);
    auto etroit = demarrer(400, 300);
    EXPECT_LT(etroit->TAILLE_COMMANDES(), 14);
    EXPECT_GE(etroit->TAILLE_COMMANDES(), 1);
    EXPECT_GE(etroit->TITRE->FontSize(), 1);
}

TEST_F(Demarrage, WithoutTheDataFileThePanelShowsOverTheCommandRow)
{
    zc::IntervalFile::setCandidateFolders({zt::tempFolder()});
    auto f = demarrer(800, 600);
    EXPECT_TRUE(f->FICHIER_T.isEmpty());
    EXPECT_TRUE(f->DISK_0->Visible());
    EXPECT_EQ(f->DISK_1->Caption(), u"ATTENTION "_s);
    EXPECT_EQ(f->DISK_2->Caption(), u"Erreur dans la lecture d'un fichier "_s);
    EXPECT_EQ(f->DISK_3->Caption(), u"Cliquez sur Quitter et réinstallez le logiciel"_s);
    EXPECT_EQ(f->ECRAN_I, 1);
    EXPECT_TRUE(f->NOUVELLES->Visible());
    EXPECT_TRUE(f->FIN->Visible());
    // the plots' top reference keeps its start-up place
    EXPECT_DOUBLE_EQ(f->REPERE_HAUT->Top(), 2688);
    // Quitter ends the program at once
    f->show();
    zt::click(f->FIN);
    EXPECT_EQ(zt::endRequests(), 1);
}

TEST_F(Demarrage, ListsOpenOverTheErrorPanelAndPagesCoverEverything)
{
    auto f = demarrer(800, 600);
    const QObjectList &enfants = f->children();
    const auto rang = [&](QObject *o) { return enfants.indexOf(o); };
    for (QWidget *w : std::initializer_list<QWidget *>{f->CONSTANTE_List, f->HT_List, f->INTERACT_List,
                                                       f->INFOS_List, f->SEUILS_List, f->Label33,
                                                       f->PRE_TEMPS_List, f->ENREGIST_List}) {
        EXPECT_LT(rang(f->DISK_0), rang(w));
        EXPECT_LT(rang(w), rang(f->Picture2));
    }
}

// Every row of every list reads whole on the screen: nothing ends in an
// ellipsis, no row passes under the scroll bar or the list's edge (" en
// continu sans mémoire ", the 1 s row of the preset times, "  RC 1 = ?  µs ").
TEST_F(Demarrage, EveryListRowReadsWholeAtEveryScreenSize)
{
    for (auto [l, h] : {std::pair{800, 600}, {1024, 768}, {1920, 1080}, {640, 480}}) {
        auto f = demarrer(l, h);
        f->show();
        for (zc::ListBox *liste : {f->CONSTANTE_List, f->HT_List, f->INTERACT_List, f->INTERACT_List2,
                                   f->SEUILS_List, f->INFOS_List, f->PRE_TEMPS_List, f->PRE_COMPTE_List,
                                   f->ENREGIST_List}) {
            SCOPED_TRACE(QString(u"%1x%2 %3"_s).arg(l).arg(h).arg(liste->List(0)).toStdString());
            EXPECT_EQ(liste->textElideMode(), Qt::ElideNone);
            liste->setVisible(true);
            QApplication::processEvents();
            const QFontMetrics fm(liste->font());
            const int marge = liste->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, liste) + 1;
            const int place = liste->viewport()->width();
            liste->clearSelection();
            for (int r = 0; r < liste->ListCount(); ++r) {
                const QString texte = liste->List(r).remove(QRegularExpression(u" +$"_s));
                const int fin = marge + fm.horizontalAdvance(texte);
                EXPECT_LE(fin, place) << texte.toStdString();
                // and on the screen: the row's ink is all there
                liste->scrollToItem(liste->item(r));
                QApplication::processEvents();
                const QImage image = liste->viewport()->grab().toImage();
                const QRect rangee = liste->visualItemRect(liste->item(r)) & image.rect();
                int droite = -1;
                for (int y = rangee.top(); y <= rangee.bottom(); ++y)
                    for (int x = 0; x < image.width(); ++x)
                        if (image.pixelColor(x, y).lightness() < 150 && x > droite)
                            droite = x;
                EXPECT_GE(droite, fin - 3) << texte.toStdString();
            }
            liste->setVisible(false);
        }
    }
}

TEST_F(Demarrage, WideScreensBeyond16BitTwips)
{
    auto f = demarrer(2560, 1440);
    EXPECT_EQ(f->LARGEUR_I, 38400);
    EXPECT_EQ(f->HAUTEUR_I, 21600);
    EXPECT_FLOAT_EQ(f->ECHELLEX_S, 3.2f);
    EXPECT_EQ(f->AXE_DETECTEUR_I, std::nearbyint(7700 * 2.4f));
    EXPECT_NEAR(f->FIN->Left() + f->FIN->Width() + f->FIN->Height(), 38400, 1e-6);
}

} // namespace

// Started without a readable data file, the window keeps the blue ground of
// its error panel; once the file is back, screens 2 to 4 look exactly as they
// do after a normal start.
TEST_F(OrvaneTest, ScreensAfterTheFileIsBackLookAsAfterANormalStart)
{
    for (int n : {2, 3, 4}) {
        SCOPED_TRACE(n);
        QFile::remove(chemin);
        auto sansFichier = lancer();
        ASSERT_TRUE(sansFichier->FICHIER_T.isEmpty());
        placerExponentiel(2000, 3);
        auto normal = lancer();
        ASSERT_FALSE(normal->FICHIER_T.isEmpty());
        orvtest::ecran(*normal, n);
        orvtest::ecran(*sansFichier, n);
        const QImage &a = sansFichier->surface.picture(), &b = normal->surface.picture();
        ASSERT_EQ(a.size(), b.size());
        QRect diff;
        for (int y = 0; y < a.height(); ++y)
            for (int x = 0; x < a.width(); ++x)
                if (a.pixel(x, y) != b.pixel(x, y))
                    diff |= QRect(x, y, 1, 1);
        EXPECT_TRUE(diff.isEmpty()) << "differs in " << diff.x() << "," << diff.y() << " " << diff.width() << "x"
                                    << diff.height();
        EXPECT_EQ(sansFichier->BackColor(), normal->BackColor());
    }
}
