// The interval data file: where it is found, the random start, the read that
// starts the file again at its end, the error panel, and bad files that must
// neither hang nor end the program.
#include "SolbeqFixture.h"

#include "Program.h"

#include <QDir>
#include <QFile>
#include <cmath>
#include <vector>

#include <sys/stat.h>
#include <unistd.h>

namespace {

std::vector<float> lire(PELDRIN &p, int n)
{
    std::vector<float> v;
    for (int i = 0; i < n; ++i) {
        if (!p.LECTURE_INTERVALLE())
            break;
        v.push_back(p.A_S);
    }
    return v;
}

} // namespace

class DataFileTest : public SolbeqTest
{
protected:
    // Places to search, each a fresh folder; content "" leaves a folder empty.
    void places(const std::vector<QByteArray> &contenus)
    {
        dossiers.clear();
        for (const QByteArray &c : contenus) {
            QString d = zt::tempFolder();
            if (!c.isNull())
                zt::writeFile(d, QStringLiteral("SOLBEQ_12.IVD"), c);
            dossiers << d;
        }
        zc::IntervalFile::setCandidateFolders(dossiers);
    }
    QString chemin(int i) const { return QDir(dossiers.at(i)).filePath(QStringLiteral("SOLBEQ_12.IVD")); }
    QStringList dossiers;
};

TEST_F(DataFileTest, FirstPlaceIsUsedBeforeTheOthers)
{
    PELDRIN &p = demarrer();
    places({zt::repeatedToLines("111\n", 100), zt::repeatedToLines("222\n", 100)});
    p.FICHIER_T.clear();
    p.RECHERCHE_FICHIER();
    EXPECT_EQ(p.FICHIER_T, chemin(0));
    ASSERT_TRUE(p.LECTURE_INTERVALLE());
    EXPECT_FLOAT_EQ(p.A_S, 111);
    EXPECT_FALSE(p.DISK_0->Visible());
}

TEST_F(DataFileTest, LastPlaceIsFoundLast)
{
    PELDRIN &p = demarrer();
    places({QByteArray(), QByteArray(), zt::repeatedToLines("333\n", 100)});
    p.RECHERCHE_FICHIER();
    EXPECT_EQ(p.FICHIER_T, chemin(2));
}

TEST_F(DataFileTest, MissingFileShowsThePanelAndALaterSearchHidesIt)
{
    PELDRIN &p = demarrer();
    places({QByteArray()});
    p.RECHERCHE_FICHIER();
    EXPECT_EQ(p.FICHIER_T, QString()); // not the name that was searched for
    EXPECT_TRUE(p.DISK_0->Visible());
    EXPECT_FALSE(p.FICHIER.isOpen());
    // readers that do not search fail at once, without ending the program
    EXPECT_FALSE(p.LECTURE_INTERVALLE());
    EXPECT_EQ(zt::endRequests(), 0);

    zt::writeFile(dossiers.at(0), QStringLiteral("SOLBEQ_12.IVD"), zt::repeatedToLines("250\n", 100));
    p.RECHERCHE_FICHIER();
    EXPECT_EQ(p.FICHIER_T, chemin(0));
    EXPECT_FALSE(p.DISK_0->Visible());
}

TEST_F(DataFileTest, WindowOpensWithThePanelWhenTheFileIsMissing)
{
    places({QByteArray()});
    PELDRIN &p = demarrer();
    EXPECT_TRUE(p.DISK_0->Visible());
    EXPECT_EQ(p.FICHIER_T, QString());
    EXPECT_EQ(p.INTERVALLES_SERIE_I[0], 0); // no pulse
    EXPECT_TRUE(p.NOUVELLES->Visible());
    EXPECT_TRUE(p.FIN->Visible());
    EXPECT_EQ(zt::endRequests(), 0);
    // centred on the screen
    EXPECT_DOUBLE_EQ(p.DISK_0->Left(), (12000.0 - 7575) / 2);
    EXPECT_DOUBLE_EQ(p.DISK_0->Top(), (9000.0 - 3015) / 2);
}

