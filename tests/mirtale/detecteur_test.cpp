// The data file and the detector screen: the search and the random start, a
// file that is missing or gives nothing usable, the series of interactions
// with the source, rate and generator choices, and the replay of a series.
#include "ChaineFenetre.h"

#include "ChaineAlpha.h"

#include <QFile>

using namespace chainetest;

TEST_F(ChaineFenetre, StartUpBuildsTheFirstSeriesFromTheFile)
{
    placer(zt::valueLines({250}, 300));
    auto f = lancer();
    EXPECT_EQ(f->FICHIER_T, chemin);
    EXPECT_EQ(f->ERREUR_I, 0);
    EXPECT_FALSE(visible(f->DISK_0));
    // 50 µs, then every 250 µs below 24000 µs: 96 interactions
    ASSERT_EQ(f->INTERVALLES_I[0], 96);
    EXPECT_EQ(f->INTERVALLES_I[1], 50);
    EXPECT_EQ(f->INTERVALLES_I[96], 250);
    EXPECT_EQ(f->INTERVALLES_I[97], 0);
    EXPECT_EQ(f->CHARGE_I, 95);
    EXPECT_EQ(f->TEMPS_S, 23800.0f);
    EXPECT_EQ(f->NUMERO_I, 1);
    EXPECT_EQ(f->ECRAN_I, 1);
    // the marks of the first 12 ms: the one at 50 µs and the one at 300 µs
    const double haut = f->BAS_REPERE() + f->HAUTEUR_FIN();
    const double y = (f->AXE_INTER_I + haut) / 2;
    EXPECT_EQ(f->surface.pixelAt(300 * f->ECHELLEX_S, y), zc::PALETTE_16(9));
    EXPECT_EQ(f->surface.pixelAt(425 * f->ECHELLEX_S, y), zc::PALETTE_16(15));
    const QString titre = u"Série d'interactions des Alpha dans le détecteur en fonction du temps avec  4000 int/s"_qs;
    EXPECT_TRUE(ecrit(*f, (f->Width() - f->LARGEUR_MOT(titre)) / 2, f->BAS_REPERE(), titre, 9));
}

TEST_F(ChaineFenetre, RandomStartTakesItsPlaceFromTheTimeOfDay)
{
    // values 1, 2, 3 ...: the second interval is the value after the first read
    placer(zt::countingLines(400));
    auto f = lancer();
    EXPECT_EQ(f->INTERVALLES_I[2], 2); // midnight: the first value
    zc::setTimeOfDay([] { return 250.5; });
    f = lancer();
    EXPECT_GT(f->INTERVALLES_I[2], 2); // elsewhere in the file
    EXPECT_EQ(f->INTERVALLES_I[3], f->INTERVALLES_I[2] + 1);
}

TEST_F(ChaineFenetre, MissingOrUselessFileShowsTheRedPanelAndKeepsRunning)
{
    struct Cas { const char *nom; QByteArray contenu; bool place; };
    for (const Cas &c : {Cas{"missing", {}, false}, Cas{"empty", QByteArray(), true},
                         Cas{"words", QByteArray("abc def\n"), true},
                         Cas{"negative", zt::valueLines({-250}, 300), true},
                         Cas{"short", zt::valueLines({250}, 30), true}}) {
        QFile::remove(dossier + u'/' + mirtest::NOM_FICHIER);
        if (c.place)
            placer(c.contenu);
        auto f = lancer();
        EXPECT_TRUE(f->FICHIER_T.isEmpty()) << c.nom;
        EXPECT_EQ(f->ERREUR_I, 1) << c.nom;
        EXPECT_TRUE(visible(f->DISK_0)) << c.nom;
        EXPECT_EQ(f->INTERVALLES_I[0], 0) << c.nom;
        EXPECT_EQ(zt::endRequests(), 0) << c.nom;
    }
}

// The values before the first item that is not a value are the file: after
// one value and a word, the red panel and no series, even with a good file
// at the next place (the suite's root, say); after 3000 values and a word,
// every series, wherever reading starts, is made of those values alone (the
// intervals of 5 µs after the word are never read).
TEST_F(ChaineFenetre, AFileEndsAtItsFirstUnreadableItem)
{
    const QString racine = zt::tempFolder();
    zt::writeFile(racine, mirtest::NOM_FICHIER, zt::valueLines({250}, 5000));
    std::unique_ptr<MIRTALE> f;
    for (const bool bonneApres : {false, true}) {
        SCOPED_TRACE(bonneApres ? "a good file at the next place" : "alone");
        placer("5\nabc\n" + zt::valueLines({250}, 5000));
        zc::IntervalFile::setCandidateFolders(bonneApres ? QStringList{dossier, racine} : QStringList{dossier});
        f = lancer();
        EXPECT_TRUE(f->FICHIER_T.isEmpty());
        EXPECT_EQ(f->ERREUR_I, 1);
        EXPECT_TRUE(visible(f->DISK_0));
        EXPECT_TRUE(visible(f->FIN));
        EXPECT_EQ(f->INTERVALLES_I[0], 0);
    }
    zc::IntervalFile::setCandidateFolders({dossier});

    placer(zt::valueLines({250}, 3000) + "abc\n" + zt::valueLines({5}, 20000));
    for (int s = 0; s < 10; ++s) {
        SCOPED_TRACE(s);
        zc::setTimeOfDay([s] { return 30000.0 + 61.7 * s; });
        f = lancer();
        EXPECT_FALSE(visible(f->DISK_0));
        // 50 µs, then every 250 µs below 24000 µs: 96 interactions
        ASSERT_EQ(f->INTERVALLES_I[0], 96);
        for (int i = 2; i <= 96; ++i)
            ASSERT_EQ(f->INTERVALLES_I[i], 250) << i;
    }
    EXPECT_EQ(zt::endRequests(), 0);
}

