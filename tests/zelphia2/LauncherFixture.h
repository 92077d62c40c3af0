// What the tests of the launcher's starts share: a suite of stand-in
// simulators made by the test, the launcher's window over it, its standard
// error caught in a file, and the texts and bodies of the stand-ins.
#pragma once

#include "ZELPHIA2_form.h"

#include "ProgramPath.h"
#include "TestSupport.h"
#include "UpWord.h"

#include <QApplication>
#include <QDir>
#include <QMouseEvent>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QTest>
#include <QThread>
#include <gtest/gtest.h>
#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <limits>
#include <fcntl.h>
#include <malloc.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <signal.h>
#include <unistd.h>
#include <vector>

// The text of a label shown in wrapped lines, as one line.
inline QString shownText(const zc::Label *l)
{
    QStringList lines = l->Caption().split('\n');
    for (QString &line : lines)
        line = line.trimmed();
    return lines.join(' ');
}

// A suite made by the test: ROOT/ZELPHIA2/ORVANE_12/ORVANE_12 and
// ROOT/ZELPHIA2/SOLBEQ_12/SOLBEQ_12 are scripts that note their process id
// and working directory and then wait; MIRTALE_12 is missing.
class LauncherStart : public ::testing::Test
{
protected:
    void SetUp() override
    {
        zt::resetEnvironment();
        root = QFileInfo(zt::tempFolder()).canonicalFilePath();
        addProgram(root, "ORVANE");
        addProgram(root, "SOLBEQ");
        form = std::make_unique<ZELPHIA2_form>();
        form->suiteRootSource = [this] { return root; };
        form->show();
    }

    void TearDown() override
    {
        form.reset();
        // Also every stand-in that noted its id, should a test have missed one.
        for (const QString &file : QDir(root).entryList({"started-*"}, QDir::Files)) {
            QFile f(root + "/" + file);
            if (f.open(QIODevice::ReadOnly))
                for (const QString &line : QString::fromUtf8(f.readAll()).split('\n', Qt::SkipEmptyParts))
                    if (const qint64 pid = line.section(' ', 0, 0).toLongLong(); pid > 0 &&
                        std::find(pids.begin(), pids.end(), pid) == pids.end())
                        pids.push_back(pid);
        }
        // Those not waited for yet, and so still this process's (no other
        // process can have their ids): ended, and waited for.
        for (qint64 pid : pids) {
            siginfo_t info{};
            if (pid > 0 && ::waitid(P_PID, static_cast<id_t>(pid), &info, WEXITED | WNOHANG | WNOWAIT) == 0) {
                ::kill(static_cast<pid_t>(pid), SIGKILL);
                ::waitpid(static_cast<pid_t>(pid), nullptr, 0);
            }
        }
        pids.clear();
        zt::resetEnvironment();
    }

    static void addProgram(const QString &suite, const QString &name, bool executable = true)
    {
        const QString folder = suite + "/ZELPHIA2/" + name + "_12";
        QDir().mkpath(folder);
        const QString path = zt::writeFile(folder, name + "_12",
                                           "#!/bin/sh\n"
                                           "echo \"$$ $(pwd -P)\" >> \"started-" + name.toUtf8() + "\"\n"
                                           "exec sleep 60\n");
        QFile::setPermissions(path, executable ? QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner
                                               : QFile::ReadOwner | QFile::WriteOwner);
    }

    // Records the process just started so that it is ended after the test.
    qint64 started()
    {
        const qint64 pid = form->lastStartedPid;
        if (pid > 0)
            pids.push_back(pid);
        return pid;
    }

    // The lines the stand-in of NAME wrote in the suite's root ("pid folder"),
    // waiting for the expected count; given up after a wait for an event
    // without a new line (a loaded machine may take seconds to start a shell).
    QStringList startsOf(const QString &name, int expected)
    {
        QStringList lines;
        const auto read = [&] {
            QFile f(root + "/started-" + name);
            if (f.open(QIODevice::ReadOnly))
                lines = QString::fromUtf8(f.readAll()).split('\n', Qt::SkipEmptyParts);
            return lines.size();
        };
        zt::waitWhileMoving([&] { return read() >= expected; }, read, zt::EVENT_WAIT_MS);
        return lines;
    }

    static bool alive(qint64 pid) { return pid > 0 && ::kill(static_cast<pid_t>(pid), 0) == 0; }

    // A stand-in for NAME that notes its process id, then runs `body` (sh).
    static void addScript(const QString &suite, const QString &name, const QByteArray &body)
    {
        const QString folder = suite + "/ZELPHIA2/" + name + "_12";
        QDir().mkpath(folder);
        const QString path = zt::writeFile(folder, name + "_12",
                                           "#!/bin/sh\n"
                                           "echo \"$$ $(pwd -P)\" >> \"started-" + name.toUtf8() + "\"\n" + body);
        QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }

