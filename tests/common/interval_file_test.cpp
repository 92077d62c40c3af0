#include "IntervalFile.h"
#include "Program.h"
#include "TestSupport.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <cmath>
#include <set>
#include <string>
#include <vector>

#include <sys/stat.h>
#include <unistd.h>

using zc::IntervalFile;
using Error = zc::IntervalFile::Error;

namespace {

// n values 0, 1, 2, ... n - 1 (each tells its place), one per line.
QByteArray numbered(int n, int from = 0)
{
    QByteArray t;
    for (int i = from; i < from + n; ++i)
        t += QByteArray::number(i) + '\n';
    return t;
}

// Reads n values.
std::vector<int> readN(IntervalFile &f, int n)
{
    std::vector<int> out;
    std::uint16_t v = 0;
    for (int i = 0; i < n && f.next(v); ++i)
        out.push_back(v);
    return out;
}

class IntervalFileTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        zt::resetEnvironment();
        dir = zt::tempFolder();
    }
    QString write(const QByteArray &content, const QString &name = QStringLiteral("F.IVD"))
    {
        return zt::writeFile(dir, name, content);
    }
    QString dir;
};

} // namespace

TEST(IntervalFileStart, MidnightIsTheFirstValueAndEachSecondItsOwnPlace)
{
    EXPECT_EQ(IntervalFile::startFraction(0, 0), 0.0);
    EXPECT_EQ(IntervalFile::startFraction(45, 0), IntervalFile::startFraction(45, 0));
    EXPECT_NE(IntervalFile::startFraction(45, 0), IntervalFile::startFraction(45, 1));
    // Neighbouring seconds land anywhere: the places of 86400 seconds fill ten
    // equal parts of the file evenly (chi-square with 9 degrees of freedom),
    // and no two neighbouring seconds fall within a hundredth of the file.
    std::vector<int> parts(10, 0);
    int close = 0;
    for (std::uint64_t s = 0; s < 86400; ++s) {
        const double u = IntervalFile::startFraction(s, 0);
        ASSERT_GE(u, 0.0);
        ASSERT_LT(u, 1.0);
        ++parts[static_cast<std::size_t>(u * 10)];
        if (s > 0 && std::abs(u - IntervalFile::startFraction(s - 1, 0)) < 0.01)
            ++close;
    }
    double chi2 = 0;
    for (int p : parts)
        chi2 += (p - 8640.0) * (p - 8640.0) / 8640.0;
    EXPECT_LT(chi2, 27.9); // 0.1 % point of chi-square(9)
    // about 2 % of neighbours by chance, far from all of them
    EXPECT_LT(close, 86400 * 3 / 100);
}

TEST_F(IntervalFileTest, ReadsFromTheFirstValueAfterOpening)
{
    IntervalFile f;
    ASSERT_TRUE(f.open(write(numbered(150, 1000))));
    EXPECT_TRUE(f.isOpen());
    EXPECT_EQ(f.error(), Error::None);
    EXPECT_EQ(readN(f, 3), (std::vector<int>{1000, 1001, 1002}));
}

TEST_F(IntervalFileTest, ItemsAreSeparatedByBlanksLineEndsAndCommas)
{
    IntervalFile f;
    ASSERT_TRUE(f.open(write("12\r\n 7, 3\t250,,9\n\n+8 007 1e3 12.5 13.5 0.4 32767\n" + numbered(100))));
    // fractions to the nearest whole number, a half to the even one
    EXPECT_EQ(readN(f, 13), (std::vector<int>{12, 7, 3, 250, 9, 8, 7, 1000, 12, 14, 0, 32767, 0}));
}

TEST_F(IntervalFileTest, AByteOrderMarkIsIgnored)
{
    IntervalFile f;
    ASSERT_TRUE(f.open(write("\xEF\xBB\xBF" "250\n" + numbered(120))));
    EXPECT_EQ(readN(f, 2), (std::vector<int>{250, 0}));
}

// An item that is not a value in 0..32767 acts like the end of the file:
// reading jumps to a new random place, and the item itself is never a value.
TEST_F(IntervalFileTest, UnreadableItemsActLikeTheEndOfTheFile)
{
    for (const char *bad : {"inf", "nan", "-inf", "1e30", "-5", "40000", "32767.5", "-0.5", "abc", "12x", "0x10",
                            "\x01"}) {
        SCOPED_TRACE(bad);
        IntervalFile f;
        ASSERT_TRUE(f.open(write(numbered(150) + bad + "\n" + numbered(150, 20000))));
        const std::vector<int> first = readN(f, 150);
        ASSERT_EQ(first.size(), 150u);
        EXPECT_EQ(first.back(), 149);
        EXPECT_EQ(f.restarts(), 0u);
        std::uint16_t v = 0;
        ASSERT_TRUE(f.next(v));
        EXPECT_EQ(f.restarts(), 1u);
    }
}

