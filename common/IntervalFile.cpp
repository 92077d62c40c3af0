#include "IntervalFile.h"

#include "Program.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <charconv>
#include <cmath>
#include <cstdint>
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
    const char *const begin = t.data();
    const char *const end = begin + t.size();
    const char *p = begin + pos;
    while (p < end && isBlank(*p))
        ++p;
    if (p >= end)
        return false;
    if (*p == '+')
        ++p;
    double v = 0;
    // Whole numbers, the file's usual content, take the short road.
    const char *q = p;
    std::uint32_t whole = 0;
    while (q < end && q - p < 9 && static_cast<unsigned char>(*q - '0') < 10)
        whole = whole * 10 + static_cast<std::uint32_t>(*q++ - '0');
    if (q > p && (q == end || isSeparator(*q))) {
        v = whole;
        p = q;
    } else {
        auto r = std::from_chars(p, end, v);
        if (r.ec != std::errc() || (r.ptr < end && !isSeparator(*r.ptr)))
            return false;
        p = r.ptr;
    }
    // the separator: trailing blanks, then at most one comma
    while (p < end && (*p == ' ' || *p == '\t'))
        ++p;
    if (p < end && *p == ',')
        ++p;
    pos = static_cast<std::size_t>(p - begin);
    out = v;
    return true;
}
} // namespace

bool IntervalFile::open(const QString &path)
{
    close();
    QFileInfo fi(path);
    if (fi.isDir())
        return false;
    std::FILE *f = std::fopen(QFile::encodeName(path).constData(), "rb");
    if (!f)
        return false;
    std::vector<char> text;
    if (std::fseek(f, 0, SEEK_END) == 0) {
        long size = std::ftell(f);
        if (size > 0)
            text.reserve(static_cast<std::size_t>(size));
        std::rewind(f);
    }
    char buf[65536];
    std::size_t got;
    while ((got = std::fread(buf, 1, sizeof buf, f)) > 0)
        text.insert(text.end(), buf, buf + got);
    bool bad = std::ferror(f) != 0;
    std::fclose(f);
    if (bad)
        return false;
    text_ = std::move(text);
    path_ = path;
    stamp_ = fi.lastModified();
    size_ = fi.size();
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
    path_.clear();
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
    const QString p = path_;
    if (p.isEmpty())
        return false;
    // The same file, unchanged since it was read: start again from its first
    // value without reading it again. Otherwise read it anew.
    QFileInfo fi(p);
    std::FILE *f = fi.isDir() ? nullptr : std::fopen(QFile::encodeName(p).constData(), "rb");
    if (!f) {
        close();
        return false;
    }
    std::fclose(f);
    if (open_ && fi.size() == size_ && fi.lastModified() == stamp_) {
        pos_ = 0;
        return readable_ > 0;
    }
    if (!open(p))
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
