// The counting screen: pre-time and pre-count runs, their stop rules and
// results, the stop command, the guard against a run inside a run, and a
// data file that is missing or cannot be read again.
#include "OrvaneFixture.h"

#include "Numbers.h"
#include "ORV_listes.h"
#include "Physique.h"
#include "Program.h"
#include "Twips.h"
#include "VectorRegisters.h"
#include "VectorState.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QFileInfo>
#include <QTest>
#include <QTimer>
#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>
#include <vector>

using namespace Qt::Literals::StringLiterals;

namespace {

// Runs `action` at the first yield of the run that follows.
void pendantLaMesure(std::function<void()> action) { QTimer::singleShot(0, std::move(action)); }

// Nothing drawn on the cleared window.
bool toutUni(const QImage &img)
{
    const QRgb fond = img.pixel(0, 0);
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x)
            if (img.pixel(x, y) != fond)
                return false;
    return true;
}

// The dead-time counter's law for `secondes` of counting at n interactions
// per second at the defaults (1000 V, RC 500 µs).
struct Loi
{
    double attendu, sigma;
};
Loi loiTempsMort(double n, double secondes)
{
    const double tau = orv::tempsMort(1000, 500, 500) * 1e-6;
    const double attendu = secondes * n / (1 + n * tau);
    return {attendu, std::sqrt(attendu) / (1 + n * tau)};
}

class Comptage : public OrvaneTest
{
protected:
    // Counts one after the other in the same window, on the file delivered with
    // the program, at 32000 interactions per second: `nombre` pre-time counts of
    // the row `ligne` of the list, whose time line reads `temps`.
    // `avant` runs before each count.
    std::vector<double> comptesAuTauxMaximal(int ligne, const QString &temps, int nombre,
                                             const std::function<void()> &avant = {})
    {
        zc::IntervalFile::setCandidateFolders({QFileInfo(zt::suiteFile(orvtest::NOM_FICHIER)).absolutePath()});
        zc::setTimeOfDay([] { return 40000.0; });
        auto f = lancer();
        f->COMPTAGE_Click();
        f->INTERACT_List2->clickRow(22); // 32000
        EXPECT_EQ(f->ACTIV_I, 320);
        std::vector<double> comptes;
        for (int k = 0; k < nombre; ++k) {
            zt::hover(f->PRE_TEMPS);
            if (avant)
                avant();
            f->PRE_TEMPS_List->clickRow(ligne);
            EXPECT_EQ(f->TEXTE_TEMPS_COMPTAGE(), temps);
            comptes.push_back(f->COMPTAGE_L);
        }
        return comptes;
    }

    // Start-up, then to the counting screen the way a user goes there.
    std::unique_ptr<ORV> demarrer(const QByteArray &contenu)
    {
        if (!contenu.isEmpty())
            placer(contenu);
        auto f = lancer();
        f->PREAMPLIFI_Click();
        f->DISCRI_Click();
        f->COMPTAGE_Click();
        return f;
    }
    std::unique_ptr<ORV> demarrerExponentiel(int n = 30000, unsigned graine = 21)
    {
        placerExponentiel(n, graine);
        return demarrer(QByteArray());
    }
    static void barreRevenue(const ORV &f)
    {
        for (zc::Label *l : {f.MODES, f.MODIFIER, f.SEUILS, f.TP, f.ORVANE, f.PREAMPLIFI, f.DISCRI, f.INFOS, f.FIN})
            EXPECT_TRUE(l->Visible()) << l->Caption().toStdString();
        EXPECT_FALSE(f.ARRET->Visible());
        EXPECT_EQ(f.OSCILLO_I, 0);
    }
};

