// The menu that takes a simulator's measurements, pictures and pages out.
//
// It opens on a right click on the title bar (the band that holds the
// program's name and « Quitter »), and its items have keys of their own
// that work without opening it:
//   « Copier l'image »            Ctrl+C
//   « Enregistrer l'image… »      Ctrl+Maj+S
//   « Copier les mesures »        Ctrl+Maj+C
//   « Enregistrer les mesures… »  Ctrl+S
//   « Imprimer la page… »         Ctrl+P
//   « Loi de Poisson »            (SOLBEQ_12's histogram, a tick)
// An item that does not apply to what is in view is greyed, and every item
// while the window is busy (a run goes, a panel that takes the window
// shows); a key pressed then does nothing. A key that a text box uses for
// itself (Ctrl+C in a box) stays the box's.
//
// Nothing is made before it is used: the menu is built at its first
// opening, the save dialog at each save. Files are written only where the
// user chooses in the save dialog, which starts in the documents folder (then
// in the last folder used in the session) with a suggested name such as
// orvane_comptages_2026-12-16_0941.csv. The type follows the extension of
// the name typed; a name without one takes the chosen filter's.
#pragma once

#include "Measures.h"

#include <QObject>
#include <QString>
#include <QWidget>
#include <functional>
#include <optional>
#include <vector>

class QAction;
class QMenu;

namespace zc {

class Form;

// One kind of file a screen's measurements can be saved as.
struct MeasuresFile
{
    QString filter;    // in the dialog: "Comptages (*.csv)", "Spectre IAEA (*.spe)"
    QString extension; // without the point: "csv", "spe"
    QString stem;      // the suggested name's middle part: "comptages" -> orvane_comptages_DATE.csv
    std::function<QByteArray()> bytes; // the file's content, made when it is saved
};

// The measurements of the screen in view.
struct Measures
{
    Table table;                     // « Copier les mesures » puts it on the clipboard
    std::vector<MeasuresFile> files; // « Enregistrer les mesures… » offers these; the first is the default
};

// A CSV file of `table`.
MeasuresFile csvFile(const QString &filter, const QString &stem, const Table &table);

// What a window offers the menu. Each function is asked at the moment it is
// needed (opening the menu, pressing a key); an empty one offers nothing.
struct MeasuresOffer
{
    QString prefix;                                  // of suggested names: "orvane", "solbeq", "mirtale"
    std::function<bool()> busy;                      // every item off
    std::function<std::optional<Measures>()> measures; // none on this screen: the two items greyed
    std::function<QWidget *()> page;                 // the page or T.P. sheet open, else nullptr
    // SOLBEQ_12's histogram screen only: whether the tick applies, its state,
    // and what ticking or unticking it does.
    std::function<bool()> poissonApplies;
    std::function<bool()> poissonShown;
    std::function<void(bool)> setPoissonShown;
};

class MeasuresMenu : public QObject
{
public:
    // Binds the menu to the window: a right press on any of `titleBand`
    // (the bar and the controls on it) opens it at the pointer; the keys
    // are the window's. The press still reaches the control's own handlers.
    MeasuresMenu(Form *window, std::vector<QWidget *> titleBand, MeasuresOffer offer);
    ~MeasuresMenu() override;

    // The items, as a user's choice of them does. Each does nothing where it
    // is off. The save items open the save dialog.
    void copyImage();
    void saveImage();
    void copyMeasures();
    void saveMeasures();
    void printPage();

    // Whether each item applies now (what greys it).
    bool imageOn() const;
    bool measuresOn() const;
    bool pageOn() const;
    bool poissonOn() const;

    // The menu as last opened; nullptr before its first opening.
    QMenu *menu() const { return menu_; }
    // Opens the menu at a point of the window, as a right press does.
    void openAt(const QPoint &globalPos);

    // The window's picture, as « Copier l'image » takes it: the window with
    // whatever is open on it, at the window's size.
    QImage windowPicture() const;
    // The PNG file of a picture, with no text in it (no metadata).
    static QByteArray picturePng(const QImage &picture);
    // The PDF of a page: A4, the page's text as text.
    static QByteArray pagePdf(QWidget *page, const QString &title);

    // The save dialog. Tests may replace it: it gets the starting path (the
    // folder and the suggested name) and the filters, the default one first,
    // and returns the path chosen ("" when cancelled), with the filter chosen.
    using SaveDialog = std::function<QString(QWidget *parent, const QString &startPath,
                                             const QStringList &filters, QString *chosenFilter)>;
    static void setSaveDialog(SaveDialog dialog); // empty: the desktop's own
    // The message shown when a write is refused ("" for none shown yet this
    // session), and a replacement for tests (empty: a message box). The
    // message is also written on the standard error, on one line.
    static QString lastRefusal();
    static void setRefusalShown(std::function<void(QWidget *parent, const QString &text)> show);
    // Forgets what the session remembers (the last folder used, the last
    // refusal), as a new session starts: for tests.
    static void forgetSession();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void buildMenu();
    void refreshItems();
    // The save dialog (`title` on it, where it is the desktop's), then the
    // file written, or its refusal shown.
    void save(const QString &title, const QString &suggestedStem, const std::vector<MeasuresFile> &files);

    Form *window_;
    std::vector<QWidget *> band_;
    MeasuresOffer offer_;
    QMenu *menu_ = nullptr;
    QAction *copyImage_ = nullptr, *saveImage_ = nullptr, *copyMeasures_ = nullptr,
            *saveMeasures_ = nullptr, *printPage_ = nullptr, *poisson_ = nullptr;
};

} // namespace zc
