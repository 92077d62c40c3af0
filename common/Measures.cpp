#include "Measures.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QRegularExpression>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstring>
#include <string>
#include <string_view>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace zc {

Cell Cell::number(double v, int decimals)
{
    Cell c;
    c.value = v;
    c.decimals = decimals < 0 ? 0 : decimals;
    return c;
}

Cell Cell::label(const QString &t)
{
    Cell c;
    c.text = t;
    return c;
}

namespace {

// A number with a point and `decimals` decimals, whatever the locale,
// rounded to the nearest from its exact binary value; no minus sign before
// a value that is written as zero; nothing for a value that is not finite.
// The CSV writes it as it is, the clipboard with its locale's signs: both
// give the same digits.
std::string_view numberText(char (&buf)[400], double v, int decimals)
{
    if (!std::isfinite(v))
        return {};
    auto r = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::fixed, decimals);
    if (r.ec != std::errc())
        return {};
    const char *begin = buf;
    if (*begin == '-' && std::all_of<const char *>(begin + 1, r.ptr, [](char c) { return c == '0' || c == '.'; }))
        ++begin;
    return std::string_view(begin, size_t(r.ptr - begin));
}

// How a table is written: the CSV file's way or the clipboard's.
struct TableForm
{
    char separator;       // between fields
    const char *lineEnd;  // after each line
    bool csv;             // fields quoted (RFC 4180); else tabs and line ends in a text become spaces
    std::string point;    // the decimal point, UTF-8
    std::string minus;    // the minus sign, UTF-8
    bool plainNumbers() const { return point == "." && minus == "-"; }
};

// A text field: as RFC 4180 quotes one holding a comma, a quote or a line
// end (its quotes doubled); on the clipboard, with no tab nor line end.
void appendText(std::string &out, const QString &text, const TableForm &form)
{
    const QByteArray utf8 = text.toUtf8();
    if (!form.csv) {
        for (char ch : utf8)
            out += ch == '\t' || ch == '\n' || ch == '\r' ? ' ' : ch;
        return;
    }
    bool quote = false;
    for (char ch : utf8)
        if (ch == ',' || ch == '"' || ch == '\r' || ch == '\n') {
            quote = true;
            break;
        }
    if (!quote) {
        out.append(utf8.constData(), size_t(utf8.size()));
        return;
    }
    out += '"';
    for (char ch : utf8) {
        if (ch == '"')
            out += '"';
        out += ch;
    }
    out += '"';
}

void appendNumber(std::string &out, const Cell &c, const TableForm &form, bool plain)
{
    char buf[400];
    const std::string_view n = numberText(buf, c.value, c.decimals);
    if (plain) {
        out += n;
        return;
    }
    for (char ch : n) {
        if (ch == '.')
            out += form.point;
        else if (ch == '-')
            out += form.minus;
        else
            out += ch;
    }
}

// The notes, one "# " line for each line of a note; the header; the rows.
QByteArray tableText(const Table &t, const TableForm &form)
{
    std::string out;
    const size_t columns = std::max<size_t>(size_t(t.header.size()), t.rows.empty() ? 0 : t.rows.front().size());
    out.reserve(64 * size_t(t.notes.size()) + 16 * size_t(t.header.size()) + (t.rows.size() + 1) * (columns * 10 + 2));
    const bool plain = form.plainNumbers();
    static const QRegularExpression lineEnds(QStringLiteral("\r\n|\r|\n"));
    for (const QString &note : t.notes) {
        for (const QString &line : note.split(lineEnds)) {
            out += "# ";
            if (form.csv)
                out += line.toStdString();
            else
                appendText(out, line, form);
            out += form.lineEnd;
        }
    }
    for (qsizetype i = 0; i < t.header.size(); ++i) {
        if (i)
            out += form.separator;
        appendText(out, t.header[i], form);
    }
    if (!t.header.isEmpty())
        out += form.lineEnd;
    for (const auto &row : t.rows) {
        for (size_t i = 0; i < row.size(); ++i) {
            if (i)
                out += form.separator;
            if (row[i].isNumber())
                appendNumber(out, row[i], form, plain);
            else
                appendText(out, row[i].text, form);
        }
        out += form.lineEnd;
    }
    return QByteArray(out.data(), qsizetype(out.size()));
}

