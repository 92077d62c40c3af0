// A simulator's end once its window is up: a normal end or a request to
// end says nothing, a failure is shown in the red line with the last line
// the simulator wrote, a reason too long to read is cut, and the line stays
// until the next start; where the system gives no descriptor of a process,
// the launcher's timer finds each end. Small shell scripts stand in for the
// simulators.
#include "LauncherFixture.h"

#include <cerrno>
#include <sys/syscall.h>
#include <unistd.h>

namespace {

// A simulator that ends with status 0, or on a request to end (SIGTERM,
// SIGHUP, SIGINT: a session that closes, a user's `kill`), within its
// start-up or once its window is up, or runs on, is not reported; the
// launcher waits for the ended.
TEST_F(LauncherStart, ASimulatorThatWorksIsNotReported)
{
    struct Case {
        const char *name;
        QByteArray body;
    } cases[] = {
        {"ORVANE", "echo 'un avertissement' >&2\nexit 0\n"},
        {"SOLBEQ", up("echo 'un avertissement plus tard' >&2\nexit 0\n")},
        {"ORVANE", up(endOn("TERM"))},
        {"SOLBEQ", up("echo 'un message' >&2\n" + endOn("HUP"))},
        {"ORVANE", up(endOn("INT"))},
        {"SOLBEQ", endOn("TERM")},
        {"MIRTALE", "exec sleep 60\n"},
    };
    StandardError launcherStderr;
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << c.name << " " << c.body.toStdString());
        const qint64 pid = startScript(c.name, c.body);
        ASSERT_GT(pid, 0);
        if (QByteArray(c.name) == "MIRTALE") {
            QTest::qWait(600);
            EXPECT_TRUE(alive(pid));
        } else {
            EXPECT_TRUE(runUntil([&] { return reaped(pid); })) << "not waited for";
            // Its end told, where it was one to tell: the poll after the reaping.
            QCoreApplication::processEvents();
        }
        EXPECT_FALSE(form->ECHEC->isVisible()) << form->ECHEC->Caption().toStdString();
        EXPECT_FALSE(form->ERREUR->isVisible());
    }
    // What they wrote went on to the launcher's standard error all the same.
    EXPECT_TRUE(launcherStderr.text().contains("un avertissement\nun avertissement plus tard\nun message\n"))
        << launcherStderr.text().toStdString();
}

// A simulator that ends in failure once its window is up (a status other
// than 0, or a signal other than a request to end: an abort, a fault, the
// kernel short of memory) is shown as at its start-up, with the last line it
// wrote; what it wrote goes on to the launcher's standard error too.
TEST_F(LauncherStart, ASimulatorThatFailsLaterIsShownWithItsReason)
{
    const QByteArray refused = QByteArray(kRefusedThreads);
    struct Case {
        const char *name;
        QByteArray body;
        QString shown;
    } cases[] = {
        // A thread refused once its window is up: Qt's line, then its own.
        {"ORVANE",
         up("echo 'qt.qpa.xcb: une ligne de Qt' >&2\necho \"ORVANE_12 : " + refused + "\" >&2\nexit 1\n"),
         QString::fromUtf8("ORVANE s'est arrêté en cours d'utilisation, avec le statut 1. ORVANE_12 : " + refused)},
        // An abort, with its message, the last of its lines.
        {"SOLBEQ",
         "echo 'un avertissement au démarrage' >&2\n" + up("echo 'SOLBEQ_12 : une erreur fatale' >&2\n" + endOn("ABRT")),
         QString::fromUtf8("PELDRIN s'est arrêté en cours d'utilisation, sur le signal 6. SOLBEQ_12 : une erreur "
                           "fatale")},
        // A fault, without a word.
        {"MIRTALE", up(endOn("SEGV")), QString::fromUtf8("MIRTALE s'est arrêté en cours d'utilisation, sur le signal 11.")},
        // Ended by SIGKILL, without a word.
        {"ORVANE", up("kill -9 $$\n"),
         QString::fromUtf8("ORVANE s'est arrêté en cours d'utilisation, sur le signal 9.")},
        // A status other than 0, without a word.
        {"SOLBEQ", up("exit 2\n"),
         QString::fromUtf8("PELDRIN s'est arrêté en cours d'utilisation, avec le statut 2.")},
    };
    StandardError launcherStderr;
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << c.name << " " << c.body.toStdString());
        const qint64 pid = startScript(c.name, c.body);
        ASSERT_GT(pid, 0);
        EXPECT_FALSE(form->ECHEC->isVisible());
        ASSERT_TRUE(runUntil([&] { return form->ECHEC->isVisible(); })) << "nothing shown";
        EXPECT_EQ(shownText(form->ECHEC).toStdString(), c.shown.toStdString());
        EXPECT_FALSE(form->ERREUR->isVisible());
        EXPECT_TRUE(reaped(pid));
        // Where the error line stands, in its look, inside the window.
        EXPECT_DOUBLE_EQ(form->ECHEC->Top(), form->ERREUR->Top());
        EXPECT_TRUE(form->rect().contains(form->ECHEC->geometry()));
        const QImage shot = form->grab().toImage();
        const QRect r = form->ECHEC->geometry();
        EXPECT_EQ(QColor(shot.pixel(r.left() + 1, r.top() + 1)), QColor(255, 0, 0));
    }
    const QString written = launcherStderr.text();
    EXPECT_TRUE(written.contains(QString::fromUtf8("qt.qpa.xcb: une ligne de Qt\nORVANE_12 : " + refused + "\n")))
        << written.toStdString();
    EXPECT_TRUE(written.contains(QString::fromUtf8("un avertissement au démarrage\nSOLBEQ_12 : une erreur fatale\n")));
}