TEST_F(Comptage, TenSecondsAtTheDefaultsFollowTheDeadTimeLaw)
{
    auto f = demarrerExponentiel();
    ASSERT_EQ(f->ECRAN_I, 4);
    ASSERT_EQ(f->ACTIV_I, 20);
    f->PRE_TEMPS_List->clickRow(3); // 10 s
    // n / (1 + n tau), tau = RC ln(HT / (HT - 500)); a dead-time counter's
    // counts vary as N / (1 + n tau)^2.
    const Loi loi = loiTempsMort(2000, 10);
    const double attendu = loi.attendu, sigma = loi.sigma;
    EXPECT_NEAR(f->COMPTAGE_L, attendu, 4 * sigma);
    EXPECT_GE(f->TEMPS_COMPTAGE_S, 1e7f);
    EXPECT_LT(f->TEMPS_COMPTAGE_S, 1e7f + 20000);
    EXPECT_EQ(f->TEXTE_TEMPS_COMPTAGE(), u"Temps du comptage = 10 s"_s);
    EXPECT_EQ(f->TEXTE_VALEUR_COMPTAGE(), u"Valeur du comptage ="_s + zc::FORMAT_NOMBRE(f->COMPTAGE_L));
    barreRevenue(*f);
    // The pre-time list stays open after the run.
    EXPECT_TRUE(f->PRE_TEMPS->Visible());
    EXPECT_TRUE(f->PRE_TEMPS_List->Visible());
    EXPECT_TRUE(f->PRE_COMPTE->Visible());
    EXPECT_FALSE(toutUni(f->surface.picture()));
}

TEST_F(Comptage, PreTimeRunHidesTheBarAndTheQuitCommand)
{
    auto f = demarrer(zt::valueLines({250}, 5000));
    bool fin = true, arret = false, modes = true, liste = true;
    pendantLaMesure([&] {
        fin = f->FIN->Visible();
        arret = f->ARRET->Visible();
        modes = f->MODES->Visible();
        liste = f->PRE_TEMPS_List->Visible();
    });
    f->PRE_TEMPS_List->clickRow(0);
    EXPECT_FALSE(fin);
    EXPECT_TRUE(arret);
    EXPECT_FALSE(modes);
    EXPECT_FALSE(liste);
    barreRevenue(*f);
}

TEST_F(Comptage, PreCountRunLeavesQuitAndItsListShown)
{
    auto f = demarrer(zt::valueLines({5000}, 100));
    f->PRE_COMPTE->setVisible(true);
    f->PRE_COMPTE_List->setVisible(true);
    bool fin = false, liste = false, autre = true, modes = true;
    pendantLaMesure([&] {
        fin = f->FIN->Visible();
        liste = f->PRE_COMPTE_List->Visible();
        autre = f->PRE_TEMPS_List->Visible();
        modes = f->MODES->Visible();
    });
    f->PRE_COMPTE_List->clickRow(0);
    EXPECT_TRUE(fin);
    EXPECT_TRUE(liste);
    EXPECT_FALSE(autre);
    EXPECT_FALSE(modes);
    barreRevenue(*f);
}

TEST_F(Comptage, ARefusedClickDuringARunLeavesTheListAsItWas)
{
    auto f = demarrer(zt::valueLines({5000}, 100));
    f->show();
    f->PRE_COMPTE->setVisible(true);
    f->PRE_COMPTE_List->setVisible(true);
    zc::ListBox *l = f->PRE_COMPTE_List;
    int pendant = -2, lancements = 0;
    pendantLaMesure([&] {
        // a real click on another row of the list shown during the run
        l->scrollToItem(l->item(3));
        QTest::mouseClick(l->viewport(), Qt::LeftButton, {}, l->visualItemRect(l->item(3)).center());
        pendant = l->ListIndex();
        lancements = f->PRECOUPS_L == orv::VALEURS_PRECOMPTE[3] ? 2 : 1;
        f->ARRET_Click();
    });
    l->clickRow(4); // 40000 counts: the run is under way at the click
    EXPECT_EQ(pendant, 4);
    EXPECT_EQ(lancements, 1);
    EXPECT_EQ(l->ListIndex(), 4);
    barreRevenue(*f);
}

