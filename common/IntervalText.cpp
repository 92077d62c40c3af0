#include "IntervalText.h"

#include "IntervalFile.h"

#include <algorithm>
#include <array>
#include <bit>
#include <charconv>
#include <cmath>
#include <cstring>
#include <system_error>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace zc::intervaltext {

namespace {

constexpr std::array<bool, 256> kSeparator = [] {
    std::array<bool, 256> t{};
    for (unsigned char c : {' ', '\n', '\r', '\t', ',', '\f', '\v'})
        t[c] = true;
    return t;
}();

bool isDigit(unsigned char c) { return c >= '0' && c <= '9'; }

// Sixteen bytes of text, compared all at once.
using Bytes16 = signed char __attribute__((vector_size(16)));

static_assert(std::endian::native == std::endian::little || std::endian::native == std::endian::big,
              "the text check gathers bytes from words of either byte order, not of a mixed one");

// The top bits of the 8 bytes of a word, bit k for the byte at address k
// (byte 0 first in memory). `Order` is the byte order the word was loaded
// in: on a little-endian machine byte 0 is the low end of the word, on a
// big-endian one its high end, and the word is turned round first.
template <std::endian Order>
unsigned topBits(std::uint64_t w)
{
    constexpr std::uint64_t HIGH = 0x8080808080808080ULL, GATHER = 0x0002040810204081ULL;
    if constexpr (Order == std::endian::big)
        w = __builtin_bswap64(w);
    // bit 8k + 7 (the top of byte k) to bit 56 + k
    return static_cast<unsigned>(((w & HIGH) * GATHER) >> 56);
}

// The words of a comparison's result as a machine of byte order `Order`
// loads them: the machine's own loads, turned round for the other order
// (what the tests run to check the other order's gathering).
template <std::endian Order>
void loadWords(Bytes16 v, std::uint64_t &lo, std::uint64_t &hi)
{
    std::memcpy(&lo, &v, 8);
    std::memcpy(&hi, reinterpret_cast<const char *>(&v) + 8, 8);
    if constexpr (Order != std::endian::native) {
        lo = __builtin_bswap64(lo);
        hi = __builtin_bswap64(hi);
    }
}

// The bytes of a comparison's result that are set, one bit each, bit k for
// byte k, gathered from two words loaded in byte order `Order`.
template <std::endian Order>
unsigned bitsOfWords(Bytes16 v)
{
    std::uint64_t lo, hi;
    loadWords<Order>(v, lo, hi);
    return topBits<Order>(lo) | topBits<Order>(hi) << 8;
}

// The same, in one instruction where there is one for it.
unsigned bitsOf(Bytes16 v)
{
#if defined(__SSE2__)
    return static_cast<unsigned>(_mm_movemask_epi8(reinterpret_cast<__m128i>(v)));
#else
    return bitsOfWords<std::endian::native>(v);
#endif
}

} // namespace

bool isSeparator(unsigned char c) { return kSeparator[c]; }

long itemValue(const char *p, const char *e, int scale)
{
    if (p < e && *p == '+')
        ++p;
    double d = 0;
    const auto r = std::from_chars(p, e, d, std::chars_format::general);
    if (r.ec != std::errc() || r.ptr != e)
        return -1;
    if (!(d >= 0.0 && d <= IntervalFile::MAX_VALUE)) // also refuses nan
        return -1;
    const double w = std::nearbyint(d * scale);
    if (w > static_cast<double>(IntervalFile::MAX_VALUE) * scale)
        return -1;
    return static_cast<long>(w);
}

std::uint32_t *parseItems(const unsigned char *base, const unsigned char *q, const unsigned char *lim,
                          const unsigned char *end, bool more, int scale, std::uint32_t *out,
                          std::uint32_t &values, std::uint32_t &largest)
{
    const bool tenths = scale == 10;
    const std::uint32_t most = static_cast<std::uint32_t>(IntervalFile::MAX_VALUE) * static_cast<std::uint32_t>(scale);
    values = largest = 0;

    // An item begun in the text before.
    if (q > base && q < lim && !kSeparator[q[-1]])
        while (q < lim && !kSeparator[*q])
            ++q;

    bool lastUnreadable = false;
    while (q < lim) {
        if (kSeparator[*q]) {
            ++q;
            continue;
        }
        const unsigned char *const s = q;
        // The usual item: one to five digits, in tenths perhaps a point and
        // one digit, then a separator or the end.
        unsigned v = 0;
        unsigned d;
        while (q < end && (d = static_cast<unsigned>(*q) - unsigned('0')) <= 9 && q - s < 6) {
            v = v * 10 + d;
            ++q;
        }
        long value = -1;
        bool usual = q - s <= 5 && q > s;
        if (usual && tenths) {
            v *= 10;
            if (q + 1 < end && *q == '.' && (d = static_cast<unsigned>(q[1]) - unsigned('0')) <= 9) {
                v += d;
                q += 2;
            }
        }
        if (usual && (q == end ? !more : kSeparator[*q])) {
            value = v <= most ? static_cast<long>(v) : -1;
        } else {
            // Any other way of writing it, or no value.
            while (q < end && !kSeparator[*q])
                ++q;
            const bool cut = q == end && more; // ran past what was read: too long
            if (!cut && static_cast<std::size_t>(q - s) <= LONGEST_ITEM)
                value = itemValue(reinterpret_cast<const char *>(s), reinterpret_cast<const char *>(q), scale);
        }
        if (value >= 0) {
            *out++ = static_cast<std::uint32_t>(value);
            largest = std::max(largest, static_cast<std::uint32_t>(value));
            ++values;
            lastUnreadable = false;
        } else if (!lastUnreadable) {
            *out++ = UNREADABLE; // one mark for a run of unreadable items
            lastUnreadable = true;
        }
    }
    return out;
}

