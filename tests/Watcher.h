// What a test or a benchmark program makes outside itself (temporary
// folders, control groups, processes) removed after its end, however it
// ends, a timeout's SIGKILL too: its keeper (tests/common/keeper.sh
// --paths, the test scripts' keeper too), a shell outside the program's
// tree (which a timeout kills whole) in a session of its own, reads paths,
// one a line, until the program has ended (every write end of its pipe
// closed). It then ends every process that still carries the program's
// token in its environment (a variable the program sets once the keeper
// has started, so that the keeper has none, and that whatever it starts
// inherits: a stand-in still waiting for a file that is gone, a simulator),
// and removes the paths: a control group's folder once its last process is
// gone, any other with what it holds.
#pragma once

#include <QByteArray>
#include <QFile>
#include <QString>

#include <cerrno>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char **environ;

// The keeper script's absolute path (tests/common/keeper.sh), given by the
// build.
#ifndef ZELPHIA2_KEEPER
#error "ZELPHIA2_KEEPER: the path of tests/common/keeper.sh"
#endif

namespace zt {

class Watcher
{
public:
    // Starts the keeper; nothing is watched where it cannot start. Where
    // `token` ("NAME=VALUE") is given, the processes whose environment holds
    // it are ended at the program's end.
    explicit Watcher(const QByteArray &token = {})
    {
        int fds[2];
        if (::pipe2(fds, O_CLOEXEC) != 0)
            return;
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, fds[0], 3);
        posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
        posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
        posix_spawn_file_actions_adddup2(&actions, 1, 2);
        posix_spawnattr_t attributes;
        posix_spawnattr_init(&attributes);
        posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSID);
        char bash[] = "bash", paths[] = "--paths";
        QByteArray keeper = ZELPHIA2_KEEPER, entry = token;
        char *argv[] = {bash, keeper.data(), paths, entry.data(), nullptr};
        pid_t pid = -1;
        const bool started = ::posix_spawn(&pid, "/bin/bash", &actions, &attributes, argv, environ) == 0;
        posix_spawn_file_actions_destroy(&actions);
        posix_spawnattr_destroy(&attributes);
        ::close(fds[0]);
        if (!started) {
            ::close(fds[1]);
            return;
        }
        // The shell ends once it has put the keeper in the background; where
        // it failed (no keeper.sh), nothing is watched.
        int status = 0;
        while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
        }
        if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
            ::close(fds[1]);
            return;
        }
        fd_ = fds[1];
    }
    // Its pipe stays open until the program's end, whichever way it ends.
    Watcher(const Watcher &) = delete;
    Watcher &operator=(const Watcher &) = delete;

    // Whether the keeper started: only then is anything removed after the
    // program's end.
    bool started() const { return fd_ >= 0; }

    // A path to remove after the program's end (an absolute one).
    void watch(const QString &path) const
    {
        if (fd_ < 0)
            return;
        const QByteArray line = QFile::encodeName(path) + '\n';
        (void)!::write(fd_, line.constData(), static_cast<size_t>(line.size()));
    }

private:
    int fd_ = -1;
};

} // namespace zt