TEST_F(Comptage, ExactRunsOnRegularIntervals)
{
    // 5000 at 2000 int/s: one interaction, and one pulse, every 10 ms.
    auto f = demarrer(zt::valueLines({5000}, 100));
    f->PRE_COMPTE_List->clickRow(0);
    EXPECT_EQ(f->COMPTAGE_L, 1600);
    EXPECT_FLOAT_EQ(f->TEMPS_COMPTAGE_S, 16e6f);
    EXPECT_EQ(f->PRECOUPS_L, 1600);
    EXPECT_FLOAT_EQ(f->PRETEMPS_S, 1e7f);
    EXPECT_EQ(f->TEXTE_VALEUR_COMPTAGE(), u"Valeur du comptage = 1600"_s);
    EXPECT_EQ(f->TEXTE_TEMPS_COMPTAGE(), u"Temps du comptage = 16 s"_s);
    // 250: every 500 µs; 1 s is reached with the 2000th.
    auto g = demarrer(zt::valueLines({250}, 3000));
    g->PRE_TEMPS_List->clickRow(0);
    EXPECT_EQ(g->COMPTAGE_L, 2000);
    EXPECT_FLOAT_EQ(g->TEMPS_COMPTAGE_S, 1e6f);
    EXPECT_EQ(g->PRECOUPS_L, 10000000);
    EXPECT_EQ(g->TEXTE_TEMPS_COMPTAGE(), u"Temps du comptage = 1 s"_s);
}

TEST_F(Comptage, NoAvalancheOrNoPulseStopsAfterTenSeconds)
{
    struct Cas { int ligneHT; int ligneSeuil; };
    // 450 V; 500 V, where the anode only tends towards the avalanche
    // threshold; 525 V with 6.00 V
    for (Cas c : {Cas{0, 0}, Cas{1, 0}, Cas{2, 6}}) {
        auto f = demarrerExponentiel(30000, 4);
        f->HT_List->clickRow(c.ligneHT);
        f->SEUILS_List->clickRow(c.ligneSeuil);
        ASSERT_EQ(f->ECRAN_I, 4);
        f->PRE_TEMPS_List->clickRow(6); // 100 s
        EXPECT_EQ(f->COMPTAGE_L, 0) << f->HT_I;
        EXPECT_GE(f->TEMPS_COMPTAGE_S, 1e7f);
        EXPECT_LT(f->TEMPS_COMPTAGE_S, 1e7f + 20000);
        EXPECT_EQ(f->TEXTE_VALEUR_COMPTAGE(), u"Valeur du comptage = 0"_s);
        barreRevenue(*f);
    }
}

// The scatter of counts that ought to be independent, against the law of a
// dead-time counter: N / (1 + n tau) counts of variance N / (1 + n tau)^2.
// The sample standard deviation of k counts lies, at the 0.1 % level, between
// sqrt(chi2(k - 1, 0.001) / (k - 1)) and sqrt(chi2(k - 1, 0.999) / (k - 1))
// times sigma; a replayed stream gives nearly equal counts instead.
// Interaction instants are held to the microsecond: at 32000 per second the
// counter's dead time is then a fraction of a microsecond longer than the
// continuous law, and the mean count a few parts in 10^4 lower.
constexpr double BIAIS_MODELE = 3e-4;

struct Dispersion
{
    double moyenne = 0, ecartType = 0;
};
Dispersion dispersion(const std::vector<double> &v)
{
    Dispersion d;
    for (double x : v)
        d.moyenne += x;
    d.moyenne /= static_cast<double>(v.size());
    for (double x : v)
        d.ecartType += (x - d.moyenne) * (x - d.moyenne);
    d.ecartType = std::sqrt(d.ecartType / static_cast<double>(v.size() - 1));
    return d;
}

// k counts against the law: their mean within four standard deviations of
// the mean (and the model's allowance), their sample standard deviation
// within the chi2(k - 1) band given by its 0.1 % and 99.9 % points.
void commeDesComptesIndependants(const std::vector<double> &comptes, const Loi &loi, double chi2Bas,
                                 double chi2Haut, double biais = 0)
{
    const Dispersion d = dispersion(comptes);
    const double k = static_cast<double>(comptes.size());
    EXPECT_NEAR(d.moyenne, loi.attendu, 4 * loi.sigma / std::sqrt(k) + biais * loi.attendu);
    EXPECT_GT(d.ecartType, std::sqrt(chi2Bas / (k - 1)) * loi.sigma);
    EXPECT_LT(d.ecartType, std::sqrt(chi2Haut / (k - 1)) * loi.sigma);
}