// 64 bytes at a time: a mask of each kind of byte (bit i for byte i), and
// the rule on the masks, shifted to see the bytes before. Over the pieces of
// ORVANE_12.IVD (14.6 MB) it took 2.4 to 4.6 ms, the same rule byte by byte
// (plainTextByBytes) 26 to 29 ms (8.8 to 10.7 times as long) and the parse
// of the pieces 34 to 50 ms (10.9 to 13.1 times); over SOLBEQ_12.IVD
// (22.6 MB, a point in every item) 3.8 to 6.1 ms, 35 to 43 ms (8.4 to 9.3
// times) and 35 to 44 ms (8.0 to 8.9 times), on a machine shared with builds
// (bench_interval_file TextCheckBytesOverVector and ParseOverTextCheck,
// their ratios bytes/vector and parse/vector; medians of three runs of five
// repetitions, load 10 to 15 on 8 cores). A byte loop on a table of
// the kinds of bytes, without a branch for each, was no faster than
// plainTextByBytes.
namespace {

// plainText with the given gathering of a comparison's bytes into bits.
template <unsigned (*Bits)(Bytes16)>
bool plainTextWith(const unsigned char *t, std::size_t n, std::size_t pointsBefore)
{
    // Masks of the block before (bit i for its byte i): separators before
    // the text.
    std::uint64_t digitsBefore = 0, pointsBack = 0, bad = 0;
    const auto check = [&](std::uint64_t d, std::uint64_t s, std::uint64_t p) {
        // bit i: byte i - k, from the block before where it lies there
        const auto back = [](std::uint64_t v, std::uint64_t before, int k) { return v << k | before >> (64 - k); };
        bad |= d & back(d, digitsBefore, 1) & back(d, digitsBefore, 2) & back(d, digitsBefore, 3) &
               back(d, digitsBefore, 4);
        // a point two bytes back: a digit before it, a digit after it, then the item ends
        bad |= back(p, pointsBack, 2) & ~(back(d, digitsBefore, 3) & back(d, digitsBefore, 1) & s);
        digitsBefore = d;
        pointsBack = p;
    };
    for (std::size_t o = 0; o < n; o += 64) {
        std::uint64_t d = 0, s = 0, p = 0;
        Bytes16 other = {};
        for (int j = 0; j < 4; ++j) {
            Bytes16 x;
            std::memcpy(&x, t + o + 16 * static_cast<std::size_t>(j), 16);
            const Bytes16 digit = (x >= '0') & (x <= '9');
            const Bytes16 separator = (x == ' ') | (x == ',') | ((x >= '\t') & (x <= '\r'));
            const Bytes16 point = x == '.';
            other |= ~(digit | separator | point);
            d |= std::uint64_t{Bits(digit)} << (16 * j);
            s |= std::uint64_t{Bits(separator)} << (16 * j);
            p |= std::uint64_t{Bits(point)} << (16 * j);
        }
        bad |= Bits(other);
        if (pointsBefore < o + 64)
            p &= pointsBefore <= o ? 0 : ~0ULL >> (64 - (pointsBefore - o));
        check(d, s, p);
    }
    check(0, ~0ULL, 0); // after the text: separators
    return bad == 0;
}

} // namespace

bool plainText(const unsigned char *t, std::size_t n, std::size_t pointsBefore)
{
    return plainTextWith<bitsOf>(t, n, pointsBefore);
}

bool plainTextGatheringWords(const unsigned char *t, std::size_t n, std::size_t pointsBefore, std::endian order)
{
    return order == std::endian::big ? plainTextWith<bitsOfWords<std::endian::big>>(t, n, pointsBefore)
                                     : plainTextWith<bitsOfWords<std::endian::little>>(t, n, pointsBefore);
}

bool plainTextByBytes(const unsigned char *t, std::size_t n, std::size_t pointsBefore)
{
    int digits = 0; // digits in a row up to this byte
    for (std::size_t i = 0; i < n; ++i) {
        const unsigned char c = t[i];
        if (isDigit(c)) {
            if (++digits == 5)
                return false;
            continue;
        }
        digits = 0;
        if (c == '.') {
            if (i >= pointsBefore)
                continue;
            const bool digitBefore = i >= 1 && isDigit(t[i - 1]);
            const bool digitAfter = i + 1 < n && isDigit(t[i + 1]);
            const bool endsAfter = i + 2 >= n || kSeparator[t[i + 2]];
            if (!(digitBefore && digitAfter && endsAfter))
                return false;
        } else if (!kSeparator[c]) {
            return false;
        }
    }
    return true;
}

} // namespace zc::intervaltext
