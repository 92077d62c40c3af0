// The menu that takes the measurements out, on a small window of the
// test's own (its title band, a text box, a page), with real mouse and key
// events and the save dialog replaced; the PNG and PDF it writes.
//
// The test program runs on a French desktop (MeasuresTestSupport.h).

#include "Controls.h"
#include "Form.h"
#include "Measures.h"
#include "MeasuresMenu.h"
#include "MeasuresTestSupport.h"
#include "PdfText.h"
#include "TestSupport.h"

#include <QAction>
#include <QAbstractButton>
#include <QApplication>
#include <QBuffer>
#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QDialogButtonBox>
#include <QImageReader>
#include <QLibraryInfo>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QMimeData>
#include <QPainter>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTest>
#include <QTimer>
#include <QWindow>
#include <gtest/gtest.h>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <sched.h>
#include <string>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

using namespace measurestest;

namespace {

// ---------------------------------------------------------------------------
// The menu on a window of the test's own

// A small window: the title band (the bar, the title, « Quitter » on it),
// a text box, and a page that may be open on it.
struct TestWindow
{
    zc::Form form{false};
    zc::PictureBox *bar = new zc::PictureBox(&form);
    zc::Label *title = new zc::Label(bar);
    zc::Label *quit = new zc::Label(bar);
    zc::TextBox *box = new zc::TextBox(&form);
    QWidget *page = new QWidget(&form);
    zc::Label *pageLine = new zc::Label(page);

    // What the window offers, and how often it was asked.
    bool busy = false, hasMeasures = true, pageOpen = false, poissonApplies = false, poissonShown = false;
    int asked = 0, quitPresses = 0;
    std::vector<bool> poissonSet;
    Table table;
    std::vector<zc::MeasuresFile> files;
    zc::MeasuresMenu *menu = nullptr;

    explicit TestWindow(bool poisson = false)
    {
        form.setCaption("TEST_12");
        form.setGeometry(0, 0, 640, 400);
        bar->setGeometry(0, 0, 640, 40);
        bar->setAutoFillBackground(true);
        QPalette p = bar->palette();
        p.setColor(QPalette::Window, QColor(230, 200, 255));
        bar->setPalette(p);
        title->setCaption("TEST_12");
        title->setGeometry(200, 5, 200, 30);
        quit->setCaption("  Quitter  ");
        quit->setGeometry(540, 5, 90, 30);
        quit->onMouseDown = [this](int, int, double, double) { ++quitPresses; };
        box->setGeometry(20, 100, 200, 30);
        box->setText("12.5");
        page->setGeometry(300, 80, 320, 300);
        page->setAutoFillBackground(true);
        QPalette pp = page->palette();
        pp.setColor(QPalette::Window, QColor(255, 0, 255));
        page->setPalette(pp);
        pageLine->setCaption(QString::fromUtf8("Relevez le comptage en fonction de la H.T."));
        pageLine->setGeometry(10, 10, 300, 30);
        page->hide();

        table.notes = QStringList{"TEST_12"};
        table.header = QStringList{"n", "v"};
        table.rows = {{num(1, 0), num(4.8, 2)}, {num(2, 0), num(5.25, 2)}};
        files = {zc::csvFile("Comptages (*.csv)", "comptages", table)};
        zc::MeasuresFile spe;
        spe.filter = "Spectre IAEA (*.spe)";
        spe.extension = "spe";
        spe.stem = "spectre";
        spe.bytes = [] { return QByteArray("$SPEC_ID:\r\nTEST\r\n"); };
        files.push_back(spe);

        zc::MeasuresOffer offer;
        offer.prefix = "test";
        offer.busy = [this] {
            ++asked;
            return busy;
        };
        offer.measures = [this]() -> std::optional<zc::Measures> {
            ++asked;
            if (!hasMeasures)
                return std::nullopt;
            return zc::Measures{table, files};
        };
        offer.page = [this]() -> QWidget * {
            ++asked;
            return pageOpen ? page : nullptr;
        };
        if (poisson) {
            offer.poissonApplies = [this] { return poissonApplies; };
            offer.poissonShown = [this] { return poissonShown; };
            offer.setPoissonShown = [this](bool s) {
                poissonShown = s;
                poissonSet.push_back(s);
            };
        }
        menu = new zc::MeasuresMenu(&form, {bar, title, quit}, offer);
    }

