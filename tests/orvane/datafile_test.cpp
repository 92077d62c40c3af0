// The interval data file as the simulator uses it: where it is looked for,
// the random start, reading on from the beginning at the end, the rule of
// each reader, the error panel, and files that must not hang the program.
#include "ORV.h"

#include "IntervalFile.h"
#include "Program.h"
#include "TestSupport.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <memory>
#include <vector>

using namespace Qt::Literals::StringLiterals;
using Lecteur = ORV::Lecteur;

namespace {

const QString NOM = u"ORVANE_12.IVD"_s;

QByteArray valeurs(const std::vector<int> &v)
{
    QByteArray t;
    for (int x : v)
        t += QByteArray::number(x) + '\n';
    return t;
}

// 1, 2, 3, ... n: the value read tells how many were skipped.
QByteArray suite(int n)
{
    std::vector<int> v;
    for (int i = 1; i <= n; ++i)
        v.push_back(i);
    return valeurs(v);
}

class Fichier : public ::testing::Test
{
protected:
    void SetUp() override
    {
        zt::resetEnvironment();
        f = std::make_unique<ORV>();
        f->ACTIV_I = 40; // one file unit per µs: the value read is the interval
    }
    void heure(double t)
    {
        zc::setTimeOfDay([t] { return t; });
    }
    // The file alone in one candidate folder.
    void place(const QByteArray &contenu)
    {
        dossier = zt::tempFolder();
        zt::writeFile(dossier, NOM, contenu);
        zc::IntervalFile::setCandidateFolders({dossier});
    }
    float lire(Lecteur r)
    {
        EXPECT_TRUE(f->LECTURE_INTERVALLE(r));
        return f->A_S;
    }
    std::unique_ptr<ORV> f;
    QString dossier;
};

TEST_F(Fichier, SearchTriesTheCandidatesInOrder)
{
    const QString a = zt::tempFolder(), b = zt::tempFolder(), c = zt::tempFolder();
    zc::IntervalFile::setCandidateFolders({a, b, c});
    zt::writeFile(c, NOM, suite(200));
    f->CONTROLE();
    EXPECT_EQ(f->FICHIER_T, QDir(c).filePath(NOM));
    zt::writeFile(b, NOM, suite(200));
    f->CONTROLE();
    EXPECT_EQ(f->FICHIER_T, QDir(b).filePath(NOM));
    zt::writeFile(a, NOM, suite(200));
    f->CONTROLE();
    EXPECT_EQ(f->FICHIER_T, QDir(a).filePath(NOM));
    EXPECT_FALSE(f->DISK_0->isVisibleTo(f.get()));
}

TEST_F(Fichier, TheRealSearchLooksInTheCurrentDirectoryFirst)
{
    zc::IntervalFile::setCandidateFolders({});
    const QStringList c = zc::IntervalFile::candidates(NOM);
    ASSERT_FALSE(c.isEmpty());
    EXPECT_EQ(c.first(), QDir(QDir::currentPath()).filePath(NOM));
}

TEST_F(Fichier, MissingFileShowsThePanelUntilTheFileIsPlaced)
{
    const QString d = zt::tempFolder();
    zc::IntervalFile::setCandidateFolders({zt::tempFolder(), d});
    f->CONTROLE();
    EXPECT_TRUE(f->FICHIER_T.isEmpty());
    EXPECT_TRUE(f->DISK_0->isVisibleTo(f.get()));
    EXPECT_FALSE(f->FICHIER.isOpen());
    // the next search, after the file has been put back, hides the panel
    zt::writeFile(d, NOM, suite(200));
    f->CONTROLE();
    EXPECT_EQ(f->FICHIER_T, QDir(d).filePath(NOM));
    EXPECT_FALSE(f->DISK_0->isVisibleTo(f.get()));
}

struct Depart
{
    double heure;
    float premiere; // first value read: the skipped count + 1
};

class DepartAleatoire : public Fichier, public ::testing::WithParamInterface<Depart>
{
};

TEST_P(DepartAleatoire, SkipsTheWholeSecondsOfTheTimeBroughtBelow100)
{
    place(suite(300));
    heure(GetParam().heure);
    f->CONTROLE();
    ASSERT_FALSE(f->FICHIER_T.isEmpty());
    EXPECT_EQ(lire(Lecteur::Serie), GetParam().premiere);
}

INSTANTIATE_TEST_SUITE_P(Heures, DepartAleatoire,
                         ::testing::Values(Depart{45.6, 46}, Depart{145.6, 46}, Depart{100.0, 101},
                                           Depart{3600.0, 101}, Depart{0.5, 1}, Depart{3600.5, 1},
                                           Depart{0.0, 1}, Depart{86399.9, 100}));

TEST_F(Fichier, AtTheEndReadingStartsAgainWithoutANewSkip)
{
    place(suite(110));
    heure(100.0);
    f->CONTROLE();
    std::vector<float> lus;
    for (int i = 0; i < 13; ++i)
        lus.push_back(lire(Lecteur::Comptage));
    const std::vector<float> attendu = {101, 102, 103, 104, 105, 106, 107, 108, 109, 110, 1, 2, 3};
    EXPECT_EQ(lus, attendu);
    EXPECT_FALSE(f->DISK_0->isVisibleTo(f.get()));
}

TEST_F(Fichier, ShortFileEndsDuringTheRandomStart)
{
    place(valeurs({7, 8, 9}));
    heure(45.6);
    f->CONTROLE();
    EXPECT_FALSE(f->FICHIER_T.isEmpty());
    EXPECT_EQ(lire(Lecteur::Serie), 7);
}

struct Regle
{
    Lecteur lecteur;
    std::int16_t code;
    std::vector<int> fichier;
    float attendu;
    int lectures; // values read for one interval
};

class Regles : public Fichier, public ::testing::WithParamInterface<Regle>
{
};

TEST_P(Regles, EachReaderHasItsRule)
{
    const Regle r = GetParam();
    place(valeurs(r.fichier));
    f->CONTROLE();
    f->ACTIV_I = r.code;
    int lectures = 0;
    ASSERT_TRUE(f->LECTURE_INTERVALLE(r.lecteur, [&] { ++lectures; }));
    EXPECT_FLOAT_EQ(f->A_S, r.attendu);
    EXPECT_EQ(lectures, r.lectures);
}

INSTANTIATE_TEST_SUITE_P(
    Lecteurs, Regles,
    ::testing::Values(
        // code 20: 250 gives 500 µs for every reader
        Regle{Lecteur::Serie, 20, {250}, 500.0f, 1}, Regle{Lecteur::Comptage, 20, {250}, 500.0f, 1},
        Regle{Lecteur::Oscillo, 20, {250}, 500.0f, 1},
        // a value of 0: the series builder takes 1 (40 / code µs), the runs read past it
        Regle{Lecteur::Serie, 320, {0, 16}, 0.125f, 1}, Regle{Lecteur::Comptage, 320, {0, 16}, 2.0f, 2},
        Regle{Lecteur::Oscillo, 320, {0, 16}, 2.0f, 2},
        // at code 320 a 5 gives 0.625 µs: kept by the series, read past by the runs
        Regle{Lecteur::Serie, 320, {5, 8}, 0.625f, 1}, Regle{Lecteur::Comptage, 320, {5, 8}, 1.0f, 2},
        Regle{Lecteur::Oscillo, 320, {5, 3, 9}, 1.125f, 3},
        // at code 1 a 100 gives 4000 µs: the scope cuts it to 2360
        Regle{Lecteur::Serie, 1, {100}, 4000.0f, 1}, Regle{Lecteur::Comptage, 1, {100}, 4000.0f, 1},
        Regle{Lecteur::Oscillo, 1, {100}, 2360.0f, 1}, Regle{Lecteur::Oscillo, 1, {59}, 2360.0f, 1},
        // the series builder has no upper limit
        Regle{Lecteur::Serie, 1, {32767}, 1310680.0f, 1}));

TEST_F(Fichier, ScopeReaderReportsEveryValueReadPastIncluded)
{
    place(valeurs({0, 2, 3, 4000}));
    f->CONTROLE();
    f->ACTIV_I = 320;
    std::vector<float> vus;
    ASSERT_TRUE(f->LECTURE_INTERVALLE(Lecteur::Oscillo, [&] { vus.push_back(f->A_S); }));
    const std::vector<float> attendu = {0.0f, 0.25f, 0.375f, 500.0f};
    EXPECT_EQ(vus, attendu);
}

// Files that would make a reader loop without end: each reader gives up,
// the file is forgotten and the panel tells the user.
struct Mauvais
{
    const char *nom;
    QByteArray contenu;
    Lecteur lecteur;
    std::int16_t code;
};

class MauvaisFichiers : public Fichier, public ::testing::WithParamInterface<Mauvais>
{
};

TEST_P(MauvaisFichiers, ReaderGivesUpWithThePanel)
{
    const Mauvais m = GetParam();
    place(m.contenu);
    heure(45.6);
    f->CONTROLE();
    f->ACTIV_I = m.code;
    EXPECT_FALSE(f->LECTURE_INTERVALLE(m.lecteur));
    EXPECT_TRUE(f->FICHIER_T.isEmpty());
    EXPECT_FALSE(f->FICHIER.isOpen());
    EXPECT_TRUE(f->DISK_0->isVisibleTo(f.get()));
    // the next reader searches again, and gives up again without hanging
    f->CONTROLE();
    EXPECT_FALSE(f->LECTURE_INTERVALLE(m.lecteur));
}

INSTANTIATE_TEST_SUITE_P(
    Fichiers, MauvaisFichiers,
    ::testing::Values(Mauvais{"empty", "", Lecteur::Serie, 20}, Mauvais{"empty", "", Lecteur::Comptage, 20},
                      Mauvais{"blanks", "\n \n\n", Lecteur::Oscillo, 20},
                      Mauvais{"words", "deux\ntrois\nquatre\n", Lecteur::Serie, 20},
                      Mauvais{"words", "deux\ntrois\nquatre\n", Lecteur::Comptage, 320},
                      Mauvais{"word first", "abc\n12\n13\n", Lecteur::Oscillo, 20},
                      Mauvais{"no value of 8 at the top rate", "0\n3\n7\n5\n", Lecteur::Comptage, 320},
                      Mauvais{"no value of 8 at the top rate", "0\n3\n7\n5\n", Lecteur::Oscillo, 320},
                      Mauvais{"negative values", "-5\n-250\n", Lecteur::Comptage, 20},
                      Mauvais{"zeros", QByteArray("0\n").repeated(500), Lecteur::Comptage, 1}));

TEST_F(Fichier, OddValuesAreReadWithoutHanging)
{
    // out of range for the random start, fractions, commas, blanks
    place("99999\n-40000\n 12.5 , 7\n1e3\n250\n");
    heure(3.2);
    f->CONTROLE();
    ASSERT_FALSE(f->FICHIER_T.isEmpty());
    EXPECT_FLOAT_EQ(lire(Lecteur::Serie), 7.0f);
    EXPECT_FLOAT_EQ(lire(Lecteur::Serie), 1000.0f);
    EXPECT_FLOAT_EQ(lire(Lecteur::Serie), 250.0f);
    EXPECT_FLOAT_EQ(lire(Lecteur::Serie), 99999.0f);
    // the series builder keeps a negative interval as it is; the runs read past it
    EXPECT_FLOAT_EQ(lire(Lecteur::Serie), -40000.0f);
    EXPECT_FLOAT_EQ(lire(Lecteur::Comptage), 12.5f);
}

TEST_F(Fichier, FileGoneBeforeItsEndIsForgottenWithThePanel)
{
    place(suite(3));
    f->CONTROLE();
    ASSERT_FALSE(f->FICHIER_T.isEmpty());
    QFile::remove(QDir(dossier).filePath(NOM));
    EXPECT_EQ(lire(Lecteur::Comptage), 1);
    EXPECT_EQ(lire(Lecteur::Comptage), 2);
    EXPECT_EQ(lire(Lecteur::Comptage), 3);
    EXPECT_FALSE(f->LECTURE_INTERVALLE(Lecteur::Comptage));
    EXPECT_TRUE(f->FICHIER_T.isEmpty());
    EXPECT_TRUE(f->DISK_0->isVisibleTo(f.get()));
    // a reader that finds no file open gives up at once
    EXPECT_FALSE(f->LECTURE_INTERVALLE(Lecteur::Serie));
}

TEST_F(Fichier, GeneratedSuiteFileHasTheRightMean)
{
    // the file delivered with the program: intervals of 4000 interactions per
    // second, so 250 on average; values of at least 8 are common.
    const QString p = zt::suiteFile(NOM);
    ASSERT_TRUE(QFile::exists(p)) << p.toStdString();
    zc::IntervalFile::setCandidateFolders({QFileInfo(p).absolutePath()});
    f->CONTROLE();
    f->ACTIV_I = 40;
    double somme = 0;
    const int n = 200000;
    for (int i = 0; i < n; ++i)
        somme += lire(Lecteur::Serie);
    // standard deviation of the mean: 250 / sqrt(n) = 0.56
    EXPECT_NEAR(somme / n, 250.0, 5 * 0.56);
}

} // namespace
