// How a program ends with a message on its standard error: the end where
// the system refuses it its threads (Threads.h), the limits it needs at its
// start or memory (StartLimits.h).
//
// The message is written as far as the standard error takes it within a
// second, so that one nobody reads (a paused pager, a terminal stopped with
// Ctrl+S) does not hold the end up.
#pragma once

#include <QByteArray>
#include <QString>
#include <cstddef>

namespace zc {

// Writes `message` on the standard error, as far as it takes it within a
// second, then ends the program with `status`.
[[noreturn]] void endWithMessage(const QString &message, int status);
// The same with the message's bytes as written.
[[noreturn]] void endWithMessage(const QByteArray &text, int status);
// The same without allocating anything: safe where memory is refused.
[[noreturn]] void endWithMessage(const char *text, std::size_t size, int status);

} // namespace zc