TEST_F(DataFileTest, ErrorPanelLines)
{
    PELDRIN &p = demarrer();
    struct Ligne
    {
        zc::Label *l;
        const char *texte;
        QColor couleur;
        double taille, gauche, haut, largeur, hauteur;
    };
    const Ligne lignes[] = {
        {p.DISK_1, "ATTENTION ", QColor(255, 255, 255), 20.4, 120, 480, 7452, 372},
        {p.DISK_2, "Erreur dans la lecture d'un fichier ", QColor(0, 0, 0), 15.6, -720, 1560, 7332, 372},
        {p.DISK_3, "Cliquez sur Quitter et réinstallez le logiciel", QColor(255, 255, 0), 15.6, 120, 2040, 7335, 375},
    };
    EXPECT_EQ(p.DISK_0->BackColor(), QColor(255, 0, 0));
    for (const Ligne &l : lignes) {
        EXPECT_EQ(l.l->Caption(), QString::fromUtf8(l.texte));
        EXPECT_EQ(l.l->ForeColor(), l.couleur);
        EXPECT_EQ(l.l->BackColor(), QColor(255, 0, 0));
        EXPECT_EQ(l.l->FontName(), QStringLiteral("Arial"));
        EXPECT_TRUE(l.l->FontBold());
        EXPECT_DOUBLE_EQ(l.l->FontSize(), l.taille);
        EXPECT_EQ(l.l->Alignment(), zc::Align::Center);
        EXPECT_DOUBLE_EQ(l.l->Left(), l.gauche);
        EXPECT_DOUBLE_EQ(l.l->Top(), l.haut);
        EXPECT_DOUBLE_EQ(l.l->Width(), l.largeur);
        EXPECT_DOUBLE_EQ(l.l->Height(), l.hauteur);
    }
}

TEST_F(DataFileTest, RandomStartFromTheTimeOfDayAnywhereInTheFile)
{
    PELDRIN &p = demarrer();
    places({zt::countingLines(3000, 10, 10)});
    p.ACTIV_I = 40;
    std::vector<float> premieres;
    for (double h : {0.5, 1.0, 100.0, 100.2, 250.7, 3600.0, 3700.0, 50000.5}) {
        SCOPED_TRACE(h);
        zc::setTimeOfDay([h] { return h; });
        p.RECHERCHE_FICHIER();
        ASSERT_TRUE(p.LECTURE_INTERVALLE());
        // the place the reader gives this time
        zc::IntervalFile g;
        ASSERT_TRUE(g.open(chemin(0)));
        g.randomStart(h);
        float v = 0;
        ASSERT_TRUE(g.next(v));
        EXPECT_FLOAT_EQ(p.A_S, v);
        premieres.push_back(p.A_S);
        // the same time, the same place
        p.RECHERCHE_FICHIER();
        ASSERT_TRUE(p.LECTURE_INTERVALLE());
        EXPECT_FLOAT_EQ(p.A_S, v);
    }
    EXPECT_FLOAT_EQ(premieres[0], 10); // before one second past midnight: the first value
    EXPECT_NE(premieres[1], premieres[0]); // the next second, elsewhere
    EXPECT_NE(premieres[2], premieres[5]); // 3500 s apart
    EXPECT_NE(premieres[2], premieres[3]); // the same second, 0.2 s later
}

TEST_F(DataFileTest, EndOfFileGoesOnFromTheFirstValue)
{
    PELDRIN &p = demarrer();
    places({zt::countingLines(100, 10, 10)});
    zc::setTimeOfDay([] { return 0.5; });
    p.ACTIV_I = 40;
    p.RECHERCHE_FICHIER();
    const std::vector<float> v = lire(p, 102);
    ASSERT_EQ(v.size(), 102u);
    EXPECT_FLOAT_EQ(v[0], 10);
    EXPECT_FLOAT_EQ(v[99], 1000);
    EXPECT_FLOAT_EQ(v[100], 10);
    EXPECT_FLOAT_EQ(v[101], 20);
    EXPECT_EQ(p.FICHIER.restarts(), 1u);
}