TEST_F(ChaineFenetre, ValuesThatNeverAddUpEndTheSeriesAtTheTable)
{
    for (int v : {0}) {
        placer(zt::valueLines({v}, 200));
        auto f = lancer();
        EXPECT_EQ(f->INTERVALLES_I[0], mir::MAX_INTERACTIONS) << v;
        EXPECT_FALSE(f->FICHIER_T.isEmpty()) << v;
        // the energy spread can never reach its sum: the file is refused
        // when the amplifier signal is built, and the program goes on
        f->AMPLIF_MouseDown(1, 0, 0, 0);
        EXPECT_TRUE(f->FICHIER_T.isEmpty()) << v;
        EXPECT_TRUE(visible(f->DISK_0)) << v;
        EXPECT_EQ(zt::endRequests(), 0);
    }
}

TEST_F(ChaineFenetre, RateSourceAndGeneratorChoices)
{
    placer(zt::valueLines({250}, 300));
    auto f = lancer();
    // 10000 int/s (row 6): intervals of 100 µs
    f->TAUXINTER_List->clickRow(6);
    EXPECT_EQ(f->ACTIV_I, 100);
    EXPECT_EQ(f->INTERVALLES_I[2], 100);
    EXPECT_EQ(f->INTERVALLES_I[0], 1 + (24000 - 50 - 1) / 100);

    f->SOURCES2_List->setVisible(true);
    f->SOURCES2_List->clickRow(7);
    EXPECT_EQ(f->SOURCE_T, QStringLiteral("239 Pu"));
    EXPECT_EQ(f->ENERGIE_S, 5156.0f);
    EXPECT_TRUE(ecrit(*f, (f->Width() - f->LARGEUR_MOT(u"Collections des charges dans le détecteur, pour la source  INCONNUE 1"_qs)) / 2,
                      f->AXE_INTER_I + 2 * f->MOT_ECRAN_label->Height(),
                      u"Collections des charges dans le détecteur, pour la source  INCONNUE 1"_qs, 2));

    // the periodic generator: every interval 10000 / rate code, " Série " off
    f->CYCLIQUE_MouseDown(1, 0, 0, 0);
    EXPECT_EQ(f->SOURCE_T, QStringLiteral("Etalon1"));
    EXPECT_FALSE(f->COLLECTIONS->isEnabled());
    EXPECT_EQ(f->INTERVALLES_I[1], 50);
    EXPECT_EQ(f->INTERVALLES_I[2], 100);
    EXPECT_EQ(f->ENERGIE_S, 5156.0f);

    // a generator energy: 7000 keV (row 8)
    f->ENERGENE_List->setVisible(true);
    f->ENERGENE_List->clickRow(8);
    EXPECT_EQ(f->ENERGIE_S, 7000.0f);
    EXPECT_FALSE(visible(f->ENERGENE_List));
}

TEST_F(ChaineFenetre, TheSameChoiceAgainChangesNothing)
{
    placer(zt::valueLines({250}, 300));
    auto f = lancer();
    f->INTERVALLES_I[5] = 1234; // a mark that a new series would overwrite
    f->SOURCES2_List->setVisible(true);
    f->SOURCES2_List->clickRow(2); // 220 Rn, already in force
    EXPECT_FALSE(visible(f->SOURCES2_List));
    EXPECT_EQ(f->INTERVALLES_I[5], 1234);
    f->TAUXINTER_List->clickRow(3); // 4000 int/s, already in force
    EXPECT_EQ(f->INTERVALLES_I[5], 1234);
}

TEST_F(ChaineFenetre, ReplayDrawsTheStoredSeriesOneMicrosecondLater)
{
    placer(zt::valueLines({250}, 300));
    auto f = lancer();
    f->PREAMPL_MouseDown(1, 0, 0, 0);
    EXPECT_EQ(f->ECRAN_I, 2);
    f->INTERVALLES_I[0] = 2;
    f->INTERVALLES_I[1] = 1000;
    f->INTERVALLES_I[2] = 3000;
    f->DETEC_ALPHA_MouseDown(1, 0, 0, 0);
    EXPECT_EQ(f->ECRAN_I, 1);
    const double y = f->AXE_INTER_I - 100;
    EXPECT_EQ(f->surface.pixelAt(1001 * f->ECHELLEX_S, y), zc::PALETTE_16(9));
    EXPECT_EQ(f->surface.pixelAt(4001 * f->ECHELLEX_S, y), zc::PALETTE_16(9));
    EXPECT_EQ(f->surface.pixelAt(2500 * f->ECHELLEX_S, y), zc::PALETTE_16(15));
    // one charge, 20 units per MeV, between the two interactions
    const double h = 6228.0 / 1000 * 20;
    EXPECT_EQ(f->surface.pixelAt(2500 * f->ECHELLEX_S, f->AXE_CHARGE_I - h / 2), zc::PALETTE_16(10));
    EXPECT_EQ(f->surface.pixelAt(2500 * f->ECHELLEX_S, f->AXE_CHARGE_I - h - 60), zc::PALETTE_16(15));
}
