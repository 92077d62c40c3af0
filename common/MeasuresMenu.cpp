#include "MeasuresMenu.h"

#include "Form.h"

#include <QAction>
#include <QBuffer>
#include <QClipboard>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QGuiApplication>
#include <QImageWriter>
#include <QKeyEvent>
#include <QLibraryInfo>
#include <QMenu>
#include <QMessageBox>
#include <QMouseEvent>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QPointer>
#include <QRegularExpression>
#include <QShortcut>
#include <QStandardPaths>
#include <QTranslator>

namespace zc {

MeasuresFile csvFile(const QString &filter, const QString &stem, const Table &table)
{
    MeasuresFile f;
    f.filter = filter;
    f.extension = QStringLiteral("csv");
    f.stem = stem;
    f.bytes = [table] { return csvText(table); };
    return f;
}

namespace {

// The items' texts, and their keys (shown in the menu as a French desktop
// writes them: « Maj » for Shift).
const QString kCopyImage = QStringLiteral("Copier l'image");
const QString kSaveImage = QStringLiteral("Enregistrer l'image\u2026");
const QString kCopyMeasures = QStringLiteral("Copier les mesures");
const QString kSaveMeasures = QStringLiteral("Enregistrer les mesures\u2026");
const QString kPrintPage = QStringLiteral("Imprimer la page\u2026");
const QString kPoisson = QStringLiteral("Loi de Poisson");

const QKeySequence kCopyImageKey(Qt::CTRL | Qt::Key_C);
const QKeySequence kSaveImageKey(Qt::CTRL | Qt::SHIFT | Qt::Key_S);
const QKeySequence kCopyMeasuresKey(Qt::CTRL | Qt::SHIFT | Qt::Key_C);
const QKeySequence kSaveMeasuresKey(Qt::CTRL | Qt::Key_S);
const QKeySequence kPrintPageKey(Qt::CTRL | Qt::Key_P);

QString frenchKeys(const QKeySequence &keys)
{
    return keys.toString(QKeySequence::PortableText).replace(QStringLiteral("Shift"), QStringLiteral("Maj"));
}

// What the session remembers: the last folder a file was written in, the
// replacements of the dialog and of the message box, the last refusal.
struct Session
{
    QString lastFolder;
    MeasuresMenu::SaveDialog dialog;
    std::function<void(QWidget *, const QString &)> refusalShown;
    QString lastRefusal;
    QString dialogTitle; // of the desktop's dialog, for the save under way
};

Session &session()
{
    static Session s;
    return s;
}

// The extension a filter offers: "Comptages (*.csv)" -> "csv".
QString filterExtension(const QString &filter)
{
    static const QRegularExpression pattern(QStringLiteral("\\*\\.([A-Za-z0-9]+)"));
    const auto m = pattern.match(filter);
    return m.hasMatch() ? m.captured(1) : QString();
}

// The desktop's save dialog: Qt's own, the same on every desktop and under
// a bare X server. A name typed without an extension takes the chosen
// filter's before the dialog asks whether to replace a file.
QString desktopSaveDialog(QWidget *parent, const QString &startPath, const QStringList &filters,
                          QString *chosenFilter)
{
    // Its words in French while it shows, where the system has Qt's French
    // translation (nothing is kept once it closes).
    QTranslator french;
    const bool translated =
        french.load(QLocale(QLocale::French), QStringLiteral("qtbase"), QStringLiteral("_"),
                    QLibraryInfo::path(QLibraryInfo::TranslationsPath)) &&
        QCoreApplication::installTranslator(&french);
    struct Untranslate
    {
        QTranslator *t;
        ~Untranslate()
        {
            if (t)
                QCoreApplication::removeTranslator(t);
        }
    } untranslate{translated ? &french : nullptr};
    QFileDialog dialog(parent, session().dialogTitle);
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setNameFilters(filters);
    if (!filters.isEmpty()) {
        dialog.selectNameFilter(filters.front());
        dialog.setDefaultSuffix(filterExtension(filters.front()));
    }
    QObject::connect(&dialog, &QFileDialog::filterSelected, &dialog,
                     [&dialog](const QString &f) { dialog.setDefaultSuffix(filterExtension(f)); });
    const QFileInfo start(startPath);
    dialog.setDirectory(start.absolutePath());
    dialog.selectFile(start.fileName());
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return QString();
    if (chosenFilter)
        *chosenFilter = dialog.selectedNameFilter();
    return dialog.selectedFiles().front();
}

void showRefusalBox(QWidget *parent, const QString &text)
{
    QMessageBox box(QMessageBox::Warning, QStringLiteral("Enregistrement impossible"), text, QMessageBox::Ok,
                    parent);
    box.exec();
}

// The folder the dialog starts in: the last one written in this session,
// else the documents folder, else the home folder.
QString startFolder()
{
    const QString &last = session().lastFolder;
    if (!last.isEmpty() && QFileInfo(last).isDir())
        return last;
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    if (!documents.isEmpty() && QFileInfo(documents).isDir())
        return documents;
    return QDir::homePath();
}

QByteArray pngBytes(const QImage &image)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, "png");
    writer.write(image);
    return bytes;
}

} // namespace

