// The process's signals while the game owns the terminal. Hang-up, interrupt,
// termination and every other signal that would end the process (a CPU limit,
// an alarm, SIGUSR1 ...) only note the signal (the next key read ends the game); a resize
// and a suspend (Ctrl-Z) only note themselves; all of them wake a waiting poll
// through a self-pipe, which is emptied only when a poll finds it readable. SIGPIPE is
// ignored. A crash (SIGSEGV, SIGABRT, SIGBUS, SIGFPE, SIGILL) puts the terminal
// back as far as a signal handler safely can, then dies of the same signal.
// These flags are the one piece of global state the host side keeps.
#pragma once

#include <termios.h>
#include <unistd.h>

#include <string_view>

namespace tesselor::host {

// Installs the handlers (once per process) and returns the pipe's read end.
int installSignalHandlers();

// The interrupting signal noted so far, 0 for none. Stays set once noted.
int interruptSignal();
// Whether the terminal was resized since the last call.
bool takeResize();
// Whether the player asked to suspend the game since the last call.
bool takeSuspend();
// Stops the process the way a suspend key does by default; returns once the
// shell continues it.
void stopForShell();
// Empties the self-pipe; call it when a poll has found it readable.
void drainWakePipe();

// What the crash handler writes and restores: a pre-built reset string for the
// terminal, the terminal modes to put back (null: leave them), and the real
// stderr to point fd 2 at again (-1: leave it); `output` is where the reset goes.
void armCrashRestore(std::string_view resetBytes, const termios* modes, int realStderr,
                     int output = STDOUT_FILENO);
// Adds the request that puts the window back to its old size, written only when
// the window still has the size the game asked for. Call it after armCrashRestore.
void armCrashWindowRestore(std::string_view request, int askedRows, int askedColumns);
void disarmCrashRestore();

}  // namespace tesselor::host
