// The temporary folder of a test or bench program's own: made first thing in
// main(), in TMPDIR (or /tmp where TMPDIR is unset or empty), with a watcher
// that removes it should the program be killed. Where either cannot be, the
// program ends at once, status 1, with a line on its error output that says
// where and why, having written nothing anywhere: no folder at the root of
// the file system, none in whatever folder is current, no test run.
#pragma once

#include "Watcher.h"

#include <QByteArray>
#include <QFile>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include <unistd.h>

namespace zt {

// The place of temporary folders: TMPDIR as it is given (a relative one
// included), or /tmp where it is unset or empty; its trailing slashes
// dropped.
inline QByteArray temporaryPlace()
{
    const char *tmpdir = std::getenv("TMPDIR");
    QByteArray place = tmpdir && *tmpdir ? QByteArray(tmpdir) : QByteArray("/tmp");
    while (place.size() > 1 && place.endsWith('/'))
        place.chop(1);
    return place;
}

// Ends the program, status 1, with `why` about the temporary folder.
[[noreturn]] inline void endWithoutTemporaryFolder(const QByteArray &why)
{
    std::fprintf(stderr, "FAILED: %s: %s\n", program_invocation_short_name, why.constData());
    std::fflush(nullptr);
    std::exit(1);
}

// Makes <place>/<program>-XXXXXX and gives its path, or ends the program
// with the place and the reason. A relative TMPDIR is refused rather than
// taken from the current folder: the program's paths, and the TMPDIR of the
// programs it starts (whose Qt then makes its runtime-USER from wherever
// they run, the root of the file system for one started from there), would
// all depend on that folder.
inline QByteArray makeOwnTemporaryFolder()
{
    const QByteArray place = temporaryPlace();
    if (!place.startsWith('/'))
        endWithoutTemporaryFolder("no temporary folder can be made in " + place +
                                  ": TMPDIR is not an absolute path");
    QByteArray path = place + (place == "/" ? "" : "/") + program_invocation_short_name + "-XXXXXX";
    if (!::mkdtemp(path.data())) {
        const int error = errno;
        endWithoutTemporaryFolder("no temporary folder can be made in " + place + ": " + std::strerror(error));
    }
    return path;
}

// The program's watcher (Watcher.h), started once with `token`, which
// watches `folder`; where it cannot start, the folder is removed and the
// program ends, saying so: a killed program would leave its folder behind.
inline const Watcher &startWatcherOrEnd(const QByteArray &token, const QByteArray &folder)
{
    static const Watcher watcher(token);
    if (!watcher.started()) {
        ::rmdir(folder.constData());
        endWithoutTemporaryFolder("the watcher that removes " + folder +
                                  " after the program's end could not start (its keeper, a pipe, a process)");
    }
    watcher.watch(QFile::decodeName(folder));
    return watcher;
}

} // namespace zt
