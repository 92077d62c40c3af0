// The watcher that cleans up after a test program, however it ends: once
// the program is gone, the processes it started (its token in their
// environment) are ended and the paths it named are removed.
#include "TestSupport.h"
#include "Watcher.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QList>
#include <QTest>

#include <csignal>
#include <cstdlib>

#include <fcntl.h>
#include <spawn.h>
#include <unistd.h>

namespace {

// The processes whose environment holds `token` (NAME=VALUE).
QList<pid_t> carrying(const QByteArray &token)
{
    QList<pid_t> pids;
    const QDir proc(QStringLiteral("/proc"));
    for (const QString &entry : proc.entryList(QDir::Dirs)) {
        bool number = false;
        const pid_t pid = entry.toInt(&number);
        if (!number)
            continue;
        QFile f(proc.filePath(entry) + QStringLiteral("/environ"));
        if (f.open(QIODevice::ReadOnly) && f.readAll().split('\0').contains(token))
            pids.push_back(pid);
    }
    return pids;
}

// The program watched: its folder named to its watcher, a child that would
// wait for ever, then killed.
[[noreturn]] void startThenBeKilled(const QString &folder, const QByteArray &token)
{
    const zt::Watcher watcher(token);
    if (!QDir().mkpath(folder))
        std::_Exit(2);
    watcher.watch(folder);
    // A child of the program's that outlives it: a shell waiting for
    // a file that never comes.
    qputenv("ZELPHIA2_WATCHER_TEST", QFile::encodeName(folder));
    char sh[] = "sh", c[] = "-c", script[] = "while [ ! -e never ]; do sleep 0.05; done";
    char *argv[] = {sh, c, script, nullptr};
    // None of the death test's pipes, whose ends the test waits for.
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    for (const int fd : {0, 1, 2})
        posix_spawn_file_actions_addopen(&actions, fd, "/dev/null", O_RDWR, 0);
    posix_spawn_file_actions_addclosefrom_np(&actions, 3);
    pid_t child = -1;
    if (::posix_spawn(&child, "/bin/sh", &actions, nullptr, argv, environ) != 0)
        std::_Exit(3);
    // Until the child is seen with the token, then killed.
    while (carrying(token).isEmpty())
        ::usleep(10000);
    ::raise(SIGKILL);
    std::_Exit(4);
}

} // namespace

// A program killed (SIGKILL: no handler of its own runs) with a folder
// named to its watcher and a child that would wait for ever: both go.
TEST(Watcher, AKilledProgramsFolderAndProcessesGo)
{
    // The folder, the same in the death test's child (which runs the test
    // anew) as here.
    const char *const FOLDER = "ZELPHIA2_WATCHER_TEST_FOLDER";
    if (!qEnvironmentVariableIsSet(FOLDER))
        qputenv(FOLDER, QFile::encodeName(zt::tempFolder() + QStringLiteral("/watched")));
    const QString folder = qEnvironmentVariable(FOLDER);
    const QByteArray token = "ZELPHIA2_WATCHER_TEST=" + QFile::encodeName(folder);
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(startThenBeKilled(folder, token), testing::KilledBySignal(SIGKILL), "");
    qunsetenv(FOLDER);
    EXPECT_TRUE(QTest::qWaitFor([&] { return carrying(token).isEmpty() && !QFileInfo::exists(folder); },
                                zt::EVENT_WAIT_MS))
        << carrying(token).size() << " process(es) left, folder "
        << (QFileInfo::exists(folder) ? "left" : "gone");
    // What a broken watcher left, ended and removed here.
    for (const pid_t pid : carrying(token))
        ::kill(pid, SIGKILL);
    QDir(folder).removeRecursively();
}
