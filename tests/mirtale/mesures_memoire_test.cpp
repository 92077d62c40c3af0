// The spectrum and the picture saved again and again through Qt's own save
// dialog, as a user saves them: the dialogs keep nothing once closed.
//
// Each save builds the dialog anew, and each dialog makes its icons anew
// (its buttons', its list's, its header's). Left as the toolkit does it,
// the pixmaps they draw go into its pixmap cache of the whole program under
// names that no later dialog asks for, and stay there up to the cache's
// limit of 10 240 kB: some 20 kB more in use after each save, over the same
// names as over new ones, as in a bare Qt program that only opens the
// dialog. The save dialog keeps that cache off while it lives. The heap in
// use is read from glibc's own account (mallinfo2) once the first saves
// have made what the dialog makes once for the session.
#include "MeasuresMenu.h"
#include "MirtaleFixture.h"

#include <QAbstractButton>
#include <QApplication>
#include <QFile>
#include <QFileDialog>
#include <QLineEdit>
#include <QListView>
#include <QMessageBox>
#include <QTest>
#include <QTimer>
#include <cstddef>
#include <optional>

#include <malloc.h>

using namespace Qt::Literals::StringLiterals;
using mirtest::survoler;

namespace {

class MesuresMemoire : public MirtaleTest
{
protected:
    void SetUp() override
    {
        MirtaleTest::SetUp();
        // The dialog writes its settings in the user's configuration.
        maison = zt::tempFolder();
        varMaison.emplace("HOME", QFile::encodeName(maison));
        varConfiguration.emplace("XDG_CONFIG_HOME", QFile::encodeName(maison + u"/.config"_s));
        sortie = zt::tempFolder();
        zc::MeasuresMenu::forgetSession();
        zc::MeasuresMenu::setSaveDialog({});
        zc::MeasuresMenu::setRefusalShown([this](QWidget *, const QString &t) { refus << t; });
        placerExponentiel(20000, 7);
        f = lancer(1024, 768);
        f->show();
        f->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(f.get(), zt::EVENT_WAIT_MS));
    }
    void TearDown() override
    {
        zc::MeasuresMenu::setRefusalShown({});
        f.reset();
        zc::MeasuresMenu::forgetSession();
        varConfiguration.reset();
        varMaison.reset();
        MirtaleTest::TearDown();
    }

    // Along the command rows to the spectrometry screen, a spectrum recorded.
    void spectre()
    {
        for (zc::Label *l : {f->PREAMPL, f->AMPLIF, f->PZ_GAIN_Label, f->CAD_Label, f->SPECTRO_Label}) {
            ASSERT_TRUE(survoler(l)) << l->Caption().toStdString();
            zt::click(l);
        }
        ASSERT_EQ(f->ECRAN_I, 6);
        mirtest::enregistrerPassages(*f, 6);
        ASSERT_GT(f->IMPULSIONS_L, 0);
    }

    // One save through the dialog, as a user makes it: the dialog shown
    // with the files of its type the folder holds listed and drawn, the
    // path typed, Return; the replacement of a file of that name accepted.
    void enregistrer(void (zc::MeasuresMenu::*article)(), const QString &nom)
    {
        const QString chemin = sortie + u'/' + nom;
        const bool remplace = QFile::exists(chemin);
        bool vu = false;
        QTimer::singleShot(0, [&] {
            QFileDialog *d = nullptr;
            (void)QTest::qWaitFor(
                [&d] { return (d = qobject_cast<QFileDialog *>(QApplication::activeModalWidget())) != nullptr; },
                zt::EVENT_WAIT_MS);
            if (!d)
                return;
            vu = true;
            (void)QTest::qWaitForWindowExposed(d, zt::EVENT_WAIT_MS);
            auto *liste = d->findChild<QListView *>(u"listView"_s);
            if (liste && remplace)
                (void)QTest::qWaitFor([liste] { return liste->model()->rowCount(liste->rootIndex()) > 0; },
                                      zt::EVENT_WAIT_MS);
            d->repaint();
            auto *nomTape = d->findChild<QLineEdit *>(u"fileNameEdit"_s);
            if (!nomTape) {
                d->reject();
                return;
            }
            nomTape->setText(chemin);
            if (remplace)
                QTimer::singleShot(0, [] {
                    QMessageBox *question = nullptr;
                    (void)QTest::qWaitFor(
                        [&question] {
                            return (question = qobject_cast<QMessageBox *>(QApplication::activeModalWidget())) !=
                                   nullptr;
                        },
                        zt::EVENT_WAIT_MS);
                    if (!question)
                        return;
                    if (QAbstractButton *oui = question->button(QMessageBox::Yes))
                        oui->click();
                    else
                        question->accept();
                });
            QTest::keyClick(nomTape, Qt::Key_Return);
        });
        (f->MENU_MESURES->*article)();
        EXPECT_TRUE(vu) << "pas de dialogue pour " << nom.toStdString();
    }

    // A round as in a session: the spectrum (SPE) and the picture (PNG),
    // over the same two names.
    void tour()
    {
        enregistrer(&zc::MeasuresMenu::saveMeasures, u"spectre.spe"_s);
        enregistrer(&zc::MeasuresMenu::saveImage, u"image.png"_s);
    }

    // The heap in use, once what the closed dialog left to be deleted has
    // been.
    static std::size_t enUsage()
    {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCoreApplication::processEvents();
        const struct mallinfo2 m = ::mallinfo2();
        return m.uordblks + m.hblkhd;
    }

    std::unique_ptr<MIRTALE> f;
    QString maison, sortie;
    std::optional<zt::ScopedVariable> varMaison, varConfiguration;
    QStringList refus;
};

// 16 rounds (32 saves) after 8: with nothing of the dialogs kept, the heap
// in use grows by 25 to 35 kB over them; with their pixmaps kept, by 666 to
// 683 kB (eight runs each way side by side, load 65 to 75 on 8 cores).
TEST_F(MesuresMemoire, RepeatedSavesKeepNothingOfTheDialogs)
{
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "AddressSanitizer has its own allocator, which mallinfo2 does not tell";
#else
    spectre();
    for (int t = 0; t < 8; ++t)
        tour();
    const std::size_t avant = enUsage();
    constexpr int TOURS = 16;
    for (int t = 0; t < TOURS; ++t)
        tour();
    const std::size_t apres = enUsage();
    EXPECT_TRUE(refus.isEmpty()) << refus.join(u'\n').toStdString();
    QFile spe(sortie + u"/spectre.spe"_s), png(sortie + u"/image.png"_s);
    ASSERT_TRUE(spe.open(QIODevice::ReadOnly));
    ASSERT_TRUE(png.open(QIODevice::ReadOnly));
    EXPECT_TRUE(spe.readAll().startsWith("$SPEC_ID:"));
    EXPECT_TRUE(png.readAll().startsWith("\x89PNG"));
    const long long croissance = static_cast<long long>(apres) - static_cast<long long>(avant);
    EXPECT_LT(croissance, 200 * 1024) << "le tas a grandi de " << croissance / 1024 << " kB en " << TOURS
                                      << " tours (" << 2 * TOURS << " enregistrements)";
#endif
}

} // namespace
