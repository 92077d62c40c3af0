/*
 * Checks the text-page helpers on a fresh form: a pool of thirty hidden, numbered labels in one
 * picture box, and the calls that fill, stack, centre, hide and align those labels and place their
 * panel. Each test starts from the pool SetUp makes, addressed by 1-based number through line(n).
 */
#include "Controls.h"
#include "Form.h"
#include "TestSupport.h"
#include "TextPage.h"

#include <gtest/gtest.h>

namespace {

class TextPageTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Reset first, so each test builds its panel and pool in the same environment.
        zt::resetEnvironment();
        panel = new zc::PictureBox(&form);
        made = pool.create(panel, 1, 30, QStringLiteral(" Cliquez pour fermer cette page "));
    }
    zc::Form form{true};
    zc::PictureBox *panel = nullptr;
    zc::PageLines pool;
    std::vector<zc::Label *> made;
};

TEST_F(TextPageTest, PoolCreatesHiddenNumberedLinesInThePageFace)
{
    ASSERT_EQ(made.size(), 30u);
    EXPECT_EQ(pool.line(1), made[0]);
    EXPECT_EQ(pool.line(30), made[29]);
    // Numbers outside 1..30 give null, not a neighbouring line.
    EXPECT_EQ(pool.line(31), nullptr);
    EXPECT_EQ(pool.line(0), nullptr);
    for (zc::Label *l : made) {
        EXPECT_FALSE(l->Visible());
        EXPECT_TRUE(l->AutoSize());
        EXPECT_EQ(l->FontName(), zc::kPageFace);
        EXPECT_FALSE(l->FontItalic());
        EXPECT_EQ(l->toolTip(), " Cliquez pour fermer cette page ");
        EXPECT_EQ(l->parentWidget(), panel);
    }
    EXPECT_EQ(made[4]->objectName(), "Label5");
    EXPECT_TRUE(pool.shownNumbers().empty());
}

TEST_F(TextPageTest, StackingCentringAndHiding)
{
    // The ruler's width, forty x at size 11, is the box the title is centred in; the ruler itself
    // stays hidden.
    const double w = zc::setRuler(pool.line(30), 11, QStringLiteral("xxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxx"));
    EXPECT_GT(w, 0);
    EXPECT_EQ(w, pool.line(30)->Width());
    EXPECT_FALSE(pool.line(30)->Visible());

    zc::Label *title = pool.line(1);
    zc::setLine(title, QStringLiteral("TITRE"), 16, 0, 0, zc::page::kMagenta);
    const double own = title->Width();
    zc::setBox(title, w, zc::Align::Center);
    EXPECT_EQ(title->Width(), w);
    auto [l, r] = zc::textExtent(title);
    // Centring in a box of width w puts the text's left edge at (w - own) / 2: with w = 300 and
    // own = 100, the text spans 100 to 200.
    EXPECT_NEAR(l, (w - own) / 2, 1e-9);
    EXPECT_NEAR(r - l, own, 1e-9);

    zc::Label *a = pool.line(2);
    zc::setLine(a, QStringLiteral("  une ligne"), 11, 0, zc::below(title), zc::page::kBlack);
    EXPECT_EQ(a->Top(), title->Top() + title->Height());
    zc::Label *b = pool.line(3);
    // below(a, 2) sets b's top two of a's heights under a's top; the left of a->Height() indents b
    // by one line height.
    zc::setLine(b, QStringLiteral("une autre"), 11, a->Height(), zc::below(a, 2), zc::page::kBlue, true);
    EXPECT_EQ(b->Top(), a->Top() + 2 * a->Height());
    EXPECT_EQ(b->Left(), a->Height());
    EXPECT_TRUE(b->FontItalic());
    EXPECT_EQ(b->ForeColor(), zc::page::kBlue);
    EXPECT_EQ(b->BackColor(), zc::page::kWhite);
    // Only lines set by setLine count as shown, listed by number.
    EXPECT_EQ(pool.shownNumbers(), (std::vector<int>{1, 2, 3}));

    // Leaving out the italic flag sets the line back to upright.
    zc::setLine(b, QStringLiteral("droite"), 11, 0, 0, zc::page::kBlack);
    EXPECT_FALSE(b->FontItalic());

    // Centred in a 12000-wide window: (12000 - 3000) / 2 = 4500; with 14000 wide, (12000 - 14000)
    // / 2 = -1000.
    zc::placePanel(*panel, 3000, 2000, 12000, 0);
    EXPECT_EQ(panel->Left(), 4500);
    EXPECT_EQ(panel->Width(), 3000);
    zc::placePanel(*panel, 14000, 2000, 12000, 0);
    EXPECT_EQ(panel->Left(), -1000); // wider than the window: cut on both sides

    pool.hideAll();
    EXPECT_TRUE(pool.shownNumbers().empty());
}

TEST_F(TextPageTest, RealisedSizeIsRoundedHalfToEven)
{
    // 10 pt is applied as 9.75 pt at 96 DPI, 11 pt as 11.25 pt.
    zc::Label *l = pool.line(5);
    for (int asked : {10, 11, 14, 17, 19, 20, 28}) {
        l->setFontSize(asked);
        // The size read back from the applied font must match the size asked.
        EXPECT_EQ(zc::realisedPoints(*l), asked) << asked;
    }
}

TEST_F(TextPageTest, ColonsStandOneUnderTheOther)
{
    zc::Label *first = pool.line(2), *second = pool.line(9);
    for (zc::Label *l : {first, second})
        l->setFontSize(14);
    second->setCaption(QStringLiteral("Fichier associé :"));
    // Ten line heights plus the longer caption's width, so the longer label lands exactly ten
    // heights in.
    const double column = 10 * second->Height() + second->Width();
    const double wL = zc::alignOnColumn(first, QStringLiteral("Logiciel :"), QStringLiteral("Logiciel : X"), column);
    const double wF = zc::alignOnColumn(second, QStringLiteral("Fichier associé :"),
                                        QStringLiteral("Fichier associé : X.IVD"), column);
    // The returned width runs to the colon; the left edge is set so that the colon ends on the
    // column.
    EXPECT_EQ(first->Left() + wL, column);
    EXPECT_EQ(second->Left() + wF, column);
    EXPECT_GT(first->Left(), second->Left());
    EXPECT_EQ(first->Caption(), "Logiciel : X");
    EXPECT_EQ(second->Left(), 10 * second->Height());
}

} // namespace
