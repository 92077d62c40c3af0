// The interval data file of a simulator: a text file of numbers from 0 to
// 32767, each the time between two interactions of a random series at 4000
// per second (mean 250 µs). It is found among a list of places and opened;
// reading starts at a place taken from the time of day.
//
// Reading goes in runs of RUN values: each run starts at a place drawn
// uniformly among the file's values and goes on in the file's order, from
// the last value on to the first one (the end of the file, or an item that is
// not a value, is followed by the first value). Every value of the file is
// then read equally often in the long run, and a count that reads most of the
// file draws its values afresh, as an experiment draws new interactions,
// instead of reading again the same stream in the same order as the count
// before it. Reading in order (setReadInOrder) makes one endless run.
//
// The places come from the time of day to the millisecond and from a number
// drawn once per program (sessionEntropy()), so that two programs started in
// the same second read different stretches; tests set both.
//
// Values are kept whole (taken to the nearest whole number, a half to the
// even one), or to the tenth for a reader that asks for tenths. An item is a
// value when it is a finite number from 0 to 32767; any other item (a word,
// "inf", "nan", 1e30, -5, 40000) is unreadable and ends the file: the values
// before the first unreadable item are the file's values, and what follows
// it is never read (a damaged file reads as the good values at its head, or
// is refused when they are too few). Items are separated by blanks, line
// ends and commas; a UTF-8 byte-order mark at the start is ignored.
//
// The file is parsed once, a piece of 64 KB of text at a time, into 16-bit
// values held in memory (8 MB for the four million values of a delivered
// file), and a read is a step in an array of floats filled a run at a time.
// Opening parses only what the random start needs; the rest is parsed as
// reading reaches it, or, for a file opened to parse ahead
// (setParsingAhead), by a thread while the program starts, so that the first
// long count does not pay for it (where no thread can start, pieces are
// parsed as reading reaches them). The first 100 s count of a session
// beside a later one on the same window (first / later, the median of 5
// wall-time ratios; three runs on an 8-core machine with a load of 3 to 5):
// SOLBEQ_12 parsing ahead 1.05 to 1.08, the same without the thread 2.4 to
// 2.8; ORVANE_12, which parses as reading reaches the file, 1.43 to 1.54.
// Repeat with
//   build/bench/solbeq/bench_solbeq_counting --benchmark_filter=FirstCountOverLater
//   build/bench/orvane/bench_orvane_comptage --benchmark_filter=PremierSurSuivant
// (the "first/later" and "premier/suivant" counters, beside their CPU-time
// ratios). Busier, SOLBEQ_12's ratio without the thread grows: at a load
// of 9 to 11 on 8 cores, other builds running, 1.02 to 1.07 parsing ahead
// and 2.89 to 3.39 without the thread (the medians of three runs of five
// repetitions, each within a standard deviation of 0.12 to 0.31).
// SOLBEQ_12 parses ahead: its 100 s counts at high rates read the whole
// file, and its first count gains most. ORVANE_12 and MIRTALE_12 do not, for
// memory: the thread puts the whole file's values in memory at start-up
// (about 6.5 MB more resident), whatever the session reads.
//
// A file is refused (open() fails and error() says why) when it is not a
// regular file (a folder, a named pipe, a device: it is never read, and
// opening never blocks), when it is larger than 256 MB, or when it holds
// fewer than 100 values before its first unreadable item.
//
// Where the first unreadable item lies is found as reading needs it: a run
// drawn in a piece of the text is read only once every piece before it is
// known to hold none. Those pieces are looked at as text, without parsing or
// keeping them, unless they are parsed already (intervaltext::plainText, 64
// bytes at a time; a piece whose text it cannot vouch for is parsed), so the
// first random start of a session looks through half the file on average.
// Opening ORVANE_12.IVD and reading 400 values from a random start took 3.0
// to 7.7 ms; 12.6 to 20.1 ms with the same look at the text byte by byte,
// and 15.9 to 28.8 ms parsing those pieces instead (and keeping their
// values), on a machine shared with builds (bench_interval_file
// OpenAndRandomStart, the two others with plainPiece calling
// plainTextByBytes, or answering false; the three in turn, three runs of
// five repetitions each, load 6 to 8 on 8 cores).
#pragma once

#include <QString>
#include <QStringList>
#include <atomic>
#include <cstdint>
#include <memory>
#include <thread>
#include <vector>

