#include "IntervalFile.h"

#include "Program.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#ifndef ZELPHIA2_INSTALLED_ROOT
#define ZELPHIA2_INSTALLED_ROOT ""
#endif

namespace zc {

namespace {
QStringList g_folders;

bool isSeparator(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == ','; }
bool isBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

// Parses one item at pos: blanks skipped, the number, then its separator
// (one comma or the end of the line) consumed. False at the end of the text
// or on an item that is not a number.
bool parseItem(const std::vector<char> &t, std::size_t &pos, double &out)
{
    const std::size_t n = t.size();
    while (pos < n && isBlank(t[pos]))
        ++pos;
    if (pos >= n)
        return false;
    std::size_t p = pos;
    bool neg = false;
    if (t[p] == '+' || t[p] == '-') {
        neg = t[p] == '-';
        ++p;
    }
    double v = 0;
    bool digits = false;
    while (p < n && t[p] >= '0' && t[p] <= '9') {
        v = v * 10 + (t[p] - '0');
        ++p;
        digits = true;
    }
    if (p < n && t[p] == '.') {
        ++p;
        double scale = 0.1;
        while (p < n && t[p] >= '0' && t[p] <= '9') {
            v += (t[p] - '0') * scale;
            scale *= 0.1;
            ++p;
            digits = true;
        }
    }
    if (digits && p < n && (t[p] == 'e' || t[p] == 'E')) {
        std::size_t q = p + 1;
        bool eneg = false;
        if (q < n && (t[q] == '+' || t[q] == '-')) {
            eneg = t[q] == '-';
            ++q;
        }
        int e = 0;
        bool ed = false;
        while (q < n && t[q] >= '0' && t[q] <= '9') {
            e = std::min(e * 10 + (t[q] - '0'), 400);
            ++q;
            ed = true;
        }
        if (ed) {
            v *= std::pow(10.0, eneg ? -e : e);
            p = q;
        }
    }
    if (!digits || (p < n && !isSeparator(t[p])))
        return false;
    // the separator: trailing blanks, then at most one comma
    while (p < n && (t[p] == ' ' || t[p] == '\t'))
        ++p;
    if (p < n && t[p] == ',')
        ++p;
    pos = p;
    out = neg ? -v : v;
    return true;
}
} // namespace

bool IntervalFile::open(const QString &path)
{
    close();
    std::FILE *f = std::fopen(QFile::encodeName(path).constData(), "rb");
    if (!f)
        return false;
    std::vector<char> text;
    char buf[65536];
    std::size_t got;
    while ((got = std::fread(buf, 1, sizeof buf, f)) > 0)
        text.insert(text.end(), buf, buf + got);
    bool bad = std::ferror(f) != 0;
    std::fclose(f);
    if (bad)
        return false;
    QFileInfo fi(path);
    if (fi.isDir())
        return false;
    text_ = std::move(text);
    path_ = path;
    pos_ = 0;
    open_ = true;
    scan();
    return true;
}

void IntervalFile::scan()
{
    readable_ = 0;
    largest_ = 0;
    std::size_t p = 0;
    double v;
    while (parseItem(text_, p, v)) {
        ++readable_;
        if (static_cast<float>(v) > largest_)
            largest_ = static_cast<float>(v);
    }
}

void IntervalFile::close()
{
    open_ = false;
    text_.clear();
    text_.shrink_to_fit();
    pos_ = 0;
}

bool IntervalFile::readSingle(float &v)
{
    if (!open_)
        return false;
    double d;
    if (!parseItem(text_, pos_, d))
        return false;
    v = static_cast<float>(d);
    return true;
}

bool IntervalFile::readInt16(std::int16_t &v)
{
    if (!open_)
        return false;
    std::size_t keep = pos_;
    double d;
    if (!parseItem(text_, pos_, d))
        return false;
    double r = std::nearbyint(d);
    if (r < -32768 || r > 32767) {
        pos_ = keep;
        return false;
    }
    v = static_cast<std::int16_t>(r);
    return true;
}

bool IntervalFile::reopen()
{
    QString p = path_;
    if (p.isEmpty() || !open(p))
        return false;
    return readable_ > 0;
}

bool IntervalFile::readNext(float &v)
{
    if (readSingle(v))
        return true;
    if (!reopen())
        return false;
    return readSingle(v);
}

void IntervalFile::setCandidateFolders(const QStringList &folders) { g_folders = folders; }

QStringList IntervalFile::candidates(const QString &fileName)
{
    QStringList folders = g_folders;
    if (folders.isEmpty()) {
        folders << QDir::currentPath();
        QString root = suiteRoot();
        if (!root.isEmpty())
            folders << root;
        QString app = QCoreApplication::applicationDirPath();
        if (!app.isEmpty())
            folders << app;
        QString installed = QString::fromUtf8(ZELPHIA2_INSTALLED_ROOT);
        if (!installed.isEmpty())
            folders << installed;
    }
    QStringList out;
    for (const QString &f : folders) {
        QString c = QDir(f).filePath(fileName);
        if (!out.contains(c))
            out << c;
    }
    return out;
}

int IntervalFile::randomStartCount(float t)
{
    while (t > 100.0f)
        t = t - 100.0f;
    if (t < 0)
        return 0;
    return static_cast<int>(std::floor(t));
}

} // namespace zc