MeasuresMenu::MeasuresMenu(Form *window, std::vector<QWidget *> titleBand, MeasuresOffer offer)
    : QObject(window), window_(window), band_(std::move(titleBand)), offer_(std::move(offer))
{
    for (QWidget *w : band_)
        if (w)
            w->installEventFilter(this);
    // The keys: the window's, as long as no control of it takes the key for
    // itself (a text box keeps Ctrl+C through its shortcut override).
    const std::pair<QKeySequence, void (MeasuresMenu::*)()> keys[] = {
        {kCopyImageKey, &MeasuresMenu::copyImage},       {kSaveImageKey, &MeasuresMenu::saveImage},
        {kCopyMeasuresKey, &MeasuresMenu::copyMeasures}, {kSaveMeasuresKey, &MeasuresMenu::saveMeasures},
        {kPrintPageKey, &MeasuresMenu::printPage},
    };
    for (const auto &[key, item] : keys) {
        auto *shortcut = new QShortcut(key, window_);
        shortcut->setContext(Qt::WindowShortcut);
        shortcut->setAutoRepeat(false);
        connect(shortcut, &QShortcut::activated, this, item);
    }
}

MeasuresMenu::~MeasuresMenu()
{
    delete menu_;
}

bool MeasuresMenu::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::MouseButtonPress && watched != menu_) {
        auto *e = static_cast<QMouseEvent *>(event);
        // Opened once for a press that reaches several controls of the band
        // (a control passing it on to the bar under it).
        if (e->button() == Qt::RightButton && !(menu_ && menu_->isVisible()))
            openAt(e->globalPosition().toPoint());
        return false; // the press goes on to the control's own handlers
    }
    if (watched == menu_ && event->type() == QEvent::KeyPress) {
        // The items' keys also work with the menu open.
        const QKeySequence pressed(static_cast<QKeyEvent *>(event)->keyCombination());
        for (QAction *a : menu_->actions()) {
            if (a->data().value<QKeySequence>() == pressed && !pressed.isEmpty()) {
                if (a->isEnabled() && a->isVisible()) {
                    menu_->close();
                    a->trigger();
                }
                return true;
            }
        }
    }
    return QObject::eventFilter(watched, event);
}

void MeasuresMenu::buildMenu()
{
    if (menu_)
        return;
    menu_ = new QMenu(window_);
    menu_->installEventFilter(this);
    auto add = [this](const QString &text, const QKeySequence &key, void (MeasuresMenu::*item)()) {
        QAction *a = menu_->addAction(key.isEmpty() ? text : text + u'\t' + frenchKeys(key));
        a->setData(QVariant::fromValue(key));
        connect(a, &QAction::triggered, this, item);
        return a;
    };
    copyImage_ = add(kCopyImage, kCopyImageKey, &MeasuresMenu::copyImage);
    saveImage_ = add(kSaveImage, kSaveImageKey, &MeasuresMenu::saveImage);
    menu_->addSeparator();
    copyMeasures_ = add(kCopyMeasures, kCopyMeasuresKey, &MeasuresMenu::copyMeasures);
    saveMeasures_ = add(kSaveMeasures, kSaveMeasuresKey, &MeasuresMenu::saveMeasures);
    menu_->addSeparator();
    printPage_ = add(kPrintPage, kPrintPageKey, &MeasuresMenu::printPage);
    poisson_ = menu_->addAction(kPoisson);
    poisson_->setCheckable(true);
    connect(poisson_, &QAction::triggered, this, [this](bool checked) {
        if (poissonOn() && offer_.setPoissonShown)
            offer_.setPoissonShown(checked);
    });
    connect(menu_, &QMenu::aboutToShow, this, &MeasuresMenu::refreshItems);
}

