// The word a simulator sends the launcher that started it once its window is
// up: the launcher watches a simulator's start-up (an end then is reported
// on its screen, with the reason given) until that word or the end.
//
// The launcher passes the write end of a pipe as a descriptor of the
// simulator's (UP_FD), named in decimal in the environment variable
// UP_FD_VARIABLE. Before main(), a program that finds the variable takes the
// descriptor it names (only where that is the write end of a pipe, and not
// one of the standard three), marks it closed on exec and takes the variable
// out of its environment, so that nothing it starts inherits either; once its
// first window has been painted, it writes one byte there and closes it. A
// program started by hand (no variable) does nothing; one whose variable
// names no such descriptor writes nothing anywhere.
//
// Where the word went out, the program then writes UP_MARK on its standard
// error: the launcher reads its standard error and its word through two
// pipes, and the mark tells it, whenever it reads them, which of the text
// came before the word. The mark is no text (a NUL, bytes that UTF-8 never
// uses); the launcher takes it out of what it passes on. A program started
// by hand, or whose word could not be sent, writes no mark.
#pragma once

#include <cstddef>

namespace zc {

inline constexpr char UP_FD_VARIABLE[] = "ZELPHIA2_UP_FD";
// The descriptor the launcher gives its simulators.
inline constexpr int UP_FD = 3;

// The mark written on the standard error once the word is sent, and its size
// in bytes (NULs within it).
inline constexpr char UP_MARK[] = "\xff\0ZELPHIA2 up\0\xff";
inline constexpr std::size_t UP_MARK_SIZE = sizeof UP_MARK - 1;

// Whether the word is still to be sent.
bool launcherAwaitsUp();

// Sends the word, once, and marks the standard error where it did; nothing
// where there is no launcher to tell.
void tellLauncherUp();

} // namespace zc
