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

#include <sys/resource.h>
#include <sys/stat.h>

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
        ASSERT_TRUE(runUntil([&] { return shownText(form->ECHEC).count(QString::fromUtf8("s'est arrêté")) == 2; }))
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
// "…", and all of it stands inside the window, under the captions, every
// line drawn within the red line. On screens of 1024 × 768 and more, they
// are whole; on 800 × 600 and less, the room under the captions takes them
// shortened.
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
    } screens[] = {{320, 240, false}, {400, 300, false}, {640, 480, false},
                   {800, 600, false}, {1024, 768, true}, {1920, 1080, true}};
    for (const auto &screen : screens) {
        SCOPED_TRACE(testing::Message() << screen.w << "x" << screen.h);
        zt::setScreen(screen.w, screen.h);
        ZELPHIA2_form f;
        f.show();
        for (const auto &n : news)
            f.addFailure(n.name, n.text);
        EXPECT_TRUE(f.ECHEC->isVisible());
        EXPECT_TRUE(f.rect().contains(f.ECHEC->geometry()));
        EXPECT_GT(f.ECHEC->geometry().top(), f.ORVANE_label->geometry().bottom());
        EXPECT_TRUE(drawnWithin(f.ECHEC)) << "a line drawn below the red line's bottom, out of sight";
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

// Waits, the launcher's event loop held, until the process `pid` has ended
// (a zombie the launcher has not reaped): the launcher reads nothing
// meanwhile, as one stopped (SIGSTOP, a debugger) or starved. False where
// the process has gone, or neither its state nor its processor time has
// moved for zt::STALL_MS.
bool endedUnread(qint64 pid)
{
    QElapsedTimer quiet;
    quiet.start();
    zt::ProcState last = zt::procState(pid);
    while (last.state != 'Z') {
        if (last.state == '?' || quiet.elapsed() > zt::STALL_MS)
            return false;
        QThread::msleep(10);
        const zt::ProcState now = zt::procState(pid);
        if (now.state != last.state || now.ticks != last.ticks)
            quiet.restart();
        last = now;
    }
    return true;
}

// A launcher that reads nothing while a stand-in starts, says its word and
// ends: its mark tells what came before the word, whatever the order in
// which the launcher then reads the two pipes; the mark is never passed on,
// even where the launcher's reads cut it in two.
TEST_F(LauncherStart, TheMarkTellsWhatCameBeforeTheWordHoweverLateItIsRead)
{
    const QByteArray warning = "QStandardPaths: XDG_RUNTIME_DIR not set, defaulting to '/tmp/runtime-root'";
    const QByteArray warn = "echo \"" + warning + "\" >&2\n";
    const QString later = QString::fromUtf8("ORVANE s'est arrêté en cours d'utilisation, ");
    struct Case {
        QByteArray what;
        QByteArray body;
        QString shown;
        QByteArray passedOn;
    };
    std::vector<Case> cases = {
        {"a silent end after the word", warn + up("exit 1\n"), later + "avec le statut 1.", warning + "\n"},
        {"a reason after the word", warn + up("echo 'ORVANE_12 : la raison' >&2\nexit 2\n"),
         later + "avec le statut 2. ORVANE_12 : la raison", warning + "\nORVANE_12 : la raison\n"},
        {"the word within a line", "printf 'ORVANE_12 : avant' >&2\n" + up("echo ' après' >&2\nexit 3\n"),
         later + QString::fromUtf8("avec le statut 3. après"), "ORVANE_12 : avant après\n"},
        {"a fault after the word", warn + up(endOn("SEGV")), later + "sur le signal 11.", warning + "\n"},
        {"a word without its mark (ended between the two): all of it kept", warn + "printf 1 >&3\nexit 5\n",
         later + "avec le statut 5. " + QString::fromUtf8(warning), warning + "\n"},
        {"no word", warn + "exit 4\n",
         QString::fromUtf8("ORVANE s'est arrêté dès son démarrage, avec le statut 4. ") + QString::fromUtf8(warning),
         warning + "\n"},
    };
    // The launcher reads 4096 bytes at a time: a line of `before` bytes puts
    // the mark across the end of its first read, at each of its bytes.
    for (qsizetype before = 4096 - qsizetype(zc::UP_MARK_SIZE); before <= 4096; ++before)
        cases.push_back({"the mark after " + QByteArray::number(before) + " bytes",
                         "head -c " + QByteArray::number(before) + " /dev/zero | tr '\\0' w >&2\n" +
                             up("echo 'ORVANE_12 : la raison' >&2\nexit 1\n"),
                         later + "avec le statut 1. ORVANE_12 : la raison",
                         QByteArray(before, 'w') + "ORVANE_12 : la raison\n"});
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what.toStdString());
        StandardError launcherStderr;
        const qint64 pid = startScript("ORVANE", c.body);
        ASSERT_GT(pid, 0);
        ASSERT_TRUE(endedUnread(pid)) << "the stand-in did not end";
        expectToldAndPassedOn(pid, launcherStderr, c.shown, c.passedOn);
    }
}

