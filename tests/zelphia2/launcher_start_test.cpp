// Starting a simulator: the path under the suite's root, a start that works
// and one that fails, the error line, and the clicks that lead there; a
// simulator that ends at its start-up, a start that the system refuses, and
// a simulator that outlives the launcher. Small shell scripts stand in for
// the simulators; every process started is ended here by its id.
#include "LauncherFixture.h"

#include <cstring>
#include <map>
#include <string>

namespace {

TEST(ProgramPath, UnderTheSuiteRoot)
{
    struct Case {
        const char *root, *name, *path;
    } cases[] = {
        {"/opt/suite", "ORVANE", "/opt/suite/ZELPHIA2/ORVANE_12/ORVANE_12"},
        {"/opt/suite", "SOLBEQ", "/opt/suite/ZELPHIA2/SOLBEQ_12/SOLBEQ_12"},
        {"/opt/suite", "MIRTALE", "/opt/suite/ZELPHIA2/MIRTALE_12/MIRTALE_12"},
        {"/home/élève/TP nucléaire", "ORVANE", "/home/élève/TP nucléaire/ZELPHIA2/ORVANE_12/ORVANE_12"},
        // A root at the top of the file system is passed on as it is.
        {"/", "SOLBEQ", "//ZELPHIA2/SOLBEQ_12/SOLBEQ_12"},
        // Never relative to the current directory, never outside the suite.
        {"", "ORVANE", ""},
        {"suite", "ORVANE", ""},
        {"./", "ORVANE", ""},
        {"/opt/suite", "", ""},
        {"/opt/suite", "../../bin/sh", ""},
        {"/opt/suite", "orvane", ""},
    };
    for (const Case &c : cases)
        EXPECT_EQ(zelphia2::programPath(QString::fromUtf8(c.root), QString::fromUtf8(c.name)),
                  QString::fromUtf8(c.path))
            << c.root << " " << c.name;
}

TEST_F(LauncherStart, StartsTheProgramInTheSuiteRootWithoutWaiting)
{
    form->ORVANE_Image_Click();
    const qint64 pid = started();
    ASSERT_GT(pid, 0);
    EXPECT_FALSE(form->ERREUR->isVisible());
    EXPECT_EQ(form->LOGICIEL_T, "ORVANE");
    const QStringList lines = startsOf("ORVANE", 1);
    ASSERT_EQ(lines.size(), 1);
    // The process the launcher reports is the program, and it runs in the root.
    EXPECT_EQ(lines[0], QString::number(pid) + " " + root);
    EXPECT_TRUE(alive(pid));
}

TEST_F(LauncherStart, TheSameSimulatorTwiceGivesTwoProcesses)
{
    form->SOLBEQ_label_Click();
    const qint64 first = started();
    form->Label5_Click();
    const qint64 second = started();
    ASSERT_GT(first, 0);
    ASSERT_GT(second, 0);
    EXPECT_NE(first, second);
    const QStringList lines = startsOf("SOLBEQ", 2);
    ASSERT_EQ(lines.size(), 2);
    EXPECT_TRUE(alive(first));
    EXPECT_TRUE(alive(second));
}

TEST_F(LauncherStart, MissingProgramShowsTheErrorLineAndTheNextStartHidesIt)
{
    form->MIRTALE_Imagel_Click();
    EXPECT_EQ(form->LOGICIEL_T, "MIRTALE");
    EXPECT_EQ(started(), 0);
    EXPECT_TRUE(form->ERREUR->isVisible());
    // A second failure leaves it shown.
    form->MIRTALE_label_Click();
    EXPECT_TRUE(form->ERREUR->isVisible());
    // A start that works, of another program, hides it.
    form->Label3_Click();
    EXPECT_GT(started(), 0);
    EXPECT_FALSE(form->ERREUR->isVisible());
    // And a failure shows it again.
    form->Label7_Click();
    EXPECT_EQ(started(), 0);
    EXPECT_TRUE(form->ERREUR->isVisible());
    // The error line is drawn over the window, white on red.
    const QImage shot = form->grab().toImage();
    const QRect r = form->ERREUR->geometry();
    EXPECT_EQ(QColor(shot.pixel(r.left() + 1, r.top() + 1)), QColor(255, 0, 0));
}

TEST_F(LauncherStart, FilesThatCannotBeStartedShowTheErrorLine)
{
    // Not executable, a folder in place of the program, then no root at all.
    addProgram(root, "MIRTALE", false);
    form->MIRTALE_Imagel_Click();
    EXPECT_EQ(started(), 0);
    EXPECT_TRUE(form->ERREUR->isVisible());

    QFile::remove(root + "/ZELPHIA2/MIRTALE_12/MIRTALE_12");
    QDir().mkpath(root + "/ZELPHIA2/MIRTALE_12/MIRTALE_12");
    form->SOLBEQ_Image_Click();
    EXPECT_GT(started(), 0);
    form->MIRTALE_Imagel_Click();
    EXPECT_EQ(started(), 0);
    EXPECT_TRUE(form->ERREUR->isVisible());

    form->suiteRootSource = [] { return QString(); };
    form->ORVANE_Image_Click();
    EXPECT_EQ(started(), 0);
    EXPECT_TRUE(form->ERREUR->isVisible());
}

TEST_F(LauncherStart, NeverLooksInTheCurrentDirectory)
{
    // The current directory holds a suite with a MIRTALE_12 in it; the
    // launcher's suite root has none: nothing is started, and a root given
    // as the current directory (".") is not taken either.
    const QString elsewhere = QFileInfo(zt::tempFolder()).canonicalFilePath();
    addProgram(elsewhere, "MIRTALE");
    const QString before = QDir::currentPath();
    ASSERT_TRUE(QDir::setCurrent(elsewhere));
    form->MIRTALE_Imagel_Click();
    const qint64 pid = started();
    form->suiteRootSource = [] { return QStringLiteral("."); };
    form->MIRTALE_label_Click();
    const qint64 relative = started();
    QDir::setCurrent(before);
    EXPECT_EQ(pid, 0);
    EXPECT_EQ(relative, 0);
    EXPECT_TRUE(form->ERREUR->isVisible());
    EXPECT_FALSE(QFile::exists(elsewhere + "/started-MIRTALE"));
}

TEST_F(LauncherStart, OutsideASuiteNothingStarts)
{
    // The test program does not stand in a ZELPHIA2/ folder: the launcher's
    // own root lookup finds nothing, and a click only shows the error line.
    ZELPHIA2_form own;
    own.ORVANE_Image_Click();
    EXPECT_EQ(own.lastStartedPid, 0);
    EXPECT_TRUE(own.ERREUR->isVisibleTo(&own));
}

// Each clickable thing starts its program, through real mouse clicks.
TEST_F(LauncherStart, IconCaptionAndNameLineStartTheSameProgram)
{
    struct Case {
        QWidget *target;
        const char *program;
    };
    const Case cases[] = {
        {form->ORVANE_Image, "ORVANE"},  {form->ORVANE_label, "ORVANE"},   {form->Label3, "ORVANE"},
        {form->SOLBEQ_Image, "SOLBEQ"},  {form->SOLBEQ_label, "SOLBEQ"},   {form->Label5, "SOLBEQ"},
        {form->MIRTALE_Imagel, "MIRTALE"}, {form->MIRTALE_label, "MIRTALE"}, {form->Label7, "MIRTALE"},
    };
    int orvane = 0, solbeq = 0;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.program);
        form->LOGICIEL_T.clear();
        zt::click(c.target);
        EXPECT_EQ(form->LOGICIEL_T, c.program);
        const qint64 pid = started();
        if (QString(c.program) == "MIRTALE") {
            EXPECT_EQ(pid, 0);
            EXPECT_TRUE(form->ERREUR->isVisible());
        } else {
            EXPECT_GT(pid, 0);
            EXPECT_FALSE(form->ERREUR->isVisible());
            ++(QString(c.program) == "ORVANE" ? orvane : solbeq);
        }
    }
    EXPECT_EQ(startsOf("ORVANE", 3).size(), 3);
    EXPECT_EQ(startsOf("SOLBEQ", 3).size(), 3);
    EXPECT_EQ(orvane, 3);
    EXPECT_EQ(solbeq, 3);
}

