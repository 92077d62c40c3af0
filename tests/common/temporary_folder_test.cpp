// A test program, and a bench program, under a TMPDIR they cannot use: a
// regular file, a missing folder, a relative path, a folder closed to them
// (as root: run as another user id), or with no process to be had for the
// watcher that cleans up after them. Each ends at once, status 1, with the
// line that names the place and the reason, and has made nothing: nothing
// in its current folder, in the TMPDIR given, at the root of the file
// system (Qt's runtime-root, its own folder) or in /tmp. Under a usable
// TMPDIR the test program runs, its death test's child too, and leaves
// nothing there. The program run: temporary_folder_probe.cpp, of the
// suite's own main; the bench program: one of the benches, where built.
#include "TestSupport.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QSet>

#include <cerrno>
#include <cstring>
#include <functional>
#include <optional>
#include <string>

#include <grp.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace {

// The names a program `name` may make in `folder`, those there now: its
// own folder (name-XXXXXX), and Qt's runtime-root where `runtime` (at the
// root of the file system; in /tmp any Qt program may make one).
QSet<QString> ownNames(const QString &folder, const QString &name, bool runtime)
{
    QStringList patterns{name + QStringLiteral("-*")};
    if (runtime)
        patterns << QStringLiteral("runtime-root");
    const QStringList found =
        QDir(folder).entryList(patterns, QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot | QDir::System);
    return QSet<QString>(found.begin(), found.end());
}

struct Ended
{
    int status = -1;     // -1: it did not end by itself
    QByteArray out, err; // its standard output and error
};

// Runs `program` with `arguments` in `cwd`, under TMPDIR `tmpdir` (unset
// where nullopt) and no XDG_RUNTIME_DIR, `inChild` run in its process
// before its exec; waits while it uses processor time (a program that
// stops, never ending, is killed and fails).
Ended run(const QString &program, const QStringList &arguments, const QString &cwd,
        const std::optional<QString> &tmpdir, const std::function<void()> &inChild = {})
{
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.remove(QStringLiteral("XDG_RUNTIME_DIR"));
    if (tmpdir)
        env.insert(QStringLiteral("TMPDIR"), *tmpdir);
    else
        env.remove(QStringLiteral("TMPDIR"));
    p.setProcessEnvironment(env);
    p.setWorkingDirectory(cwd);
    if (inChild)
        p.setChildProcessModifier(inChild);
    p.start(program, arguments);
    Ended r;
    if (!p.waitForStarted(zt::EVENT_WAIT_MS)) {
        r.err = "not started: " + p.errorString().toUtf8();
        return r;
    }
    const long pid = static_cast<long>(p.processId());
    const bool ended = zt::waitWhileMoving([&] { return p.state() == QProcess::NotRunning; },
                                           [&] { return zt::procState(pid).ticks; });
    if (!ended) {
        p.kill();
        p.waitForFinished(zt::EVENT_WAIT_MS);
    }
    r.out = p.readAllStandardOutput();
    r.err += p.readAllStandardError();
    if (ended && p.exitStatus() == QProcess::NormalExit)
        r.status = p.exitCode();
    return r;
}

// The program's name, as its message names it.
QString nameOf(const QString &program) { return QFileInfo(program).fileName(); }