// Two simulators up; the one started last ends first, the other a moment
// later: each end is told as soon as it happens (the launcher's next turn
// of its event loop), so the news stand in the order of the ends.
TEST_F(LauncherStart, EndsAreToldAsTheyHappenInTheirOrder)
{
    StandardError launcherStderr;
    const QByteArray wait = "echo \"prêt $$\" >&2\nwhile [ ! -e go-$$ ]; do sleep 0.01; done\n";
    const qint64 first = startScript("ORVANE", up(wait + "echo 'ORVANE_12 : la première' >&2\nexit 1\n"));
    const qint64 second = startScript("SOLBEQ", up(wait + "echo 'SOLBEQ_12 : la seconde' >&2\nexit 2\n"));
    ASSERT_GT(first, 0);
    ASSERT_GT(second, 0);
    // Both up, for the launcher: what follows their marks read.
    ASSERT_TRUE(runUntil([&] {
        const QString text = launcherStderr.text();
        return text.contains(QStringLiteral("prêt %1").arg(first)) && text.contains(QStringLiteral("prêt %1").arg(second));
    }));
    const QString peldrin =
        QString::fromUtf8("PELDRIN s'est arrêté en cours d'utilisation, avec le statut 2. SOLBEQ_12 : la seconde");
    const QString orvane =
        QString::fromUtf8("ORVANE s'est arrêté en cours d'utilisation, avec le statut 1. ORVANE_12 : la première");
    zt::writeFile(root, QStringLiteral("go-%1").arg(second), "");
    ASSERT_TRUE(endedUnread(second));
    for (int turn = 0; turn < 10 && !form->ECHEC->isVisible(); ++turn)
        QCoreApplication::processEvents();
    EXPECT_EQ(shownText(form->ECHEC).toStdString(), peldrin.toStdString()) << "not told at the next turns";
    EXPECT_TRUE(reaped(second));
    zt::writeFile(root, QStringLiteral("go-%1").arg(first), "");
    ASSERT_TRUE(endedUnread(first));
    ASSERT_TRUE(runUntil([&] { return shownText(form->ECHEC).count(QString::fromUtf8("s'est arrêté")) == 2; }))
        << shownText(form->ECHEC).toStdString();
    EXPECT_EQ(shownText(form->ECHEC).toStdString(), (peldrin + ' ' + orvane).toStdString());
    EXPECT_TRUE(runUntil([&] { return reaped(first); }));
}

// A real ORVANE_12, started without XDG_RUNTIME_DIR (Qt then warns at its
// start) by a launcher that reads nothing until its window is up (stopped,
// or starved), then ended by a fault: the warning is no reason for it,
// whether the launcher read it before the fault or only after. Qt's
// runtime folder stands in the test's own temporary one; no core file.
TEST_F(LauncherStart, ARealSimulatorKilledLaterShowsNoStaleReason)
{
    const QString suite = QFileInfo(zt::suiteFile("ZELPHIA2")).path();
    ASSERT_TRUE(QFileInfo(suite + "/ZELPHIA2/ORVANE_12/ORVANE_12").isExecutable()) << suite.toStdString();
    form->suiteRootSource = [suite] { return suite; };
    const QByteArray asan = qgetenv("ASAN_OPTIONS");
    const QString tmp = zt::tempFolder();
    rlimit core{};
    ASSERT_EQ(::getrlimit(RLIMIT_CORE, &core), 0);
    const rlimit noCore{0, core.rlim_max};
    for (const bool readFirst : {true, false}) {
        SCOPED_TRACE(readFirst ? "read before the fault" : "read after the fault");
        StandardError launcherStderr;
        {
            // What the simulator inherits, for its start alone.
            const zt::ScopedVariable noRuntime("XDG_RUNTIME_DIR", std::nullopt);
            const zt::ScopedVariable tmpdir("TMPDIR", QFile::encodeName(tmp));
            // Built with the sanitizers, it ends on the fault, not with their report.
            const zt::ScopedVariable asanOptions("ASAN_OPTIONS", asan + (asan.isEmpty() ? "" : ":") + "handle_segv=0");
            ASSERT_EQ(::setrlimit(RLIMIT_CORE, &noCore), 0);
            form->ORVANE_Image_Click();
            ::setrlimit(RLIMIT_CORE, &core);
        }
        const qint64 pid = started();
        ASSERT_GT(pid, 0);
        // Its word told: its descriptor closed. The launcher held, a
        // deadline of progress: its processor time moves while it starts.
        const QByteArray word = QStringLiteral("/proc/%1/fd/3").arg(pid).toLocal8Bit();
        QElapsedTimer quiet;
        quiet.start();
        unsigned long long ticks = zt::procState(pid).ticks;
        struct stat st{};
        while (::lstat(word.constData(), &st) == 0) {
            ASSERT_TRUE(alive(pid));
            ASSERT_LT(quiet.elapsed(), zt::STALL_MS) << "no word";
            QThread::msleep(10);
            if (const unsigned long long now = zt::procState(pid).ticks; now != ticks) {
                ticks = now;
                quiet.restart();
            }
        }
        if (readFirst) {
            ASSERT_TRUE(runUntil([&] { return launcherStderr.text().contains(QLatin1String("XDG_RUNTIME_DIR")); }))
                << "no warning passed on";
        }
        ::kill(static_cast<pid_t>(pid), SIGSEGV);
        ASSERT_TRUE(runUntil([&] { return form->ECHEC->isVisible(); })) << "nothing shown";
        EXPECT_EQ(shownText(form->ECHEC).toStdString(), "ORVANE s'est arrêté en cours d'utilisation, sur le signal 11.")
            << launcherStderr.text().toStdString();
        EXPECT_TRUE(runUntil([&] { return reaped(pid); }));
        const QString passedOn = launcherStderr.text();
        EXPECT_TRUE(passedOn.contains(QLatin1String("XDG_RUNTIME_DIR"))) << passedOn.toStdString();
        EXPECT_FALSE(passedOn.contains(QLatin1String("ZELPHIA2 up")) || passedOn.contains(QChar(0)) ||
                     passedOn.contains(QChar::ReplacementCharacter))
            << "the mark passed on";
    }
    EXPECT_FALSE(QFileInfo::exists(suite + "/core"));
}