// A double click as the window system delivers it: press, release, double
// click, release. It starts the simulator once.
static void doubleClick(QWidget *w)
{
    const QPointF p = w->rect().center();
    const QPointF g = w->mapToGlobal(p);
    for (QEvent::Type t : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease, QEvent::MouseButtonDblClick,
                           QEvent::MouseButtonRelease}) {
        const Qt::MouseButtons held = t == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton;
        QMouseEvent e(t, p, g, Qt::LeftButton, held, Qt::NoModifier);
        QApplication::sendEvent(w, &e);
    }
}

TEST_F(LauncherStart, ADoubleClickStartsOneSimulator)
{
    for (QWidget *w : std::initializer_list<QWidget *>{form->ORVANE_Image, form->ORVANE_label, form->Label3}) {
        const size_t before = pids.size();
        doubleClick(w);
        started();
        EXPECT_EQ(pids.size(), before + 1) << w->metaObject()->className();
    }
    EXPECT_EQ(startsOf("ORVANE", 3).size(), 3);
    // Failing starts: one attempt too, the error line shown.
    doubleClick(form->MIRTALE_Imagel);
    EXPECT_TRUE(form->ERREUR->isVisible());
}

TEST_F(LauncherStart, NothingElseReactsToTheMouse)
{
    for (QWidget *w : std::initializer_list<QWidget *>{form->TITRE, form->Picture1, form->ZELPHIA2_Image1,
                                                       form->Label1, form->Label2, form->Label4, form->Label6,
                                                       form->Label8, form->Label15, form->BLANCS, form.get()}) {
        zt::click(w, 30, 30);
        EXPECT_TRUE(form->LOGICIEL_T.isEmpty()) << w->metaObject()->className();
        EXPECT_EQ(started(), 0);
    }
    EXPECT_FALSE(form->ERREUR->isVisible());
    EXPECT_EQ(zt::endRequests(), 0);
}

