// End-to-end harness: runs a program in a detached tmux session of 80x25 on a private
// server, sends it keys and reads its screen (rows 0-24, as tmux capture-pane shows them).
// A session is killed, and its server with it, when the object goes out of scope. When the
// program has ended, tmux writes its "Pane is dead" line on the bottom row, which scrolls the
// last screen up by one row.
#pragma once
#include <chrono>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace e2e {

using Env = std::vector<std::pair<std::string, std::string>>;

// Whether a tmux client can be run.
bool tmux_available();

class TmuxSession {
 public:
  // Starts `argv` (argv[0] a path or a name along PATH) in `cwd` with `env` added to the
  // environment; a variable with the value "\x01unset" is removed instead. The pane stays
  // after the program ends so that its last screen and exit status can be read.
  TmuxSession(const std::vector<std::string>& argv, const Env& env = {},
              const std::string& cwd = "");
  ~TmuxSession();
  TmuxSession(const TmuxSession&) = delete;
  TmuxSession& operator=(const TmuxSession&) = delete;

  // Empty when the session started; otherwise what went wrong.
  const std::string& error() const { return error_; }

  // tmux key names, each sent as one key: "Enter", "Escape", "M-x", "F1", "Down", "y".
  void send_keys(const std::vector<std::string>& keys);
  // Text typed literally, character by character.
  void type(const std::string& text);

  // The screen: 25 lines of text, trailing blanks removed.
  std::vector<std::string> screen() const;
  // The screen's text with lines that the terminal wrapped joined again, rows separated by
  // "\n": for finding a text wherever it wrapped.
  std::string text() const;
  // The screen with row numbers, for failure messages.
  std::string dump() const;

  // Polls the screen until `text` appears in text(); false when `timeout` passes first.
  bool wait_for(const std::string& text,
                std::chrono::milliseconds timeout = std::chrono::seconds(10));
  // Polls until `text` is gone from the screen.
  bool wait_gone(const std::string& text,
                 std::chrono::milliseconds timeout = std::chrono::seconds(10));
  // Polls until the program has ended; its exit status, or nullopt when `timeout` passes.
  std::optional<int> wait_exit(std::chrono::milliseconds timeout = std::chrono::seconds(10));

 private:
  struct Result {
    int status = -1;
    std::string out;
  };
  Result tmux(const std::vector<std::string>& args) const;

  std::string dir_;  // private directory: the server's socket and config
  std::string socket_;
  std::string error_;
};

// The cells `col` to `col + len - 1` of a captured line (UTF-8, one code point per cell),
// blank-padded: for checking what stands in given columns.
std::string columns(const std::string& line, size_t col, size_t len);

inline constexpr const char* kUnset = "\x01unset";

}  // namespace e2e