TEST_F(Comptage, TenStartsAtTenTimesOfDayGiveIndependentCounts)
{
    // times a whole number of 100 s apart (the same place of the file for a
    // start taken modulo 100 s) and neighbouring seconds
    placerExponentiel(400000, 5);
    std::vector<double> comptes;
    for (double heure : {32400.2, 32500.2, 36000.2, 39600.2, 43200.2, 32401.7, 32402.7, 32403.7, 50000.9, 61234.5}) {
        zc::setTimeOfDay([heure] { return heure; });
        auto f = lancer();
        f->COMPTAGE_Click();
        f->PRE_TEMPS_List->clickRow(3); // 10 s
        comptes.push_back(f->COMPTAGE_L);
    }
    // chi2(9) at 0.1 % and 99.9 %: 1.15 and 27.9
    commeDesComptesIndependants(comptes, loiTempsMort(2000, 10), 1.15, 27.9);
}

TEST_F(Comptage, ConsecutiveCountsAtTheTopRateScatterAsIndependentCounts)
{
    const std::vector<double> comptes = comptesAuTauxMaximal(3, u"Temps du comptage = 10 s"_s, 20);
    // chi2(19) at 0.1 % and 99.9 %: 5.4 and 43.8
    commeDesComptesIndependants(comptes, loiTempsMort(32000, 10), 5.4, 43.8, BIAIS_MODELE);
}

// Counts of 100 s at 32000 interactions per second each read 3.2 million
// values, most of the delivered file: one after the other, they must still
// scatter as independent counts, not replay the stream of the count before.
TEST_F(Comptage, ConsecutiveLongCountsAtTheTopRateAreIndependent)
{
    const std::vector<double> comptes = comptesAuTauxMaximal(6, u"Temps du comptage = 100 s"_s, 12);
    const Loi loi = loiTempsMort(32000, 100);
    // chi2(11) at 0.1 % and 99.9 %: 1.83 and 31.3
    commeDesComptesIndependants(comptes, loi, 1.83, 31.3, BIAIS_MODELE);
    // the differences of counts 1 and 2, 3 and 4...: sigma sqrt(2) each, and
    // their mean square (chi2(6) / 6 at 0.1 % and 99.9 %: 0.38 / 6, 22.5 / 6)
    double carres = 0;
    for (std::size_t k = 1; k < comptes.size(); k += 2)
        carres += (comptes[k] - comptes[k - 1]) * (comptes[k] - comptes[k - 1]);
    carres /= static_cast<double>(comptes.size() / 2);
    const double s2 = loi.sigma * loi.sigma;
    EXPECT_GT(carres, 2 * s2 * 0.38 / 6);
    EXPECT_LT(carres, 2 * s2 * 22.5 / 6);
}

// Clearing the wide registers' upper halves at the run's yields changes how
// fast a count runs, never what it counts: the same file from the same place
// gives the same counts with the clearing and without it, the upper halves
// put in use before each count.
TEST_F(Comptage, CountsAreTheSameWithAndWithoutTheRegistersCleared)
{
    std::vector<double> comptes[2];
    for (int avecGarde : {0, 1}) {
        zc::setUpperHalvesClearing(avecGarde != 0);
        comptes[avecGarde] = comptesAuTauxMaximal(3, u"Temps du comptage = 10 s"_s, 3, zvec::putUpperHalvesInUse);
        zc::setUpperHalvesClearing(true);
    }
    EXPECT_EQ(comptes[0], comptes[1]);
    ASSERT_EQ(comptes[1].size(), 3u);
    // Consecutive counts read on through the file: three different counts
    // near the dead-time law's 10 s at 32000 int/s.
    EXPECT_NE(comptes[1][0], comptes[1][1]);
    const Loi loi = loiTempsMort(32000, 10);
    for (double c : comptes[1])
        EXPECT_NEAR(c, loi.attendu, 5 * loi.sigma);
}

