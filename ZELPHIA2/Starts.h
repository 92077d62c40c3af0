// The simulators the launcher starts: each a process of its own, in a
// session of its own, that the launcher never waits for and never ends,
// watched until it ends: what it writes on its standard error is passed on
// to the launcher's, and an end in failure is reported with the last line it
// wrote (the reason it gives), within its start-up or later. The reason of a
// later end is taken from what it wrote once its window was up: a warning
// written at its start, perhaps hours before, is not the cause of an end
// without a word. Where that is, its mark says (common/UpWord.h), however
// late the launcher reads: a simulator that says its word but writes no
// mark (ended between the two) has all it wrote kept. The mark is never
// passed on, nor kept for a reason, nor any copy of its bytes within a
// simulator's own text; a copy the launcher reads before the word has come
// is no mark (a launcher that has read nothing since before the word
// cannot tell a copy written just before it from the mark: the first copy
// then counts). Ends are told as they happen, one after the other.
//
// A simulator's start-up lasts until it says that its window is up (its
// first paint done, common/UpWord.h) or until it ends, however long that
// takes: a simulator that the system refuses threads ends before its window,
// or within its first paint (Qt's own threads), or later, when it starts
// threads again. An end in failure is one with a status other than 0, or on
// a signal other than the requests to end (SIGTERM, SIGHUP, SIGINT: a
// session that closes, a user's `kill`): a fault (SIGSEGV, SIGBUS, SIGFPE,
// SIGILL), an abort (SIGABRT), SIGKILL (the kernel short of memory, a window
// manager's "force quit"). The signal's kind decides, as a parent cannot
// tell who sent it. A simulator closed by its user ends with status 0.
#pragma once

#include "ErrorOutput.h"

#include <QObject>
#include <QString>
#include <QTimer>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace zelphia2 {

// How a start went: the process id where the program started, otherwise the
// system's error (errno).
struct Start
{
    qint64 pid = 0;
    int error = 0;
};

// A simulator that ended in failure.
struct FailedEnd
{
    qint64 pid = 0;
    QString name;          // as given to start()
    int status = 0;        // its exit status, where it exited
    int signal = 0;        // the signal that ended it, where one did
    QString reason;        // the last line it wrote on its standard error, in readable
                           // form (readableReason); empty where none
    bool inStartUp = true; // before it said that its window is up
};

// Whether a process's end, as waitpid() gives it, is one in failure: a
// status other than 0, or a signal other than SIGTERM, SIGHUP and SIGINT.
bool endedInFailure(int waitStatus);

// The most characters of a reason, "…" included. A reason reads in a few
// lines (the simulators' own, a limit on tasks reached, take 203 characters
// with "(ulimit -u)", more with the path of a control group); a longer last
// line, such as a dump of data, is cut. It keeps the wrapping of the red
// line short: a line of 32 768 letters without a blank, wrapped whole, held
// the launcher for 612 to 1381 ms (three runs, load average 48 to 58, 8
// cores).
inline constexpr qsizetype REASON_MOST = 1000;

// The reason in `text`, the end of what a program wrote, for a person to
// read: its last line with readable text, decoded as UTF-8 (an invalid byte
// shows as U+FFFD), without terminal escape sequences (colours, titles) or
// other control characters (a tab reads as a blank; after a carriage return,
// the text that overwrote the line on a terminal), trimmed. A line of
// control characters, blanks or undecodable bytes alone is not a reason.
// `startDropped`: the start of `text` is not the start of a line (the line
// was longer than what was kept). At most REASON_MOST characters, with "…"
// where something was cut: at its start where its start was dropped (the
// end of the line is kept, the nearest to the end of the program), at its
// end where a whole line too long was shortened.
QString readableReason(const QByteArray &text, bool startDropped);

class Starts : public QObject
{
public:
    explicit Starts(QObject *parent = nullptr);
    ~Starts() override;

    // Starts `program` with no arguments in `folder`, directly (no shell),
    // in a session of its own, with the launcher's environment, standard
    // input and output; its standard error comes to the launcher, and the
    // word that its window is up on descriptor zc::UP_FD.
    Start start(const QString &program, const QString &folder, const QString &name);

    // Passes on what the simulators have written so far, as far as the
    // launcher's standard error takes it now: before the launcher ends. (A
    // simulator's last bytes that may begin its mark wait for what follows.)
    void passOnNow();

    // The launcher's standard error, where what they write goes.
    ErrorOutput &errorOutput() { return out_; }

    // Called from the event loop for each simulator that ends in failure,
    // within its start-up or later.
    std::function<void(const FailedEnd &)> onFailedEnd;

private:
    struct Child;
    std::vector<std::unique_ptr<Child>> children_;
    QTimer timer_;
    ErrorOutput out_;

    void readFrom(Child &child);
    void take(Child &child, const QByteArray &bytes);
    void readUp(Child &child);
    std::optional<FailedEnd> reap(Child &child);
    void reapEnded(Child *child);
    void poll();
    void forgetEnded();
    void updateTimer();
};

} // namespace zelphia2
