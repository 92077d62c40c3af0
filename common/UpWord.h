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
#pragma once

namespace zc {

inline constexpr char UP_FD_VARIABLE[] = "ZELPHIA2_UP_FD";
// The descriptor the launcher gives its simulators.
inline constexpr int UP_FD = 3;

// Whether the word is still to be sent.
bool launcherAwaitsUp();

// Sends the word, once; nothing where there is no launcher to tell.
void tellLauncherUp();

} // namespace zc
