#include "IntervalFile.h"

#include "Program.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <array>
#include <charconv>
#include <cmath>
#include <cstring>

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#ifndef ZELPHIA2_INSTALLED_ROOT
#define ZELPHIA2_INSTALLED_ROOT ""
#endif

namespace zc {

namespace {

QStringList g_folders;

// Items are separated by blanks, line ends and commas.
constexpr std::array<bool, 256> kSeparator = [] {
    std::array<bool, 256> t{};
    for (unsigned char c : {' ', '\n', '\r', '\t', ',', '\f', '\v'})
        t[c] = true;
    return t;
}();

// An item longer than this is no value (no way of writing 0..32767 needs it).
constexpr std::int64_t LONGEST_ITEM = 64;

// The value of one item, or -1 when it is not a value.
int itemValue(const char *p, const char *e)
{
    const std::size_t n = static_cast<std::size_t>(e - p);
    // The usual item: one to five digits.
    if (n <= 5) {
        int v = 0;
        std::size_t i = 0;
        for (; i < n; ++i) {
            const unsigned d = static_cast<unsigned char>(p[i]) - unsigned('0');
            if (d > 9)
                break;
            v = v * 10 + static_cast<int>(d);
        }
        if (i == n)
            return v <= IntervalFile::MAX_VALUE ? v : -1;
    }
    // Any other way of writing a number: sign, leading zeros, fraction, exponent.
    if (*p == '+')
        ++p;
    double d = 0;
    const auto r = std::from_chars(p, e, d, std::chars_format::general);
    if (r.ec != std::errc() || r.ptr != e)
        return -1;
    if (!(d >= 0.0 && d <= IntervalFile::MAX_VALUE)) // also refuses nan
        return -1;
    const double w = std::nearbyint(d);
    if (w > IntervalFile::MAX_VALUE)
        return -1;
    return static_cast<int>(w);
}

// Reads up to n bytes at offset; fewer when the file has shrunk.
std::int64_t readAt(int fd, char *buf, std::int64_t n, std::int64_t offset)
{
    std::int64_t got = 0;
    while (got < n) {
        const ssize_t r = ::pread(fd, buf + got, static_cast<std::size_t>(n - got), static_cast<off_t>(offset + got));
        if (r < 0 && errno == EINTR)
            continue;
        if (r <= 0)
            break;
        got += r;
    }
    return got;
}

// A 64-bit mixing function (the finalizer of splitmix64): a bijection that
// spreads neighbouring inputs over the whole range, and keeps 0 at 0.
std::uint64_t mix(std::uint64_t z)
{
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
    return z ^ (z >> 31);
}

} // namespace

IntervalFile::~IntervalFile() { close(); }

void IntervalFile::close()
{
    if (fd_ >= 0)
        ::close(fd_);
    fd_ = -1;
    path_.clear();
    pieces_.clear();
    pieces_.shrink_to_fit();
    parsedCount_ = 0;
    largest_ = -1;
    piece_ = 0;
    cur_ = end_ = nullptr;
    firstPiece_ = firstIndex_ = 0;
    turns_ = 0;
    seconds_ = 0;
    begin_ = size_ = 0;
}

bool IntervalFile::open(const QString &path)
{
    close();
    error_ = Error::NotFound;
    if (path.isEmpty())
        return false;
    // Without blocking: a named pipe would otherwise wait for a writer.
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0)
        return false;
    struct stat st;
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        error_ = Error::NotAFile;
        return false;
    }
    if (st.st_size > MAX_BYTES) {
        ::close(fd);
        error_ = Error::TooLarge;
        return false;
    }
    fd_ = fd;
    path_ = path;
    size_ = st.st_size;
    begin_ = 0;
    unsigned char bom[3];
    if (readAt(fd_, reinterpret_cast<char *>(bom), 3, 0) == 3 && bom[0] == 0xEF && bom[1] == 0xBB && bom[2] == 0xBF)
        begin_ = 3;
    const std::int64_t text = size_ - begin_;
    pieces_.resize(static_cast<std::size_t>((text + CHUNK - 1) / CHUNK));

    // Parse as far as the first MIN_VALUES values: the file can serve.
    std::size_t values = 0;
    bool first = false;
    for (std::size_t k = 0; k < pieces_.size() && values < MIN_VALUES; ++k) {
        const Piece &p = piece(k);
        for (std::size_t i = 0; i < p.v.size(); ++i) {
            if (p.v[i] < 0)
                continue;
            if (!first) {
                first = true;
                firstPiece_ = k;
                firstIndex_ = i;
            }
            ++values;
        }
    }
    if (values < MIN_VALUES) {
        close();
        error_ = Error::TooFewValues;
        return false;
    }
    error_ = Error::None;
    place(firstPiece_, firstIndex_);
    return true;
}

