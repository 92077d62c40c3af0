#include "Controls.h"
#include "Fitting.h"
#include "Fonts.h"
#include "Form.h"
#include "TestSupport.h"
#include "Twips.h"

#include <QPainter>
#include <QSvgRenderer>
#include <QTest>
#include <QWindow>
#include <gtest/gtest.h>
#include <algorithm>
#include <functional>
#include <string>
#include <utility>
#include <vector>

TEST(Twips, FifteenPerPixelAt96Dpi)
{
    EXPECT_DOUBLE_EQ(zc::twipsPerPixelX(), 15.0);
    zt::setScreen(1920, 1080);
    EXPECT_DOUBLE_EQ(zc::screenTwips().width(), 28800.0);
    EXPECT_DOUBLE_EQ(zc::screenTwips().height(), 16200.0);
    // positions beyond 16-bit twips still map back
    EXPECT_EQ(zc::pxX(40000), 2667);
    zt::setScreen(800, 600);
}

TEST(Fonts, DesignFacesMapToLiberation)
{
    EXPECT_EQ(zc::actualFace("Microsoft Sans Serif"), "Liberation Sans");
    EXPECT_EQ(zc::actualFace("MS Sans Serif"), "Liberation Sans");
    EXPECT_EQ(zc::actualFace("Arial"), "Liberation Sans");
    EXPECT_EQ(zc::actualFace("Times New Roman"), "Liberation Serif");
    EXPECT_NEAR(zc::realisedPointSize(zc::designFont("Arial", 10)), 9.75, 0.01);
}

TEST(Label, AutoSizeKeepsLeftAndTop)
{
    zc::Form form(true);
    zc::Label l(&form);
    l.setAutoSize(true);
    l.Move(300, 450);
    l.setFont("Microsoft Sans Serif", 12);
    l.setCaption(" Nouvelle série ");
    double w1 = l.Width();
    l.setCaption(" Nouvelle série plus longue ");
    EXPECT_GT(l.Width(), w1);
    EXPECT_EQ(l.Left(), 300);
    EXPECT_EQ(l.Top(), 450);
    EXPECT_GT(l.Height(), 0);
}

TEST(Fitting, StopsAtOnePoint)
{
    zc::Form form(true);
    zc::Label l(&form);
    l.setAutoSize(true);
    l.setCaption("a caption that never fits");
    int steps = 0;
    int s = zc::AJUSTEMENT_POLICE(l, 14, [&] { ++steps; return false; });
    EXPECT_EQ(s, 1);
    EXPECT_EQ(l.FontSize(), 1);
    EXPECT_LE(steps, 14);
    s = zc::AJUSTEMENT_POLICE(l, 14, [&] { return l.Width() < 2000; });
    EXPECT_GE(s, 1);
    EXPECT_LT(l.Width(), 2000);
}

// The size found is the one that lowering one point at a time from the start
// ends at, for rooms from none to more than the start size takes, on the
// width or the height, with far fewer sizes measured.
TEST(Fitting, EndsWhereLoweringOnePointAtATimeEnds)
{
    zc::Form form(true);
    zc::Label l(&form);
    l.setFont("Arial", 12);
    l.setAutoSize(true);
    l.setCaption(" Modifier le taux des impulsions ");
    const int start = 30;
    std::vector<double> widths, heights;
    for (int s = 1; s <= start; ++s) {
        l.setFontSize(s);
        widths.push_back(l.Width());
        heights.push_back(l.Height());
    }
    const auto oneAtATime = [&](const std::vector<double> &taken, double room) {
        int s = start;
        while (!(taken[s - 1] <= room) && s > 1)
            --s;
        return s;
    };
    for (const auto *taken : {&widths, &heights}) {
        std::vector<double> rooms{0, (*taken)[0] - 1, (*taken)[start - 1], (*taken)[start - 1] + 1};
        for (int s = 1; s <= start; ++s)
            rooms.push_back((*taken)[s - 1] + 0.5);
        for (double room : rooms) {
            int steps = 0;
            const int s = zc::AJUSTEMENT_POLICE(l, start, [&] {
                ++steps;
                return (taken == &widths ? l.Width() : l.Height()) <= room;
            });
            EXPECT_EQ(s, oneAtATime(*taken, room)) << room;
            EXPECT_EQ(l.FontSize(), s);
            EXPECT_EQ(l.Width(), widths[s - 1]);
            EXPECT_LE(steps, 6);
        }
    }
}

