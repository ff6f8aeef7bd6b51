// The board lock: one ORV at a time changes a board's host files. It is an advisory lock
// (flock) on a file in the host directory, held while a command rewrites host files; an ORV
// that needs it while another holds it waits a few seconds, then refuses and changes
// nothing. Reading needs no lock and never waits. The lock is re-entrant within the process:
// taking it while it is held (a command's own writes take it too) only counts, and it is let
// go when the outermost holder ends. Children do not inherit it. While it is held, the lock
// file names its holder ("pid=", "command=", "since=" lines), so that a refusal can say who
// keeps the board; it is emptied when the lock is let go.
#pragma once
#include <ctime>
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
  // Why the lock was not taken: kBoardBusy, with the holder its lock file names
  // ("... (process 4242, ORV validate ALL, since 2027-01-03 14:20:50)"), or why the lock
  // file could not be opened.
  const std::string& error() const { return error_; }

 private:
  bool held_ = false;
  bool counted_ = false;  // it holds one count of the process's lock
  std::string error_;
};

// What the holder writes into the lock file: its process, its command line (program name
// and arguments, cut to 100 characters) and the local time `since`.
std::string lock_holder_text(long pid, const std::string& command, std::time_t since);
// The holder as a refusal names it, from what a lock file holds: " (process 4242, ORV
// validate ALL, since 2027-01-03 14:20:50)", or empty when it names none. The file comes from
// another process: only printable ASCII of known lines is taken, each value cut short.
std::string lock_holder_said(std::string_view file_text);

}  // namespace dos
