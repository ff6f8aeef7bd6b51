// Start-up benchmarks, each program run in a pseudo-terminal of 80x25:
//   BM_BaselineCurses  a trivial ncurses program that draws one screen and exits
//   BM_OrvToMenu       ORV on a fresh demo board until the main menu bar is drawn (the title
//                      window is dismissed with a key as soon as it shows), then Alt-X, Y
// Reported: wall time per start, and peak resident memory (counter peak_rss_kb), of the
// whole run, which for ORV is its peak at the menu.
#include <benchmark/benchmark.h>
#include <pty.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <poll.h>
#include <string>

#include "hosttree.h"

namespace {

struct Child {
  pid_t pid = -1;
  int fd = -1;
};

Child start(const char* exe, const std::vector<std::pair<std::string, std::string>>& env) {
  winsize ws{};
  ws.ws_row = 25;
  ws.ws_col = 80;
  Child c;
  c.pid = forkpty(&c.fd, nullptr, nullptr, &ws);
  if (c.pid == 0) {
    for (auto& [k, v] : env) setenv(k.c_str(), v.c_str(), 1);
    setenv("TERM", "xterm-256color", 1);
    execl(exe, exe, static_cast<char*>(nullptr));
    _exit(127);
  }
  return c;
}

// Reads the child's output until `marker` has been seen (or the child closed the pty).
bool read_until(int fd, std::string& seen, const std::string& marker) {
  char buf[4096];
  while (seen.find(marker) == std::string::npos) {
    pollfd p{fd, POLLIN, 0};
    if (poll(&p, 1, 10000) <= 0) return false;
    ssize_t n = read(fd, buf, sizeof buf);
    if (n <= 0) return false;
    seen.append(buf, static_cast<size_t>(n));
  }
  return true;
}

long finish(Child& c) {
  // Drain what is left so the child never blocks on a full pty.
  char buf[4096];
  for (;;) {
    pollfd p{c.fd, POLLIN, 0};
    if (poll(&p, 1, 2000) <= 0) break;
    if (read(c.fd, buf, sizeof buf) <= 0) break;
  }
  int status = 0;
  rusage ru{};
  wait4(c.pid, &status, 0, &ru);
  close(c.fd);
  return ru.ru_maxrss;
}

void BM_BaselineCurses(benchmark::State& state) {
  long rss = 0;
  for (auto _ : state) {
    Child c = start(BASELINE_EXE, {});
    std::string seen;
    if (!read_until(c.fd, seen, "Exit")) state.SkipWithError("baseline drew nothing");
    rss = finish(c);
  }
  state.counters["peak_rss_kb"] = static_cast<double>(rss);
}

void BM_OrvToMenu(benchmark::State& state) {
  std::filesystem::path dir = std::filesystem::temp_directory_path() / "orv-bench-board";
  std::filesystem::remove_all(dir);
  hosttree::Board board = hosttree::make_board(dir);
  long rss = 0;
  for (auto _ : state) {
    Child c = start(ORV_EXE, board.env());
    std::string seen;
    bool ok = read_until(c.fd, seen, "Any key to continue");
    if (ok) {
      ssize_t w = write(c.fd, "\r", 1);
      ok = w == 1 && read_until(c.fd, seen, "Bulletins");
    }
    state.PauseTiming();
    if (!ok) state.SkipWithError("ORV did not reach the main menu");
    ssize_t w = write(c.fd, "\x1bx", 2);
    usleep(50000);
    w += write(c.fd, "y", 1);
    (void)w;
    rss = finish(c);
    state.ResumeTiming();
  }
  state.counters["peak_rss_kb"] = static_cast<double>(rss);
  std::filesystem::remove_all(dir);
}

BENCHMARK(BM_BaselineCurses)->Unit(benchmark::kMillisecond)->Iterations(20);
BENCHMARK(BM_OrvToMenu)->Unit(benchmark::kMillisecond)->Iterations(20);

}  // namespace

BENCHMARK_MAIN();
