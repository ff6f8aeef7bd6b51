// The tmux harness: one private tmux server per session (its own socket and config in a
// temporary directory), driven through the tmux client with argument vectors.
#include "tmux.h"

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <thread>

namespace fs = std::filesystem;

namespace e2e {

namespace {

// Runs a program inside a detached tmux pane and lets a test type into it and read its screen.
// Every tmux operation goes through TmuxSession::tmux(), which adds the session's socket and
// config and starts a fresh client process with run(). The constructor writes the config, builds
// one long new-session command and leaves any failure in error_, so callers check error() before
// they use the session. The wait functions poll by capturing the pane or asking tmux for its state
// again and again; nothing is cached between calls.
constexpr const char* kSession = "orv";
constexpr auto kPoll = std::chrono::milliseconds(50);

// Runs argv, waits for it, returns its exit status and standard output. Standard error goes
// to `err_file` when given, else to /dev/null.
std::pair<int, std::string> run(const std::vector<std::string>& argv,
                                const std::string& err_file = "") {
  // The pipe is read to its end before waitpid: a child with more output than the pipe holds would
  // otherwise block in write while the parent waits for it. The status is -1 when pipe or fork
  // fails or a signal ended the child.
  int fds[2];
  if (pipe(fds) != 0) return {-1, ""};
  pid_t pid = fork();
  if (pid < 0) {
    close(fds[0]);
    close(fds[1]);
    return {-1, ""};
  }
  if (pid == 0) {
    dup2(fds[1], 1);
    close(fds[0]);
    close(fds[1]);
    int err = err_file.empty() ? open("/dev/null", O_WRONLY)
                               : open(err_file.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    if (err >= 0) dup2(err, 2);
    int in = open("/dev/null", O_RDONLY);
    if (in >= 0) dup2(in, 0);
    unsetenv("TMUX");  // also when the tests themselves run inside tmux
    std::vector<char*> args;
    // execvp wants writable char pointers; args points into these strings, so the copy has to live
    // until the exec.
    std::vector<std::string> copy = argv;
    for (auto& a : copy) args.push_back(a.data());
    args.push_back(nullptr);
    execvp(args[0], args.data());
    // Reached only when execvp fails. _exit skips the exit handlers and stdio buffers inherited
    // from the test process, and 127 makes tmux_available() false when there is no tmux.
    _exit(127);
  }
  // Without this the parent would hold a write end itself, and read would never report end of
  // file.
  close(fds[1]);
  std::string out;
  char buf[4096];
  for (ssize_t n; (n = read(fds[0], buf, sizeof buf)) != 0;) {
    if (n < 0) {
      if (errno == EINTR) continue;
      break;
    }
    out.append(buf, size_t(n));
  }
  close(fds[0]);
  int status = 0;
  while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
  }
  return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, out};
}

std::string rtrim(std::string s) {
  while (!s.empty() && (s.back() == ' ' || s.back() == '\r')) s.pop_back();
  return s;
}

}  // namespace

bool tmux_available() { return run({"tmux", "-V"}).first == 0; }

TmuxSession::TmuxSession(const std::vector<std::string>& argv, const Env& env,
                         const std::string& cwd) {
  std::string tmpl = (fs::temp_directory_path() / "orv-e2e-XXXXXX").string();
  if (!mkdtemp(tmpl.data())) {
    error_ = "cannot make a directory for the tmux server";
    return;
  }
  dir_ = tmpl;
  socket_ = dir_ + "/tmux.sock";
  {
    // The inner block closes the stream, so the settings are on disk before tmux reads them.
    std::ofstream conf(dir_ + "/tmux.conf");
    // No status line, so the pane has all 25 rows; keep the pane when the program ends.
    conf << "set -g status off\n"
            "set -g remain-on-exit on\n"
            "set -g default-size 80x25\n"
            "set -g default-terminal tmux-256color\n"
            "set -g escape-time 0\n"
            "set -g history-limit 0\n";
  }
  // The environment goes through env(1): assignments and removals alike.
  std::vector<std::string> cmd = {"new-session", "-d", "-s", kSession, "-x", "80", "-y", "25"};
  if (!cwd.empty()) {
    cmd.push_back("-c");
    cmd.push_back(cwd);
  }
  cmd.push_back("--");
  cmd.push_back("env");
  // Removals come in a loop of their own, before the assignments: env stops taking options at the
  // first NAME=VALUE, and a later -u would be run as the program.
  for (const auto& [name, value] : env) {
    if (value == kUnset) {
      cmd.push_back("-u");
      cmd.push_back(name);
    }
  }
  for (const auto& [name, value] : env)
    if (value != kUnset) cmd.push_back(name + "=" + value);
  cmd.push_back("ORV_E2E_STATUS=" + dir_ + "/exit.status");
  // The program runs under a small shell that writes its exit status to a file: tmux can
  // mark a pane dead before (or without) recording the status of its process.
  cmd.push_back("/bin/sh");
  cmd.push_back("-c");
  cmd.push_back("\"$@\"; echo $? > \"$ORV_E2E_STATUS\"");
  // This becomes $0 of the small shell, so argv starts at $1 and "$@" passes each argument on
  // unsplit, blanks included.
  cmd.push_back("sh");
  for (const auto& a : argv) cmd.push_back(a);
  Result r = tmux(cmd);
  if (r.status != 0) {
    // Each tmux() call truncates tmux.err, so the message has to be read before the next call.
    std::ifstream err(dir_ + "/tmux.err");
    std::string line, text;
    while (std::getline(err, line)) text += line + " ";
    error_ = "tmux new-session failed: " + text;
  }
}

