// The tmux harness: a private server per session, commands run without a shell.
#include "tmux_harness.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <map>
#include <string_view>
#include <thread>

#include "dos/cp437.h"

// Drives tmux from a test and turns what its pane shows into cells of bytes and attributes. Every
// session method builds a tmux command line, which run() completes with the session's socket name
// and run_program() spawns and waits for. The constructor must have started the session before
// keys or captures mean anything, and the destructor ends the server. For a capture, the printed
// pane goes through parse_capture(), which carries one colour state across the whole output and
// looks each glyph up in a reverse code-page table.
extern char** environ;

namespace tmux_test {

// Runs a program, returns its standard output. A program that leaves a daemon behind (tmux
// new-session) must not have its output read: the daemon would keep the pipe open.
std::string run_program(const std::vector<std::string>& argv, int* status, bool capture) {
  int fds[2];
  if (::pipe(fds) != 0) return {};
  posix_spawn_file_actions_t fa;
  posix_spawn_file_actions_init(&fa);
  // With capture off, the child's output goes to /dev/null and both pipe ends are closed in it.
  // Nothing it leaves running can then hold the pipe, and the read loop below meets end of file at
  // once.
  if (capture) {
    posix_spawn_file_actions_adddup2(&fa, fds[1], 1);
  } else {
    posix_spawn_file_actions_addopen(&fa, 1, "/dev/null", O_WRONLY, 0);
  }
  posix_spawn_file_actions_addopen(&fa, 0, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_addclose(&fa, fds[0]);
  posix_spawn_file_actions_addclose(&fa, fds[1]);
  posix_spawn_file_actions_addopen(&fa, 2, "/dev/null", O_WRONLY, 0);
  std::vector<char*> args;
  for (const auto& a : argv) args.push_back(const_cast<char*>(a.c_str()));
  args.push_back(nullptr);
  pid_t pid = 0;
  const int rc = posix_spawnp(&pid, args[0], &fa, nullptr, args.data(), environ);
  // The parent must drop its own write end before reading, otherwise read() would never report end
  // of file.
  posix_spawn_file_actions_destroy(&fa);
  ::close(fds[1]);
  std::string out;
  if (rc == 0) {
    char buf[4096];
    // The output is drained before waitpid(): a child blocked on a full pipe would not exit, and
    // waiting first would deadlock.
    ssize_t n;
    while ((n = ::read(fds[0], buf, sizeof buf)) > 0) out.append(buf, static_cast<size_t>(n));
    int st = 0;
    ::waitpid(pid, &st, 0);
    // A child killed by a signal has no exit code and reports -1, like one that could not be
    // spawned.
    if (status) *status = WIFEXITED(st) ? WEXITSTATUS(st) : -1;
  } else if (status) {
    *status = -1;
  }
  ::close(fds[0]);
  return out;
}

namespace {

// tmux colour numbers (curses order: red = 1, blue = 4) to PC ones (blue = 1, red = 4).
constexpr uint8_t kCursesToPc[8] = {0, 4, 2, 6, 1, 5, 3, 7};

// The colour state built up by SGR sequences. Colours stay in terminal numbering, 8 and up being
// bright, until pc() converts them.
struct Sgr {
  int fg = -1, bg = -1;  // -1: default
  bool bold = false, blink = false, reverse = false;
  bool underline = false, hidden = false;  // the monochrome attributes 0x01 and 0x00
  // Packs the state into a PC attribute. For 1;33;44 the foreground 3 becomes 6, bold makes it 14,
  // the background 4 becomes 1, and the result is 0x1E. The order matters: underline keeps the
  // bright bit that bold set, hidden copies the background, and reverse swaps last, so plain
  // reverse gives 0x70. A bright background loses its brightness, since bit 7 means blink.
  uint8_t pc() const {
    int f = fg < 0 ? 7 : (kCursesToPc[fg & 7] | (fg & 8));
    int b = bg < 0 ? 0 : kCursesToPc[bg & 7];
    if (bold && f < 8) f |= 8;
    if (underline) f = (f & 8) | 1;
    if (hidden) f = b;
    if (reverse) std::swap(f, b);
    return static_cast<uint8_t>((blink ? 0x80 : 0) | (b & 7) << 4 | (f & 0x0F));
  }
};

// Applies one sequence's parameters from left to right, so a 0 in the middle clears what came
// before it and later ones still count. Codes not listed leave the state alone.
void apply_sgr(Sgr& s, const std::vector<int>& p) {
  if (p.empty()) {
    s = Sgr{};
    return;
  }
  for (size_t i = 0; i < p.size(); ++i) {
    const int v = p[i];
    if (v == 0)
      s = Sgr{};
    else if (v == 1)
      s.bold = true;
    else if (v == 4)
      s.underline = true;
    else if (v == 5)
      s.blink = true;
    else if (v == 7)
      s.reverse = true;
    else if (v == 8)
      s.hidden = true;
    else if (v == 24)
      s.underline = false;
    else if (v == 22)
      s.bold = false;
    else if (v == 25)
      s.blink = false;
    else if (v == 27)
      s.reverse = false;
    else if (v == 28)
      s.hidden = false;
    else if (v >= 30 && v <= 37)
      s.fg = v - 30;
    else if (v == 39)
      s.fg = -1;
    else if (v >= 40 && v <= 47)
      s.bg = v - 40;
    else if (v == 49)
      s.bg = -1;
    else if (v >= 90 && v <= 97)
      s.fg = v - 90 + 8;
    else if (v >= 100 && v <= 107)
      s.bg = v - 100 + 8;
    else if ((v == 38 || v == 48) && i + 2 < p.size() && p[i + 1] == 5) {
      (v == 38 ? s.fg : s.bg) = p[i + 2];
      // Skips the 5 and the colour index, which would otherwise be read as codes of their own, 5
      // as blink.
      i += 2;
    }
  }
}

// The code-page-437 byte a terminal glyph stands for (the backend draws byte b as
// cp437_glyph(b)), or '?'.
uint8_t byte_of_glyph(char32_t g) {
  static const std::map<char32_t, uint8_t> table = [] {
    std::map<char32_t, uint8_t> t;
    // Counting down lets the lowest byte win where several share a glyph. The blank is then pinned
    // to 0x20, which trimming and text searches rely on.
    for (int b = 255; b >= 0; --b)
      t[dos::cp437_glyph(static_cast<unsigned char>(b))] = static_cast<uint8_t>(b);
    t[U' '] = ' ';
    return t;
  }();
  auto it = table.find(g);
  return it == table.end() ? '?' : it->second;
}

// Takes one non-empty sequence and does not check its continuation bytes. The length decides how
// many lead bits count: E2 96 88 gives 2, 0x16 and 8, hence U+2588.
char32_t decode_utf8(std::string_view s) {
  const unsigned char c = static_cast<unsigned char>(s[0]);
  if (c < 0x80 || s.size() < 2) return c;
  char32_t v = s.size() == 2 ? (c & 0x1F) : s.size() == 3 ? (c & 0x0F) : (c & 0x07);
  for (size_t i = 1; i < s.size(); ++i) v = (v << 6) | (static_cast<unsigned char>(s[i]) & 0x3F);
  return v;
}

}  // namespace

std::string Captured::row_trimmed(int row) const {
  std::string t = text[row];
  while (!t.empty() && t.back() == ' ') t.pop_back();
  return t;
}

// Searches each row separately, so text that wraps onto the next row is not found. The argument is
// in code-page bytes, not UTF-8.
bool Captured::contains(const std::string& cp437) const {
  for (const auto& row : text)
    if (row.find(cp437) != std::string::npos) return true;
  return false;
}

Captured parse_capture(const std::string& output) {
  Captured cap;
  // Cells the output does not reach stay blanks in attribute 0x07.
  for (auto& row : cap.text) row.assign(80, ' ');
  for (auto& row : cap.attr) row.fill(0x07);
  // Declared outside the loop because a newline does not reset the colours.
  Sgr sgr;
  int row = 0, col = 0;
  size_t i = 0;
  while (i < output.size() && row < 25) {
    const unsigned char c = static_cast<unsigned char>(output[i]);
    if (c == '\n') {
      ++row;
      col = 0;
      ++i;
      continue;
    }
    if (c == 0x1B && i + 1 < output.size() && output[i + 1] == '[') {
      size_t j = i + 2;
      std::vector<int> params;
      std::string num;
      // Collects parameters up to the final byte, 0x40 to 0x7E. An empty one counts as 0, so "1;"
      // gives 1 and 0, while a bare ESC[m gives an empty list, which also resets.
      while (j < output.size() && !(output[j] >= 0x40 && output[j] <= 0x7E)) {
        if (output[j] == ';') {
          params.push_back(num.empty() ? 0 : std::atoi(num.c_str()));
          num.clear();
        } else {
          num.push_back(output[j]);
        }
        ++j;
      }
      if (!num.empty() || !params.empty())
        params.push_back(num.empty() ? 0 : std::atoi(num.c_str()));
      // Sequences with another final byte are skipped without taking a cell. If the output ends
      // inside one, i moves past the end and the loop stops.
      if (j < output.size() && output[j] == 'm') apply_sgr(sgr, params);
      i = j + 1;
      continue;
    }
    size_t len = 1;
    if (c >= 0xF0)
      len = 4;
    else if (c >= 0xE0)
      len = 3;
    else if (c >= 0xC0)
      len = 2;
    // Keeps a sequence cut off at the end of the output within bounds.
    len = std::min(len, output.size() - i);
    // Glyphs beyond column 80 are consumed but not stored, so a wider pane cannot spill into the
    // next row.
    if (col < 80) {
      cap.text[row][col] =
          static_cast<char>(byte_of_glyph(decode_utf8(std::string_view(output).substr(i, len))));
      cap.attr[row][col] = sgr.pc();
    }
    ++col;
    i += len;
  }
  return cap;
}

bool TmuxSession::available() {
  // Starting at -1 also covers run_program() returning before it has written a status.
  int status = -1;
  run_program({"tmux", "-V"}, &status);
  return status == 0;
}

TmuxSession::TmuxSession(const std::vector<std::string>& argv) {
  // Process id plus clock ticks keep apart the sockets of parallel test processes and of
  // successive sessions in one process.
  socket_ = "kit-test-" + std::to_string(::getpid()) + "-" +
            std::to_string(std::chrono::steady_clock::now().time_since_epoch().count());
  std::vector<std::string> args = {"new-session", "-d", "-x", "80", "-y", "25", "--"};
  args.insert(args.end(), argv.begin(), argv.end());
  int status = -1;
  // Capture is off because new-session leaves the server running in the background.
  run(args, &status, false);
  started_ = status == 0;
  // With remain-on-exit off the pane closes when its program ends, and the session with it, which
  // is what alive() detects.
  if (started_) run({"set-option", "-g", "remain-on-exit", "off"});
}

TmuxSession::~TmuxSession() { run({"kill-server"}); }

std::string TmuxSession::run(const std::vector<std::string>& args, int* status, bool capture) {
  // The empty configuration file keeps the user's own tmux settings out of the tests, and -u makes
  // tmux treat the terminal as UTF-8.
  std::vector<std::string> full = {"tmux", "-u", "-L", socket_, "-f", "/dev/null"};
  full.insert(full.end(), args.begin(), args.end());
  return run_program(full, status, capture);
}

void TmuxSession::send_keys(const std::vector<std::string>& names) {
  std::vector<std::string> args = {"send-keys", "-t", "0"};
  args.insert(args.end(), names.begin(), names.end());
  run(args);
}

// With -l tmux does not look up key names: "Up" is typed as two letters instead of moving the
// cursor.
void TmuxSession::send_text(const std::string& utf8) { run({"send-keys", "-t", "0", "-l", utf8}); }

void TmuxSession::resize(int cols, int rows) {
  run({"resize-window", "-t", "0", "-x", std::to_string(cols), "-y", std::to_string(rows)});
}

Captured TmuxSession::capture() {
  return parse_capture(run({"capture-pane", "-t", "0", "-p", "-e", "-N"}));
}

// Captures at least once, even with a zero timeout, then polls every 50 ms. The steady clock keeps
// the deadline independent of changes to the system time.
Captured TmuxSession::wait_for(const std::string& cp437, int timeout_ms) {
  const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeout_ms);
  Captured cap = capture();
  while (!cap.contains(cp437) && std::chrono::steady_clock::now() < end) {
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    cap = capture();
  }
  return cap;
}

bool TmuxSession::alive() {
  int status = -1;
  // No target is needed, as the private server holds just this session. Once it is gone, the
  // command fails.
  run({"has-session"}, &status);
  return status == 0;
}

}  // namespace tmux_test
