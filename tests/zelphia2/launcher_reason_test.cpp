// The reason the launcher gives for a simulator's end in failure: for a
// later end, only what the simulator wrote once its window was up (a warning
// of its start is no cause of a silent end); every simulator that fails
// shown, each in lines of its own, its latest news alone; a reason a person
// can read (no control character, no terminal colour, invalid UTF-8 marked),
// bounded, "…" where it was cut. Small shell scripts stand in for the
// simulators, started through the launcher; a real ORVANE_12 too.
#include "LauncherFixture.h"

#include "Starts.h"

#include <QDir>
#include <QRegularExpression>

#include <fcntl.h>
#include <sys/ioctl.h>

namespace {

using zelphia2::readableReason;
using zelphia2::REASON_MOST;

const QString kEllipsis = QString(QChar(0x2026));

// ---- The reason read from what a program wrote.

TEST(ReadableReason, IsTheLastLineAPersonCanRead)
{
    const QString fffd(QChar::ReplacementCharacter);
    const struct Case {
        const char *what;
        QByteArray text;
        QString reason;
    } cases[] = {
        {"nothing", "", ""},
        {"a line", "une raison\n", "une raison"},
        {"the last line", "une\ndeux\n", "deux"},
        {"blank lines after it", "une raison\n\n   \n\t\n", "une raison"},
        {"no line end", "une\ndeux", "deux"},
        {"trimmed", "  \t une raison \t \n", "une raison"},
        {"a line end of two characters", "une raison\r\n", "une raison"},
        {"a tab inside", "une\traison\n", "une raison"},
        {"what overwrote the line", "10 %\r50 %\rune raison\n", "une raison"},
        {"colours", "\x1b[1;31mune\x1b[0m raison\x1b[m\n", "une raison"},
        {"a cursor move", "\x1b[2K\x1b[10Gune raison\n", "une raison"},
        {"a window title (BEL)", "\x1b]0;un titre\aune raison\n", "une raison"},
        {"a link (ST)", "\x1b]8;;http://x\x1b\\une raison\x1b]8;;\x1b\\\n", "une raison"},
        {"a character set", "\x1b(Bune raison\n", "une raison"},
        {"C0 controls", "une\x01\x02 rai\bson\x7f\x0b\n", "une raison"},
        {"C1 controls (UTF-8)", "une \xc2\x9b" "31mraison\xc2\x85\n", "une raison"},
        {"a line of controls alone", "une raison\n\x01\x02\x1b[0m\a\t\x1b]0;t\a\n", "une raison"},
        {"an escape cut at the end", "une raison\x1b", "une raison"},
        {"an unterminated title", "une raison\n\x1b]0;un titre sans fin\n", "une raison"},
        {"invalid UTF-8", "octets \xff\xfe invalides\n", "octets " + fffd + fffd + " invalides"},
        {"invalid UTF-8 alone", "une raison\n\xff\xfe\x80\n", "une raison"},
        {"accents", "le syst\xc3\xa8me refuse\n", QString::fromUtf8("le système refuse")},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(readableReason(c.text, false).toStdString(), c.reason.toStdString());
    }
}

// Bounded, "…" where cut: at the start where the start of the line was
// dropped (its end kept), at the end of a whole line too long; a character
// outside the BMP never split.
TEST(ReadableReason, IsBoundedAndMarkedWhereCut)
{
    const QString emoji = QString::fromUtf8("\xf0\x9f\x98\x80");
    const struct Case {
        const char *what;
        QByteArray text;
        bool startDropped;
        QString reason;
    } cases[] = {
        {"short, whole", "une raison\n", false, "une raison"},
        {"short, its start dropped", "fin de ligne\n", true, kEllipsis + "fin de ligne"},
        {"a later line: whole", "fin de ligne\nune raison\n", true, "une raison"},
        {"exactly the most", QByteArray(REASON_MOST, 'a'), false, QString(REASON_MOST, 'a')},
        {"one more", QByteArray(REASON_MOST + 1, 'a'), false, QString(REASON_MOST - 1, 'a') + kEllipsis},
        {"long, whole", "d\xc3\xa9" "but " + QByteArray(3000, 'x') + "\n", false,
         QString::fromUtf8("début ") + QString(REASON_MOST - 7, 'x') + kEllipsis},
        {"long, its start dropped", QByteArray(3000, 'x') + " fin\n", true,
         kEllipsis + QString(REASON_MOST - 5, 'x') + " fin"},
        {"long, in a colour, start dropped", QByteArray(3000, 'x') + "\x1b[0m\n", true,
         kEllipsis + QString(REASON_MOST - 1, 'x')},
        {"outside the BMP, whole", emoji.repeated(600).toUtf8(), false, emoji.repeated(499) + kEllipsis},
        {"outside the BMP, start dropped", emoji.repeated(600).toUtf8(), true, kEllipsis + emoji.repeated(499)},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        const QString reason = readableReason(c.text, c.startDropped);
        EXPECT_EQ(reason.toStdString(), c.reason.toStdString());
        EXPECT_LE(reason.size(), REASON_MOST);
    }
}

// ---- Through the launcher, with real processes.

// A stand-in that warns at its start, says that its window is up once the
// test saw the launcher read the warning, then ends: the warning is no
// reason of its end, whatever it writes later.
TEST_F(LauncherStart, AWarningAtTheStartIsNoReasonForALaterEnd)
{
    const QByteArray warning = "QStandardPaths: XDG_RUNTIME_DIR not set, defaulting to '/tmp/runtime-root'";
    const QByteArray start = "echo \"" + warning + "\" >&2\nwhile [ ! -e go ]; do sleep 0.02; done\n";
    const struct Case {
        const char *what;
        QByteArray rest;
        QString shown;
    } cases[] = {
        {"SIGKILL, without a word", up("kill -9 $$\n"),
         QString::fromUtf8("ORVANE s'est arrêté en cours d'utilisation, sur le signal 9.")},
        {"a fault, without a word", up("sleep 0.2\n" + endOn("SEGV")),
         QString::fromUtf8("ORVANE s'est arrêté en cours d'utilisation, sur le signal 11.")},
        {"status 1, a line of control characters alone", up("printf '\\033[0m\\a\\t\\n' >&2\nexit 1\n"),
         QString::fromUtf8("ORVANE s'est arrêté en cours d'utilisation, avec le statut 1.")},
        {"status 2, with its own reason", up("sleep 0.2\necho 'ORVANE_12 : la raison' >&2\nexit 2\n"),
         QString::fromUtf8("ORVANE s'est arrêté en cours d'utilisation, avec le statut 2. ORVANE_12 : la raison")},
        {"within its start-up, the warning is its last line", "exit 3\n",
         QString::fromUtf8("ORVANE s'est arrêté dès son démarrage, avec le statut 3. ") + QString::fromUtf8(warning)},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        QFile::remove(root + "/go");
        StandardError launcherStderr;
        const qint64 pid = startScript("ORVANE", start + c.rest);
        ASSERT_GT(pid, 0);
        // The warning read by the launcher (passed on), before the word.
        ASSERT_TRUE(runUntil([&] { return launcherStderr.text().contains(QString::fromUtf8(warning)); }))
            << "no warning passed on";
        zt::writeFile(root, "go", "");
        ASSERT_TRUE(runUntil([&] { return form->ECHEC->isVisible(); })) << "nothing shown";
        EXPECT_EQ(shownText(form->ECHEC).toStdString(), c.shown.toStdString());
        EXPECT_TRUE(reaped(pid));
    }
}

// Two simulators that fail at the same moment (within one check of the
// launcher) are both shown, each in lines of its own.
TEST_F(LauncherStart, TwoSimulatorsThatFailTogetherAreBothShown)
{
    const QByteArray wait = "while [ ! -e go ]; do sleep 0.01; done\n";
    const QString orvane =
        QString::fromUtf8("ORVANE s'est arrêté en cours d'utilisation, avec le statut 1. ORVANE_12 : sa raison");
    const QString peldrin = QString::fromUtf8("PELDRIN s'est arrêté en cours d'utilisation, sur le signal 6.");
    StandardError launcherStderr;
    for (int round = 0; round < 3; ++round) {
        SCOPED_TRACE(round);
        QFile::remove(root + "/go");
        const qint64 first = startScript("ORVANE", up(wait + "echo 'ORVANE_12 : sa raison' >&2\nexit 1\n"));
        const qint64 second = startScript("SOLBEQ", up(wait + endOn("ABRT")));
        ASSERT_GT(first, 0);
        ASSERT_GT(second, 0);
        zt::writeFile(root, "go", "");
        ASSERT_TRUE(runUntil([&] { return reaped(first) && reaped(second); })) << "not waited for";
        ASSERT_TRUE(runUntil([&] { return shownText(form->ECHEC).count(QString::fromUtf8("s'est arrêté")) == 2; },
                             30000))
            << shownText(form->ECHEC).toStdString();
        // In the order of their ends; each from the start of a line.
        const QString shown = shownText(form->ECHEC);
        EXPECT_TRUE(shown == orvane + ' ' + peldrin || shown == peldrin + ' ' + orvane) << shown.toStdString();
        const QStringList lines = form->ECHEC->Caption().split('\n');
        for (const char *name : {"ORVANE", "PELDRIN"})
            EXPECT_EQ(lines.filter(QRegularExpression(QStringLiteral("^ %1 s'est arrêté").arg(name))).size(), 1)
                << form->ECHEC->Caption().toStdString();
        EXPECT_TRUE(form->rect().contains(form->ECHEC->geometry()));
        for (const QString &line : lines)
            EXPECT_LE(form->ECHEC->measureWidth(line), form->Width());
    }
}

// A simulator's latest failure replaces its earlier one (two of its windows
// were open); the others' stay, the latest news last; all stand inside the
// window, the long ones too; the next start hides them all.
TEST_F(LauncherStart, EachSimulatorsLatestFailureIsShown)
{
    StandardError launcherStderr;
    // Each waits for a file named after its process id, and ends with the
    // status written there: two ORVANE_12 from one script.
    const QByteArray wait = "while [ ! -s go-$$ ]; do sleep 0.01; done\n";
    const QByteArray longReason = "echo \"$(head -c 1500 /dev/zero | tr '\\0' 'y')\" >&2\n";
    const qint64 one = startScript("ORVANE", up(wait + "echo \"ORVANE_12 : raison $$\" >&2\nexit $(cat go-$$)\n"));
    form->LOGICIEL_T = "ORVANE";
    form->UTILISER();
    const qint64 two = started();
    const qint64 three = startScript("SOLBEQ", up(wait + "echo 'SOLBEQ_12 : raison trois' >&2\nexit $(cat go-$$)\n"));
    const qint64 four = startScript("MIRTALE", up(wait + longReason + "exit $(cat go-$$)\n"));
    for (const qint64 pid : {one, two, three, four})
        ASSERT_GT(pid, 0);
    const auto orvane = [](int status, qint64 pid) {
        return QString::fromUtf8("ORVANE s'est arrêté en cours d'utilisation, avec le statut %1. ORVANE_12 : raison %2")
            .arg(status)
            .arg(pid);
    };
    const QString trois = QString::fromUtf8("PELDRIN s'est arrêté en cours d'utilisation, avec le statut 3. "
                                            "SOLBEQ_12 : raison trois");
    const QString quatre = QString::fromUtf8("MIRTALE s'est arrêté en cours d'utilisation, avec le statut 4. ") +
                           QString(999, 'y') + kEllipsis;
    const struct Step {
        qint64 pid;
        int status;
        QString shown;
    } steps[] = {
        {one, 1, orvane(1, one)},
        {three, 3, orvane(1, one) + ' ' + trois},
        {two, 2, trois + ' ' + orvane(2, two)},
        {four, 4, trois + ' ' + orvane(2, two) + ' ' + quatre},
    };
    for (const Step &s : steps) {
        SCOPED_TRACE(s.status);
        zt::writeFile(root, QStringLiteral("go-%1").arg(s.pid), QByteArray::number(s.status));
        ASSERT_TRUE(runUntil([&] { return reaped(s.pid); })) << "not waited for";
        // A long reason broken across lines at any letter: compared without blanks.
        const auto unblanked = [](QString text) { return text.remove(' '); };
        ASSERT_TRUE(runUntil([&] { return unblanked(shownText(form->ECHEC)) == unblanked(s.shown); }))
            << shownText(form->ECHEC).toStdString();
        EXPECT_TRUE(form->rect().contains(form->ECHEC->geometry()));
        for (const QString &line : form->ECHEC->Caption().split('\n'))
            EXPECT_LE(form->ECHEC->measureWidth(line), form->Width());
    }
    // The next start hides them all; a later failure is shown alone.
    const qint64 five = startScript("SOLBEQ", up(wait + "exit $(cat go-$$)\n"));
    ASSERT_GT(five, 0);
    EXPECT_FALSE(form->ECHEC->isVisible());
    zt::writeFile(root, QStringLiteral("go-%1").arg(five), "5");
    ASSERT_TRUE(runUntil([&] { return form->ECHEC->isVisible(); }));
    EXPECT_EQ(shownText(form->ECHEC), QString::fromUtf8("PELDRIN s'est arrêté en cours d'utilisation, avec le statut 5."));
}

// What a simulator writes before it ends, as a person reads it in the red
// line: colours, control characters, a line of them alone, invalid UTF-8, a
// line longer than what the launcher keeps (its start dropped: "…" first),
// in its start-up and later.
TEST_F(LauncherStart, TheReasonShownIsReadable)
{
    const QString later = QString::fromUtf8("ORVANE s'est arrêté en cours d'utilisation, avec le statut 1. ");
    const QString early = QString::fromUtf8("ORVANE s'est arrêté dès son démarrage, avec le statut 1. ");
    const QString fffd(QChar::ReplacementCharacter);
    const struct Case {
        const char *what;
        QByteArray body;
        QString shown;
    } cases[] = {
        {"colours and a tab", up("printf '\\033[1;31mORVANE_12 :\\tla raison\\033[0m\\r\\n' >&2\nexit 1\n"),
         later + "ORVANE_12 : la raison"},
        {"a line of control characters after it",
         up("printf 'ORVANE_12 : la raison\\n\\001\\002\\033[0m\\007\\t\\033]0;titre\\007\\n' >&2\nexit 1\n"),
         later + "ORVANE_12 : la raison"},
        {"a window title before it", "printf '\\033]0;un titre\\007ORVANE_12 : la raison\\n' >&2\nexit 1\n",
         early + "ORVANE_12 : la raison"},
        {"invalid UTF-8", up("printf 'ORVANE_12 : octets \\377\\376 invalides\\n' >&2\nexit 1\n"),
         later + "ORVANE_12 : octets " + fffd + fffd + " invalides"},
        {"a 40 000-byte line", up("head -c 40000 /dev/zero | tr '\\0' x >&2\necho >&2\nexit 1\n"),
         later + kEllipsis + QString(999, 'x')},
        {"a 40 000-byte line of two-byte letters",
         "perl -e 'print \"\\xc3\\xa9\" x 20000' >&2\necho ' fin' >&2\nexit 1\n",
         early + kEllipsis + QString(995, QChar(0xe9)) + " fin"},
        {"a 40 000-byte line, then a reason", up("head -c 40000 /dev/zero | tr '\\0' x >&2\n"
                                                 "printf '\\nORVANE_12 : la raison\\n' >&2\nexit 1\n"),
         later + "ORVANE_12 : la raison"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        StandardError launcherStderr;
        const qint64 pid = startScript("ORVANE", c.body);
        ASSERT_GT(pid, 0);
        // A deadline of progress: what it writes comes on, then it ends.
        ASSERT_TRUE(zt::waitWhileMoving([&] { return form->ECHEC->isVisible(); },
                                   [&] { return std::make_pair(launcherStderr.text().size(), reaped(pid)); }))
            << "nothing shown";
        QString shown = shownText(form->ECHEC);
        QString expected = c.shown;
        if (c.shown.size() > 500) {
            // A long word is broken across lines at any letter: compared without blanks.
            for (QString *s : {&shown, &expected})
                s->remove(' ');
        }
        EXPECT_EQ(shown.toStdString(), expected.toStdString());
        EXPECT_TRUE(form->rect().contains(form->ECHEC->geometry()));
        for (const QString &line : form->ECHEC->Caption().split('\n'))
            EXPECT_LE(form->ECHEC->measureWidth(line), form->Width());
    }
}

// The news of three simulators, each with a reason of the most length, on
// a screen too small for them even in the smallest font: each begins its
// own lines, the longest are shortened by their last lines, the cut marked
// "…", and all of it stands inside the window. On the screens the launcher
// is laid out for, they are whole.
TEST_F(LauncherStart, TheNewsOfSeveralFitsTheWindow)
{
    const auto unblanked = [](QString text) { return text.remove(' ').remove('\n'); };
    const struct {
        const char *name;
        QString text;
    } news[] = {
        {"ORVANE", QString::fromUtf8("ORVANE s'est arrêté en cours d'utilisation, avec le statut 1. ") +
                       QString(REASON_MOST - 1, 'o') + kEllipsis},
        {"SOLBEQ", QString::fromUtf8("PELDRIN s'est arrêté en cours d'utilisation, sur le signal 6. ") +
                       QString::fromUtf8("une raison ").repeated(90).trimmed()},
        {"MIRTALE", QString::fromUtf8("MIRTALE s'est arrêté dès son démarrage, avec le statut 1. ") + kEllipsis +
                        QString(REASON_MOST - 1, 'm')},
    };
    const struct {
        int w, h;
        bool whole;
    } screens[] = {{320, 240, false}, {400, 300, false}, {800, 600, true}, {1024, 768, true}, {1920, 1080, true}};
    for (const auto &screen : screens) {
        SCOPED_TRACE(testing::Message() << screen.w << "x" << screen.h);
        zt::setScreen(screen.w, screen.h);
        ZELPHIA2_form f;
        f.show();
        for (const auto &n : news)
            f.addFailure(n.name, n.text);
        EXPECT_TRUE(f.ECHEC->isVisible());
        EXPECT_TRUE(f.rect().contains(f.ECHEC->geometry()));
        const QStringList lines = f.ECHEC->Caption().split('\n');
        for (const QString &line : lines)
            EXPECT_LE(f.ECHEC->measureWidth(line), f.Width()) << line.toStdString();
        // Each text from the start of a line, in order, whole or shortened.
        QStringList shown;
        for (const QString &line : lines) {
            if (shown.size() < 3 && line.trimmed().startsWith(news[shown.size()].text.left(8)))
                shown << QString();
            ASSERT_FALSE(shown.isEmpty()) << line.toStdString();
            shown.last() += line;
        }
        ASSERT_EQ(shown.size(), 3) << f.ECHEC->Caption().toStdString();
        int shortened = 0;
        for (int i = 0; i < 3; ++i) {
            const QString got = unblanked(shown[i]), text = unblanked(news[i].text);
            if (got == text)
                continue;
            ++shortened;
            ASSERT_TRUE(got.endsWith(kEllipsis)) << got.toStdString();
            EXPECT_TRUE(text.startsWith(got.chopped(1))) << got.toStdString();
        }
        EXPECT_EQ(shortened == 0, screen.whole);
    }
}

// How many bytes the pipe of a simulator's word holds (its descriptor 3),
// seen from the launcher's end, this process's: 0 while the word is not
// written; -1 where either end is closed (the word told, or read).
int wordBytes(qint64 pid)
{
    const auto target = [](const QByteArray &link) {
        char to[64] = {};
        const ssize_t n = ::readlink(link.constData(), to, sizeof to - 1);
        return n > 0 ? QByteArray(to, n) : QByteArray();
    };
    const QByteArray pipe = target("/proc/" + QByteArray::number(pid) + "/fd/3");
    if (!pipe.startsWith("pipe:"))
        return -1;
    for (const QString &fd : QDir(QStringLiteral("/proc/self/fd")).entryList(QDir::Files | QDir::System)) {
        const int own = fd.toInt();
        if (target("/proc/self/fd/" + fd.toLatin1()) != pipe || (::fcntl(own, F_GETFL) & O_ACCMODE) != O_RDONLY)
            continue;
        int bytes = 0;
        return ::ioctl(own, FIONREAD, &bytes) == 0 ? bytes : -1;
    }
    return -1;
}

// A real ORVANE_12, started without XDG_RUNTIME_DIR (Qt then warns at its
// start), ended by SIGKILL once its window is up: its signal alone is shown.
// What the test holds the launcher to: a warning it read before the word
// was written is no reason for a later end. Whether it read it so depends on
// the two processes' timing (the warning comes as Qt starts, the word at the
// first paint, milliseconds later); a start where the word was written
// before the launcher had passed the warning on is ended (SIGTERM: no
// failure) and made again.
TEST_F(LauncherStart, ARealSimulatorKilledLaterShowsNoStaleReason)
{
    StandardError launcherStderr;
    // Where Qt then makes its runtime folder: a folder of the test's own.
    const zt::ScopedVariable tmp("TMPDIR", QFile::encodeName(zt::tempFolder()));
    const QString suite = QFileInfo(zt::suiteFile("ZELPHIA2")).path();
    ASSERT_TRUE(QFileInfo(suite + "/ZELPHIA2/ORVANE_12/ORVANE_12").isExecutable()) << suite.toStdString();
    form->suiteRootSource = [suite] { return suite; };
    const QByteArray runtime = qgetenv("XDG_RUNTIME_DIR");
    const bool hadRuntime = qEnvironmentVariableIsSet("XDG_RUNTIME_DIR");
    qint64 pid = 0;
    for (int attempt = 1;; ++attempt) {
        ASSERT_LE(attempt, 10) << "the word was written before the launcher passed the warning on, in every start";
        const qsizetype warnings = launcherStderr.text().count(QLatin1String("XDG_RUNTIME_DIR"));
        qunsetenv("XDG_RUNTIME_DIR");
        form->ORVANE_Image_Click();
        if (hadRuntime)
            qputenv("XDG_RUNTIME_DIR", runtime);
        pid = started();
        ASSERT_GT(pid, 0);
        // Its word told: its descriptor closed. A deadline of progress: its
        // CPU time moves while it starts. At the warning passed on, whether
        // the word was still unwritten.
        const QByteArray word = QStringLiteral("/proc/%1/fd/3").arg(pid).toLocal8Bit();
        struct stat st{};
        int warnedFirst = -1;
        ASSERT_TRUE(zt::waitWhileMoving(
            [&] {
                if (warnedFirst < 0 && launcherStderr.text().count(QLatin1String("XDG_RUNTIME_DIR")) > warnings)
                    warnedFirst = wordBytes(pid) == 0;
                return ::lstat(word.constData(), &st) != 0;
            },
            [&] { return zt::procState(pid).ticks; }))
            << "no word";
        ASSERT_TRUE(alive(pid));
        if (warnedFirst == 1)
            break;
        ::kill(static_cast<pid_t>(pid), SIGTERM);
        ASSERT_TRUE(runUntil([&] { return reaped(pid); })) << "not ended by SIGTERM";
    }
    // The launcher has read the word once its watch slows down; a little
    // later, the kill.
    QTest::qWait(300);
    ::kill(static_cast<pid_t>(pid), SIGKILL);
    ASSERT_TRUE(runUntil([&] { return form->ECHEC->isVisible(); })) << "nothing shown";
    EXPECT_EQ(shownText(form->ECHEC).toStdString(),
              "ORVANE s'est arrêté en cours d'utilisation, sur le signal 9.")
        << launcherStderr.text().toStdString();
    EXPECT_TRUE(reaped(pid));
}

} // namespace