bool IntervalFile::openFirst(const QStringList &candidates)
{
    for (const QString &c : candidates)
        if (open(c))
            return true;
    if (candidates.isEmpty())
        error_ = Error::NotFound;
    return false;
}

IntervalFile::Piece &IntervalFile::piece(std::size_t k)
{
    if (!pieces_[k].parsed)
        parsePiece(k);
    return pieces_[k];
}

// Piece k holds the items that start in its bytes [a, b); the item running
// on past b is read to its end (it is short, or it is no value), and an item
// begun before a belongs to the piece before.
void IntervalFile::parsePiece(std::size_t k)
{
    Piece &p = pieces_[k];
    p.parsed = true;
    ++parsedCount_;
    const std::int64_t a = begin_ + static_cast<std::int64_t>(k) * CHUNK;
    const std::int64_t b = std::min(a + CHUNK, size_);
    const std::int64_t from = a > begin_ ? a - 1 : a;
    const std::int64_t to = std::min(b + LONGEST_ITEM + 1, size_);
    if (buf_.size() < static_cast<std::size_t>(CHUNK + LONGEST_ITEM + 2))
        buf_.resize(static_cast<std::size_t>(CHUNK + LONGEST_ITEM + 2));
    const std::int64_t got = readAt(fd_, buf_.data(), to - from, from);
    const auto *const base = reinterpret_cast<const unsigned char *>(buf_.data());
    const unsigned char *q = base + std::min(a - from, got);   // byte a
    const unsigned char *const lim = base + std::min(b - from, got); // items start before this
    const unsigned char *const end = base + got;
    const bool more = from + got < size_; // bytes beyond what was read

    // An item begun in the piece before.
    if (q > base && q < lim && !kSeparator[q[-1]])
        while (q < lim && !kSeparator[*q])
            ++q;

    // At most one item in two bytes.
    scratch_.resize(static_cast<std::size_t>((lim - q) / 2 + 1));
    std::int16_t *out = scratch_.data();
    int largest = largest_;
    bool lastUnreadable = false;
    while (q < lim) {
        if (kSeparator[*q]) {
            ++q;
            continue;
        }
        const unsigned char *const s = q;
        // The usual item: one to five digits, then a separator or the end.
        unsigned v = 0;
        unsigned d;
        while (q < end && (d = static_cast<unsigned>(*q) - unsigned('0')) <= 9 && q - s < 6) {
            v = v * 10 + d;
            ++q;
        }
        int value;
        if (q - s <= 5 && (q == end ? !more : kSeparator[*q])) {
            value = v <= static_cast<unsigned>(MAX_VALUE) ? static_cast<int>(v) : -1;
        } else {
            // Any other way of writing it, or no value.
            while (q < end && !kSeparator[*q])
                ++q;
            const bool cut = q == end && more; // ran past what was read: too long
            value = !cut && q - s <= LONGEST_ITEM
                        ? itemValue(reinterpret_cast<const char *>(s), reinterpret_cast<const char *>(q))
                        : -1;
        }
        if (value >= 0) {
            *out++ = static_cast<std::int16_t>(value);
            if (value > largest)
                largest = value;
            lastUnreadable = false;
        } else if (!lastUnreadable) {
            *out++ = -1; // one mark for a run of unreadable items
            lastUnreadable = true;
        }
    }
    largest_ = largest;
    p.v.assign(scratch_.data(), out);
}

void IntervalFile::place(std::size_t k, std::size_t i)
{
    piece_ = k;
    if (k >= pieces_.size()) {
        cur_ = end_ = nullptr;
        return;
    }
    const Piece &p = piece(k);
    i = std::min(i, p.v.size());
    cur_ = p.v.data() + i;
    end_ = p.v.data() + p.v.size();
}

