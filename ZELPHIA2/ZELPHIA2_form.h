// The launcher of the suite: one window that fills the screen, with its title
// bar, the white presentation panel naming the three simulators, and the three
// program icons with their captions. A click on an icon, on its caption or on
// the red name line of the panel starts that simulator as a separate process.
#pragma once

#include "Controls.h"
#include "Form.h"
#include "Starts.h"

#include <QString>
#include <array>
#include <functional>
#include <utility>
#include <vector>

class ZELPHIA2_form : public zc::Form
{
public:
    ZELPHIA2_form();

    // ---- state
    QString LOGICIEL_T;     // "ORVANE", "SOLBEQ" or "MIRTALE": the program to start
    float ECHVERTI_S = 1.f; // screen height in twips / 7200: the layout unit

    // ---- controls
    zc::PictureBox *Picture1 = nullptr;   // title bar
    zc::Image *ZELPHIA2_Image1 = nullptr; // suite icon
    zc::Label *TITRE = nullptr;
    zc::Label *FIN = nullptr;
    zc::PictureBox *BLANCS = nullptr;     // presentation panel
    // Label1 ... Label30 of the panel (index 0 unused); only the nine below are shown.
    std::array<zc::Label *, 31> Labels{};
    zc::Label *Label1 = nullptr, *Label2 = nullptr, *Label3 = nullptr, *Label4 = nullptr, *Label5 = nullptr,
              *Label6 = nullptr, *Label7 = nullptr, *Label8 = nullptr, *Label15 = nullptr;
    zc::Image *ORVANE_Image = nullptr, *SOLBEQ_Image = nullptr, *MIRTALE_Imagel = nullptr;
    zc::Label *ORVANE_label = nullptr, *SOLBEQ_label = nullptr, *MIRTALE_label = nullptr;
    zc::Label *ERREUR = nullptr;
    // Where ERREUR stands and in its look, in its place: a start the system
    // refused, or a simulator that ended in failure, within its start-up or
    // later, with the reason it gave; wrapped to the window's width, in the
    // room under the captions, never over them, the icons or " Quitter ".
    // Each simulator's news in lines of its own, its latest alone. Hidden by
    // the next attempt to start a simulator, and by nothing else.
    zc::Label *ECHEC = nullptr;

    // ---- start-up
    void Form_Load();
    void PRESENTATION();
    void ICONES();
    void INVISIBLE(); // hides Label1 ... Label30 (not used by the launcher itself)

    // ---- starting a simulator
    void UTILISER();
    void ORVANE_Image_Click();
    void ORVANE_label_Click();
    void Label3_Click();
    void SOLBEQ_Image_Click();
    void SOLBEQ_label_Click();
    void Label5_Click();
    void MIRTALE_Imagel_Click();
    void MIRTALE_label_Click();
    void Label7_Click();
    void FIN_Click();

    // Where the suite's root is looked up: by default the folder that holds
    // the launcher's own ZELPHIA2/ folder. Tests point it at a folder of their own.
    std::function<QString()> suiteRootSource;
    // Process id of the last simulator started, 0 when the last attempt failed.
    qint64 lastStartedPid = 0;
    // The simulators started, watched until they end.
    zelphia2::Starts *starts = nullptr;

    // Shows `text` in ECHEC as the news of the simulator `name`, under that
    // of the others shown since the last attempt to start one, in place of
    // its own earlier news; in lines that fit the window, ERREUR hidden.
    void addFailure(const QString &name, const QString &text);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    // The inside of the panel, within its thin border: the lines stand on it,
    // so that the border stays drawn around them.
    zc::PictureBox *BLANCS_inside = nullptr;
    // What ECHEC shows: (simulator, text), the latest last.
    std::vector<std::pair<QString, QString>> failures;
    void showFailures();
    void placePanel(double left, double top, double width, double height);
    void buildControls();
    void bindHandlers();
};