// What a program must have made nowhere: `watched` folders that must be as
// they were (empty, or missing), and the names of its own at / and in /tmp.
class Nothing
{
public:
    Nothing(const QString &program, const QStringList &watched)
        : name_(nameOf(program)), watched_(watched), root_(ownNames("/", name_, true)), tmp_(ownNames("/tmp", name_, false))
    {
        for (const QString &w : watched_)
            before_.push_back(listing(w));
    }
    ::testing::AssertionResult made() const
    {
        ::testing::AssertionResult r = ::testing::AssertionSuccess();
        bool any = false;
        const auto add = [&](const QString &where, const QStringList &what) {
            if (what.isEmpty())
                return;
            if (!any)
                r = ::testing::AssertionFailure();
            any = true;
            r << where.toStdString() << " holds " << what.join(QStringLiteral(", ")).toStdString() << "; ";
        };
        for (qsizetype i = 0; i < watched_.size(); ++i)
            if (listing(watched_[i]) != before_[i])
                add(watched_[i], listing(watched_[i]).isEmpty() ? QStringList{QStringLiteral("(gone)")}
                                                               : listing(watched_[i]));
        add(QStringLiteral("/"), (ownNames("/", name_, true) - root_).values());
        add(QStringLiteral("/tmp"), (ownNames("/tmp", name_, false) - tmp_).values());
        return r;
    }

private:
    // What a folder holds, or nothing where it is not one.
    static QStringList listing(const QString &folder)
    {
        return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot | QDir::System);
    }
    QString name_;
    QStringList watched_;
    std::vector<QStringList> before_;
    QSet<QString> root_, tmp_;
};

// The programs run: the test program; a bench's, where built.
QStringList programs()
{
    QStringList list{QStringLiteral(TEMPORARY_FOLDER_PROBE)};
#ifdef TEMPORARY_FOLDER_BENCH
    list << QStringLiteral(TEMPORARY_FOLDER_BENCH);
#endif
    return list;
}

// A bench run as briefly as it can: none of its benchmarks.
QStringList argumentsOf(const QString &program)
{
    return nameOf(program).startsWith(QLatin1String("bench_")) ? QStringList{QStringLiteral("--benchmark_filter=^$")}
                                                               : QStringList{};
}

// The run ended at once with its line: status 1, no test begun, the line
// on its error output that names the place and the reason.
::testing::AssertionResult refused(const Ended &r, const QString &program, const QByteArray &place,
                                   const QByteArray &reason)
{
    const QByteArray line = "FAILED: " + QFile::encodeName(nameOf(program)) + ": no temporary folder can be made in " +
                            place + ": " + reason + "\n";
    if (r.status == 1 && r.err.contains(line) && !r.out.contains("[ RUN"))
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "status " << r.status << " (-1: no end of its own), expected 1 and\n"
                                         << line.toStdString() << "standard error:\n"
                                         << r.err.toStdString() << "standard output:\n"
                                         << r.out.left(2000).toStdString();
}

// Under a usable TMPDIR the test program runs, its death test's child
// too, and removes its folder.
TEST(TemporaryFolder, AUsableOneIsUsedThenLeftEmpty)
{
    const QString base = zt::tempFolder(), cwd = base + "/cwd", tmpdir = base + "/tmp";
    ASSERT_TRUE(QDir().mkpath(cwd) && QDir().mkpath(tmpdir));
    const QString probe = QStringLiteral(TEMPORARY_FOLDER_PROBE);
    const Nothing nothing(probe, {cwd, tmpdir});
    const Ended r = run(probe, {}, cwd, tmpdir + '/');
    EXPECT_EQ(r.status, 0) << r.err.toStdString() << r.out.toStdString();
    EXPECT_TRUE(r.out.contains("[  PASSED  ] 2 tests.")) << r.out.toStdString();
    EXPECT_TRUE(r.out.contains("folder: " + QFile::encodeName(tmpdir) + "/" + QFile::encodeName(nameOf(probe)) + "-"))
        << r.out.toStdString();
    EXPECT_TRUE(nothing.made());
}

TEST(TemporaryFolder, ARegularFileIsRefused)
{
    for (const QString &program : programs()) {
        SCOPED_TRACE(program.toStdString());
        const QString base = zt::tempFolder(), cwd = base + "/cwd";
        ASSERT_TRUE(QDir().mkpath(cwd));
        const QString file = zt::writeFile(base, QStringLiteral("file"), "");
        const Nothing nothing(program, {cwd});
        EXPECT_TRUE(refused(run(program, argumentsOf(program), cwd, file), program, QFile::encodeName(file),
                            std::strerror(ENOTDIR)));
        EXPECT_TRUE(nothing.made());
        EXPECT_EQ(QFileInfo(file).size(), 0);
    }
}