TEST_F(LauncherStart, QuitEndsTheLauncherAndLeavesTheSimulatorsRunning)
{
    form->ORVANE_label_Click();
    const qint64 pid = started();
    ASSERT_GT(pid, 0);
    ASSERT_EQ(startsOf("ORVANE", 1).size(), 1);
    zt::click(form->FIN);
    EXPECT_EQ(zt::endRequests(), 1);
    EXPECT_TRUE(alive(pid));
}

// A simulator that ends within its start-up with a non-zero status: the
// launcher shows it, with the last line it wrote, where the error line
// stands; it waited for it; what it wrote went on to the launcher's
// standard error. The next attempt hides the line.
TEST_F(LauncherStart, ASimulatorEndedAtItsStartUpIsShownWithItsReason)
{
    const QByteArray refused = QByteArray(kRefusedThreads);
    struct Case {
        const char *name;
        QByteArray body;
        QString shown;
    } cases[] = {
        {"SOLBEQ", "echo \"SOLBEQ_12 : " + refused + "\" >&2\nexit 1\n",
         QString::fromUtf8("PELDRIN s'est arrêté dès son démarrage, avec le statut 1. SOLBEQ_12 : " + refused)},
        // Qt's lines before it: the last one is the reason.
        {"ORVANE", "echo 'qt.qpa.xcb: une ligne de Qt' >&2\necho \"ORVANE_12 : " + refused + "\" >&2\necho >&2\nexit 3\n",
         QString::fromUtf8("ORVANE s'est arrêté dès son démarrage, avec le statut 3. ORVANE_12 : " + refused)},
        // Ended by a signal, without a word.
        {"MIRTALE", "kill -9 $$\n", QString::fromUtf8("MIRTALE s'est arrêté dès son démarrage, sur le signal 9.")},
    };
    StandardError launcherStderr;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const qint64 pid = startScript(c.name, c.body);
        ASSERT_GT(pid, 0);
        ASSERT_TRUE(runUntil([&] { return form->ECHEC->isVisible(); })) << "nothing shown";
        EXPECT_EQ(shownText(form->ECHEC).toStdString(), c.shown.toStdString());
        EXPECT_FALSE(form->ERREUR->isVisible());
        EXPECT_TRUE(reaped(pid));
        // Where the error line stands, in its look, inside the window.
        EXPECT_DOUBLE_EQ(form->ECHEC->Top(), form->ERREUR->Top());
        EXPECT_TRUE(form->ECHEC->FontBold());
        EXPECT_EQ(form->ECHEC->FontSize(), form->ERREUR->FontSize());
        EXPECT_TRUE(form->rect().contains(form->ECHEC->geometry()));
        const QImage shot = form->grab().toImage();
        const QRect r = form->ECHEC->geometry();
        EXPECT_EQ(QColor(shot.pixel(r.left() + 1, r.top() + 1)), QColor(255, 0, 0));
    }
    EXPECT_TRUE(launcherStderr.text().contains(QString::fromUtf8("ORVANE_12 : " + refused)));
    EXPECT_TRUE(launcherStderr.text().contains("qt.qpa.xcb: une ligne de Qt"));
    // The next attempt hides it; a missing file then shows the error line alone.
    addProgram(root, "ORVANE");
    form->Label3_Click();
    EXPECT_GT(started(), 0);
    EXPECT_FALSE(form->ECHEC->isVisible());
    QFile::remove(root + "/ZELPHIA2/MIRTALE_12/MIRTALE_12");
    form->Label7_Click();
    EXPECT_TRUE(form->ERREUR->isVisible());
    EXPECT_FALSE(form->ECHEC->isVisible());
}

