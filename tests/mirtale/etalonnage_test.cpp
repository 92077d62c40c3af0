// The calibration panel as a user drives it: keys typed into the boxes,
// pairs stored, the least-squares line shown, refusals in the message band,
// the pair actions confirmed or cancelled, and the ways out.
#include "MirtaleFixture.h"

#include "MIRTALE_saisie.h"
#include "MIRTALE_spectre_outils.h"
#include "Numbers.h"
#include "Spectrometrie.h"

#include <QClipboard>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QTest>
#include <cmath>
#include <string>
#include <vector>

using namespace Qt::Literals::StringLiterals;
using mirtest::visible;

namespace {

class Etalonnage : public MirtaleTest
{
protected:
    void SetUp() override
    {
        MirtaleTest::SetUp();
        placerExponentiel(20000, 7);
        w = lancer(1024, 768);
        w->SPECTRO_Label_Click();
        w->ETALON_Label_Click();
    }

    // Keys typed into a box as a user types them.
    void taper(zc::TextBox *b, const QString &touches)
    {
        for (QChar c : touches) {
            if (c == u'\b')
                QTest::keyClick(b, Qt::Key_Backspace);
            else if (c == u'\r')
                QTest::keyClick(b, Qt::Key_Return);
            else {
                QKeyEvent e(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
                QCoreApplication::sendEvent(b, &e);
            }
        }
    }

    void couple(const QString &canal, const QString &energie)
    {
        w->ETALON_CANAL_1->setText(QString());
        w->ETALON_ENERGIE_E->setText(QString());
        taper(w->ETALON_CANAL_1, canal);
        taper(w->ETALON_ENERGIE_E, energie);
        w->ETALON_VALIDER_Click();
    }

    QColor fondBandeau() const
    {
        return w->surface.pixelAt(5, w->REPERE_HAUT->Top() + w->REPERE_HAUT->Height() + 1);
    }

    std::unique_ptr<MIRTALE> w;
};

} // namespace

// A click in a box chooses its entry, as its command label does.
TEST_F(Etalonnage, AClickInABoxChoosesItsEntry)
{
    w->ETALON_02_Click();
    w->ETALON_04_Click();
    ASSERT_TRUE(visible(w->ETALON_CANAL_1));
    ASSERT_TRUE(visible(w->ETALON_ENERGIE_E));
    QTest::mouseClick(w->ETALON_CANAL_1, Qt::LeftButton);
    EXPECT_EQ(w->ETALON_I, 1);
    QTest::mouseClick(w->ETALON_ENERGIE_E, Qt::LeftButton);
    EXPECT_EQ(w->ETALON_I, 2);
    // A press that leaves the box before it is let go is no click.
    QTest::mousePress(w->ETALON_CANAL_1, Qt::LeftButton);
    QTest::mouseRelease(w->ETALON_CANAL_1, Qt::LeftButton, {}, QPoint(-5, -5));
    EXPECT_EQ(w->ETALON_I, 2);
}

TEST_F(Etalonnage, FirstOpening)
{
    EXPECT_TRUE(visible(w->ETALONNAGE_0));
    EXPECT_EQ(w->INDICE_Label->Caption(), u"  Indice = 1  "_s);
    for (zc::Label *l : {w->ETALON_PASUTIL, w->ETALON_REUTIL, w->ETALON_EFF, w->ETALON_UTIL})
        EXPECT_FALSE(visible(l));
    EXPECT_TRUE(visible(w->ETALON_SORTIR));
    EXPECT_FALSE(visible(w->FIN));
}

TEST_F(Etalonnage, KeysTypedIntoTheBoxes)
{
    taper(w->ETALON_CANAL_1, u"12,5.3a4"_s);
    EXPECT_EQ(w->ETALON_CANAL_1->Text(), u"12.534"_s);
    taper(w->ETALON_CANAL_1, u"\b\b"_s);
    EXPECT_EQ(w->ETALON_CANAL_1->Text(), u"12.5"_s);
    w->ETALON_CANAL_1->setText(QString());
    taper(w->ETALON_CANAL_1, u"123456789"_s);
    EXPECT_EQ(w->ETALON_CANAL_1->Text(), u"12345678"_s);
    taper(w->ETALON_ENERGIE_E, u"123456789"_s);
    EXPECT_EQ(w->ETALON_ENERGIE_E->Text(), u"1234567"_s);
    // Enter changes box and stores nothing.
    taper(w->ETALON_CANAL_1, u"\r"_s);
    EXPECT_EQ(w->ETALON_INDICE->count(), 0);
}

TEST_F(Etalonnage, AChannelBelowATenThousandthIsFittedAsTyped)
{
    couple(u".00001"_s, u"5000"_s);
    couple(u"1000"_s, u"6000"_s);
    EXPECT_EQ(w->ETALON_List2->List(0), u" .00001"_s);
    EXPECT_EQ(w->ETALON_20->Caption(), u" Pente = 1 kev/c "_s);
    EXPECT_EQ(w->ETALON_21->Caption(), u" Origine = 4999.99 keV "_s);
    // Modified, the pair comes back in the box as it was typed.
    w->ETALON_MODIF_Click();
    w->ETALON_INDICE->clickRow(0);
    w->ETALON_MODIF_Click();
    EXPECT_EQ(w->ETALON_CANAL_1->Text(), u".00001"_s);
    w->ETALON_VALIDER_Click();
    EXPECT_EQ(w->ETALON_List2->List(0), u" .00001"_s);
    EXPECT_EQ(w->ETALON_21->Caption(), u" Origine = 4999.99 keV "_s);
}

TEST_F(Etalonnage, APasteOnlyGivesWhatTypingMayGive)
{
    for (zc::TextBox *b : {w->ETALON_CANAL_1, w->ETALON_ENERGIE_E}) {
        b->setText(QString());
        // Shift+Insert and the paste a middle click makes.
        QGuiApplication::clipboard()->setText(u"1e999"_s);
        QTest::keyClick(b, Qt::Key_Insert, Qt::ShiftModifier);
        b->paste();
        EXPECT_EQ(b->Text(), QString());
        QGuiApplication::clipboard()->setText(u"12.5.3"_s);
        b->paste();
        EXPECT_EQ(b->Text(), QString());
        // Digits and a point, as typing gives them, are pasted.
        QGuiApplication::clipboard()->setText(u"125"_s);
        QTest::keyClick(b, Qt::Key_Insert, Qt::ShiftModifier);
        EXPECT_EQ(b->Text(), u"125"_s);
        QGuiApplication::clipboard()->setText(u"99999999"_s);
        b->paste();
        EXPECT_EQ(b->Text(), u"125"_s); // too many digits
    }
    // A mean written by the program, with its blank, is still typed after.
    w->ETALON_CANAL_1->setText(u" 1500.5"_s);
    w->ETALON_CANAL_1->end(false);
    taper(w->ETALON_CANAL_1, u"6"_s);
    EXPECT_EQ(w->ETALON_CANAL_1->Text(), u" 1500.56"_s);
    // What was typed can be undone and done again, never to something else.
    w->ETALON_ENERGIE_E->setText(QString());
    taper(w->ETALON_ENERGIE_E, u"66"_s);
    w->ETALON_ENERGIE_E->undo();
    EXPECT_EQ(w->ETALON_ENERGIE_E->Text(), QString());
    w->ETALON_ENERGIE_E->redo();
    EXPECT_EQ(w->ETALON_ENERGIE_E->Text(), u"66"_s);
}

TEST_F(Etalonnage, OnePairGoesThroughTheOrigin)
{
    couple(u"2000"_s, u"5000"_s);
    ASSERT_EQ(w->ETALON_INDICE->count(), 1);
    EXPECT_EQ(w->ETALON_List2->List(0), u" 2000"_s);
    EXPECT_EQ(w->ETALON_List3->List(0), u" 5000"_s);
    EXPECT_EQ(w->ETALON_List4->List(0), u" 5000"_s);
    EXPECT_EQ(w->ETALON_List5->List(0), u" 0"_s);
    EXPECT_EQ(w->ETALON_20->Caption(), u" Pente = 2.5 kev/c "_s);
    EXPECT_EQ(w->ETALON_21->Caption(), u" Origine = 0 keV "_s);
    EXPECT_TRUE(visible(w->ETALON_20));
    EXPECT_FALSE(visible(w->ETALON_22));
    EXPECT_FALSE(visible(w->ETALON_23));
    EXPECT_TRUE(visible(w->ETALON_UTIL));
    EXPECT_EQ(w->INDICE_Label->Caption(), u"  Indice = 2  "_s);
    EXPECT_TRUE(w->ETALON_CANAL_1->Text().isEmpty());
}

TEST_F(Etalonnage, TwoPairsAndAThird)
{
    couple(u"1000"_s, u"4000"_s);
    couple(u"2000"_s, u"6000"_s);
    EXPECT_DOUBLE_EQ(w->PENTE_1_D, 2);
    EXPECT_FLOAT_EQ(w->ORIGINE_S, 2000);
    EXPECT_EQ(w->ETALON_23->Caption(), u" r² = 1 "_s);
    EXPECT_EQ(w->ETALON_22->Caption(), u" Sigma = 0 "_s);
    for (zc::Label *l : {w->ETALON_20, w->ETALON_21, w->ETALON_22, w->ETALON_23})
        EXPECT_TRUE(visible(l));
    couple(u"3000"_s, u"7900"_s);
    EXPECT_NEAR(w->PENTE_1_D, 1.95, 1e-12);
    EXPECT_EQ(w->ETALON_20->Caption(), u" Pente = 1.95 kev/c "_s);
    // Origin 2066.666..., truncated to hundredths; the line at channel 1000
    // gives 4016.666 (thousandths truncated), 16.666 above the stored 4000.
    EXPECT_EQ(w->ETALON_21->Caption(), u" Origine = 2066.66 keV "_s);
    EXPECT_EQ(w->ETALON_List4->List(0), u" 4016.666"_s);
    EXPECT_EQ(w->ETALON_List5->List(0), u" 16.666"_s);
}

TEST_F(Etalonnage, RefusalsKeepTheLineInUse)
{
    couple(u"1000"_s, u"4000"_s);
    couple(u"2000"_s, u"6000"_s);
    const double pente = w->PENTE_1_D;
    const float origine = w->ORIGINE_S;
    struct Cas
    {
        QString canal, energie;
        int lignes; // rows after the attempt
    };
    // Empty, zero or negative values are not stored at all.
    for (const Cas &c : std::vector<Cas>{{u""_s, u"5000"_s, 2}, {u"0"_s, u"5000"_s, 2}, {u"3000"_s, u""_s, 2},
                                          {u"3000"_s, u"0.000"_s, 2}}) {
        w->ETALON_CANAL_1->setText(c.canal);
        w->ETALON_ENERGIE_E->setText(c.energie);
        w->ETALON_VALIDER_Click();
        EXPECT_EQ(w->ETALON_INDICE->count(), c.lignes);
        EXPECT_EQ(fondBandeau(), zc::PALETTE_16(9));
        EXPECT_DOUBLE_EQ(w->PENTE_1_D, pente);
    }
    // A pair that makes the line fall: refused, the line unchanged.
    couple(u"3000"_s, u"100"_s);
    EXPECT_EQ(fondBandeau(), zc::PALETTE_16(9));
    EXPECT_DOUBLE_EQ(w->PENTE_1_D, pente);
    EXPECT_FLOAT_EQ(w->ORIGINE_S, origine);
    EXPECT_FALSE(visible(w->ETALON_UTIL));
}

// Whether the message band holds exactly what the refusal of `texte` draws
// there: the band drawn again with it leaves the window's picture as it was.
// (It is drawn over the band in doing so.)
namespace {
::testing::AssertionResult bandeauMontre(MIRTALE &w, const QString &texte)
{
    const QImage image = w.surface.picture().copy(), passager = w.surface.transient();
    spectre::refus(w, texte);
    ::testing::AssertionResult r = zt::sameImage(w.surface.picture(), image);
    if (r)
        r = zt::sameImage(w.surface.transient(), passager);
    return r << " (\"" << texte.toStdString() << "\")";
}
} // namespace

// A line that neither rises nor falls is refused as flat, the message in the
// place and colours of the other refusals; a falling one keeps its text, and
// the least rise is a line.
TEST_F(Etalonnage, AFlatLineIsRefusedAsFlat)
{
    const QString nulle = u"La pente de la droite est nulle ! Vérifiez vos données"_s;
    const QString negative = u"La pente de la droite est négative ! Vérifiez vos données"_s;
    struct Cas
    {
        const char *nom;
        std::vector<std::pair<QString, QString>> couples;
        QString message; // empty: a line
    };
    const Cas cas[] = {
        {"flat about a low energy", {{u"1"_s, u"9999999"_s}, {u"2"_s, u"1"_s}, {u"3"_s, u"9999999"_s}}, nulle},
        {"flat about a high energy", {{u"10"_s, u"1"_s}, {u"20"_s, u"9999999"_s}, {u"30"_s, u"1"_s}}, nulle},
        {"rising by 1 keV over ten million channels",
         {{u"1"_s, u"999999"_s}, {u"5000000"_s, u"1"_s}, {u"9999999"_s, u"1000000"_s}},
         QString()},
        {"falling by 1 keV over ten million channels",
         {{u"1"_s, u"1000000"_s}, {u"5000000"_s, u"1"_s}, {u"9999999"_s, u"999999"_s}},
         negative},
    };
    for (const Cas &c : cas) {
        SCOPED_TRACE(c.nom);
        w = lancer(1024, 768);
        w->SPECTRO_Label_Click();
        w->ETALON_Label_Click();
        for (const auto &[canal, energie] : c.couples)
            couple(canal, energie);
        ASSERT_EQ(w->ETALON_INDICE->count(), 3);
        if (c.message.isEmpty()) {
            EXPECT_GT(w->PENTE_1_D, 0.0);
            EXPECT_LT(w->PENTE_1_D, 1e-6);
            EXPECT_TRUE(visible(w->ETALON_UTIL));
            EXPECT_TRUE(visible(w->ETALON_20));
            continue;
        }
        EXPECT_EQ(fondBandeau(), zc::PALETTE_16(9));
        EXPECT_TRUE(bandeauMontre(*w, c.message));
        EXPECT_FALSE(bandeauMontre(*w, c.message == nulle ? negative : nulle));
        EXPECT_FALSE(visible(w->ETALON_UTIL));
        for (zc::Label *l : {w->ETALON_20, w->ETALON_21, w->ETALON_22, w->ETALON_23})
            EXPECT_FALSE(visible(l));
    }
}

TEST_F(Etalonnage, NearlyEqualChannelsAreRefused)
{
    couple(u"1000"_s, u"4000"_s);
    const double pente = w->PENTE_1_D;
    w->ETALON_CANAL_1->setText(u"1000.0000000001"_s); // written by a measurement, not typed
    w->ETALON_ENERGIE_E->setText(u"6000"_s);
    w->ETALON_VALIDER_Click();
    EXPECT_EQ(fondBandeau(), zc::PALETTE_16(9));
    EXPECT_DOUBLE_EQ(w->PENTE_1_D, pente);
    EXPECT_FALSE(visible(w->ETALON_UTIL));
}

TEST_F(Etalonnage, PairActions)
{
    couple(u"1000"_s, u"4000"_s);
    couple(u"2000"_s, u"6000"_s);
    couple(u"3000"_s, u"7900"_s);

    // Leave out pair 2: two pairs left, the line through them.
    w->ETALON_PASUTIL_Click();
    EXPECT_TRUE(visible(w->ETALON_ANNULER));
    EXPECT_FALSE(visible(w->ETALON_PASUTIL));
    w->ETALON_List3->clickRow(1);
    EXPECT_EQ(w->ETALON_INDICE->currentRow(), 1);
    EXPECT_EQ(w->ETALON_PASUTIL->Caption(), u" RETIRER "_s);
    w->ETALON_PASUTIL_Click();
    EXPECT_EQ(w->ETALON_INDICE->List(1), u"* 2"_s);
    EXPECT_NEAR(w->PENTE_1_D, 1.95, 1e-12);
    EXPECT_EQ(w->ETALON_PASUTIL->Caption(), u"Ne pas utiliser un couple"_s);
    EXPECT_FALSE(visible(w->ETALON_ANNULER));

    // Take it back.
    w->ETALON_REUTIL_Click();
    w->ETALON_INDICE->clickRow(1);
    w->ETALON_REUTIL_Click();
    EXPECT_EQ(w->ETALON_INDICE->List(1), u" 2"_s);

    // Erase pair 3.
    w->ETALON_EFF_Click();
    w->ETALON_List2->clickRow(2);
    w->ETALON_EFF_Click();
    for (zc::ListBox *l : {w->ETALON_List2, w->ETALON_List3, w->ETALON_List4, w->ETALON_List5})
        EXPECT_EQ(l->List(2), u"*"_s);
    EXPECT_DOUBLE_EQ(w->PENTE_1_D, 2);

    // Modify pair 1, then store it with new values.
    w->ETALON_MODIF_Click();
    w->ETALON_INDICE->clickRow(0);
    w->ETALON_MODIF_Click();
    EXPECT_EQ(w->ETALON_CANAL_1->Text(), u"1000"_s);
    EXPECT_EQ(w->ETALON_ENERGIE_E->Text(), u"4000"_s);
    EXPECT_FALSE(w->ETALON_UTIL->isEnabled());
    w->ETALON_ENERGIE_E->setText(u"5000"_s);
    w->ETALON_VALIDER_Click();
    EXPECT_EQ(w->ETALON_INDICE->count(), 3);
    EXPECT_EQ(w->ETALON_List3->List(0), u" 5000"_s);
    EXPECT_DOUBLE_EQ(w->PENTE_1_D, 1);

    // Modifying the erased pair gives empty boxes; storing them is refused.
    w->ETALON_MODIF_Click();
    w->ETALON_INDICE->clickRow(2);
    w->ETALON_MODIF_Click();
    EXPECT_TRUE(w->ETALON_CANAL_1->Text().isEmpty());
    w->ETALON_VALIDER_Click();
    EXPECT_EQ(w->ETALON_List2->List(2), u"*"_s);
    EXPECT_DOUBLE_EQ(w->PENTE_1_D, 1);

    // Cancel.
    w->ETALON_ANNULER_Click();
    w->ETALON_EFF_Click();
    w->ETALON_ANNULER_Click();
    EXPECT_EQ(w->ETALON_EFF->Caption(), u"Effacer un couple"_s);
    EXPECT_EQ(w->ETALON_I, 0);
}

TEST_F(Etalonnage, AModificationCanBeAbandoned)
{
    couple(u"1000"_s, u"4000"_s);
    couple(u"2000"_s, u"6000"_s);
    couple(u"3000"_s, u"7900"_s);
    // Pair 2 left out, pair 3 erased.
    w->ETALON_PASUTIL_Click();
    w->ETALON_INDICE->clickRow(1);
    w->ETALON_PASUTIL_Click();
    w->ETALON_EFF_Click();
    w->ETALON_INDICE->clickRow(2);
    w->ETALON_EFF_Click();
    auto table = [&] {
        QStringList t;
        for (zc::ListBox *l : {w->ETALON_INDICE, w->ETALON_List2, w->ETALON_List3, w->ETALON_List4, w->ETALON_List5})
            for (int r = 0; r < l->count(); ++r)
                t << l->List(r);
        return t;
    };
    const QStringList avant = table();
    const double pente = w->PENTE_1_D;

    for (int rang : {2, 1}) { // the erased pair (empty boxes), the left-out pair
        w->ETALON_MODIF_Click();
        w->ETALON_INDICE->clickRow(rang);
        w->ETALON_MODIF_Click();
        EXPECT_EQ(w->ETALON_CANAL_1->Text().isEmpty(), rang == 2);
        EXPECT_FALSE(w->ETALON_SORTIR->isEnabled());
        // Typing in the box, clicking a row: the way out stays.
        zt::click(w->ETALON_CANAL_1);
        w->ETALON_List3->clickRow(0);
        EXPECT_FALSE(visible(w->ETALON_MODIF));
        if (rang == 2) {
            w->ETALON_VALIDER_Click(); // an empty pair is refused
            EXPECT_EQ(w->MODIFIER_I, 1);
        }
        ASSERT_TRUE(mirtest::atteignable(w->ETALON_ANNULER)) << rang;
        zt::click(w->ETALON_ANNULER);
        EXPECT_EQ(table(), avant) << rang;
        EXPECT_DOUBLE_EQ(w->PENTE_1_D, pente);
        EXPECT_EQ(w->MODIFIER_I, 0);
        EXPECT_EQ(w->ETALON_I, 0);
        EXPECT_FALSE(visible(w->ETALON_ANNULER));
        EXPECT_TRUE(w->ETALON_SORTIR->isEnabled());
        EXPECT_TRUE(w->ETALON_UTIL->isEnabled());
        EXPECT_TRUE(w->ETALON_CANAL_1->Text().isEmpty());
    }
    // The next pair stored is appended, as after any cancel.
    couple(u"4000"_s, u"10000"_s);
    EXPECT_EQ(w->ETALON_INDICE->count(), 4);
}

TEST_F(Etalonnage, UseAndLeave)
{
    couple(u"1000"_s, u"4000"_s);
    couple(u"2000"_s, u"6000"_s);
    w->ETALON_UTIL_Click();
    EXPECT_EQ(w->ETALONNAGE_I, 1);
    EXPECT_FALSE(visible(w->ETALONNAGE_0));
    EXPECT_TRUE(visible(w->FIN));
    w->ETALON_Label_Click();
    EXPECT_TRUE(visible(w->ETALON_UTIL));
    EXPECT_EQ(w->ETALON_INDICE->count(), 2);
    w->ETALON_SORTIR_Click();
    EXPECT_EQ(w->ETALONNAGE_I, 0);
    EXPECT_DOUBLE_EQ(w->PENTE_1_D, 2);
}

TEST_F(Etalonnage, MeasuredChannelComesBackInTheBox)
{
    w->SPECTRE_L[1500] = 4;
    w->SPECTRE_L[1501] = 4;
    w->ETALON_MESURER_Click();
    EXPECT_EQ(w->MESURER_I, 1);
    EXPECT_FALSE(visible(w->ETALONNAGE_0));
    w->VALIDER_Label_Click();
    auto x = [&](int n) { return (512 + w->PAS_I * (n - w->CANALDEBUT_I + 0.5)) * w->ECHELLEX_S; };
    w->Form_MouseMove(0, 0, x(1500), w->AXE_SPECTRO_I - 10);
    w->Form_Click();
    w->VALIDER_Label_Click();
    w->Form_MouseMove(0, 0, x(1501), w->AXE_SPECTRO_I - 10);
    w->Form_Click();
    w->SORTIR_Label_MouseUp(1, 0, 0, 0);
    EXPECT_TRUE(visible(w->ETALONNAGE_0));
    EXPECT_EQ(w->MESURER_I, 0);
    EXPECT_EQ(w->ETALON_CANAL_1->Text(), u" 1500.5"_s);
}

// Every result of the line shows whole inside the panel, whatever pairs the
// boxes take: the caption as the fit writes it, in the command size when it
// fits, in a smaller one when it would pass the panel's edge (a slope of 500
// million keV per channel from the single pair (.00001, 5000)).
TEST_F(Etalonnage, EveryResultShowsWholeInsideThePanel)
{
    struct Cas
    {
        std::vector<std::pair<QString, QString>> couples;
        bool reduit; // the command size would pass the edge
    };
    const Cas cas[] = {
        {{{u"2000"_s, u"5000"_s}}, false},
        {{{u"1000"_s, u"4000"_s}, {u"2000"_s, u"6000"_s}, {u"3000"_s, u"7900"_s}}, false},
        {{{u".00001"_s, u"5000"_s}}, true},
        {{{u"1"_s, u"9999999"_s}}, true},
        {{{u".0000001"_s, u"9999999"_s}}, true},
        {{{u"99999999"_s, u".000001"_s}}, false},
        {{{u"1"_s, u"1"_s}, {u"2"_s, u"9999999"_s}}, true},
        {{{u"1"_s, u"1"_s}, {u"2"_s, u"9999999"_s}, {u"3"_s, u"2"_s}}, false},
        {{{u"99999998"_s, u"1"_s}, {u"99999999"_s, u"9999999"_s}}, true},
        {{{u".0000001"_s, u".000001"_s}, {u"99999999"_s, u"9999999"_s}}, false},
    };
    for (const QSize taille : {QSize(800, 600), QSize(1024, 768), QSize(1920, 1080)}) {
        for (const Cas &c : cas) {
            w = lancer(taille.width(), taille.height());
            w->SPECTRO_Label_Click();
            w->ETALON_Label_Click();
            std::vector<spectro::Couple> lus;
            for (const auto &[canal, energie] : c.couples) {
                couple(canal, energie);
                const int r = w->ETALON_List2->count() - 1;
                // stored as typed
                EXPECT_EQ(boites::lireNombre(w->ETALON_List2->List(r)), boites::lireNombre(canal));
                EXPECT_EQ(boites::lireNombre(w->ETALON_List3->List(r)), boites::lireNombre(energie));
                lus.push_back(
                    {boites::lireNombre(w->ETALON_List2->List(r)), boites::lireNombre(w->ETALON_List3->List(r))});
            }
            const std::string nom = std::to_string(taille.width()) + " " + c.couples.back().first.toStdString() +
                                    ", " + c.couples.back().second.toStdString();
            SCOPED_TRACE(nom);
            // the captions as the fit writes them
            const spectro::Etalonnage e = spectro::ajuster(lus);
            ASSERT_EQ(e.conclusion, spectro::Conclusion::Droite);
            struct Resultat
            {
                zc::Label *l;
                QString texte;
            };
            std::vector<Resultat> resultats = {
                {w->ETALON_20, u" Pente ="_s + zc::FORMAT_NOMBRE(e.pente, 3) + u" kev/c "_s},
                {w->ETALON_21, (std::trunc(100 * e.origine) < 0 ? u" Origine = "_s : u" Origine ="_s) +
                                   zc::FORMAT_NOMBRE(e.origine, 2) + u" keV "_s}};
            if (e.n > 1) {
                resultats.push_back({w->ETALON_23, u" r² ="_s + zc::FORMAT_NOMBRE(e.r2, 8) + u" "_s});
                resultats.push_back(
                    {w->ETALON_22,
                     u" Sigma ="_s + zc::FORMAT_NOMBRE(std::trunc(static_cast<float>(1000.0 * e.sigma)) / 1000.0f) +
                         u" "_s});
            }
            const zc::PictureBox *p = w->ETALONNAGE_0;
            bool reduit = false;
            for (const Resultat &r : resultats) {
                SCOPED_TRACE(r.texte.toStdString());
                ASSERT_TRUE(visible(r.l));
                EXPECT_EQ(r.l->Caption(), r.texte);
                EXPECT_EQ(r.l->text(), r.texte);
                // inside the panel, in twips and in the pixels it is drawn in
                EXPECT_GE(r.l->Left(), 0);
                EXPECT_LE(r.l->Left() + r.l->Width(), p->Width());
                EXPECT_LE(r.l->Top() + r.l->Height(), p->Height());
                EXPECT_TRUE(QRect(QPoint(0, 0), p->size()).contains(r.l->geometry()))
                    << r.l->geometry().right() << " > " << p->width();
                // the whole text drawn: the label as wide as its text
                EXPECT_LE(QFontMetricsF(r.l->font()).horizontalAdvance(r.texte), r.l->contentsRect().width() + 0.01);
                EXPECT_LE(r.l->FontSize(), w->TAILLE_COMMANDES());
                EXPECT_GE(r.l->FontSize(), 4);
                reduit = reduit || r.l->FontSize() < w->TAILLE_COMMANDES();
            }
            EXPECT_EQ(reduit, c.reduit);
        }
    }
}
