// What a program needs of the system besides its threads (see StartLimits.h).
#include "StartLimits.h"

#include "ProgramEnd.h"

#include <QByteArray>
#include <QString>
#include <QThreadPool>
#include <algorithm>
#include <atomic>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <new>

#include <dirent.h>
#include <sys/resource.h>
#include <unistd.h>

namespace zc {

namespace {

// The message of a failed allocation, made at the start: there may be no
// memory for it later. A plain buffer, never destroyed: a refusal after
// main has returned, while the program's other objects are destroyed, still
// finds it.
char g_memoryMessage[512];
std::size_t g_memoryMessageSize = 0;
// Set once the message is made: from then on endOutOfMemory allocates
// nothing.
std::atomic<bool> g_memoryMessageReady{false};

// The message's words after the program's name, what to do about a limit
// of address space where there is one, and its end.
constexpr char MEMORY_SHORT[] = " : la mémoire manque. Le programme s'arrête";
constexpr char RAISE_ADDRESS_SPACE[] = " ; relevez la limite de mémoire (ulimit -v)";
constexpr char MESSAGE_END[] = ".\n";

std::terminate_handler g_previousTerminate = nullptr;

// Qt's containers throw std::bad_alloc where memory is refused, and nothing
// catches it: the end, with the message, rather than an abort.
[[noreturn]] void endAtTerminate()
{
    if (const std::exception_ptr current = std::current_exception()) {
        try {
            std::rethrow_exception(current);
        } catch (const std::bad_alloc &) {
            endOutOfMemory();
        } catch (...) {
        }
    }
    if (g_previousTerminate)
        g_previousTerminate();
    std::abort();
}

} // namespace

int freeDescriptors()
{
    rlimit files{};
    if (::getrlimit(RLIMIT_NOFILE, &files) != 0 || files.rlim_cur == RLIM_INFINITY)
        return INT_MAX;
    const long most = static_cast<long>(std::min<rlim_t>(files.rlim_cur, INT_MAX));
    DIR *dir = ::opendir("/proc/self/fd");
    if (!dir)
        return static_cast<int>(most);
    long open = 0;
    while (const dirent *entry = ::readdir(dir)) {
        if (entry->d_name[0] < '0' || entry->d_name[0] > '9')
            continue;
        // The folder's own descriptor is given back at once.
        const long fd = std::strtol(entry->d_name, nullptr, 10);
        if (fd != ::dirfd(dir) && fd < most)
            ++open;
    }
    ::closedir(dir);
    return static_cast<int>(most - open);
}

void checkLimits(const char *program, const Needs &needs)
{
    const QString name = QString::fromLocal8Bit(program);
    // Each thread of Qt's pool holds one (its event dispatcher's wake-up).
    const int wanted = needs.openFiles + QThreadPool::globalInstance()->maxThreadCount();
    const int files = freeDescriptors();
    if (files < wanted)
        endWithMessage(name + QStringLiteral(" : le système ne laisse pas au programme les fichiers ouverts dont il a "
                                             "besoin (il peut en ouvrir %1, il lui en faut %2). Le programme "
                                             "s'arrête ; relevez la limite de fichiers ouverts (ulimit -n).\n")
                                  .arg(files)
                                  .arg(wanted),
                       LIMITS_REFUSED_STATUS);

    rlimit limit{};
    const bool limited = ::getrlimit(RLIMIT_AS, &limit) == 0 && limit.rlim_cur != RLIM_INFINITY;
    if (limited && static_cast<long>(std::min<rlim_t>(limit.rlim_cur / 1024, LONG_MAX)) < needs.addressSpaceKiB)
        endWithMessage(name + QStringLiteral(" : le système ne laisse pas au programme la mémoire dont il a besoin "
                                             "(espace d'adressage limité à %1 Kio, il lui en faut %2 Kio). Le "
                                             "programme s'arrête ; relevez la limite de mémoire (ulimit -v).\n")
                                  .arg(static_cast<long>(limit.rlim_cur / 1024))
                                  .arg(needs.addressSpaceKiB),
                       LIMITS_REFUSED_STATUS);
}

std::size_t makeMemoryMessage(const char *program, char *out, std::size_t capacity)
{
    rlimit limit{};
    const bool limited = ::getrlimit(RLIMIT_AS, &limit) == 0 && limit.rlim_cur != RLIM_INFINITY;
    const std::size_t wordsSize =
        sizeof MEMORY_SHORT - 1 + (limited ? sizeof RAISE_ADDRESS_SPACE - 1 : 0) + sizeof MESSAGE_END - 1;
    if (capacity < wordsSize)
        return 0;
    std::size_t size = std::min(program ? std::strlen(program) : 0, capacity - wordsSize);
    std::memcpy(out, program, size);
    const auto add = [&](const char *words, std::size_t length) {
        std::memcpy(out + size, words, length);
        size += length;
    };
    add(MEMORY_SHORT, sizeof MEMORY_SHORT - 1);
    if (limited)
        add(RAISE_ADDRESS_SPACE, sizeof RAISE_ADDRESS_SPACE - 1);
    add(MESSAGE_END, sizeof MESSAGE_END - 1);
    return size;
}

void endWhenMemoryRefused(const char *program)
{
    if (!memoryMessageReady())
        g_memoryMessageSize = makeMemoryMessage(program, g_memoryMessage, sizeof g_memoryMessage);
    std::set_new_handler([] { endOutOfMemory(); });
    // Called once more, it keeps the handler it found the first time.
    const std::terminate_handler previous = std::set_terminate(endAtTerminate);
    if (previous != endAtTerminate)
        g_previousTerminate = previous;
    g_memoryMessageReady.store(true, std::memory_order_release);
}

bool memoryMessageReady()
{
    return g_memoryMessageReady.load(std::memory_order_acquire);
}

void endOutOfMemory()
{
    endWithMessage(g_memoryMessage, g_memoryMessageSize, LIMITS_REFUSED_STATUS);
}

} // namespace zc
