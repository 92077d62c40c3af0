#include "IntervalFile.h"
#include "Program.h"
#include "TestSupport.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <functional>
#include <set>
#include <thread>
#include <string>
#include <vector>

#include <fcntl.h>
#include <linux/capability.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

using zc::IntervalFile;
using Error = zc::IntervalFile::Error;

namespace {

// Reads n values (whole ones).
std::vector<int> readN(IntervalFile &f, int n)
{
    std::vector<int> out;
    float v = 0;
    for (int i = 0; i < n && f.next(v); ++i)
        out.push_back(static_cast<int>(v));
    return out;
}

// Reads n values as they come.
std::vector<float> readF(IntervalFile &f, int n)
{
    std::vector<float> out;
    float v = 0;
    for (int i = 0; i < n && f.next(v); ++i)
        out.push_back(v);
    return out;
}

// Whether the thread that parses ahead has parsed the whole file: waited for
// while the process's other threads use processor time (a deadline of
// progress: a loaded machine makes the parse slower, not failed).
bool parsedInTime(const IntervalFile &f)
{
    return zt::waitWhileMoving([&] { return f.fullyParsed(); }, zt::otherThreadsTicks);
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

TEST_F(IntervalFileTest, ReadsFromTheFirstValueAfterOpening)
{
    IntervalFile f;
    ASSERT_TRUE(f.open(write(zt::countingLines(150, 1000))));
    EXPECT_TRUE(f.isOpen());
    EXPECT_EQ(f.error(), Error::None);
    EXPECT_EQ(readN(f, 3), (std::vector<int>{1000, 1001, 1002}));
}

TEST_F(IntervalFileTest, ItemsAreSeparatedByBlanksLineEndsAndCommas)
{
    IntervalFile f;
    ASSERT_TRUE(f.open(write("12\r\n 7, 3\t250,,9\n\n+8 007 1e3 12.5 13.5 0.4 32767\n" + zt::countingLines(100, 0))));
    // fractions to the nearest whole number, a half to the even one
    EXPECT_EQ(readN(f, 13), (std::vector<int>{12, 7, 3, 250, 9, 8, 7, 1000, 12, 14, 0, 32767, 0}));
}

TEST_F(IntervalFileTest, AByteOrderMarkIsIgnored)
{
    IntervalFile f;
    ASSERT_TRUE(f.open(write("\xEF\xBB\xBF" "250\n" + zt::countingLines(120, 0))));
    EXPECT_EQ(readN(f, 2), (std::vector<int>{250, 0}));
}

// An item that is not a value in 0..32767 ends the file: reading goes on
// from the first value, and neither the item nor what follows it is ever
// read, from any random place, whether the item lies in the first piece of
// text or in a later one (found as text, without parsing the pieces before).
TEST_F(IntervalFileTest, UnreadableItemsActLikeTheEndOfTheFile)
{
    for (const char *bad : {"inf", "nan", "-inf", "1e30", "-5", "40000", "32767.5", "-0.5", "abc", "12x", "0x10",
                            "\x01", "1.2.3", ".", "5..", "32768", "123456789", "7-"}) {
        SCOPED_TRACE(bad);
        IntervalFile f;
        ASSERT_TRUE(f.open(write(zt::countingLines(150, 0) + bad + "\n" + zt::countingLines(150, 20000))));
        const std::vector<int> first = readN(f, 150);
        ASSERT_EQ(first.size(), 150u);
        EXPECT_EQ(first.back(), 149);
        EXPECT_EQ(f.restarts(), 0u);
        float v = 0;
        ASSERT_TRUE(f.next(v));
        EXPECT_EQ(f.restarts(), 1u);
        EXPECT_EQ(v, 0);
        f.setParsingAhead(false);
        for (const int head : {150, 32000}) {
            // values 0 .. head - 1, the item (in the third piece for the long
            // head), then many values of 32767 in the pieces after
            ASSERT_TRUE(f.open(write(zt::countingLines(head, 0) + bad + "\n" + QByteArray("32767\n").repeated(40000))));
            int largest = 0;
            for (int s = 0; s < 200; ++s) {
                f.randomStart(30000 + 7.3 * s);
                for (const int x : readN(f, 20))
                    largest = std::max(largest, x);
            }
            EXPECT_LT(largest, head);
            EXPECT_GT(largest, head * 9 / 10); // and the runs reach the head's end
        }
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
    const QString big = write(zt::countingLines(200, 0), QStringLiteral("B.IVD"));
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
        {"99 values", zt::countingLines(99, 0)},
        {"words", QByteArray("deux\n").repeated(300)},
        {"99 values among unreadable items", zt::countingLines(50, 0) + "x\n" + zt::countingLines(49, 0) + "inf\n"},
        {"blanks then one value", QByteArray(20 * 1024 * 1024, ' ') + "250\n"},
        {"a word first", "abc\n" + zt::countingLines(5000, 0)},
        {"one value, a word, 5000 values", "5\nabc\n" + zt::countingLines(5000, 0)},
        {"50 values, a word, 50 values", zt::countingLines(50, 0) + "x\n" + zt::countingLines(50, 0)},
        {"99 values, a word, 5000 values", zt::countingLines(99, 0) + "inf\n" + zt::countingLines(5000, 0)},
    };
    for (const Court &c : courts) {
        SCOPED_TRACE(c.name);
        EXPECT_FALSE(f.open(write(c.content)));
        EXPECT_EQ(f.error(), Error::TooFewValues);
        EXPECT_FALSE(f.isOpen());
        float v;
        EXPECT_FALSE(f.next(v));
    }
    // 100 values serve, with anything after them
    EXPECT_TRUE(f.open(write(zt::countingLines(100, 0))));
    EXPECT_TRUE(f.open(write(zt::countingLines(100, 0) + "x\n")));
}

namespace {

// While it lives, the calling thread opens files by their modes alone, as
// any user does: the two capabilities that let root read past them are
// dropped from its effective set, and raised again at the end (a user
// without them is not changed).
class ModesApply
{
public:
    ModesApply()
    {
        header_.version = _LINUX_CAPABILITY_VERSION_3;
        header_.pid = 0;
        if (::syscall(SYS_capget, &header_, saved_) != 0)
            return;
        __user_cap_data_struct d[2];
        std::copy(saved_, saved_ + 2, d);
        d[0].effective &= ~((1u << CAP_DAC_OVERRIDE) | (1u << CAP_DAC_READ_SEARCH));
        dropped_ = ::syscall(SYS_capset, &header_, d) == 0;
    }
    ~ModesApply()
    {
        if (dropped_)
            ::syscall(SYS_capset, &header_, saved_);
    }
    ModesApply(const ModesApply &) = delete;
    ModesApply &operator=(const ModesApply &) = delete;

private:
    __user_cap_header_struct header_{};
    __user_cap_data_struct saved_[2]{};
    bool dropped_ = false;
};

} // namespace

// The search ends at the first candidate that opens: a regular file the
// program may read ends it, served or refused; only a candidate that is
// missing, unreadable or no regular file moves it on. Each case puts
// something at the first place and a good file at the second one.
TEST_F(IntervalFileTest, OpenFirstEndsAtTheFirstCandidateThatOpens)
{
    struct Case
    {
        const char *name;
        std::function<void(const QString &)> make; // what lies at the first place (its path)
        int opened;                                  // the place opened (0 or 1), or -1: refused
        Error error;                                 // after a refusal
    };
    const auto content = [](const QByteArray &c) {
        return [c](const QString &p) { zt::writeFile(QFileInfo(p).path(), QFileInfo(p).fileName(), c); };
    };
    const Case cases[] = {
        // moved on
        {"missing", [](const QString &) {}, 1, Error::None},
        {"a folder", [](const QString &p) { QDir().mkpath(p); }, 1, Error::None},
        {"a named pipe", [](const QString &p) { ::mkfifo(QFile::encodeName(p).constData(), 0600); }, 1, Error::None},
        {"a link to /dev/zero", [](const QString &p) { ::symlink("/dev/zero", QFile::encodeName(p).constData()); },
         1, Error::None},
        {"a link to nothing", [](const QString &p) { ::symlink("nowhere.IVD", QFile::encodeName(p).constData()); },
         1, Error::None},
        {"unreadable",
         [](const QString &p) {
             zt::writeFile(QFileInfo(p).path(), QFileInfo(p).fileName(), zt::countingLines(200, 10000));
             ::chmod(QFile::encodeName(p).constData(), 0);
         },
         1, Error::None},
        // ended there
        {"good", content(zt::countingLines(200, 10000)), 0, Error::None},
        {"empty", content(""), -1, Error::TooFewValues},
        {"99 values", content(zt::countingLines(99, 10000)), -1, Error::TooFewValues},
        {"words", content(QByteArray("abc\n").repeated(300)), -1, Error::TooFewValues},
        {"one value, a word, 5000 values", content("5\nabc\n" + zt::countingLines(5000, 0)), -1,
         Error::TooFewValues},
        {"over 256 MB",
         [](const QString &p) {
             zt::writeFile(QFileInfo(p).path(), QFileInfo(p).fileName(), zt::countingLines(200, 10000));
             ASSERT_EQ(::truncate(QFile::encodeName(p).constData(), IntervalFile::MAX_BYTES + 1), 0);
         },
         -1, Error::TooLarge},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const QStringList places = {QDir(zt::tempFolder()).filePath("X.IVD"), QDir(zt::tempFolder()).filePath("X.IVD")};
        c.make(places[0]);
        zt::writeFile(QFileInfo(places[1]).path(), "X.IVD", zt::countingLines(200, 0));
        ModesApply modes;
        if (QByteArray(c.name) == "unreadable") {
            const int fd = ::open(QFile::encodeName(places[0]).constData(), O_RDONLY);
            if (fd >= 0)
                ::close(fd);
            ASSERT_LT(fd, 0) << "the file of mode 0 could be read";
        }
        IntervalFile f;
        ASSERT_TRUE(f.open(places[1])); // something open before the search
        const bool served = f.openFirst(places);
        EXPECT_EQ(served, c.opened >= 0);
        EXPECT_EQ(f.isOpen(), c.opened >= 0);
        if (c.opened >= 0) {
            EXPECT_EQ(f.path(), places[c.opened]);
            EXPECT_EQ(f.error(), Error::None);
            // the second place's file counts from 0, the first one's from 10000
            EXPECT_EQ(readN(f, 1), std::vector<int>{c.opened == 0 ? 10000 : 0});
        } else {
            EXPECT_EQ(f.error(), c.error);
            float v;
            EXPECT_FALSE(f.next(v));
            // the file mended, the next search opens it
            zt::writeFile(QFileInfo(places[0]).path(), "X.IVD", zt::countingLines(200, 10000));
            ASSERT_TRUE(f.openFirst(places));
            EXPECT_EQ(f.path(), places[0]);
            EXPECT_EQ(readN(f, 1), std::vector<int>{10000});
        }
    }

    // nothing at any place: what the last one gave
    const QString a = zt::tempFolder(), b = zt::tempFolder();
    IntervalFile f;
    EXPECT_FALSE(f.openFirst({QDir(a).filePath("X.IVD"), QDir(b).filePath("X.IVD")}));
    EXPECT_EQ(f.error(), Error::NotFound);
    EXPECT_FALSE(f.openFirst({}));
    EXPECT_EQ(f.error(), Error::NotFound);
    QDir(b).mkdir("X.IVD");
    EXPECT_FALSE(f.openFirst({QDir(a).filePath("X.IVD"), QDir(b).filePath("X.IVD")}));
    EXPECT_EQ(f.error(), Error::NotAFile);

    // a file that opens but that the reader cannot use ends the search too
    const QString z = zt::tempFolder(), g = zt::tempFolder();
    zt::writeFile(z, "X.IVD", QByteArray("0\n").repeated(200));
    zt::writeFile(g, "X.IVD", zt::countingLines(200, 0));
    auto aboveZero = [](IntervalFile &h) { return h.anyValueAtLeast(1); };
    EXPECT_FALSE(f.openFirst({QDir(z).filePath("X.IVD"), QDir(g).filePath("X.IVD")}, aboveZero));
    EXPECT_EQ(f.error(), Error::Unusable);
    EXPECT_FALSE(f.isOpen());
    ASSERT_TRUE(f.openFirst({QDir(a).filePath("X.IVD"), QDir(g).filePath("X.IVD")}, aboveZero));
    EXPECT_EQ(f.path(), QDir(g).filePath("X.IVD"));
}

// The random start lands anywhere in the file, the same time of day at the
// same place; a millisecond later, or another program at the same time, at
// another place.
TEST_F(IntervalFileTest, TheRandomStartLandsAnywhereAndTheSameTimeAtTheSamePlace)
{
    const int n = 20000;
    IntervalFile f;
    ASSERT_TRUE(f.open(write(zt::countingLines(n, 0))));
    std::set<int> seen;
    std::vector<int> parts(10, 0);
    int sameSecond = 0;
    for (int s = 1; s <= 1000; ++s) {
        f.randomStart(36000 + s + 0.25);
        const int v = readN(f, 1).at(0);
        f.randomStart(36000 + s + 0.25);
        EXPECT_EQ(readN(f, 1).at(0), v);
        f.randomStart(36000 + s + 0.251); // a millisecond later
        sameSecond += readN(f, 1).at(0) == v;
        seen.insert(v);
        ++parts[static_cast<std::size_t>(v / (n / 10))];
    }
    EXPECT_LE(sameSecond, 2);
    EXPECT_GT(seen.size(), 960u);
    // the starts fill ten equal parts of the file evenly (chi-square with 9
    // degrees of freedom, 0.1 % point)
    double chi2 = 0;
    for (int p : parts)
        chi2 += (p - 100.0) * (p - 100.0) / 100.0;
    EXPECT_LT(chi2, 27.9);
    // before one second past midnight: the first value
    f.randomStart(0.5);
    EXPECT_EQ(readN(f, 1).at(0), 0);
}

// Two programs started in the same millisecond draw different numbers of
// their own, and read different stretches.
TEST_F(IntervalFileTest, ProgramsStartedTogetherReadApart)
{
    const QString p = write(zt::countingLines(20000, 0));
    std::set<int> starts;
    for (std::uint64_t program = 1; program <= 50; ++program) {
        zc::setRandomFixedSeed(true, program);
        IntervalFile f;
        ASSERT_TRUE(f.open(p));
        f.randomStart(40000.123);
        starts.insert(readN(f, 1).at(0));
    }
    EXPECT_GT(starts.size(), 45u);
}

TEST_F(IntervalFileTest, AtTheEndOfTheFileReadingGoesOnFromItsFirstValueWithoutReadingItAgain)
{
    zc::setTimeOfDay([] { return 50000.0; });
    const QString p = write(zt::countingLines(3000, 0));
    IntervalFile f;
    ASSERT_TRUE(f.open(p));
    EXPECT_EQ(readN(f, 3000).back(), 2999);
    EXPECT_EQ(f.restarts(), 0u);
    // the file changed on the disk: what was parsed is read on
    zt::writeFile(dir, "F.IVD", QByteArray("30000\n").repeated(3000));
    EXPECT_EQ(readN(f, 2), (std::vector<int>{0, 1}));
    EXPECT_EQ(f.restarts(), 1u);
    // each start again lands elsewhere
    std::set<int> places;
    for (int k = 0; k < 20; ++k) {
        ASSERT_TRUE(f.restart());
        places.insert(readN(f, 1).at(0));
    }
    EXPECT_GT(places.size(), 15u);
}

// Reading goes in runs of a fixed length, each from a new random place and
// on in the file's order, from the last value on to the first one.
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
    f.randomStart(43210.0);
    g.randomStart(43210.0);
    const int runs = 60, run = static_cast<int>(IntervalFile::RUN);
    const std::vector<int> a = readN(f, runs * run);
    ASSERT_EQ(a.size(), static_cast<std::size_t>(runs * run));
    EXPECT_EQ(readN(g, runs * run), a);
    std::vector<int> tenths(10, 0);
    int wrapped = 0;
    for (int r = 0; r < runs; ++r) {
        const int s = a[static_cast<std::size_t>(r * run)];
        ++tenths[static_cast<std::size_t>(s / 3000)];
        // each run goes on in order, from the last value to the first
        for (int i = 1; i < run; ++i) {
            const int x = a[static_cast<std::size_t>(r * run + i)], before = a[static_cast<std::size_t>(r * run + i - 1)];
            ASSERT_EQ(x, (before + 1) % 30000) << "run " << r << " read " << i;
            wrapped += x == 0;
        }
        // and the next run starts elsewhere
        if (r + 1 < runs) {
            EXPECT_NE(a[static_cast<std::size_t>((r + 1) * run)], (a[static_cast<std::size_t>(r * run + run - 1)] + 1) % 30000);
        }
    }
    EXPECT_GT(wrapped, 0);
    // the runs start anywhere: each tenth of the file holds some of them
    for (int n : tenths)
        EXPECT_GE(n, 1);
}

// Every value of the file is read equally often. A file sorted within its
// pieces shows any uneven reading at once (the values near the end of a
// piece are the largest), yet passes the checks of a generated file.
TEST_F(IntervalFileTest, EveryValueIsReadEquallyOften)
{
    // items of 8 bytes: 8192 values in each piece of 64 KB, sorted
    const std::size_t perPiece = 8192;
    std::vector<int> v = zt::exponentialValues(25 * static_cast<int>(perPiece), 77);
    QByteArray t;
    for (std::size_t b = 0; b < v.size(); b += perPiece)
        std::sort(v.begin() + static_cast<long>(b), v.begin() + static_cast<long>(b + perPiece));
    for (int x : v) {
        const QByteArray n = QByteArray::number(x);
        t += QByteArray(7 - n.size(), ' ') + n + '\n';
    }
    const QString p = write(t);
    double fileMean = 0;
    for (int x : v)
        fileMean += x;
    fileMean /= static_cast<double>(v.size());

    IntervalFile f;
    ASSERT_TRUE(f.open(p));
    f.randomStart(45000.5);
    // runs are independent: the standard error of the mean read comes from
    // the spread of the runs' means
    const int runs = 5000, run = static_cast<int>(IntervalFile::RUN);
    double sum = 0, sumRuns2 = 0;
    float x = 0;
    for (int r = 0; r < runs; ++r) {
        double s = 0;
        for (int i = 0; i < run; ++i) {
            ASSERT_TRUE(f.next(x));
            s += x;
        }
        sum += s;
        sumRuns2 += (s / run) * (s / run);
    }
    const double mean = sum / (static_cast<double>(runs) * run);
    const double sdRuns = std::sqrt(std::max(0.0, sumRuns2 / runs - mean * mean));
    const double se = sdRuns / std::sqrt(static_cast<double>(runs));
    EXPECT_NEAR(mean, fileMean, 4 * se);

    // The test can tell: reading each piece from a random place to its end
    // weighs a value by its place in the piece, and moves the mean by many
    // standard errors.
    double weighted = 0, weights = 0;
    for (std::size_t i = 0; i < v.size(); ++i) {
        const double w = static_cast<double>(i % perPiece) + 1;
        weighted += w * v[i];
        weights += w;
    }
    EXPECT_GT(std::abs(weighted / weights - fileMean), 10 * se);
}

// A file read by parsing ahead on its own thread gives the same values, in
// the same places, as one parsed as reading reaches it.
TEST_F(IntervalFileTest, ParsingAheadChangesNothingThatIsRead)
{
    const QString p = write(zt::valueLines(zt::exponentialValues(300000, 5)));
    std::vector<float> read[2];
    for (int ahead = 0; ahead < 2; ++ahead) {
        IntervalFile::setParseAhead(ahead == 1);
        IntervalFile f;
        ASSERT_TRUE(f.open(p));
        EXPECT_FALSE(ahead == 0 && f.fullyParsed());
        f.randomStart(61234.5);
        read[ahead] = readF(f, 100000);
        if (ahead == 1) {
            EXPECT_TRUE(parsedInTime(f));
        }
    }
    IntervalFile::setParseAhead(true);
    EXPECT_EQ(read[0], read[1]);
    // closed while the thread parses: it stops
    IntervalFile g;
    ASSERT_TRUE(g.open(p));
    g.close();
    EXPECT_FALSE(g.isOpen());
}

// A file opened not to parse ahead is parsed only as reading reaches it, with
// the tests' switch on; read, it gives the same values as one parsed ahead.
TEST_F(IntervalFileTest, AFileOpenedNotToParseAheadIsParsedAsItIsRead)
{
    const QString p = write(zt::valueLines(zt::exponentialValues(300000, 5)));
    IntervalFile ahead, notAhead;
    notAhead.setParsingAhead(false);
    EXPECT_TRUE(ahead.parsingAhead());
    EXPECT_FALSE(notAhead.parsingAhead());
    ASSERT_TRUE(ahead.open(p));
    ASSERT_TRUE(notAhead.open(p));
    EXPECT_TRUE(parsedInTime(ahead));
    EXPECT_FALSE(notAhead.fullyParsed());
    ahead.randomStart(61234.5);
    notAhead.randomStart(61234.5);
    EXPECT_EQ(readF(notAhead, 100000), readF(ahead, 100000));
}

// The parsed values given back to the system, reading goes on with the same
// values in the same places: from random places, and in order past the
// file's end back to its first value (here after a blank head longer than a
// piece of text).
TEST_F(IntervalFileTest, ReleasedValuesAreReadTheSameWhenReadingReachesThemAgain)
{
    const QString p = write(QByteArray(70000, ' ') + zt::valueLines(zt::exponentialValues(300000, 9)));
    for (const bool inOrder : {false, true}) {
        IntervalFile kept, released;
        for (IntervalFile *f : {&kept, &released}) {
            f->setParsingAhead(false);
            ASSERT_TRUE(f->open(p));
            f->setReadInOrder(inOrder);
            if (!inOrder)
                f->randomStart(45678.9);
        }
        const int n = inOrder ? 200000 : 100000;
        std::vector<float> a = readF(kept, n), b = readF(released, n);
        released.releaseParsed();
        EXPECT_FALSE(released.fullyParsed());
        const std::vector<float> a2 = readF(kept, 250000), b2 = readF(released, 250000);
        a.insert(a.end(), a2.begin(), a2.end());
        b.insert(b.end(), b2.begin(), b2.end());
        EXPECT_EQ(a, b) << (inOrder ? "in order" : "random places");
        released.releaseParsed();
        released.releaseParsed(); // twice, then closed: nothing breaks
        released.close();
        released.releaseParsed();
    }
}

// A reader that asks for tenths keeps them (to the nearest tenth, a half to
// the even one); values above 6553.4 keep theirs as well.
TEST_F(IntervalFileTest, TenthsAreKeptForAReaderThatAsksForThem)
{
    const QByteArray t = "12.25 7 3.05 250.3 0.04 32767 7000.5 0.1 +1e2 12.5\n" + zt::countingLines(100, 0);
    IntervalFile tenths(IntervalFile::Precision::Tenths), whole;
    ASSERT_TRUE(tenths.open(write(t)));
    ASSERT_TRUE(whole.open(write(t, "G.IVD")));
    EXPECT_EQ(readF(tenths, 11), (std::vector<float>{12.2f, 7, 3.0f, 250.3f, 0, 32767, 7000.5f, 0.1f, 100, 12.5f, 0}));
    EXPECT_EQ(readF(whole, 11), (std::vector<float>{12, 7, 3, 250, 0, 32767, 7000, 0, 100, 12, 0}));
    // the same values in a piece of their own, all below 6553.5
    IntervalFile small(IntervalFile::Precision::Tenths);
    ASSERT_TRUE(small.open(write("6553.4 0.7\n" + zt::countingLines(100, 0), "H.IVD")));
    EXPECT_EQ(readF(small, 2), (std::vector<float>{6553.4f, 0.7f}));
    EXPECT_TRUE(small.anyValueAtLeast(6553.4));
    EXPECT_FALSE(small.anyValueAtLeast(6553.5));
    // an item with more than a tenth's precision that rounds past 32767 is no value
    IntervalFile over(IntervalFile::Precision::Tenths);
    ASSERT_TRUE(over.open(write(zt::countingLines(150, 0) + "32767.06\n" + zt::countingLines(150, 1000), "I.IVD")));
    EXPECT_EQ(readN(over, 151).back(), 0);
}

TEST_F(IntervalFileTest, TheFileGoneWhenReadingStartsAgainIsAFailure)
{
    const QString p = write(zt::countingLines(100, 0));
    IntervalFile f;
    ASSERT_TRUE(f.open(p));
    EXPECT_EQ(readN(f, 100).size(), 100u);
    QFile::remove(p);
    float v;
    EXPECT_FALSE(f.next(v));
    EXPECT_EQ(f.error(), Error::Gone);
    EXPECT_FALSE(f.isOpen());
    EXPECT_FALSE(f.restart());
}

// A file of mostly unreadable items: every read still ends with a value.
TEST_F(IntervalFileTest, MostlyUnreadableFileStillGivesValues)
{
    QByteArray t = zt::countingLines(100, 500);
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
    // past the file's end, its first unreadable item, a value does not count
    ASSERT_TRUE(f.open(write(QByteArray("0\n3\n").repeated(100000) + "x\n9\n")));
    EXPECT_TRUE(f.anyValueAtLeast(3));
    EXPECT_FALSE(f.anyValueAtLeast(9));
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
    float v = 0;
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
        QByteArray t = zt::countingLines(200, 0);
        t += QByteArray(edge - t.size() - before, ' ');
        t += QByteArray(100, '7') + "\n"; // 100 digits: no value
        t += zt::countingLines(200, 1000);
        IntervalFile f;
        f.setReadInOrder(true);
        ASSERT_TRUE(f.open(write(t)));
        EXPECT_EQ(readN(f, 200).back(), 199);
        float v;
        ASSERT_TRUE(f.next(v));
        EXPECT_EQ(f.restarts(), 1u);
    }
    for (int cut : {1, 2, 3, 4, 5}) {
        SCOPED_TRACE(cut);
        QByteArray t = zt::countingLines(200, 0);
        t += QByteArray(edge - t.size() - cut, ' ');
        t += "12345\n"; // its first `cut` digits in the first piece
        t += zt::countingLines(200, 1000);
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

// The pieces before a random start are looked at as text, not parsed: an
// item that is no value lying across the edge of two pieces, or just before
// or after it, still ends the file, and an item that is a value, however
// written, does not.
TEST_F(IntervalFileTest, TheEndIsFoundAsTextAroundThePiecesEdges)
{
    const int edge = 2 * 64 * 1024; // the end of the second piece; the first is parsed by opening
    struct Case
    {
        const char *item;
        bool value;
    };
    for (const Case c : {Case{"1.2.3", false}, Case{".5", true}, Case{"5..", false}, Case{"32768", false},
                         Case{"-5", false}, Case{"abc", false}, Case{"\x01", false}, Case{"7-", false},
                         Case{"1e30", false}, Case{"12345", true}, Case{"1e3", true}, Case{"+8", true},
                         Case{"9999.9", true}, Case{"0.25", true}, Case{"1234.5", true}, Case{"12.5", true},
                         Case{"007", true}, Case{"1234..", false}, Case{"1234.5.6", false},
                         Case{"1234.5x", false}, Case{"1234.55", true}}) {
        const char *item = c.item;
        const bool value = c.value;
        SCOPED_TRACE(item);
        for (int at = edge - 8; at <= edge + 1; ++at) {
            SCOPED_TRACE(at);
            // values below 200, blanks, the item at `at`, then values of 9000 in three more pieces
            QByteArray t = zt::countingLines(200, 0);
            t += QByteArray(at - t.size() - 1, ' ') + '\n' + item + '\n';
            t += QByteArray("9000\n").repeated(3 * 64 * 1024 / 5);
            IntervalFile f;
            f.setParsingAhead(false);
            bool past = false;
            for (int s = 0; s < 4 && !past; ++s) {
                ASSERT_TRUE(f.open(write(t)));
                f.randomStart(30000 + 1000.7 * s);
                for (const int x : readN(f, 20))
                    past = past || x == 9000;
            }
            EXPECT_EQ(past, value);
        }
    }
}

TEST(GeneratedFiles, FourMillionExponentialIntervalsOfMean250)
{
    struct Generated
    {
        const char *name;
        IntervalFile::Precision precision;
    };
    for (const Generated g : {Generated{"ORVANE_12.IVD", IntervalFile::Precision::Whole},
                              Generated{"SOLBEQ_12.IVD", IntervalFile::Precision::Tenths},
                              Generated{"MIRTALE_12.IVD", IntervalFile::Precision::Whole}}) {
        const char *name = g.name;
        const bool tenths = g.precision == IntervalFile::Precision::Tenths;
        IntervalFile f(g.precision);
        f.setReadInOrder(true);
        ASSERT_TRUE(f.open(zt::suiteFile(name))) << name;
        // a value of at least 8 stands for an interval of at least 8 less
        // half a unit of what is kept
        const double half = tenths ? 0.05 : 0.5;
        double sum = 0, n = 0, atLeast8 = 0, above1000 = 0, whole = 0;
        float v;
        while (f.next(v) && f.restarts() == 0) {
            sum += v;
            n += 1;
            atLeast8 += v >= 8.0f;
            above1000 += v >= 1001.0f;
            whole += v == std::trunc(v);
        }
        EXPECT_GE(n, 4000000) << name;
        const double mean = sum / n;
        // standard deviation of the mean of n exponential values: 250 / sqrt(n)
        EXPECT_NEAR(mean, 250.0, 5 * 250.0 / std::sqrt(n)) << name;
        // exponential: P(x >= a) = e^(-a/250)
        const double p8 = std::exp(-(8 - half) / 250), p1000 = std::exp(-(1001 - half) / 250);
        EXPECT_NEAR(atLeast8 / n, p8, 5 * std::sqrt(p8 * (1 - p8) / n)) << name;
        EXPECT_NEAR(above1000 / n, p1000, 5 * std::sqrt(p1000 * (1 - p1000) / n)) << name;
        // to the tenth: one value in ten is whole
        if (tenths)
            EXPECT_NEAR(whole / n, 0.1, 5 * std::sqrt(0.09 / n)) << name;
        else
            EXPECT_EQ(whole, n) << name;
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