// A stand-in's own text that holds the bytes of the mark: no copy of them is
// passed on or shown, and only the mark written after the word drops what
// came before it. Each stand-in writes its start and waits until the
// launcher has passed it on (read it, and looked for the word after), then
// goes on and ends while the launcher reads nothing, so that what follows
// the gate comes in reads of 4096 bytes from the mark on.
TEST_F(LauncherStart, CopiesOfTheMarkInASimulatorsOwnTextAreNoMark)
{
    const QByteArray copy = printfBytes(QByteArrayView(zc::UP_MARK, zc::UP_MARK_SIZE));
    const QString later = QString::fromUtf8("ORVANE s'est arrêté en cours d'utilisation, ");
    const QString early = QString::fromUtf8("ORVANE s'est arrêté dès son démarrage, ");
    const QByteArray start = "echo 'ORVANE_12 : au démarrage' >&2\n";
    // After the mark's 16 bytes and 4072 others, a copy across the end of
    // the launcher's first read.
    const QByteArray wide(4072, 'w');
    struct Case {
        QByteArray what;
        QByteArray before; // written before the gate
        QByteArray seen;   // the end of it, once passed on
        QByteArray after;
        QString shown;
        QByteArray passedOn;
    };
    const Case cases[] = {
        {"a copy before the word", "printf 'ORVANE_12 : avant'" + copy + "' le mot\\n' >&2\n", "avant le mot",
         up("exit 1\n"), later + "avec le statut 1.", "ORVANE_12 : avant le mot\n"},
        {"a copy and no word", "printf 'ORVANE_12 : avant'" + copy + "' la raison\\n' >&2\n", "avant la raison",
         "exit 4\n", early + "avec le statut 4. ORVANE_12 : avant la raison", "ORVANE_12 : avant la raison\n"},
        {"a copy after the mark", start, "au démarrage",
         up("printf 'ORVANE_12 : après'" + copy + "' la raison\\n' >&2\nexit 2\n"),
         later + QString::fromUtf8("avec le statut 2. ORVANE_12 : après la raison"),
         "ORVANE_12 : au démarrage\nORVANE_12 : après la raison\n"},
        {"a copy after the mark, across two reads", start, "au démarrage",
         up("head -c 4072 /dev/zero | tr '\\0' w >&2\nprintf " + copy + "'\\nORVANE_12 : la raison\\n' >&2\nexit 1\n"),
         later + "avec le statut 1. ORVANE_12 : la raison",
         "ORVANE_12 : au démarrage\n" + wide + "\nORVANE_12 : la raison\n"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what.toStdString());
        StandardError launcherStderr;
        const qint64 pid = startScript("ORVANE", c.before + "while [ ! -e go-$$ ]; do sleep 0.01; done\n" + c.after);
        ASSERT_GT(pid, 0);
        ASSERT_TRUE(runUntil([&] { return launcherStderr.text().contains(QString::fromUtf8(c.seen)); }))
            << "its start not passed on";
        zt::writeFile(root, QStringLiteral("go-%1").arg(pid), "");
        ASSERT_TRUE(endedUnread(pid)) << "the stand-in did not end";
        expectToldAndPassedOn(pid, launcherStderr, c.shown, c.passedOn);
    }
}

} // namespace
