// The interval data file of a simulator: a text file of whole numbers from 0
// to 32767, each the time between two interactions of a random series at 4000
// per second (mean 250 µs). It is found among a list of places and opened;
// reading starts at a place taken from the time of day, and when the end of
// the file (or an item that is not a value) is reached it starts again at
// another such place.
//
// A long file is read in runs of one piece (64 KB of text, about 10 000
// values): each run goes on in the file's order from a random place to the
// end of its piece, and the next run starts at a new random place. A count
// that reads most of the file then draws its values afresh, as an
// experiment draws new interactions, instead of reading again the same
// stream in the same order as the count before it; the values keep the
// file's distribution. A file of one piece is read in order to its end.
//
// The file is parsed once, a piece at a time as reading reaches it, into
// 16-bit values held in memory: opening costs the same whatever the file's
// length, and a read is then a step in an array. Starting again is an index
// reset, never a new read of the file.
//
// An item is a value when it is a finite number from 0 to 32767 (taken to the
// nearest whole number, a half to the even one); any other item (a word,
// "inf", "nan", 1e30, -5, 40000) is unreadable and acts like the end of the
// file. Items are separated by blanks, line ends and commas; a UTF-8
// byte-order mark at the start is ignored.
//
// A file is refused (open() fails and error() says why) when it is not a
// regular file (a folder, a named pipe, a device: it is never read, and
// opening never blocks), when it is larger than 256 MB, or when it holds
// fewer than 100 values.
#pragma once

#include <QString>
#include <QStringList>
#include <cstdint>
#include <vector>

namespace zc {

class IntervalFile
{
public:
    static constexpr std::int64_t MAX_BYTES = 256LL * 1024 * 1024;
    static constexpr std::size_t MIN_VALUES = 100;
    static constexpr int MAX_VALUE = 32767;

    enum class Error {
        None,
        NotFound,     // the path cannot be opened
        NotAFile,     // a folder, a named pipe, a device...
        TooLarge,     // more than MAX_BYTES
        TooFewValues, // fewer than MIN_VALUES values
        Gone          // the file was no longer there when reading started again
    };

    IntervalFile() = default;
    ~IntervalFile();
    IntervalFile(const IntervalFile &) = delete;
    IntervalFile &operator=(const IntervalFile &) = delete;

    // Opens a file and checks that it can serve (see above). Reading is then
    // at its first value. On failure nothing is open and error() says why.
    bool open(const QString &path);
    void close();
    bool isOpen() const { return fd_ >= 0; }
    const QString &path() const { return path_; }
    Error error() const { return error_; }

    // Opens the first of the candidates that can serve; false when none can
    // (error() then tells what the last one gave).
    bool openFirst(const QStringList &candidates);

    // The random start: reading goes on from a place of the file taken from
    // the whole seconds of the time of day (seconds since midnight) and the
    // number of starts again made so far. The same time gives the same
    // place; 0 s (midnight) gives the first value.
    void randomStart(double secondsSinceMidnight);
    // Reading goes on from the value at about this fraction (0 to 1) of the
    // file's length.
    void startAt(double fraction);
    // Where the random start of second `wholeSeconds` and start-again number
    // `turn` lands, as a fraction of the file in [0, 1): spread over the whole
    // file, so that two neighbouring seconds land far apart.
    static double startFraction(std::uint64_t wholeSeconds, std::uint64_t turn);

    // The next value. At the end of the file, or on an unreadable item,
    // reading starts again (restart()) and goes on. False only when nothing
    // is open or the file is gone at a start again (it is then closed and
    // error() is Gone).
    bool next(std::uint16_t &v)
    {
        if (cur_ != end_) {
            const std::int16_t x = *cur_++;
            if (x >= 0) {
                v = static_cast<std::uint16_t>(x);
                return true;
            }
            return nextSlow(v, true);
        }
        return nextSlow(v, false);
    }
    bool next(float &v)
    {
        std::uint16_t i;
        if (!next(i))
            return false;
        v = static_cast<float>(i);
        return true;
    }

    // Starts again: checks that the file is still in its place (false, and
    // closed, when it is not), then makes a new random start from the time
    // of day and the number of starts again.
    bool restart();
    // Starts again made since the file was opened (by the reads, at the end
    // of a run or of the file, or by restart()); a reader that sums values
    // can tell from it that reading has jumped.
    std::uint64_t restarts() const { return turns_; }

    // Reads the whole file in its order, piece after piece, and starts again
    // only at its end (a check of every value of a file); off by default.
    void setReadInOrder(bool inOrder) { inOrder_ = inOrder; }

    // Whether the file holds a value of at least v. Answered at once for the
    // files delivered with the programs; parses on only as far as needed.
    bool anyValueAtLeast(int v);

    // The places the file is looked for, in order: the current directory,
    // then the suite's root (the folder that holds ZELPHIA2/, found from the
    // program's location), the program's own folder and the installed data
    // folder. Tests set their own list of folders.
    static QStringList candidates(const QString &fileName);
    static void setCandidateFolders(const QStringList &folders); // empty: back to the real ones

private:
    // A piece of the file's text, CHUNK bytes long, holding the items that
    // start in it: values 0..32767, and -1 for a run of unreadable items.
    struct Piece
    {
        std::vector<std::int16_t> v;
        bool parsed = false;
    };
    static constexpr std::int64_t CHUNK = 64 * 1024;

    bool nextSlow(std::uint16_t &v, bool unreadable);
    Piece &piece(std::size_t k);
    void parsePiece(std::size_t k);
    void place(std::size_t k, std::size_t i);

    int fd_ = -1;
    QString path_;
    Error error_ = Error::None;
    std::int64_t begin_ = 0; // first byte of the text (after a byte-order mark)
    std::int64_t size_ = 0;  // file size when opened
    std::vector<Piece> pieces_;
    std::size_t parsedCount_ = 0;
    int largest_ = -1;               // largest value of the pieces parsed
    std::size_t piece_ = 0;          // piece being read
    const std::int16_t *cur_ = nullptr, *end_ = nullptr;
    std::size_t firstPiece_ = 0, firstIndex_ = 0; // the file's first value
    std::uint64_t turns_ = 0;
    std::uint64_t seconds_ = 0; // the whole second of the last random start
    bool inOrder_ = false;
    std::vector<char> buf_;              // text of the piece being parsed
    std::vector<std::int16_t> scratch_;  // its items, before they are kept
};

} // namespace zc