// A start-up lasts until the simulator says that its window is up, however
// long: one that fails after 6 s (a slow disk, a cold cache) is shown.
TEST_F(LauncherStart, ASlowStartThatFailsIsShown)
{
    StandardError launcherStderr;
    const qint64 pid = startScript("ORVANE", "sleep 6\necho 'ORVANE_12 : une raison' >&2\nexit 1\n");
    ASSERT_GT(pid, 0);
    ASSERT_TRUE(runUntil([&] { return reaped(pid); }));
    ASSERT_TRUE(runUntil([&] { return form->ECHEC->isVisible(); }));
    EXPECT_EQ(shownText(form->ECHEC),
              QString::fromUtf8("ORVANE s'est arrêté dès son démarrage, avec le statut 1. ORVANE_12 : une raison"));
    EXPECT_TRUE(launcherStderr.text().contains("ORVANE_12 : une raison\n"));
}

// A real simulator says that its window is up once painted, and closes the
// descriptor of its word: ended after that by a request to end (SIGTERM, as
// when its session closes), it is not reported.
TEST_F(LauncherStart, ARealSimulatorSaysItsWindowIsUp)
{
    StandardError launcherStderr;
    const QString suite = QFileInfo(zt::suiteFile("ZELPHIA2")).path();
    const QString real = suite + "/ZELPHIA2/ORVANE_12/ORVANE_12";
    ASSERT_TRUE(QFileInfo(real).isExecutable()) << suite.toStdString();
    // Started as a stand-in that holds its start until the test has looked
    // at its descriptors, then becomes the real simulator (the same process,
    // with the same descriptors): a loaded machine may otherwise run the
    // whole start-up, word told, before the test looks.
    const qint64 pid = startScript("ORVANE", "while [ ! -e go ]; do sleep 0.01; done\nexec '" + QFile::encodeName(real) + "'\n");
    ASSERT_GT(pid, 0);
    // Its descriptor of the word, open from its start, closed once told.
    const QByteArray word = QStringLiteral("/proc/%1/fd/3").arg(pid).toLocal8Bit();
    struct stat st{};
    EXPECT_EQ(::lstat(word.constData(), &st), 0);
    QFile go(root + "/go");
    ASSERT_TRUE(go.open(QIODevice::WriteOnly));
    go.close();
    // A whole program's start, slow in the sanitizers' build on a loaded
    // machine: a deadline of progress, its processor time.
    ASSERT_TRUE(zt::waitWhileMoving([&] { return ::lstat(word.constData(), &st) != 0; },
                                    [&] { return zt::procState(pid).ticks; }))
        << "no word";
    QTest::qWait(200);
    ::kill(static_cast<pid_t>(pid), SIGTERM);
    EXPECT_TRUE(runUntil([&] { return reaped(pid); })) << "not waited for";
    QTest::qWait(200);
    EXPECT_FALSE(form->ECHEC->isVisible()) << form->ECHEC->Caption().toStdString();
}

