#include "MeasuresMenu.h"

#include "Form.h"

#include <QAction>
#include <array>
#include <bit>
#include <cstring>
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
#include <QPixmapCache>
#include <QPointer>
#include <QRegularExpression>
#include <QShortcut>
#include <QStandardPaths>
#include <QTranslator>

#include <poll.h>
#include <unistd.h>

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
QString desktopSaveDialog(QWidget *parent, const QString &title, const QString &startPath,
                          const QStringList &filters, QString *chosenFilter)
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
    // The toolkit keeps the pixmaps that icons draw in a cache of the whole
    // program, each under a name that holds its icon's own number. Each
    // dialog makes its icons anew (its buttons', its list's, its header's),
    // and no later dialog asks for the pixmaps they drew: kept, they would
    // stay up to the cache's limit (10 240 kB), some 20 kB a save. The
    // cache is off while the dialog lives; what it held is drawn again
    // when asked for.
    struct NoPixmapCache
    {
        int limit = QPixmapCache::cacheLimit();
        NoPixmapCache() { QPixmapCache::setCacheLimit(0); }
        ~NoPixmapCache() { QPixmapCache::setCacheLimit(limit); }
    } noPixmapCache;
    QFileDialog dialog(parent, title);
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
    const int closed = dialog.exec();
    // The keyboard back to the window, however the dialog closed. Where the
    // name was a file's, Qt's question « Voulez-vous l'écraser ? » and the
    // dialog under it close one just after the other: a window manager that
    // gives the keyboard, once the question has gone, to the window used
    // before it may pick the dialog, gone meanwhile, and leave the keyboard
    // to no window until the user clicks one (openbox does, « Oui » answered
    // by Alt+O). Where the desktop gave it back already, this changes nothing.
    parent->activateWindow();
    if (closed != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return QString();
    if (chosenFilter)
        *chosenFilter = dialog.selectedNameFilter();
    return dialog.selectedFiles().front();
}

