// Where the interval data file's parsed items lie in memory: the store's
// pages, large and small, as the system maps them.
#include "IntervalFile.h"
#include "TestSupport.h"

#include <gtest/gtest.h>

#include <QFile>
#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include <sys/mman.h>

using zc::IntervalFile;

namespace {

class IntervalStoreTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        zt::resetEnvironment();
        dir = zt::tempFolder();
    }
    QString write(const QByteArray &content, const QString &name) { return zt::writeFile(dir, name, content); }
    QString dir;
};

// A mapping of this process as /proc/self/smaps lists it: its bounds,
// whether large pages were asked for it (VmFlags "hg") and how much of it
// lies in large pages now (AnonHugePages, in kB).
struct Mapping
{
    std::uintptr_t begin = 0, end = 0;
    bool largeAsked = false;
    long largeKb = 0;
};

std::vector<Mapping> mappingsWithin(std::uintptr_t from, std::uintptr_t to)
{
    std::vector<Mapping> out;
    QFile smaps(QStringLiteral("/proc/self/smaps"));
    if (!smaps.open(QIODevice::ReadOnly | QIODevice::Text))
        return out;
    Mapping m;
    bool inside = false;
    for (const QByteArray &line : smaps.readAll().split('\n')) {
        const int dash = line.indexOf('-');
        const int blank = line.indexOf(' ');
        if (dash > 0 && blank > dash && line[blank - 1] != ':') {
            // a mapping's first line: begin-end perms offset dev inode [name]
            if (inside)
                out.push_back(m);
            m = Mapping{};
            bool ok1 = false, ok2 = false;
            m.begin = static_cast<std::uintptr_t>(line.left(dash).toULongLong(&ok1, 16));
            m.end = static_cast<std::uintptr_t>(line.mid(dash + 1, blank - dash - 1).toULongLong(&ok2, 16));
            inside = ok1 && ok2 && m.begin < to && m.end > from;
        } else if (line.startsWith("VmFlags:")) {
            m.largeAsked = line.mid(8).split(' ').contains("hg");
        } else if (line.startsWith("AnonHugePages:")) {
            m.largeKb = line.mid(14).trimmed().split(' ').front().toLong();
        }
    }
    if (inside)
        out.push_back(m);
    return out;
}

// What the system does with large pages: "always", "madvise" or "never"
// (the choice in brackets), empty where it has none.
std::string largePagesMode()
{
    QFile f(QStringLiteral("/sys/kernel/mm/transparent_hugepage/enabled"));
    if (!f.open(QIODevice::ReadOnly))
        return {};
    const QByteArray all = f.readAll();
    const int a = all.indexOf('['), b = all.indexOf(']');
    return a >= 0 && b > a ? all.mid(a + 1, b - a - 1).toStdString() : std::string();
}

} // namespace

// The store of a file's parsed items, once the whole file is parsed: large
// pages are asked for over the whole large pages that 15/16 of the file's
// items fill, and over nothing more: the rest of the store, where the last
// items and the room reserved beyond them lie, is in small pages. Files of
// lines of five bytes, whose first piece tells the whole file's number of
// items; the counts put 15/16 of the items well inside a large page. What
// was asked is read in the mappings' flags, whatever the system then does
// with it (large pages always, on request or never); where it gives them on
// request only, the rest of the store holds none.
TEST_F(IntervalStoreTest, IsInLargePagesAsFarAs15SixteenthsOfTheItems)
{
#ifndef MADV_HUGEPAGE
    GTEST_SKIP() << "no large pages to ask for on this system";
#else
    const std::string mode = largePagesMode();
    if (mode.empty())
        GTEST_SKIP() << "no large pages on this system";
    constexpr std::uintptr_t LARGE = std::uintptr_t{2} << 20;
    const struct {
        int items;
        std::uintptr_t largePages; // 15/16 of the items, 2 bytes each
    } cases[] = {
        {1000000, 0}, // 1.88 MB
        {1200000, 1}, // 2.25 MB
        {2500000, 2}, // 4.69 MB
        {4000000, 3}, // 7.50 MB: the delivered files
    };
    IntervalFile::setParseAhead(false);
    for (const auto &c : cases) {
        SCOPED_TRACE(std::to_string(c.items) + " items");
        QByteArray text;
        text.reserve(c.items * 5);
        for (int i = 0; i < c.items; ++i)
            text += QByteArray::number(1000 + (i * 7919LL) % 9000) + '\n';
        const QString p = write(text, QStringLiteral("S%1.IVD").arg(c.items));
        IntervalFile f;
        ASSERT_TRUE(f.open(p));
        EXPECT_FALSE(f.anyValueAtLeast(20000)); // parses the whole file
        ASSERT_TRUE(f.fullyParsed());
        const auto at = reinterpret_cast<std::uintptr_t>(f.storeAddress());
        ASSERT_NE(at, 0u) << "no store";
        ASSERT_EQ(at % LARGE, 0u);
        const std::uintptr_t end = at + f.storeLength();
        const std::uintptr_t asked = at + c.largePages * LARGE;
        ASSERT_GT(end, at + 2 * static_cast<std::uintptr_t>(c.items)) << "the items do not fit in the store";
        const std::vector<Mapping> maps = mappingsWithin(at, end);
        ASSERT_FALSE(maps.empty());
        // the whole store mapped, and asked in large pages exactly over [at, asked)
        std::uintptr_t covered = at;
        for (const Mapping &m : maps) {
            EXPECT_LE(m.begin, covered) << "a hole in the store";
            covered = std::max(covered, m.end);
            const std::uintptr_t b = std::max(m.begin, at), e = std::min(m.end, end);
            if (m.largeAsked) {
                EXPECT_LE(e, asked) << "large pages asked up to " << (e - at) / 1024 << " kB into the store, not "
                                    << (asked - at) / 1024;
            } else {
                EXPECT_GE(b, asked) << "small pages from " << (b - at) / 1024 << " kB into the store, not "
                                    << (asked - at) / 1024;
                if (mode != "always") {
                    EXPECT_EQ(m.largeKb, 0) << "large pages not asked for";
                }
            }
        }
        EXPECT_GE(covered, end) << "the store's end not mapped";
    }
    IntervalFile::setParseAhead(true);
#endif
}
