// The launcher's standard error, written without ever holding up its event
// loop: what the simulators write there, and Qt's messages, wait in a
// bounded buffer while the standard error takes nothing (a pager paused, a
// terminal stopped with Ctrl+S), and go out, in order, as soon as it takes
// text again.
//
// The standard error's open file description is shared with the shell and
// the other programs that write there: its flags are never changed. A pipe,
// a FIFO or a terminal is written through a description of the launcher's
// own, opened on the same file and set non-blocking; a socket with sends
// that do not wait; a regular file (which never holds a writer up) through
// the descriptor itself, at its shared offset. A pipe or terminal that
// cannot be opened again (another user's) is written a little at a time,
// only when the system says it has room.
#pragma once

#include <QByteArray>
#include <QObject>
#include <QtGlobal>
#include <memory>
#include <mutex>

#include <sys/types.h>

class QSocketNotifier;

namespace zelphia2 {

class ErrorOutput : public QObject
{
public:
    // What waits at most, in bytes: past it, the oldest waiting text is
    // dropped and the loss told, once, where the text goes on.
    static constexpr qsizetype DEFAULT_BOUND = qsizetype{4} << 20;

    // Writes on descriptor `fd`, the standard error by default. The one on
    // the standard error made last also takes Qt's messages (takeQtMessages).
    // SIGPIPE is ignored from then on, by the whole program: a write to a
    // reader gone fails.
    explicit ErrorOutput(int fd = 2, QObject *parent = nullptr);
    ~ErrorOutput() override;

    // Adds text, written at once as far as the descriptor takes it; from any thread.
    void write(const char *data, qsizetype size);

    // Writes what the descriptor takes now, without waiting.
    void flush();

    // The text waiting, in bytes.
    qsizetype waiting() const;

    void setBound(qsizetype bytes);

    // From now on Qt's messages go through the ErrorOutput of the standard
    // error (where none lives, as Qt writes them). Called before
    // zc::setUpThreads, whose watch on Qt's messages comes first.
    static void takeQtMessages();

private:
    enum class Way { Unknown, Own, Send, Direct, Polled, Gone };

    mutable std::mutex mutex_;
    const int fd_;
    QByteArray pending_;
    qsizetype head_ = 0; // what of pending_ is written or dropped already
    qsizetype bound_ = DEFAULT_BOUND;

    // A loss: the bytes dropped and not told yet, and the rest of a note of
    // loss begun and not finished (it goes out before any other text).
    qsizetype lost_ = 0;
    QByteArray note_;
    bool atLineStart_ = true; // the last byte written ended a line

    // Where the text goes: the descriptor's file, the way it is written.
    Way way_ = Way::Unknown;
    dev_t dev_ = 0;
    ino_t ino_ = 0;
    int own_ = -1; // the launcher's own description of it, where one is open

    std::unique_ptr<QSocketNotifier> notifier_;

    void follow();
    ssize_t writeSome(const char *data, qsizetype size);
    void drop(qsizetype bytes);
    int writeLocked(); // the descriptor to wait on, -1 where nothing waits
    void wait(int fd);
};

} // namespace zelphia2
