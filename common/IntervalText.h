// The text of an interval data file, item by item (inside the shared layer:
// IntervalFile reads its pieces with these; the tests and the bench call
// them on text of their own). Items are separated by blanks, line ends and
// commas (' ', ',', '\t', '\n', '\v', '\f', '\r'); an item is a value when it
// is a finite number from 0 to IntervalFile::MAX_VALUE written in any way
// (sign '+', leading zeros, fraction, exponent).
#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>

namespace zc::intervaltext {

// An item longer than this is no value (no way of writing 0..32767 needs it).
constexpr std::size_t LONGEST_ITEM = 64;

// The mark of a run of unreadable items among parsed items.
constexpr std::uint32_t UNREADABLE = 0xFFFFFFFF;

bool isSeparator(unsigned char c);

// The value of item [p, e) in units of 1 / scale, to the nearest unit (a
// half to the even one), or -1 when it is no value from 0 to 32767.
long itemValue(const char *p, const char *e, int scale);

// The items that start in [q, lim) of text [base, end), in units of
// 1 / scale (1 or 10), written to out (room for (lim - q) / 2 + 1 items):
// each value, and one UNREADABLE for each run of items that are not values.
// An item running through the byte before q (when q > base) is the text
// before's and is skipped; the item running on past lim is read to its end.
// `more`: the text goes on past end, so that an item reaching end is cut (no
// value). Returns the end of what was written; `values` counts the values
// and `largest` is the largest one.
std::uint32_t *parseItems(const unsigned char *base, const unsigned char *q, const unsigned char *lim,
                          const unsigned char *end, bool more, int scale, std::uint32_t *out,
                          std::uint32_t &values, std::uint32_t &largest);

// Whether text t[0, n) (n a multiple of 64) is surely made of values only,
// from its bytes alone: nothing but digits, separators and points, never
// five digits in a row, and each point before `pointsBefore` between a digit
// and one last digit that ends its item (the text is taken as preceded and
// followed by separators). Such items are values from 0 to 9999.9, whole or
// in tenths. Other text gives false even where it holds only values ("+8",
// "007", "1e3", "12.25"): its parse tells. Nothing is kept. 64 bytes at a
// time, seven to nine times as fast as byte by byte (see the .cpp).
bool plainText(const unsigned char *t, std::size_t n, std::size_t pointsBefore);

// The same rule, byte by byte: what plainText is checked against.
bool plainTextByBytes(const unsigned char *t, std::size_t n, std::size_t pointsBefore);

// plainText as a machine without a gathering instruction (SSE2's movemask)
// runs it: the bytes of each comparison gathered into bits from 64-bit
// words, loaded as a machine of byte order `order` loads them (the other
// order is the machine's own loads turned round). The tests run it for
// both orders, whatever machine they run on.
bool plainTextGatheringWords(const unsigned char *t, std::size_t n, std::size_t pointsBefore, std::endian order);

} // namespace zc::intervaltext