std::function<QDateTime()> &nowSource()
{
    static std::function<QDateTime()> source;
    return source;
}

} // namespace

QByteArray csvText(const Table &t)
{
    return tableText(t, TableForm{',', "\r\n", true, ".", "-"});
}

QString clipboardText(const Table &t, const QLocale &locale)
{
    return QString::fromUtf8(
        tableText(t, TableForm{'\t', "\n", false, locale.decimalPoint().toStdString(), locale.negativeSign().toStdString()}));
}

QDateTime measuresNow()
{
    const auto &source = nowSource();
    return source ? source() : QDateTime::currentDateTime();
}

void setMeasuresNow(std::function<QDateTime()> source)
{
    nowSource() = std::move(source);
}

namespace {

// The French sentence for a system's reason of refusing a write.
QString refusalReason(int error)
{
    switch (error) {
    case ENOSPC:
    case EFBIG:
    case EDQUOT:
        return QStringLiteral("Le disque est plein.");
    case EACCES:
    case EPERM:
    case EROFS:
        return QStringLiteral("Vous n'avez pas le droit d'écrire dans ce dossier.");
    case ENOENT:
    case ENOTDIR:
        return QStringLiteral("Le dossier n'existe plus.");
    case EISDIR:
        return QStringLiteral("Ce nom est celui d'un dossier.");
    default:
        return QStringLiteral("Le système a refusé l'écriture : %1.")
            .arg(QString::fromLocal8Bit(std::strerror(error)));
    }
}

bool writeAll(int fd, const char *data, qsizetype size)
{
    while (size > 0) {
        const ssize_t n = ::write(fd, data, size_t(size));
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        if (n == 0) {
            errno = ENOSPC;
            return false;
        }
        data += n;
        size -= n;
    }
    return true;
}

} // namespace

QString writeWhole(const QString &path, const QByteArray &data)
{
    if (path.isEmpty())
        return refusalReason(ENOENT);
    // A link is followed: its target is the file replaced.
    QString target = path;
    const QFileInfo info(path);
    if (info.isSymLink()) {
        const QString linked = info.symLinkTarget();
        if (!linked.isEmpty())
            target = linked;
    }
    const QByteArray name = QFile::encodeName(target);
    struct stat existing {};
    const bool exists = ::stat(name.constData(), &existing) == 0;
    if (exists && S_ISDIR(existing.st_mode))
        return refusalReason(EISDIR);

    // The temporary file: hidden, beside the name, made by this write alone;
    // its name of a fixed length, so that any name the folder takes (up to
    // 255 bytes) can be written.
    const QByteArray folder = QFile::encodeName(QFileInfo(target).absolutePath());
    QByteArray temp;
    int fd = -1;
    for (int attempt = 0; attempt < 100 && fd < 0; ++attempt) {
        const QByteArray random = QByteArray::number(QRandomGenerator::global()->generate64(), 16);
        temp = folder + "/.zelphia2-" + QByteArray(16 - random.size(), '0') + random + ".tmp";
        fd = ::open(temp.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd < 0 && errno != EEXIST)
            return refusalReason(errno);
    }
    if (fd < 0)
        return refusalReason(EEXIST);

    int error = 0;
    if (!writeAll(fd, data.constData(), data.size()))
        error = errno;
    // An existing file's permissions are kept.
    if (!error && exists && ::fchmod(fd, existing.st_mode & 07777) != 0 && errno != EPERM)
        error = errno;
    if (!error && ::fsync(fd) != 0 && errno != EINVAL && errno != EROFS)
        error = errno;
    if (::close(fd) != 0 && !error && errno != EINTR)
        error = errno;
    if (!error && ::rename(temp.constData(), name.constData()) != 0)
        error = errno;
    if (error) {
        ::unlink(temp.constData());
        return refusalReason(error);
    }
    return QString();
}

} // namespace zc