TEST_F(DataFileTest, ValueBecomesAnIntervalAtTheRate)
{
    PELDRIN &p = demarrer();
    places({QByteArray("250\n250\n250\n333\n") + zt::repeatedToLines("250\n", 100)});
    p.RECHERCHE_FICHIER();
    p.ACTIV_I = 40;
    ASSERT_TRUE(p.LECTURE_INTERVALLE());
    EXPECT_FLOAT_EQ(p.A_S, 250);
    p.ACTIV_I = 5;
    ASSERT_TRUE(p.LECTURE_INTERVALLE());
    EXPECT_FLOAT_EQ(p.A_S, 2000);
    p.ACTIV_I = 300;
    ASSERT_TRUE(p.LECTURE_INTERVALLE());
    EXPECT_FLOAT_EQ(p.A_S, 250.0f * 40.0f / 300.0f);
    p.ACTIV_I = 23;
    ASSERT_TRUE(p.LECTURE_INTERVALLE());
    EXPECT_FLOAT_EQ(p.A_S, 333.0f * 40.0f / 23.0f);
}

struct Mauvais
{
    const char *nom;
    QByteArray contenu;
};

// Files that cannot serve: the search shows the panel, the readers fail at
// once, nothing hangs and the program does not end.
TEST_F(DataFileTest, UnusableFilesShowThePanel)
{
    PELDRIN &p = demarrer();
    const Mauvais cas[] = {
        {"empty", QByteArray("")},
        {"blank lines", QByteArray("\n\n   \n")},
        {"words", QByteArray("abc\ndef\n")},
        {"zeros", zt::repeatedToLines("0\n0\n0\n", 100)},
        {"negative", zt::repeatedToLines("-5\n-3\n", 100)},
        {"word first", QByteArray("abc\n250\n")},
        {"99 values", zt::countingLines(99, 10, 10)},
        {"infinities and huge values", zt::repeatedToLines("inf\nnan\n1e30\n40000\n", 100)},
    };
    for (const Mauvais &c : cas) {
        SCOPED_TRACE(c.nom);
        places({c.contenu});
        p.RECHERCHE_FICHIER();
        EXPECT_EQ(p.FICHIER_T, QString());
        EXPECT_TRUE(p.DISK_0->Visible());
        EXPECT_FALSE(p.LECTURE_INTERVALLE());
    }
    EXPECT_EQ(zt::endRequests(), 0);
}

// The search ends at the first place that holds a file: a file the program
// refuses there (words, zeros) shows the panel, whatever good file lies
// further on, so that the user never runs on another file than the one
// placed first without knowing it; a place without the file, or with a
// folder of its name, is passed over.
TEST_F(DataFileTest, ARefusedFileWhereTheSearchLooksFirstShowsThePanel)
{
    PELDRIN &p = demarrer();
    const QByteArray bon = zt::repeatedToLines("250\n", 100);
    for (const QByteArray &mauvais : {zt::repeatedToLines("abc\n", 100), zt::repeatedToLines("0\n0\n", 100)}) {
        SCOPED_TRACE(mauvais.left(4).constData());
        places({mauvais, bon});
        p.RECHERCHE_FICHIER();
        EXPECT_EQ(p.FICHIER_T, QString());
        EXPECT_TRUE(p.DISK_0->Visible());
        EXPECT_FALSE(p.LECTURE_INTERVALLE());
        places({QByteArray(), mauvais, bon});
        p.RECHERCHE_FICHIER();
        EXPECT_EQ(p.FICHIER_T, QString());
        EXPECT_TRUE(p.DISK_0->Visible());
        // the file mended where it lies, the next search opens it
        zt::writeFile(dossiers.at(1), QStringLiteral("SOLBEQ_12.IVD"), zt::repeatedToLines("260\n", 100));
        p.RECHERCHE_FICHIER();
        EXPECT_EQ(p.FICHIER_T, chemin(1));
        EXPECT_FALSE(p.DISK_0->Visible());
        EXPECT_EQ(lire(p, 1), (std::vector<float>{260}));
    }
    places({QByteArray(), QByteArray(), bon});
    QDir(dossiers.at(1)).mkdir(QStringLiteral("SOLBEQ_12.IVD"));
    p.RECHERCHE_FICHIER();
    EXPECT_EQ(p.FICHIER_T, chemin(2));
    EXPECT_FALSE(p.DISK_0->Visible());
    EXPECT_EQ(zt::endRequests(), 0);
}

