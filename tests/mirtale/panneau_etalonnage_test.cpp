// The calibration panel as start-up lays it out: sized by its three top
// headings, its columns under them, the four couple actions, the bottom
// line, the left column centred left of the couples, and hidden.
#include "MirtaleFixture.h"

using namespace Qt::Literals::StringLiterals;
using mirtest::droite;
using mirtest::visible;

namespace {

using PanneauEtalonnage = MirtaleParTaille;


TEST_P(PanneauEtalonnage, Disposition)
{
    MIRTALE &m = *f;
    const zc::PictureBox *p = m.ETALONNAGE_0;
    EXPECT_FALSE(visible(m.ETALONNAGE_0));
    // Width from the three headings alone; centred across the window; its
    // top two quit-label heights under the message band.
    EXPECT_DOUBLE_EQ(p->Width(), droite(m.ETALON_24) + m.ETALON_24->Height());
    EXPECT_DOUBLE_EQ(p->Left(), (m.Width() - p->Width()) / 2);
    EXPECT_DOUBLE_EQ(p->Top(), m.REPERE_HAUT->Top() + m.REPERE_HAUT->Height() + 2 * m.FIN->Height());
    EXPECT_DOUBLE_EQ(p->Height(), m.ETALON_ANNULER->Top() + 2 * m.ETALON_ANNULER->Height());
    EXPECT_GE(p->Left(), 0);
    EXPECT_LE(p->Top() + p->Height(), m.Height());

    // The title across the panel, at 16 units.
    EXPECT_DOUBLE_EQ(m.ETALON_00->Width(), p->Width());
    EXPECT_DOUBLE_EQ(m.ETALON_00->FontSize(), 16 * m.ECHELLEY_S);
    EXPECT_DOUBLE_EQ(m.ETALON_01->Top(), m.ETALON_00->Height());

    // The three column headings end under the couples' heading.
    EXPECT_DOUBLE_EQ(droite(m.ETALON_10), droite(m.ETALON_08));
    EXPECT_DOUBLE_EQ(m.ETALON_11->Left(), m.ETALON_08->Left() + m.ETALON_09->Width());
    EXPECT_DOUBLE_EQ(droite(m.ETALON_17), droite(m.ETALON_24));
    EXPECT_DOUBLE_EQ(m.ETALON_12->Width(), m.ETALON_24->Width() - m.ETALON_17->Width());
    // The lists as wide as their headings, one height.
    const std::pair<zc::ListBox *, zc::Label *> colonnes[] = {{m.ETALON_INDICE, m.ETALON_09},
                                                              {m.ETALON_List2, m.ETALON_11},
                                                              {m.ETALON_List3, m.ETALON_10},
                                                              {m.ETALON_List4, m.ETALON_12},
                                                              {m.ETALON_List5, m.ETALON_17}};
    for (const auto &[l, e] : colonnes) {
        EXPECT_DOUBLE_EQ(l->Left(), e->Left());
        EXPECT_DOUBLE_EQ(l->Width(), e->Width());
        EXPECT_DOUBLE_EQ(l->Height(), m.ETALON_INDICE->Height());
        EXPECT_DOUBLE_EQ(l->FontSize(), m.TAILLE_COMMANDES());
    }
    EXPECT_DOUBLE_EQ(m.ETALON_INDICE->Height(), 2670 * m.ECHELLEY_S);

    // The four couple actions: as wide as the couples' heading, one label
    // height under the lists, 1.5 heights apart, hidden.
    EXPECT_DOUBLE_EQ(m.ETALON_PASUTIL->Top(),
                     m.ETALON_INDICE->Top() + m.ETALON_INDICE->Height() + m.ETALON_PASUTIL->Height());
    const zc::Label *actions[] = {m.ETALON_PASUTIL, m.ETALON_REUTIL, m.ETALON_MODIF, m.ETALON_EFF};
    for (int i = 0; i < 4; ++i) {
        EXPECT_DOUBLE_EQ(actions[i]->Width(), m.ETALON_08->Width());
        EXPECT_FALSE(visible(const_cast<zc::Label *>(actions[i])));
        if (i > 0) {
            EXPECT_DOUBLE_EQ(actions[i]->Top(), actions[i - 1]->Top() + 1.5 * actions[i - 1]->Height());
        }
    }
    // " ANNULER l'action " halfway between the two others on the bottom line.
    const double R = droite(m.ETALON_SORTIR);
    EXPECT_DOUBLE_EQ(m.ETALON_ANNULER->Left() - R, m.ETALON_UTIL->Left() - droite(m.ETALON_ANNULER));
    EXPECT_DOUBLE_EQ(m.ETALON_ANNULER->Top(), m.ETALON_SORTIR->Top());
    EXPECT_DOUBLE_EQ(m.ETALON_UTIL->Top(), m.ETALON_SORTIR->Top());
    EXPECT_DOUBLE_EQ(m.ETALON_UTIL->Left(), p->Width() - m.ETALON_UTIL->Width() - m.ETALON_UTIL->Height());

    // The left column centred in the room left of the couples.
    const double colonne = m.ETALON_08->Left();
    for (const zc::Label *l : {m.INDICE_Label, m.ETALON_02, m.ETALON_MESURER, m.ETALON_04, m.ETALON_TABLE,
                               m.ETALON_VALIDER})
        EXPECT_DOUBLE_EQ(l->Left(), (colonne - l->Width()) / 2) << l->Caption().toStdString();
    EXPECT_DOUBLE_EQ(m.ETALON_04->Top(), m.ETALON_MESURER->Top() + 3 * m.FIN->Height());
    // The energy row: label, box and " keV " side by side, centred as one.
    EXPECT_EQ(m.ETAL_ENERGIE_E_Label->Caption(), u" Eé = "_s);
    EXPECT_EQ(m.ETALON_06->Caption(), u" keV "_s);
    EXPECT_EQ(m.ETALON_CANAL_1_Label->Caption(), u" Cé = "_s);
    EXPECT_TRUE(m.ETALON_ENERGIE_E->Text().isEmpty());
    EXPECT_TRUE(m.ETALON_CANAL_1->Text().isEmpty());
    EXPECT_DOUBLE_EQ(m.ETALON_06->Left(), m.ETALON_ENERGIE_E->Left() + m.ETALON_ENERGIE_E->Width());
    EXPECT_DOUBLE_EQ(m.ETALON_ENERGIE_E->Top(), m.ETALON_04->Top() + 1.5 * m.FIN->Height());
    EXPECT_DOUBLE_EQ(m.ETALON_ENERGIE_E->Height(), m.ETAL_ENERGIE_E_Label->Height());
    EXPECT_FALSE(m.ETALON_ENERGIE_E->Border());

    // Shown within the panel, or hidden, as start-up leaves them.
    for (QWidget *w : {static_cast<QWidget *>(m.ETALON_01), static_cast<QWidget *>(m.INDICE_Label),
                       static_cast<QWidget *>(m.ETALON_02), static_cast<QWidget *>(m.ETALON_04),
                       static_cast<QWidget *>(m.ETALON_TABLE), static_cast<QWidget *>(m.ETALON_VALIDER),
                       static_cast<QWidget *>(m.ETALON_SORTIR), static_cast<QWidget *>(m.ETALON_UTIL),
                       static_cast<QWidget *>(m.ETALON_ANNULER), static_cast<QWidget *>(m.ETALON_ENERGIE_E)})
        EXPECT_TRUE(visible(w));
    for (QWidget *w : {static_cast<QWidget *>(m.ETALON_CANAL_1_Label), static_cast<QWidget *>(m.ETALON_CANAL_1),
                       static_cast<QWidget *>(m.ETALON_MESURER), static_cast<QWidget *>(m.ETALON_20),
                       static_cast<QWidget *>(m.ETALON_21), static_cast<QWidget *>(m.ETALON_22),
                       static_cast<QWidget *>(m.ETALON_23)})
        EXPECT_FALSE(visible(w));

    // The results: " Pente =" and " Origine =" end at the differences'
    // list; " r² =" and " Sigma =" end where the long r² value did.
    EXPECT_EQ(m.ETALON_20->Caption(), u" Pente = 1.25 keV/c "_s);
    EXPECT_EQ(m.ETALON_23->Caption(), u" r² ="_s);
    EXPECT_DOUBLE_EQ(droite(m.ETALON_22), droite(m.ETALON_23));
    EXPECT_DOUBLE_EQ(droite(m.ETALON_21), m.ETALON_List5->Left());

    // Nothing of the panel outside it.
    for (QObject *o : p->children()) {
        auto *w = qobject_cast<QWidget *>(o);
        if (w && w->isVisibleTo(m.ETALONNAGE_0)) {
            EXPECT_LE(w->geometry().right(), m.ETALONNAGE_0->width());
            EXPECT_LE(w->geometry().bottom(), m.ETALONNAGE_0->height());
        }
    }
}

INSTANTIATE_TEST_SUITE_P(DeuxEcrans, PanneauEtalonnage, ::testing::Values(QSize(1024, 768), QSize(1920, 1080)));

} // namespace
