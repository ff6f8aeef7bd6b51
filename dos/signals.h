// The signals that end the process. One handler serves them all: it runs the cleanup steps
// the layers have added (end the child program that runs, remove the temporary files being
// written, give the terminal back), phase by phase, and then ends the process with the
// signal's own status, as if the signal had not been caught.
#pragma once
#include <vector>

namespace dos {

// The catchable signals whose default action ends the process (SIGKILL and SIGSTOP cannot
// be caught; stop, continue and ignore-by-default signals are not among them).
const std::vector<int>& ending_signals();

// A cleanup step: called with the signal inside the handler, so it must be
// async-signal-safe (system calls and plain memory only).
using EndingSignalStep = void (*)(int sig);

// The order in which the steps run: the child first (it may still hold the terminal and
// the files), then the files, then the terminal.
enum class EndingPhase { Children, Files, Terminal };

// Adds a step to its phase; a step already added is not added again. At most 16 steps.
void add_ending_signal_step(EndingPhase phase, EndingSignalStep step);

// Installs the handler for every ending signal that is not ignored at the time (a signal the
// program ignores, such as Ctrl-C, stays ignored). Installing again changes nothing.
void catch_ending_signals();

}  // namespace dos