// While a page or a picture shows, the data file's parsed values go back to
// the system (they take 8 MB once long counts have read the file through).
// Nothing the user did is lost: the count after the page parses again what it
// reads and reads on from where the count before stopped, so it counts what
// it would have counted without the page, to the last bit of its time, and
// the values read after it are the same, in the same order.
TEST_F(Comptage, ACountAfterAPageReadsOnFromWhereTheCountBeforeStopped)
{
    // 100 000 values: eight pieces of parsed text, all of them read by a 10 s
    // count at 32 000 int/s (320 000 values in runs from random places).
    placerExponentiel(100000, 17);
    zc::setTimeOfDay([] { return 40000.0; });
    struct Suite
    {
        long premier = 0, second = 0;
        double tempsPremier = 0, tempsSecond = 0;
        std::vector<float> apres; // the values read after the second count
    };
    // Two 10 s counts at 32 000 int/s; `entre` between them, the first
    // count's result still on the counters.
    const auto deuxComptes = [&](const std::function<void(ORV &)> &entre) {
        Suite s;
        auto f = demarrer(QByteArray());
        f->INTERACT_List2->clickRow(22); // 32000
        EXPECT_EQ(f->ACTIV_I, 320);
        zt::hover(f->PRE_TEMPS);
        f->PRE_TEMPS_List->clickRow(3); // 10 s
        s.premier = f->COMPTAGE_L;
        s.tempsPremier = f->TEMPS_COMPTAGE_S;
        EXPECT_TRUE(f->FICHIER.fullyParsed());
        if (entre)
            entre(*f);
        EXPECT_EQ(f->COMPTAGE_L, s.premier);
        EXPECT_EQ(f->TEMPS_COMPTAGE_S, s.tempsPremier);
        EXPECT_FALSE(f->DISK_0->Visible());
        zt::hover(f->PRE_TEMPS);
        f->PRE_TEMPS_List->clickRow(3);
        EXPECT_EQ(f->TEXTE_TEMPS_COMPTAGE(), u"Temps du comptage = 10 s"_s);
        s.second = f->COMPTAGE_L;
        s.tempsSecond = f->TEMPS_COMPTAGE_S;
        for (int i = 0; i < 20000 && f->LECTURE_INTERVALLE(ORV::Lecteur::Serie); ++i)
            s.apres.push_back(f->A_S);
        EXPECT_EQ(s.apres.size(), 20000u);
        return s;
    };
    const Suite sansPage = deuxComptes({});

    struct Ouverture
    {
        const char *nom;
        std::function<void(ORV &)> ouvrir;
    };
    const auto ligneInfos = [](int ligne) {
        return [ligne](ORV &f) {
            f.INFOS_MouseMove(0, 0, 0, 0);
            f.INFOS_List->clickRow(ligne);
        };
    };
    const Ouverture ouvertures[] = {
        {"usage page", ligneInfos(0)},
        {"synoptic picture", ligneInfos(1)},
        {"detector page", ligneInfos(2)},
        {"avalanche page and picture",
         [&](ORV &f) {
             ligneInfos(3)(f);
             f.Label19_Click();
             EXPECT_TRUE(f.BLANCS2_Picture->Visible());
         }},
        {"practical-work sheet", [](ORV &f) { f.TP_Click(); }},
        {"about page", ligneInfos(7)},
    };
    for (const Ouverture &o : ouvertures) {
        SCOPED_TRACE(o.nom);
        const Suite avecPage = deuxComptes([&](ORV &f) {
            o.ouvrir(f);
            EXPECT_TRUE(f.Picture2->Visible());
            EXPECT_FALSE(f.FICHIER.fullyParsed()); // the values given back
            f.Picture2_Click();
            EXPECT_FALSE(f.Picture2->Visible());
        });
        EXPECT_EQ(avecPage.premier, sansPage.premier);
        EXPECT_EQ(avecPage.tempsPremier, sansPage.tempsPremier);
        EXPECT_EQ(avecPage.second, sansPage.second);
        EXPECT_EQ(avecPage.tempsSecond, sansPage.tempsSecond);
        EXPECT_TRUE(zt::sameValues(avecPage.apres, sansPage.apres));
    }
}

