// The tmux harness of every end-to-end test: runs a program in a detached tmux session of its
// own private server (80x25 unless asked otherwise), sends it keys and reads its screen back,
// as text and as cells with their PC attributes. Rows and columns from 0. The session, and
// its server with it, is killed when the object goes out of scope. When the program has
// ended and wait_exit has let its pane go, tmux writes its "Pane is dead" line on the bottom
// row, which scrolls the last screen up by one row.
//
//   e2e::TmuxSession s({ORV_EXE}, board.env(), board.gt.string());
//   s.send_keys({"Space"});
//   ASSERT_TRUE(s.wait_for("Bulletins")) << s.dump();
//   EXPECT_EQ(s.capture().attr_of("Bulletins"), 0x70);
#pragma once
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "tmux/capture.h"

namespace e2e {

using Env = std::vector<std::pair<std::string, std::string>>;

// An environment value that removes the variable instead of setting it.
inline constexpr const char* kUnset = "\x01unset";

// The deadline of the harness's waits: long enough for a sanitizer build on two busy cores.
// A wait ends as soon as its condition holds; the deadline only bounds a failure.
inline constexpr std::chrono::milliseconds kWait = std::chrono::seconds(20);

// Polls `done` about every 50 ms until it holds; false when `timeout` passes. For whatever an
// end-to-end test must wait for besides the screen: a file's bytes, a process's state, a log.
bool eventually(const std::function<bool()>& done, std::chrono::milliseconds timeout = kWait);

// Whether a tmux client can be run.
bool tmux_available();
// Whether the tests run under CI: the variable CI is set to anything but "", "0" or "false".
// There a missing tmux fails the end-to-end tests instead of skipping them.
bool under_ci();

// In a test or a fixture's SetUp: skips the test when tmux cannot be run, or fails it under CI.
#define E2E_REQUIRE_TMUX()                                                          \
  do {                                                                              \
    if (!::e2e::tmux_available()) {                                                 \
      if (::e2e::under_ci()) FAIL() << "tmux is not installed (required under CI)"; \
      GTEST_SKIP() << "tmux is not installed";                                      \
    }                                                                               \
  } while (0)

// The size of a session's window.
struct PaneSize {
  int cols = kCols, rows = kRows;
};

class TmuxSession {
 public:
  // Starts `argv` (argv[0] a path or a name along PATH) in `cwd` with `env` added to the
  // environment. The pane stays after the program ends so that its last screen and exit
  // status can be read.
  TmuxSession(const std::vector<std::string>& argv, const Env& env = {},
              const std::string& cwd = "", PaneSize size = {});
  ~TmuxSession();
  TmuxSession(const TmuxSession&) = delete;
  TmuxSession& operator=(const TmuxSession&) = delete;

  // Empty when the session started; otherwise what went wrong.
  const std::string& error() const { return error_; }
  bool started() const { return error_.empty(); }

  // tmux key names, each sent as one key: "Enter", "Escape", "M-x", "F1", "Down", "y".
  void send_keys(const std::vector<std::string>& keys);
  // UTF-8 text typed literally, character by character.
  void type(const std::string& text);
  // Resizes the window, as a sysop dragging the terminal's corner.
  void resize(int cols, int rows);

  // The top-left 80x25 as code-page-437 text and PC attributes.
  Captured capture() const;
  // The pane's rows as UTF-8 text (at least 25), trailing blanks removed.
  std::vector<std::string> screen() const;
  // The screen's text with lines that the terminal wrapped joined again, rows separated by
  // "\n": for finding a text wherever it wrapped.
  std::string text() const;
  // The screen with row numbers, for failure messages.
  std::string dump() const;

  // Polls the screen until the UTF-8 `text` appears in text(); false when `timeout` passes.
  bool wait_for(const std::string& text, std::chrono::milliseconds timeout = kWait);
  // Polls until `text` is gone from the screen.
  bool wait_gone(const std::string& text, std::chrono::milliseconds timeout = kWait);
  // Polls until the program has ended; its exit status, or nullopt when `timeout` passes.
  // Until then the program's shell holds the pane, so that tmux reads all the program
  // wrote; then it lets the pane die. Texts a test expects still go through wait_for.
  std::optional<int> wait_exit(std::chrono::milliseconds timeout = kWait);
  // Whether the program is still running.
  bool alive() const;
  // A tmux format of the pane ("#{alternate_on}", "#{mouse_any_flag}", "#{cursor_flag}"):
  // the state the program has left the terminal in.
  std::string pane_format(const std::string& format) const;

  // The screen once it has stayed the same outside `ignore` for a fifth of a second (a window
  // whose first text has appeared may still be being drawn), or the last capture after
  // `timeout`.
  Captured settled(const std::vector<Span>& ignore = {kClock},
                   std::chrono::milliseconds timeout = kWait) const;
  // Polls until the screen is `before` again, text and colours, outside `ignore`: "the screen
  // came back as it was" after a window closed. On failure, the rows that differ.
  ::testing::AssertionResult wait_restored(const Captured& before,
                                           const std::vector<Span>& ignore = {kClock},
                                           std::chrono::milliseconds timeout = kWait) const;

 private:
  // The program's exit status once it has ended, from the file its shell writes.
  std::optional<int> exit_status() const;
  // Whether tmux has marked the pane dead (or the session is gone).
  bool pane_dead() const;
  // Runs the tmux client on this session's server; its exit status and output.
  std::pair<int, std::string> tmux(const std::vector<std::string>& args) const;

  std::string dir_;  // private directory: the server's socket, config and exit status
  std::string socket_;
  std::string error_;
};

// The cells `col` to `col + len - 1` of a captured UTF-8 line (one code point per cell),
// blank-padded: for checking what stands in given columns.
std::string columns(const std::string& line, size_t col, size_t len);

}  // namespace e2e