    void showActive()
    {
        form.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&form, zt::EVENT_WAIT_MS));
        form.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&form, zt::EVENT_WAIT_MS));
    }
    void openPage(bool open)
    {
        pageOpen = open;
        page->setVisible(open);
    }

    QPoint at(QWidget *w) const { return w->mapTo(&form, w->rect().center()); }
    // A real press and release of the right button through the window, on
    // a point of the control that no other control covers (the release
    // goes to the menu where the press opened it).
    QPoint freePoint(QWidget *w) const { return w == bar ? bar->mapTo(&form, QPoint(100, 20)) : at(w); }
    void rightPress(QWidget *w)
    {
        QTest::mousePress(form.windowHandle(), Qt::RightButton, {}, freePoint(w));
        QTest::mouseRelease(form.windowHandle(), Qt::RightButton, {}, freePoint(w));
    }
    void key(Qt::Key k, Qt::KeyboardModifiers m)
    {
        QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget()->window()->windowHandle()
                                                    : form.windowHandle(),
                        k, m);
    }
    void closeMenu()
    {
        if (menu->menu() && menu->menu()->isVisible()) {
            menu->menu()->hide();
            QTest::qWait(0);
        }
    }
};

// The item of the menu that shows `text` (before its key).
QAction *item(zc::MeasuresMenu *m, const QString &text)
{
    if (!m->menu())
        return nullptr;
    for (QAction *a : m->menu()->actions())
        if (a->text().section(u'\t', 0, 0) == text)
            return a;
    return nullptr;
}

const QString kCopyImage = QString::fromUtf8("Copier l'image");
const QString kSaveImage = QString::fromUtf8("Enregistrer l'image\u2026");
const QString kCopyMeasures = QString::fromUtf8("Copier les mesures");
const QString kSaveMeasures = QString::fromUtf8("Enregistrer les mesures\u2026");
const QString kPrintPage = QString::fromUtf8("Imprimer la page\u2026");
const QString kPoisson = QString::fromUtf8("Loi de Poisson");

// The save dialog replaced: records what it is given, answers `answer` with
// the filter `filter`.
struct DialogStub
{
    int calls = 0;
    QString startPath;
    QStringList filters;
    QString answer, filter;
    std::function<void()> meanwhile; // what happens while it shows

    DialogStub()
    {
        zc::MeasuresMenu::setSaveDialog([this](QWidget *, const QString &start, const QStringList &f, QString *chosen) {
            ++calls;
            startPath = start;
            filters = f;
            if (chosen)
                *chosen = filter.isEmpty() && !f.isEmpty() ? f.front() : filter;
            if (meanwhile)
                meanwhile();
            return answer;
        });
    }
    ~DialogStub() { zc::MeasuresMenu::setSaveDialog({}); }
};

struct RefusalStub
{
    QStringList shown;
    RefusalStub()
    {
        zc::MeasuresMenu::setRefusalShown([this](QWidget *, const QString &t) { shown << t; });
    }
    ~RefusalStub() { zc::MeasuresMenu::setRefusalShown({}); }
};

class MeasuresMenuTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        zt::resetEnvironment();
        zc::MeasuresMenu::forgetSession();
        zc::setMeasuresNow([] { return QDateTime(QDate(2026, 12, 16), QTime(9, 41, 7)); });
        home = zt::tempFolder();
        homeVar.emplace("HOME", QFile::encodeName(home));
        configVar.emplace("XDG_CONFIG_HOME", QFile::encodeName(home + "/.config"));
        QDir(home).mkdir("Documents");
        QGuiApplication::clipboard()->setText("avant");
    }
    void TearDown() override
    {
        zc::setMeasuresNow({});
        configVar.reset();
        homeVar.reset();
    }
    QString home;
    std::optional<zt::ScopedVariable> homeVar, configVar;
};

// Nothing of the menu is made before it is used, and nothing is asked of
// the window.
TEST_F(MeasuresMenuTest, NothingIsMadeBeforeUse)
{
    DialogStub dialog;
    TestWindow w;
    w.showActive();
    QTest::mouseClick(w.form.windowHandle(), Qt::LeftButton, {}, w.at(w.title));
    QTest::keyClick(w.form.windowHandle(), Qt::Key_A);
    EXPECT_EQ(w.menu->menu(), nullptr);
    EXPECT_TRUE(w.form.findChildren<QMenu *>().isEmpty());
    for (QWidget *t : QApplication::topLevelWidgets())
        EXPECT_TRUE(!qobject_cast<QMenu *>(t) && !qobject_cast<QFileDialog *>(t)) << t->metaObject()->className();
    EXPECT_EQ(w.asked, 0);
    EXPECT_EQ(dialog.calls, 0);
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("avant"));
}