TEST_F(IntervalFileTest, FilesThatCannotServeAreRefusedAtOnce)
{
    IntervalFile f;
    EXPECT_FALSE(f.open(dir + "/missing.IVD"));
    EXPECT_EQ(f.error(), Error::NotFound);
    EXPECT_FALSE(f.open(QString()));

    EXPECT_FALSE(f.open(dir)); // a folder
    EXPECT_EQ(f.error(), Error::NotAFile);

    // A named pipe: opening it must neither wait for a writer nor read it.
    const QString fifo = dir + "/P.IVD";
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    EXPECT_FALSE(f.open(fifo));
    EXPECT_EQ(f.error(), Error::NotAFile);

    // A link to a device that never ends.
    const QString zero = dir + "/Z.IVD";
    ASSERT_EQ(::symlink("/dev/zero", QFile::encodeName(zero).constData()), 0);
    EXPECT_FALSE(f.open(zero));
    EXPECT_EQ(f.error(), Error::NotAFile);

    // Larger than 256 MB (a sparse file: nothing is written).
    const QString big = write(numbered(200), QStringLiteral("B.IVD"));
    ASSERT_EQ(::truncate(QFile::encodeName(big).constData(), IntervalFile::MAX_BYTES + 1), 0);
    EXPECT_FALSE(f.open(big));
    EXPECT_EQ(f.error(), Error::TooLarge);
    EXPECT_FALSE(f.isOpen());

    struct Court
    {
        const char *name;
        QByteArray content;
    };
    const Court courts[] = {
        {"empty", ""},
        {"blanks", "\n \n\t\n"},
        {"99 values", numbered(99)},
        {"words", QByteArray("deux\n").repeated(300)},
        {"99 values among unreadable items", numbered(50) + "x\n" + numbered(49) + "inf\n"},
        {"blanks then one value", QByteArray(20 * 1024 * 1024, ' ') + "250\n"},
    };
    for (const Court &c : courts) {
        SCOPED_TRACE(c.name);
        EXPECT_FALSE(f.open(write(c.content)));
        EXPECT_EQ(f.error(), Error::TooFewValues);
        EXPECT_FALSE(f.isOpen());
        std::uint16_t v;
        EXPECT_FALSE(f.next(v));
    }
    // 100 values, even split by unreadable items, can serve
    EXPECT_TRUE(f.open(write(numbered(50) + "x\n" + numbered(50))));
    EXPECT_TRUE(f.open(write(numbered(100))));
}

TEST_F(IntervalFileTest, OpenFirstTakesTheFirstCandidateThatCanServe)
{
    const QString a = zt::tempFolder(), b = zt::tempFolder(), c = zt::tempFolder();
    zt::writeFile(a, "X.IVD", numbered(10)); // too short
    zt::writeFile(c, "X.IVD", numbered(200));
    IntervalFile f;
    ASSERT_TRUE(f.openFirst({QDir(a).filePath("X.IVD"), QDir(b).filePath("X.IVD"), QDir(c).filePath("X.IVD")}));
    EXPECT_EQ(f.path(), QDir(c).filePath("X.IVD"));
    EXPECT_FALSE(f.openFirst({QDir(a).filePath("X.IVD"), QDir(b).filePath("X.IVD")}));
    EXPECT_EQ(f.error(), Error::NotFound);
}

TEST_F(IntervalFileTest, TheRandomStartLandsAnywhereAndTheSameTimeAtTheSamePlace)
{
    const int n = 20000;
    IntervalFile f;
    ASSERT_TRUE(f.open(write(numbered(n))));
    std::set<int> seen;
    int low = n, high = 0;
    for (int s = 1; s <= 200; ++s) {
        f.randomStart(36000 + s + 0.25);
        const int v = readN(f, 1).at(0);
        f.randomStart(36000 + s + 0.75); // the same whole second
        EXPECT_EQ(readN(f, 1).at(0), v);
        seen.insert(v);
        low = std::min(low, v);
        high = std::max(high, v);
    }
    EXPECT_GT(seen.size(), 195u);
    EXPECT_LT(low, n / 50);
    EXPECT_GT(high, n - n / 50);
    // before one second past midnight: the first value
    f.randomStart(0.5);
    EXPECT_EQ(readN(f, 1).at(0), 0);
}

