// Pointing at the commands: what each opens and closes, as one table of
// (command, screen, what was open before, what is shown after), with real
// pointer events; the closing on the title bar and on a press on the empty
// window, and what nothing closes while an acquisition runs.
#include "MirtaleFixture.h"

#include <QTest>
#include <functional>
#include <set>
#include <vector>

using namespace Qt::Literals::StringLiterals;
using mirtest::rangee;
using mirtest::visible;

namespace {

// A single control of the window.
using Champ = QWidget *(*)(MIRTALE &);
// Builds a captureless lambda that converts to Champ, so a table row can name a control by member
// before any window exists; the member is read later from whichever window the lambda is given.
#define CTL(x) [](MIRTALE &f) -> QWidget * { return f.x; }

// Everything the pointer can open or close (lists, headings, adjusters).
std::vector<QWidget *> ouvrables(MIRTALE &f)
{
    // The controls that ouvrir resets and that TableDesSurvols checks, one by one; a control
    // missing here is neither hidden between rows nor checked. Each entry belongs to exactly one
    // group of groupe, and the groups together cover the whole list.
    return {f.TAUXINTER, f.TAUXINTER_List, f.SOURCES, f.SOURCES2_List, f.GENERAT, f.CYCLIQUE, f.ALEATOIRE,
            f.ENERGENE, f.ENERGENE_List, f.CONSTANTE_label, f.CONSTANTE_List, f.Label36, f.INFORMATIONS2_List,
            f.SYNOPTIQUE_Image, f.ANNULER_Label, f.POLEZERO_Label, f.Label37, f.Label38, f.Label39, f.Label40,
            f.Label41, f.Label42, f.GAIN_Label, f.Label43, f.Label44, f.Label45, f.Label46, f.Label47, f.Label48,
            f.ECHELLE_Label, f.OSCILLOSCOPE_List, f.REJET_Label, f.Label52, f.Label53, f.Label49, f.Label50,
            f.Label51, f.INTEGR_Label, f.INTEGR_List, f.DERIV_Label, f.DERIV_List, f.VISU_PRE_Label,
            f.VISU_INTEG_Label, f.VISU_DERIV_Label, f.VISUPZ_Label, f.PREAMPLI_M_Label, f.PREAMPLI_P_Label,
            f.INTEGR_M_Label, f.INTEGR_P_Label, f.DERIV_M_Label, f.DERIV_P_Label, f.PZ_M_Label, f.PZ_P_Label,
            f.CENTRER_Label, f.CONTENU_Label, f.CONTENU_M_Label, f.CONTENU_P_Label, f.NBCANAUX_Label,
            f.NBCANAUX_List};
}

// Named groups of the table.
enum Groupe {
    TAUX,        // the rate heading and list, SOURCES, GENERAT
    SOURCE_LST,  // SOURCES2_List
    GENE,        // CYCLIQUE, ALEATOIRE, ENERGENE
    ENERGIE_LST, // ENERGENE_List
    DECROIS,     // CONSTANTE_label, CONSTANTE_List
    INFOS,       // Label36, INFORMATIONS2_List
    SYNOP,       // SYNOPTIQUE_Image
    ANNULER,     // ANNULER_Label
    PZ,          // POLEZERO_Label, Label37 .. Label42
    GAIN,        // GAIN_Label, Label43 .. Label48
    OSCILLO,     // ECHELLE_Label, OSCILLOSCOPE_List
    REJET,       // REJET_Label, Label52, Label53
    IMPULSION,   // Label49, Label50, Label51
    RC,          // INTEGR_Label, INTEGR_List, DERIV_Label, DERIV_List
    VISU,        // the four trace legends and their eight buttons
    OPTIONS,     // the six spectrum display options
    // NB_GROUPES is a count, not a group; tous relies on the groups running from zero without gaps
    // and on this entry staying last.
    NB_GROUPES
};

// Expands a group into its controls; a set of groups therefore describes the visibility of every
// control in ouvrables.
std::vector<QWidget *> groupe(MIRTALE &f, Groupe g)
{
    switch (g) {
    case TAUX: return {f.TAUXINTER, f.TAUXINTER_List, f.SOURCES, f.GENERAT};
    case SOURCE_LST: return {f.SOURCES2_List};
    case GENE: return {f.CYCLIQUE, f.ALEATOIRE, f.ENERGENE};
    case ENERGIE_LST: return {f.ENERGENE_List};
    case DECROIS: return {f.CONSTANTE_label, f.CONSTANTE_List};
    case INFOS: return {f.Label36, f.INFORMATIONS2_List};
    case SYNOP: return {f.SYNOPTIQUE_Image};
    case ANNULER: return {f.ANNULER_Label};
    case PZ: return {f.POLEZERO_Label, f.Label37, f.Label38, f.Label39, f.Label40, f.Label41, f.Label42};
    case GAIN: return {f.GAIN_Label, f.Label43, f.Label44, f.Label45, f.Label46, f.Label47, f.Label48};
    case OSCILLO: return {f.ECHELLE_Label, f.OSCILLOSCOPE_List};
    case REJET: return {f.REJET_Label, f.Label52, f.Label53};
    case IMPULSION: return {f.Label49, f.Label50, f.Label51};
    case RC: return {f.INTEGR_Label, f.INTEGR_List, f.DERIV_Label, f.DERIV_List};
    case VISU:
        return {f.VISU_PRE_Label, f.VISU_INTEG_Label, f.VISU_DERIV_Label, f.VISUPZ_Label, f.PREAMPLI_M_Label,
                f.PREAMPLI_P_Label, f.INTEGR_M_Label, f.INTEGR_P_Label, f.DERIV_M_Label, f.DERIV_P_Label,
                f.PZ_M_Label, f.PZ_P_Label};
    case OPTIONS:
        return {f.CENTRER_Label, f.CONTENU_Label, f.CONTENU_M_Label, f.CONTENU_P_Label, f.NBCANAUX_Label,
                f.NBCANAUX_List};
    // Reached only for NB_GROUPES or a value cast from outside the enum; the empty result shows
    // nothing.
    default: return {};
    }
}

using Groupes = std::set<Groupe>;
// The sixteen groups 0 to NB_GROUPES - 1, used as the state where everything is open.
Groupes tous()
{
    Groupes g;
    for (int i = 0; i < NB_GROUPES; ++i)
        g.insert(static_cast<Groupe>(i));
    return g;
}
// Works on its own copy of g, and erasing a group that is already absent does nothing; for example
// sauf(T, {GENE, ENERGIE_LST}) leaves 14 of the 16 groups.
Groupes sauf(Groupes g, std::initializer_list<Groupe> moins)
{
    for (Groupe x : moins)
        g.erase(x);
    return g;
}

// One row of the table: the state set before the pointer moves, the command pointed at, and the
// full visibility expected afterwards.
struct Survol
{
    const char *nom;
    // A pointer to member, resolved against the window under test in TableDesSurvols.
    zc::Label *MIRTALE::*commande; // nullptr: the title bar
    // The screen given to rangee before the starting state is laid down.
    int ecran;
    Groupes avant;         // open before the pointer comes
    // Hidden after the groups of avant are shown, so these can close a single control inside an
    // open group.
    std::vector<Champ> aussiCaches; // single controls hidden before
    Groupes apres;         // shown after
    // Removed from the expected set only after the groups of apres have been expanded.
    std::vector<Champ> cachesApres; // single controls hidden after, within the shown groups
};

// The vector is a function-local static, built on the first call only. For example, the "Sources
// Alpha" row starts with everything open and expects every group except GENE and ENERGIE_LST,
// minus CONSTANTE_List: the DECROIS heading stays up while its list closes.
const std::vector<Survol> &table()
{
    const Groupes T = tous();
    // The rows run in this order on one window; each row lays down its own starting state, so a
    // row does not depend on what the row before it left open.
    static const std::vector<Survol> t = {
        {"title bar", nullptr, 1, T, {}, {}, {}},
        {"DETECTEUR", &MIRTALE::DETEC_ALPHA, 2, T, {}, {}, {}},
        {"PREAMPLI.", &MIRTALE::PREAMPL, 1, T, {}, {}, {}},
        {"AMPLI.", &MIRTALE::AMPLIF, 4, T, {}, {}, {}},
        {"Impulsions", &MIRTALE::IMPULSION_label, 4, T, {}, {IMPULSION}, {}},
        {"Rayonnements, choices open", &MIRTALE::RAYON, 1, T, {}, T, {}},
        {"Rayonnements, choices closed", &MIRTALE::RAYON, 1, sauf(T, {TAUX}), {}, {TAUX}, {}},
        {"Sources Alpha", &MIRTALE::SOURCES, 1, T, {}, sauf(T, {GENE, ENERGIE_LST}), {CTL(CONSTANTE_List)}},
        {"Generateur", &MIRTALE::GENERAT, 1, T, {}, sauf(T, {SOURCE_LST}), {}},
        {"Energie en keV", &MIRTALE::ENERGENE, 1, sauf(T, {ENERGIE_LST}), {}, T, {}},
        {"Constante", &MIRTALE::CONSTANTE, 2, sauf(T, {DECROIS}), {}, sauf(T, {INFOS, SYNOP}), {}},
        {"Reglages, amplifier panel open", &MIRTALE::REGLAGES_Label, 3, T, {}, T,
         {CTL(Label49), CTL(INFORMATIONS2_List)}},
        {"Reglages, amplifier panel closed", &MIRTALE::REGLAGES_Label, 3, sauf(T, {VISU, RC}), {},
         sauf(T, {INFOS, SYNOP}), {CTL(Label49), CTL(OSCILLOSCOPE_List)}},
        {"Reglages, scope panel closed", &MIRTALE::REGLAGES_Label, 4, sauf(T, {OSCILLO, PZ, GAIN, REJET}), {},
         sauf(T, {INFOS, OPTIONS, SYNOP}), {CTL(Label49), CTL(Label50), CTL(Label51)}},
        {"P.Z. et GAIN", &MIRTALE::PZ_GAIN_Label, 3, T, {}, {}, {}},
        {"A.D.C. on the scope", &MIRTALE::CAD_Label, 4, T, {}, {}, {}},
        {"A.D.C. on the spectrum", &MIRTALE::CAD_Label, 6, T, {},
         sauf(T, {TAUX, SOURCE_LST, GENE, ENERGIE_LST, INFOS, ANNULER, OPTIONS, SYNOP, OSCILLO}),
         {CTL(POLEZERO_Label)}},
        {"SPECTROMETRIE", &MIRTALE::SPECTRO_Label, 5, T, {},
         sauf(T, {TAUX, SOURCE_LST, GENE, ENERGIE_LST, INFOS, OPTIONS, SYNOP, ANNULER}), {}},
        {"Reglages of A.D.C.", &MIRTALE::STOCK_Label, 5, T, {},
         sauf(T, {TAUX, SOURCE_LST, GENE, ENERGIE_LST, INFOS, OPTIONS, SYNOP, ANNULER}), {}},
        {"Enregistrer", &MIRTALE::STOCK_Label, 6, T, {},
         sauf(T, {TAUX, SOURCE_LST, GENE, ENERGIE_LST, INFOS, OPTIONS, SYNOP, ANNULER}), {}},
        {"Etalonner", &MIRTALE::ETALON_Label, 6, T, {},
         sauf(T, {TAUX, SOURCE_LST, GENE, ENERGIE_LST, INFOS, OPTIONS, SYNOP, ANNULER}), {}},
        {"Bibliotheque", &MIRTALE::BIBLIO_Label, 6, T, {},
         sauf(T, {TAUX, SOURCE_LST, GENE, ENERGIE_LST, INFOS, OPTIONS, SYNOP, ANNULER}), {}},
        {"Mesurer", &MIRTALE::MESURE_Label, 6, T, {},
         sauf(T, {TAUX, SOURCE_LST, GENE, ENERGIE_LST, INFOS, OPTIONS, SYNOP, ANNULER}), {}},
        {"Effacer", &MIRTALE::EFFACER_Label, 6, T, {},
         sauf(T, {TAUX, SOURCE_LST, GENE, ENERGIE_LST, INFOS, OPTIONS, SYNOP}), {}},
        {"Serie", &MIRTALE::COLLECTIONS, 1, T, {}, T, {}},
        {"Echelle des contenus", &MIRTALE::CONTENU_Label, 6, T, {}, T, {}},
        {"RC integration", &MIRTALE::INTEGR_Label, 3, T, {}, T, {}},
        {"Visualisation legend", &MIRTALE::VISU_PRE_Label, 3, T, {}, T, {}},
        {"Reglage du GAIN", &MIRTALE::GAIN_Label, 4, T, {}, T, {}},
        {"REJET", &MIRTALE::REJET_Label, 4, T, {}, T, {}},
    };
    return t;
}

// Each test gets its own window in f, built once the base fixture is set up.
class Survols : public MirtaleTest
{
protected:
    void SetUp() override
    {
        MirtaleTest::SetUp();
        // Called before lancer, so the window starts with this in place.
        placerExponentiel(20000, 7);
        // A 1024 by 768 window, owned by the fixture for the length of the test.
        f = lancer(1024, 768);
        // Set once for every test in the suite, so the table row for Effacer runs with a non-zero
        // count at index 1000 of the spectrum.
        f->SPECTRE_L[1000] = 3; // " Effacer " can be pointed at
    }
    // The groups shown, the others and the single controls hidden.
    void ouvrir(const Groupes &g, const std::vector<Champ> &caches)
    {
        // The order is needed: hide everything, show the groups, then hide the single controls.
        // Done the other way round, a group would show a control the row wants hidden.
        for (QWidget *w : ouvrables(*f))
            w->setVisible(false);
        for (Groupe x : g)
            for (QWidget *w : groupe(*f, x))
                w->setVisible(true);
        for (Champ m : caches)
            m(*f)->setVisible(false);
    }
    std::unique_ptr<MIRTALE> f;
};

TEST_F(Survols, TableDesSurvols)
{
    for (const Survol &s : table()) {
        SCOPED_TRACE(s.nom);
        // The screen is set first and the starting state after it, so each row is checked from
        // exactly the state that ouvrir lays down, whatever the screen switch did.
        rangee(*f, s.ecran);
        ouvrir(s.avant, s.aussiCaches);
        // A null commande leaves cible null, which selects the title-bar branch below.
        zc::Label *cible = s.commande ? (*f).*s.commande : nullptr;
        if (cible) {
            // Being an ASSERT, a failure here ends the whole test, not just this row.
            ASSERT_TRUE(mirtest::survoler(cible));
        } else {
            // A point 30 pixels in on Picture1 stands for the title bar.
            zt::hover(f->Picture1, 30, 30);
        }
        // The expected set: for the "Reglages, amplifier panel open" row it is all 16 groups,
        // minus Label49 and INFORMATIONS2_List.
        std::set<QWidget *> attendus;
        for (Groupe x : s.apres)
            for (QWidget *w : groupe(*f, x))
                attendus.insert(w);
        for (Champ m : s.cachesApres)
            attendus.erase(m(*f));
        // Every openable control is checked both ways, so anything opened that should not be fails
        // as well as anything closed. A label is named by its caption, any other control by its
        // address.
        for (QWidget *w : ouvrables(*f)) {
            const bool attendu = attendus.count(w) > 0;
            EXPECT_EQ(visible(w), attendu) << (w->inherits("QLabel") ? static_cast<zc::Label *>(w)->Caption()
                                                                      : QString::number(reinterpret_cast<quintptr>(w)))
                                                  .toStdString();
        }
        // No command of the row is ever closed by pointing.
        EXPECT_TRUE(visible(f->INFORMATIONS_Label));
    }
}

// The radiation choices as a cascade, pointer step by step.
TEST_F(Survols, CascadeDesRayonnements)
{
    rangee(*f, 1);
    f->EFFACE_COM();
    ASSERT_TRUE(mirtest::survoler(f->RAYON));
    // Pointing at RAYON opens all four TAUX controls, but not the sources list, which only SOURCES
    // opens.
    for (QWidget *w : {static_cast<QWidget *>(f->TAUXINTER), static_cast<QWidget *>(f->TAUXINTER_List),
                       static_cast<QWidget *>(f->SOURCES), static_cast<QWidget *>(f->GENERAT)})
        EXPECT_TRUE(visible(w));
    EXPECT_FALSE(visible(f->SOURCES2_List));
    ASSERT_TRUE(mirtest::survoler(f->SOURCES));
    EXPECT_TRUE(visible(f->SOURCES2_List));
    // GENERAT replaces the sources list with the generator choices; the energy list stays closed
    // until ENERGENE is pointed at.
    ASSERT_TRUE(mirtest::survoler(f->GENERAT));
    EXPECT_FALSE(visible(f->SOURCES2_List));
    EXPECT_TRUE(visible(f->CYCLIQUE));
    EXPECT_FALSE(visible(f->ENERGENE_List));
    ASSERT_TRUE(mirtest::survoler(f->ENERGENE));
    EXPECT_TRUE(visible(f->ENERGENE_List));
    // Back on " Rayonnements ": the generator choices stay open.
    ASSERT_TRUE(mirtest::survoler(f->RAYON));
    EXPECT_TRUE(visible(f->ENERGENE_List));
    // SOURCES closes the generator choices, both the energy list and CYCLIQUE, and reopens its own
    // list.
    ASSERT_TRUE(mirtest::survoler(f->SOURCES));
    EXPECT_FALSE(visible(f->ENERGENE_List));
    EXPECT_FALSE(visible(f->CYCLIQUE));
    EXPECT_TRUE(visible(f->SOURCES2_List));
    // The title bar closes them all.
    zt::hover(f->Picture1, 30, 30);
    // TAUXINTER closing shows that the title bar closes the top level too, not only the lists.
    EXPECT_FALSE(visible(f->TAUXINTER));
    EXPECT_FALSE(visible(f->SOURCES2_List));
}

// A press of any button on the empty window closes what is open; nothing
// closes while an acquisition runs.
TEST_F(Survols, PressionSurLaFenetre)
{
    // Each button starts again from screen 1 with every group open, so no pass depends on the one
    // before it.
    for (Qt::MouseButton b : {Qt::LeftButton, Qt::RightButton, Qt::MiddleButton}) {
        rangee(*f, 1);
        ouvrir(tous(), {});
        // Three pixels in from the bottom-left corner; the assertion on the next line checks that
        // no child covers this point, so the press lands on the window itself.
        const QPoint vide(3, f->height() - 3);
        ASSERT_EQ(f->childAt(vide), nullptr);
        QTest::mousePress(f.get(), b, Qt::NoModifier, vide);
        QTest::mouseRelease(f.get(), b, Qt::NoModifier, vide);
        for (QWidget *w : ouvrables(*f))
            EXPECT_FALSE(visible(w)) << b;
        // The command row itself survives the press.
        EXPECT_TRUE(visible(f->RAYON));
    }

    // Screen 5 with ARRET_Label shown: under this state the press, the title bar and EFFACE_COM
    // are all expected to leave every control open.
    rangee(*f, 5);
    ouvrir(tous(), {});
    f->ARRET_Label->setVisible(true);
    const QPoint vide(3, f->height() - 3);
    QTest::mousePress(f.get(), Qt::LeftButton, Qt::NoModifier, vide);
    QTest::mouseRelease(f.get(), Qt::LeftButton, Qt::NoModifier, vide);
    zt::hover(f->Picture1, 30, 30);
    f->EFFACE_COM();
    for (QWidget *w : ouvrables(*f))
        EXPECT_TRUE(visible(w));
    // " Arrêter " itself closes the menus and the options, nothing else.
    ASSERT_TRUE(mirtest::survoler(f->ARRET_Label));
    // DECROIS, OSCILLO, IMPULSION and RC are in neither loop, so their state after pointing at
    // ARRET_Label is not checked.
    for (Groupe g : {TAUX, SOURCE_LST, GENE, ENERGIE_LST, INFOS, OPTIONS})
        for (QWidget *w : groupe(*f, g))
            EXPECT_FALSE(visible(w));
    for (Groupe g : {ANNULER, SYNOP, PZ, GAIN, REJET, VISU})
        for (QWidget *w : groupe(*f, g))
            EXPECT_TRUE(visible(w));
}

// The red panel up: the closing keeps " Annuler " as it is.
TEST_F(Survols, AnnulerGardeSonEtatSousLePanneauRouge)
{
    rangee(*f, 1);
    // Both starting states of ANNULER_Label are tried, to show that the closing neither opens it
    // nor closes it.
    for (bool annuler : {true, false}) {
        ouvrir(tous(), {});
        f->ANNULER_Label->setVisible(annuler);
        // DISK_0 shown is the red panel of this test's heading; it must itself survive the title
        // bar.
        f->DISK_0->setVisible(true);
        zt::hover(f->Picture1, 30, 30);
        EXPECT_EQ(visible(f->ANNULER_Label), annuler);
        // The other menus still close under the panel, so only ANNULER_Label is kept as it was.
        EXPECT_FALSE(visible(f->TAUXINTER));
        EXPECT_TRUE(visible(f->DISK_0));
    }
}

// Presses and releases on three lists hide " Annuler ".
TEST_F(Survols, PressionsSurLesListes)
{
    // presse and relache say whether the press or the release is expected to hide ANNULER_Label:
    // on ENERGENE_List only the press does, and on DERIV_List neither does.
    const struct { const char *nom; zc::ListBox *MIRTALE::*liste; bool presse, relache; } cas[] = {
        {"CONSTANTE_List", &MIRTALE::CONSTANTE_List, true, true},
        {"TAUXINTER_List", &MIRTALE::TAUXINTER_List, true, true},
        {"ENERGENE_List", &MIRTALE::ENERGENE_List, true, false},
        {"DERIV_List", &MIRTALE::DERIV_List, false, false},
    };
    for (const auto &k : cas) {
        SCOPED_TRACE(k.nom);
        zc::ListBox *l = (*f).*k.liste;
        // The list is shown only for its own case and hidden again at the end of the loop body.
        l->setVisible(true);
        QWidget *vp = l->viewport();
        // Viewport coordinates, near the top-left corner of the list area.
        const QPoint p(5, 5);
        f->ANNULER_Label->setVisible(true);
        QTest::mousePress(vp, Qt::RightButton, Qt::NoModifier, p);
        EXPECT_EQ(visible(f->ANNULER_Label), !k.presse);
        // ANNULER_Label is shown again between the events, so the release is judged on its own and
        // not on what the press left behind.
        f->ANNULER_Label->setVisible(true);
        QTest::mouseRelease(vp, Qt::RightButton, Qt::NoModifier, p);
        EXPECT_EQ(visible(f->ANNULER_Label), !k.relache);
        l->setVisible(false);
    }
}

// The oscilloscope panel opens once: pointing again lays nothing out anew.
TEST_F(Survols, PanneauOuvertUneFois)
{
    rangee(*f, 4);
    f->EFFACE_COM();
    ASSERT_TRUE(mirtest::survoler(f->REGLAGES_Label));
    ASSERT_TRUE(visible(f->ECHELLE_Label));
    // A 15-unit shift as a mark: if the second hover laid out the panel again, it would move the
    // label back.
    f->ECHELLE_Label->setLeft(f->ECHELLE_Label->Left() + 15); // a mark
    const double marque = f->ECHELLE_Label->Left();
    ASSERT_TRUE(mirtest::survoler(f->REGLAGES_Label));
    EXPECT_DOUBLE_EQ(f->ECHELLE_Label->Left(), marque);

    // The same check on screen 3, with the top edge of the trace legends.
    rangee(*f, 3);
    f->EFFACE_COM();
    ASSERT_TRUE(mirtest::survoler(f->REGLAGES_Label));
    ASSERT_TRUE(visible(f->VISU_PRE_Label));
    f->VISU_PRE_Label->setTop(f->VISU_PRE_Label->Top() + 15);
    const double haut = f->VISU_PRE_Label->Top();
    ASSERT_TRUE(mirtest::survoler(f->REGLAGES_Label));
    EXPECT_DOUBLE_EQ(f->VISU_PRE_Label->Top(), haut);
}

// A greyed " Série " gets no pointer event; a hidden command neither.
TEST_F(Survols, CommandeGriseeOuCachee)
{
    // Set before the switch to screen 1, so that screen is shown with this source selected; with
    // it, COLLECTIONS is expected not to be reachable.
    f->SOURCE_T = u"Etalon1"_s;
    rangee(*f, 1);
    EXPECT_FALSE(mirtest::atteignable(f->COLLECTIONS));
    // CONSTANTE is the hidden case: in the table it is pointed at on screen 2, not screen 1.
    EXPECT_FALSE(mirtest::atteignable(f->CONSTANTE));
}

} // namespace