TEST_F(Comptage, APreTimeCountCoversItsTimeWithinOneInterval)
{
    // 1000 s at 2000 interactions per second: two million intervals summed
    // exactly (a single-precision sum drifts by tens of ms over this time)
    auto f = demarrerExponentiel(30000, 6);
    const float avant = 1000.0f;
    f->PRETEMPS_S = avant;
    f->PRECOUPS_L = 10000000;
    f->TEMPS_COMPTAGE_S = 0;
    f->COMPTAGE_L = 0;
    f->OSCILLO_I = 1;
    f->COMPTER();
    EXPECT_GE(f->TEMPS_COMPTAGE_S, 1e9);
    EXPECT_LT(f->TEMPS_COMPTAGE_S, 1e9 + 32767 * 40.0 / 20);
    EXPECT_EQ(f->TEXTE_TEMPS_COMPTAGE(), u"Temps du comptage = 1000 s"_s);
}

TEST_F(Comptage, LargePreCountAtTheLowestRate)
{
    auto f = demarrerExponentiel(50000, 8);
    f->INTERACT_List2->clickRow(0);
    ASSERT_EQ(f->ACTIV_I, 1);
    f->PRE_COMPTE_List->clickRow(4);
    EXPECT_EQ(f->COMPTAGE_L, 40000);
    // about 40000 x (10 ms + the dead time)
    EXPECT_NEAR(f->TEMPS_COMPTAGE_S / 1e6, 413.9, 10);
}

TEST_F(Comptage, StopTakesEffectAfterThePassUnderWay)
{
    auto f = demarrer(zt::valueLines({250}, 5000));
    f->show();
    pendantLaMesure([&] { zt::click(f->ARRET); });
    f->PRE_TEMPS_List->clickRow(6);
    // the interaction of that pass was read and counted
    EXPECT_EQ(f->COMPTAGE_L, 1);
    EXPECT_FLOAT_EQ(f->TEMPS_COMPTAGE_S, 500);
    EXPECT_EQ(f->TEXTE_TEMPS_COMPTAGE(), u"Temps du comptage = 0 s"_s);
    barreRevenue(*f);
    EXPECT_FALSE(toutUni(f->surface.picture())); // the results are printed
}

// The band of rows [haut, bas) of the picture: leftmost and rightmost
// columns inked (the text's colour or its smoothed edges on the white
// background), or -1 when none is.
std::pair<int, int> encre(const QImage &img, double haut, double bas)
{
    const QColor blanc = zc::PALETTE_16(15);
    int gauche = -1, droite = -1;
    for (int y = std::max(0, zc::pxY(haut)); y < std::min(img.height(), zc::pxY(bas)); ++y)
        for (int x = 0; x < img.width(); ++x)
            if (QColor(img.pixel(x, y)) != blanc) {
                if (gauche < 0 || x < gauche)
                    gauche = x;
                droite = std::max(droite, x);
            }
    return {gauche, droite};
}

