// The tmux session: one private server per session (its own socket and config in a temporary
// directory), driven through the tmux client with argument vectors.
#include "tmux/session.h"

#include <stdlib.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string_view>
#include <thread>

#include "dos/cp437.h"
#include "tmux/process.h"

namespace fs = std::filesystem;

namespace e2e {

namespace {

constexpr const char* kSession = "orv";
constexpr auto kPoll = std::chrono::milliseconds(50);

std::string rtrim(std::string s) {
  while (!s.empty() && (s.back() == ' ' || s.back() == '\r')) s.pop_back();
  return s;
}

// How long the screen must stay the same to count as settled.
constexpr auto kSettle = std::chrono::milliseconds(200);

}  // namespace

bool eventually(const std::function<bool()>& done, std::chrono::milliseconds timeout) {
  const auto end = std::chrono::steady_clock::now() + timeout;
  for (;;) {
    if (done()) return true;
    if (std::chrono::steady_clock::now() >= end) return false;
    std::this_thread::sleep_for(kPoll);
  }
}

bool tmux_available() { return run_program({"tmux", "-V"}).status == 0; }

bool under_ci() {
  const char* ci = std::getenv("CI");
  if (ci == nullptr) return false;
  const std::string_view v = ci;
  return !v.empty() && v != "0" && v != "false";
}

TmuxSession::TmuxSession(const std::vector<std::string>& argv, const Env& env,
                         const std::string& cwd, PaneSize size) {
  std::string tmpl = (fs::temp_directory_path() / "orv-e2e-XXXXXX").string();
  if (!::mkdtemp(tmpl.data())) {
    error_ = "cannot make a directory for the tmux server";
    return;
  }
  dir_ = tmpl;
  socket_ = dir_ + "/tmux.sock";
  const std::string cols = std::to_string(size.cols), rows = std::to_string(size.rows);
  {
    std::ofstream conf(dir_ + "/tmux.conf");
    // No status line, so the pane has all its rows; keep the pane when the program ends.
    conf << "set -g status off\n"
            "set -g remain-on-exit on\n"
            "set -g default-size "
         << cols << "x" << rows
         << "\n"
            "set -g default-terminal tmux-256color\n"
            "set -g escape-time 0\n"
            "set -g history-limit 0\n";
  }
  // The environment goes through env(1): assignments and removals alike.
  std::vector<std::string> cmd = {"new-session", "-d", "-s", kSession, "-x", cols, "-y", rows};
  if (!cwd.empty()) {
    cmd.push_back("-c");
    cmd.push_back(cwd);
  }
  cmd.push_back("--");
  cmd.push_back("env");
  for (const auto& [name, value] : env) {
    if (value == kUnset) {
      cmd.push_back("-u");
      cmd.push_back(name);
    }
  }
  for (const auto& [name, value] : env)
    if (value != kUnset) cmd.push_back(name + "=" + value);
  cmd.push_back("ORV_E2E_STATUS=" + dir_ + "/exit.status");
  // The program runs under a small shell that writes its exit status to a file (tmux can
  // mark a pane dead before, or without, recording the status of its process) and then
  // holds the pane until wait_exit lets it go with one key: tmux drops what it has not yet
  // read from a pane whose process has ended, and a program's last output, written just
  // before it ends, would otherwise be lost now and then. The key is not echoed.
  cmd.push_back("/bin/sh");
  cmd.push_back("-c");
  cmd.push_back(
      "\"$@\"; echo $? > \"$ORV_E2E_STATUS\"; stty -echo 2>/dev/null; "
      "dd bs=1 count=1 >/dev/null 2>&1");
  cmd.push_back("sh");
  for (const auto& a : argv) cmd.push_back(a);
  if (tmux(cmd).first != 0) {
    std::ifstream err(dir_ + "/tmux.err");
    std::string line, text;
    while (std::getline(err, line)) text += line + " ";
    error_ = "tmux new-session failed: " + text;
  }
}

TmuxSession::~TmuxSession() {
  if (dir_.empty()) return;
  tmux({"kill-server"});
  std::error_code ec;
  fs::remove_all(dir_, ec);
}

std::pair<int, std::string> TmuxSession::tmux(const std::vector<std::string>& args) const {
  // -u: the pane's text comes back as UTF-8 whatever the tests' own locale.
  std::vector<std::string> argv = {"tmux", "-u", "-S", socket_, "-f", dir_ + "/tmux.conf"};
  argv.insert(argv.end(), args.begin(), args.end());
  ProcessResult r = run_program(argv, dir_ + "/tmux.err");
  return {r.status, std::move(r.out)};
}

void TmuxSession::send_keys(const std::vector<std::string>& keys) {
  for (const auto& k : keys) tmux({"send-keys", "-t", kSession, k});
}

void TmuxSession::type(const std::string& text) { tmux({"send-keys", "-t", kSession, "-l", text}); }

void TmuxSession::resize(int cols, int rows) {
  tmux({"resize-window", "-t", kSession, "-x", std::to_string(cols), "-y", std::to_string(rows)});
}

Captured TmuxSession::capture() const {
  return parse_capture(tmux({"capture-pane", "-p", "-e", "-N", "-t", kSession}).second);
}

std::vector<std::string> TmuxSession::screen() const {
  const std::string out = tmux({"capture-pane", "-p", "-t", kSession}).second;
  std::vector<std::string> lines;
  size_t start = 0;
  for (size_t at; (at = out.find('\n', start)) != std::string::npos; start = at + 1)
    lines.push_back(rtrim(out.substr(start, at - start)));
  if (start < out.size()) lines.push_back(rtrim(out.substr(start)));
  if (lines.size() < static_cast<size_t>(kRows)) lines.resize(kRows);
  return lines;
}

std::string TmuxSession::text() const {
  return tmux({"capture-pane", "-p", "-J", "-t", kSession}).second;
}

std::string TmuxSession::dump() const {
  std::string s;
  int row = 0;
  for (const auto& l : screen()) {
    char num[16];
    std::snprintf(num, sizeof num, "%2d|", row++);
    s += num + l + "\n";
  }
  return s;
}

bool TmuxSession::wait_for(const std::string& want, std::chrono::milliseconds timeout) {
  return eventually([&] { return text().find(want) != std::string::npos; }, timeout);
}

bool TmuxSession::wait_gone(const std::string& gone, std::chrono::milliseconds timeout) {
  return eventually([&] { return text().find(gone) == std::string::npos; }, timeout);
}

std::optional<int> TmuxSession::exit_status() const {
  std::ifstream f(dir_ + "/exit.status");
  int s = -1;
  if (f >> s) return s;
  return std::nullopt;
}

bool TmuxSession::pane_dead() const {
  const auto [status, out] = tmux({"display-message", "-p", "-t", kSession, "#{pane_dead}"});
  return status != 0 || out.rfind("1", 0) == 0;
}

std::optional<int> TmuxSession::wait_exit(std::chrono::milliseconds timeout) {
  const auto end = std::chrono::steady_clock::now() + timeout;
  std::optional<int> status;
  if (!eventually([&] { return (status = exit_status()).has_value(); }, timeout))
    return std::nullopt;
  // The program has ended and all it wrote is in the pane's terminal, which tmux reads on
  // while the pane lives: now the holding shell may go ("Pane is dead" then shows).
  tmux({"send-keys", "-t", kSession, "C-j"});
  eventually(
      [&] { return pane_dead(); },
      std::chrono::duration_cast<std::chrono::milliseconds>(std::max(
          end - std::chrono::steady_clock::now(), std::chrono::steady_clock::duration(kPoll))));
  return status;
}

std::string TmuxSession::pane_format(const std::string& format) const {
  std::string out = tmux({"display-message", "-p", "-t", kSession, format}).second;
  while (!out.empty() && (out.back() == '\n' || out.back() == '\r')) out.pop_back();
  return out;
}

bool TmuxSession::alive() const { return !exit_status() && !pane_dead(); }

Captured TmuxSession::settled(const std::vector<Span>& ignore,
                              std::chrono::milliseconds timeout) const {
  Captured last = capture();
  auto same_since = std::chrono::steady_clock::now();
  eventually(
      [&] {
        Captured now = capture();
        const auto at = std::chrono::steady_clock::now();
        if (!differences(now, last, ignore).empty()) same_since = at;
        last = std::move(now);
        return at - same_since >= kSettle;
      },
      timeout);
  return last;
}

::testing::AssertionResult TmuxSession::wait_restored(const Captured& before,
                                                      const std::vector<Span>& ignore,
                                                      std::chrono::milliseconds timeout) const {
  Captured now;
  if (eventually(
          [&] {
            now = capture();
            return differences(before, now, ignore).empty();
          },
          timeout))
    return ::testing::AssertionSuccess();
  auto r = ::testing::AssertionFailure() << "the screen did not come back as it was:\n";
  int last_row = -1, reported = 0;
  for (const At& at : differences(before, now, ignore)) {
    if (at.row == last_row) continue;
    last_row = at.row;
    if (reported++ == 8) {
      r << "...\n";
      break;
    }
    char attrs[64];
    const auto row = static_cast<size_t>(at.row), col = static_cast<size_t>(at.col);
    std::snprintf(attrs, sizeof attrs, " (column %d: attribute %02X, now %02X)", at.col,
                  before.attr[row][col], now.attr[row][col]);
    r << at.row << " was: " << dos::cp437_to_utf8(before.row_trimmed(at.row)) << "\n"
      << at.row << " now: " << dos::cp437_to_utf8(now.row_trimmed(at.row)) << attrs << "\n";
  }
  return r;
}

std::string columns(const std::string& line, size_t col, size_t len) {
  // Walk UTF-8 sequences: each lead byte starts one screen cell.
  std::string out;
  size_t cell = 0;
  for (size_t i = 0; i < line.size();) {
    const size_t n = utf8_length(static_cast<unsigned char>(line[i]));
    if (cell >= col && cell < col + len) out += line.substr(i, n);
    ++cell;
    i += n;
  }
  while (cell < col + len) {
    if (cell >= col) out += ' ';
    ++cell;
  }
  return out;
}

}  // namespace e2e