TmuxSession::~TmuxSession() {
  // Empty only when mkdtemp failed, and then no server was started. After a failed new-session
  // dir_ is set and the cleanup still runs.
  if (dir_.empty()) return;
  tmux({"kill-server"});
  // With an error_code remove_all reports failure there instead of throwing out of the destructor.
  std::error_code ec;
  fs::remove_all(dir_, ec);
}

TmuxSession::Result TmuxSession::tmux(const std::vector<std::string>& args) const {
  std::vector<std::string> argv = {"tmux", "-S", socket_, "-f", dir_ + "/tmux.conf"};
  argv.insert(argv.end(), args.begin(), args.end());
  auto [status, out] = run(argv, dir_ + "/tmux.err");
  return {status, out};
}

void TmuxSession::send_keys(const std::vector<std::string>& keys) {
  for (const auto& k : keys) tmux({"send-keys", "-t", kSession, k});
}

// With -l tmux takes the text as characters; without it a text such as "Enter" would be sent as
// that key.
void TmuxSession::type(const std::string& text) { tmux({"send-keys", "-t", kSession, "-l", text}); }

std::vector<std::string> TmuxSession::screen() const {
  Result r = tmux({"capture-pane", "-p", "-t", kSession});
  std::vector<std::string> lines;
  size_t start = 0;
  for (size_t at; (at = r.out.find('\n', start)) != std::string::npos; start = at + 1)
    lines.push_back(rtrim(r.out.substr(start, at - start)));
  if (start < r.out.size()) lines.push_back(rtrim(r.out.substr(start)));
  // Exactly 25 entries come back even when the capture fails, so callers may index any of rows 0
  // to 24.
  lines.resize(25);
  return lines;
}

std::string TmuxSession::text() const {
  return tmux({"capture-pane", "-p", "-J", "-t", kSession}).out;
}

std::string TmuxSession::dump() const {
  std::string s;
  int row = 0;
  for (const auto& l : screen()) {
    char num[16];
    snprintf(num, sizeof num, "%2d|", row++);
    s += num + l + "\n";
  }
  return s;
}

bool TmuxSession::wait_for(const std::string& text, std::chrono::milliseconds timeout) {
  const auto end = std::chrono::steady_clock::now() + timeout;
  for (;;) {
    // The screen is checked before the clock, so even a zero timeout gets one look.
    if (this->text().find(text) != std::string::npos) return true;
    if (std::chrono::steady_clock::now() >= end) return false;
    std::this_thread::sleep_for(kPoll);
  }
}

bool TmuxSession::wait_gone(const std::string& text, std::chrono::milliseconds timeout) {
  const auto end = std::chrono::steady_clock::now() + timeout;
  for (;;) {
    if (this->text().find(text) == std::string::npos) return true;
    if (std::chrono::steady_clock::now() >= end) return false;
    std::this_thread::sleep_for(kPoll);
  }
}

std::optional<int> TmuxSession::wait_exit(std::chrono::milliseconds timeout) {
  const auto end = std::chrono::steady_clock::now() + timeout;
  for (;;) {
    Result r = tmux({"display-message", "-p", "-t", kSession, "#{pane_dead}"});
    // A prefix test: the client prints "1" and a newline for a dead pane.
    if (r.status == 0 && r.out.rfind("1", 0) == 0) {
      std::ifstream f(dir_ + "/exit.status");
      int status = -1;
      // A file that is missing or still empty fails the extraction, and polling goes on until the
      // deadline.
      if (f >> status) return status;
    }
    if (std::chrono::steady_clock::now() >= end) return std::nullopt;
    std::this_thread::sleep_for(kPoll);
  }
}

// Example: in "│ Users" the bar takes three bytes but one cell, so col 2 and len 5 give "Users".
std::string columns(const std::string& line, size_t col, size_t len) {
  // Walk UTF-8 sequences: each lead byte starts one screen cell.
  std::string out;
  size_t cell = 0;
  for (size_t i = 0; i < line.size();) {
    size_t n = 1;
    unsigned char c = static_cast<unsigned char>(line[i]);
    if (c >= 0xF0)
      n = 4;
    else if (c >= 0xE0)
      n = 3;
    else if (c >= 0xC0)
      n = 2;
    if (cell >= col && cell < col + len) out += line.substr(i, n);
    ++cell;
    i += n;
  }
  // A line that ends early is filled up: "ab" with col 1 and len 3 gives "b" and two blanks. Cells
  // before col are counted but add nothing, so the result always covers len cells.
  while (cell < col + len) {
    if (cell >= col) out += ' ';
    ++cell;
  }
  return out;
}

}  // namespace e2e
