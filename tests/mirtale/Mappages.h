// The memory mappings one thread makes, counted call by call: every mmap,
// munmap and mremap of the thread that starts the count (and of the threads
// it starts afterwards) is trapped by a system filter of its own (seccomp,
// SECCOMP_RET_TRAP, put on that thread only), and the SIGSYS handler counts
// it and makes it itself, from the one instruction the filter lets these
// calls through from. The filter cannot be taken off: start it in a process
// that ends with the count (a death test's child).
//
// x86-64 only; under the sanitizers their allocator maps on its own, and
// the count says nothing of the program's.
#pragma once

#if defined(__x86_64__)
#define MAPPAGES_COMPTES 1

#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <iterator>

#include <linux/audit.h>
#include <linux/filter.h>
#include <linux/seccomp.h>
#include <sys/mman.h>
#include <sys/prctl.h>
#include <sys/syscall.h>
#include <ucontext.h>
#include <unistd.h>

// The system call made from this one place (number, then six arguments,
// the kernel's answer: a negative errno on failure). In a group of its own,
// kept once however many files include this header.
extern "C" long zt_mappages_appel(long nr, long a, long b, long c, long d, long e, long f);
extern "C" const char zt_mappages_retour[];
asm(R"(
    .pushsection .text.zt_mappages_appel,"axG",@progbits,zt_mappages_appel,comdat
    .weak zt_mappages_appel
    .weak zt_mappages_retour
    .type zt_mappages_appel, @function
zt_mappages_appel:
    mov %rdi, %rax
    mov %rsi, %rdi
    mov %rdx, %rsi
    mov %rcx, %rdx
    mov %r8, %r10
    mov %r9, %r8
    mov 8(%rsp), %r9
    syscall
zt_mappages_retour:
    ret
    .size zt_mappages_appel, . - zt_mappages_appel
    .popsection
)");

namespace mappages {

struct Comptes
{
    long mmap = 0;
    long munmap = 0;
    long mremap = 0;
    unsigned long plusGrand = 0; // the largest length asked for, in bytes
    long total() const { return mmap + munmap + mremap; }
};

namespace detail {
inline std::atomic<pid_t> fil{0}; // the thread counted while counting, or 0
inline std::atomic<long> mmap{0}, munmap{0}, mremap{0};
inline std::atomic<unsigned long> plusGrand{0};

inline void surAppel(int, siginfo_t *info, void *contexte)
{
    const int errnoAvant = errno;
    greg_t *r = static_cast<ucontext_t *>(contexte)->uc_mcontext.gregs;
    const long nr = info->si_syscall;
    if (fil.load() != 0 && fil.load() == static_cast<pid_t>(::syscall(SYS_gettid))) {
        // the length: mmap's and munmap's second argument, mremap's third
        const auto longueur = static_cast<unsigned long>(nr == SYS_mremap ? r[REG_RDX] : r[REG_RSI]);
        (nr == SYS_mmap ? mmap : nr == SYS_munmap ? munmap : mremap).fetch_add(1);
        unsigned long vu = plusGrand.load();
        while (longueur > vu && !plusGrand.compare_exchange_weak(vu, longueur)) {
        }
    }
    r[REG_RAX] = zt_mappages_appel(nr, r[REG_RDI], r[REG_RSI], r[REG_RDX], r[REG_R10], r[REG_R8], r[REG_R9]);
    errno = errnoAvant;
}
} // namespace detail

// Puts the filter on the calling thread and counts its calls from now on.
// False where the system refuses the filter or the handler.
inline bool compter()
{
    struct sigaction sa{};
    sa.sa_sigaction = detail::surAppel;
    sa.sa_flags = SA_SIGINFO;
    if (::sigaction(SIGSYS, &sa, nullptr) != 0)
        return false;
    sigset_t sigsys;
    sigemptyset(&sigsys);
    sigaddset(&sigsys, SIGSYS);
    if (::pthread_sigmask(SIG_UNBLOCK, &sigsys, nullptr) != 0)
        return false;
    const auto retour = reinterpret_cast<std::uint64_t>(zt_mappages_retour);
    constexpr std::uint32_t IP = offsetof(seccomp_data, instruction_pointer); // little-endian: low word first
    sock_filter code[] = {
        BPF_STMT(BPF_LD | BPF_W | BPF_ABS, offsetof(seccomp_data, arch)),
        BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, AUDIT_ARCH_X86_64, 0, 8),
        BPF_STMT(BPF_LD | BPF_W | BPF_ABS, offsetof(seccomp_data, nr)),
        BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, SYS_mmap, 2, 0),
        BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, SYS_munmap, 1, 0),
        BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, SYS_mremap, 0, 4),
        // made from the handler: let through
        BPF_STMT(BPF_LD | BPF_W | BPF_ABS, IP),
        BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, static_cast<std::uint32_t>(retour), 0, 3),
        BPF_STMT(BPF_LD | BPF_W | BPF_ABS, IP + 4),
        BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, static_cast<std::uint32_t>(retour >> 32), 0, 1),
        BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ALLOW),
        BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_TRAP),
    };
    sock_fprog programme{static_cast<unsigned short>(std::size(code)), code};
    if (::prctl(PR_SET_NO_NEW_PRIVS, 1, 0, 0, 0) != 0 ||
        ::prctl(PR_SET_SECCOMP, SECCOMP_MODE_FILTER, &programme) != 0)
        return false;
    detail::fil = static_cast<pid_t>(::syscall(SYS_gettid));
    return true;
}

// The counts so far, and the count stopped (the filter stays).
inline Comptes arreter()
{
    detail::fil = 0;
    return {detail::mmap.load(), detail::munmap.load(), detail::mremap.load(), detail::plusGrand.load()};
}

// Whether a call made now, while counting, reaches the handler: an mmap of
// one page and its munmap, counted, then taken off the counts again.
inline bool piegeTenu()
{
    const long avant = detail::mmap.load() + detail::munmap.load();
    const unsigned long plusGrand = detail::plusGrand.load();
    void *p = ::mmap(nullptr, 4096, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (p == MAP_FAILED)
        return false;
    ::munmap(p, 4096);
    const bool tenu = detail::mmap.load() + detail::munmap.load() == avant + 2;
    detail::mmap -= 1;
    detail::munmap -= 1;
    detail::plusGrand = plusGrand;
    return tenu;
}

} // namespace mappages

#endif
