// Start-up of the launcher: the controls, the window laid out on the screen,
// the title bar and the error line.
#include "ZELPHIA2_form.h"

#include "Program.h"
#include "Texts.h"
#include "Twips.h"

#include <QPainter>
#include <QPixmap>
#include <QSvgRenderer>
#include <cmath>

static void initLauncherResources() { Q_INIT_RESOURCE(zelphia2); }

using namespace zelphia2;

namespace {
const QColor kBlue(0, 0, 255);
const QColor kRed(255, 0, 0);
const QColor kBlack(0, 0, 0);
} // namespace

ZELPHIA2_form::ZELPHIA2_form() : zc::Form(false)
{
    initLauncherResources();
    suiteRootSource = [] { return zc::suiteRoot(); };
    buildControls();
    bindHandlers();
    Form_Load();
}

void ZELPHIA2_form::buildControls()
{
    setCaption(QString::fromUtf8(CAPTION_FORM));
    setIconPicture(QStringLiteral(":/zelphia2/ZELPHIA2.svg"));
    setBackColor(QColor(128, 255, 128));

    Picture1 = new zc::PictureBox(this);
    Picture1->setBackColor(QColor(192, 192, 255));

    TITRE = new zc::Label(Picture1);
    TITRE->setBackColor(QColor(192, 192, 255));
    TITRE->setForeColor(QColor(0, 0, 192));
    TITRE->setAlignment(zc::Align::Center);
    TITRE->setFont(QStringLiteral("Times New Roman"), 12, true);
    TITRE->setAutoSize(true);

    // The icon and the quit label lie over the title, which spans the bar.
    ZELPHIA2_Image1 = new zc::Image(Picture1);
    ZELPHIA2_Image1->setPicture(QStringLiteral(":/zelphia2/ZELPHIA2.svg"));

    FIN = new zc::Label(Picture1);
    FIN->setBackColor(kRed);
    FIN->setForeColor(Qt::white);
    FIN->setFont(QStringLiteral("Microsoft Sans Serif"), 8.25);
    FIN->setAutoSize(true);

    BLANCS = new zc::PictureBox(this);
    BLANCS->setBackColor(Qt::white);
    BLANCS->setBorder(true);
    BLANCS_inside = new zc::PictureBox(BLANCS);
    BLANCS_inside->setBackColor(Qt::white);

    for (int i = 1; i <= 30; ++i) {
        auto *l = new zc::Label(BLANCS_inside);
        l->setBackColor(Qt::white);
        l->setForeColor(kBlack);
        l->setFont(QStringLiteral("Microsoft Sans Serif"), 8.25);
        l->setAutoSize(true);
        l->setVisible(false);
        Labels[i] = l;
    }
    Label1 = Labels[1];
    Label2 = Labels[2];
    Label3 = Labels[3];
    Label4 = Labels[4];
    Label5 = Labels[5];
    Label6 = Labels[6];
    Label7 = Labels[7];
    Label8 = Labels[8];
    Label15 = Labels[15];
    Label1->setForeColor(kBlue);
    Label1->setAlignment(zc::Align::Center);
    Label15->setForeColor(kBlue);
    Label15->setAlignment(zc::Align::Center);
    for (zc::Label *l : {Label3, Label5, Label7})
        l->setForeColor(kRed);
    Label3->setToolTip(QString::fromUtf8(BULLE_ORVANE));
    Label5->setToolTip(QString::fromUtf8(BULLE_PELDRIN));
    Label7->setToolTip(QString::fromUtf8(BULLE_MIRTALE));

    ORVANE_Image = new zc::Image(this);
    ORVANE_Image->setPicture(QStringLiteral(":/zelphia2/ORVANE.svg"));
    SOLBEQ_Image = new zc::Image(this);
    SOLBEQ_Image->setPicture(QStringLiteral(":/zelphia2/SOLBEQ.svg"));
    MIRTALE_Imagel = new zc::Image(this);
    MIRTALE_Imagel->setPicture(QStringLiteral(":/zelphia2/MIRTALE.svg"));

    for (zc::Label **l : {&ORVANE_label, &SOLBEQ_label, &MIRTALE_label}) {
        *l = new zc::Label(this);
        (*l)->setBorder(true);
        (*l)->setBackColor(QColor(192, 192, 192));
        (*l)->setForeColor(kBlack);
        (*l)->setAlignment(zc::Align::Center);
        (*l)->setFont(QStringLiteral("MS Sans Serif"), 8.25);
        (*l)->setAutoSize(true);
    }

    // The error line of a missing file, and the line of a start refused or
    // of a simulator ended in failure, in one look.
    for (zc::Label **l : {&ERREUR, &ECHEC}) {
        *l = new zc::Label(this);
        (*l)->setBackColor(kRed);
        (*l)->setForeColor(Qt::white);
        (*l)->setAlignment(zc::Align::Center);
        (*l)->setFont(QStringLiteral("MS Sans Serif"), 8.25, true);
        (*l)->setAutoSize(true);
        (*l)->setVisible(false);
    }

    starts = new zelphia2::Starts(this);
}

void ZELPHIA2_form::Form_Load()
{
    // 1. The layout unit, and the window over the whole screen.
    const QSizeF screen = zc::screenTwips();
    ECHVERTI_S = static_cast<float>(screen.height()) / 7200.f;
    fillScreen();
    setCaption(QString::fromUtf8(CAPTION_FORM));

    // 2. Title bar.
    Picture1->Move(0, 0, Width(), static_cast<double>(600.f * ECHVERTI_S));
    const double bar = Picture1->Height();

    // 3. Suite icon, square, at the left of the bar.
    const double icon = 0.8 * bar;
    ZELPHIA2_Image1->Move(icon / 10, (bar - icon) / 2, icon, icon);

    // 4. Title, centred across the whole bar.
    TITRE->setFontSize(std::floor(18.f * ECHVERTI_S));
    TITRE->setCaption(QString::fromUtf8(TEXTE_TITRE));
    TITRE->setWidth(Picture1->Width());
    TITRE->Move(0, (bar - TITRE->Height()) / 2);

    // 5. Quit label at the right end of the bar (font size not truncated).
    FIN->setCaption(QString::fromUtf8(TEXTE_FIN));
    FIN->setFontSize(static_cast<double>(10.f * ECHVERTI_S));
    FIN->Move(screen.width() - FIN->Width() - FIN->Height(), (bar - FIN->Height()) / 2);
    ZELPHIA2_Image1->raise();
    FIN->raise();

    // 6. Every line of the panel hidden.
    for (int i = 1; i <= 30; ++i)
        Labels[i]->setVisible(false);

    // 7. The panel, then the icons.
    PRESENTATION();
    ICONES();

    // 8. The error line, centred under the captions, hidden.
    ERREUR->setFontSize(std::floor(10.f * ECHVERTI_S));
    ERREUR->setCaption(QString::fromUtf8(TEXTE_ERREUR));
    ERREUR->Move((Width() - ERREUR->Width()) / 2, ORVANE_label->Top() + 2 * ORVANE_label->Height());
    ERREUR->setVisible(false);

    // 9. The line of a refused or failed start, in the same place and font, hidden.
    ECHEC->setFontSize(ERREUR->FontSize());
    ECHEC->setVisible(false);
}