TEST_F(Comptage, ResultLinesStandWhereTheyBelongWithTheirSignsAligned)
{
    for (QSize ecran : {QSize(800, 600), QSize(1024, 768), QSize(1920, 1080)}) {
        zt::setScreen(ecran.width(), ecran.height());
        auto f = demarrer(zt::valueLines({5000}, 100));
        f->PRE_COMPTE_List->clickRow(0);
        const QImage img = f->surface.picture().copy();
        const double base = f->PRE_TEMPS_List->Top() + f->PRE_TEMPS_List->Height();
        const double m = f->MODES->Height();

        // The two result lines, in the large font.
        f->setFont(f->FontName(), 30 * f->ECHVERTI_S);
        const double h30 = f->surface.TextHeight();
        const QString l1 = f->TEXTE_VALEUR_COMPTAGE();
        const double x1 = (f->LARGEUR_I - f->surface.TextWidth(l1)) / 2;
        const double x2 = x1 + f->surface.TextWidth(u"Valeur du comptage ="_s) -
                          f->surface.TextWidth(u"Temps du comptage ="_s);
        const double egal = x1 + f->surface.TextWidth(u"Valeur du comptage "_s);
        const auto e1 = encre(img, base + 2 * m, base + 2 * m + h30);
        const auto e2 = encre(img, base + 6 * m, base + 6 * m + h30);
        EXPECT_NEAR(e1.first, zc::pxX(x1), 3) << ecran.width();
        EXPECT_NEAR(e2.first, zc::pxX(x2), 3) << ecran.width();
        // The "=" of both lines in one column.
        for (double y0 : {base + 2 * m, base + 6 * m}) {
            const auto e = encre(img.copy(zc::pxX(egal), 0, zc::pxX(egal + f->surface.TextWidth(u"="_s)) - zc::pxX(egal),
                                          img.height()),
                                 y0, y0 + h30);
            EXPECT_GE(e.first, 0) << ecran.width() << " line at " << y0;
        }
        // In colour 9 of the palette.
        int bleus = 0;
        for (int y = zc::pxY(base + 2 * m); y < zc::pxY(base + 6 * m + h30); ++y)
            for (int x = 0; x < img.width(); ++x)
                bleus += QColor(img.pixel(x, y)) == zc::PALETTE_16(9);
        EXPECT_GT(bleus, 100) << ecran.width();
        // Nothing between the two lines, nor above the first.
        EXPECT_EQ(encre(img, base + 2 * m + h30, base + 6 * m).first, -1) << ecran.width();
        EXPECT_EQ(encre(img, f->REPERE_HAUT->Top(), base + 2 * m).first, -1) << ecran.width();

        // The settings lines in the small font, centred, near the bottom.
        f->setFont(f->FontName(), 11 * f->ECHVERTI_S);
        const double h11 = f->surface.TextHeight();
        for (auto [ligne, rang] : {std::pair{f->TEXTE_REGLAGES_A(), 7}, std::pair{f->TEXTE_REGLAGES_B(), 5}}) {
            const double y = f->HAUTEUR_I - rang * m;
            const double x = (f->LARGEUR_I - f->surface.TextWidth(ligne)) / 2;
            const auto e = encre(img, y, y + h11);
            EXPECT_NEAR(e.first, zc::pxX(x), 3) << ecran.width() << " row " << rang;
        }
    }
}

TEST_F(Comptage, TimeLineTruncatesToHundredthsWithoutLeadingZero)
{
    auto f = demarrer(zt::valueLines({250}, 100));
    struct Cas { float us; const char16_t *texte; };
    for (Cas c : {Cas{0, u"Temps du comptage = 0 s"}, Cas{570000, u"Temps du comptage = .57 s"},
                  Cas{99999, u"Temps du comptage = .09 s"}, Cas{1009999, u"Temps du comptage = 1 s"},
                  Cas{1010000, u"Temps du comptage = 1.01 s"}, Cas{100000000, u"Temps du comptage = 100 s"}}) {
        f->TEMPS_COMPTAGE_S = c.us;
        EXPECT_EQ(f->TEXTE_TEMPS_COMPTAGE(), QString::fromUtf16(c.texte)) << c.us;
    }
}

TEST_F(Comptage, NoRunStartsInsideARun)
{
    auto f = demarrerExponentiel();
    bool vu = false;
    pendantLaMesure([&] {
        vu = true;
        f->PRE_COMPTE_List->clickRow(4);
        f->PRE_TEMPS_List->clickRow(0);
        EXPECT_EQ(f->PRECOUPS_L, 1600);
    });
    f->PRE_COMPTE_List->clickRow(0);
    EXPECT_TRUE(vu);
    EXPECT_EQ(f->COMPTAGE_L, 1600);
    EXPECT_EQ(f->PRECOUPS_L, 1600);
    EXPECT_FLOAT_EQ(f->PRETEMPS_S, 1e7f);
    barreRevenue(*f);
    // Once it is over, a click starts a run again.
    f->PRE_TEMPS_List->clickRow(0);
    EXPECT_FLOAT_EQ(f->PRETEMPS_S, 1);
    EXPECT_GE(f->TEMPS_COMPTAGE_S, 1e6f);
}

