// The look at a data file's text that vouches for a piece without parsing
// it: it must never vouch for text that holds an item that is no value (the
// reader would then read past the file's end), whatever the place of the
// item among the 16-byte lanes and 64-byte blocks the check works in; and
// its forms (64 bytes at a time, byte by byte) must agree, the one of
// machines without a gathering instruction included, in either byte order.
#include "IntervalText.h"

#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <random>
#include <string>
#include <vector>

namespace it = zc::intervaltext;

namespace {

using Bytes = std::vector<unsigned char>;

// Items that are values, items that are not, and bytes next to the ones the
// check takes ('/' and ':' beside the digits, '+' and '-' beside the comma,
// '\b' and '\x0e' beside the line ends, '!' beside the blank, bytes above
// 127, which are negative as signed bytes).
const std::vector<std::string> kItems = {
    "1.2.3", ".5", "5.", "5..", "..", ".", "12345", "99999", "32768", "32767", "40000", "1e3", "1E3", "+8",
    "-5", "-0", "abc", "x", std::string(1, '\x01'), std::string(1, '\0'), "7-", "9999.9", "9999.99", "0.25",
    "12.5", "1234.5", "1234.56", "12.34", "1.5.", "5.5.5", "007", "0", "1234", "3.0", "1/2", "1:2", "\b",
    "\x0e", "!", "\x7f", "\x80", "\xff", "1\xff", "inf", "nan", "0x10", "1 .5", "1. 5", "1,5", "1\t.5", "2.\n",
    "12.5x", "1234..", "1234.5.6", "1234.5x"};

// The text around the item: blanks, short values, four-digit values, values
// in tenths.
const std::vector<std::string> kBackgrounds = {" ", "7 ", "1234\n", "12.5\r\n", "3,"};

// Whether the parse of the items that start in t[0, lim), in text t[0, end)
// that ends there, finds only values, in units of 1 / scale.
bool parseFindsOnlyValues(const Bytes &t, std::size_t lim, int scale)
{
    std::vector<std::uint32_t> items(t.size() / 2 + 2);
    std::uint32_t values = 0, largest = 0;
    const std::uint32_t *const end =
        it::parseItems(t.data(), t.data(), t.data() + lim, t.data() + t.size(), false, scale, items.data(), values,
                       largest);
    for (const std::uint32_t *i = items.data(); i < end; ++i)
        if (*i == it::UNREADABLE)
            return false;
    return values == static_cast<std::uint32_t>(end - items.data());
}

const char *orderName(std::endian order)
{
    return order == std::endian::big ? "words loaded big-endian" : "words loaded little-endian";
}

std::string shown(const Bytes &t)
{
    std::string s;
    for (const unsigned char c : t)
        s += c >= 32 && c < 127 ? std::string(1, static_cast<char>(c)) : "\\x" + std::to_string(c);
    return s;
}

// Checks one text as the reader looks at a piece: the bytes up to lim + 8
// (blanks after them, to a multiple of 64), points checked before lim + 4,
// and the items that start before lim parsed in the whole text. Returns
// whether the check vouched for it.
bool checkOne(const Bytes &t, std::size_t lim)
{
    const std::size_t seen = std::min(lim + 8, t.size());
    Bytes w(t.begin(), t.begin() + static_cast<std::ptrdiff_t>(seen));
    w.resize((seen + 63) / 64 * 64, ' ');
    const std::size_t pointsBefore = lim + 4;
    const bool wide = it::plainText(w.data(), w.size(), pointsBefore);
    const bool bytes = it::plainTextByBytes(w.data(), w.size(), pointsBefore);
    EXPECT_EQ(wide, bytes) << "lim " << lim << " text \"" << shown(t) << "\"";
    for (const std::endian order : {std::endian::little, std::endian::big})
        EXPECT_EQ(it::plainTextGatheringWords(w.data(), w.size(), pointsBefore, order), bytes)
            << orderName(order) << " lim " << lim << " text \"" << shown(t) << "\"";
    if (wide) {
        EXPECT_TRUE(parseFindsOnlyValues(t, lim, 1)) << "lim " << lim << " text \"" << shown(t) << "\"";
        EXPECT_TRUE(parseFindsOnlyValues(t, lim, 10)) << "lim " << lim << " text \"" << shown(t) << "\"";
    }
    return wide;
}

} // namespace