TEST(TemporaryFolder, AMissingFolderIsRefused)
{
    for (const QString &program : programs()) {
        SCOPED_TRACE(program.toStdString());
        const QString base = zt::tempFolder(), cwd = base + "/cwd", missing = base + "/missing";
        ASSERT_TRUE(QDir().mkpath(cwd));
        const Nothing nothing(program, {cwd, missing});
        EXPECT_TRUE(refused(run(program, argumentsOf(program), cwd, missing), program, QFile::encodeName(missing),
                            std::strerror(ENOENT)));
        EXPECT_TRUE(nothing.made());
    }
}

// A relative TMPDIR, although a folder of that name lies in the current
// folder: refused, not taken from there.
TEST(TemporaryFolder, ARelativePathIsRefused)
{
    for (const QString &program : programs()) {
        SCOPED_TRACE(program.toStdString());
        const QString base = zt::tempFolder(), cwd = base + "/cwd";
        ASSERT_TRUE(QDir().mkpath(cwd + "/relative"));
        const Nothing nothing(program, {cwd, cwd + "/relative"});
        EXPECT_TRUE(refused(run(program, argumentsOf(program), cwd, QStringLiteral("relative")), program,
                            "relative", "TMPDIR is not an absolute path"));
        EXPECT_TRUE(nothing.made());
    }
}

// An empty TMPDIR is /tmp's place, as an unset one: used.
TEST(TemporaryFolder, AnEmptyOneIsTmp)
{
    const QString cwd = zt::tempFolder();
    const QString probe = QStringLiteral(TEMPORARY_FOLDER_PROBE);
    for (const std::optional<QString> &tmpdir : {std::optional<QString>(QString()), std::optional<QString>()}) {
        SCOPED_TRACE(tmpdir ? "empty" : "unset");
        const Nothing nothing(probe, {cwd});
        const Ended r = run(probe, {}, cwd, tmpdir);
        EXPECT_EQ(r.status, 0) << r.err.toStdString() << r.out.toStdString();
        EXPECT_TRUE(r.out.contains("folder: /tmp/" + QFile::encodeName(nameOf(probe)) + "-")) << r.out.toStdString();
        EXPECT_TRUE(nothing.made());
    }
}

// Whether a user of its own may pass every folder from the root down to
// (it owns none of them, nor is in their group).
bool othersPass(const QString &path)
{
    for (QString dir = QFileInfo(path).absolutePath();; dir = QFileInfo(dir).path()) {
        struct stat st{};
        if (::stat(QFile::encodeName(dir).constData(), &st) != 0 || !(st.st_mode & S_IXOTH))
            return false;
        if (dir == QLatin1String("/"))
            return true;
    }
}

// The program `program` where a user of its own may run it: itself where
// every folder above it lets others pass, otherwise a copy in `folder`
// under the same name, which goes with that folder: a link where the file
// system allows and the program lets others run it (a link shares the
// built file's mode, which is not changed), or a copy of mode 0755. Empty
// where neither can be made, `why` then saying so.
QString runnableCopy(const QString &program, const QString &folder, std::string &why)
{
    if (othersPass(program))
        return program;
    const QString copy = folder + '/' + nameOf(program);
    const QByteArray from = QFile::encodeName(program), to = QFile::encodeName(copy);
    struct stat st{};
    if (::link(from.constData(), to.constData()) == 0) {
        if (::stat(to.constData(), &st) == 0 && (st.st_mode & S_IXOTH))
            return copy;
        ::unlink(to.constData());
    }
    if (QFile::copy(program, copy) && ::chmod(to.constData(), 0755) == 0)
        return copy;
    why = "a folder above " + from.toStdString() + " is closed to other users, and no copy of it can be made in " +
          QFile::encodeName(folder).toStdString();
    return {};
}