// A last line too long to read (a dump of data, 40 000 letters without a
// blank), longer than what the launcher keeps: its start dropped, marked
// "…", then its last 999 characters, in lines that fit the window; the
// launcher's standard error has all of it.
TEST_F(LauncherStart, ATooLongReasonIsCut)
{
    StandardError launcherStderr;
    const qint64 pid = startScript("ORVANE", up("head -c 40000 /dev/zero | tr '\\0' x >&2\necho >&2\nexit 1\n"));
    ASSERT_GT(pid, 0);
    ASSERT_TRUE(runUntil([&] { return form->ECHEC->isVisible(); })) << "nothing shown";
    QString shown = form->ECHEC->Caption();
    for (const QChar blank : {QChar(' '), QChar('\n')})
        shown.remove(blank);
    EXPECT_EQ(shown.toStdString(), QString::fromUtf8("ORVANEs'estarrêtéencoursd'utilisation,aveclestatut1.…" +
                                                     QByteArray(999, 'x')).toStdString());
    EXPECT_TRUE(form->rect().contains(form->ECHEC->geometry()));
    for (const QString &line : form->ECHEC->Caption().split('\n'))
        EXPECT_LE(form->ECHEC->measureWidth(line), form->Width());
    const QString written = launcherStderr.text();
    EXPECT_TRUE(written == QString(40000, 'x') + "\n") << written.size() << " bytes";
}