TEST_F(Comptage, MissingFileEndsTheRunWithoutResults)
{
    auto f = demarrer(QByteArray());
    ASSERT_TRUE(f->DISK_0->Visible());
    f->DISK_0->setVisible(false);
    f->PRE_TEMPS_List->clickRow(1);
    EXPECT_TRUE(f->DISK_0->Visible());
    EXPECT_EQ(f->COMPTAGE_L, 0);
    EXPECT_FLOAT_EQ(f->TEMPS_COMPTAGE_S, 0);
    EXPECT_TRUE(toutUni(f->surface.picture()));
    barreRevenue(*f);
    // The file placed, the next run searches again and counts.
    zt::writeFile(dossier, u"ORVANE_12.IVD"_s, zt::valueLines({250}, 3000));
    f->PRE_TEMPS_List->clickRow(0);
    EXPECT_FALSE(f->DISK_0->Visible());
    EXPECT_EQ(f->COMPTAGE_L, 2000);
}

TEST_F(Comptage, FileLostDuringTheRunIsForgottenAndThePanelShown)
{
    auto f = demarrer(zt::valueLines({250}, 400));
    pendantLaMesure([&] { QFile::remove(chemin); });
    f->PRE_TEMPS_List->clickRow(3);
    EXPECT_TRUE(f->FICHIER_T.isEmpty());
    EXPECT_TRUE(f->DISK_0->Visible());
    EXPECT_EQ(zt::endRequests(), 0);
    EXPECT_TRUE(toutUni(f->surface.picture())); // no result printed
    barreRevenue(*f);
}

TEST_F(Comptage, FileWithoutAnyUsableIntervalNeverHangs)
{
    // Values of 3 at 32000 int/s are all below 1 µs: the run gives up.
    auto f = demarrer(zt::valueLines({3}, 500));
    f->INTERACT_List2->clickRow(22);
    ASSERT_EQ(f->ACTIV_I, 320);
    f->PRE_TEMPS_List->clickRow(0);
    EXPECT_TRUE(f->DISK_0->Visible());
    EXPECT_TRUE(f->FICHIER_T.isEmpty());
    EXPECT_EQ(f->COMPTAGE_L, 0);
    barreRevenue(*f);
}

TEST_F(Comptage, EffacerClearsTheCountersAndSettingsLines)
{
    auto f = demarrer(zt::valueLines({5000}, 100));
    f->PRE_COMPTE_List->clickRow(0);
    f->EFFACE_Click();
    EXPECT_EQ(f->COMPTAGE_L, 0);
    EXPECT_FLOAT_EQ(f->TEMPS_COMPTAGE_S, 0);
    EXPECT_FLOAT_EQ(f->PRETEMPS_S, 0);
    EXPECT_EQ(f->PRECOUPS_L, 0);
    EXPECT_EQ(f->TEXTE_REGLAGES_A(),
              u"Constante de temps RC = 500 µs     H.T. appliquée au détecteur = 1000 Volts     avec   2000 int/s "_s);
    EXPECT_EQ(f->TEXTE_REGLAGES_B(), u"Seuil du Discriminateur = 4.8 Volts "_s);
    EXPECT_FALSE(toutUni(f->surface.picture()));
}

TEST_F(Comptage, SettingsLinesMaskExerciseValues)
{
    auto f = demarrer(zt::valueLines({5000}, 100));
    f->CONSTANTE_List->clickRow(11); // RC 2 = ?
    f->INTERACT_List2->clickRow(27); // int/s 2 = ? (3800)
    EXPECT_EQ(f->TEXTE_REGLAGES_A(), u"Constante de temps RC 2 =  ? µs     H.T. appliquée au détecteur = 1000 Volts"
                                     u"     avec   int/s 2 = ? "_s);
    // A rate chosen on screen 1 keeps its own label on screen 4.
    f->ORVANE_Click();
    f->INTERACT_List->clickRow(24); // int/s 2 = ? (21000)
    f->PREAMPLIFI_Click();
    f->DISCRI_Click();
    f->COMPTAGE_Click();
    EXPECT_EQ(f->ACTIV_I, 210);
    EXPECT_TRUE(f->TEXTE_REGLAGES_A().endsWith(u"avec   int/s 2 = ? "_s));
    EXPECT_FALSE(f->TEXTE_REGLAGES_A().contains(u"21000"_s));
    f->SEUILS_List->clickRow(6);
    EXPECT_EQ(f->TEXTE_REGLAGES_B(), u"Seuil du Discriminateur = 6 Volts "_s);
}

} // namespace