// A right press on any control of the title band opens the menu at the
// pointer; the press still reaches the control; a left press, or a right
// press elsewhere, opens nothing.
TEST_F(MeasuresMenuTest, RightPressOnTheTitleBandOpensTheMenu)
{
    TestWindow w;
    w.showActive();
    QTest::mousePress(w.form.windowHandle(), Qt::LeftButton, {}, w.at(w.quit));
    QTest::mouseRelease(w.form.windowHandle(), Qt::LeftButton, {}, w.at(w.quit));
    EXPECT_EQ(w.menu->menu(), nullptr);
    w.rightPress(w.box);
    EXPECT_EQ(w.menu->menu(), nullptr);
    // (the box's own menu closed)
    while (QWidget *popup = QApplication::activePopupWidget())
        popup->close();
    const int pressesBefore = w.quitPresses;
    for (QWidget *control : std::vector<QWidget *>{w.bar, w.title, w.quit}) {
        SCOPED_TRACE(control == w.bar ? "bar" : control == w.title ? "title" : "quit");
        w.rightPress(control);
        ASSERT_NE(w.menu->menu(), nullptr);
        EXPECT_TRUE(w.menu->menu()->isVisible());
        const QPoint pointer = w.form.mapToGlobal(w.freePoint(control));
        EXPECT_TRUE(w.menu->menu()->geometry().contains(pointer))
            << "menu at " << w.menu->menu()->geometry().x() << "," << w.menu->menu()->geometry().y();
        w.closeMenu();
    }
    EXPECT_EQ(w.quitPresses, pressesBefore + 1);
}

// The items, their texts and keys; « Loi de Poisson » only where it applies.
TEST_F(MeasuresMenuTest, ItemsTextsAndKeys)
{
    TestWindow w;
    w.showActive();
    w.rightPress(w.title);
    ASSERT_NE(w.menu->menu(), nullptr);
    QStringList shown;
    for (QAction *a : w.menu->menu()->actions())
        if (!a->isSeparator() && a->isVisible())
            shown << a->text();
    EXPECT_EQ(shown.join(u'|').toStdString(),
              QString::fromUtf8("Copier l'image\tCtrl+C|Enregistrer l'image\u2026\tCtrl+Maj+S|"
                                "Copier les mesures\tCtrl+Maj+C|Enregistrer les mesures\u2026\tCtrl+S|"
                                "Imprimer la page\u2026\tCtrl+P")
                  .toStdString());
    w.closeMenu();

    TestWindow p(true);
    p.showActive();
    p.rightPress(p.title);
    ASSERT_NE(item(p.menu, kPoisson), nullptr);
    EXPECT_FALSE(item(p.menu, kPoisson)->isVisible());
    p.closeMenu();
    p.poissonApplies = true;
    p.rightPress(p.title);
    QAction *poisson = item(p.menu, kPoisson);
    EXPECT_TRUE(poisson->isVisible());
    EXPECT_TRUE(poisson->isEnabled());
    EXPECT_TRUE(poisson->isCheckable());
    EXPECT_FALSE(poisson->isChecked());
    // Ticked by a click on it.
    const QRect r = p.menu->menu()->actionGeometry(poisson);
    QTest::mouseClick(p.menu->menu(), Qt::LeftButton, {}, r.center());
    EXPECT_EQ(p.poissonSet, std::vector<bool>{true});
    p.closeMenu();
    p.rightPress(p.title);
    EXPECT_TRUE(item(p.menu, kPoisson)->isChecked());
    p.closeMenu();
    // The tick shows the window's state: gone with a new series.
    p.poissonShown = false;
    p.rightPress(p.title);
    EXPECT_FALSE(item(p.menu, kPoisson)->isChecked());
    p.closeMenu();
}

