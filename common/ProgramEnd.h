// How a program ends with a message on its standard error: the end where
// the system refuses it its threads (Threads.h), the limits it needs at its
// start or memory (StartLimits.h).
//
// The message is written as far as the standard error takes it within a
// second, so that one nobody reads (a paused pager, a terminal stopped with
// Ctrl+S) does not hold the end up, and starts on a line of its own: where
// the program wrote part of a line there last (the launcher relays what its
// simulators write), a line break comes first.
#pragma once

#include <QByteArray>
#include <QString>
#include <cstddef>

namespace zc {

// Writes `message` on the standard error, as far as it takes it within a
// second, on a line of its own, then ends the program with `status`.
[[noreturn]] void endWithMessage(const QString &message, int status);
// The same with the message's bytes as written.
[[noreturn]] void endWithMessage(const QByteArray &text, int status);
// The same without allocating anything: safe where memory is refused.
[[noreturn]] void endWithMessage(const char *text, std::size_t size, int status);

// Told by what writes on the standard error other than the end itself (the
// launcher's relay): whether the last byte it wrote there ended a line.
// Allocates nothing and takes no lock.
void noteStandardErrorLineEnd(bool atLineStart);

} // namespace zc
