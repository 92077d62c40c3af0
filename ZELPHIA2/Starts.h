// The simulators the launcher starts: each a process of its own, in a
// session of its own, that the launcher never waits for and never ends,
// watched only through its start-up: what it writes on its standard error is
// passed on to the launcher's, and an end with a non-zero status within its
// start-up is reported with the last line it wrote (the reason it gives).
#pragma once

#include <QObject>
#include <QString>
#include <QTimer>
#include <functional>
#include <memory>
#include <vector>

namespace zelphia2 {

// How long a simulator's start-up lasts, for the launcher, in ms. A
// simulator that the system refuses threads ends before its window, in
// tens of ms (0.2 s at most measured under Xvfb); one whose Qt thread is
// refused with its first window (the X server's event reader, the D-Bus
// connection that accessibility opens with the first label) ends within its
// first paint, well within a second on an ordinary machine, a few seconds on
// a loaded one. Later, a non-zero end belongs to a simulator that was used,
// and is not reported.
inline constexpr int START_UP_MS = 5000;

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
    // input and output; its standard error comes to the launcher.
    Start start(const QString &program, const QString &folder, const QString &name);

    // Called from the event loop for each simulator that ends within its
    // start-up with a non-zero status.
    std::function<void(const EarlyEnd &)> onEarlyEnd;

    // The start-up of the simulators started from now on, in ms.
    int startUpMs = START_UP_MS;

private:
    struct Child;
    std::vector<std::unique_ptr<Child>> children_;
    QTimer timer_;

    void readFrom(Child &child);
    void poll();
};

} // namespace zelphia2
