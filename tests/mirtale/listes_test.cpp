// The nine choice lists after start-up: their rows as stored, the row each
// highlights without applying it, their size in whole rows and their width,
// and the value each row stands for.
#include "MirtaleFixture.h"

#include "MIRTALE_listes.h"

#include <QRegularExpression>
#include <QTest>
#include <cmath>

using namespace Qt::Literals::StringLiterals;

namespace {

class Listes : public MirtaleTest
{
protected:
    void SetUp() override
    {
        MirtaleTest::SetUp();
        placerExponentiel(20000, 7);
        f = lancer(1024, 768);
    }
    std::unique_ptr<MIRTALE> f;
};

// The number a row shows, its decimal comma read as a point.
double nombre(const QString &ligne)
{
    const auto m = QRegularExpression(u"\\d+(,\\d+)?"_s).match(ligne);
    return m.captured(0).replace(u',', u'.').toDouble();
}

struct Attendu
{
    const char *nom;
    zc::ListBox *MIRTALE::*liste;
    int lignes;
    int depart; // -1: none highlighted
    int unites; // height in row units
};

TEST_F(Listes, LignesLigneDeDepartEtTaille)
{
    const Attendu attendus[] = {
        {"TAUXINTER_List", &MIRTALE::TAUXINTER_List, 13, 3, 5},
        {"SOURCES2_List", &MIRTALE::SOURCES2_List, 9, 2, 5},
        {"ENERGENE_List", &MIRTALE::ENERGENE_List, 11, -1, 4},
        {"CONSTANTE_List", &MIRTALE::CONSTANTE_List, 11, 4, 6},
        {"INFORMATIONS2_List", &MIRTALE::INFORMATIONS2_List, 8, 0, 8},
        {"INTEGR_List", &MIRTALE::INTEGR_List, 7, 2, 4},
        {"DERIV_List", &MIRTALE::DERIV_List, 7, 2, 4},
        {"OSCILLOSCOPE_List", &MIRTALE::OSCILLOSCOPE_List, 12, 1, 6},
        {"NBCANAUX_List", &MIRTALE::NBCANAUX_List, 7, 0, 7},
    };
    for (const Attendu &a : attendus) {
        SCOPED_TRACE(a.nom);
        zc::ListBox *l = (*f).*a.liste;
        EXPECT_EQ(l->ListCount(), a.lignes);
        EXPECT_EQ(l->ListIndex(), a.depart);
        EXPECT_FALSE(mirtest::visible(l));
        EXPECT_DOUBLE_EQ(l->FontSize(), 14.4);
        EXPECT_EQ(l->toolTip(), u" Cliquez sur votre choix "_s);
        // As many whole rows as the list's units.
        const int ligne = l->sizeHintForRow(0);
        EXPECT_EQ((l->height() - 2 * l->frameWidth()) / ligne, a.unites);
        // Every row reads whole.
        EXPECT_GE(l->Width() + 1e-9, l->readableWidth());
    }
}

TEST_F(Listes, LignesTellesQuEllesSontRangees)
{
    auto lignes = [](const zc::ListBox *l) {
        QStringList t;
        for (int r = 0; r < l->ListCount(); ++r)
            t << l->List(r);
        return t;
    };
    EXPECT_EQ(lignes(f->TAUXINTER_List).first(), u"        500       "_s);
    EXPECT_EQ(lignes(f->TAUXINTER_List).last(), u"  100000 "_s);
    EXPECT_EQ(lignes(f->SOURCES2_List),
              (QStringList{u"      211 Bi "_s, u"      218 Po "_s, u"      220 Rn "_s, u"      222 Rn "_s,
                           u"      226 Ra "_s, u"      233 U "_s, u"      238 U "_s, u"  Inconnue 1 "_s,
                           u"  Inconnue 2       "_s}));
    EXPECT_EQ(lignes(f->CONSTANTE_List).at(4), u"        50     "_s);
    EXPECT_EQ(lignes(f->OSCILLOSCOPE_List).at(1), u"  2,00   V / div "_s);
    EXPECT_EQ(lignes(f->INTEGR_List), lignes(f->DERIV_List));
    EXPECT_EQ(lignes(f->INTEGR_List).first(), u"     1 µs   "_s);
    EXPECT_EQ(lignes(f->NBCANAUX_List).last(), u"      64   "_s);
    EXPECT_EQ(lignes(f->INFORMATIONS2_List),
              (QStringList{u"  Utilisation                  "_s, u"  Synoptique   "_s, u"  Détecteur "_s,
                           u"  Préamplificateur"_s, u"  Amplificateur "_s, u"  Radioactivité  "_s,
                           u"  Sources Alpha  "_s, u"  A propos   "_s}));
    // The generator heading: its start-up caption replaced by screen 1's row.
    EXPECT_EQ(f->ENERGENE->Caption(), u" Energie en keV "_s);
}

// Each row's value as the applying handlers take it, against the number
// the row shows.
TEST_F(Listes, ValeurDeChaqueLigne)
{
    struct Table
    {
        const char *nom;
        zc::ListBox *MIRTALE::*liste;
        const mirtale::Ligne *lignes;
        std::size_t n;
        double facteur; // value = shown number x factor
    };
    using namespace mirtale;
    const Table tables[] = {
        {"taux", &MIRTALE::TAUXINTER_List, LIGNES_TAUX, std::size(LIGNES_TAUX), 0.01},
        {"energie", &MIRTALE::ENERGENE_List, LIGNES_ENERGIE, std::size(LIGNES_ENERGIE), 1},
        {"decroissance", &MIRTALE::CONSTANTE_List, LIGNES_DECROISSANCE, std::size(LIGNES_DECROISSANCE), 10},
        {"integration", &MIRTALE::INTEGR_List, LIGNES_RC, std::size(LIGNES_RC), 10},
        {"derivation", &MIRTALE::DERIV_List, LIGNES_RC, std::size(LIGNES_RC), 10},
        {"canaux", &MIRTALE::NBCANAUX_List, LIGNES_CANAUX, std::size(LIGNES_CANAUX), 1},
    };
    for (const Table &t : tables) {
        SCOPED_TRACE(t.nom);
        zc::ListBox *l = (*f).*t.liste;
        ASSERT_EQ(static_cast<std::size_t>(l->ListCount()), t.n);
        for (std::size_t k = 0; k < t.n; ++k) {
            EXPECT_EQ(l->List(static_cast<int>(k)), t.lignes[k].texte);
            EXPECT_DOUBLE_EQ(t.lignes[k].valeur, std::nearbyint(nombre(t.lignes[k].texte) * t.facteur)) << k;
        }
    }
    // Sensitivity: V rows in thousands of mV, with a decimal comma.
    ASSERT_EQ(f->OSCILLOSCOPE_List->ListCount(), 12);
    for (int k = 0; k < 12; ++k) {
        const QString r = LIGNES_SENSIBILITE[k].texte;
        EXPECT_EQ(f->OSCILLOSCOPE_List->List(k), r);
        const double mv = r.contains(u"mV"_s) ? nombre(r) : nombre(r) * 1000;
        EXPECT_DOUBLE_EQ(LIGNES_SENSIBILITE[k].valeur, mv) << k;
    }
    // The start rows stand for the defaults of the window.
    EXPECT_EQ(LIGNES_TAUX[f->TAUXINTER_List->ListIndex()].valeur, f->ACTIV_I);
    EXPECT_EQ(LIGNES_SOURCES[f->SOURCES2_List->ListIndex()].source, f->SOURCE_T);
    EXPECT_EQ(LIGNES_DECROISSANCE[f->CONSTANTE_List->ListIndex()].valeur, f->DERIVE1_L);
    EXPECT_EQ(LIGNES_RC[f->INTEGR_List->ListIndex()].valeur, f->RC_INT_I);
    EXPECT_EQ(LIGNES_RC[f->DERIV_List->ListIndex()].valeur, f->RC_DER_I);
    EXPECT_EQ(LIGNES_SENSIBILITE[f->OSCILLOSCOPE_List->ListIndex()].valeur, f->GAIN_OSCILLO_S);
    EXPECT_EQ(LIGNES_CANAUX[f->NBCANAUX_List->ListIndex()].valeur, f->FENETRE1_I);
    // The two unknown sources are the plutonium and americium emitters.
    EXPECT_EQ(LIGNES_SOURCES[7].source, u"239 Pu"_s);
    EXPECT_EQ(LIGNES_SOURCES[8].source, u"241 Am"_s);
}

// Highlighting the start rows applies nothing: the window is still on the
// detector screen with its defaults.
TEST_F(Listes, LaLigneDeDepartNApplique)
{
    EXPECT_EQ(f->ECRAN_I, 1);
    EXPECT_EQ(f->DERIVE1_L, 500);
    EXPECT_FLOAT_EQ(f->ENERGIE_S, 6228);
    for (int i = 1; i <= 12010; ++i) {
        ASSERT_EQ(f->SIGNAL_PREAMPLI_S[i], 0.0f);
        ASSERT_EQ(f->SIGNAL_PZ_S[i], 0.0f);
    }
}

// The information list is as wide as its measured row; its first row is
// wider only by blanks the list cuts.
TEST_F(Listes, LargeurMesureeSurSonGabarit)
{
    zc::Label mesure(nullptr);
    mesure.setFont(u"Microsoft Sans Serif"_s, 14.4);
    mesure.setAutoSize(true);
    mesure.setCaption(u"  Préamplificateur  "_s);
    EXPECT_DOUBLE_EQ(f->INFORMATIONS2_List->Width(), std::max(mesure.Width(), f->INFORMATIONS2_List->readableWidth()));
    mesure.setCaption(u"  Inconnue 2       "_s);
    EXPECT_GE(f->SOURCES2_List->Width(), mesure.Width());
}

// The highlighted row is the row last clicked: after a click on "6000" in
// the rate list, the arrow keys move neither the highlight nor the rate, and
// the list opens again on "6000".
TEST_F(Listes, LesTouchesNeDeplacentPasLaLigneChoisie)
{
    ASSERT_TRUE(mirtest::survoler(f->RAYON));
    zc::ListBox *l = f->TAUXINTER_List;
    ASSERT_TRUE(mirtest::visible(l));
    l->scrollToItem(l->item(4));
    QTest::mouseClick(l->viewport(), Qt::LeftButton, {}, l->visualItemRect(l->item(4)).center());
    ASSERT_EQ(f->ACTIV_I, 60);
    ASSERT_EQ(l->ListIndex(), 4);
    l->setFocus();
    for (int i = 0; i < 3; ++i)
        QTest::keyClick(l, Qt::Key_Up);
    QTest::keyClick(l, Qt::Key_Down);
    EXPECT_EQ(l->ListIndex(), 4);
    ASSERT_EQ(l->selectedItems().size(), 1);
    EXPECT_EQ(l->row(l->selectedItems().first()), 4);
    EXPECT_EQ(f->ACTIV_I, 60);
    zt::hover(f->Picture1, 30, 30);
    ASSERT_FALSE(mirtest::visible(l));
    ASSERT_TRUE(mirtest::survoler(f->RAYON));
    EXPECT_EQ(l->ListIndex(), 4);
    EXPECT_EQ(l->List(l->ListIndex()), u"      6000 "_s);
}

// Qt shows the rows' tooltips over a list, never the list's own: every row
// of every list of the window carries its list's.
TEST_F(Listes, ChaqueLignePorteLaBulleDeSaListe)
{
    int lignes = 0;
    for (const zc::ListBox *l : f->findChildren<zc::ListBox *>()) {
        for (int r = 0; r < l->ListCount(); ++r) {
            EXPECT_EQ(l->item(r)->data(Qt::ToolTipRole).toString(), l->toolTip()) << l->List(r).toStdString();
            lignes += !l->toolTip().isEmpty();
        }
    }
    EXPECT_GE(lignes, 13 + 9 + 11 + 11 + 8 + 7 + 7 + 12 + 7); // the nine choice lists
}

} // namespace