// The launcher's standard error a pipe that nobody reads: a simulator that
// writes 300 KB there goes on, the launcher answers, " Quitter " ends it;
// once the pipe is read, all of it comes out, in order.
TEST_F(LauncherStart, AnUnreadStandardErrorHoldsNothingUp)
{
    int fds[2];
    ASSERT_EQ(::pipe2(fds, O_CLOEXEC), 0);
    std::fflush(stderr);
    const int saved = ::dup(STDERR_FILENO);
    ::dup2(fds[1], STDERR_FILENO);
    // A launcher held up ends the test program (twice a stall without progress).
    constexpr unsigned HELD_UP_SECONDS = 2 * zt::STALL_MS / 1000;
    ::alarm(HELD_UP_SECONDS);
    const qint64 pid = startScript("ORVANE", "seq 1 50000 >&2\ntouch written\nexec sleep 60\n");
    const bool written = runUntil([&] { return QFile::exists(root + "/written"); });
    form->MIRTALE_label_Click();
    const bool answered = form->ERREUR->isVisible();
    zt::click(form->FIN);
    ::fcntl(fds[0], F_SETFL, O_NONBLOCK);
    // Read until the last line, or until nothing more has come for a stall,
    // however long the whole takes on a loaded machine; the alarm likewise
    // counts from the last byte.
    QByteArray got;
    ::alarm(HELD_UP_SECONDS);
    zt::waitWhileMoving([&] { return got.endsWith("\n50000\n"); },
                        [&] {
                            char buffer[65536];
                            for (ssize_t n; (n = ::read(fds[0], buffer, sizeof buffer)) > 0;) {
                                got.append(buffer, n);
                                ::alarm(HELD_UP_SECONDS);
                            }
                            return got.size();
                        });
    ::alarm(0);
    ::dup2(saved, STDERR_FILENO);
    ::close(saved);
    ::close(fds[0]);
    ::close(fds[1]);
    ASSERT_GT(pid, 0);
    EXPECT_TRUE(written) << "the simulator was held up";
    EXPECT_TRUE(answered);
    EXPECT_EQ(zt::endRequests(), 1);
    QByteArray expected;
    for (int i = 1; i <= 50000; ++i)
        expected += QByteArray::number(i) + '\n';
    EXPECT_TRUE(got == expected) << got.size() << " bytes of " << expected.size();
}

// Once the launcher has ended, a simulator's standard error has no reader:
// what it writes there fails, and the simulator goes on.
TEST_F(LauncherStart, ASimulatorOutlivesTheLauncher)
{
    addScript(root, "ORVANE",
              "while [ ! -e go ]; do sleep 0.05; done\n"
              "echo 'un message sans lecteur' >&2\n"
              "echo $? > survived\n"
              "exec sleep 60\n");
    form->ORVANE_Image_Click();
    const qint64 pid = started();
    ASSERT_GT(pid, 0);
    ASSERT_EQ(startsOf("ORVANE", 1).size(), 1);
    form.reset();
    zt::writeFile(root, "go", "");
    QFile survived(root + "/survived");
    ASSERT_TRUE(runUntil([&] { return survived.size() > 0; })) << "the simulator ended on its write";
    ASSERT_TRUE(survived.open(QIODevice::ReadOnly));
    EXPECT_NE(survived.readAll().trimmed(), "0") << "the write found a reader";
    EXPECT_TRUE(alive(pid));
}

// The mode and owner of every folder from the root down to the ones noted,
// as they were when noted; at its end, a failure for each that has changed
// since, naming it and both states. The test changes the folders of its own
// copy of the suite only: none above it, none it did not make.
class FoldersKept
{
public:
    FoldersKept() = default;
    FoldersKept(const FoldersKept &) = delete;
    FoldersKept &operator=(const FoldersKept &) = delete;
    ~FoldersKept()
    {
        for (const auto &[dir, before] : noted_) {
            const std::string after = stateOf(dir);
            if (after != before)
                ADD_FAILURE() << dir << " changed: " << before << " before, " << after << " after";
        }
    }

    // `path` and every folder above it, where not noted yet.
    void note(const QString &path)
    {
        QString dir = QFileInfo(path).canonicalFilePath();
        if (dir.isEmpty())
            return;
        for (;; dir = QFileInfo(dir).path()) {
            const std::string name = QFile::encodeName(dir).toStdString();
            noted_.try_emplace(name, stateOf(name));
            if (dir == QLatin1String("/"))
                break;
        }
    }

private:
    static std::string stateOf(const std::string &dir)
    {
        struct stat st{};
        if (::lstat(dir.c_str(), &st) != 0)
            return std::string("missing (") + std::strerror(errno) + ")";
        char text[64];
        std::snprintf(text, sizeof text, "mode %o, owner %u:%u", static_cast<unsigned>(st.st_mode & 07777),
                      static_cast<unsigned>(st.st_uid), static_cast<unsigned>(st.st_gid));
        return text;
    }

