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

// An RFC 4180 field: in double quotes, its quotes doubled, when it holds a
// comma, a quote or a line end.
void appendCsvField(QByteArray &out, const QString &text)
{
    const QByteArray utf8 = text.toUtf8();
    bool quote = false;
    for (char ch : utf8)
        if (ch == ',' || ch == '"' || ch == '\r' || ch == '\n') {
            quote = true;
            break;
        }
    if (!quote) {
        out.append(utf8);
        return;
    }
    out.append('"');
    for (char ch : utf8) {
        if (ch == '"')
            out.append('"');
        out.append(ch);
    }
    out.append('"');
}

// The note lines: one "# " line for each line of a note.
template<typename Line>
void forEachNoteLine(const QStringList &notes, Line &&line)
{
    for (const QString &note : notes) {
        const QStringList parts = note.split(QRegularExpression(QStringLiteral("\r\n|\r|\n")));
        for (const QString &p : parts)
            line(p);
    }
}

// A text cell of the clipboard's table: no tab nor line end inside a cell.
QString clipboardCell(const QString &text)
{
    QString t = text;
    for (QChar &ch : t)
        if (ch == u'\t' || ch == u'\n' || ch == u'\r')
            ch = u' ';
    return t;
}

std::function<QDateTime()> &nowSource()
{
    static std::function<QDateTime()> source;
    return source;
}

} // namespace

QByteArray csvText(const Table &t)
{
    QByteArray out;
    const size_t columns = std::max<size_t>(t.header.size(), t.rows.empty() ? 0 : t.rows.front().size());
    out.reserve(int(64 * t.notes.size() + 16 * t.header.size() + (t.rows.size() + 1) * (columns * 10 + 2)));
    forEachNoteLine(t.notes, [&](const QString &line) {
        out.append("# ");
        out.append(line.toUtf8());
        out.append("\r\n");
    });
    for (qsizetype i = 0; i < t.header.size(); ++i) {
        if (i)
            out.append(',');
        appendCsvField(out, t.header[i]);
    }
    if (!t.header.isEmpty())
        out.append("\r\n");
    for (const auto &row : t.rows) {
        for (size_t i = 0; i < row.size(); ++i) {
            if (i)
                out.append(',');
            const Cell &c = row[i];
            if (c.isNumber()) {
                char buf[400];
                const std::string_view n = numberText(buf, c.value, c.decimals);
                out.append(n.data(), qsizetype(n.size()));
            } else
                appendCsvField(out, c.text);
        }
        out.append("\r\n");
    }
    return out;
}

QString clipboardText(const Table &t, const QLocale &locale)
{
    const QString decimalPoint = locale.decimalPoint(), minus = locale.negativeSign();
    QString out;
    forEachNoteLine(t.notes, [&](const QString &line) {
        out += QStringLiteral("# ");
        out += clipboardCell(line);
        out += u'\n';
    });
    for (qsizetype i = 0; i < t.header.size(); ++i) {
        if (i)
            out += u'\t';
        out += clipboardCell(t.header[i]);
    }
    if (!t.header.isEmpty())
        out += u'\n';
    for (const auto &row : t.rows) {
        for (size_t i = 0; i < row.size(); ++i) {
            if (i)
                out += u'\t';
            const Cell &c = row[i];
            if (!c.isNumber()) {
                out += clipboardCell(c.text);
                continue;
            }
            char buf[400];
            for (char ch : numberText(buf, c.value, c.decimals)) {
                if (ch == '.')
                    out += decimalPoint;
                else if (ch == '-')
                    out += minus;
                else
                    out += QLatin1Char(ch);
            }
        }
        out += u'\n';
    }
    return out;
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

    // The temporary file: hidden, beside the name, made by this write alone.
    const QFileInfo targetInfo(target);
    const QByteArray folder = QFile::encodeName(targetInfo.absolutePath());
    const QByteArray base = QFile::encodeName(targetInfo.fileName());
    QByteArray temp;
    int fd = -1;
    for (int attempt = 0; attempt < 100 && fd < 0; ++attempt) {
        temp = folder + "/." + base + '.' + QByteArray::number(QRandomGenerator::global()->generate(), 36) + ".tmp";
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