TEST(ListBox, ProgramSelectionRunsNoClickAndHeightZeroIsOneRow)
{
    zc::Form form(true);
    zc::ListBox lb(&form);
    lb.setFont("Microsoft Sans Serif", 10);
    int clicks = 0;
    lb.onClick = [&] { ++clicks; };
    lb.AddItem(" 500 ");
    lb.setHeight(0);
    double one = lb.Height();
    EXPECT_GT(one, 0);
    lb.AddItem(" 600 ");
    lb.setListIndex(1);
    EXPECT_EQ(clicks, 0);
    EXPECT_EQ(lb.ListIndex(), 1);
    lb.clickRow(1);
    EXPECT_EQ(clicks, 1);
}

// A list on a shown window, rows " 0 " to " 5 ", four rows high.
struct ListeMontree
{
    zc::Form form{true};
    zc::ListBox lb{&form};
    int clicks = 0;

    ListeMontree()
    {
        form.Move(0, 0, 6000, 6000);
        lb.setFont("Microsoft Sans Serif", 10);
        for (int r = 0; r < 6; ++r)
            lb.AddItem(QStringLiteral(" %1 ").arg(r));
        lb.setHeight(0);
        lb.Move(300, 300, 1500, 4 * lb.Height());
        lb.onClick = [this] { ++clicks; };
        form.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&form, zt::EVENT_WAIT_MS));
    }
    QPoint ligne(int r) const { return lb.visualItemRect(lb.item(r)).center(); }
    QWidget *vue() { return lb.viewport(); }
    // The rows shown highlighted.
    std::vector<int> surlignees() const
    {
        std::vector<int> v;
        for (const QListWidgetItem *it : lb.selectedItems())
            v.push_back(lb.row(it));
        return v;
    }
};

// The highlighted row is the row last clicked: keys, a press let go on
// another row or outside the list, and the right button move it nowhere and
// apply nothing.
TEST(ListBox, OnlyAClickMovesTheHighlight)
{
    ListeMontree l;
    l.lb.setListIndex(1);
    QTest::mouseClick(l.vue(), Qt::LeftButton, {}, l.ligne(3));
    ASSERT_EQ(l.clicks, 1);
    ASSERT_EQ(l.lb.ListIndex(), 3);
    const std::vector<int> trois{3};
    EXPECT_EQ(l.surlignees(), trois);

    l.lb.setFocus();
    for (Qt::Key k : {Qt::Key_Up, Qt::Key_Up, Qt::Key_Up, Qt::Key_Down, Qt::Key_Home, Qt::Key_End,
                      Qt::Key_PageUp, Qt::Key_PageDown, Qt::Key_Space, Qt::Key_Return})
        QTest::keyClick(&l.lb, k);
    QTest::keyClicks(&l.lb, " 1");
    EXPECT_EQ(l.lb.ListIndex(), 3);
    EXPECT_EQ(l.surlignees(), trois);

    // pressed on row 0, dragged to row 2 and let go there
    QTest::mousePress(l.vue(), Qt::LeftButton, {}, l.ligne(0));
    QTest::mouseMove(l.vue(), l.ligne(1));
    QTest::mouseMove(l.vue(), l.ligne(2));
    QTest::mouseRelease(l.vue(), Qt::LeftButton, {}, l.ligne(2));
    EXPECT_EQ(l.lb.ListIndex(), 3);
    EXPECT_EQ(l.surlignees(), trois);
    // pressed on row 0 and let go outside the list
    QTest::mousePress(l.vue(), Qt::LeftButton, {}, l.ligne(0));
    QTest::mouseRelease(l.vue(), Qt::LeftButton, {}, QPoint(l.vue()->width() + 20, l.ligne(0).y()));
    EXPECT_EQ(l.lb.ListIndex(), 3);
    // the right button
    QTest::mouseClick(l.vue(), Qt::RightButton, {}, l.ligne(0));
    EXPECT_EQ(l.lb.ListIndex(), 3);
    EXPECT_EQ(l.surlignees(), trois);
    EXPECT_EQ(l.clicks, 1);

    // a click on the row highlighted clicks again; a double click (press,
    // release, second press, release) is two clicks
    QTest::mouseClick(l.vue(), Qt::LeftButton, {}, l.ligne(3));
    EXPECT_EQ(l.clicks, 2);
    QTest::mouseClick(l.vue(), Qt::LeftButton, {}, l.ligne(0));
    QTest::mouseDClick(l.vue(), Qt::LeftButton, {}, l.ligne(0));
    QTest::mouseRelease(l.vue(), Qt::LeftButton, {}, l.ligne(0));
    EXPECT_EQ(l.lb.ListIndex(), 0);
    EXPECT_EQ(l.surlignees(), std::vector<int>{0});
    EXPECT_EQ(l.clicks, 4);
}