    std::map<std::string, std::string> noted_;
};

// Lets this process start no more processes through the user's limit:
// under a user id of its own where it runs as root (which the limit spares).
static bool fillUsersLimit()
{
    if (::geteuid() == 0 && (::setresgid(65534, 65534, 65534) != 0 || ::setresuid(65534, 65534, 65534) != 0))
        return false;
    const rlimit one{1, 1};
    return ::setrlimit(RLIMIT_NPROC, &one) == 0;
}

// A start that the system refuses (a limit on tasks reached) says so, and
// names the limit; the error line of a missing file stays hidden. Run as
// root, the user's case runs the launcher as user 65534, over a suite that
// user can reach and run: made where the whole path lets it pass, and every
// folder of that path keeps its mode and owner.
TEST_F(LauncherStart, AStartTheSystemRefusesNamesTheLimitReached)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    const zt::PidsGroup group(QStringLiteral("zelphia2-launcher-test"));
    std::optional<zt::ReachableFolder> reachable;
    // The folders above the user's copy, as they are before it is made (in
    // one of the places ReachableFolder tries), and the copy as made; looked
    // at again before the copy is removed.
    FoldersKept kept;
    kept.note(QDir::tempPath());
    kept.note(QStringLiteral("/tmp"));
    if (::geteuid() == 0)
        reachable.emplace(65534, 65534, QStringLiteral("users-suite"));
    const QString usersSuite = reachable ? reachable->dir() : root;
    if (reachable && !usersSuite.isEmpty()) {
        kept.note(usersSuite);
        addProgram(usersSuite, "ORVANE");
        for (const QString &path : {QStringLiteral("/ZELPHIA2"), QStringLiteral("/ZELPHIA2/ORVANE_12"),
                                    QStringLiteral("/ZELPHIA2/ORVANE_12/ORVANE_12")})
            ::chmod(QFile::encodeName(usersSuite + path).constData(), 0755);
    }
    struct Case {
        const char *limit;
        const char *shown;
    } cases[] = {
        {"user", "Le système refuse de démarrer ORVANE : relevez la limite de processus de l'utilisateur "
                 "\\(ulimit -u\\)\\.\\] ERREUR hidden"},
        {"group", "Le système refuse de démarrer ORVANE : relevez la limite de processus de son groupe de "
                  "contrôle \\(/sys/fs/cgroup/[^)]*/pids\\.max\\)\\.\\] ERREUR hidden"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.limit);
        const bool user = QByteArray(c.limit) == "user";
        if (!user && group.dir().isEmpty()) {
            std::printf("[ SKIPPED  ] the control group case: no pids controller to use here (needs root)\n");
            continue;
        }
        if (user && usersSuite.isEmpty()) {
            std::printf("[ SKIPPED  ] the user's case as root: %s\n", reachable->why().c_str());
            continue;
        }
        EXPECT_EXIT(
            {
                if (user)
                    form->suiteRootSource = [usersSuite] { return usersSuite; };
                if (!(user ? fillUsersLimit() : group.enterFull()))
                    std::_Exit(2);
                form->ORVANE_Image_Click();
                std::fprintf(stderr, "[%s] ERREUR %s pid %lld\n", shownText(form->ECHEC).toUtf8().constData(),
                             form->ERREUR->isVisible() ? "shown" : "hidden",
                             static_cast<long long>(form->lastStartedPid));
                std::_Exit(form->ECHEC->isVisible() ? 0 : 3);
            },
            testing::ExitedWithCode(0), c.shown);
    }
}