namespace zc {

class IntervalFile
{
public:
    static constexpr std::int64_t MAX_BYTES = 256LL * 1024 * 1024;
    static constexpr std::size_t MIN_VALUES = 100;
    static constexpr int MAX_VALUE = 32767;
    // Values read in the file's order from one random place.
    static constexpr std::size_t RUN = 4096;

    enum class Error {
        None,
        NotFound,     // the path cannot be opened (missing, or not readable)
        NotAFile,     // a folder, a named pipe, a device...
        TooLarge,     // more than MAX_BYTES
        TooFewValues, // fewer than MIN_VALUES values before the first unreadable item
        Unusable,     // opened, but refused by the reader's own test (openFirst)
        Gone          // the file was no longer there when reading went back to its start
    };

    // How finely the values are kept: whole numbers, or tenths.
    enum class Precision { Whole, Tenths };

    IntervalFile() = default;
    explicit IntervalFile(Precision p) : precision_(p) {}
    ~IntervalFile();
    IntervalFile(const IntervalFile &) = delete;
    IntervalFile &operator=(const IntervalFile &) = delete;

    // Takes effect at the next open().
    void setPrecision(Precision p) { precision_ = p; }
    // Whether opening starts a thread that parses the rest of the file
    // ahead of reading (see above; on by default). Takes effect at the next
    // open(), where the tests' switch (setParseAhead) allows it.
    void setParsingAhead(bool on) { parsingAhead_ = on; }
    bool parsingAhead() const { return parsingAhead_; }

    // Opens a file and checks that it can serve (see above). Reading is then
    // at its first value. On failure nothing is open and error() says why.
    bool open(const QString &path);
    void close();
    bool isOpen() const { return fd_ >= 0; }
    const QString &path() const { return path_; }
    Error error() const { return error_; }

    // The search: opens the first candidate that is a regular file the
    // program may read. Only a candidate that is missing, cannot be read or
    // is no regular file (NotFound, NotAFile) moves the search on; the first
    // one that opens ends it, whether it can serve or not. A file placed
    // where the search looks first (by a teacher, say) is then the one the
    // program runs on, or the one it refuses: a damaged file never gives way
    // in silence to another one further on. True when that file can serve
    // and `usable` (when given) holds for it; otherwise false and nothing is
    // open, error() telling why (TooLarge, TooFewValues or Unusable for the
    // file that ended the search, or what the last candidate gave when none
    // opened).
    bool openFirst(const QStringList &candidates, bool (*usable)(IntervalFile &) = nullptr);

    // The random start: a new run from a place drawn from the time of day
    // (seconds since midnight, to the millisecond), the program's session
    // number and the number of starts made so far. The same time gives the
    // same place; a time below 1 s gives the file's first value.
    void randomStart(double secondsSinceMidnight);
    // Reading goes on from the file's first value.
    void startAtFirstValue();

    // The next value. At the end of a run reading goes on from a new random
    // place; at the end of the file (its first unreadable item, or the end
    // of its text), at the first value, once the file is found still in its
    // place. False only when nothing is open or the file is gone (it is then
    // closed and error() is Gone).
    bool next(float &v)
    {
        if (cur_ != end_) {
            v = *cur_++;
            return true;
        }
        return refill(v);
    }

    // A new run from a new random place, after checking that the file is
    // still in its place (false, and closed, when it is not).
    bool restart();
    // Jumps made since the file was opened: new runs and returns to the
    // first value; a reader that sums values can tell from it that reading
    // has jumped.
    std::uint64_t restarts() const { return restarts_; }

    // Reads the whole file in its order and goes back to its start only at
    // its end (a check of every value of a file); off by default.
    void setReadInOrder(bool inOrder);

    // Whether the file holds a value of at least v (as kept: whole or in
    // tenths) before its end.
    bool anyValueAtLeast(double v);

    // Whether every piece of the file has been parsed (by the thread or by
    // reading).
    bool fullyParsed() const;

    // Gives the memory of the parsed values back to the system (up to 8 MB
    // once a delivered file has been read through); reading parses the
    // pieces again as it reaches them, and reads the same values. A thread
    // parsing ahead is stopped first. For a program about to need the
    // memory more than the speed of its next reads.
    void releaseParsed();

    // Tests: where the store of the parsed items lies (nullptr where there is
    // none: nothing open, or its reservation refused) and its length in bytes.
    const void *storeAddress() const { return store_; }
    std::size_t storeLength() const { return storeBytes_; }

    // Tests and benches: whether opening may start the thread that parses
    // ahead for any file; off, every file is parsed as reading reaches it,
    // as when no thread can start.
    static void setParseAhead(bool allowed);

