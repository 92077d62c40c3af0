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
#include <QFileInfo>
#include <algorithm>
#include <functional>
#include <memory>
#include <vector>

#include <sys/stat.h>
#include <unistd.h>

using namespace Qt::Literals::StringLiterals;
using Lecteur = ORV::Lecteur;

namespace {

const QString NOM = u"ORVANE_12.IVD"_s;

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
    zt::writeFile(c, NOM, zt::countingLines(200));
    f->CONTROLE();
    EXPECT_EQ(f->FICHIER_T, QDir(c).filePath(NOM));
    zt::writeFile(b, NOM, zt::countingLines(200));
    f->CONTROLE();
    EXPECT_EQ(f->FICHIER_T, QDir(b).filePath(NOM));
    zt::writeFile(a, NOM, zt::countingLines(200));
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
    zt::writeFile(d, NOM, zt::countingLines(200));
    f->CONTROLE();
    EXPECT_EQ(f->FICHIER_T, QDir(d).filePath(NOM));
    EXPECT_FALSE(f->DISK_0->isVisibleTo(f.get()));
}

// Where the random start of a time of day lands in a file, by the reader.
int departDe(const QString &chemin, double heure)
{
    zc::IntervalFile g;
    EXPECT_TRUE(g.open(chemin));
    g.randomStart(heure);
    float v = 0;
    EXPECT_TRUE(g.next(v));
    return static_cast<int>(v);
}

TEST_F(Fichier, TheRandomStartLandsAnywhereInTheFile)
{
    // 20000 values 1 .. 20000: the value read tells the place
    place(zt::countingLines(20000));
    const QString chemin = QDir(dossier).filePath(NOM);
    std::vector<float> premieres;
    for (double h : {0.5, 45.6, 145.6, 3600.0, 3601.0, 36000.2, 36100.2, 50000.0, 86399.9, 7200.0}) {
        heure(h);
        f->CONTROLE();
        ASSERT_FALSE(f->FICHIER_T.isEmpty());
        const float v = lire(Lecteur::Serie);
        EXPECT_EQ(v, departDe(chemin, h)) << h;
        premieres.push_back(v);
    }
    // before one second past midnight, the first value
    EXPECT_EQ(premieres[0], 1);
    // times a multiple of 100 s apart, and neighbouring seconds, start far apart
    std::sort(premieres.begin(), premieres.end());
    EXPECT_EQ(std::unique(premieres.begin(), premieres.end()), premieres.end());
    EXPECT_GT(premieres.back() - premieres.front(), 10000);
    // the same time, the same place
    heure(36000.2);
    f->CONTROLE();
    const float une = lire(Lecteur::Serie);
    f->CONTROLE();
    EXPECT_EQ(lire(Lecteur::Serie), une);
}

TEST_F(Fichier, AtTheEndReadingGoesOnFromTheFirstValue)
{
    place(zt::countingLines(110));
    heure(0.5);
    f->CONTROLE();
    std::vector<float> lus;
    for (int i = 0; i < 112; ++i)
        lus.push_back(lire(Lecteur::Comptage));
    EXPECT_EQ(lus[0], 1);
    EXPECT_EQ(lus[109], 110);
    EXPECT_EQ(lus[110], 1);
    EXPECT_EQ(lus[111], 2);
    EXPECT_EQ(f->FICHIER.restarts(), 1u);
    EXPECT_FALSE(f->DISK_0->isVisibleTo(f.get()));
}

// A file the program cannot use shows the panel at the search, at once.
TEST_F(Fichier, FilesThatCannotServeShowThePanel)
{
    struct Cas
    {
        const char *nom;
        std::function<void(const QString &)> faire;
    };
    const Cas cas[] = {
        {"99 values", [](const QString &p) { zt::writeFile(QFileInfo(p).path(), NOM, zt::countingLines(99)); }},
        {"a folder", [](const QString &p) { QDir().mkpath(p); }},
        {"a named pipe", [](const QString &p) { ::mkfifo(QFile::encodeName(p).constData(), 0600); }},
        {"a link to /dev/zero", [](const QString &p) { ::symlink("/dev/zero", QFile::encodeName(p).constData()); }},
        {"over 256 MB",
         [](const QString &p) {
             zt::writeFile(QFileInfo(p).path(), NOM, zt::countingLines(300));
             ASSERT_EQ(::truncate(QFile::encodeName(p).constData(), 300LL * 1024 * 1024), 0);
         }},
    };
    for (const Cas &c : cas) {
        SCOPED_TRACE(c.nom);
        dossier = zt::tempFolder();
        zc::IntervalFile::setCandidateFolders({dossier});
        c.faire(QDir(dossier).filePath(NOM));
        f->CONTROLE();
        EXPECT_TRUE(f->FICHIER_T.isEmpty());
        EXPECT_TRUE(f->DISK_0->isVisibleTo(f.get()));
        EXPECT_FALSE(f->LECTURE_INTERVALLE(Lecteur::Comptage));
    }
    // 100 values, after a byte-order mark, serve
    place("\xEF\xBB\xBF" + zt::countingLines(100));
    f->CONTROLE();
    EXPECT_FALSE(f->FICHIER_T.isEmpty());
    EXPECT_FALSE(f->DISK_0->isVisibleTo(f.get()));
    EXPECT_EQ(lire(Lecteur::Serie), 1);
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
    place(zt::repeatedToLines(zt::valueLines(r.fichier), 100));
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
    place(zt::valueLines({0, 2, 3, 4000}, 25));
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
                      Mauvais{"no value of 8 at the top rate", zt::valueLines({0, 3, 7, 5}, 25), Lecteur::Comptage,
                              320},
                      Mauvais{"no value of 8 at the top rate", zt::valueLines({0, 3, 7, 5}, 25), Lecteur::Oscillo, 320},
                      Mauvais{"99 values", zt::countingLines(99), Lecteur::Serie, 20},
                      Mauvais{"negative values", "-5\n-250\n", Lecteur::Comptage, 20},
                      Mauvais{"zeros", QByteArray("0\n").repeated(500), Lecteur::Comptage, 1}));

