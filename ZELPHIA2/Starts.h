// The simulators the launcher starts: each a process of its own, in a
// session of its own, that the launcher never waits for and never ends,
// watched only through its start-up: what it writes on its standard error is
// passed on to the launcher's, and an end with a non-zero status within its
// start-up is reported with the last line it wrote (the reason it gives).
//
// A simulator's start-up lasts until it says that its window is up (its
// first paint done, common/UpWord.h) or until it ends, however long that
// takes: a simulator that the system refuses threads ends before its window,
// or within its first paint (Qt's own threads). Later, a non-zero end
// belongs to a simulator that was used, and is not reported.
#pragma once

#include "ErrorOutput.h"

#include <QObject>
#include <QString>
#include <QTimer>
#include <functional>
#include <memory>
#include <vector>

namespace zelphia2 {

// How a start went: the process id where the program started, otherwise the
// system's error (errno).
struct Start
{
    qint64 pid = 0;
    int error = 0;
};

// A simulator that ended within its start-up with a non-zero status.
struct EarlyEnd
{
    qint64 pid = 0;
    QString name;   // as given to start()
    int status = 0; // its exit status, where it exited
    int signal = 0; // the signal that ended it, where one did
    QString reason; // the last line it wrote on its standard error; empty where none
};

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
    // launcher's standard error takes it now: before the launcher ends.
    void passOnNow();

    // The launcher's standard error, where what they write goes.
    ErrorOutput &errorOutput() { return out_; }

    // Called from the event loop for each simulator that ends within its
    // start-up with a non-zero status.
    std::function<void(const EarlyEnd &)> onEarlyEnd;

private:
    struct Child;
    std::vector<std::unique_ptr<Child>> children_;
    QTimer timer_;
    ErrorOutput out_;

    void readFrom(Child &child);
    void readUp(Child &child);
    void poll();
};

} // namespace zelphia2