TEST_F(DataFileTest, BadItemsInsideAFileActLikeItsEnd)
{
    PELDRIN &p = demarrer();
    p.ACTIV_I = 40;
    // a word, an infinity, a negative or too large value: reading goes on
    // from the first value, and the item is never an interval
    for (const char *mauvais : {"abc", "inf", "-5", "40000", "1e30"}) {
        SCOPED_TRACE(mauvais);
        places({zt::countingLines(120, 10, 10) + mauvais + "\n" + zt::countingLines(120, 10, 10)});
        p.RECHERCHE_FICHIER();
        const std::vector<float> v = lire(p, 121);
        ASSERT_EQ(v.size(), 121u);
        EXPECT_FLOAT_EQ(v[119], 1200);
        EXPECT_EQ(p.FICHIER.restarts(), 1u);
        EXPECT_TRUE(v[120] >= 10 && v[120] <= 1200);
    }
    // commas separate items as line breaks do; fractions are kept to the
    // nearest tenth, a half to the even one
    places({QByteArray("12.5,7\n3 13.45 0.04\n") + zt::repeatedToLines("250\n", 100)});
    p.RECHERCHE_FICHIER();
    EXPECT_EQ(lire(p, 6), (std::vector<float>{12.5f, 7, 3, 13.4f, 0, 250}));
    // a byte-order mark is passed over
    places({"\xEF\xBB\xBF" + zt::repeatedToLines("260\n", 100)});
    p.RECHERCHE_FICHIER();
    EXPECT_EQ(lire(p, 1), (std::vector<float>{260}));
    EXPECT_EQ(zt::endRequests(), 0);
}

TEST_F(DataFileTest, NamedPipesDevicesAndHugeFilesAreRefusedAtOnce)
{
    PELDRIN &p = demarrer();
    places({QByteArray()});
    const QByteArray f = QFile::encodeName(chemin(0));
    ASSERT_EQ(::mkfifo(f.constData(), 0600), 0);
    p.RECHERCHE_FICHIER(); // would wait for a writer for ever if it opened the pipe
    EXPECT_TRUE(p.DISK_0->Visible());
    places({QByteArray()});
    ASSERT_EQ(::symlink("/dev/zero", QFile::encodeName(chemin(0)).constData()), 0);
    p.RECHERCHE_FICHIER();
    EXPECT_TRUE(p.DISK_0->Visible());
    places({zt::repeatedToLines("250\n", 100)});
    ASSERT_EQ(::truncate(QFile::encodeName(chemin(0)).constData(), 257LL * 1024 * 1024), 0);
    p.RECHERCHE_FICHIER();
    EXPECT_TRUE(p.DISK_0->Visible());
    EXPECT_EQ(p.FICHIER_T, QString());
}

// A short file read over and over at the highest rate: the counting run, the
// one-second test and the histogram run end quickly (reading starts again by
// an index reset, not by reading the file again).
TEST_F(DataFileTest, AShortFileNeverFreezesTheRuns)
{
    places({zt::repeatedToLines("250\n", 100)});
    PELDRIN &p = demarrer();
    zt::click(p.COMPTAGE);
    zt::hover(p.TAUX_IMPULSIONS);
    p.MODIFTAUX_List->clickRow(p.MODIFTAUX_List->ListCount() - 1);
    zt::hover(p.DUREE);
    p.DUREE_List->clickRow(6); // 100 s
    EXPECT_GT(p.NVRAI_L, 1000000);
    EXPECT_GT(p.FICHIER.restarts(), 10000u);
    EXPECT_FALSE(p.DISK_0->Visible());
}

TEST_F(DataFileTest, FileGoneAtItsEndShowsThePanelAndKeepsTheWindow)
{
    PELDRIN &p = demarrer();
    places({zt::repeatedToLines("10\n20\n", 100)});
    p.RECHERCHE_FICHIER();
    ASSERT_EQ(lire(p, 100).size(), 100u);
    QFile::remove(chemin(0));
    EXPECT_FALSE(p.LECTURE_INTERVALLE());
    EXPECT_TRUE(p.DISK_0->Visible());
    EXPECT_EQ(p.FICHIER_T, QString());
    EXPECT_EQ(zt::endRequests(), 0);
    // the next series searches again
    zt::writeFile(dossiers.at(0), QStringLiteral("SOLBEQ_12.IVD"), zt::repeatedToLines("30\n", 100));
    p.RECHERCHE_FICHIER();
    EXPECT_FALSE(p.DISK_0->Visible());
    EXPECT_EQ(lire(p, 1), (std::vector<float>{30}));
}