TEST_F(IntervalFileTest, AtTheEndReadingGoesOnFromANewRandomPlaceWithoutReadingTheFileAgain)
{
    zc::setTimeOfDay([] { return 50000.0; });
    const QString p = write(numbered(3000));
    IntervalFile f;
    ASSERT_TRUE(f.open(p));
    EXPECT_EQ(readN(f, 3000).back(), 2999);
    EXPECT_EQ(f.restarts(), 0u);
    // the file changed on the disk: what was parsed is read on
    zt::writeFile(dir, "F.IVD", QByteArray("30000\n").repeated(3000));
    std::vector<int> next = readN(f, 2);
    EXPECT_EQ(f.restarts(), 1u);
    ASSERT_EQ(next.size(), 2u);
    EXPECT_LT(next[0], 3000);
    EXPECT_EQ(next[1], next[0] + 1);
    // the place is the random start of this time for the first start again
    IntervalFile g;
    ASSERT_TRUE(g.open(zt::writeFile(dir, "G.IVD", numbered(3000))));
    g.startAt(IntervalFile::startFraction(50000, 1));
    EXPECT_EQ(readN(g, 1).at(0), next[0]);
    // each start again lands elsewhere
    std::set<int> places;
    for (int k = 0; k < 20; ++k) {
        ASSERT_TRUE(g.restart());
        places.insert(readN(g, 1).at(0));
    }
    EXPECT_GT(places.size(), 15u);
}

// A long file is read in runs: each goes on in the file's order up to the end
// of its piece of text, and the next starts at a new random place, so that
// reading the length of the file does not read it again in the same order.
TEST_F(IntervalFileTest, ALongFileIsReadInRunsFromRandomPlaces)
{
    zc::setTimeOfDay([] { return 43210.0; });
    // 30000 values each told by its place, in 29 pieces of text; a second
    // reader at the same time of day reads the same
    QByteArray t;
    for (int i = 0; i < 30000; ++i)
        t += QByteArray::number(i) + QByteArray(16 - QByteArray::number(i).size(), ' ') + '\n';
    const QString p = write(t);
    IntervalFile f, g;
    ASSERT_TRUE(f.open(p));
    ASSERT_TRUE(g.open(p));
    const std::vector<int> a = readN(f, 240000);
    ASSERT_EQ(a.size(), 240000u);
    EXPECT_EQ(readN(g, 240000), a);
    std::vector<int> runStarts{a[0]}, runLengths{1};
    for (std::size_t i = 1; i < a.size(); ++i) {
        if (a[i] == a[i - 1] + 1) {
            ++runLengths.back();
        } else {
            runStarts.push_back(a[i]);
            runLengths.push_back(1);
        }
    }
    // every run ends at the end of a piece (or of the file)
    for (std::size_t r = 0; r + 1 < runStarts.size(); ++r) {
        const int last = runStarts[r] + runLengths[r] - 1;
        EXPECT_TRUE(17 * last / 65536 != 17 * (last + 1) / 65536 || last == 29999) << last;
    }
    // a run is half a piece (3855 values) long on average: about 125 runs
    EXPECT_GT(runStarts.size(), 90u);
    EXPECT_LT(runStarts.size(), 180u);
    EXPECT_EQ(f.restarts() + 1, runStarts.size());
    // the runs start anywhere: each tenth of the file holds some of them
    std::vector<int> tenths(10, 0);
    for (int s : runStarts)
        ++tenths[static_cast<std::size_t>(s / 3000)];
    for (int n : tenths)
        EXPECT_GE(n, 4);
}

TEST_F(IntervalFileTest, TheFileGoneWhenReadingStartsAgainIsAFailure)
{
    const QString p = write(numbered(100));
    IntervalFile f;
    ASSERT_TRUE(f.open(p));
    EXPECT_EQ(readN(f, 100).size(), 100u);
    QFile::remove(p);
    std::uint16_t v;
    EXPECT_FALSE(f.next(v));
    EXPECT_EQ(f.error(), Error::Gone);
    EXPECT_FALSE(f.isOpen());
    EXPECT_FALSE(f.restart());
}

// A file of mostly unreadable items: every read still ends with a value.
TEST_F(IntervalFileTest, MostlyUnreadableFileStillGivesValues)
{
    QByteArray t = numbered(100, 500);
    for (int i = 0; i < 20000; ++i)
        t += "x y\n";
    IntervalFile f;
    ASSERT_TRUE(f.open(write(t)));
    zc::setTimeOfDay([] { return 40000.0; });
    const std::vector<int> v = readN(f, 1000);
    ASSERT_EQ(v.size(), 1000u);
    for (int x : v)
        ASSERT_TRUE(x >= 500 && x < 600);
}

TEST_F(IntervalFileTest, AnyValueAtLeast)
{
    IntervalFile f;
    ASSERT_TRUE(f.open(write(QByteArray("0\n3\n").repeated(100000) + "9\n")));
    EXPECT_TRUE(f.anyValueAtLeast(3));
    EXPECT_TRUE(f.anyValueAtLeast(9)); // at the far end of the file
    EXPECT_FALSE(f.anyValueAtLeast(10));
}

