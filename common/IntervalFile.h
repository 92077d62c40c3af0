// The interval data file of a simulator: a text file of whole numbers, each
// the time between two interactions of a random series at 4000 per second
// (mean 250 µs). It is found among a list of places, opened and kept open,
// read from a place taken from the time of day, and read again from its
// beginning when its end is reached.
#pragma once

#include <QDateTime>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <vector>

namespace zc {

class IntervalFile
{
public:
    // Opens a file: its text is read at once and parsed as it is read.
    // Returns false when the file cannot be opened; nothing is then open.
    bool open(const QString &path);
    void close();
    bool isOpen() const { return open_; }
    const QString &path() const { return path_; }

    // Reads the next item as a number. False at the end of the file and on an
    // item that is not a number (the reader then reopens).
    bool readSingle(float &v);
    // The same into a 16-bit integer: false also for values out of range.
    bool readInt16(std::int16_t &v);

    // Closes the file and opens the same path again: reading starts again at
    // its first value. False when the file can no longer be opened, or when
    // its first item cannot be read (a file that would make a reader reopen
    // without end).
    bool reopen();

    // Reads the next value, reopening once at the end of the file. False when
    // the reopening fails.
    bool readNext(float &v);

    // What the readable start of the file holds: its count of values and its
    // largest value (a run that discards short intervals gives up when no
    // value can ever pass).
    std::size_t readableCount() const { return readable_; }
    float largestValue() const { return largest_; }

    // The places the file is looked for, in order: the current directory,
    // then the suite's root (the folder that holds ZELPHIA2/, found from the
    // program's location), the program's own folder and the installed data
    // folder. Tests set their own list of folders.
    static QStringList candidates(const QString &fileName);
    static void setCandidateFolders(const QStringList &folders); // empty: back to the real ones

    // Number of values the random start skips for a time of day: the time is
    // brought into (0, 100] by steps of 100 s and its integer part taken.
    static int randomStartCount(float timeOfDay);

private:
    void scan();

    QString path_;
    std::vector<char> text_;
    std::size_t pos_ = 0;
    bool open_ = false;
    std::size_t readable_ = 0;
    float largest_ = 0;
    QDateTime stamp_;
    qint64 size_ = -1;
};

} // namespace zc