TEST_F(DataFileTest, FolderNamedLikeTheFileIsNotAFile)
{
    PELDRIN &p = demarrer();
    places({QByteArray()});
    QDir(dossiers.at(0)).mkdir(QStringLiteral("SOLBEQ_12.IVD"));
    p.RECHERCHE_FICHIER();
    EXPECT_TRUE(p.DISK_0->Visible());
    EXPECT_EQ(p.FICHIER_T, QString());
}

TEST_F(DataFileTest, ListsOpenOverTheErrorPanel)
{
    places({QByteArray()});
    PELDRIN &p = demarrer(1024, 768);
    ASSERT_TRUE(p.DISK_0->Visible());
    zt::hover(p.TAUX_IMPULSIONS);
    ASSERT_TRUE(p.MODIFTAUX_List->Visible());
    // a point of the list that lies over the panel
    const QRect liste = p.MODIFTAUX_List->geometry();
    const QRect panneau = p.DISK_0->geometry();
    const QRect commun = liste.intersected(panneau);
    ASSERT_FALSE(commun.isEmpty());
    QWidget *w = p.childAt(commun.center());
    ASSERT_NE(w, nullptr);
    EXPECT_TRUE(w == p.MODIFTAUX_List || p.MODIFTAUX_List->isAncestorOf(w));
    // a new rate on the series screen searches again; the panel stays while the file is missing
    p.MODIFTAUX_List->clickRow(0);
    EXPECT_EQ(p.ACTIV_I, 5);
    EXPECT_TRUE(p.DISK_0->Visible());
    zt::writeFile(dossiers.at(0), QStringLiteral("SOLBEQ_12.IVD"), zt::repeatedToLines("250\n300\n", 100));
    zt::hover(p.TAUX_IMPULSIONS);
    p.MODIFTAUX_List->clickRow(1);
    EXPECT_FALSE(p.DISK_0->Visible());
    EXPECT_GT(p.INTERVALLES_SERIE_I[0], 0);
}

// Every reader stops on a file it cannot read, shows the panel and leaves the
// window to the user; none ends the program.
TEST_F(DataFileTest, ReadersStopWithThePanelWhenTheFileIsMissing)
{
    places({QByteArray()});
    PELDRIN &p = demarrer();
    ASSERT_TRUE(p.DISK_0->Visible());

    // counting run
    zt::click(p.COMPTAGE);
    zt::hover(p.DUREE);
    p.DUREE_List->clickRow(6); // 100 s
    EXPECT_TRUE(p.DISK_0->Visible());
    EXPECT_EQ(p.NVRAI_L, 0);
    EXPECT_TRUE(p.DUREE->Visible());

    // the one-second test count of the window limit
    zt::click(p.HISTOGRAMMES);
    zt::hover(p.TYPES);
    p.MODIFTYPE_List->clickRow(1);
    EXPECT_EQ(p.TYPE_T, QStringLiteral("fixe"));
    EXPECT_TRUE(p.DISK_0->Visible());

    // histogram run
    zt::hover(p.COMPTAGE_H);
    p.COMPT_List->clickRow(0);
    EXPECT_TRUE(p.DISK_0->Visible());
    EXPECT_EQ(p.COMPTAGE_I, 0);
    EXPECT_FALSE(p.ARRETER->Visible());
    EXPECT_TRUE(p.COMPTAGE_H->Visible());
    EXPECT_TRUE(p.SERIES->Visible());

    EXPECT_EQ(zt::endRequests(), 0);
}