// A refusal also on the standard error, on one line, as a user who
// started the program from a terminal reads it. Written only where the
// standard error takes it at once: a pipe nobody reads, a terminal held
// with Ctrl+S, does not hold the window up (a pipe with room takes a line
// of up to PIPE_BUF bytes whole, and a file's name and a reason are far
// shorter).
void tellStandardError(const QString &text)
{
    const QByteArray line = QString(text).replace(u'\n', u' ').toLocal8Bit() + '\n';
    pollfd out{STDERR_FILENO, POLLOUT, 0};
    if (::poll(&out, 1, 0) == 1 && (out.revents & POLLOUT)) {
        [[maybe_unused]] const ssize_t written = ::write(STDERR_FILENO, line.constData(), size_t(line.size()));
    }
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

// The PNG of a picture, written here rather than by the image writer of the
// toolkit: a window of 1920 x 1080 takes that writer longer than a repaint
// of the window (its filters tried on every row, then zlib), where this one
// takes a few milliseconds. Each row is filtered "Up" (its difference from
// the row above: zero where the window did not change downwards), and
// compressed in one deflate block of fixed codes whose only matches repeat
// the pixel before (distance 3): a row like the one above, a band of one
// colour, cost a few bits for 258 bytes; other bytes are written as they
// are (8 or 9 bits). RGB, 8 bits a channel; no text, no other chunk.
// bench_measures (Png, PngQtWriter, Repaint), medians of 7 at load 20 to
// 38 on 8 cores (2026-12-16): a 1920 x 1080 window in 4.9 ms (spread 12 %,
// 479 kB), against 72 ms (20 %, 263 kB) for the toolkit's writer and 7.8 ms
// (19 %) for a repaint of that window.
class PngWriter
{
public:
    static QByteArray write(const QImage &source)
    {
        if (source.isNull())
            return QByteArray();
        const QImage image = source.format() == QImage::Format_RGB32 || source.format() == QImage::Format_ARGB32
                                 ? source
                                 : source.convertToFormat(QImage::Format_RGB32);
        const int w = image.width(), h = image.height();
        PngWriter png;
        png.out_.reserve(qsizetype(w) * h / 2 + 1024);
        png.out_.append("\x89PNG\r\n\x1a\n", 8);
        // IHDR: width, height, 8 bits, RGB, deflate, filters of method 0, no interlace.
        png.beginChunk("IHDR");
        png.be32(quint32(w));
        png.be32(quint32(h));
        png.out_.append("\x08\x02\x00\x00\x00", 5);
        png.endChunk();
        png.beginChunk("IDAT");
        png.out_.append("\x78\x01", 2); // zlib: deflate, 32 KiB window, no dictionary
        png.bits(1, 1);                  // the last block,
        png.bits(1, 2);                  // of fixed codes
        const qsizetype rowBytes = 1 + 3 * qsizetype(w);
        std::vector<uchar> row(size_t(rowBytes) + 2, 0);
        const std::vector<quint32> zeros(size_t(w), 0);
        for (int y = 0; y < h; ++y) {
            const QRgb *line = reinterpret_cast<const QRgb *>(image.constScanLine(y));
            const QRgb *above = y ? reinterpret_cast<const QRgb *>(image.constScanLine(y - 1)) : nullptr;
            row[0] = 2; // Up
            if (above && std::memcmp(line, above, size_t(w) * sizeof(QRgb)) == 0) {
                png.sameRow(rowBytes);
                continue;
            }
            // Each channel's difference (modulo 256), four at a time with
            // no carry from one to the next, then written R, G, B: four
            // bytes stored, three kept (the row has room past its end).
            const quint32 *before = above ? above : zeros.data();
            uchar *o = row.data() + 1;
            for (int x = 0; x < w; ++x, o += 3) {
                // Two pixels like those above (most of a window): six zeros.
                if (x + 2 <= w && std::memcmp(line + x, before + x, 8) == 0) {
                    std::memset(o, 0, 8);
                    ++x;
                    o += 3;
                    continue;
                }
                const quint32 p = line[x], q = before[x];
                const quint32 d = ((p | 0x80808080u) - (q & 0x7f7f7f7fu)) ^ ((p ^ ~q) & 0x80808080u);
                const quint32 rgb = ((d >> 16) & 0xffu) | (d & 0xff00u) | ((d & 0xffu) << 16);
                std::memcpy(o, &rgb, 4);
            }
            png.compress(row.data(), rowBytes);
        }
        png.code(256); // end of block
        png.flushBits();
        png.be32((png.adlerB_ << 16) | png.adlerA_);
        png.endChunk();
        png.beginChunk("IEND");
        png.endChunk();
        return png.out_;
    }

private:
    QByteArray out_;
    qsizetype chunkStart_ = 0;
    quint64 bitBuffer_ = 0;
    int bitCount_ = 0;
    quint32 adlerA_ = 1, adlerB_ = 0;

    static constexpr quint32 kAdlerBase = 65521;

    void be32(quint32 v)
    {
        const char b[4] = {char(v >> 24), char(v >> 16), char(v >> 8), char(v)};
        out_.append(b, 4);
    }
    void beginChunk(const char *type)
    {
        be32(0); // its length, known at its end
        chunkStart_ = out_.size();
        out_.append(type, 4);
    }
    void endChunk()
    {
        const quint32 length = quint32(out_.size() - chunkStart_ - 4);
        for (int i = 0; i < 4; ++i)
            out_[chunkStart_ - 4 + i] = char(length >> (24 - 8 * i));
        be32(crc(reinterpret_cast<const uchar *>(out_.constData()) + chunkStart_, out_.size() - chunkStart_));
    }
    // CRC-32 of a chunk, eight bytes a step (slicing by 8).
    static quint32 crc(const uchar *p, qsizetype n)
    {
        static const auto tables = [] {
            std::array<std::array<quint32, 256>, 8> t{};
            for (quint32 i = 0; i < 256; ++i) {
                quint32 c = i;
                for (int k = 0; k < 8; ++k)
                    c = c & 1 ? 0xedb88320u ^ (c >> 1) : c >> 1;
                t[0][i] = c;
            }
            for (quint32 i = 0; i < 256; ++i)
                for (int k = 1; k < 8; ++k)
                    t[size_t(k)][i] = (t[size_t(k) - 1][i] >> 8) ^ t[0][t[size_t(k) - 1][i] & 0xff];
            return t;
        }();
        quint32 c = 0xffffffffu;
        qsizetype i = 0;
        for (; i + 8 <= n; i += 8) {
            quint32 lo, hi;
            std::memcpy(&lo, p + i, 4);
            std::memcpy(&hi, p + i + 4, 4);
            lo ^= c;
            c = tables[7][lo & 0xff] ^ tables[6][(lo >> 8) & 0xff] ^ tables[5][(lo >> 16) & 0xff] ^
                tables[4][lo >> 24] ^ tables[3][hi & 0xff] ^ tables[2][(hi >> 8) & 0xff] ^
                tables[1][(hi >> 16) & 0xff] ^ tables[0][hi >> 24];
        }
        for (; i < n; ++i)
            c = tables[0][(c ^ p[i]) & 0xff] ^ (c >> 8);
        return c ^ 0xffffffffu;
    }

    // Bits go out from the lowest; Huffman codes from their highest bit.
    void bits(quint32 value, int count)
    {
        bitBuffer_ |= quint64(value) << bitCount_;
        bitCount_ += count;
        if (bitCount_ >= 32) {
            if (staged_ + 4 > kStage)
                unstage();
            for (int i = 0; i < 4; ++i)
                stage_[staged_++] = char(bitBuffer_ >> (8 * i));
            bitBuffer_ >>= 32;
            bitCount_ -= 32;
        }
    }
    // The compressed bytes gather here before they join the file.
    static constexpr int kStage = 16384;
    char stage_[kStage];
    int staged_ = 0;
    void unstage()
    {
        out_.append(stage_, staged_);
        staged_ = 0;
    }
    void flushBits()
    {
        unstage();
        while (bitCount_ > 0) {
            out_.append(char(bitBuffer_));
            bitBuffer_ >>= 8;
            bitCount_ -= 8;
        }
        bitBuffer_ = 0;
        bitCount_ = 0;
    }
    // The fixed code of a literal or length symbol, reversed for the stream.
    struct Code
    {
        quint16 bits;
        quint8 count;
    };
    static const std::array<Code, 288> &fixedCodes()
    {
        static const auto codes = [] {
            std::array<Code, 288> t{};
            for (int s = 0; s < 288; ++s) {
                int code, count;
                if (s < 144)
                    code = 0x30 + s, count = 8;
                else if (s < 256)
                    code = 0x190 + s - 144, count = 9;
                else if (s < 280)
                    code = s - 256, count = 7;
                else
                    code = 0xc0 + s - 280, count = 8;
                int reversed = 0;
                for (int i = 0; i < count; ++i)
                    reversed |= ((code >> i) & 1) << (count - 1 - i);
                t[size_t(s)] = {quint16(reversed), quint8(count)};
            }
            return t;
        }();
        return codes;
    }
    void code(int symbol)
    {
        const Code &c = fixedCodes()[size_t(symbol)];
        bits(c.bits, c.count);
    }
    // A match of `length` (3 to 258) at distance 3: its length symbol and
    // extra bits, then distance code 2 (5 bits, no extra).
    void match(int length)
    {
        static const auto lengths = [] {
            // symbol, extra bits, base for each length
            std::array<std::array<int, 3>, 259> t{};
            static const int base[29] = {3,  4,  5,  6,  7,  8,  9,  10, 11,  13,  15,  17,  19,  23, 27,
                                         31, 35, 43, 51, 59, 67, 83, 99, 115, 131, 163, 195, 227, 258};
            static const int extra[29] = {0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 1, 1, 2, 2, 2,
                                          2, 3, 3, 3, 3, 4, 4, 4, 4, 5, 5, 5, 5, 0};
            for (int len = 3; len <= 258; ++len) {
                int i = 28;
                while (base[i] > len)
                    --i;
                t[size_t(len)] = {257 + i, extra[i], base[i]};
            }
            return t;
        }();
        const auto &l = lengths[size_t(length)];
        code(l[0]);
        if (l[1])
            bits(quint32(length - l[2]), l[1]);
        bits(0x08, 5); // distance code 2 (00010), reversed
    }
    void literal(uchar b) { code(b); }

    // A row equal to the one above: its filter byte, then zeros.
    void sameRow(qsizetype rowBytes)
    {
        static const uchar start[4] = {2, 0, 0, 0};
        compress(start, std::min<qsizetype>(4, rowBytes));
        qsizetype left = rowBytes - 4;
        while (left >= 3) {
            const int n = int(std::min<qsizetype>(left, 258));
            match(n);
            left -= n;
        }
        while (left-- > 0)
            literal(0);
        // Adler-32 of the zeros: a unchanged, b grows by a for each.
        const quint64 zeros = quint64(std::max<qsizetype>(rowBytes - 4, 0));
        adlerB_ = quint32((adlerB_ + (zeros % kAdlerBase) * adlerA_) % kAdlerBase);
    }
    // A row's bytes: literals, and matches where bytes repeat those three
    // before them (within the row).
    void compress(const uchar *p, qsizetype n)
    {
        adler(p, n);
        qsizetype i = 0;
        while (i < n) {
            if (i >= 4) {
                qsizetype run = 0;
                const qsizetype most = std::min<qsizetype>(n - i, 258);
                while (run + 8 <= most) {
                    quint64 a, b;
                    std::memcpy(&a, p + i + run, 8);
                    std::memcpy(&b, p + i + run - 3, 8);
                    if (a != b) {
                        run += std::countr_zero(a ^ b) / 8;
                        goto counted;
                    }
                    run += 8;
                }
                while (run < most && p[i + run] == p[i + run - 3])
                    ++run;
            counted:
                if (run > most)
                    run = most;
                if (run >= 3) {
                    match(int(run));
                    i += run;
                    continue;
                }
            }
            literal(p[i++]);
        }
    }
    // Adler-32 of the bytes. Eight zeros (most of a window's rows once
    // filtered) leave a as it is and add 8 a to b.
    void adler(const uchar *p, qsizetype n)
    {
        quint64 a = adlerA_, b = adlerB_;
        while (n > 0) {
            const qsizetype chunk = std::min<qsizetype>(n, 4096);
            qsizetype i = 0;
            for (; i + 8 <= chunk; i += 8) {
                quint64 word;
                std::memcpy(&word, p + i, 8);
                if (word == 0) {
                    b += 8 * a;
                    continue;
                }
                for (int k = 0; k < 8; ++k) {
                    a += p[i + k];
                    b += a;
                }
            }
            for (; i < chunk; ++i) {
                a += p[i];
                b += a;
            }
            a %= kAdlerBase;
            b %= kAdlerBase;
            p += chunk;
            n -= chunk;
        }
        adlerA_ = quint32(a);
        adlerB_ = quint32(b);
    }
};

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

QByteArray MeasuresMenu::picturePng(const QImage &picture)
{
    return PngWriter::write(picture);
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
    // The picture as it is when asked, not once the dialog has covered it;
    // kept as its PNG (half a megabyte for a window of 1920 x 1080) rather
    // than its pixels (eight) while the dialog shows.
    png.bytes = [file = picturePng(windowPicture())] { return file; };
    save(QStringLiteral("Enregistrer l'image"), png.stem, {png});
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
    save(QStringLiteral("Enregistrer les mesures"), m->files.front().stem, m->files);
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
    save(QStringLiteral("Imprimer la page"), pdf.stem, {pdf});
}

void MeasuresMenu::save(const QString &title, const QString &suggestedStem, const std::vector<MeasuresFile> &files)
{
    static bool saving = false; // one save dialog at a time
    if (files.empty() || saving)
        return;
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
                          : desktopSaveDialog(window_, title, startPath, filters, &chosenFilter);
    if (path.isEmpty())
        return;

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
    const QString refusal = bytes.isEmpty()
                                ? QStringLiteral("Ce qu'il fallait enregistrer n'est plus à l'écran.")
                                : writeWhole(path, bytes);
    if (!refusal.isEmpty()) {
        const QString text = QStringLiteral("Le fichier « %1 » n'a pas été enregistré.\n%2")
                                 .arg(QFileInfo(path).fileName(), refusal);
        session().lastRefusal = text;
        tellStandardError(text);
        if (session().refusalShown)
            session().refusalShown(window_, text);
        else
            showRefusalBox(window_, text);
        return;
    }
    session().lastFolder = QFileInfo(path).absolutePath();
}

} // namespace zc