// Over its rows a list shows the rows' tooltips, not its own: every row
// carries the list's, set before or after the rows.
TEST(ListBox, EveryRowCarriesTheListsTooltip)
{
    zc::Form form(true);
    zc::ListBox lb(&form);
    lb.AddItem(" 500 ");
    lb.setToolTip(" Cliquez sur votre choix ");
    lb.AddItem(" 600 ");
    ASSERT_EQ(lb.ListCount(), 2);
    for (int r = 0; r < 2; ++r)
        EXPECT_EQ(lb.item(r)->data(Qt::ToolTipRole).toString(), " Cliquez sur votre choix ") << r;
    lb.setToolTip(" autre ");
    for (int r = 0; r < 2; ++r)
        EXPECT_EQ(lb.item(r)->toolTip(), " autre ") << r;
    lb.Clear();
    lb.AddItem(" 700 ");
    EXPECT_EQ(lb.item(0)->toolTip(), " autre ");
}

// A disabled label is drawn greyed as the classic toolkit draws one: its
// caption grey, etched over a white copy, on its own back colour and inside
// its own border; enabled again, it is black as before.
TEST(Label, ADisabledLabelIsDrawnGreyed)
{
    zc::Form form(true);
    zc::Label l(&form);
    l.setFont("Microsoft Sans Serif", 14);
    l.setBackColor(QColor(192, 192, 192));
    l.setForeColor(Qt::black);
    l.setBorder(true);
    l.setAutoSize(true);
    l.setCaption(" Précédente ");
    struct Rendu {
        int noirs = 0, gris = 0, clairs = 0, plusSombre = 255;
        QColor bord, fond;
    };
    const auto rendre = [&] {
        const QImage im = l.grab().toImage().convertToFormat(QImage::Format_RGB32);
        Rendu r;
        r.bord = im.pixelColor(0, 0);
        r.fond = im.pixelColor(2, im.height() / 2); // the caption starts with a blank
        for (int y = 1; y < im.height() - 1; ++y)
            for (int x = 1; x < im.width() - 1; ++x) {
                const QColor c = im.pixelColor(x, y);
                r.plusSombre = std::min(r.plusSombre, c.red());
                r.noirs += c == QColor(0, 0, 0);
                r.gris += c == QColor(128, 128, 128);
                r.clairs += c.red() > 192; // lighter than the back colour
            }
        return r;
    };
    const Rendu actif = rendre();
    EXPECT_GT(actif.noirs, 20);
    EXPECT_EQ(actif.gris, 0);
    EXPECT_EQ(actif.clairs, 0);

    l.setEnabled(false);
    const Rendu grise = rendre();
    EXPECT_GE(grise.plusSombre, 128); // nothing darker than the grey
    EXPECT_GT(grise.gris, 20);
    EXPECT_GT(grise.clairs, 20); // the white copy
    EXPECT_EQ(grise.bord, QColor(0, 0, 0));
    EXPECT_EQ(grise.fond, QColor(192, 192, 192));
    EXPECT_EQ(actif.bord, grise.bord);
    EXPECT_EQ(actif.fond, grise.fond);

    l.setEnabled(true);
    const Rendu rendu = rendre();
    EXPECT_EQ(rendu.noirs, actif.noirs);
    EXPECT_EQ(rendu.gris, 0);
}

