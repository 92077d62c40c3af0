// The word a simulator sends once its window is up, on the descriptor its
// environment names, and its mark on its standard error: a real ORVANE_12
// (headless) started with descriptors of the test's own. Named in the
// variable, a descriptor other than the launcher's gets the word, and the
// launcher's own descriptor gets nothing; its standard error gets the mark,
// once. A value that names no pipe to write on, or no variable, makes the
// program write nothing on any of them, and no mark: it runs on as if
// started by hand.
#include "TestSupport.h"
#include "UpWord.h"

#include <QElapsedTimer>
#include <QFileInfo>
#include <cstring>
#include <gtest/gtest.h>
#include <string>
#include <vector>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char **environ;

namespace {

// A pipe whose ends are closed on exec (the child gets the copies that the
// spawn puts in place), its read end not blocking.
struct Pipe
{
    int r = -1, w = -1;
    Pipe()
    {
        int fds[2];
        if (::pipe2(fds, O_CLOEXEC) == 0) {
            r = fds[0];
            w = fds[1];
            ::fcntl(r, F_SETFL, O_NONBLOCK);
        }
    }
    ~Pipe()
    {
        closeWrite();
        if (r >= 0)
            ::close(r);
    }
    void closeWrite()
    {
        if (w >= 0)
            ::close(w);
        w = -1;
    }
    // What can be read now: the bytes, and whether the pipe has ended (every
    // write end closed).
    std::string readNow(bool *ended = nullptr) const
    {
        std::string got;
        char buf[256];
        for (;;) {
            const ssize_t n = ::read(r, buf, sizeof buf);
            if (n > 0) {
                got.append(buf, static_cast<std::size_t>(n));
                continue;
            }
            if (ended)
                *ended = n == 0;
            return got;
        }
    }
};

// The staged ORVANE_12, started with `value` in the variable (none when
// null), the write end of `word` as descriptor 7, that of `launchers` as
// descriptor 3 (the launcher's own) and that of `err` as its standard
// error, headless.
class Started
{
public:
    Started(const char *value, const Pipe &word, const Pipe &launchers, const Pipe &err)
    {
        const std::string program = zt::suiteFile("ZELPHIA2/ORVANE_12/ORVANE_12").toStdString();
        std::vector<std::string> env;
        const std::string prefix = std::string(zc::UP_FD_VARIABLE) + '=';
        for (char **e = environ; *e; ++e)
            if (std::strncmp(*e, prefix.c_str(), prefix.size()) != 0 && std::strncmp(*e, "QT_QPA_PLATFORM=", 16) != 0)
                env.emplace_back(*e);
        env.emplace_back("QT_QPA_PLATFORM=offscreen");
        if (value)
            env.push_back(prefix + value);
        std::vector<char *> envp;
        for (std::string &e : env)
            envp.push_back(e.data());
        envp.push_back(nullptr);
        std::string name = program;
        char *argv[] = {name.data(), nullptr};
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, launchers.w, zc::UP_FD);
        posix_spawn_file_actions_adddup2(&actions, word.w, 7);
        posix_spawn_file_actions_adddup2(&actions, err.w, STDERR_FILENO);
        if (::posix_spawn(&pid_, program.c_str(), &actions, nullptr, argv, envp.data()) != 0)
            pid_ = -1;
        posix_spawn_file_actions_destroy(&actions);
    }
    ~Started()
    {
        if (pid_ > 0 && !ended_) {
            ::kill(pid_, SIGKILL);
            ::waitpid(pid_, nullptr, 0);
        }
    }
    pid_t pid() const { return pid_; }

    // Waits until `done` holds, while the program makes progress (a wait of
    // progress, not of the whole start, which may be slow on a loaded
    // machine): false once it has used no processor time for a stall, or has
    // ended.
    template <class Done>
    bool waitFor(Done done)
    {
        bool gone = false;
        return zt::waitWhileMoving(
                   [&] {
                       // Its state read first: `done` may wait for its end.
                       const char state = zt::procState(pid_).state;
                       if (done())
                           return true;
                       gone = state == '?' || state == 'Z';
                       return gone;
                   },
                   [&] { return zt::procState(pid_).ticks; }) &&
               !gone;
    }

    // Waits until the program has settled: asleep, with no processor time
    // used, for a whole second (its window up, waiting for the user).
    bool settle()
    {
        zt::ProcState last = zt::procState(pid_);
        QElapsedTimer quiet;
        quiet.start();
        return waitFor([&] {
            const zt::ProcState now = zt::procState(pid_);
            if (now.ticks != last.ticks || now.state != 'S')
                quiet.restart();
            last = now;
            return quiet.elapsed() > 1000;
        });
    }

    bool hasDescriptor(int fd) const
    {
        return ::access(("/proc/" + std::to_string(pid_) + "/fd/" + std::to_string(fd)).c_str(), F_OK) == 0;
    }