TEST_F(DataFileTest, SeriesWhoseFileVanishesStopsWithThePanel)
{
    places({zt::repeatedToLines("250\n", 100)});
    PELDRIN &p = demarrer(); // 48 values read of 100
    ASSERT_FALSE(p.DISK_0->Visible());
    QFile::remove(chemin(0));
    zt::click(p.NOUVELLES); // 48 more
    ASSERT_FALSE(p.DISK_0->Visible());
    zt::click(p.NOUVELLES); // the file must start again and cannot
    EXPECT_TRUE(p.DISK_0->Visible());
    EXPECT_EQ(p.FICHIER_T, QString());
    EXPECT_EQ(zt::endRequests(), 0);
    EXPECT_TRUE(p.NOUVELLES->Visible());
    // the file back: the next series finds it and hides the panel
    zt::writeFile(dossiers.at(0), QStringLiteral("SOLBEQ_12.IVD"), zt::repeatedToLines("250\n", 100));
    zt::click(p.NOUVELLES);
    EXPECT_FALSE(p.DISK_0->Visible());
    EXPECT_GT(p.INTERVALLES_SERIE_I[0], 40);
}

TEST_F(DataFileTest, HistogramRunWhoseFileVanishesStopsWithThePanel)
{
    places({zt::repeatedToLines("250\n", 100)});
    PELDRIN &p = demarrer();
    zt::click(p.HISTOGRAMMES);
    QFile::remove(chemin(0));
    zt::hover(p.COMPTAGE_H);
    p.COMPT_List->clickRow(12); // 100000 counts: stops at the first failed read
    EXPECT_TRUE(p.DISK_0->Visible());
    EXPECT_LT(p.SN_L, 100);
    EXPECT_EQ(p.COMPTAGE_I, 0);
    EXPECT_TRUE(p.COMPTAGE_H->Visible());
    EXPECT_EQ(zt::endRequests(), 0);
}

// The values before the first item that is not a value are the file. A
// 10 s count without resolving time, as a user makes it: after one value
// and a word, the panel and no count, even with a good file at the next
// place (the suite's root, say); after 5000 values and a word, a count set
// by those 5000 values alone (the short values after the word are never
// read).
TEST_F(DataFileTest, AFileEndsAtItsFirstUnreadableItem)
{
    const QString d = zt::tempFolder();
    QFile tete(zt::writeExponentialFile(d, QStringLiteral("T.IVD"), 5000, 11));
    ASSERT_TRUE(tete.open(QIODevice::ReadOnly));
    const QByteArray bonnes = tete.readAll();
    double moyenne = 0;
    for (const QByteArray &v : bonnes.split('\n'))
        moyenne += v.toDouble();
    moyenne /= 5000;

    const QString racine = zt::tempFolder();
    zt::writeFile(racine, QStringLiteral("SOLBEQ_12.IVD"), bonnes);

    struct Cas
    {
        const char *nom;
        QByteArray contenu;
        bool racine; // a good file at the next place
        bool panneau;
    };
    const Cas cas[] = {
        {"one value, a word, 5000 values", "5\nabc\n" + bonnes, false, true},
        {"one value, a word, 5000 values; a good file at the next place", "5\nabc\n" + bonnes, true, true},
        {"5000 values, a word, 5000 short ones", bonnes + "abc\n" + QByteArray("5\n").repeated(5000), false, false},
    };
    for (const Cas &c : cas) {
        SCOPED_TRACE(c.nom);
        placer(c.contenu);
        zc::IntervalFile::setCandidateFolders(c.racine ? QStringList{dossier, racine} : QStringList{dossier});
        PELDRIN &p = demarrer();
        zt::click(p.COMPTAGE);
        zt::hover(p.DUREE);
        p.DUREE_List->clickRow(3); // 10 s
        EXPECT_EQ(p.DISK_0->Visible(), c.panneau);
        if (c.panneau) {
            EXPECT_EQ(p.NVRAI_L, 0);
            EXPECT_EQ(p.TEMPS_COMPTAGE_L, 0);
        } else {
            // 1000 windows of 10 ms, a pulse every `moyenne` µs on average:
            // within 5 standard deviations of a count whose variance is at
            // most its mean
            const double attendu = 1e7 / moyenne;
            EXPECT_NEAR(p.NVRAI_L, attendu, 5 * std::sqrt(attendu)) << "expected about " << attendu;
        }
        EXPECT_EQ(zt::endRequests(), 0);
    }
}
