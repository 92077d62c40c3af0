// The cursor read-out: the voltage and instant under the pointer on the
// detector and scope screens, clamped, written on the transient layer under
// the plot, nothing on the counting screen or during a continuous run.
#include "OrvaneFixture.h"

#include "Numbers.h"
#include "Program.h"
#include "Twips.h"

#include <gtest/gtest.h>

#include <QTimer>
#include <algorithm>
#include <utility>
#include <memory>

using namespace Qt::Literals::StringLiterals;

namespace {

class Curseur : public OrvaneTest
{
protected:
    void SetUp() override
    {
        OrvaneTest::SetUp();
        placerExponentiel(5000, 17);
        f = lancer();
    }
    // The detector screen's twips per volt, as its plot uses them.
    double kV() const { return (f->AXE_DETECTEUR_I - f->AXE_INTER_I - 4 * f->surface.TextHeight()) / 1000; }
    // The scope's twips per 0.1 V.
    double r() const
    {
        return (f->AXE_PREAMPLI_I - f->REPERE_HAUT->Top() - f->REPERE_HAUT->Height() - f->surface.TextHeight()) / 100;
    }
    static QString ecran1(const char *u, const char *t)
    {
        return u"   Données au curseur : Tension  U ="_s + QString::fromLatin1(u) + u" V     Instant  T ="_s +
               QString::fromLatin1(t) + u" µs        "_s;
    }
    static QString oscillo(const char *u, const char *t)
    {
        return u"  Données au curseur : Tension  U ="_s + QString::fromLatin1(u) + u" V     Instant  T ="_s +
               QString::fromLatin1(t) + u" µs      "_s;
    }
    // Whether anything is drawn on the transient layer.
    bool transitoireVide() const
    {
        const QImage &img = f->surface.transient();
        for (int y = 0; y < img.height(); ++y)
            for (int x = 0; x < img.width(); ++x)
                if (qAlpha(img.pixel(x, y)) != 0)
                    return false;
        return true;
    }
    std::unique_ptr<ORV> f;
};

TEST_F(Curseur, DetectorScreenVoltageAndInstant)
{
    ASSERT_EQ(f->ECRAN_I, 1);
    const double base = f->AXE_DETECTEUR_I;
    EXPECT_EQ(f->TEXTE_CURSEUR(0, base), ecran1(" 0", " 0"));
    EXPECT_EQ(f->TEXTE_CURSEUR(5000.5, base - 500.5 * kV()), ecran1(" 500", " 5000"));
    EXPECT_EQ(f->TEXTE_CURSEUR(11999.9, base - 1200 * kV()), ecran1(" 1000", " 11999"));
    EXPECT_EQ(f->TEXTE_CURSEUR(3000, 10), ecran1(" 1000", " 3000"));  // on the marks and above
    EXPECT_EQ(f->TEXTE_CURSEUR(3000, base + 300), ecran1(" 0", " 3000")); // below the baseline
}

TEST_F(Curseur, ScopeScreensVoltageAndInstant)
{
    f->PREAMPLIFI_Click();
    const double base = f->AXE_PREAMPLI_I;
    EXPECT_EQ(f->TEXTE_CURSEUR(0, base), oscillo(" 0", "-20"));
    EXPECT_EQ(f->TEXTE_CURSEUR(600, base - 50.5 * r()), oscillo(" 5", " 100"));
    EXPECT_EQ(f->TEXTE_CURSEUR(600, base - 7.5 * r()), oscillo(" .7", " 100"));
    EXPECT_EQ(f->TEXTE_CURSEUR(10100, 10), oscillo(" 10", " 2000"));
    EXPECT_EQ(f->TEXTE_CURSEUR(10100, base + 500), oscillo(" 0", " 2000"));
    f->DISCRI_Click();
    EXPECT_EQ(f->TEXTE_CURSEUR(600, base - 50.5 * r()), oscillo(" 5", " 100"));
    f->COMPTAGE_Click();
    EXPECT_EQ(f->TEXTE_CURSEUR(600, 600), QString());
}

TEST_F(Curseur, PointerMovesWriteUnderThePlotOnTheTransientLayer)
{
    f->show();
    const QImage image = f->surface.picture().copy();
    zt::hover(f.get(), 6000, f->AXE_DETECTEUR_I - 300 * kV());
    EXPECT_FALSE(transitoireVide());
    EXPECT_TRUE(zt::sameImage(f->surface.picture(), image)); // the persistent picture untouched
    EXPECT_TRUE(f->surface.AutoRedraw);
    // Under the baseline, in the read-out's colour, centred.
    const double y = f->AXE_DETECTEUR_I + f->FIN->Height();
    const QImage &t = f->surface.transient();
    bool vert = false;
    for (int x = 0; x < t.width(); ++x)
        for (int py = zc::pxY(y); py < zc::pxY(y + f->surface.TextHeight()); ++py)
            if (qAlpha(t.pixel(x, py)) == 255 && QColor(t.pixel(x, py)) == zc::PALETTE_16(2))
                vert = true;
    EXPECT_TRUE(vert);
    // A clear of the window removes it.
    f->NOUVELLES_Click();
    EXPECT_TRUE(transitoireVide());
}

TEST_F(Curseur, ShorterReadOutLeavesNothingOfALongerOne)
{
    f->PREAMPLIFI_Click();
    f->Form_MouseMove(0, 0, 10100, 10);                         // " 10" ... " 2000"
    const QImage longue = f->surface.transient().copy();
    f->Form_MouseMove(0, 0, 600, f->AXE_PREAMPLI_I + 1);       // " 0" ... " 100"
    const QImage courte = f->surface.transient().copy();
    // Start again from a wiped layer: the short read-out alone.
    f->surface.ClearTransient(0, 0, f->LARGEUR_I, f->HAUTEUR_I);
    f->Form_MouseMove(0, 0, 600, f->AXE_PREAMPLI_I + 1);
    EXPECT_TRUE(zt::sameImage(f->surface.transient(), courte));
    EXPECT_FALSE(longue == courte);
}

TEST_F(Curseur, NothingOnTheCountingScreenNorDuringAContinuousRun)
{
    f->PREAMPLIFI_Click();
    f->DISCRI_Click();
    f->COMPTAGE_Click();
    f->Form_MouseMove(0, 0, 6000, 6000);
    EXPECT_TRUE(transitoireVide());

    f->PREAMPLIFI_Click();
    f->show();
    QTimer t;
    t.setInterval(0);
    int passes = 0;
    bool vide = false;
    QObject::connect(&t, &QTimer::timeout, [&] {
        if (++passes == 2) {
            f->Form_MouseMove(0, 0, 6000, f->AXE_PREAMPLI_I - 100);
            vide = transitoireVide();
            zt::click(f->ARRET);
        }
    });
    t.start();
    f->ENREGIST_List->clickRow(1);
    t.stop();
    EXPECT_TRUE(vide);
    // After the stop command the read-out works again.
    f->Form_MouseMove(0, 0, 6000, f->AXE_PREAMPLI_I - 100);
    EXPECT_FALSE(transitoireVide());
}

// The same file, the window built in the test at each screen size.
class CurseurGrandEcran : public OrvaneTest
{
protected:
    void SetUp() override
    {
        OrvaneTest::SetUp();
        placerExponentiel(5000, 17);
    }
};

TEST_F(CurseurGrandEcran, ReadOutLineOverlapsNothingUnderTheScope)
{
    for (auto [l, h] : {std::pair{800, 600}, std::pair{1024, 768}, std::pair{1920, 1080}}) {
        zt::setScreen(l, h);
        ORV f;
        f.Form_Load();
        f.PREAMPLIFI_Click();
        // The band of the read-out is empty in the picture: the time labels
        // above it and the caption below it stay clear of it.
        const double ligne = std::max(f.FIN->Height(), f.surface.TextHeight());
        const double haut = f.AXE_PREAMPLI_I + 2 * ligne;
        const QImage &img = f.surface.picture();
        const QRgb blanc = zc::PALETTE_16(15).rgb();
        int autres = 0;
        for (int y = zc::pxY(haut); y < zc::pxY(haut + f.surface.TextHeight()); ++y)
            for (int x = 0; x < img.width(); ++x)
                autres += img.pixel(x, y) != blanc;
        EXPECT_EQ(autres, 0) << l << "x" << h;
        f.Form_MouseMove(0, 0, 6000, f.AXE_PREAMPLI_I - 100);
        EXPECT_EQ(f.TEXTE_CURSEUR(6000, f.AXE_PREAMPLI_I - 100).left(23), u"  Données au curseur : "_s);
    }
}

} // namespace