TEST_F(Fichier, ItemsWrittenOtherwiseAreWholeValues)
{
    place(" +12 , 7\r\n1e3\t12.5 0250 13.5\n" + zt::valueLines({250}, 100));
    f->CONTROLE();
    ASSERT_FALSE(f->FICHIER_T.isEmpty());
    std::vector<float> lus;
    for (int i = 0; i < 7; ++i)
        lus.push_back(lire(Lecteur::Serie));
    EXPECT_EQ(lus, (std::vector<float>{12, 7, 1000, 12, 250, 14, 250}));
}

// Items that are not values from 0 to 32767 act like the end of the file:
// reading goes on from the first value, and none of them is ever used.
TEST_F(Fichier, ItemsThatAreNotValuesActLikeTheEndOfTheFile)
{
    for (const char *mauvais : {"inf", "nan", "1e30", "-5", "40000"}) {
        SCOPED_TRACE(mauvais);
        place(zt::countingLines(150) + mauvais + "\n" + zt::countingLines(150));
        heure(0.5);
        f->CONTROLE();
        for (int i = 1; i <= 150; ++i)
            ASSERT_EQ(lire(Lecteur::Serie), i);
        EXPECT_EQ(f->FICHIER.restarts(), 0u);
        const float v = lire(Lecteur::Serie);
        EXPECT_EQ(f->FICHIER.restarts(), 1u);
        EXPECT_TRUE(v >= 1 && v <= 150);
    }
}

TEST_F(Fichier, CountingTimeStaysFiniteWithBadItems)
{
    // a 10 s count over a file holding infinities, huge and negative values
    // after the 100 values it needs
    QByteArray t = QByteArray("250\n").repeated(100);
    for (int i = 0; i < 3000; ++i)
        t += (i % 97 == 50) ? QByteArray("inf\n") : (i % 89 == 3) ? QByteArray("1e30\n-5\n") : QByteArray("250\n");
    place(t);
    zt::setScreen(800, 600);
    auto w = std::make_unique<ORV>();
    w->Form_Load();
    w->COMPTAGE_Click();
    w->PRE_TEMPS_List->clickRow(3);
    EXPECT_EQ(w->TEXTE_TEMPS_COMPTAGE(), u"Temps du comptage = 10 s"_s);
    EXPECT_FALSE(w->DISK_0->Visible());
}

// The values before the first item that is not a value are the file. A
// 10 s count at 2000 int/s, as a user makes it: after one value and a word,
// the panel and no count, even with a good file at the next place (the
// suite's root, say); after 3000 values of 500 µs and a word, one pulse
// every 500 µs (the shorter intervals after the word are never read).
TEST_F(Fichier, AFileEndsAtItsFirstUnreadableItem)
{
    const QString racine = zt::tempFolder();
    zt::writeFile(racine, NOM, QByteArray("250\n").repeated(5000));
    struct Cas
    {
        const char *nom;
        QByteArray contenu;
        bool racine; // a good file at the next place
        bool panneau;
    };
    const Cas cas[] = {
        {"one value, a word, 5000 values", "5\nabc\n" + QByteArray("250\n").repeated(5000), false, true},
        {"one value, a word, 5000 values; a good file at the next place",
         "5\nabc\n" + QByteArray("250\n").repeated(5000), true, true},
        {"3000 values, a word, 20000 short ones",
         QByteArray("250\n").repeated(3000) + "abc\n" + QByteArray("25\n").repeated(20000), false, false},
    };
    for (const Cas &c : cas) {
        SCOPED_TRACE(c.nom);
        place(c.contenu);
        if (c.racine)
            zc::IntervalFile::setCandidateFolders({dossier, racine});
        zt::setScreen(800, 600);
        auto w = std::make_unique<ORV>();
        w->Form_Load();
        EXPECT_EQ(w->DISK_0->Visible(), c.panneau);
        w->COMPTAGE_Click();
        ASSERT_EQ(w->ACTIV_I, 20);
        w->PRE_TEMPS_List->clickRow(3); // 10 s
        EXPECT_EQ(w->DISK_0->Visible(), c.panneau);
        if (c.panneau) {
            EXPECT_EQ(w->COMPTAGE_L, 0);
        } else {
            EXPECT_EQ(w->COMPTAGE_L, 20000);
            EXPECT_EQ(w->TEXTE_TEMPS_COMPTAGE(), u"Temps du comptage = 10 s"_s);
        }
        EXPECT_EQ(zt::endRequests(), 0);
    }
}

TEST_F(Fichier, FileGoneBeforeItsEndIsForgottenWithThePanel)
{
    place(zt::countingLines(100));
    f->CONTROLE();
    ASSERT_FALSE(f->FICHIER_T.isEmpty());
    QFile::remove(QDir(dossier).filePath(NOM));
    for (int i = 1; i <= 100; ++i)
        ASSERT_EQ(lire(Lecteur::Comptage), i);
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