// Each item of the table at every place of three blocks of 64 bytes (every
// lane and block edge, the text's start and end), set apart by blanks or
// run into the text around it.
TEST(IntervalText, TheCheckNeverVouchesForTextHoldingAnItemThatIsNoValue)
{
    constexpr std::size_t N = 192;
    int vouched = 0, cases = 0;
    for (const std::string &bg : kBackgrounds) {
        Bytes back(N);
        for (std::size_t i = 0; i < N; ++i)
            back[i] = static_cast<unsigned char>(bg[i % bg.size()]);
        for (const std::string &item : kItems) {
            SCOPED_TRACE("item \"" + item + "\" in \"" + bg + "\"");
            for (const bool apart : {true, false}) {
                for (std::size_t o = 0; o + item.size() <= N; ++o) {
                    Bytes t = back;
                    std::copy(item.begin(), item.end(), t.begin() + static_cast<std::ptrdiff_t>(o));
                    if (apart) {
                        if (o > 0)
                            t[o - 1] = ' ';
                        if (o + item.size() < N)
                            t[o + item.size()] = '\n';
                    }
                    // the whole text, and pieces ending inside it
                    for (const std::size_t lim : {N, std::size_t{100}, std::size_t{120}}) {
                        vouched += checkOne(t, lim);
                        ++cases;
                    }
                }
            }
        }
    }
    // the check vouches for much of the text that is plain
    EXPECT_GT(vouched, cases / 10);
}

// Items the check must vouch for, wherever they lie: otherwise every piece
// of a delivered file would be parsed to find its end.
TEST(IntervalText, TheCheckVouchesForValuesOfUpToFourDigitsAndATenth)
{
    for (const std::string item : {"0", "7", "1234", "9999", "0.5", "12.5", "9999.9", "3.0"}) {
        SCOPED_TRACE(item);
        for (std::size_t o = 0; o + item.size() <= 192; ++o) {
            Bytes t(192, ' ');
            std::copy(item.begin(), item.end(), t.begin() + static_cast<std::ptrdiff_t>(o));
            EXPECT_TRUE(it::plainText(t.data(), t.size(), t.size())) << o;
            EXPECT_TRUE(it::plainTextByBytes(t.data(), t.size(), t.size())) << o;
            for (const std::endian order : {std::endian::little, std::endian::big})
                EXPECT_TRUE(it::plainTextGatheringWords(t.data(), t.size(), t.size(), order))
                    << orderName(order) << " " << o;
        }
    }
}

// Text made of items, at random: values of up to four digits and a tenth
// set apart, sometimes with an item of the table among them, some bytes
// changed at random, or items of any length run together. Both forms agree,
// and when they vouch the parse finds only values, wherever the check stops
// looking at points.
TEST(IntervalText, BothFormsAgreeOnRandomText)
{
    std::mt19937 rng(20240611);
    const auto below = [&rng](std::size_t n) { return static_cast<std::size_t>(rng() % n); };
    const std::string seps = " ,\t\n\v\f\r";
    int vouched = 0;
    constexpr int TEXTS = 20000;
    for (int k = 0; k < TEXTS; ++k) {
        const std::size_t n = 64 * (1 + below(4));
        const std::size_t kind = below(4); // 0 plain, 1 an item of the table, 2 bytes changed, 3 run together
        Bytes t;
        while (t.size() < n) {
            for (std::size_t d = 1 + below(kind == 3 ? 6 : 4); d > 0; --d)
                t.push_back(static_cast<unsigned char>('0' + below(10)));
            if (below(3) == 0) {
                t.push_back('.');
                for (std::size_t d = kind == 3 ? below(3) : 1; d > 0; --d)
                    t.push_back(static_cast<unsigned char>('0' + below(10)));
            }
            if (kind != 3 || below(2) == 0)
                for (std::size_t s = 1 + below(2); s > 0; --s)
                    t.push_back(static_cast<unsigned char>(seps[below(seps.size())]));
        }
        t.resize(n);
        if (kind == 1) {
            const std::string &item = kItems[below(kItems.size())];
            const std::size_t o = below(n - item.size() + 1);
            std::copy(item.begin(), item.end(), t.begin() + static_cast<std::ptrdiff_t>(o));
        } else if (kind == 2) {
            for (std::size_t c = 1 + below(2); c > 0; --c)
                t[below(n)] = static_cast<unsigned char>(rng());
        }
        const std::size_t lim = below(n + 1);
        const std::size_t pointsBefore = lim + 4;
        const bool wide = it::plainText(t.data(), n, pointsBefore);
        ASSERT_EQ(wide, it::plainTextByBytes(t.data(), n, pointsBefore))
            << "text \"" << shown(t) << "\" points before " << pointsBefore;
        for (const std::endian order : {std::endian::little, std::endian::big})
            ASSERT_EQ(it::plainTextGatheringWords(t.data(), n, pointsBefore, order), wide)
                << orderName(order) << " text \"" << shown(t) << "\" points before " << pointsBefore;
        if (wide) {
            ++vouched;
            ASSERT_TRUE(parseFindsOnlyValues(t, lim, 1)) << shown(t);
            ASSERT_TRUE(parseFindsOnlyValues(t, lim, 10)) << shown(t);
        }
    }
    // plain text is a good share of it
    EXPECT_GT(vouched, TEXTS / 5);
}