// The command labels of the three simulators: in the font given, black on
// light grey (or the back colour given), bordered, centred, sized to their
// caption, hidden until a command row shows them; drawn, enabled and
// disabled, as a label set up one property at a time.
TEST(Label, ACommandLabelIsABorderedCentredLabelSizedToItsCaption)
{
    zc::Form form(true);
    zc::Label *c = zc::commandLabel(&form, " Mesurer ", "Microsoft Sans Serif", 10.2);
    EXPECT_FALSE(c->isVisibleTo(&form));
    EXPECT_EQ(c->Caption(), " Mesurer ");
    EXPECT_EQ(c->FontName(), "Microsoft Sans Serif");
    EXPECT_EQ(c->FontSize(), 10.2);
    EXPECT_EQ(c->BackColor(), QColor(192, 192, 192));
    EXPECT_EQ(c->ForeColor(), QColor(Qt::black));
    EXPECT_TRUE(c->Border());
    EXPECT_TRUE(c->AutoSize());
    EXPECT_EQ(c->Alignment(), zc::Align::Center);
    EXPECT_DOUBLE_EQ(c->Width(), c->measureWidth(" Mesurer "));

    zc::Label l(&form);
    l.setFont("Microsoft Sans Serif", 10.2);
    l.setBackColor(QColor(192, 192, 192));
    l.setForeColor(Qt::black);
    l.setBorder(true);
    l.setAlignment(zc::Align::Center);
    l.setAutoSize(true);
    l.setCaption(" Mesurer ");
    const auto image = [](zc::Label *x) { return x->grab().toImage().convertToFormat(QImage::Format_RGB32); };
    EXPECT_TRUE(zt::sameImage(image(c), image(&l)));
    c->setEnabled(false);
    l.setEnabled(false);
    EXPECT_TRUE(zt::sameImage(image(c), image(&l)));

    // Shown with its window when asked, on its own back colour.
    zc::Label *plus = zc::commandLabel(&form, " + ", "Microsoft Sans Serif", 8.25, QColor(224, 224, 224), false);
    EXPECT_TRUE(plus->isVisibleTo(&form));
    EXPECT_EQ(plus->BackColor(), QColor(224, 224, 224));
}

TEST(Surface, KeepsItsPicture)
{
    zc::Form form(true);
    form.Move(0, 0, 3000, 3000);
    form.setBackColor(Qt::white);
    form.surface.Box(150, 150, 600, 600, Qt::red);
    EXPECT_EQ(form.surface.pixelAt(300, 300), QColor(Qt::red));
    form.surface.AutoRedraw = false;
    form.surface.Box(900, 900, 1200, 1200, Qt::blue);
    EXPECT_EQ(form.surface.pixelAt(1000, 1000), QColor(Qt::blue));
    form.surface.AutoRedraw = true;
    form.surface.Cls();
    EXPECT_EQ(form.surface.pixelAt(300, 300), QColor(Qt::white));
    EXPECT_EQ(form.surface.pixelAt(1000, 1000), QColor(Qt::white));
}

// ---------------------------------------------------------------------------
// Greyed controls: no click, double click, press or drag on a disabled
// control reaches it or anything under it (the panel it lies on, the window).

namespace {

// A shown window with a panel on it, both noting the mouse events their own
// handlers get; the controls tested lie on the panel. Moves without a button
// are counted apart: they are pointing, not pressing.
struct FenetreTemoin
{
    zc::Form form{true};
    zc::PictureBox panneau{&form};
    std::vector<std::string> recus; // what the panel and the window got
    int survols = 0;                // moves without a button they got

