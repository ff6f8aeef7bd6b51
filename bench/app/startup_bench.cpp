// Start-up benchmarks, each program run in a pseudo-terminal of 80x25 and timed the same
// way, from its spawn to its first screen on the pty (its end and reaping are not timed):
//   BM_BaselineCurses  a trivial ncurses program until its one screen is drawn
//   BM_OrvToTitle      ORV on a fresh demo board until its title window is drawn
//   BM_OrvToMenu       ORV on a fresh demo board until the main menu bar is drawn (the title
//                      window is dismissed with a key as soon as it shows), then Alt-X, Y
// Reported: wall time per start, and peak resident memory (counter peak_rss_kb) of the whole
// run: the baseline's, ORV's at its title (it is ended there) or at the menu.
// The board lives in a temporary directory made for the benchmark and removed after it.
#include <benchmark/benchmark.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "bench_dir.h"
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

// Reads the child's output until `marker` has been seen; false when the child closed the
// pty or `limit_ms` went by.
bool read_until(int fd, std::string& seen, const std::string& marker, int limit_ms = 10000) {
  char buf[4096];
  auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(limit_ms);
  while (seen.find(marker) == std::string::npos) {
    if (std::chrono::steady_clock::now() > deadline) return false;
    pollfd p{fd, POLLIN, 0};
    auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
        deadline - std::chrono::steady_clock::now());
    if (poll(&p, 1, static_cast<int>(std::max<long>(1, std::min<long>(100, left.count())))) <= 0)
      continue;
    ssize_t n = read(fd, buf, sizeof buf);
    if (n <= 0) return false;
    seen.append(buf, static_cast<size_t>(n));
  }
  return true;
}

// Waits for the child to end, reading what it still writes so that it never blocks on a
// full pty; a child still running after ten seconds is killed. Its peak RSS in kB.
long finish(Child& c) {
  char buf[4096];
  int status = 0;
  rusage ru{};
  auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (wait4(c.pid, &status, WNOHANG, &ru) == 0) {
    if (std::chrono::steady_clock::now() > deadline) {
      kill(c.pid, SIGKILL);
      wait4(c.pid, &status, 0, &ru);
      break;
    }
    pollfd p{c.fd, POLLIN, 0};
    if (poll(&p, 1, 50) > 0 && read(c.fd, buf, sizeof buf) <= 0) usleep(10000);
  }
  close(c.fd);
  return ru.ru_maxrss;
}

// A demo board in a directory of its own, removed when it goes.
struct BenchBoard {
  BenchDir tmp;
  std::filesystem::path dir{tmp.path()};
  hosttree::Board board{hosttree::make_board(dir / "board")};
};

void BM_BaselineCurses(benchmark::State& state) {
  long rss = 0;
  for (auto _ : state) {
    Child c = start(BASELINE_EXE, {});
    std::string seen;
    bool ok = read_until(c.fd, seen, "Exit");
    state.PauseTiming();
    rss = finish(c);
    state.ResumeTiming();
    if (!ok) {
      state.SkipWithError("baseline drew nothing");
      break;
    }
  }
  state.counters["peak_rss_kb"] = static_cast<double>(rss);
}

void BM_OrvToMenu(benchmark::State& state) {
  BenchBoard b;
  const hosttree::Board& board = b.board;
  long rss = 0;
  for (auto _ : state) {
    Child c = start(ORV_EXE, board.env());
    std::string seen;
    bool ok = read_until(c.fd, seen, "Any key to continue");
    // The title throws away keys typed ahead right after it is drawn: a sysop's key comes
    // later (the pause is not timed), and Enter is sent again until the menu bar shows.
    state.PauseTiming();
    usleep(5000);
    state.ResumeTiming();
    seen.clear();  // the title's banner holds the word too
    for (int tries = 0; ok && tries < 500; ++tries) {
      ok = write(c.fd, "\r", 1) == 1;
      if (ok && read_until(c.fd, seen, "ulletins", 20)) break;
    }
    ok = ok && seen.find("ulletins") != std::string::npos;
    state.PauseTiming();
    if (ok && write(c.fd, "\x1bx", 2) == 2 && read_until(c.fd, seen, "Quit Orvane"))
      ok = write(c.fd, "y", 1) == 1;
    rss = finish(c);
    state.ResumeTiming();
    if (!ok) {
      state.SkipWithError("ORV did not reach the main menu");
      break;
    }
  }
  state.counters["peak_rss_kb"] = static_cast<double>(rss);
}

// ORV until its title window is drawn (everything of the start-up but the sysop's key), then
// ended: the start-up's own cost without the title's wait for a key.
void BM_OrvToTitle(benchmark::State& state) {
  BenchBoard b;
  const hosttree::Board& board = b.board;
  long rss = 0;
  for (auto _ : state) {
    Child c = start(ORV_EXE, board.env());
    std::string seen;
    bool ok = read_until(c.fd, seen, "Any key to continue");
    state.PauseTiming();
    kill(c.pid, SIGTERM);
    rss = finish(c);
    state.ResumeTiming();
    if (!ok) {
      state.SkipWithError("ORV did not show its title");
      break;
    }
  }
  state.counters["peak_rss_kb"] = static_cast<double>(rss);
}

BENCHMARK(BM_BaselineCurses)->Unit(benchmark::kMillisecond)->Iterations(20);
BENCHMARK(BM_OrvToTitle)->Unit(benchmark::kMillisecond)->Iterations(20);
BENCHMARK(BM_OrvToMenu)->Unit(benchmark::kMillisecond)->Iterations(20);

}  // namespace

BENCHMARK_MAIN();