    // Installs the stand-in for NAME running `body` and starts it from the
    // launcher; its process id, recorded (0 where none started).
    qint64 startScript(const char *name, const QByteArray &body)
    {
        addScript(root, name, body);
        form->LOGICIEL_T = name;
        form->UTILISER();
        return started();
    }

    // Runs the launcher's event loop until `done` or `ms`; whether done. The
    // default is a wait for an event: what the tests wait for is one event
    // (a process started, ended, reaped, a line shown), which a loaded
    // machine may hold up for seconds, and a fault shows as never.
    template <class Done>
    static bool runUntil(Done done, int ms = zt::EVENT_WAIT_MS)
    {
        return QTest::qWaitFor(done, ms);
    }

    // Gone, waited for by the launcher: not even a zombie left.
    static bool reaped(qint64 pid) { return ::kill(static_cast<pid_t>(pid), 0) != 0 && errno == ESRCH; }

    // Once the stand-in `pid` has ended: the launcher shows `shown` under
    // the captions, waits for it, and has passed on `passedOn`, all that it
    // wrote, to its standard error (`launcherStderr`, a StandardError).
    template <class Err>
    void expectToldAndPassedOn(qint64 pid, const Err &launcherStderr, const QString &shown,
                               const QByteArray &passedOn)
    {
        ASSERT_TRUE(runUntil([&] { return form->ECHEC->isVisible(); })) << "nothing shown";
        EXPECT_EQ(shownText(form->ECHEC).toStdString(), shown.toStdString());
        EXPECT_TRUE(runUntil([&] { return reaped(pid); }));
        ASSERT_TRUE(runUntil([&] { return launcherStderr.text().toUtf8().size() >= passedOn.size(); }));
        EXPECT_EQ(launcherStderr.text().toStdString(), passedOn.toStdString());
    }

    QString root;
    std::unique_ptr<ZELPHIA2_form> form;
    std::vector<qint64> pids;
};

// Whether `label` draws all its text within its height: drawn again much
// taller (its lines from its top, as before), nothing of it stands lower.
inline bool drawnWithin(zc::Label *label)
{
    const QSize size = label->size();
    label->resize(size.width(), 2 * size.height() + 100);
    const QImage taller = label->grab().toImage();
    label->resize(size);
    const QRgb back = label->BackColor().rgb();
    for (int y = size.height(); y < taller.height(); ++y)
        for (int x = 0; x < taller.width(); ++x)
            if (taller.pixel(x, y) != back)
                return false;
    return true;
}

// The launcher's standard error, written to a file while the object lives.
class StandardError
{
public:
    StandardError() : path_(zt::tempFolder() + "/stderr")
    {
        std::fflush(stderr);
        saved_ = ::dup(STDERR_FILENO);
        const int fd = ::open(QFile::encodeName(path_).constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
        ::dup2(fd, STDERR_FILENO);
        ::close(fd);
    }
    ~StandardError()
    {
        std::fflush(stderr);
        ::dup2(saved_, STDERR_FILENO);
        ::close(saved_);
    }
    QString text() const
    {
        QFile f(path_);
        return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
    }

private:
    QString path_;
    int saved_ = -1;
};

inline constexpr char kRefusedThreads[] =
    "le système refuse les fils d'exécution (threads) dont le programme a besoin (il peut en démarrer 1, "
    "il lui en faut 5). Le programme s'arrête ; relevez la limite de processus de l'utilisateur (ulimit -u).";

// The argument of sh's printf that writes `bytes`: each byte in octal.
inline QByteArray printfBytes(QByteArrayView bytes)
{
    QByteArray format;
    for (const char c : bytes)
        format += '\\' + QByteArray::number(static_cast<unsigned char>(c), 8).rightJustified(3, '0');
    return "'" + format + "'";
}

// What a stand-in runs to say that its window is up, as a simulator does:
// the word, then, where it went out, the mark on its standard error.
inline QByteArray sayUp()
{
    return "printf 1 >&3 && printf " + printfBytes(QByteArrayView(zc::UP_MARK, zc::UP_MARK_SIZE)) +
           " >&2\nexec 3>&-\n";
}

// A stand-in's body that says that its window is up, then runs `rest` (sh).
inline QByteArray up(const QByteArray &rest) { return sayUp() + rest; }

// A stand-in's body that ends on signal SIG (its name: TERM, ABRT...), its
// disposition the default whatever it inherited, without a core file.
inline QByteArray endOn(const char *sig)
{
    return QByteArray("ulimit -c 0\nexec perl -e '$SIG{") + sig + "} = \"DEFAULT\"; kill \"" + sig +
           "\", $$; sleep 60'\n";
}