    FenetreTemoin()
    {
        form.Move(0, 0, 9000, 6000);
        panneau.Move(600, 600, 7500, 4500);
        panneau.setBorder(true);
        noter(form, "fenêtre");
        noter(panneau, "panneau");
    }
    // Shown once the controls are made (a child made on a shown window
    // would stay hidden).
    void montrer()
    {
        form.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&form, zt::EVENT_WAIT_MS));
    }
    void noter(zc::DrawingArea &d, const std::string &qui)
    {
        d.onMouseDown = [this, qui](int b, int, double, double) { recus.push_back(qui + " appui " + std::to_string(b)); };
        d.onMouseUp = [this, qui](int b, int, double, double) { recus.push_back(qui + " relâché " + std::to_string(b)); };
        d.onMouseMove = [this, qui](int b, int, double, double) {
            if (b == 0)
                ++survols;
            else
                recus.push_back(qui + " glissé " + std::to_string(b));
        };
        d.onClick = [this, qui] { recus.push_back(qui + " clic"); };
    }
    QWindow *fenetre() { return form.windowHandle(); }
};

// Where the mouse lands on a control: its centre, or for a list the middle
// of its first row, in the widget that gets the event (a list's view).
std::pair<QWidget *, QPoint> pointDe(QWidget *c)
{
    if (auto *l = dynamic_cast<zc::ListBox *>(c))
        return {l->viewport(), l->visualItemRect(l->item(0)).center()};
    return {c, c->rect().center()};
}

// Each kind of control of the suite, made on the panel with all its own
// handlers noting into `propres`; returns the control to grey (a panel
// inside the panel for the last kind, holding an enabled label).
struct Sorte
{
    const char *nom;
    std::function<QWidget *(zc::PictureBox &panneau, std::vector<std::string> &propres, QWidget *&cible)> faire;
};

template <class C>
void noterSouris(C *c, std::vector<std::string> &propres)
{
    c->onMouseDown = [&propres](int b, int, double, double) { propres.push_back("appui " + std::to_string(b)); };
    c->onMouseUp = [&propres](int b, int, double, double) { propres.push_back("relâché " + std::to_string(b)); };
    c->onMouseMove = [&propres](int b, int, double, double) {
        if (b != 0)
            propres.push_back("glissé " + std::to_string(b));
    };
    c->onClick = [&propres] { propres.push_back("clic"); };
}

const Sorte kSortes[] = {
    {"label",
     [](zc::PictureBox &p, std::vector<std::string> &propres, QWidget *&cible) -> QWidget * {
         auto *l = new zc::Label(&p);
         l->setAutoSize(true);
         l->setCaption(" Variation ");
         l->Move(900, 900);
         noterSouris(l, propres);
         l->onDblClick = [&propres] { propres.push_back("double clic"); };
         return cible = l;
     }},
    {"command label",
     [](zc::PictureBox &p, std::vector<std::string> &propres, QWidget *&cible) -> QWidget * {
         zc::Label *l = zc::commandLabel(&p, " - ", "Microsoft Sans Serif", 8.25, zc::kCommandBack, false);
         l->Move(900, 900);
         noterSouris(l, propres);
         return cible = l;
     }},
    {"list box",
     [](zc::PictureBox &p, std::vector<std::string> &propres, QWidget *&cible) -> QWidget * {
         auto *l = new zc::ListBox(&p);
         for (int r = 0; r < 4; ++r)
             l->AddItem(QStringLiteral(" %1 ").arg(r));
         l->Move(900, 900, 1500, 1500);
         noterSouris(l, propres);
         return cible = l;
     }},
    {"image",
     [](zc::PictureBox &p, std::vector<std::string> &propres, QWidget *&cible) -> QWidget * {
         auto *i = new zc::Image(&p);
         QImage im(20, 20, QImage::Format_RGB32);
         im.fill(Qt::red);
         i->setPicture(im);
         i->Move(900, 900, 1500, 1500);
         i->onClick = [&propres] { propres.push_back("clic"); };
         i->onMouseMove = [&propres](int b, int, double, double) {
             if (b != 0)
                 propres.push_back("glissé " + std::to_string(b));
         };
         return cible = i;
     }},
    {"picture box",
     [](zc::PictureBox &p, std::vector<std::string> &propres, QWidget *&cible) -> QWidget * {
         auto *b = new zc::PictureBox(&p);
         b->setBackColor(Qt::yellow);
         b->setBorder(true);
         b->Move(900, 900, 1500, 1500);
         noterSouris(b, propres);
         return cible = b;
     }},
    {"text box",
     [](zc::PictureBox &p, std::vector<std::string> &propres, QWidget *&cible) -> QWidget * {
         auto *t = new zc::TextBox(&p);
         t->setText("2000");
         t->Move(900, 900, 1500, 400);
         noterSouris(t, propres);
         return cible = t;
     }},
    {"enabled label on a greyed panel",
     [](zc::PictureBox &p, std::vector<std::string> &propres, QWidget *&cible) -> QWidget * {
         auto *b = new zc::PictureBox(&p);
         b->Move(900, 900, 3000, 1500);
         noterSouris(b, propres);
         auto *l = zc::commandLabel(b, " + ", "Microsoft Sans Serif", 8.25, zc::kCommandBack, false);
         l->Move(300, 300);
         noterSouris(l, propres);
         cible = l;
         return b;
     }},
};