// A long file read piece by piece gives the items of its text in order, items
// lying across the pieces' edges included.
TEST_F(IntervalFileTest, ReadingPieceByPieceGivesEveryItemInOrder)
{
    std::vector<int> expected;
    QByteArray t;
    std::uint32_t r = 12345;
    auto rnd = [&r] { return r = r * 1664525u + 1013904223u; };
    for (int i = 0; i < 300000; ++i) {
        const std::uint32_t k = rnd() >> 8;
        const int v = static_cast<int>(k % 32768);
        QByteArray item = QByteArray::number(v);
        if (k % 7 == 0)
            item = QByteArray(static_cast<int>(k % 9), '0') + item; // leading zeros
        t += item;
        t += (k % 3 == 0)   ? QByteArray(", ")
             : (k % 3 == 1) ? QByteArray("\r\n")
                            : QByteArray(static_cast<int>(k % 40) + 1, ' ');
        expected.push_back(v);
    }
    IntervalFile f;
    f.setReadInOrder(true);
    ASSERT_TRUE(f.open(write(t)));
    std::uint16_t v = 0;
    for (std::size_t i = 0; i < expected.size(); ++i) {
        ASSERT_TRUE(f.next(v)) << i;
        ASSERT_EQ(v, expected[i]) << "item " << i;
    }
    EXPECT_EQ(f.restarts(), 0u);
    ASSERT_TRUE(f.next(v));
    EXPECT_EQ(f.restarts(), 1u);
}

// A long item across the edge of two pieces is one unreadable item, and an
// item that ends exactly at an edge is read whole.
TEST_F(IntervalFileTest, ItemsAcrossThePiecesEdges)
{
    const int edge = 64 * 1024;
    for (int before : {1, 3, 40}) {
        SCOPED_TRACE(before);
        QByteArray t = numbered(200);
        t += QByteArray(edge - t.size() - before, ' ');
        t += QByteArray(100, '7') + "\n"; // 100 digits: no value
        t += numbered(200, 1000);
        IntervalFile f;
        f.setReadInOrder(true);
        ASSERT_TRUE(f.open(write(t)));
        EXPECT_EQ(readN(f, 200).back(), 199);
        std::uint16_t v;
        ASSERT_TRUE(f.next(v));
        EXPECT_EQ(f.restarts(), 1u);
    }
    for (int cut : {1, 2, 3, 4, 5}) {
        SCOPED_TRACE(cut);
        QByteArray t = numbered(200);
        t += QByteArray(edge - t.size() - cut, ' ');
        t += "12345\n"; // its first `cut` digits in the first piece
        t += numbered(200, 1000);
        IntervalFile f;
        f.setReadInOrder(true);
        ASSERT_TRUE(f.open(write(t)));
        std::vector<int> e;
        for (int i = 0; i < 200; ++i)
            e.push_back(i);
        e.push_back(12345);
        e.push_back(1000);
        EXPECT_EQ(readN(f, 202), e);
    }
}

TEST(GeneratedFiles, FourMillionExponentialIntervalsOfMean250)
{
    for (const char *name : {"ORVANE_12.IVD", "SOLBEQ_12.IVD", "MIRTALE_12.IVD"}) {
        IntervalFile f;
        f.setReadInOrder(true);
        ASSERT_TRUE(f.open(zt::suiteFile(name))) << name;
        double sum = 0, n = 0, atLeast8 = 0, above1000 = 0;
        std::uint16_t v;
        while (f.next(v) && f.restarts() == 0) {
            sum += v;
            n += 1;
            atLeast8 += v >= 8;
            above1000 += v > 1000;
        }
        EXPECT_GE(n, 4000000) << name;
        const double mean = sum / n;
        // standard deviation of the mean of n exponential values: 250 / sqrt(n)
        EXPECT_NEAR(mean, 250.0, 5 * 250.0 / std::sqrt(n)) << name;
        // exponential: P(v >= 8) = e^(-7.5/250), P(v > 1000) = e^(-1000.5/250)
        const double p8 = std::exp(-7.5 / 250), p1000 = std::exp(-1000.5 / 250);
        EXPECT_NEAR(atLeast8 / n, p8, 5 * std::sqrt(p8 * (1 - p8) / n)) << name;
        EXPECT_NEAR(above1000 / n, p1000, 5 * std::sqrt(p1000 * (1 - p1000) / n)) << name;
    }
}

TEST(IntervalFileCandidates, FollowTheFolderOrder)
{
    zc::IntervalFile::setCandidateFolders({"/a", "/b"});
    QStringList c = IntervalFile::candidates("ORVANE_12.IVD");
    ASSERT_EQ(c.size(), 2);
    EXPECT_EQ(c[0], "/a/ORVANE_12.IVD");
    EXPECT_EQ(c[1], "/b/ORVANE_12.IVD");
    zc::IntervalFile::setCandidateFolders({});
    EXPECT_TRUE(IntervalFile::candidates("X.IVD").first().startsWith(QDir::currentPath()));
}