    // The places the file is looked for, in order: the current directory,
    // then the suite's root (the folder that holds ZELPHIA2/, found from the
    // program's location), the program's own folder and the installed data
    // folder. Tests set their own list of folders.
    static QStringList candidates(const QString &fileName);
    static void setCandidateFolders(const QStringList &folders); // empty: back to the real ones

private:
    // The items of one piece of text, whole or in tenths: 16-bit values
    // (MARK16 for a run of unreadable items), or 32-bit ones when a value in
    // tenths passes 6553.4.
    struct Piece
    {
        const std::uint16_t *v = nullptr; // n items, in the store or in `own`
        std::size_t n = 0;
        std::vector<std::uint16_t> own;   // where the store is full or missing
        std::vector<std::uint32_t> w;     // used instead of v when not empty
        std::vector<std::uint32_t> marks; // places of the marks, in order
        std::uint32_t values = 0;         // items that are values
        std::uint32_t largest = 0;        // in the unit kept
        std::size_t size() const { return w.empty() ? n : w.size(); }
        bool isValue(std::size_t i) const { return w.empty() ? v[i] != MARK16 : w[i] != MARK32; }
    };
    static constexpr std::uint16_t MARK16 = 0xFFFF;
    static constexpr std::uint32_t MARK32 = 0xFFFFFFFF;
    static constexpr std::int64_t CHUNK = 64 * 1024;
    // At most one item in two bytes of text.
    static constexpr std::uint64_t MOST_ITEMS = CHUNK / 2 + 1;

    // Buffers of one parse (one set per thread).
    struct Workspace
    {
        std::vector<char> text;
        std::vector<std::uint32_t> items;
    };

    static constexpr std::size_t NO_ITEM = SIZE_MAX;

    bool refill(float &v);
    void settle(std::size_t k);
    std::size_t firstUnreadable(std::size_t k);
    bool plainPiece(std::size_t k);
    const Piece &piece(std::size_t k);
    Piece *parsePiece(std::size_t k, Workspace &ws) const;
    void parseAhead();
    void stopAhead();
    void reserveStore();
    bool backToFirst();
    void drawRun();
    void place(std::size_t k, std::size_t i);
    std::size_t decode(const Piece &p, std::size_t from, std::size_t n, float *out) const;

    Precision precision_ = Precision::Whole;
    Precision kept_ = Precision::Whole; // of the file open
    bool parsingAhead_ = true;
    int fd_ = -1;
    QString path_;
    Error error_ = Error::None;
    std::int64_t begin_ = 0; // first byte of the text (after a byte-order mark)
    std::int64_t size_ = 0;  // file size when opened
    std::size_t count_ = 0;  // pieces
    std::unique_ptr<std::atomic<Piece *>[]> pieces_;
    // One store for the 16-bit items of every piece, laid end to end in the
    // order the pieces are parsed, in large pages where the system gives
    // them, as far as the whole file's items will fill them (see the .cpp).
    std::uint16_t *store_ = nullptr;
    std::size_t storeBytes_ = 0, storeItems_ = 0;
    mutable std::atomic<std::size_t> storeTop_{0};
    mutable std::atomic<bool> storeAdvised_{false};
    void adviseStore(std::size_t items, std::int64_t bytes) const;
    Workspace ws_;
    std::thread ahead_;
    long aheadPid_ = 0;
    std::atomic<bool> stop_{false};

    std::size_t piece_ = 0, pos_ = 0; // next item to read
    std::size_t runLeft_ = 0;         // values left in the run
    std::size_t firstPiece_ = 0, firstIndex_ = 0; // the file's first value
    // The file's end, its first unreadable item: found in piece endPiece_
    // at item endItem_, or endPiece_ = count_ while none is known. The
    // pieces before clean_ hold none (until the end is found, clean_ <=
    // endPiece_; once found, clean_ == endPiece_). settle(k) makes it known
    // as far as piece k.
    std::size_t clean_ = 0, endPiece_ = 0, endItem_ = 0;
    std::uint64_t seed_ = 0;          // of the last random start
    std::uint64_t turns_ = 0;         // runs drawn since that start
    std::uint64_t restarts_ = 0;
    std::uint64_t atLeast_ = 0;       // a value the file is known to hold
    bool inOrder_ = false;
    std::vector<std::uint64_t> before_; // values before each piece, once all are parsed

    std::unique_ptr<float[]> buf_;
    const float *cur_ = nullptr, *end_ = nullptr;
};

} // namespace zc