void MeasuresMenu::refreshItems()
{
    if (!menu_)
        return;
    const bool busy = offer_.busy && offer_.busy();
    copyImage_->setEnabled(!busy);
    saveImage_->setEnabled(!busy);
    bool copy = false, save = false;
    if (!busy && offer_.measures) {
        if (const auto m = offer_.measures()) {
            copy = true;
            save = !m->files.empty();
        }
    }
    copyMeasures_->setEnabled(copy);
    saveMeasures_->setEnabled(save);
    printPage_->setEnabled(!busy && offer_.page && offer_.page());
    const bool poissonThere = offer_.poissonApplies && offer_.poissonApplies();
    poisson_->setVisible(poissonThere);
    poisson_->setEnabled(poissonThere && !busy);
    poisson_->setChecked(poissonThere && offer_.poissonShown && offer_.poissonShown());
}

void MeasuresMenu::openAt(const QPoint &globalPos)
{
    buildMenu();
    menu_->popup(globalPos);
}

bool MeasuresMenu::imageOn() const
{
    return !(offer_.busy && offer_.busy());
}

bool MeasuresMenu::measuresOn() const
{
    if (!imageOn() || !offer_.measures)
        return false;
    return offer_.measures().has_value();
}

bool MeasuresMenu::pageOn() const
{
    return imageOn() && offer_.page && offer_.page();
}

bool MeasuresMenu::poissonOn() const
{
    return imageOn() && offer_.poissonApplies && offer_.poissonApplies();
}

QImage MeasuresMenu::windowPicture() const
{
    QImage image(window_->size(), QImage::Format_RGB32);
    image.fill(Qt::white);
    window_->render(&image, QPoint(), QRegion(), QWidget::DrawWindowBackground | QWidget::DrawChildren);
    return image;
}

QByteArray MeasuresMenu::pagePdf(QWidget *page, const QString &title)
{
    QByteArray bytes;
    if (!page)
        return bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    {
        QPdfWriter pdf(&buffer);
        pdf.setTitle(title);
        pdf.setCreator(QStringLiteral("ZELPHIA2"));
        const QSize size = page->size();
        const auto orientation = size.width() > size.height() ? QPageLayout::Landscape : QPageLayout::Portrait;
        pdf.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), orientation, QMarginsF(10, 10, 10, 10),
                                      QPageLayout::Millimeter));
        pdf.setResolution(600);
        QPainter painter(&pdf);
        const QRect room = painter.viewport();
        if (size.width() > 0 && size.height() > 0) {
            const double scale =
                std::min(double(room.width()) / size.width(), double(room.height()) / size.height());
            painter.translate((room.width() - size.width() * scale) / 2, 0);
            painter.scale(scale, scale);
            page->render(&painter, QPoint(), QRegion(), QWidget::DrawWindowBackground | QWidget::DrawChildren);
        }
    }
    return bytes;
}

void MeasuresMenu::setSaveDialog(SaveDialog dialog)
{
    session().dialog = std::move(dialog);
}

QString MeasuresMenu::lastRefusal()
{
    return session().lastRefusal;
}

void MeasuresMenu::setRefusalShown(std::function<void(QWidget *, const QString &)> show)
{
    session().refusalShown = std::move(show);
}

void MeasuresMenu::forgetSession()
{
    session().lastFolder.clear();
    session().lastRefusal.clear();
}

void MeasuresMenu::copyImage()
{
    if (!imageOn())
        return;
    QGuiApplication::clipboard()->setImage(windowPicture());
}