// What greys each item, the menu opened by a right press each time.
TEST_F(MeasuresMenuTest, GreyedItems)
{
    struct State
    {
        const char *name;
        bool busy, measures, page, poisson;
        // copy image, save image, copy measures, save measures, print, Poisson
        std::vector<bool> on;
    };
    const std::vector<State> states = {
        {"all there", false, true, true, true, {true, true, true, true, true, true}},
        {"no page", false, true, false, true, {true, true, true, true, false, true}},
        {"no measures", false, false, true, true, {true, true, false, false, true, true}},
        {"busy", true, true, true, true, {false, false, false, false, false, false}},
    };
    TestWindow w(true);
    w.showActive();
    for (const State &s : states) {
        SCOPED_TRACE(s.name);
        w.busy = s.busy;
        w.hasMeasures = s.measures;
        w.openPage(s.page);
        w.poissonApplies = s.poisson;
        w.rightPress(w.quit);
        ASSERT_NE(w.menu->menu(), nullptr);
        std::vector<bool> on;
        for (const QString &t : {kCopyImage, kSaveImage, kCopyMeasures, kSaveMeasures, kPrintPage, kPoisson})
            on.push_back(item(w.menu, t) && item(w.menu, t)->isEnabled());
        EXPECT_TRUE(zt::sameValues(on, s.on));
        EXPECT_EQ(w.menu->imageOn(), s.on[0]);
        EXPECT_EQ(w.menu->measuresOn(), s.on[2]);
        EXPECT_EQ(w.menu->pageOn(), s.on[4]);
        EXPECT_EQ(w.menu->poissonOn(), s.on[5]);
        w.closeMenu();
    }
}

