#include "IntervalFile.h"

#include "IntervalText.h"
#include "LargePages.h"
#include "Program.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <algorithm>
#include <cmath>
#include <cstring>
#include <system_error>

#include <cerrno>
#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#ifndef ZELPHIA2_INSTALLED_ROOT
#define ZELPHIA2_INSTALLED_ROOT ""
#endif

namespace zc {

namespace {

QStringList g_folders;
std::atomic<bool> g_parseAhead{true};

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
// spreads neighbouring inputs over the whole range.
std::uint64_t mix(std::uint64_t z)
{
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
    return z ^ (z >> 31);
}

// A number uniform in [0, n) from 64 random bits.
std::uint64_t below(std::uint64_t r, std::uint64_t n)
{
    return static_cast<std::uint64_t>((static_cast<unsigned __int128>(r) * n) >> 64);
}

} // namespace

IntervalFile::~IntervalFile() { close(); }

void IntervalFile::setParseAhead(bool allowed) { g_parseAhead = allowed; }

void IntervalFile::stopAhead()
{
    if (!ahead_.joinable())
        return;
    stop_ = true;
    // A copy of the program made by fork() has no such thread to wait for.
    if (aheadPid_ == static_cast<long>(::getpid()))
        ahead_.join();
    else
        ahead_.detach();
    stop_ = false;
}

void IntervalFile::close()
{
    stopAhead();
    if (fd_ >= 0)
        ::close(fd_);
    fd_ = -1;
    path_.clear();
    for (std::size_t k = 0; k < count_; ++k)
        delete pieces_[k].load(std::memory_order_relaxed);
    pieces_.reset();
    count_ = 0;
    unmapLargePages(store_, storeBytes_);
    store_ = nullptr;
    storeBytes_ = storeItems_ = 0;
    storeTop_ = 0;
    ws_ = Workspace{};
    before_.clear();
    before_.shrink_to_fit();
    piece_ = pos_ = runLeft_ = 0;
    firstPiece_ = firstIndex_ = 0;
    clean_ = endPiece_ = endItem_ = 0;
    seed_ = turns_ = restarts_ = 0;
    atLeast_ = 0;
    begin_ = size_ = 0;
    cur_ = end_ = nullptr;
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
    kept_ = precision_;
    size_ = st.st_size;
    begin_ = 0;
    unsigned char bom[3];
    if (readAt(fd_, reinterpret_cast<char *>(bom), 3, 0) == 3 && bom[0] == 0xEF && bom[1] == 0xBB && bom[2] == 0xBF)
        begin_ = 3;
    count_ = static_cast<std::size_t>((size_ - begin_ + CHUNK - 1) / CHUNK);
    pieces_ = std::make_unique<std::atomic<Piece *>[]>(count_);
    for (std::size_t k = 0; k < count_; ++k)
        pieces_[k].store(nullptr, std::memory_order_relaxed);
    reserveStore();
    if (!buf_)
        buf_ = std::make_unique<float[]>(RUN);

    // Parse as far as the first MIN_VALUES values, or the first unreadable
    // item before them: the file can serve.
    clean_ = 0;
    endPiece_ = count_;
    endItem_ = 0;
    std::size_t values = 0;
    bool first = false;
    for (std::size_t k = 0; k < count_ && values < MIN_VALUES && endPiece_ == count_; ++k) {
        const Piece &p = piece(k);
        settle(k);
        if (!first && p.size() > 0) {
            first = true;
            firstPiece_ = k;
            firstIndex_ = 0;
        }
        values += k == endPiece_ ? endItem_ : p.values;
    }
    if (values < MIN_VALUES) {
        close();
        error_ = Error::TooFewValues;
        return false;
    }
    error_ = Error::None;
    startAtFirstValue();

    // For a file that parses ahead, the rest of it is parsed on a thread of
    // its own; otherwise, or where none can start, reading parses it as it
    // goes.
    if (parsingAhead_ && g_parseAhead && !fullyParsed()) {
        try {
            aheadPid_ = static_cast<long>(::getpid());
            ahead_ = std::thread([this] { parseAhead(); });
        } catch (const std::system_error &) {
        }
    }
    return true;
}

bool IntervalFile::openFirst(const QStringList &candidates, bool (*usable)(IntervalFile &))
{
    for (const QString &c : candidates) {
        if (open(c)) {
            if (!usable || usable(*this))
                return true;
            close();
            error_ = Error::Unusable;
            return false;
        }
        // Missing, unreadable or no regular file: the next place. A regular
        // file that opened and was refused for its size or its content ends
        // the search.
        if (error_ != Error::NotFound && error_ != Error::NotAFile)
            return false;
    }
    close();
    if (candidates.isEmpty())
        error_ = Error::NotFound;
    return false;
}

// The parsed items of the whole file take 8 MB for a delivered file. Taken
// from the heap piece by piece, that memory comes in pages of 4 KB, each
// zeroed on its first write: about 2000 page faults while the process's heap
// has not yet been given those pages. A store reserved at once, filled in
// the order the pieces are parsed and asked for in pages of 2 MB, takes a
// handful: a process's first ten parses of the whole file take 1.50 to 1.61
// times a bare std::from_chars loop over the text, against 2.58 to 2.85
// times without the store (its reservation refused); later parses take 1.45
// to 1.61 times with it and 1.47 to 1.60 times without it, the heap's pages
// given already (bench_interval_file FirstParseOverFromChars, three runs of
// five repetitions of ten parses each way, in turn, a run's first repetition
// its process's first ten parses; load 4.9 to 5.2 on 8 cores, other builds
// running). Where the system refuses the reservation, each piece keeps its
// items itself.
void IntervalFile::reserveStore()
{
    // Every piece at its most, and a few more for pieces parsed twice.
    storeItems_ = (count_ + 4) * static_cast<std::size_t>(MOST_ITEMS);
    // Whole large pages: giving the memory back (releaseParsed) leaves none
    // of them in part.
    storeBytes_ = largePagesLength(storeItems_ * sizeof(std::uint16_t));
    store_ = static_cast<std::uint16_t *>(mapForLargePages(storeBytes_));
    if (!store_)
        storeBytes_ = storeItems_ = 0;
    storeTop_ = 0;
    storeAdvised_ = false;
}

// A large page is resident whole once any item is written in it: the store
// reserves room for every piece at its most, far more than the file's items
// fill, and the last large page that items reach would be filled in part
// (up to 2 MB more at a window's peak). The first whole piece parsed tells
// how many items the file holds for its bytes; large pages are asked for as
// far as 15/16 of the whole file's items at that rate fill them, the rest
// of the store is in small pages, so that the store is resident for the
// items written, rounded to 4 KB. MIRTALE_12's file, 4 000 000 items
// (7 812 kB): three large pages, 6 MB, and 1 668 kB in small ones, 380 kB
// less at the peak than a fourth large page. The small pages' faults cost
// little beside the parse: at a load of 11.1 to 11.8 on 8 cores, a parse
// of ORVANE_12's whole file in a new store so took 1.490 to 1.506 times the
// bare loop's processor time, against 1.474 to 1.485 with every page of the
// store large, about 0.6 ms more a parse (bench_interval_file
// FirstParseOverFromChars, five runs of ten parses each way, the two ways
// in turn from one binary). Busier, that parse takes 2.02 to 2.47 times
// the bare loop's processor time, 2.05 to 2.66 times its wall time (49 to
// 88 ms against 23 to 37 ms), at a load average of 23 to 35, other builds
// and tests running; beside 8 busy loops more (load average 26 to 36),
// 1.92 to 2.51 and 1.82 to 2.63 times (197 to 417 ms against 106 to
// 200 ms): the same bench, three runs of five repetitions of ten parses
// each way, the runs' medians 2.02 to 2.38 times the wall time. The ratio
// grows with the load. The parse that the thread started at the file's
// opening makes ahead of the counts (ParseAhead, wall time to the file
// parsed whole) took 34.0 to 48.7 ms (three runs of five repetitions, the
// runs' medians 35.7 to 39.8 ms, load 20 to 21). The first ORVANE_12 count after a page has
// given the store back (releaseParsed) takes 44 to 77 ms more processor
// time than the next count at a load average of 23 to 35, other builds and
// tests running, and 46 to 73 ms beside 8 busy loops more (load average 26
// to 36): bench_orvane_comptage ApresUnePage, medians of ten pairs, three
// runs of five repetitions each way, the runs' medians 50 to 63 ms.
void IntervalFile::adviseStore(std::size_t items, std::int64_t bytes) const
{
    // A whole piece (the last one may be short: its rate tells little).
    if (storeAdvised_.load(std::memory_order_relaxed) || bytes <= 0 || (bytes < CHUNK && bytes < size_ - begin_) ||
        storeAdvised_.exchange(true))
        return;
    const double fileItems = static_cast<double>(items) * static_cast<double>(size_ - begin_) / static_cast<double>(bytes);
    const double sure = fileItems * 15.0 / 16.0 * sizeof(std::uint16_t);
    adviseLargePages(store_, std::min(storeBytes_, static_cast<std::size_t>(sure)));
}

void IntervalFile::parseAhead()
{
    Workspace ws;
    for (std::size_t k = 0; k < count_ && !stop_.load(std::memory_order_relaxed); ++k) {
        if (pieces_[k].load(std::memory_order_acquire))
            continue;
        Piece *p = parsePiece(k, ws);
        Piece *none = nullptr;
        if (!pieces_[k].compare_exchange_strong(none, p, std::memory_order_acq_rel))
            delete p; // reading parsed it meanwhile
    }
}

// A piece is parsed by whoever needs it first, reading or the thread; the
// first to finish publishes it and the other drops its copy, so that neither
// ever waits for the other.
const IntervalFile::Piece &IntervalFile::piece(std::size_t k)
{
    if (Piece *p = pieces_[k].load(std::memory_order_acquire))
        return *p;
    Piece *mine = parsePiece(k, ws_);
    Piece *none = nullptr;
    if (pieces_[k].compare_exchange_strong(none, mine, std::memory_order_acq_rel))
        return *mine;
    delete mine;
    return *none;
}

bool IntervalFile::fullyParsed() const
{
    for (std::size_t k = 0; k < count_; ++k)
        if (!pieces_[k].load(std::memory_order_acquire))
            return false;
    return true;
}

// The file ends at its first unreadable item. Where that lies is found as
// reading needs it, piece after piece from the first one: a piece already
// parsed tells by its marks; another one is first looked at as text
// (plainPiece), and parsed only when its text is not plain.
void IntervalFile::settle(std::size_t k)
{
    while (clean_ <= k && clean_ < endPiece_) {
        const std::size_t m = firstUnreadable(clean_);
        if (m != NO_ITEM) {
            endPiece_ = clean_;
            endItem_ = m;
            return;
        }
        ++clean_;
    }
}

std::size_t IntervalFile::firstUnreadable(std::size_t k)
{
    const Piece *p = pieces_[k].load(std::memory_order_acquire);
    if (!p) {
        if (plainPiece(k))
            return NO_ITEM;
        p = &piece(k);
    }
    return p->marks.empty() ? NO_ITEM : p->marks.front();
}

// The items that start in piece k, read as text without parsing it (see
// plainText). An item begun in the piece before is that piece's; one begun
// in this piece is seen whole when it is plain (up to six bytes).
bool IntervalFile::plainPiece(std::size_t k)
{
    const std::int64_t a = begin_ + static_cast<std::int64_t>(k) * CHUNK;
    const std::int64_t b = std::min(a + CHUNK, size_);
    const std::int64_t from = a > begin_ ? a - 1 : a;
    const std::int64_t to = std::min(b + 8, size_);
    const std::size_t room = static_cast<std::size_t>(to - from + 63) / 64 * 64;
    if (ws_.text.size() < room)
        ws_.text.resize(room);
    auto *const t = reinterpret_cast<unsigned char *>(ws_.text.data());
    const std::size_t got = static_cast<std::size_t>(readAt(fd_, ws_.text.data(), to - from, from));
    std::fill(t + got, t + room, ' ');
    if (from < a)
        for (std::size_t i = 0; i < got && !intervaltext::isSeparator(t[i]); ++i)
            t[i] = ' ';
    // A point of an item begun in the piece lies at most four bytes past it.
    return intervaltext::plainText(t, room, static_cast<std::size_t>(b + 4 - from));
}

// The pieces up to the one of the file's first value stay, their items moved
// out of the store: the return to the first value keeps its place whatever
// the file has become since.
void IntervalFile::releaseParsed()
{
    if (fd_ < 0)
        return;
    stopAhead();
    for (std::size_t k = 0; k < count_; ++k) {
        Piece *p = pieces_[k].load(std::memory_order_relaxed);
        if (!p)
            continue;
        if (k <= firstPiece_) {
            if (p->w.empty() && p->own.empty() && p->n > 0) {
                p->own.assign(p->v, p->v + p->n);
                p->v = p->own.data();
            }
            continue;
        }
        pieces_[k].store(nullptr, std::memory_order_relaxed);
        delete p;
    }
    if (store_) {
        storeTop_ = 0;
        ::madvise(store_, storeBytes_, MADV_DONTNEED);
    }
    before_.clear();
    before_.shrink_to_fit();
}

// Piece k holds the items that start in its bytes [a, b); the item running
// on past b is read to its end (it is short, or it is no value), and an item
// begun before a belongs to the piece before.
IntervalFile::Piece *IntervalFile::parsePiece(std::size_t k, Workspace &ws) const
{
    static_assert(MARK32 == intervaltext::UNREADABLE);
    const int scale = kept_ == Precision::Tenths ? 10 : 1;
    constexpr auto LONGEST_ITEM = static_cast<std::int64_t>(intervaltext::LONGEST_ITEM);
    const std::int64_t a = begin_ + static_cast<std::int64_t>(k) * CHUNK;
    const std::int64_t b = std::min(a + CHUNK, size_);
    const std::int64_t from = a > begin_ ? a - 1 : a;
    const std::int64_t to = std::min(b + LONGEST_ITEM + 1, size_);
    if (ws.text.size() < static_cast<std::size_t>(CHUNK + LONGEST_ITEM + 2))
        ws.text.resize(static_cast<std::size_t>(CHUNK + LONGEST_ITEM + 2));
    const std::int64_t got = readAt(fd_, ws.text.data(), to - from, from);
    const auto *const base = reinterpret_cast<const unsigned char *>(ws.text.data());
    const unsigned char *q = base + std::min(a - from, got);         // byte a
    const unsigned char *const lim = base + std::min(b - from, got); // items start before this
    const unsigned char *const end = base + got;
    const bool more = from + got < size_; // bytes beyond what was read

    if (ws.items.size() < static_cast<std::size_t>(MOST_ITEMS))
        ws.items.resize(static_cast<std::size_t>(MOST_ITEMS));
    std::uint32_t largest = 0, values = 0;
    std::uint32_t *const out =
        intervaltext::parseItems(base, q, lim, end, more, scale, ws.items.data(), values, largest);
    auto *p = new Piece;
    if (values < static_cast<std::uint32_t>(out - ws.items.data()))
        for (const std::uint32_t *i = ws.items.data(); i < out; ++i)
            if (*i == MARK32)
                p->marks.push_back(static_cast<std::uint32_t>(i - ws.items.data()));
    p->values = values;
    p->largest = largest;
    const std::size_t n = static_cast<std::size_t>(out - ws.items.data());
    if (largest < MARK16) {
        // each item to 16 bits, a mark to MARK16
        std::uint16_t *to = nullptr;
        if (store_) {
            adviseStore(n, b - a);
            const std::size_t at = storeTop_.fetch_add(n, std::memory_order_relaxed);
            if (at + n <= storeItems_)
                to = store_ + at;
        }
        if (!to) {
            p->own.resize(n);
            to = p->own.data();
        }
        std::copy(ws.items.data(), out, to);
        p->v = to;
        p->n = n;
    } else {
        p->w.assign(ws.items.data(), out);
    }
    return p;
}

void IntervalFile::place(std::size_t k, std::size_t i)
{
    piece_ = k;
    pos_ = i;
    cur_ = end_ = nullptr; // the values still in the buffer are not read
}

void IntervalFile::startAtFirstValue()
{
    if (fd_ < 0)
        return;
    place(firstPiece_, firstIndex_);
    runLeft_ = inOrder_ ? SIZE_MAX : RUN;
}

void IntervalFile::setReadInOrder(bool inOrder)
{
    inOrder_ = inOrder;
    runLeft_ = inOrder_ ? SIZE_MAX : RUN;
}

// A place drawn uniformly among the file's values, from the seed of the last
// random start and the number of runs drawn since. A piece and a slot of
// MOST_ITEMS are drawn until the slot holds a value before the file's end:
// every value of every piece has the same chance, whatever the length of its
// text, and only the pieces drawn need to be parsed (those before them are
// looked at for the end, as text). Values take half the slots or more in any
// usual file; for a file of few values in many slots, the place is drawn
// among the values counted once every piece before the end is parsed.
void IntervalFile::drawRun()
{
    runLeft_ = inOrder_ ? SIZE_MAX : RUN;
    const std::uint64_t h = mix(seed_ ^ mix(turns_ + 0x9E3779B97F4A7C15ULL));
    for (std::uint64_t j = 0; j < 64; ++j) {
        const std::uint64_t r = mix(h + j * 0xD1B54A32D192ED03ULL);
        // among the pieces before the file's end, as far as it is known
        const std::size_t k = static_cast<std::size_t>(below(r, std::min(endPiece_ + 1, count_)));
        const std::size_t i = static_cast<std::size_t>(below(mix(r), MOST_ITEMS));
        const Piece &p = piece(k);
        if (i >= p.size() || !p.isValue(i))
            continue;
        // a value: its place is taken when no unreadable item comes before it
        settle(k);
        if (k < endPiece_ || (k == endPiece_ && i < endItem_)) {
            place(k, i);
            return;
        }
    }
    if (before_.empty()) {
        settle(count_ - 1);
        before_.resize(count_ + 1);
        for (std::size_t k = 0; k < count_; ++k)
            before_[k + 1] = before_[k] + (k < endPiece_ ? piece(k).values : k == endPiece_ ? endItem_ : 0);
    }
    // the values before the end are the items there
    std::uint64_t u = below(mix(h), before_.back());
    const std::size_t k = static_cast<std::size_t>(std::upper_bound(before_.begin(), before_.end(), u) - before_.begin() - 1);
    u -= before_[k];
    place(k, static_cast<std::size_t>(u));
}

void IntervalFile::randomStart(double t)
{
    if (fd_ < 0)
        return;
    std::uint64_t ms = 0;
    if (t > 0.0) // also false for nan
        ms = t < 86400.0 ? static_cast<std::uint64_t>(std::floor(t * 1000.0)) : 86399999;
    seed_ = mix(ms ^ mix(sessionEntropy()));
    if (t < 1.0 || !(t == t)) {
        // Before one second past midnight no value is skipped.
        startAtFirstValue();
        return;
    }
    drawRun();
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
    ++restarts_;
    const double t = timeOfDay();
    std::uint64_t ms = t > 0.0 && t < 86400.0 ? static_cast<std::uint64_t>(std::floor(t * 1000.0)) : 0;
    seed_ = mix(ms ^ mix(sessionEntropy()));
    drawRun();
    return true;
}

// The end of the file (of its text, or its first unreadable item): reading
// goes on from the first value, once the file is found still in its place.
bool IntervalFile::backToFirst()
{
    struct stat st;
    if (::stat(QFile::encodeName(path_).constData(), &st) != 0) {
        close();
        error_ = Error::Gone;
        return false;
    }
    ++restarts_;
    place(firstPiece_, firstIndex_);
    return true;
}

namespace {

// n items as floats, divided by `unit` (1 or 10: the division gives the
// nearest float to the decimal written, as reading it would). Blocks of 16
// let the compiler use wide registers: a 100 s count of SOLBEQ_12 spent a
// quarter of its time here when items were converted one by one.
template <class T>
void toFloats(const T *s, std::size_t n, float *out, float unit)
{
    std::size_t i = 0;
    for (; i + 16 <= n; i += 16)
        for (std::size_t j = 0; j < 16; ++j)
            out[i + j] = static_cast<float>(s[i + j]) / unit;
    for (; i < n; ++i)
        out[i] = static_cast<float>(s[i]) / unit;
}

} // namespace

// Items from..from+n of a piece as floats, up to the first unreadable one;
// returns how many were values.
std::size_t IntervalFile::decode(const Piece &p, std::size_t from, std::size_t n, float *out) const
{
    if (!p.marks.empty()) {
        const auto m = std::lower_bound(p.marks.begin(), p.marks.end(), static_cast<std::uint32_t>(from));
        if (m != p.marks.end())
            n = std::min<std::size_t>(n, *m - from);
    }
    const float unit = kept_ == Precision::Tenths ? 10.0f : 1.0f;
    if (p.w.empty())
        toFloats(p.v + from, n, out, unit);
    else
        toFloats(p.w.data() + from, n, out, unit);
    return n;
}

// The buffer is empty: it is filled with the values that follow in the
// file's order, up to the end of the run, of the piece, or an item that is
// no value. The jumps (a new run, the return to the first value at the end
// of the file) are made when reading reaches them. Reading starts at the
// first value or at a place before the first unreadable item, so the first
// such item it meets is the file's end.
bool IntervalFile::refill(float &v)
{
    if (fd_ < 0)
        return false;
    float *const buf = buf_.get();
    for (;;) {
        if (runLeft_ == 0) {
            ++turns_;
            ++restarts_;
            drawRun();
        }
        if (piece_ >= count_) {
            if (!backToFirst())
                return false;
            continue;
        }
        const Piece &p = piece(piece_);
        if (pos_ >= p.size()) {
            ++piece_;
            pos_ = 0;
            continue;
        }
        const std::size_t n = std::min({p.size() - pos_, runLeft_, RUN});
        const std::size_t m = decode(p, pos_, n, buf);
        if (m == 0) {
            // The first unreadable item: the file's end.
            if (!backToFirst())
                return false;
            continue;
        }
        pos_ += m;
        if (runLeft_ != SIZE_MAX)
            runLeft_ -= m;
        cur_ = buf;
        end_ = buf + m;
        v = *cur_++;
        return true;
    }
}

bool IntervalFile::anyValueAtLeast(double v)
{
    if (fd_ < 0)
        return false;
    const double scaled = std::ceil(v * (kept_ == Precision::Tenths ? 10 : 1));
    const std::uint64_t limit = scaled > 0 ? static_cast<std::uint64_t>(std::min(scaled, 1e9)) : 0;
    if (limit <= atLeast_)
        return true; // a value found before answers at once
    for (std::size_t k = 0; k <= endPiece_ && k < count_; ++k) {
        const Piece &p = piece(k);
        settle(k);
        std::uint64_t largest = p.largest;
        if (k == endPiece_) {
            // the values before the end
            largest = 0;
            for (std::size_t i = 0; i < endItem_; ++i)
                largest = std::max<std::uint64_t>(largest, p.w.empty() ? p.v[i] : p.w[i]);
        }
        if (largest >= limit) {
            atLeast_ = largest;
            return true;
        }
    }
    return false;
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