    // Asks it to end (SIGTERM, as a session's end does) and waits for its
    // end: true when it ended by that signal or with status 0.
    bool end()
    {
        ::kill(pid_, SIGTERM);
        int status = 0;
        const bool gone = waitFor([&] { return ::waitpid(pid_, &status, WNOHANG) == pid_; });
        if (!gone)
            return false;
        ended_ = true;
        return (WIFSIGNALED(status) && WTERMSIG(status) == SIGTERM) || (WIFEXITED(status) && WEXITSTATUS(status) == 0);
    }

private:
    pid_t pid_ = -1;
    bool ended_ = false;
};

std::string program() { return zt::suiteFile("ZELPHIA2/ORVANE_12/ORVANE_12").toStdString(); }

const std::string kMark(zc::UP_MARK, zc::UP_MARK_SIZE);

// How many times `mark` stands in `text`.
int marks(const std::string &text)
{
    int n = 0;
    for (std::size_t at = text.find(kMark); at != std::string::npos; at = text.find(kMark, at + 1))
        ++n;
    return n;
}

} // namespace

// Descriptor 7 named: the word arrives there, once, and the descriptor is
// closed; the launcher's descriptor, also open, gets nothing and stays as it
// was given.
TEST(UpWord, ComesOnTheDescriptorNamed)
{
    ASSERT_TRUE(QFileInfo(QString::fromStdString(program())).isExecutable()) << program();
    Pipe word, launchers, err;
    ASSERT_GE(word.w, 0);
    ASSERT_GE(launchers.w, 0);
    ASSERT_GE(err.w, 0);
    Started p("7", word, launchers, err);
    ASSERT_GT(p.pid(), 0);
    word.closeWrite();
    launchers.closeWrite();
    err.closeWrite();
    std::string got, written;
    bool ended = false;
    EXPECT_TRUE(p.waitFor([&] {
        got += word.readNow(&ended);
        written += err.readNow();
        return ended;
    })) << "no word, or its descriptor left open, on descriptor 7 (read: \"" << got << "\")";
    EXPECT_EQ(got, "1");
    EXPECT_FALSE(p.hasDescriptor(7));
    EXPECT_TRUE(p.hasDescriptor(zc::UP_FD));
    EXPECT_EQ(launchers.readNow(&ended), "");
    EXPECT_FALSE(ended);
    // The mark, written before the descriptor of the word was closed.
    written += err.readNow();
    EXPECT_EQ(marks(written), 1) << written;
    EXPECT_TRUE(p.end());
    EXPECT_EQ(launchers.readNow(&ended), "") << "a word on the launcher's descriptor";
    EXPECT_TRUE(ended);
    written += err.readNow(&ended);
    EXPECT_EQ(marks(written), 1) << written;
    EXPECT_TRUE(ended);
}

// No variable (started by hand, from a terminal), and values that name no
// pipe's write end past the standard descriptors: the program comes up and
// settles, writes nothing on descriptor 7 or on the launcher's descriptor
// (both open), no mark on its standard error, and ends when asked.
TEST(UpWord, AValueThatNamesNoPipeDoesNothing)
{
    ASSERT_TRUE(QFileInfo(QString::fromStdString(program())).isExecutable()) << program();
    const char *const values[] = {
        nullptr,                // no variable
        "",                     // empty
        "x",                    // a word
        "7x",                   // a number, then more
        " 7",                   // a blank first
        "-7",                   // a sign
        "+7",                   //
        "9",                    // a descriptor that is closed
        "0",                    // the standard input
        "18446744073709551623", // past every integer (7 modulo 2^64)
    };
    for (const char *value : values) {
        SCOPED_TRACE(value ? std::string("value \"") + value + "\"" : std::string("no variable"));
        Pipe word, launchers, err;
        ASSERT_GE(word.w, 0);
        ASSERT_GE(launchers.w, 0);
        ASSERT_GE(err.w, 0);
        Started p(value, word, launchers, err);
        ASSERT_GT(p.pid(), 0);
        word.closeWrite();
        launchers.closeWrite();
        err.closeWrite();
        // What it writes on its standard error (a few lines) waits in the pipe.
        EXPECT_TRUE(p.settle()) << "held up, or ended";
        std::string written = err.readNow();
        EXPECT_TRUE(p.hasDescriptor(7));
        bool ended = false;
        EXPECT_EQ(word.readNow(&ended), "");
        EXPECT_EQ(launchers.readNow(&ended), "");
        EXPECT_TRUE(p.end()) << "did not end as asked";
        EXPECT_EQ(word.readNow(&ended), "");
        EXPECT_TRUE(ended);
        EXPECT_EQ(launchers.readNow(&ended), "");
        EXPECT_TRUE(ended);
        written += err.readNow(&ended);
        EXPECT_TRUE(ended);
        EXPECT_EQ(marks(written), 0) << written;
    }
}
