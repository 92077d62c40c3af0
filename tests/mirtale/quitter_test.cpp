// The quit confirmation on the red panel: a first click on "  Quitter  "
// asks, a second ends the program, " Annuler " returns to the screen; with
// the data file's error panel up "  Quitter  " ends at once.
#include "MirtaleFixture.h"

using namespace Qt::Literals::StringLiterals;
using mirtest::rangee;
using mirtest::visible;

namespace {

class Quitter : public MirtaleParTaille
{
protected:
    // What the data file search leaves when the file is missing: the
    // command area empty, the red panel up with its start-up texts.
    void erreurFichier()
    {
        f->COMMANDES_EFFACE();
        f->DISK_0->setVisible(true);
        f->FICHIER_T.clear();
        f->ERREUR_I = 1;
    }
};

TEST_P(Quitter, PanneauDErreurAuDemarrage)
{
    // Laid out at start-up, centred and hidden.
    EXPECT_FALSE(visible(f->DISK_0));
    EXPECT_EQ(f->DISK_1->Caption(), u"ATTENTION"_s);
    EXPECT_EQ(f->DISK_2->Caption(), u"Erreur dans la lecture d'un fichier"_s);
    EXPECT_EQ(f->DISK_3->Caption(), u"Cliquez sur Quitter et réinstallez le logiciel"_s);
    EXPECT_DOUBLE_EQ(f->DISK_1->FontSize(), f->TAILLE_COMMANDES() * f->ECHELLEY_S);
    EXPECT_DOUBLE_EQ(f->DISK_0->Width(), f->DISK_3->Width() + 2 * f->DISK_3->Height());
    EXPECT_DOUBLE_EQ(f->DISK_0->Height(), f->DISK_3->Top() + 2 * f->DISK_3->Height());
    EXPECT_DOUBLE_EQ(f->DISK_0->Left(), (f->Width() - f->DISK_0->Width()) / 2);
    EXPECT_DOUBLE_EQ(f->DISK_0->Top(), (f->Height() - f->DISK_0->Height()) / 2);
    EXPECT_DOUBLE_EQ(f->DISK_1->Top(), f->DISK_1->Height());
    EXPECT_DOUBLE_EQ(f->DISK_2->Top(), f->DISK_1->Top() + 2 * f->DISK_1->Height());
    EXPECT_DOUBLE_EQ(f->DISK_3->Top(), f->DISK_2->Top() + 2 * f->DISK_2->Height());
    for (zc::Label *l : {f->DISK_1, f->DISK_2, f->DISK_3}) {
        EXPECT_DOUBLE_EQ(l->Left(), (f->DISK_0->Width() - l->Width()) / 2);
        EXPECT_LE(l->Left() + l->Width(), f->DISK_0->Width());
    }
    EXPECT_LE(f->DISK_0->Left() + f->DISK_0->Width(), f->Width());
    EXPECT_EQ(f->ANNULER_Label->Caption(), u"  Annuler  "_s);
    EXPECT_FALSE(visible(f->ANNULER_Label));
}

TEST_P(Quitter, DeuxClicsTerminent)
{
    const double hautErreur = f->DISK_0->Top();
    zt::click(f->FIN);
    EXPECT_EQ(zt::endRequests(), 0);
    ASSERT_TRUE(visible(f->DISK_0));
    EXPECT_TRUE(visible(f->ANNULER_Label));
    EXPECT_TRUE(visible(f->FIN));
    EXPECT_FALSE(visible(f->RAYON));
    EXPECT_FALSE(visible(f->INFORMATIONS_Label));

    EXPECT_EQ(f->DISK_1->Caption(), u"ATTENTION vous allez perdre vos données"_s);
    EXPECT_EQ(f->DISK_2->Caption(), u"Cliquez sur  Annuler  pour revenir au logiciel"_s);
    EXPECT_EQ(f->DISK_3->Caption(), u"Cliquez sur  Quitter  pour sortir"_s);
    EXPECT_EQ(f->DISK_1->ForeColor(), QColor(255, 255, 255));
    EXPECT_EQ(f->DISK_2->ForeColor(), QColor(255, 255, 0));
    EXPECT_EQ(f->DISK_3->ForeColor(), QColor(0, 0, 0));
    const double h = f->FIN->Height();
    for (zc::Label *l : {f->DISK_1, f->DISK_2, f->DISK_3}) {
        EXPECT_DOUBLE_EQ(l->FontSize(), f->TAILLE_COMMANDES());
        EXPECT_DOUBLE_EQ(l->Left(), (f->DISK_0->Width() - l->Width()) / 2);
    }
    EXPECT_DOUBLE_EQ(f->DISK_0->Width(), f->DISK_2->Width() + 2 * h);
    EXPECT_DOUBLE_EQ(f->DISK_0->Height(), f->DISK_3->Top() + 2 * f->DISK_3->Height());
    EXPECT_DOUBLE_EQ(f->DISK_0->Left(), (f->Width() - f->DISK_0->Width()) / 2);
    EXPECT_DOUBLE_EQ(f->DISK_0->Top(), hautErreur);
    EXPECT_EQ(f->ANNULER_Label->Caption(), u" Annuler "_s);
    EXPECT_DOUBLE_EQ(f->ANNULER_Label->Left(), f->Width() - f->ANNULER_Label->Width() - h);
    EXPECT_DOUBLE_EQ(f->ANNULER_Label->Top(), f->Picture1->Height() + f->ANNULER_Label->Height());
    // Nothing of the panel is cut or covers the title bar.
    EXPECT_GE(f->DISK_0->Top(), f->Picture1->Height());
    EXPECT_LE(f->DISK_0->Top() + f->DISK_0->Height(), f->Height());

    zt::click(f->FIN);
    EXPECT_EQ(zt::endRequests(), 1);
}

TEST_P(Quitter, AnnulerRendLEcran)
{
    for (int ecran : {1, 4, 6}) {
        rangee(*f, ecran);
        // A list open before: not open again after the cancel.
        f->Label36->setVisible(true);
        f->INFORMATIONS2_List->setVisible(true);
        zt::click(f->FIN);
        ASSERT_TRUE(visible(f->DISK_0));
        EXPECT_FALSE(visible(f->Label36));
        zt::click(f->ANNULER_Label);
        EXPECT_FALSE(visible(f->DISK_0)) << ecran;
        EXPECT_FALSE(visible(f->ANNULER_Label));
        EXPECT_TRUE(visible(f->INFORMATIONS_Label));
        EXPECT_FALSE(visible(f->Label36));
        EXPECT_FALSE(visible(f->INFORMATIONS2_List));
        EXPECT_EQ(f->ECRAN_I, ecran);
        EXPECT_EQ(zt::endRequests(), 0);
    }
}

// During an acquisition the cancel only hides " Annuler "; the panel stays.
TEST_P(Quitter, AnnulerPendantUneAcquisition)
{
    rangee(*f, 6);
    zt::click(f->FIN);
    f->ARRET_Label->setVisible(true);
    zt::click(f->ANNULER_Label);
    EXPECT_FALSE(visible(f->ANNULER_Label));
    EXPECT_TRUE(visible(f->DISK_0));
    EXPECT_TRUE(visible(f->ARRET_Label));
}

// Rebuilding the row while the confirmation shows closes it.
TEST_P(Quitter, LaRangeeFermeLaConfirmation)
{
    zt::click(f->FIN);
    rangee(*f, 2);
    EXPECT_FALSE(visible(f->DISK_0));
    EXPECT_FALSE(visible(f->ANNULER_Label));
    EXPECT_TRUE(visible(f->CONSTANTE));
}

TEST_P(Quitter, PanneauDErreurQuitteAussitot)
{
    erreurFichier();
    EXPECT_FALSE(visible(f->ANNULER_Label));
    for (QWidget *w : {static_cast<QWidget *>(f->COLLECTIONS), static_cast<QWidget *>(f->RAYON),
                       static_cast<QWidget *>(f->PREAMPL), static_cast<QWidget *>(f->INFORMATIONS_Label)})
        EXPECT_FALSE(visible(w));
    EXPECT_TRUE(visible(f->FIN));
    zt::click(f->FIN);
    EXPECT_EQ(zt::endRequests(), 1);
    EXPECT_FALSE(visible(f->ANNULER_Label));
    EXPECT_EQ(f->DISK_1->Caption(), u"ATTENTION"_s);
}

INSTANTIATE_TEST_SUITE_P(DeuxEcrans, Quitter, ::testing::Values(QSize(1024, 768), QSize(1920, 1080)));

} // namespace