// The red line stays through any click that starts nothing, and through the
// time that passes; the next attempt to start a simulator hides it. A
// failure told after a click on a missing simulator takes the error line's
// place.
TEST_F(LauncherStart, TheRedLineLastsUntilTheNextStart)
{
    const qint64 failing = startScript("ORVANE", up("echo 'ORVANE_12 : une raison' >&2\nexit 1\n"));
    ASSERT_GT(failing, 0);
    ASSERT_TRUE(runUntil([&] { return form->ECHEC->isVisible(); })) << "nothing shown";
    const QString shown = form->ECHEC->Caption();
    EXPECT_EQ(shownText(form->ECHEC).toStdString(),
              "ORVANE s'est arrêté en cours d'utilisation, avec le statut 1. ORVANE_12 : une raison");
    // A simulator that runs on, watched by the launcher's timer meanwhile.
    const qint64 running = startScript("MIRTALE", up("exec sleep 60\n"));
    ASSERT_GT(running, 0);
    EXPECT_FALSE(form->ECHEC->isVisible());
    const qint64 again = startScript("ORVANE", up("echo 'ORVANE_12 : une raison' >&2\nexit 1\n"));
    ASSERT_GT(again, 0);
    ASSERT_TRUE(runUntil([&] { return form->ECHEC->isVisible(); })) << "nothing shown";
    EXPECT_EQ(form->ECHEC->Caption(), shown);

    for (QWidget *w : std::initializer_list<QWidget *>{form->TITRE, form->Picture1, form->ZELPHIA2_Image1,
                                                       form->Label1, form->Label2, form->Label4, form->Label6,
                                                       form->Label8, form->Label15, form->BLANCS, form->ECHEC,
                                                       form.get()}) {
        zt::click(w, 30, 30);
        QTest::qWait(100);
        EXPECT_TRUE(form->ECHEC->isVisible()) << w->metaObject()->className();
        EXPECT_EQ(form->ECHEC->Caption(), shown);
    }
    // Past the launcher's one-second watch of a simulator that runs on.
    QTest::qWait(1500);
    EXPECT_TRUE(form->ECHEC->isVisible());
    EXPECT_TRUE(alive(running));
    EXPECT_EQ(form->lastStartedPid, again); // no start meanwhile

    // The next start hides it.
    zt::click(form->Label5);
    EXPECT_GT(started(), 0);
    EXPECT_FALSE(form->ECHEC->isVisible());
    EXPECT_FALSE(form->ERREUR->isVisible());

    // A failure told after a click on a missing simulator: its line alone.
    const qint64 later = startScript("ORVANE", up("while [ ! -e go ]; do sleep 0.05; done\n"
                                                  "echo 'ORVANE_12 : une autre raison' >&2\nexit 4\n"));
    ASSERT_GT(later, 0);
    QFile::remove(root + "/ZELPHIA2/MIRTALE_12/MIRTALE_12");
    zt::click(form->Label7);
    EXPECT_TRUE(form->ERREUR->isVisible());
    zt::writeFile(root, "go", "");
    ASSERT_TRUE(runUntil([&] { return form->ECHEC->isVisible(); })) << "nothing shown";
    EXPECT_EQ(shownText(form->ECHEC).toStdString(),
              "ORVANE s'est arrêté en cours d'utilisation, avec le statut 4. ORVANE_12 : une autre raison");
    EXPECT_FALSE(form->ERREUR->isVisible());
    // And an attempt on the missing one hides it again, for the error line.
    zt::click(form->MIRTALE_label);
    EXPECT_FALSE(form->ECHEC->isVisible());
    EXPECT_TRUE(form->ERREUR->isVisible());
}

// Makes this thread, and what it starts, get ENOSYS for pidfd_open, as on a
// kernel older than 5.3 or in a sandbox that refuses the call; whether the
// call now fails so.
bool refuseProcessDescriptors()
{
    return zt::SystemCallFilter().refuse(SYS_pidfd_open, ENOSYS).install() &&
           ::syscall(SYS_pidfd_open, ::getpid(), 0) < 0 && errno == ENOSYS;
}

// Where the system gives no descriptor of a process, the launcher's timer
// looks for each end: a simulator that fails in its start-up, then another
// once up, each shown with its reason, and reaped.
TEST_F(LauncherStart, WithoutProcessDescriptorsEachEndIsStillTold)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            if (!refuseProcessDescriptors())
                zt::endChild(2);
            const qint64 early = startScript("ORVANE", "echo 'ORVANE_12 : tôt' >&2\nexit 1\n");
            const bool toldEarly = runUntil([&] { return reaped(early) && form->ECHEC->isVisible(); });
            std::fprintf(stderr, "[%s]\n", shownText(form->ECHEC).toUtf8().constData());
            const qint64 later = startScript("SOLBEQ", up("sleep 0.2\necho 'SOLBEQ_12 : tard' >&2\nexit 2\n"));
            const bool toldLater = runUntil([&] { return reaped(later) && form->ECHEC->isVisible(); });
            std::fprintf(stderr, "[%s]\n", shownText(form->ECHEC).toUtf8().constData());
            zt::endChild(toldEarly && toldLater ? 0 : 3);
        },
        testing::ExitedWithCode(0),
        "\\[ORVANE s'est arrêté dès son démarrage, avec le statut 1\\. ORVANE_12 : tôt\\]\n(.|\n)*"
        "\\[PELDRIN s'est arrêté en cours d'utilisation, avec le statut 2\\. SOLBEQ_12 : tard\\]");
}

} // namespace