// Gestures through the window, as the pointer makes them (the control under
// the press keeps the mouse until the release), and straight at the control.
struct Geste
{
    const char *nom;
    std::function<void(FenetreTemoin &t, QWidget *cible, QPoint local)> faire;
};

QPoint dansFenetre(FenetreTemoin &t, QWidget *w, QPoint local) { return w->mapTo(&t.form, local); }

const Geste kGestes[] = {
    {"click",
     [](FenetreTemoin &t, QWidget *w, QPoint p) {
         QTest::mouseClick(t.fenetre(), Qt::LeftButton, {}, dansFenetre(t, w, p));
     }},
    {"right click",
     [](FenetreTemoin &t, QWidget *w, QPoint p) {
         QTest::mouseClick(t.fenetre(), Qt::RightButton, {}, dansFenetre(t, w, p));
     }},
    {"double click",
     [](FenetreTemoin &t, QWidget *w, QPoint p) {
         QTest::mouseDClick(t.fenetre(), Qt::LeftButton, {}, dansFenetre(t, w, p));
     }},
    {"press dragged over the panel and the window, let go there",
     [](FenetreTemoin &t, QWidget *w, QPoint p) {
         QTest::mousePress(t.fenetre(), Qt::LeftButton, {}, dansFenetre(t, w, p));
         QTest::mouseMove(t.fenetre(), t.panneau.mapTo(&t.form, QPoint(t.panneau.width() - 5, 5)));
         QTest::mouseMove(t.fenetre(), QPoint(5, t.form.height() - 5));
         QTest::mouseRelease(t.fenetre(), Qt::LeftButton, {}, QPoint(5, t.form.height() - 5));
     }},
    {"click sent to the control",
     [](FenetreTemoin &, QWidget *w, QPoint p) { QTest::mouseClick(w, Qt::LeftButton, {}, p); }},
    {"double click sent to the control",
     [](FenetreTemoin &, QWidget *w, QPoint p) {
         QTest::mouseClick(w, Qt::LeftButton, {}, p);
         QTest::mouseDClick(w, Qt::LeftButton, {}, p);
         QTest::mouseRelease(w, Qt::LeftButton, {}, p);
     }},
};

std::string liste(const std::vector<std::string> &v)
{
    std::string s;
    for (const std::string &e : v)
        s += (s.empty() ? "" : ", ") + e;
    return s.empty() ? "nothing" : s;
}

} // namespace

