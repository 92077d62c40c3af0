// What the tests of the measurements share: a French desktop (LANG and
// LC_ALL fr_FR.UTF-8 before the toolkit starts, so that QLocale::system()
// writes "4,80"), cells written short, a file's bytes and a folder's
// entries read back, and writes past a file-size limit refused (EFBIG)
// rather than ending the test (SIGXFSZ).
#pragma once

#include "Measures.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QString>
#include <QStringList>
#include <csignal>
#include <cstdlib>

namespace measurestest {

// Before main: the desktop's locale is French.
inline const bool frenchDesktop = [] {
    setenv("LANG", "fr_FR.UTF-8", 1);
    setenv("LC_ALL", "fr_FR.UTF-8", 1);
    return true;
}();

using zc::Cell;
using zc::Table;

inline Cell num(double v, int decimals) { return Cell::number(v, decimals); }
inline Cell lab(const char *t) { return Cell::label(QString::fromUtf8(t)); }

inline QByteArray readAll(const QString &path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return QByteArray("<unreadable>");
    return f.readAll();
}

inline QStringList entries(const QString &folder)
{
    return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                                  QDir::Name);
}

inline void ignoreFileSizeSignal()
{
    std::signal(SIGXFSZ, SIG_IGN);
}

} // namespace measurestest
