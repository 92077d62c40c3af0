#include "IntervalFile.h"
#include "TestSupport.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <cmath>

using zc::IntervalFile;

TEST(IntervalFile, RandomStartSkipsTheWholeSecondsOfTheReducedTime)
{
    EXPECT_EQ(IntervalFile::randomStartCount(45.6f), 45);
    EXPECT_EQ(IntervalFile::randomStartCount(145.6f), 45);
    EXPECT_EQ(IntervalFile::randomStartCount(100.0f), 100);
    EXPECT_EQ(IntervalFile::randomStartCount(3600.0f), 100);
    EXPECT_EQ(IntervalFile::randomStartCount(3600.5f), 0);
    EXPECT_EQ(IntervalFile::randomStartCount(0.0f), 0);
}

TEST(IntervalFile, ReadsNumbersAndStartsAgainAtTheEnd)
{
    QString dir = zt::tempFolder();
    QString p = zt::writeFile(dir, "A.IVD", "12\n 7, 3\r\n250\n");
    IntervalFile f;
    ASSERT_TRUE(f.open(p));
    EXPECT_EQ(f.readableCount(), 4u);
    EXPECT_EQ(f.largestValue(), 250.0f);
    float v = 0;
    for (float want : {12.f, 7.f, 3.f, 250.f, 12.f, 7.f}) {
        ASSERT_TRUE(f.readNext(v));
        EXPECT_EQ(v, want);
    }
}

TEST(IntervalFile, BadFilesNeverLoopForever)
{
    QString dir = zt::tempFolder();
    IntervalFile f;
    EXPECT_FALSE(f.open(dir + "/missing.IVD"));
    EXPECT_FALSE(f.open(dir)); // a folder is no file

    ASSERT_TRUE(f.open(zt::writeFile(dir, "E.IVD", "")));
    float v;
    EXPECT_FALSE(f.readNext(v));

    ASSERT_TRUE(f.open(zt::writeFile(dir, "W.IVD", "deux\ntrois\n")));
    EXPECT_EQ(f.readableCount(), 0u);
    EXPECT_FALSE(f.readNext(v));

    // a word after some values reads as the end of the file
    ASSERT_TRUE(f.open(zt::writeFile(dir, "M.IVD", "5\n6\nx\n9\n")));
    EXPECT_EQ(f.readableCount(), 2u);
    ASSERT_TRUE(f.readNext(v));
    ASSERT_TRUE(f.readNext(v));
    ASSERT_TRUE(f.readNext(v));
    EXPECT_EQ(v, 5.0f);

    // out of range for a 16-bit read
    ASSERT_TRUE(f.open(zt::writeFile(dir, "R.IVD", "70000\n")));
    std::int16_t i;
    EXPECT_FALSE(f.readInt16(i));
}

TEST(IntervalFile, ReopenFailsWhenTheFileIsGone)
{
    QString dir = zt::tempFolder();
    QString p = zt::writeFile(dir, "G.IVD", "1\n");
    IntervalFile f;
    ASSERT_TRUE(f.open(p));
    float v;
    ASSERT_TRUE(f.readNext(v));
    QFile::remove(p);
    EXPECT_FALSE(f.readNext(v));
}

TEST(IntervalFile, CandidatesFollowTheFolderOrder)
{
    zc::IntervalFile::setCandidateFolders({"/a", "/b"});
    QStringList c = IntervalFile::candidates("ORVANE_12.IVD");
    ASSERT_EQ(c.size(), 2);
    EXPECT_EQ(c[0], "/a/ORVANE_12.IVD");
    EXPECT_EQ(c[1], "/b/ORVANE_12.IVD");
    zc::IntervalFile::setCandidateFolders({});
    EXPECT_TRUE(IntervalFile::candidates("X.IVD").first().startsWith(QDir::currentPath()));
}

TEST(GeneratedFiles, ExponentialIntervalsOfMean250)
{
    for (const char *name : {"ORVANE_12.IVD", "SOLBEQ_12.IVD", "MIRTALE_12.IVD"}) {
        IntervalFile f;
        ASSERT_TRUE(f.open(zt::suiteFile(name))) << name;
        ASSERT_GE(f.readableCount(), 1000000u);
        double sum = 0, n = 0, atLeast8 = 0;
        float v;
        bool inRange = true;
        while (f.readSingle(v)) {
            sum += v;
            n += 1;
            atLeast8 += v >= 8;
            inRange = inRange && v >= 0 && v <= 32767 && v == std::floor(v);
        }
        EXPECT_TRUE(inRange);
        double mean = sum / n;
        // standard deviation of the mean of n exponential values: 250 / sqrt(n)
        EXPECT_NEAR(mean, 250.0, 5 * 250.0 / std::sqrt(n)) << name;
        EXPECT_GT(atLeast8 / n, 0.95);
    }
}
