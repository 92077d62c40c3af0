// The launcher's standard error, written without blocking (see ErrorOutput.h).
#include "ErrorOutput.h"

#include "ProgramEnd.h"
#include "Texts.h"

#include <QCoreApplication>
#include <QMetaObject>
#include <QSocketNotifier>
#include <QString>
#include <QThread>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <climits>
#include <cstring>

#include <fcntl.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

namespace zelphia2 {

namespace {

// How much a pipe or terminal that only says it has room takes without
// holding up its writer: a pipe with room takes PIPE_BUF bytes at once; a
// terminal that says it has room takes a line or so.
constexpr qsizetype POLLED_PIPE = PIPE_BUF;
constexpr qsizetype POLLED_TERMINAL = 256;

// Written or dropped text past which the buffer is moved down.
constexpr qsizetype COMPACT_FROM = 64 * 1024;

// How far past what must be dropped a line's end is looked for.
constexpr qsizetype LINE_END_WITHIN = 4096;

// The note of `lost` bytes lost, on a line of its own.
QByteArray lossNote(qsizetype lost, bool atLineStart)
{
    QByteArray note = QString::fromUtf8(TEXTE_PERDUS).arg(lost).toLocal8Bit() + '\n';
    if (!atLineStart)
        note.prepend('\n');
    return note;
}

// The ErrorOutput of the standard error that takes Qt's messages, and Qt's
// own handler, for the messages of a time when none lives.
std::mutex g_current;
ErrorOutput *g_output = nullptr;
QtMessageHandler g_qtHandler = nullptr;

void passOn(QtMsgType type, const QMessageLogContext &context, const QString &text)
{
    // A message raised while one is being passed on goes as Qt writes it.
    static thread_local bool inside = false;
    if (!inside) {
        inside = true;
        std::unique_lock lock(g_current);
        if (g_output) {
            const QByteArray line = qFormatLogMessage(type, context, text).toLocal8Bit() + '\n';
            g_output->write(line.constData(), line.size());
            inside = false;
            return;
        }
        lock.unlock();
        inside = false;
    }
    if (g_qtHandler)
        g_qtHandler(type, context, text);
}

} // namespace

ErrorOutput::ErrorOutput(int fd, QObject *parent) : QObject(parent), fd_(fd)
{
    // A standard error whose reader has gone fails the write, instead of
    // ending the launcher.
    std::signal(SIGPIPE, SIG_IGN);
    if (fd_ == STDERR_FILENO) {
        const std::lock_guard lock(g_current);
        g_output = this;
    }
}

ErrorOutput::~ErrorOutput()
{
    {
        const std::lock_guard lock(g_current);
        if (g_output == this)
            g_output = nullptr;
    }
    const std::lock_guard lock(mutex_);
    notifier_.reset();
    writeLocked();
    if (own_ >= 0)
        ::close(own_);
}

void ErrorOutput::takeQtMessages()
{
    const QtMessageHandler previous = qInstallMessageHandler(passOn);
    if (previous != passOn)
        g_qtHandler = previous;
}

void ErrorOutput::setBound(qsizetype bytes)
{
    const std::lock_guard lock(mutex_);
    bound_ = std::max<qsizetype>(bytes, 1);
}

qsizetype ErrorOutput::waiting() const
{
    const std::lock_guard lock(mutex_);
    return pending_.size() - head_;
}

void ErrorOutput::write(const char *data, qsizetype size)
{
    if (size <= 0)
        return;
    int waitOn;
    {
        const std::lock_guard lock(mutex_);
        pending_.append(data, size);
        if (const qsizetype over = pending_.size() - head_ - bound_; over > 0)
            drop(over);
        waitOn = writeLocked();
    }
    wait(waitOn);
}

void ErrorOutput::flush()
{
    int waitOn;
    {
        const std::lock_guard lock(mutex_);
        waitOn = writeLocked();
    }
    wait(waitOn);
}

// Drops the oldest waiting text, at least `bytes` of it, up to the end of a
// line where one ends soon after, so that the text goes on at a line's start.
void ErrorOutput::drop(qsizetype bytes)
{
    qsizetype end = std::min(pending_.size(), head_ + bytes);
    if (end < pending_.size() && end > head_ && pending_.at(end - 1) != '\n') {
        const qsizetype within = std::min<qsizetype>(LINE_END_WITHIN, pending_.size() - end);
        if (const void *line = std::memchr(pending_.constData() + end, '\n', static_cast<size_t>(within)))
            end = static_cast<const char *>(line) - pending_.constData() + 1;
    }
    lost_ += end - head_;
    head_ = end;
}

// The file on the descriptor now, and the way to write it: a test, or a
// program that set another standard error, may change it between writes.
void ErrorOutput::follow()
{
    struct stat st{};
    if (::fstat(fd_, &st) != 0) {
        way_ = Way::Gone;
        return;
    }
    if (way_ != Way::Unknown && way_ != Way::Gone && st.st_dev == dev_ && st.st_ino == ino_)
        return;
    if (own_ >= 0) {
        ::close(own_);
        own_ = -1;
    }
    dev_ = st.st_dev;
    ino_ = st.st_ino;
    if (S_ISSOCK(st.st_mode)) {
        way_ = Way::Send;
    } else if (S_ISFIFO(st.st_mode) || (S_ISCHR(st.st_mode) && ::isatty(fd_))) {
        // A description of the launcher's own, on the same pipe or terminal.
        const QByteArray path = "/proc/self/fd/" + QByteArray::number(fd_);
        own_ = ::open(path.constData(), O_WRONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
        way_ = own_ >= 0 ? Way::Own : Way::Polled;
    } else {
        way_ = Way::Direct; // a regular file, a device such as /dev/null
    }
}

ssize_t ErrorOutput::writeSome(const char *data, qsizetype size)
{
    switch (way_) {
    case Way::Own:
        return ::write(own_, data, static_cast<size_t>(size));
    case Way::Send:
        return ::send(fd_, data, static_cast<size_t>(size), MSG_DONTWAIT | MSG_NOSIGNAL);
    case Way::Direct:
        return ::write(fd_, data, static_cast<size_t>(size));
    case Way::Polled: {
        pollfd p{fd_, POLLOUT, 0};
        const int ready = ::poll(&p, 1, 0);
        if (ready < 0)
            return -1;
        if (ready == 0) {
            errno = EAGAIN;
            return -1;
        }
        const qsizetype most = ::isatty(fd_) ? POLLED_TERMINAL : POLLED_PIPE;
        return ::write(fd_, data, static_cast<size_t>(std::min(size, most)));
    }
    case Way::Unknown:
    case Way::Gone:
        break;
    }
    errno = EBADF;
    return -1;
}

// Writes what the descriptor takes: the rest of a note of loss begun, then
// a note of the loss not told yet, then the text waiting. The descriptor to
// wait on where something is left, -1 otherwise.
int ErrorOutput::writeLocked()
{
    if (head_ == pending_.size() && lost_ == 0 && note_.isEmpty()) {
        pending_.clear();
        head_ = 0;
        return -1;
    }
    follow();
    for (;;) {
        // A note not begun is made with the count of the moment and written
        // alone: a pipe takes it whole or not at all, and the losses until
        // it goes out are told in one.
        const QByteArray made = note_.isEmpty() && lost_ > 0 ? lossNote(lost_, atLineStart_) : QByteArray();
        const QByteArray &note = made.isEmpty() ? note_ : made;
        const char *data = note.isEmpty() ? pending_.constData() + head_ : note.constData();
        const qsizetype size = note.isEmpty() ? pending_.size() - head_ : note.size();
        if (size == 0) {
            pending_.clear();
            head_ = 0;
            return -1;
        }
        const ssize_t n = writeSome(data, size);
        if (n > 0) {
            atLineStart_ = data[n - 1] == '\n';
            // A message the launcher ends with then starts on a line of its own.
            if (fd_ == STDERR_FILENO)
                zc::noteStandardErrorLineEnd(atLineStart_);
            if (!made.isEmpty()) {
                lost_ = 0; // told
                note_ = made;
            }
            if (note.isEmpty())
                head_ += n;
            else
                note_.remove(0, n);
            continue;
        }
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
            if (head_ >= COMPACT_FROM && head_ >= pending_.size() / 2) {
                pending_.remove(0, head_);
                head_ = 0;
            }
            return way_ == Way::Own ? own_ : fd_;
        }
        // A standard error that takes nothing more (its reader gone, closed):
        // what waits is dropped, with no one to tell.
        pending_.clear();
        head_ = 0;
        note_.clear();
        lost_ = 0;
        return -1;
    }
}

// Waits for room on `fd` from the event loop (-1: nothing to wait for).
void ErrorOutput::wait(int fd)
{
    if (QThread::currentThread() != thread()) {
        // Only the launcher's own thread keeps the notifier.
        if (fd >= 0)
            QMetaObject::invokeMethod(this, [this] { flush(); }, Qt::QueuedConnection);
        return;
    }
    if (fd < 0) {
        if (notifier_)
            notifier_->setEnabled(false);
        return;
    }
    if (!notifier_ || notifier_->socket() != fd) {
        notifier_ = std::make_unique<QSocketNotifier>(fd, QSocketNotifier::Write);
        connect(notifier_.get(), &QSocketNotifier::activated, this, [this] { flush(); });
    }
    notifier_->setEnabled(true);
}

} // namespace zelphia2
