// The board lock for the program's commands (the lock itself: dos/board_lock.h). The lock
// file is ORV.LCK in the host directory; ORVLOCKWAIT gives the wait in seconds (default 5).
// A command that rewrites host files runs under the lock from its start, so that what it
// reads stays as it read it until it has written; reading commands take no lock.
#pragma once

namespace orv {

// Points the lock at "<GTPath>\ORV.LCK" and takes the wait from ORVLOCKWAIT (after the host
// locations are known).
void init_board_lock();
// While the lock is waited for, a message window says so (the screen program's notice).
void show_board_lock_waits();

// A command run under the board lock: when another ORV keeps it past the wait, the error
// box says "Another Orvane is changing this board" and the command does not run. The menus
// hold it as their entry's command (the function stays visible, for their checks).
struct BoardCommand {
  void (*command)();
  void operator()() const;
};
inline BoardCommand changing_board(void (*command)()) { return {command}; }

}  // namespace orv
