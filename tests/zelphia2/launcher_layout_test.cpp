// The launcher's window laid out on screens of several sizes: the layout unit,
// the title bar, the presentation panel, the icons and the error line.
#include "ZELPHIA2_form.h"

#include "Fonts.h"
#include "LauncherFixture.h"
#include "Starts.h"
#include "TestSupport.h"
#include "Twips.h"

#include <QFontMetricsF>
#include <QRegularExpression>
#include <gtest/gtest.h>
#include <algorithm>
#include <array>
#include <cmath>
#include <utility>

namespace {

class LauncherLayout : public ::testing::Test
{
protected:
    void SetUp() override { zt::resetEnvironment(); }
    void TearDown() override { zt::resetEnvironment(); }
};

struct ScreenCase {
    int w, h;
    float unit;     // ECHVERTI_S
    double bar;     // title bar height, twips
    double title;   // title font size
    double lines;   // panel and caption font size
    double quit;    // quit label font size
    double icons;   // icon height, twips
    double suite;   // suite icon side, twips
};

// 768 px are 11520 twips: the unit is 1.6, the title 28 (Int of 28.8), the
// panel and captions 12 (Int of 12.8), the quit label 16.
const ScreenCase kScreens[] = {
    {1024, 768, 1.6f, 960, 28, 12, 16, 2400, 768},
    {800, 600, 1.25f, 750, 22, 10, 12.5, 1875, 600},
    {1920, 1080, 2.25f, 1350, 40, 18, 22.5, 3375, 1080},
    {1280, 1024, 2.1333333f, 1280, 38, 17, 21.333333, 3200, 1024},
};

TEST_F(LauncherLayout, ScalesWithTheScreenHeight)
{
    for (const ScreenCase &c : kScreens) {
        SCOPED_TRACE(testing::Message() << c.w << "x" << c.h);
        zt::setScreen(c.w, c.h);
        ZELPHIA2_form f;
        EXPECT_FLOAT_EQ(f.ECHVERTI_S, c.unit);
        EXPECT_EQ(f.Left(), 0);
        EXPECT_EQ(f.Top(), 0);
        EXPECT_DOUBLE_EQ(f.Width(), c.w * 15.0);
        EXPECT_DOUBLE_EQ(f.Height(), c.h * 15.0);
        EXPECT_EQ(f.Caption(), "ZELPHIA2");

        EXPECT_EQ(f.Picture1->Left(), 0);
        EXPECT_EQ(f.Picture1->Top(), 0);
        EXPECT_DOUBLE_EQ(f.Picture1->Width(), f.Width());
        EXPECT_NEAR(f.Picture1->Height(), c.bar, 1e-3);

        EXPECT_NEAR(f.ZELPHIA2_Image1->Width(), c.suite, 1e-3);
        EXPECT_NEAR(f.ZELPHIA2_Image1->Height(), c.suite, 1e-3);
        EXPECT_NEAR(f.ZELPHIA2_Image1->Left(), c.suite / 10, 1e-3);
        EXPECT_NEAR(f.ZELPHIA2_Image1->Top(), (c.bar - c.suite) / 2, 1e-3);

        EXPECT_EQ(f.TITRE->FontSize(), c.title);
        EXPECT_TRUE(f.TITRE->FontBold());
        EXPECT_EQ(f.TITRE->Caption(), "ZELPHIA2 : Nuvelorium 2");
        EXPECT_EQ(f.TITRE->Left(), 0);
        EXPECT_DOUBLE_EQ(f.TITRE->Width(), f.Picture1->Width());
        EXPECT_NEAR(f.TITRE->Top(), (f.Picture1->Height() - f.TITRE->Height()) / 2, 1e-6);

        EXPECT_NEAR(f.FIN->FontSize(), c.quit, 1e-4);
        EXPECT_EQ(f.FIN->Caption(), "  Quitter  ");
        EXPECT_NEAR(f.FIN->Left(), f.Width() - f.FIN->Width() - f.FIN->Height(), 1e-6);
        EXPECT_NEAR(f.FIN->Top(), (f.Picture1->Height() - f.FIN->Height()) / 2, 1e-6);

        for (zc::Label *l : {f.Label1, f.Label2, f.Label3, f.Label4, f.Label5, f.Label6, f.Label7, f.Label8,
                             f.Label15, f.ORVANE_label, f.SOLBEQ_label, f.MIRTALE_label})
            EXPECT_EQ(l->FontSize(), c.lines);
        EXPECT_NEAR(f.ORVANE_Image->Height(), c.icons, 1e-3);
        EXPECT_EQ(f.ERREUR->FontSize(), std::floor(10.f * c.unit));
    }
}

TEST_F(LauncherLayout, PanelLinesStandTwoLineHeightsApart)
{
    zt::setScreen(1024, 768);
    ZELPHIA2_form f;
    f.show();
    const double h = f.Label1->Height();
    ASSERT_GT(h, 0);
    EXPECT_NEAR(f.BLANCS->Top(), f.Picture1->Height() + f.FIN->Height(), 1e-6);
    EXPECT_EQ(f.Label1->Top(), h);
    EXPECT_EQ(f.Label2->Top(), 3 * h);
    EXPECT_EQ(f.Label2->Left(), h);
    EXPECT_EQ(f.Label3->Top(), 5 * h);
    EXPECT_EQ(f.Label4->Top(), 5 * h);
    EXPECT_EQ(f.Label5->Top(), 7 * h);
    EXPECT_EQ(f.Label6->Top(), 7 * h);
    EXPECT_EQ(f.Label7->Top(), 9 * h);
    EXPECT_EQ(f.Label8->Top(), 9 * h);
    EXPECT_EQ(f.Label15->Top(), 11 * h);
    // Red names at the left, descriptions from one edge: the " PELDRIN " line's width.
    for (zc::Label *l : {f.Label3, f.Label5, f.Label7}) {
        EXPECT_EQ(l->Left(), 0);
        EXPECT_EQ(l->ForeColor(), QColor(255, 0, 0));
    }
    for (zc::Label *l : {f.Label4, f.Label6, f.Label8})
        EXPECT_EQ(l->Left(), f.Label5->Width());
    EXPECT_EQ(f.Label1->ForeColor(), QColor(0, 0, 255));
    EXPECT_EQ(f.Label15->ForeColor(), QColor(0, 0, 255));
    EXPECT_EQ(f.Label2->ForeColor(), QColor(0, 0, 0));

    // The panel: as wide as the first description reaches, centred, 13 lines high.
    const double width = f.Label4->Left() + f.Label4->Width();
    EXPECT_DOUBLE_EQ(f.BLANCS->Width(), width);
    EXPECT_DOUBLE_EQ(f.BLANCS->Height(), 13 * h);
    EXPECT_DOUBLE_EQ(f.BLANCS->Left(), (f.Width() - width) / 2);
    EXPECT_DOUBLE_EQ(f.Label1->Width(), width);
    EXPECT_DOUBLE_EQ(f.Label15->Width(), width);
    EXPECT_GT(f.Label4->Width(), f.Label6->Width());
    EXPECT_GT(f.Label4->Width(), f.Label8->Width());
    // The panel fits on the screen and every line in it.
    EXPECT_GT(f.BLANCS->Left(), 0);
    for (int i : {1, 2, 3, 4, 5, 6, 7, 8, 15}) {
        EXPECT_TRUE(f.Labels[i]->isVisible()) << i;
        EXPECT_LE(f.Labels[i]->Left() + f.Labels[i]->Width(), width + 1e-6) << i;
    }
    for (int i = 9; i <= 30; ++i) {
        if (i != 15) {
            EXPECT_FALSE(f.Labels[i]->isVisible()) << i;
        }
    }
}

TEST_F(LauncherLayout, IconsHaveEqualGapsAndCaptionsRightUnder)
{
    for (const ScreenCase &c : kScreens) {
        SCOPED_TRACE(testing::Message() << c.w << "x" << c.h);
        zt::setScreen(c.w, c.h);
        ZELPHIA2_form f;
        f.show();
        const double w = f.SOLBEQ_label->Width();
        EXPECT_DOUBLE_EQ(w, f.SOLBEQ_label->measureWidth(" PELDRIN "));
        const double g = (f.Width() - 3 * w) / 4;
        const zc::Image *icons[] = {f.ORVANE_Image, f.SOLBEQ_Image, f.MIRTALE_Imagel};
        const zc::Label *captions[] = {f.ORVANE_label, f.SOLBEQ_label, f.MIRTALE_label};
        const char *names[] = {" ORVANE ", " PELDRIN ", " MIRTALE "};
        const double top = f.BLANCS->Top() + f.BLANCS->Height() + 2 * f.Label1->Height();
        for (int i = 0; i < 3; ++i) {
            EXPECT_NEAR(icons[i]->Left(), (i + 1) * g + i * w, 1e-6);
            EXPECT_NEAR(icons[i]->Top(), top, 1e-6);
            EXPECT_DOUBLE_EQ(icons[i]->Width(), w);
            EXPECT_TRUE(icons[i]->isVisible());
            EXPECT_TRUE(icons[i]->hasPicture());
            EXPECT_DOUBLE_EQ(captions[i]->Left(), icons[i]->Left());
            EXPECT_DOUBLE_EQ(captions[i]->Top(), icons[i]->Top() + icons[i]->Height());
            EXPECT_DOUBLE_EQ(captions[i]->Width(), w);
            EXPECT_EQ(captions[i]->Caption(), QString::fromUtf8(names[i]));
            EXPECT_TRUE(captions[i]->Border());
            EXPECT_EQ(captions[i]->BackColor(), QColor(192, 192, 192));
            EXPECT_TRUE(captions[i]->isVisible());
        }
        // The captions and the error line under them stay on the screen.
        EXPECT_LT(f.ERREUR->Top() + f.ERREUR->Height(), f.Height());
        EXPECT_GT(f.ERREUR->Left(), 0);
    }
}

TEST_F(LauncherLayout, ErrorLineCentredUnderTheCaptionsAndHidden)
{
    zt::setScreen(1024, 768);
    ZELPHIA2_form f;
    f.show();
    EXPECT_FALSE(f.ERREUR->isVisible());
    EXPECT_EQ(f.ERREUR->Caption(),
              " ERREUR . Il manque un fichier. Effectuez une nouvelle installation de ZELPHIA2 ");
    EXPECT_TRUE(f.ERREUR->FontBold());
    EXPECT_EQ(f.ERREUR->ForeColor(), QColor(Qt::white));
    EXPECT_EQ(f.ERREUR->BackColor(), QColor(255, 0, 0));
    EXPECT_DOUBLE_EQ(f.ERREUR->Left(), (f.Width() - f.ERREUR->Width()) / 2);
    EXPECT_DOUBLE_EQ(f.ERREUR->Top(), f.ORVANE_label->Top() + 2 * f.ORVANE_label->Height());
    EXPECT_DOUBLE_EQ(f.ERREUR->Width(), f.ERREUR->measureWidth(f.ERREUR->Caption()));
}

// The line of a refused or failed start: in the error line's place and
// font where it fits, cut into lines no wider than the window (a path wider
// than a line at any letter), and never cut off: the whole text, inside the
// window, every line drawn within it, at every screen size, however long.
// Each is shown as the launcher shows a simulator's news, alone.
TEST_F(LauncherLayout, TheLineOfAFailedStartFitsTheWindow)
{
    const QString path = "/sys/fs/cgroup/pids/" + QString(300, 'x') + "/pids.max";
    const QString texts[] = {
        QString::fromUtf8("Le système refuse de démarrer ORVANE : relevez la limite de processus de "
                          "l'utilisateur (ulimit -u)."),
        QString::fromUtf8("PELDRIN s'est arrêté dès son démarrage, avec le statut 1. SOLBEQ_12 : le système refuse "
                          "les fils d'exécution (threads) dont le programme a besoin (il peut en démarrer 1, il lui "
                          "en faut 5). Le programme s'arrête ; relevez la limite de processus de son groupe de "
                          "contrôle (") + path + ").",
        QString::fromUtf8("MIRTALE s'est arrêté dès son démarrage, avec le statut 134. ") +
            QString::fromUtf8("une très longue raison ").repeated(120).trimmed(),
    };
    for (const ScreenCase &c : kScreens) {
        zt::setScreen(c.w, c.h);
        ZELPHIA2_form f;
        f.show();
        for (const QString &text : texts) {
            SCOPED_TRACE(testing::Message() << c.w << "x" << c.h << " " << text.left(40).toStdString());
            f.addFailure(QStringLiteral("ORVANE"), text);
            EXPECT_TRUE(f.ECHEC->isVisible());
            QStringList lines = f.ECHEC->Caption().split('\n');
            for (QString &line : lines)
                line = line.trimmed();
            // The whole text, cut at blanks or inside the path only.
            QString joined = lines.join(' ');
            if (text.contains(path))
                joined.replace(QRegularExpression("(?<=x) (?=x)|(?<=x) (?=/pids)|(?<=pids/) (?=x)"), "");
            EXPECT_EQ(joined, text);
            // Sized to its caption, inside the window, centred; as high as
            // its lines stand drawn, the font's leading between them.
            EXPECT_DOUBLE_EQ(f.ECHEC->Width(), f.ECHEC->measureWidth(f.ECHEC->Caption()));
            const QFontMetricsF fm(f.ECHEC->QLabel::font());
            EXPECT_GE(f.ECHEC->height(),
                      std::floor(lines.size() * fm.height() + (lines.size() - 1) * std::max(0.0, fm.leading())));
            EXPECT_GE(f.ECHEC->Left(), 0);
            EXPECT_LE(f.ECHEC->Left() + f.ECHEC->Width(), f.Width());
            EXPECT_GE(f.ECHEC->Top(), 0);
            EXPECT_LE(f.ECHEC->Top() + f.ECHEC->Height(), f.Height() + 1e-6);
            EXPECT_NEAR(f.ECHEC->Left(), (f.Width() - f.ECHEC->Width()) / 2, 1e-6);
            EXPECT_TRUE(f.rect().contains(f.ECHEC->geometry()));
            EXPECT_TRUE(drawnWithin(f.ECHEC)) << "a line drawn below the red line's bottom, out of sight";
            // The short one in the error line's place and font; the longer
            // ones in a smaller font, or higher, where that does not fit.
            EXPECT_LE(f.ECHEC->Top(), f.ERREUR->Top());
            EXPECT_LE(f.ECHEC->FontSize(), f.ERREUR->FontSize());
            if (&text == &texts[0]) {
                EXPECT_DOUBLE_EQ(f.ECHEC->Top(), f.ERREUR->Top());
                EXPECT_EQ(f.ECHEC->FontSize(), f.ERREUR->FontSize());
            }
        }
    }
}

// The news of three simulators that ended in failure, each with the
// longest reason the launcher keeps (its last character the "…" of a cut),
// on screens from 160 x 120 pixels up, upright and flat: the red lines stand
// under the captions and leave " Quitter ", the icons and their captions in
// sight; in a smaller font where needed, and at the smallest, the longest
// cut by their last lines, marked with "…". A real click where " Quitter "
// is seen ends the launcher, one on an icon or a caption starts its
// simulator. On screens of 1024 x 768 and more, the lines stand where the
// error line does, as they did before.
class LauncherLayoutWithNews : public LauncherStart
{
protected:
    // A new launcher shown on a screen of w x h pixels.
    ZELPHIA2_form &shownOn(int w, int h)
    {
        zt::setScreen(w, h);
        form = std::make_unique<ZELPHIA2_form>();
        form->suiteRootSource = [this] { return root; };
        form->show();
        return *form;
    }
};

// Where the control w stands in the launcher's window.
QRect inWindowOf(const ZELPHIA2_form &f, const QWidget *w)
{
    return QRect(w->mapTo(&f, QPoint(0, 0)), w->size());
}

// The red lines inside the window, wholly under the captions, over none of
// " Quitter ", the icons and their captions, which stay in sight; none
// drawn below the lines' bottom.
void expectNewsClearOfTheControls(const ZELPHIA2_form &f)
{
    const QRect red = inWindowOf(f, f.ECHEC);
    EXPECT_TRUE(f.rect().contains(red))
        << "the red lines at " << red.y() << "+" << red.height() << " in a window " << f.height() << " high";
    EXPECT_GT(red.top(), inWindowOf(f, f.ORVANE_label).bottom());
    const QWidget *const controls[] = {f.FIN,          f.ORVANE_Image, f.SOLBEQ_Image, f.MIRTALE_Imagel,
                                       f.ORVANE_label, f.SOLBEQ_label, f.MIRTALE_label};
    for (const QWidget *w : controls) {
        EXPECT_TRUE(w->isVisible()) << w->metaObject()->className();
        EXPECT_TRUE(f.rect().contains(inWindowOf(f, w))) << w->metaObject()->className();
        EXPECT_FALSE(red.intersects(inWindowOf(f, w)))
            << w->metaObject()->className() << " at " << inWindowOf(f, w).y() << ", the red lines at " << red.y();
    }
    EXPECT_TRUE(drawnWithin(f.ECHEC)) << "a line drawn below the red lines' bottom, out of sight";
}

// The longest reason the launcher keeps: REASON_MOST characters, the last
// the "…" of a cut.
QString longestReason()
{
    return QString::fromUtf8("le système refuse ce que le programme demande ; ")
               .repeated(30)
               .left(zelphia2::REASON_MOST - 1) +
           QChar(0x2026);
}

// The news of three simulators, each with the longest reason, in the order
// they ended.
std::array<std::pair<const char *, QString>, 3> threeLongNews()
{
    const QString reason = longestReason();
    return {{
        {"ORVANE", QString::fromUtf8("ORVANE s'est arrêté dès son démarrage, avec le statut 1. ") + reason},
        {"SOLBEQ", QString::fromUtf8("PELDRIN s'est arrêté en cours d'utilisation, avec le statut 2. ") + reason},
        {"MIRTALE", QString::fromUtf8("MIRTALE s'est arrêté dès son démarrage, sur le signal 6. ") + reason},
    }};
}

TEST_F(LauncherLayoutWithNews, QuitAndTheIconsStayInSightAndAtHand)
{
    const struct Screen {
        int w, h;
        bool atErrorLine; // the lines where the error line stands
    } screens[] = {
        {320, 240, false}, {160, 120, false},  {240, 320, false},  {400, 300, false},   {640, 480, false},
        {800, 600, false}, {1024, 200, false}, {1024, 768, true}, {1280, 1024, true}, {1920, 1080, true},
    };
    const QString ellipsis(QChar(0x2026));
    ASSERT_EQ(longestReason().size(), zelphia2::REASON_MOST);
    const auto news = threeLongNews();
    addProgram(root, "MIRTALE");
    for (const Screen &screen : screens) {
        SCOPED_TRACE(testing::Message() << screen.w << "x" << screen.h);
        ZELPHIA2_form &f = shownOn(screen.w, screen.h);
        const auto inWindow = [&f](const QWidget *w) { return inWindowOf(f, w); };
        const auto showNews = [&] {
            for (const auto &[name, text] : news)
                f.addFailure(QString::fromLatin1(name), text);
        };
        showNews();
        ASSERT_TRUE(f.ECHEC->isVisible());
        expectNewsClearOfTheControls(f);
        if (screen.atErrorLine) {
            EXPECT_DOUBLE_EQ(f.ECHEC->Top(), f.ERREUR->Top());
        }
        // Each simulator's news from a line of its own, in the order they
        // came: whole, or cut at its end, the cut marked; cut only at the
        // smallest font.
        QStringList lines = f.ECHEC->Caption().split('\n');
        for (QString &line : lines)
            line = line.trimmed();
        std::vector<qsizetype> begins;
        for (const auto &[name, text] : news) {
            const QString beginning = text.section(' ', 0, 2);
            qsizetype at = begins.empty() ? 0 : begins.back() + 1;
            while (at < lines.size() && !lines[at].startsWith(beginning))
                ++at;
            ASSERT_LT(at, lines.size()) << beginning.toStdString() << " not shown";
            begins.push_back(at);
        }
        begins.push_back(lines.size());
        bool cut = false;
        for (size_t i = 0; i < std::size(news); ++i) {
            const QString &text = news[i].second;
            QString shown = lines.mid(begins[i], begins[i + 1] - begins[i]).join(' ');
            if (shown == text)
                continue;
            cut = true;
            ASSERT_TRUE(shown.endsWith(ellipsis)) << shown.toStdString();
            shown.chop(1);
            EXPECT_TRUE(text.startsWith(shown)) << shown.toStdString();
        }
        if (cut) {
            EXPECT_EQ(f.ECHEC->FontSize(), std::min(6.0, f.ERREUR->FontSize()));
        }

        // A click where " Quitter " is seen: the launcher ends.
        const int ends = zt::endRequests();
        QTest::mouseClick(f.windowHandle(), Qt::LeftButton, Qt::NoModifier, inWindow(f.FIN).center());
        EXPECT_EQ(zt::endRequests(), ends + 1) << "the click where \" Quitter \" is seen ended nothing";
        // A click on each icon and caption starts its simulator.
        const std::pair<const char *, const QWidget *> starters[] = {
            {"ORVANE", f.ORVANE_Image},  {"SOLBEQ", f.SOLBEQ_Image},  {"MIRTALE", f.MIRTALE_Imagel},
            {"ORVANE", f.ORVANE_label}, {"SOLBEQ", f.SOLBEQ_label}, {"MIRTALE", f.MIRTALE_label},
        };
        for (const auto &[name, w] : starters) {
            showNews();
            f.LOGICIEL_T.clear();
            QTest::mouseClick(f.windowHandle(), Qt::LeftButton, Qt::NoModifier, inWindow(w).center());
            EXPECT_EQ(f.LOGICIEL_T, QString::fromLatin1(name)) << w->metaObject()->className();
            EXPECT_GT(started(), 0) << name << " not started";
            EXPECT_FALSE(f.ECHEC->isVisible());
        }
        EXPECT_EQ(zt::endRequests(), ends + 1);
    }
}

// In a window under 100 pixels high, where even one line for each of the
// three news runs off the bottom, the latest are left out: the earliest
// stand in the order they came, each on one line of its own that ends with
// "…" (a news cut to its first line, or a whole one with its reason's own
// cut), the last line shown as well; nothing of the others. The lines stay
// inside the window, under the captions, over none of the controls, and a
// click where " Quitter " is seen still ends the launcher. Narrow and wide
// windows alike: the room under the captions is what counts.
TEST_F(LauncherLayoutWithNews, TheLatestLeftOutInAWindowUnder100PixelsHigh)
{
    const struct Screen {
        int w, h;
        int shown; // the earliest news that stand
    } screens[] = {
        {160, 59, 1}, {1920, 59, 1}, {240, 62, 2}, {1024, 62, 2},
    };
    const QString ellipsis(QChar(0x2026));
    const auto news = threeLongNews();
    for (const Screen &screen : screens) {
        SCOPED_TRACE(testing::Message() << screen.w << "x" << screen.h);
        ZELPHIA2_form &f = shownOn(screen.w, screen.h);
        const auto inWindow = [&f](const QWidget *w) { return inWindowOf(f, w); };
        for (const auto &[name, text] : news)
            f.addFailure(QString::fromLatin1(name), text);
        ASSERT_TRUE(f.ECHEC->isVisible());
        EXPECT_EQ(f.ECHEC->FontSize(), std::min(6.0, f.ERREUR->FontSize()));

        // The earliest news, one line each: " ", the news up to where it is
        // cut, "…", " ".
        const QString caption = f.ECHEC->Caption();
        const QStringList lines = caption.split('\n');
        EXPECT_EQ(lines.size(), screen.shown)
            << "the red lines, where only the earliest " << screen.shown << " should stand:\n"
            << caption.toStdString();
        for (qsizetype i = 0; i < std::min<qsizetype>(lines.size(), screen.shown); ++i) {
            const QString &line = lines[i];
            const QString &text = news[i].second;
            SCOPED_TRACE(testing::Message() << "line " << i << ": " << line.toStdString());
            EXPECT_TRUE(line.startsWith(QLatin1Char(' ') + text.section(' ', 0, 2) + QLatin1Char(' ')));
            ASSERT_TRUE(line.endsWith(ellipsis + QLatin1Char(' ')));
            EXPECT_EQ(line.count(ellipsis), 1);
            const QString kept = line.mid(1, line.size() - 3);
            EXPECT_TRUE(text.startsWith(kept));
        }
        EXPECT_TRUE(caption.endsWith(ellipsis + QLatin1Char(' '))) << "the last line shown not marked as cut";
        for (size_t i = screen.shown; i < news.size(); ++i) {
            const QString beginning = news[i].second.section(' ', 0, 2);
            EXPECT_FALSE(caption.contains(beginning))
                << '"' << beginning.toStdString() << "\" shown, later news than the room takes";
        }

        expectNewsClearOfTheControls(f);

        // A click where " Quitter " is seen: the launcher ends.
        const int ends = zt::endRequests();
        QTest::mouseClick(f.windowHandle(), Qt::LeftButton, Qt::NoModifier, inWindow(f.FIN).center());
        EXPECT_EQ(zt::endRequests(), ends + 1) << "the click where \" Quitter \" is seen ended nothing";
    }
}

TEST_F(LauncherLayout, TooltipsNameTheProgramStarted)
{
    ZELPHIA2_form f;
    EXPECT_EQ(f.ORVANE_Image->toolTip(), " Cliquez pour utiliser ORVANE ");
    EXPECT_EQ(f.ORVANE_label->toolTip(), " Cliquez pour utiliser ORVANE ");
    EXPECT_EQ(f.Label3->toolTip(), " Cliquez pour utiliser ORVANE ");
    EXPECT_EQ(f.SOLBEQ_Image->toolTip(), " Cliquez pour utiliser PELDRIN ");
    EXPECT_EQ(f.SOLBEQ_label->toolTip(), " Cliquez pour utiliser PELDRIN ");
    EXPECT_EQ(f.Label5->toolTip(), " Cliquez pour utiliser PELDRIN ");
    EXPECT_EQ(f.MIRTALE_Imagel->toolTip(), " Cliquez pour utiliser MIRTALE ");
    EXPECT_EQ(f.MIRTALE_label->toolTip(), " Cliquez pour utiliser MIRTALE ");
    EXPECT_EQ(f.Label7->toolTip(), " Cliquez pour utiliser MIRTALE ");
    for (QWidget *w : std::initializer_list<QWidget *>{f.Label1, f.Label2, f.Label4, f.Label15, f.BLANCS, f.TITRE})
        EXPECT_TRUE(w->toolTip().isEmpty());
}

TEST_F(LauncherLayout, DrawnInItsColours)
{
    zt::setScreen(1024, 768);
    ZELPHIA2_form f;
    f.show();
    const QImage shot = f.grab().toImage();
    ASSERT_EQ(shot.width(), 1024);
    // Window background light green, title bar lilac, quit label red, panel white.
    EXPECT_EQ(QColor(shot.pixel(5, 740)), QColor(128, 255, 128));
    EXPECT_EQ(QColor(shot.pixel(300, 3)), QColor(192, 192, 255));
    const QRect fin = f.FIN->geometry().translated(f.Picture1->pos());
    EXPECT_EQ(QColor(shot.pixel(fin.left() + 2, fin.top() + 2)), QColor(255, 0, 0));
    const QRect panel = f.BLANCS->geometry();
    EXPECT_EQ(QColor(shot.pixel(panel.center().x(), panel.bottom() - 4)), QColor(Qt::white));
    // Its thin border stays drawn beside the lines that take its whole width.
    for (const zc::Label *l : {f.Label1, f.Label4, f.Label15}) {
        const int y = l->mapTo(&f, l->rect().center()).y();
        EXPECT_EQ(QColor(shot.pixel(panel.left(), y)), QColor(Qt::black));
        EXPECT_EQ(QColor(shot.pixel(panel.right(), y)), QColor(Qt::black));
        EXPECT_EQ(QColor(shot.pixel(panel.left() + 1, y)), QColor(Qt::white));
    }
    // The icons are drawn: not the window's green in their middle.
    for (const zc::Image *i : {f.ORVANE_Image, f.SOLBEQ_Image, f.MIRTALE_Imagel})
        EXPECT_NE(QColor(shot.pixel(i->geometry().center())), QColor(128, 255, 128));
}

} // namespace