// A folder the program may not write in (mode 0500, its own): run as root,
// each program runs as user 65534 over a TMPDIR of that user's, from a copy
// that user can reach where a folder above the program is closed (a build
// under /root).
TEST(TemporaryFolder, AFolderClosedToItIsRefused)
{
    constexpr unsigned USER = 65534;
    if (::geteuid() != 0)
        GTEST_SKIP() << "needs root, to run the program as another user id (root may write in any folder)";
    const zt::ReachableFolder reachable(USER, USER, QStringLiteral("closed"));
    if (reachable.dir().isEmpty())
        GTEST_SKIP() << reachable.why();
    const QString cwd = reachable.dir() + "/cwd", closed = reachable.dir() + "/tmp", copies = reachable.dir() + "/bin";
    for (const QString &dir : {cwd, closed})
        ASSERT_TRUE(QDir().mkdir(dir) && ::chown(QFile::encodeName(dir).constData(), USER, USER) == 0);
    ASSERT_EQ(::chmod(QFile::encodeName(closed).constData(), 0500), 0);
    ASSERT_TRUE(QDir().mkdir(copies) && ::chmod(QFile::encodeName(copies).constData(), 0755) == 0);
    const auto asUser = [] {
        if (::setgroups(0, nullptr) != 0 || ::setresgid(USER, USER, USER) != 0 || ::setresuid(USER, USER, USER) != 0)
            ::_exit(126);
    };
    for (const QString &built : programs()) {
        SCOPED_TRACE(built.toStdString());
        std::string why;
        const QString program = runnableCopy(built, copies, why);
        if (program.isEmpty())
            GTEST_SKIP() << why;
        const Nothing nothing(program, {cwd, closed});
        EXPECT_TRUE(refused(run(program, argumentsOf(program), cwd, closed, asUser), program,
                            QFile::encodeName(closed), std::strerror(EACCES)));
        EXPECT_TRUE(nothing.made());
    }
}

// No process to be had (the system refuses every new one): the watcher
// cannot start; the program says so, its folder removed.
TEST(TemporaryFolder, NoWatcherNoRun)
{
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "under AddressSanitizer, setting up the filter in the child that QProcess starts, before its "
                    "exec, crashes in the sanitizer's runtime (a stack overflow that takes the test program with it); "
                    "the normal build runs this case";
#endif
    zt::SystemCallFilter noProcess;
#ifdef __NR_clone3
    noProcess.refuse(__NR_clone3, ENOSYS);
#endif
    noProcess.refuse(__NR_clone, EAGAIN);
#ifdef __NR_fork
    noProcess.refuse(__NR_fork, EAGAIN).refuse(__NR_vfork, EAGAIN);
#endif
    // Status 125 where the filter cannot be installed.
    const auto refuseProcesses = [&noProcess] {
        if (!noProcess.install())
            ::_exit(125);
    };
    for (const QString &program : programs()) {
        SCOPED_TRACE(program.toStdString());
        const QString base = zt::tempFolder(), cwd = base + "/cwd", tmpdir = base + "/tmp";
        ASSERT_TRUE(QDir().mkpath(cwd) && QDir().mkpath(tmpdir));
        const Nothing nothing(program, {cwd, tmpdir});
        const Ended r = run(program, argumentsOf(program), cwd, tmpdir, refuseProcesses);
        if (r.status == 125)
            GTEST_SKIP() << "no filter of system calls can be set up here (seccomp)";
        const QByteArray line = "FAILED: " + QFile::encodeName(nameOf(program)) + ": the watcher that removes " +
                                QFile::encodeName(tmpdir) + "/" + QFile::encodeName(nameOf(program)) + "-";
        EXPECT_EQ(r.status, 1) << r.err.toStdString();
        EXPECT_TRUE(r.err.contains(line) && r.err.contains("could not start")) << r.err.toStdString();
        EXPECT_FALSE(r.out.contains("[ RUN")) << r.out.toStdString();
        EXPECT_TRUE(nothing.made());
    }
}

} // namespace
