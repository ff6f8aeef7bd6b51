// Runs a program in a private tmux server at 80x25, sends it keys and reads its screen back
// as code-page-437 text and PC attributes (from capture-pane -e), so that end-to-end tests
// can check what the real terminal shows. Rows and columns from 0.
#pragma once
#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace tmux_test {

struct Captured {
  std::array<std::string, 25> text;              // cp437, 80 bytes a row
  std::array<std::array<uint8_t, 80>, 25> attr;  // PC attributes
  std::string row_trimmed(int row) const;
  bool contains(const std::string& cp437) const;
};

// Turns capture-pane -p -e -N output (UTF-8 with SGR sequences) into cells.
Captured parse_capture(const std::string& output);

// Runs a program without a shell and returns its standard output (its status in `status`,
// -1 when it did not run or exit). A program that leaves a daemon behind (tmux new-session)
// must be run with `capture` false: the daemon would keep the pipe open.
std::string run_program(const std::vector<std::string>& argv, int* status = nullptr,
                        bool capture = true);

class TmuxSession {
 public:
  // Whether tmux can be run here.
  static bool available();
  // Starts argv in a new session of its own server, 80x25.
  explicit TmuxSession(const std::vector<std::string>& argv);
  ~TmuxSession();
  TmuxSession(const TmuxSession&) = delete;
  TmuxSession& operator=(const TmuxSession&) = delete;

  bool started() const { return started_; }
  // Key names as tmux send-keys takes them ("F2", "Up", "M-x", "a").
  void send_keys(const std::vector<std::string>& names);
  // Literal UTF-8 text.
  void send_text(const std::string& utf8);
  Captured capture();
  // Resizes the window, as a sysop dragging the terminal's corner.
  void resize(int cols, int rows);
  // Captures until the screen holds the text, or gives up after about timeout_ms (the test
  // then fails on its own checks); returns the last capture.
  Captured wait_for(const std::string& cp437, int timeout_ms = 10000);
  // Whether the program is still running.
  bool alive();

 private:
  std::string run(const std::vector<std::string>& args, int* status = nullptr, bool capture = true);
  std::string socket_;
  bool started_ = false;
};

}  // namespace tmux_test
