// The detector screen: the series read from the data file, the anode voltage
// of every µs, what is drawn where, the masked exercise values, and a file
// that is missing or cannot be read again.
#include "OrvaneFixture.h"

#include "Numbers.h"
#include "Physique.h"
#include "Program.h"

#include <gtest/gtest.h>

#include <QFile>
#include <cmath>
#include <memory>
#include <vector>

using namespace Qt::Literals::StringLiterals;

namespace {

class Detecteur : public OrvaneTest
{
protected:
    // The file placed (none if empty), then the window started on a screen
    // of l x h pixels.
    std::unique_ptr<ORV> demarrer(const QByteArray &contenu, int l = 800, int h = 600)
    {
        if (!contenu.isEmpty())
            placer(contenu);
        zt::setScreen(l, h);
        return lancer();
    }
    // Twips per anode volt of the plot, one line of the window's font being h.
    static double kV(const ORV &f)
    {
        return (f.AXE_DETECTEUR_I - f.AXE_INTER_I - 4 * f.surface.TextHeight()) / 1000;
    }
    static std::vector<int> serie(const ORV &f)
    {
        return std::vector<int>(f.INTERACTIONS_I, f.INTERACTIONS_I + 801);
    }
};

TEST_F(Detecteur, StartUpReadsAndDrawsTheFirstSeries)
{
    // 250 at 2000 int/s: an interaction every 500 µs from 1 + 500.
    auto f = demarrer(zt::valueLines({250}, 200));
    EXPECT_EQ(f->ECRAN_I, 1);
    EXPECT_FALSE(f->FICHIER_T.isEmpty());
    ASSERT_EQ(f->INTERACTIONS_I[0], 23);
    EXPECT_EQ(f->INTERACTIONS_I[1], 501);
    EXPECT_EQ(f->INTERACTIONS_I[23], 11501);
    EXPECT_EQ(f->INTERACTIONS_I[24], 0);
    // Full voltage until the first interaction, then an avalanche at each,
    // the recovery 500 µs long being beyond the dead time.
    EXPECT_FLOAT_EQ(f->TENSION_ANODE_S[500], 1000);
    EXPECT_FLOAT_EQ(f->TENSION_ANODE_S[501], 0);
    EXPECT_FLOAT_EQ(f->TENSION_ANODE_S[1000], 631);
    EXPECT_FLOAT_EQ(f->TENSION_ANODE_S[1001], 0);
    EXPECT_FLOAT_EQ(f->TENSION_ANODE_S[12000], orv::tensionSerie(11501, 12000, 500, 1000));
    EXPECT_EQ(f->M_I, 24);
    EXPECT_EQ(f->surface.BackColor, zc::PALETTE_16(15));
}

TEST_F(Detecteur, CurveMarksAndThresholdAreDrawnInTheirPlaces)
{
    auto f = demarrer(zt::valueLines({250}, 200));
    const double k = kV(*f), x = f->ECHELLEX_S, base = f->AXE_DETECTEUR_I;
    const QColor vert = zc::PALETTE_16(10), blanc = zc::PALETTE_16(15);
    // µs 1000, at 631 V: green up to its height, white above.
    EXPECT_EQ(f->surface.pixelAt(1000 * x, base - 300 * k), vert);
    EXPECT_EQ(f->surface.pixelAt(1000 * x, base - 600 * k), vert);
    EXPECT_EQ(f->surface.pixelAt(1000 * x, base - 700 * k), blanc);
    // Before the first interaction the full 1000 V.
    EXPECT_EQ(f->surface.pixelAt(300 * x, base - 990 * k), vert);
    // The threshold line at 500 V where the curve is low.
    EXPECT_EQ(f->surface.pixelAt(530 * x, base - 500 * k), zc::PALETTE_16(12));
    // A mark above the interactions' axis at µs 501, none at µs 700.
    const double yMarque = f->AXE_INTER_I - 100;
    EXPECT_EQ(f->surface.pixelAt(501 * x, yMarque), zc::PALETTE_16(9));
    EXPECT_EQ(f->surface.pixelAt(700 * x, yMarque), blanc);
    // The axis of the interactions.
    EXPECT_EQ(f->surface.pixelAt(700 * x, f->AXE_INTER_I), zc::PALETTE_16(9));
}

TEST_F(Detecteur, TitlesAtTheDefaults)
{
    auto f = demarrer(zt::valueLines({250}, 200));
    EXPECT_EQ(f->TEXTE_TITRE_SERIE(),
              u"Interactions des rayonnements ( 2000 int/s ) dans le détecteur G.M. , en fonction du temps"_s);
    EXPECT_EQ(f->TEXTE_TITRE_TENSION(),
              u" Pour une H.T. de  1000 Volts, évolution de la tension aux bornes du détecteur avec RC = 500 µs  "_s);
}

TEST_F(Detecteur, ExerciseValuesNeverShowTheirNumber)
{
    auto f = demarrer(zt::valueLines({250}, 400));
    f->CONSTANTE_List->clickRow(10);
    EXPECT_EQ(f->RC_I, 350);
    EXPECT_TRUE(f->TEXTE_TITRE_TENSION().endsWith(u" RC 1 = ? µs "_s));
    EXPECT_FALSE(f->TEXTE_TITRE_TENSION().contains(u"350"_s));
    f->CONSTANTE_List->clickRow(11);
    EXPECT_TRUE(f->TEXTE_TITRE_TENSION().endsWith(u" RC 2 = ? µs "_s));
    EXPECT_FALSE(f->TEXTE_TITRE_TENSION().contains(u"750"_s));
    f->INTERACT_List->clickRow(23);
    EXPECT_EQ(f->ACTIV_I, 65);
    EXPECT_TRUE(f->TEXTE_TITRE_SERIE().contains(u"( int/s 1 = ? ) dans"_s));
    EXPECT_FALSE(f->TEXTE_TITRE_SERIE().contains(u"6500"_s));
    f->INTERACT_List->clickRow(24);
    EXPECT_TRUE(f->TEXTE_TITRE_SERIE().contains(u"( int/s 2 = ? ) dans"_s));
    EXPECT_FALSE(f->TEXTE_TITRE_SERIE().contains(u"21000"_s));
}

TEST_F(Detecteur, NewHighVoltageOrRcKeepsTheSeries)
{
    zt::writeExponentialFile(dossier, u"ORVANE_12.IVD"_s, 20000, 5);
    auto f = demarrer(QByteArray());
    const auto avant = serie(*f);
    ASSERT_GT(avant[0], 5);
    f->HT_List->clickRow(0); // 450 V
    EXPECT_TRUE(zt::sameValues(serie(*f), avant));
    for (int t = 1; t <= 12000; t += 37)
        ASSERT_FLOAT_EQ(f->TENSION_ANODE_S[t], 450) << t;
    f->HT_List->clickRow(12);
    f->CONSTANTE_List->clickRow(0); // RC 100 µs: more avalanches, same series
    EXPECT_TRUE(zt::sameValues(serie(*f), avant));
    orv::TableInteractions t;
    std::copy(f->INTERACTIONS_I, f->INTERACTIONS_I + 801, t.begin());
    orv::TableTension v;
    orv::evolutionTension(t, 1000, 100, 500, v);
    for (int i = 0; i <= 12000; ++i)
        ASSERT_FLOAT_EQ(f->TENSION_ANODE_S[i], v[i]) << i;
    // " Nouvelle série " reads the next one.
    f->NOUVELLES_Click();
    EXPECT_NE(serie(*f), avant);
}

TEST_F(Detecteur, PlotScaleFollowsTheWindowFontNotAPageLine)
{
    auto f = demarrer(zt::valueLines({250}, 400));
    f->EVOLUTION_HT();
    const QImage avant = f->surface.picture().copy();
    // A text page leaves its large title font on the page lines.
    if (f->Label1)
        f->Label1->setFontSize(40);
    f->EVOLUTION_HT();
    EXPECT_TRUE(zt::sameImage(f->surface.picture(), avant));
}

TEST_F(Detecteur, SeriesWithoutAnyInteraction)
{
    // 32767 at 500 int/s: 262 ms, beyond the series.
    auto f = demarrer(zt::valueLines({32767}, 300));
    f->INTERACT_List->clickRow(0);
    EXPECT_EQ(f->ACTIV_I, 5);
    EXPECT_EQ(f->INTERACTIONS_I[0], 0);
    EXPECT_FLOAT_EQ(f->TENSION_ANODE_S[1], 1);
    EXPECT_FLOAT_EQ(f->TENSION_ANODE_S[12000], 1000);
    EXPECT_EQ(f->M_I, 1);
}

TEST_F(Detecteur, MissingFileShowsThePanelAndDrawsNothing)
{
    auto f = demarrer(QByteArray());
    EXPECT_TRUE(f->FICHIER_T.isEmpty());
    EXPECT_TRUE(f->DISK_0->Visible());
    EXPECT_EQ(f->INTERACTIONS_I[0], 0);
    EXPECT_NE(f->surface.BackColor, zc::PALETTE_16(15)); // no frame drawn
    EXPECT_EQ(zt::endRequests(), 0);
    // The file placed, the next series finds it and hides the panel.
    zt::writeFile(dossier, u"ORVANE_12.IVD"_s, zt::valueLines({250}, 100));
    f->NOUVELLES_Click();
    EXPECT_FALSE(f->FICHIER_T.isEmpty());
    EXPECT_FALSE(f->DISK_0->Visible());
    EXPECT_EQ(f->INTERACTIONS_I[0], 23);
}

TEST_F(Detecteur, FileThatCannotBeReadAgainLeavesTheSeriesAsItWas)
{
    // 100 values: each series reads 24, the fifth one reaches the end.
    auto f = demarrer(zt::valueLines({250}, 100));
    ASSERT_EQ(f->INTERACTIONS_I[0], 23);
    const auto avant = serie(*f);
    const QImage image = f->surface.picture().copy();
    QFile::remove(chemin);
    for (int i = 0; i < 3; ++i) {
        f->NOUVELLES_Click();
        ASSERT_FALSE(f->DISK_0->Visible());
    }
    f->NOUVELLES_Click();
    EXPECT_EQ(zt::endRequests(), 0);
    EXPECT_TRUE(f->DISK_0->Visible());
    EXPECT_TRUE(f->FICHIER_T.isEmpty());
    EXPECT_TRUE(zt::sameValues(serie(*f), avant));
    EXPECT_TRUE(zt::sameImage(f->surface.picture(), image));
}

TEST_F(Detecteur, LargeScreenDrawsInsideTheWindow)
{
    auto f = demarrer(zt::valueLines({250}, 200), 1920, 1080);
    EXPECT_DOUBLE_EQ(f->AXE_DETECTEUR_I, 13860);
    const double k = kV(*f);
    EXPECT_GT(k, 0);
    EXPECT_EQ(f->surface.pixelAt(1000 * f->ECHELLEX_S, f->AXE_DETECTEUR_I - 600 * k), zc::PALETTE_16(10));
    EXPECT_EQ(f->surface.pixelAt(11990 * f->ECHELLEX_S, f->AXE_DETECTEUR_I - 1), zc::PALETTE_16(10));
}

} // namespace