// A start refused for want of open files or of memory says so, not a limit
// on tasks: the launcher at its own limit of open files, then at the edge of
// the memory it may map.
TEST_F(LauncherStart, AStartRefusedForFilesOrMemoryNamesWhatIsShort)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    struct Case {
        const char *limit;
        const char *shown;
    } cases[] = {
        {"files", "Le système refuse de démarrer ORVANE : relevez la limite de fichiers ouverts du lanceur "
                  "\\(ulimit -n\\)\\.\\] ERREUR hidden"},
        {"memory", "Le système refuse de démarrer ORVANE : la mémoire manque\\.\\] ERREUR hidden"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.limit);
        const bool files = QByteArray(c.limit) == "files";
#if defined(__SANITIZE_ADDRESS__)
        if (!files) {
            std::printf("[ SKIPPED  ] the memory case: the sanitizer maps memory of its own\n");
            continue;
        }
#endif
        // Under the limit, a click; what the line shows, on the standard error.
        const auto clickUnderLimit = [&] {
            // The sanitizers check a call's object on its first call of a
            // kind, with a pipe of their own: made before the limit.
            form->starts->passOnNow();
            if (files) {
                // Two descriptors left: one pipe, where a start takes two.
                const int lowestFree = ::dup(STDIN_FILENO);
                ::close(lowestFree);
                const rlimit two{static_cast<rlim_t>(lowestFree) + 2, static_cast<rlim_t>(lowestFree) + 2};
                if (lowestFree < 0 || ::setrlimit(RLIMIT_NOFILE, &two) != 0)
                    std::_Exit(2);
            } else {
                // What the click needs from the heap is there already; the
                // new process's stack is not.
                ::mallopt(M_TRIM_THRESHOLD, 1 << 30);
                ::mallopt(M_MMAP_THRESHOLD, 1 << 30);
                std::free(std::malloc(8 << 20));
                QFile statm("/proc/self/statm");
                if (!statm.open(QIODevice::ReadOnly))
                    std::_Exit(2);
                const rlim_t mapped = statm.readAll().split(' ').value(0).toULongLong() * ::getpagesize();
                const rlimit edge{mapped + 4096, RLIM_INFINITY};
                if (::setrlimit(RLIMIT_AS, &edge) != 0)
                    std::_Exit(2);
            }
            form->ORVANE_Image_Click();
            std::fprintf(stderr, "[%s] ERREUR %s pid %lld\n", shownText(form->ECHEC).toUtf8().constData(),
                         form->ERREUR->isVisible() ? "shown" : "hidden", static_cast<long long>(form->lastStartedPid));
            std::_Exit(form->ECHEC->isVisible() ? 0 : 3);
        };
        EXPECT_EXIT(clickUnderLimit(),
            testing::ExitedWithCode(0), c.shown);
    }
}

// The line of a refused or failed start never breaks a command or a file
// name in brackets ("(ulimit -u)"), on any of the screens the launcher is
// laid out for, and every line fits the window.
TEST_F(LauncherStart, TheFailureLineKeepsWhatIsInBracketsOnOneLine)
{
    const char *advices[] = {
        "relevez la limite de processus de l'utilisateur (ulimit -u)",
        "relevez la limite de processus de son groupe de contrôle (/sys/fs/cgroup/user.slice/user-1000.slice/"
        "session-2.scope/pids.max)",
        "ni la limite de processus de l'utilisateur (ulimit -u) ni celle de son groupe de contrôle (pids.max) n'est "
        "près d'être atteinte : voyez celle du système (/proc/sys/kernel/threads-max)",
        "relevez la limite de fichiers ouverts du lanceur (ulimit -n)",
    };
    const struct {
        int w, h;
    } screens[] = {{1024, 768}, {800, 600}, {1920, 1080}, {1280, 1024}};
    for (const auto &screen : screens) {
        zt::setScreen(screen.w, screen.h);
        ZELPHIA2_form f;
        f.show();
        QStringList texts;
        for (const char *advice : advices)
            for (const char *name : {"ORVANE", "PELDRIN", "MIRTALE"})
                texts << QStringLiteral("Le système refuse de démarrer %1 : %2.").arg(name, QString::fromUtf8(advice));
        for (const char *name : {"ORVANE", "PELDRIN", "MIRTALE"})
            texts << QString::fromUtf8("%1 s'est arrêté dès son démarrage, avec le statut 1. %1_12 : ")
                         .arg(name) + QString::fromUtf8(kRefusedThreads);
        for (const QString &text : texts) {
            SCOPED_TRACE(testing::Message() << screen.w << "x" << screen.h << " " << text.toStdString());
            f.addFailure(QStringLiteral("ORVANE"), text);
            EXPECT_EQ(shownText(f.ECHEC), text);
            const QStringList lines = f.ECHEC->Caption().split('\n');
            for (const QString &line : lines) {
                EXPECT_EQ(line.count('('), line.count(')')) << line.toStdString();
                EXPECT_LE(f.ECHEC->measureWidth(line), f.Width()) << line.toStdString();
            }
            EXPECT_TRUE(f.rect().contains(f.ECHEC->geometry()));
        }
    }
}

} // namespace