void MeasuresMenu::saveImage()
{
    if (!imageOn())
        return;
    MeasuresFile png;
    png.filter = QStringLiteral("Image PNG (*.png)");
    png.extension = QStringLiteral("png");
    png.stem = QStringLiteral("image");
    // The picture as it is when asked, not once the dialog has covered it.
    png.bytes = [picture = windowPicture()] { return pngBytes(picture); };
    session().dialogTitle = QStringLiteral("Enregistrer l'image");
    save(png.stem, {png});
}

void MeasuresMenu::copyMeasures()
{
    if (!imageOn() || !offer_.measures)
        return;
    const auto m = offer_.measures();
    if (!m)
        return;
    QGuiApplication::clipboard()->setText(clipboardText(m->table, QLocale::system()));
}

void MeasuresMenu::saveMeasures()
{
    if (!imageOn() || !offer_.measures)
        return;
    const auto m = offer_.measures();
    if (!m || m->files.empty())
        return;
    session().dialogTitle = QStringLiteral("Enregistrer les mesures");
    save(m->files.front().stem, m->files);
}

void MeasuresMenu::printPage()
{
    if (!pageOn())
        return;
    QPointer<QWidget> page = offer_.page();
    MeasuresFile pdf;
    pdf.filter = QStringLiteral("Page PDF (*.pdf)");
    pdf.extension = QStringLiteral("pdf");
    pdf.stem = QStringLiteral("page");
    const QString title = window_->windowTitle();
    pdf.bytes = [page, title] { return pagePdf(page, title); };
    session().dialogTitle = QStringLiteral("Imprimer la page");
    save(pdf.stem, {pdf});
}

QString MeasuresMenu::save(const QString &suggestedStem, const std::vector<MeasuresFile> &files)
{
    static bool saving = false; // one save dialog at a time
    if (files.empty() || saving)
        return QString();
    saving = true;
    struct Done
    {
        ~Done() { saving = false; }
    } done;

    QStringList filters;
    for (const MeasuresFile &f : files)
        filters << f.filter;
    const QString name = QStringLiteral("%1_%2_%3.%4")
                             .arg(offer_.prefix, suggestedStem,
                                  measuresNow().toString(QStringLiteral("yyyy-MM-dd_hhmm")), files.front().extension);
    const QString startPath = QDir(startFolder()).filePath(name);
    QString chosenFilter;
    const SaveDialog &dialog = session().dialog;
    QString path = dialog ? dialog(window_, startPath, filters, &chosenFilter)
                          : desktopSaveDialog(window_, startPath, filters, &chosenFilter);
    if (path.isEmpty())
        return QString();

    // The type: that of the extension typed (among two of one extension,
    // the filter chosen's); a name without one takes the filter chosen's.
    const MeasuresFile *chosen = &files.front();
    for (const MeasuresFile &f : files)
        if (f.filter == chosenFilter) {
            chosen = &f;
            break;
        }
    const QString typed = QFileInfo(path).fileName();
    const qsizetype dot = typed.lastIndexOf(u'.');
    const QString suffix = dot > 0 ? typed.mid(dot + 1) : QString();
    const MeasuresFile *file = nullptr;
    if (chosen->extension.compare(suffix, Qt::CaseInsensitive) == 0)
        file = chosen;
    for (const MeasuresFile &f : files)
        if (!file && f.extension.compare(suffix, Qt::CaseInsensitive) == 0)
            file = &f;
    if (!file) {
        file = chosen;
        if (suffix.isEmpty())
            path += u'.' + file->extension;
    }

    // Made now, from the state of the moment; nothing (a page closed
    // meanwhile) writes no file.
    const QByteArray bytes = file->bytes ? file->bytes() : QByteArray();
    const QString refusal = bytes.isEmpty() ? QStringLiteral("Il n'y a plus rien à enregistrer : la page n'est plus ouverte.")
                                            : writeWhole(path, bytes);
    if (!refusal.isEmpty()) {
        const QString text = QStringLiteral("Le fichier « %1 » n'a pas été enregistré.\n%2")
                                 .arg(QFileInfo(path).fileName(), refusal);
        session().lastRefusal = text;
        if (session().refusalShown)
            session().refusalShown(window_, text);
        else
            showRefusalBox(window_, text);
        return QString();
    }
    session().lastFolder = QFileInfo(path).absolutePath();
    return path;
}

} // namespace zc
