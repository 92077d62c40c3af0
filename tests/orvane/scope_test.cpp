// The preamplifier and discriminator screens: the frame, single passes and
// continuous runs with and without persistence, the pulses where the dead
// time puts them, the discriminator's logic pulses and messages, the stop
// command and the data file's failures.
#include "OrvaneFixture.h"

#include "Numbers.h"
#include "Physique.h"
#include "Program.h"
#include "Twips.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QTimer>
#include <functional>
#include <memory>

using namespace Qt::Literals::StringLiterals;

namespace {

class Oscillo : public OrvaneTest
{
protected:
    // The file placed (none if empty), start-up, then the scope screen
    // (2, or the discriminator 3 by way of 2).
    std::unique_ptr<ORV> demarrer(const QByteArray &contenu, int ecran = 2)
    {
        if (!contenu.isEmpty())
            placer(contenu);
        auto f = lancer();
        f->PREAMPLIFI_Click();
        if (ecran == 3)
            f->DISCRI_Click();
        // The first series of start-up read the start of the file: the runs
        // of these tests read it again from its first value.
        f->FICHIER.startAtFirstValue();
        return f;
    }
    // Twips per anode volt of the scope.
    static double s(const ORV &f)
    {
        return (f.AXE_PREAMPLI_I - f.REPERE_HAUT->Top() - f.REPERE_HAUT->Height() - f.surface.TextHeight()) / 1000;
    }
    // The colour at t µs after the previous avalanche (inside the pulse) and
    // v anode volts.
    static QColor point(const ORV &f, double t, double v)
    {
        return f.surface.pixelAt((100 + 5 * t + 2) * f.ECHELLEX_S, f.AXE_PREAMPLI_I - v * s(f));
    }
};

const QColor VERT = zc::PALETTE_16(10), MAGENTA = zc::PALETTE_16(13), BLANC = zc::PALETTE_16(15);

TEST_F(Oscillo, FramesAndTheirTexts)
{
    auto f = demarrer(zt::valueLines({250}, 100));
    EXPECT_EQ(f->surface.pixelAt(100 * f->ECHELLEX_S, f->AXE_PREAMPLI_I - 500 * s(*f)), zc::PALETTE_16(9));
    EXPECT_EQ(f->surface.pixelAt(6000 * f->ECHELLEX_S, f->AXE_PREAMPLI_I), zc::PALETTE_16(9));
    EXPECT_EQ(f->TEXTE_ENTETE_OSCILLO(),
              u"Classement des impulsions en fonction de l'intervalle de temps avec l'interaction précédente"_s);
    EXPECT_EQ(f->TEXTE_LEGENDE_OSCILLO(),
              u"Constante de temps RC = 500 µs     H.T. appliquée au détecteur = 1000 Volts     avec   2000 int/s "_s);
    f->DISCRI_Click();
    EXPECT_EQ(f->TEXTE_ENTETE_OSCILLO(),
              u"  Impulsions logiques après discrimination avec un seuil situé à  Vseuil = 4.8 Volts "_s);
    f->CONSTANTE_List->clickRow(11);
    f->INTERACT_List->clickRow(23);
    EXPECT_EQ(f->TEXTE_LEGENDE_OSCILLO(), u"Constante de temps RC 2 = ?  µs     H.T. appliquée au détecteur = 1000 Volts"
                                          u"     avec  int/s 1 = ? "_s);
}

TEST_F(Oscillo, SinglePassDrawsThePulseAtItsInterval)
{
    // 250 at 2000 int/s: 500 µs after the start, 632 V.
    auto f = demarrer(zt::valueLines({250}, 100));
    f->ENREGIST_List->clickRow(0);
    EXPECT_EQ(f->COMPTAGE_L, 1);
    EXPECT_EQ(f->N_L, 0);
    EXPECT_EQ(f->OSCILLO_I, 0);
    EXPECT_EQ(f->TEMPS_I, 0);
    EXPECT_EQ(point(*f, 500, 300), VERT);
    EXPECT_EQ(point(*f, 500, 625), VERT);
    EXPECT_EQ(point(*f, 500, 700), BLANC);
    EXPECT_EQ(point(*f, 400, 300), BLANC);
    EXPECT_TRUE(f->INTERVALLE->Visible());
    EXPECT_EQ(f->INTERVALLE->Caption(), u" Intervalle de temps avec l'interaction précédente = 500 µs "_s);
    EXPECT_TRUE(f->ENREGIST_List->Visible());
    EXPECT_TRUE(f->FIN->Visible());
    EXPECT_FALSE(f->ARRET->Visible());
}

TEST_F(Oscillo, WithoutMemoryTheNextPassWipesThePreviousPulse)
{
    auto f = demarrer(zt::valueLines({250, 500}, 50));
    f->ENREGIST_List->clickRow(0);
    f->ENREGIST_List->clickRow(0);
    EXPECT_EQ(point(*f, 500, 300), BLANC);
    EXPECT_EQ(point(*f, 1000, 300), VERT);
    // with persistence they pile up
    f->MEMOIRE_I = 1;
    f->ENREGIST_List->clickRow(0);
    EXPECT_EQ(point(*f, 500, 300), VERT);
    EXPECT_EQ(point(*f, 1000, 300), VERT);
}

TEST_F(Oscillo, WipeKeepsTheVoltLabelsWhole)
{
    auto f = demarrer(zt::valueLines({250}, 100));
    f->ENREGIST_List->clickRow(0);
    const QImage &img = f->surface.picture();
    for (int k : {1, 5, 9}) {
        const double y = f->AXE_PREAMPLI_I - 100 * k * s(*f) - f->FIN->Height() / 2;
        const double x0 = 300 * f->ECHELLEX_S;
        const double x1 = 150 * f->ECHELLEX_S + f->surface.TextWidth(QString::number(k) + u" V"_s);
        int encre = 0;
        for (int py = zc::pxY(y); py < zc::pxY(y + f->surface.TextHeight()); ++py)
            for (int px = zc::pxX(x0) + 1; px < zc::pxX(x1); ++px)
                encre += QColor(img.pixel(px, py)) != BLANC;
        EXPECT_GT(encre, 0) << k;
    }
}

TEST_F(Oscillo, EachSinglePassStartsFromAnAvalanche)
{
    // 100 at 2000 int/s: 200 µs, 329 V, within the dead time: no pulse,
    // and the next single pass starts from 0 again.
    auto f = demarrer(zt::valueLines({100}, 100));
    for (int i = 0; i < 2; ++i) {
        f->ENREGIST_List->clickRow(0);
        EXPECT_EQ(f->TEMPS_I, 200);
        EXPECT_EQ(f->COMPTAGE_L, 0);
        EXPECT_EQ(f->A1_T,
                  u" Pas d'impulsion car la Tension sur l'anode = 329 Volts  est en dessous du seuil de déclenchement"_s);
        EXPECT_EQ(f->INTERVALLE->Caption(), f->A1_T);
        EXPECT_EQ(f->INTERVALLE->ForeColor(), zc::PALETTE_16(12));
        EXPECT_EQ(point(*f, 200, 100), BLANC);
    }
}

TEST_F(Oscillo, LongIntervalsAreCutAt2360AndShortOnesReadPast)
{
    auto f = demarrer(zt::valueLines({0, 10000, 1180, 3}, 50));
    f->ENREGIST_List->clickRow(0); // 0 read past, then 20000 µs cut to 2360
    EXPECT_EQ(f->INTERVALLE->Caption(), u" Intervalle de temps avec l'interaction précédente = 2360 µs "_s);
    EXPECT_FLOAT_EQ(f->TEMPS_COMPTAGE_S, 2360);
    EXPECT_EQ(f->N_L, 0);
    f->ENREGIST_List->clickRow(0); // exactly 2360 stays
    EXPECT_FLOAT_EQ(f->TEMPS_COMPTAGE_S, 4720);
    EXPECT_EQ(f->INTERVALLE->Caption(), u" Intervalle de temps avec l'interaction précédente = 2360 µs "_s);
    f->ENREGIST_List->clickRow(0); // 6 µs, lost in the dead time
    EXPECT_EQ(f->TEMPS_I, 6);
    EXPECT_EQ(point(*f, 2360, 500), BLANC); // the earlier pulse is wiped
}

TEST_F(Oscillo, DiscriminatorDrawsLogicPulsesAboveItsThreshold)
{
    auto f = demarrer(zt::valueLines({250}, 100), 3);
    f->ENREGIST_List->clickRow(0);
    EXPECT_EQ(f->COMPTAGE_L, 1);
    EXPECT_EQ(point(*f, 500, 300), VERT);
    EXPECT_EQ(point(*f, 500, 900), MAGENTA);
}

TEST_F(Oscillo, WipeLeavesNothingOfTheEarlierPulsesOnEitherScreen)
{
    // Without persistence the next pass wipes the whole column of the earlier
    // pulse, the tip of a logic pulse at the 10 V level included.
    for (int ecran : {2, 3}) {
        auto f = demarrer(zt::valueLines({250, 500}, 50), ecran);
        f->ENREGIST_List->clickRow(0);
        ASSERT_EQ(f->COMPTAGE_L, 1) << ecran;
        f->ENREGIST_List->clickRow(0);
        const QImage &img = f->surface.picture();
        const int haut = zc::pxY(f->AXE_PREAMPLI_I - 1000 * s(*f)) - 2;
        const int bas = zc::pxY(f->AXE_PREAMPLI_I) - 1;
        for (double t : {500.0, 502.0}) {
            const int px = zc::pxX((100 + 5 * t) * f->ECHELLEX_S);
            int encre = 0;
            for (int py = haut; py <= bas; ++py) {
                const QColor c(img.pixel(px, py));
                encre += c == VERT || c == MAGENTA;
            }
            EXPECT_EQ(encre, 0) << "screen " << ecran << " at " << t << " us";
        }
        EXPECT_EQ(point(*f, 1000, 300), VERT) << ecran;
    }
}

TEST_F(Oscillo, DiscriminatorMessageBetweenTheTwoThresholds)
{
    // 180 at 2000 int/s: 360 µs, 513 V, under a 6.00 V threshold.
    auto f = demarrer(zt::valueLines({180}, 100), 3);
    f->SEUILS_List->clickRow(6);
    ASSERT_EQ(f->SEUIL_I, 600);
    f->ENREGIST_List->clickRow(0);
    EXPECT_EQ(f->COMPTAGE_L, 0);
    EXPECT_EQ(f->A1_T, u" Pas d'impulsion logique car l'amplitude de l'impulsion analogique = 5.13 V"
                       u" est inférieure à Vseuil = 6 V"_s);
    EXPECT_EQ(point(*f, 360, 300), VERT);
    EXPECT_EQ(point(*f, 360, 900), BLANC);
    // Below the avalanche threshold, the screen-3 message.
    f->HT_List->clickRow(0);
    f->ENREGIST_List->clickRow(0);
    EXPECT_EQ(f->A1_T, u" Pas d'impulsion analogique car la Tension sur l'anode ="_s +
                           zc::FORMAT_NOMBRE(orv::tensionRun(360, 500, 450)) +
                           u" Volts  est en dessous du seuil d'avalanche"_s);
}

// At 500 V the anode only tends towards the 500 V threshold: however long the
// time since the last avalanche (here passes of 2360 µs without one, past
// the 37 RC where the computed voltage rounds to 500 V), no pulse is drawn
// and the no-pulse message shows on both screens, as on the detector screen.
TEST_F(Oscillo, AtTheAvalancheThresholdNoPulseEver)
{
    for (int ecran : {2, 3}) {
        auto f = demarrer(zt::valueLines({30000}, 100), ecran);
        f->HT_List->clickRow(1);
        ASSERT_EQ(f->HT_I, 500);
        f->CONSTANTE_List->clickRow(0);
        const QImage avant = f->surface.picture().copy();
        f->MEMOIRE_I = 1;
        f->N_L = 6;
        f->OSCILLO_I = 1;
        if (ecran == 2)
            f->OSCILLO_ANALOGIQUE();
        else
            f->OSCILLO_LOGIQUE();
        EXPECT_GT(f->TEMPS_I, 37 * 100);
        EXPECT_EQ(f->COMPTAGE_L, 0) << ecran;
        EXPECT_TRUE(f->A1_T.startsWith(ecran == 2 ? u" Pas d'impulsion car"_s : u" Pas d'impulsion analogique car"_s))
            << f->A1_T.toStdString();
        EXPECT_NE(point(*f, 2360, 100), VERT) << ecran;
        EXPECT_TRUE(zt::sameImage(f->surface.picture(), avant)) << ecran;
    }
}

TEST_F(Oscillo, ContinuousRunStopsOnArreterAndBringsTheBarBack)
{
    auto f = demarrer(zt::valueLines({250, 90}, 200));
    f->show();
    QTimer t;
    t.setInterval(0);
    int passes = 0;
    bool barreCachee = false, arretVu = false;
    QObject::connect(&t, &QTimer::timeout, [&] {
        ++passes;
        barreCachee = !f->FIN->Visible() && !f->ENREGIST->Visible() && !f->MODIFIER->Visible();
        arretVu = f->ARRET->Visible();
        f->ENREGIST_List->clickRow(0); // no run inside the run
        if (passes == 5)
            zt::click(f->ARRET);
    });
    t.start();
    f->ENREGIST_List->clickRow(2);
    t.stop();
    EXPECT_EQ(passes, 5);
    EXPECT_TRUE(barreCachee);
    EXPECT_TRUE(arretVu);
    EXPECT_EQ(f->N_L, 1000000 - 4);
    EXPECT_EQ(f->MEMOIRE_I, 1);
    EXPECT_EQ(f->OSCILLO_I, 0);
    EXPECT_TRUE(f->FIN->Visible());
    EXPECT_TRUE(f->ENREGIST->Visible());
    EXPECT_FALSE(f->ARRET->Visible());
    EXPECT_FALSE(f->INTERVALLE->Visible());
    // 500 µs then 180 µs (lost), 500 again...: with persistence both pulses
    // of 500 µs and of 680 µs stay.
    EXPECT_EQ(point(*f, 500, 300), VERT);
    EXPECT_EQ(point(*f, 680, 300), VERT);
}

TEST_F(Oscillo, FileLostDuringARunIsForgottenWithThePanel)
{
    auto f = demarrer(zt::valueLines({250}, 100));
    QTimer::singleShot(0, [&] { QFile::remove(chemin); });
    f->ENREGIST_List->clickRow(1);
    EXPECT_TRUE(f->FICHIER_T.isEmpty());
    EXPECT_TRUE(f->DISK_0->Visible());
    EXPECT_EQ(zt::endRequests(), 0);
    EXPECT_GE(f->N_L, 999900); // at most the 100 values of the file read
    EXPECT_TRUE(f->FIN->Visible());
    EXPECT_FALSE(f->ARRET->Visible());
    EXPECT_EQ(f->OSCILLO_I, 0);
    // the next pass searches again
    zt::writeFile(dossier, u"ORVANE_12.IVD"_s, zt::valueLines({250}, 100));
    f->ENREGIST_List->clickRow(0);
    EXPECT_FALSE(f->DISK_0->Visible());
    EXPECT_EQ(f->N_L, 0);
}

TEST_F(Oscillo, MissingFileDrawsNothing)
{
    auto f = demarrer(QByteArray());
    f->DISK_0->setVisible(false);
    const QImage avant = f->surface.picture().copy();
    f->ENREGIST_List->clickRow(0);
    EXPECT_TRUE(f->DISK_0->Visible());
    EXPECT_TRUE(zt::sameImage(f->surface.picture(), avant));
    EXPECT_EQ(f->OSCILLO_I, 0);
}

TEST_F(Oscillo, WaitsLastTheirTime)
{
    // The short waits of a pass without persistence, on a clock of the test.
    auto f = demarrer(zt::valueLines({250}, 100), 3);
    double horloge = 0;
    int lectures = 0;
    zc::setElapsedClock([&] {
        ++lectures;
        horloge += 0.01;
        return horloge;
    });
    zc::setWaitScale(1.0);
    f->ENREGIST_List->clickRow(0);
    zc::setWaitScale(0.0);
    zc::setElapsedClock({});
    // 0.1 s on screen 3 plus the pause of the pass, in steps of 10 ms
    EXPECT_GE(horloge, 0.1 + 0.02);
    EXPECT_LT(horloge, 0.1 + 0.02 + 0.05);
    EXPECT_GT(lectures, 10);
}

} // namespace