// A greyed control of every kind, under every gesture: nothing reaches the
// control's own handlers, nor the panel or the window under it.
TEST(GreyedControl, TakesNoClickAndLetsNoneThrough)
{
    for (const Sorte &s : kSortes)
        for (const Geste &g : kGestes) {
            SCOPED_TRACE(std::string(s.nom) + ", " + g.nom);
            FenetreTemoin t;
            std::vector<std::string> propres;
            QWidget *cible = nullptr;
            QWidget *c = s.faire(t.panneau, propres, cible);
            t.montrer();
            c->setEnabled(false);
            ASSERT_FALSE(cible->isEnabled());
            auto [w, p] = pointDe(cible);
            ASSERT_EQ(t.form.childAt(dansFenetre(t, w, p)), w);
            g.faire(t, w, p);
            EXPECT_TRUE(t.recus.empty()) << "under the control: " << liste(t.recus);
            EXPECT_TRUE(propres.empty()) << "the control: " << liste(propres);

            // Enabled, the same gesture (of the left button: the right one
            // opens a text box's menu) reaches the control and nothing under
            // it, as it always did.
            if (std::string(g.nom).find("right") != std::string::npos)
                continue;
            c->setEnabled(true);
            t.recus.clear();
            propres.clear();
            g.faire(t, w, p);
            EXPECT_FALSE(propres.empty());
            EXPECT_TRUE(t.recus.empty()) << "under the enabled control: " << liste(t.recus);
        }
}

// The pointer moved over a greyed control without a button is pointing at
// what lies under it, as before: the panel gets the move.
TEST(GreyedControl, PointingOverItStillReachesWhatIsUnder)
{
    FenetreTemoin t;
    zc::Label *l = zc::commandLabel(&t.panneau, " + ", "Microsoft Sans Serif", 8.25, zc::kCommandBack, false);
    l->Move(900, 900);
    int survolsPropres = 0;
    l->onMouseMove = [&](int, int, double, double) { ++survolsPropres; };
    t.montrer();
    QTest::mouseMove(t.fenetre(), l->mapTo(&t.form, l->rect().center()));
    EXPECT_EQ(survolsPropres, 1);
    EXPECT_EQ(t.survols, 0);
    l->setEnabled(false);
    QTest::mouseMove(t.fenetre(), l->mapTo(&t.form, l->rect().center() + QPoint(1, 0)));
    EXPECT_EQ(survolsPropres, 1);
    EXPECT_EQ(t.survols, 1);
    EXPECT_TRUE(t.recus.empty()) << liste(t.recus);
}

// A control greyed by its own click (a step button reaching its bound) runs
// that click once; the second press of a double click, and its release, go
// nowhere. One greyed by its own press takes neither the drag nor the
// release that follow, and neither does what lies under it.
TEST(GreyedControl, GreyedByItsOwnClickOrPress)
{
    {
        SCOPED_TRACE("greyed by its click");
        FenetreTemoin t;
        zc::Label *l = zc::commandLabel(&t.panneau, " + ", "Microsoft Sans Serif", 8.25, zc::kCommandBack, false);
        l->Move(900, 900);
        std::vector<std::string> propres;
        noterSouris(l, propres);
        l->onClick = [&] {
            propres.push_back("clic");
            l->setEnabled(false);
        };
        t.montrer();
        QTest::mouseDClick(t.fenetre(), Qt::LeftButton, {}, l->mapTo(&t.form, l->rect().center()));
        EXPECT_EQ(liste(propres), "appui 1, relâché 1, clic");
        EXPECT_TRUE(t.recus.empty()) << liste(t.recus);
    }
    {
        SCOPED_TRACE("greyed by its press");
        FenetreTemoin t;
        zc::Label *l = zc::commandLabel(&t.panneau, " + ", "Microsoft Sans Serif", 8.25, zc::kCommandBack, false);
        l->Move(900, 900);
        std::vector<std::string> propres;
        noterSouris(l, propres);
        l->onMouseDown = [&](int b, int, double, double) {
            propres.push_back("appui " + std::to_string(b));
            l->setEnabled(false);
        };
        t.montrer();
        const QPoint p = l->mapTo(&t.form, l->rect().center());
        QTest::mousePress(t.fenetre(), Qt::LeftButton, {}, p);
        QTest::mouseMove(t.fenetre(), p + QPoint(0, 200));
        QTest::mouseRelease(t.fenetre(), Qt::LeftButton, {}, p + QPoint(0, 200));
        QTest::mouseClick(t.fenetre(), Qt::LeftButton, {}, p);
        EXPECT_EQ(liste(propres), "appui 1");
        EXPECT_TRUE(t.recus.empty()) << liste(t.recus);
    }
}