double IntervalFile::startFraction(std::uint64_t wholeSeconds, std::uint64_t turn)
{
    // One key per second of the day and start again; 53 bits of its mix.
    const std::uint64_t key = wholeSeconds + 86400ULL * turn;
    return static_cast<double>(mix(key) >> 11) * (1.0 / 9007199254740992.0);
}

void IntervalFile::randomStart(double t)
{
    std::uint64_t s = 0;
    if (t >= 1.0) // also false for nan
        s = t < 86400.0 ? static_cast<std::uint64_t>(std::floor(t)) : 86399;
    seconds_ = s;
    startAt(startFraction(s, turns_));
}

void IntervalFile::startAt(double fraction)
{
    if (fd_ < 0 || pieces_.empty())
        return;
    if (!(fraction > 0.0))
        fraction = 0.0;
    if (fraction >= 1.0)
        fraction = 0.0;
    const std::int64_t text = size_ - begin_;
    std::int64_t off = static_cast<std::int64_t>(fraction * static_cast<double>(text));
    off = std::clamp<std::int64_t>(off, 0, text - 1);
    const std::size_t k = static_cast<std::size_t>(off / CHUNK);
    const Piece &p = piece(k);
    // The place in the piece in proportion to the place in its bytes.
    const std::int64_t inPiece = off - static_cast<std::int64_t>(k) * CHUNK;
    const std::int64_t pieceLen = std::min<std::int64_t>(CHUNK, text - static_cast<std::int64_t>(k) * CHUNK);
    const std::size_t i = static_cast<std::size_t>(
        static_cast<double>(inPiece) / static_cast<double>(pieceLen) * static_cast<double>(p.v.size()));
    place(k, i);
}

bool IntervalFile::restart()
{
    if (fd_ < 0)
        return false;
    struct stat st;
    if (::stat(QFile::encodeName(path_).constData(), &st) != 0) {
        close();
        error_ = Error::Gone;
        return false;
    }
    ++turns_;
    randomStart(timeOfDay());
    return true;
}

bool IntervalFile::nextSlow(std::uint16_t &v, bool unreadable)
{
    if (fd_ < 0)
        return false;
    // A start again that meets no value a few times in a row (a file that is
    // mostly blanks or unreadable items) falls back on the file's first
    // value, which open() has found: a read always ends.
    int startsAgain = 0;
    for (;;) {
        if (!unreadable && inOrder_ && piece_ + 1 < pieces_.size()) {
            place(piece_ + 1, 0);
        } else {
            if (unreadable || piece_ + 1 >= pieces_.size()) {
                // The end of the file, or an item that is no value.
                if (!restart())
                    return false;
            } else {
                // The end of a run: the next one starts at a new random place,
                // from the second of the last start and the new turn.
                ++turns_;
                startAt(startFraction(seconds_, turns_));
            }
            if (++startsAgain > 8)
                place(firstPiece_, firstIndex_);
            unreadable = false;
        }
        if (cur_ != end_) {
            const std::int16_t x = *cur_++;
            if (x >= 0) {
                v = static_cast<std::uint16_t>(x);
                return true;
            }
            unreadable = true;
        }
    }
}

bool IntervalFile::anyValueAtLeast(int v)
{
    if (fd_ < 0)
        return false;
    for (std::size_t k = 0; largest_ < v && parsedCount_ < pieces_.size() && k < pieces_.size(); ++k)
        piece(k);
    return largest_ >= v;
}

void IntervalFile::setCandidateFolders(const QStringList &folders) { g_folders = folders; }

QStringList IntervalFile::candidates(const QString &fileName)
{
    QStringList folders = g_folders;
    if (folders.isEmpty()) {
        folders << QDir::currentPath();
        QString root = suiteRoot();
        if (!root.isEmpty())
            folders << root;
        QString app = QCoreApplication::applicationDirPath();
        if (!app.isEmpty())
            folders << app;
        QString installed = QString::fromUtf8(ZELPHIA2_INSTALLED_ROOT);
        if (!installed.isEmpty())
            folders << installed;
    }
    QStringList out;
    for (const QString &f : folders) {
        QString c = QDir(f).filePath(fileName);
        if (!out.contains(c))
            out << c;
    }
    return out;
}

} // namespace zc