// The keys do their items without the menu open; while busy, nothing.
TEST_F(MeasuresMenuTest, KeysWorkWithoutTheMenuAndDoNothingWhileBusy)
{
    DialogStub dialog; // cancels
    TestWindow w;
    w.openPage(true);
    w.showActive();
    w.form.setFocus();
    QClipboard *clip = QGuiApplication::clipboard();

    w.busy = true;
    for (auto [k, m] : std::vector<std::pair<Qt::Key, Qt::KeyboardModifiers>>{
             {Qt::Key_C, Qt::ControlModifier},
             {Qt::Key_C, Qt::ControlModifier | Qt::ShiftModifier},
             {Qt::Key_S, Qt::ControlModifier},
             {Qt::Key_S, Qt::ControlModifier | Qt::ShiftModifier},
             {Qt::Key_P, Qt::ControlModifier}})
        w.key(k, m);
    EXPECT_EQ(clip->text(), QStringLiteral("avant"));
    EXPECT_FALSE(clip->mimeData()->hasImage());
    EXPECT_EQ(dialog.calls, 0);
    EXPECT_EQ(w.menu->menu(), nullptr);

    w.busy = false;
    w.key(Qt::Key_C, Qt::ControlModifier);
    ASSERT_TRUE(clip->mimeData()->hasImage());
    const QImage copied = clip->image();
    EXPECT_EQ(copied.size(), w.form.size());
    EXPECT_TRUE(zt::sameImage(copied.convertToFormat(QImage::Format_RGB32), w.menu->windowPicture()));
    // The page open on the window is in the picture.
    EXPECT_EQ(copied.pixelColor(w.at(w.page) + QPoint(100, 100)), QColor(255, 0, 255));

    w.key(Qt::Key_C, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(clip->text().toStdString(), "# TEST_12\nn\tv\n1\t4,80\n2\t5,25\n");

    w.key(Qt::Key_S, Qt::ControlModifier);
    EXPECT_EQ(dialog.calls, 1);
    EXPECT_EQ(dialog.filters, (QStringList{"Comptages (*.csv)", "Spectre IAEA (*.spe)"}));
    w.key(Qt::Key_S, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(dialog.calls, 2);
    EXPECT_EQ(dialog.filters, QStringList{"Image PNG (*.png)"});
    w.key(Qt::Key_P, Qt::ControlModifier);
    EXPECT_EQ(dialog.calls, 3);
    EXPECT_EQ(dialog.filters, QStringList{"Page PDF (*.pdf)"});
    // Without a page or measures, their keys do nothing.
    w.openPage(false);
    w.hasMeasures = false;
    clip->setText("avant");
    for (auto [k, m] : std::vector<std::pair<Qt::Key, Qt::KeyboardModifiers>>{
             {Qt::Key_C, Qt::ControlModifier | Qt::ShiftModifier},
             {Qt::Key_S, Qt::ControlModifier},
             {Qt::Key_P, Qt::ControlModifier}})
        w.key(k, m);
    EXPECT_EQ(dialog.calls, 3);
    EXPECT_EQ(clip->text(), QStringLiteral("avant"));
    // With the menu open, a key does its item and closes the menu.
    w.hasMeasures = true;
    w.rightPress(w.title);
    ASSERT_TRUE(w.menu->menu() && w.menu->menu()->isVisible());
    QTest::keyClick(w.menu->menu()->windowHandle(), Qt::Key_C, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_FALSE(w.menu->menu()->isVisible());
    EXPECT_EQ(clip->text().toStdString(), "# TEST_12\nn\tv\n1\t4,80\n2\t5,25\n");
}

// One save dialog at a time: a key pressed while it shows opens no other.
TEST_F(MeasuresMenuTest, OneDialogAtATime)
{
    TestWindow w;
    w.showActive();
    int calls = 0;
    zc::MeasuresMenu::setSaveDialog([&](QWidget *, const QString &, const QStringList &, QString *) {
        if (++calls < 3) {
            w.menu->saveMeasures();
            w.menu->saveImage();
        }
        return QString();
    });
    w.menu->saveMeasures();
    zc::MeasuresMenu::setSaveDialog({});
    EXPECT_EQ(calls, 1);
}

// Ctrl+C in a text box is the box's: its selected text goes on the
// clipboard, not the picture, and the box's text stays as it was.
TEST_F(MeasuresMenuTest, CtrlCInATextBoxStaysTheBoxs)
{
    DialogStub dialog;
    TestWindow w;
    w.showActive();
    w.box->setFocus();
    ASSERT_TRUE(QTest::qWaitFor([&] { return w.box->hasFocus(); }, zt::EVENT_WAIT_MS));
    w.box->setSelection(0, 2);
    w.key(Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("12"));
    EXPECT_FALSE(QGuiApplication::clipboard()->mimeData()->hasImage());
    EXPECT_EQ(w.box->text(), QStringLiteral("12.5"));
    EXPECT_EQ(w.asked, 0);
    // A key the box does not use stays the window's.
    w.key(Qt::Key_C, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(QGuiApplication::clipboard()->text().toStdString(), "# TEST_12\nn\tv\n1\t4,80\n2\t5,25\n");
    EXPECT_EQ(w.box->text(), QStringLiteral("12.5"));
}

// The dialog starts in the documents folder (the home folder where there is
// none), then in the last folder written in, with the suggested name.
TEST_F(MeasuresMenuTest, SaveDialogStartsWhereItShould)
{
    DialogStub dialog;
    TestWindow w;
    w.showActive();
    w.menu->saveMeasures();
    EXPECT_EQ(dialog.startPath, home + "/Documents/test_comptages_2026-12-16_0941.csv");
    QDir(home).rmdir("Documents");
    w.menu->saveImage();
    EXPECT_EQ(dialog.startPath, home + "/test_image_2026-12-16_0941.png");
    const QString there = zt::tempFolder();
    dialog.answer = there + "/a.csv";
    w.menu->saveMeasures();
    ASSERT_TRUE(QFileInfo::exists(there + "/a.csv"));
    dialog.answer.clear();
    w.openPage(true);
    w.menu->printPage();
    EXPECT_EQ(dialog.startPath, there + "/test_page_2026-12-16_0941.pdf");
    // A refused write leaves the last folder as it was.
    dialog.answer = home + "/gone/b.csv";
    RefusalStub refusals;
    w.menu->saveMeasures();
    EXPECT_EQ(refusals.shown.size(), 1);
    dialog.answer.clear();
    w.menu->saveMeasures();
    EXPECT_EQ(dialog.startPath, there + "/test_comptages_2026-12-16_0941.csv");
    // That folder gone, the dialog starts in the documents folder again.
    QDir(there).removeRecursively();
    QDir(home).mkdir("Documents");
    w.menu->saveMeasures();
    EXPECT_EQ(dialog.startPath, home + "/Documents/test_comptages_2026-12-16_0941.csv");
}

// The type follows the extension typed; a name without one takes the
// filter's; two filters of one extension are told apart by the filter.
TEST_F(MeasuresMenuTest, TypeFollowsTheExtension)
{
    DialogStub dialog;
    TestWindow w;
    zc::MeasuresFile histogram = zc::csvFile("Histogramme (*.csv)", "histogramme", Table{{}, {"k"}, {{num(3, 0)}}});
    w.files.push_back(histogram);
    w.showActive();
    const QByteArray counts = zc::csvText(w.table), spectrum = "$SPEC_ID:\r\nTEST\r\n", bins = "k\r\n3\r\n";
    struct Case
    {
        const char *typed, *filter, *written;
        QByteArray bytes;
    };
    const std::vector<Case> cases = {
        {"a.csv", "Comptages (*.csv)", "a.csv", counts},
        {"b.spe", "Comptages (*.csv)", "b.spe", spectrum},
        {"c", "Spectre IAEA (*.spe)", "c.spe", spectrum},
        {"d", "Histogramme (*.csv)", "d.csv", bins},
        {"e.csv", "Histogramme (*.csv)", "e.csv", bins},
        {"f.csv", "Spectre IAEA (*.spe)", "f.csv", counts},
        {"G.SPE", "Comptages (*.csv)", "G.SPE", spectrum},
        {"h.txt", "Spectre IAEA (*.spe)", "h.txt", spectrum},
    };
    const QString dir = zt::tempFolder();
    for (const Case &c : cases) {
        SCOPED_TRACE(c.typed);
        dialog.answer = dir + "/" + c.typed;
        dialog.filter = c.filter;
        w.menu->saveMeasures();
        EXPECT_EQ(readAll(dir + "/" + c.written), c.bytes);
    }
    QStringList expected;
    for (const Case &c : cases)
        expected << c.written;
    expected.sort();
    EXPECT_EQ(entries(dir), expected);
}

// What the program writes on its standard error while `act` runs, the
// standard error being the write end of the pipe `fds` meanwhile (read
// here once it is closed).
std::string standardErrorOf(int fds[2], const std::function<void()> &act)
{
    std::fflush(stderr);
    const int kept = ::dup(STDERR_FILENO);
    ::dup2(fds[1], STDERR_FILENO);
    ::close(fds[1]);
    act();
    std::fflush(stderr);
    ::dup2(kept, STDERR_FILENO);
    ::close(kept);
    std::string text;
    char buffer[4096];
    for (;;) {
        const ssize_t n = ::read(fds[0], buffer, sizeof buffer);
        if (n > 0)
            text.append(buffer, size_t(n));
        else if (n == 0 || errno != EINTR)
            break;
    }
    ::close(fds[0]);
    return text;
}

std::string standardErrorOf(const std::function<void()> &act)
{
    int fds[2];
    if (::pipe2(fds, O_CLOEXEC) != 0)
        return std::string("<no pipe: ") + std::strerror(errno) + ">";
    return standardErrorOf(fds, act);
}

// A refused write is also told on the standard error, on one line, as a
// user who started the program from a terminal reads it; a write that
// succeeds tells nothing there.
TEST_F(MeasuresMenuTest, RefusalOnTheStandardError)
{
    DialogStub dialog;
    RefusalStub refusals;
    TestWindow w;
    w.showActive();
    const QString dir = zt::tempFolder();
    QDir(dir).mkdir("dossier.csv");
    dialog.answer = dir + "/dossier.csv";
    EXPECT_EQ(standardErrorOf([&] { w.menu->saveMeasures(); }),
              "Le fichier « dossier.csv » n'a pas été enregistré. Ce nom est celui d'un dossier.\n");
    EXPECT_EQ(refusals.shown.size(), 1);
    dialog.answer = dir + "/bon.csv";
    EXPECT_EQ(standardErrorOf([&] { w.menu->saveMeasures(); }), "");
    EXPECT_EQ(readAll(dir + "/bon.csv"), zc::csvText(w.table));
}

// A standard error that takes nothing (a full pipe nobody reads) does not
// hold the window up: the refusal is shown all the same.
TEST_F(MeasuresMenuTest, RefusalShownWhenTheStandardErrorIsFull)
{
    DialogStub dialog;
    RefusalStub refusals;
    TestWindow w;
    w.showActive();
    const QString dir = zt::tempFolder();
    QDir(dir).mkdir("dossier.csv");
    dialog.answer = dir + "/dossier.csv";
    int fds[2];
    ASSERT_EQ(::pipe2(fds, O_CLOEXEC | O_NONBLOCK), 0) << std::strerror(errno);
    const std::string filler(4096, 'x');
    size_t filled = 0;
    for (ssize_t n; (n = ::write(fds[1], filler.data(), filler.size())) > 0;)
        filled += size_t(n);
    // Full, and blocking again as a terminal's or a launcher's pipe is.
    ASSERT_EQ(errno, EAGAIN);
    ASSERT_EQ(::fcntl(fds[1], F_SETFL, 0), 0);
    const std::string told = standardErrorOf(fds, [&] { w.menu->saveMeasures(); });
    EXPECT_EQ(refusals.shown.size(), 1);
    EXPECT_EQ(told.size(), filled);
}

// A refused write: a French message naming the reason, the program goes on,
// the measurements are still there to be saved, an existing file stays.
TEST_F(MeasuresMenuTest, RefusalShownAndNothingLost)
{
    DialogStub dialog;
    RefusalStub refusals;
    TestWindow w;
    w.showActive();
    const QString dir = zt::tempFolder();
    QDir(dir).mkdir("dossier.csv");
    dialog.answer = dir + "/dossier.csv";
    w.menu->saveMeasures();
    const QString expected =
        QString::fromUtf8("Le fichier « dossier.csv » n'a pas été enregistré.\nCe nom est celui d'un dossier.");
    EXPECT_EQ(refusals.shown, QStringList{expected});
    EXPECT_EQ(zc::MeasuresMenu::lastRefusal(), expected);
    // No room: the existing file is left byte for byte.
    const QByteArray old = "ancien\r\n";
    zt::writeFile(dir, "plein.csv", old);
    rlimit saved {};
    ::getrlimit(RLIMIT_FSIZE, &saved);
    ignoreFileSizeSignal();
    rlimit small = saved;
    small.rlim_cur = 10;
    ::setrlimit(RLIMIT_FSIZE, &small);
    dialog.answer = dir + "/plein.csv";
    w.menu->saveMeasures();
    ::setrlimit(RLIMIT_FSIZE, &saved);
    ASSERT_EQ(refusals.shown.size(), 2);
    EXPECT_EQ(refusals.shown.back().toStdString(),
              QString::fromUtf8("Le fichier « plein.csv » n'a pas été enregistré.\nLe disque est plein.").toStdString());
    EXPECT_EQ(readAll(dir + "/plein.csv"), old);
    // The program goes on: the same measurements saved.
    dialog.answer = dir + "/bon.csv";
    w.menu->saveMeasures();
    EXPECT_EQ(readAll(dir + "/bon.csv"), zc::csvText(w.table));
    EXPECT_EQ(refusals.shown.size(), 2);
    EXPECT_TRUE(w.form.isVisible());
}

// Once the event loop runs again (inside the modal window's own loop), waits
// for a modal window of type T and acts on it.
template <class T>
void whenModal(std::function<void(T *)> act)
{
    QTimer::singleShot(0, [act = std::move(act)] {
        (void)QTest::qWaitFor([] { return qobject_cast<T *>(QApplication::activeModalWidget()) != nullptr; },
                              zt::EVENT_WAIT_MS);
        if (auto *modal = qobject_cast<T *>(QApplication::activeModalWidget()))
            act(modal);
    });
}

// Without a replacement, the refusal is a message box on the window.
TEST_F(MeasuresMenuTest, RefusalIsAMessageBox)
{
    DialogStub dialog;
    TestWindow w;
    w.showActive();
    QDir(home).mkdir("dossier.csv");
    dialog.answer = home + "/dossier.csv"; // a folder
    QString text, title;
    bool modal = false;
    whenModal<QMessageBox>([&](QMessageBox *box) {
        text = box->text();
        title = box->windowTitle();
        modal = box->parentWidget() == &w.form;
        box->accept();
    });
    w.menu->saveMeasures();
    EXPECT_EQ(title, QStringLiteral("Enregistrement impossible"));
    EXPECT_TRUE(text.endsWith(QStringLiteral("Ce nom est celui d'un dossier."))) << text.toStdString();
    EXPECT_TRUE(modal);
}

// The PNG: the window's picture at its size, no text in the file.
TEST_F(MeasuresMenuTest, ImageIsAPngWithoutText)
{
    DialogStub dialog;
    TestWindow w;
    w.openPage(true);
    w.showActive();
    const QString dir = zt::tempFolder();
    dialog.answer = dir + "/image";
    // The picture is the window's when the item was chosen, whatever
    // happens while the dialog shows.
    const QImage asked = w.menu->windowPicture();
    dialog.meanwhile = [&] { w.openPage(false); };
    w.menu->saveImage();
    const QByteArray png = readAll(dir + "/image.png");
    ASSERT_TRUE(png.startsWith("\x89PNG\r\n\x1a\n"));
    QStringList chunks;
    for (qsizetype at = 8; at + 8 <= png.size();) {
        const quint32 length = (quint8(png[at]) << 24) | (quint8(png[at + 1]) << 16) | (quint8(png[at + 2]) << 8) |
                               quint8(png[at + 3]);
        chunks << QString::fromLatin1(png.mid(at + 4, 4));
        at += 12 + qsizetype(length);
    }
    EXPECT_EQ(chunks.back(), QStringLiteral("IEND"));
    for (const char *text : {"tEXt", "zTXt", "iTXt"})
        EXPECT_FALSE(chunks.contains(text)) << chunks.join(' ').toStdString();
    QImage image;
    ASSERT_TRUE(image.loadFromData(png, "PNG"));
    EXPECT_TRUE(image.textKeys().isEmpty());
    EXPECT_EQ(image.size(), w.form.size());
    EXPECT_TRUE(zt::sameImage(image.convertToFormat(QImage::Format_RGB32), asked));
    EXPECT_EQ(image.pixelColor(w.at(w.page) + QPoint(100, 100)), QColor(255, 0, 255));
}

// The page as a PDF: A4, the page's text as text.
TEST_F(MeasuresMenuTest, PageIsAnA4PdfWithItsText)
{
    DialogStub dialog;
    TestWindow w;
    w.openPage(true);
    w.showActive();
    const QString dir = zt::tempFolder();
    dialog.answer = dir + "/page";
    w.menu->printPage();
    const QByteArray pdf = readAll(dir + "/page.pdf");
    ASSERT_TRUE(pdf.startsWith("%PDF-"));
    static const QRegularExpression boxRe(QStringLiteral("/MediaBox \\[0 0 ([\\d.]+) ([\\d.]+)\\]"));
    const auto box = boxRe.match(QString::fromLatin1(pdf));
    ASSERT_TRUE(box.hasMatch());
    const double a = box.captured(1).toDouble(), b = box.captured(2).toDouble();
    // A4: 595 x 842 points, either way round.
    EXPECT_NEAR(std::min(a, b), 595, 1);
    EXPECT_NEAR(std::max(a, b), 842, 1);
    EXPECT_TRUE(pdfText(pdf).contains(QString::fromUtf8("Relevez le comptage en fonction de la H.T.")))
        << pdfText(pdf).toStdString();
    // A page closed meanwhile writes nothing and says so.
    EXPECT_TRUE(zc::MeasuresMenu::pagePdf(nullptr, "x").isEmpty());
}

// The desktop's own dialog: Qt's, not the system's; it starts in the
// documents folder with the suggested name, and a name typed without an
// extension takes the chosen filter's.
TEST_F(MeasuresMenuTest, TheDesktopsDialog)
{
    zc::MeasuresMenu::setSaveDialog({});
    TestWindow w;
    w.showActive();
    QString directory, name, title;
    QStringList filters;
    bool own = false, confirmed = false;
    QStringList buttons;
    zt::writeFile(home + "/Documents", "essai.spe", "ancien");
    whenModal<QFileDialog>([&](QFileDialog *d) {
        directory = d->directory().absolutePath();
        title = d->windowTitle();
        filters = d->nameFilters();
        own = d->testOption(QFileDialog::DontUseNativeDialog);
        if (auto *box = d->findChild<QDialogButtonBox *>())
            for (QAbstractButton *b : box->buttons())
                buttons << b->text();
        auto *edit = d->findChild<QLineEdit *>("fileNameEdit");
        if (edit) {
            name = edit->text();
            d->selectNameFilter(filters.value(1));
            emit d->filterSelected(filters.value(1));
            edit->setText("essai");
        }
        // The name typed takes the filter's extension before the dialog
        // asks whether to replace the file of that name.
        whenModal<QMessageBox>([&](QMessageBox *box) {
            confirmed = true;
            if (QAbstractButton *yes = box->button(QMessageBox::Yes))
                yes->click();
            else
                box->accept();
        });
        QTest::keyClick(edit, Qt::Key_Return);
    });
    w.menu->saveMeasures();
    EXPECT_TRUE(own);
    EXPECT_EQ(title, QStringLiteral("Enregistrer les mesures"));
    EXPECT_EQ(directory, home + "/Documents");
    EXPECT_EQ(name, QStringLiteral("test_comptages_2026-12-16_0941.csv"));
    EXPECT_EQ(filters, (QStringList{"Comptages (*.csv)", "Spectre IAEA (*.spe)"}));
    EXPECT_TRUE(confirmed);
    // In French where the system has Qt's French words.
    if (QFileInfo::exists(QLibraryInfo::path(QLibraryInfo::TranslationsPath) + "/qtbase_fr.qm")) {
        EXPECT_TRUE(buttons.contains(QStringLiteral("&Enregistrer"))) << buttons.join(u'|').toStdString();
    }
    EXPECT_EQ(readAll(home + "/Documents/essai.spe"), QByteArray("$SPEC_ID:\r\nTEST\r\n"));
}

} // namespace
