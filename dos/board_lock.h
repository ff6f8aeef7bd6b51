// The board lock: one ORV at a time changes a board's host files. It is an advisory lock
// (flock) on a file in the host directory, held while a command rewrites host files; an ORV
// that needs it while another holds it waits a few seconds, then refuses and changes
// nothing. Reading needs no lock and never waits. The lock is re-entrant within the process:
// taking it while it is held (a command's own writes take it too) only counts, and it is let
// go when the outermost holder ends. Children do not inherit it.
#pragma once
#include <functional>
#include <string>
#include <string_view>

namespace dos {

// The refusal, as the sysop reads it.
inline constexpr std::string_view kBoardBusy = "Another Orvane is changing this board";

struct BoardLockConfig {
  std::string file;    // Linux path of the lock file; empty: no board, nothing to lock
  int wait_ms = 5000;  // how long to wait for another ORV to let go
  // Called once when the lock is held elsewhere and the wait begins, and once when it ends
  // (either way); for a message while waiting.
  std::function<void()> waiting{};
  std::function<void()> waited{};
};
// The process's lock settings (set once at start-up).
BoardLockConfig& board_lock_config();
// The wait in milliseconds from a text of seconds (ORVLOCKWAIT): 0 to 60 seconds, fractions
// allowed; the default (5 s) for a missing or bad text.
int board_lock_wait_ms(const char* seconds);

// Holds the board lock for its lifetime when ok().
class BoardChange {
 public:
  BoardChange();
  ~BoardChange();
  BoardChange(const BoardChange&) = delete;
  BoardChange& operator=(const BoardChange&) = delete;

  bool ok() const { return held_; }
  explicit operator bool() const { return held_; }
  // Why the lock was not taken: kBoardBusy, or why the lock file could not be opened.
  const std::string& error() const { return error_; }

 private:
  bool held_ = false;
  bool counted_ = false;  // it holds one count of the process's lock
  std::string error_;
};

}  // namespace dos
