// Bytes and time the curses backend spends on a highlight move, a one-cell change and a full
// redraw, each beside a plain write of the same text (UTF-8 glyphs, one colour change per
// attribute run) measured in the same run; and the CPU of a ten-second key wait.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <sys/mman.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "dos/cp437.h"
#include "kit/clock.h"
#include "kit/input.h"
#include "kit/screen.h"
#include "kit/session.h"
#include "term/curses.h"

namespace {

// Output to an in-memory file whose offset counts the bytes (ncurses writes to the file
// descriptor itself, so the count has to be taken there).
struct Counter {
  int fd = -1;
  size_t base = 0;
  size_t bytes() const { return static_cast<size_t>(::lseek(fd, 0, SEEK_CUR)) - base; }
};

FILE* counting_file(Counter* c) {
  c->fd = ::memfd_create("bench-term", 0);
  FILE* f = ::fdopen(c->fd, "w");
  return f;
}

struct Backend {
  Counter counter;
  FILE* out = nullptr;
  std::unique_ptr<term::CursesTerminal> term;
  Backend() {
    setenv("LINES", "25", 1);
    setenv("COLUMNS", "80", 1);
    out = counting_file(&counter);
    term::CursesOptions o;
    o.out = out;
    o.in_fd = ::open("/dev/null", O_RDONLY);
    o.term = "xterm-256color";
    o.mouse = false;
    o.signals = false;
    term = std::make_unique<term::CursesTerminal>(o);
  }
  ~Backend() {
    term.reset();
    std::fclose(out);
  }
};

// A menu-like screen: background shade, a bar, a pull-down with entries.
kit::Screen menu_screen(int highlighted) {
  kit::Screen s;
  s.fill(0, 0, 23, 79, 0xB1, 0x17);
  s.fill(0, 0, 0, 79, ' ', 0x13);
  s.fill(23, 0, 23, 79, ' ', 0x1F);
  for (int r = 1; r <= 12; ++r) {
    const uint8_t a = r == highlighted ? 0x71 : 0x1E;
    for (int c = 10; c < 40; ++c) s.put(r, c, static_cast<uint8_t>('A' + (r + c) % 26), a);
  }
  return s;
}

const std::string& glyph(uint8_t ch) {
  static const std::vector<std::string> table = [] {
    std::vector<std::string> t;
    for (int c = 0; c < 256; ++c)
      t.push_back(dos::cp437_to_utf8(std::string(1, static_cast<char>(c))));
    return t;
  }();
  return table[ch];
}

void add_sgr(std::string& out, uint8_t attr) {
  char sgr[32];
  std::snprintf(sgr, sizeof sgr, "\x1b[%d;%dm", 30 + (attr & 7), 40 + ((attr >> 4) & 7));
  out += sgr;
}

// The full-screen baseline: the screen's glyphs as UTF-8 with an SGR sequence at each
// attribute change.
std::string plain_text(const kit::Screen& s) {
  std::string out = "\x1b[H";
  int last = -1;
  for (int r = 0; r < kit::kRows; ++r) {
    for (int c = 0; c < kit::kCols; ++c) {
      const kit::Cell cell = s.get(r, c);
      if (cell.attr != last) {
        add_sgr(out, cell.attr);
        last = cell.attr;
      }
      out += glyph(cell.ch);
    }
    out += "\r\n";
  }
  return out;
}

// The baseline for a change: the cells of `to` that differ from `from`, a cursor move at the
// start of each run of them, an SGR sequence at each attribute change, the glyphs as UTF-8.
std::string plain_changes(const kit::Screen& from, const kit::Screen& to) {
  std::string out;
  int last_attr = -1, last_pos = -2;
  for (int i = 0; i < kit::kRows * kit::kCols; ++i) {
    const kit::Cell cell = to.cells()[i];
    if (cell == from.cells()[i]) continue;
    if (i != last_pos + 1) {
      char move[24];
      std::snprintf(move, sizeof move, "\x1b[%d;%dH", i / kit::kCols + 1, i % kit::kCols + 1);
      out += move;
    }
    if (cell.attr != last_attr) {
      add_sgr(out, cell.attr);
      last_attr = cell.attr;
    }
    out += glyph(cell.ch);
    last_pos = i;
  }
  return out;
}

// Writes each text in turn straight to a counting file; bytes per iteration.
void plain_writes(benchmark::State& state, const std::vector<std::string>& texts) {
  Counter counter;
  FILE* out = counting_file(&counter);
  size_t i = 0;
  for (auto _ : state) {
    const std::string& text = texts[i];
    i = (i + 1) % texts.size();
    if (::write(counter.fd, text.data(), text.size()) != static_cast<ssize_t>(text.size())) {
      state.SkipWithError("write");
      break;
    }
  }
  state.counters["bytes"] =
      benchmark::Counter(static_cast<double>(counter.bytes()), benchmark::Counter::kAvgIterations);
  std::fclose(out);
}

// The cell the one-cell change writes, with the letter it gets.
kit::Screen with_cell(const kit::Screen& base, uint8_t ch) {
  kit::Screen s = base;
  s.put(12, 40, ch, 0x1F);
  return s;
}

void BM_HighlightMove(benchmark::State& state) {
  Backend b;
  const kit::Screen a = menu_screen(3), c = menu_screen(4);
  b.term->present(a);
  std::fflush(b.out);
  const size_t start = b.counter.bytes();
  bool flip = false;
  for (auto _ : state) {
    b.term->present(flip ? a : c);
    flip = !flip;
  }
  std::fflush(b.out);
  state.counters["bytes"] = benchmark::Counter(static_cast<double>(b.counter.bytes() - start),
                                               benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_HighlightMove);

// Baseline: the highlight's changed cells written plainly, one way and back in turn.
void BM_BaselineHighlightWrite(benchmark::State& state) {
  const kit::Screen a = menu_screen(3), c = menu_screen(4);
  plain_writes(state, {plain_changes(a, c), plain_changes(c, a)});
}
BENCHMARK(BM_BaselineHighlightWrite);

void BM_OneCellChange(benchmark::State& state) {
  Backend b;
  kit::Screen s = menu_screen(3);
  b.term->present(s);
  std::fflush(b.out);
  const size_t start = b.counter.bytes();
  uint8_t ch = 'a';
  for (auto _ : state) {
    s = with_cell(s, ch);
    ch = ch == 'z' ? 'a' : ch + 1;
    b.term->present(s);
  }
  std::fflush(b.out);
  state.counters["bytes"] = benchmark::Counter(static_cast<double>(b.counter.bytes() - start),
                                               benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_OneCellChange);

// Baseline: the one cell written plainly with a cursor move to it, the same letters in turn.
void BM_BaselineOneCellWrite(benchmark::State& state) {
  const kit::Screen base = menu_screen(3);
  std::vector<std::string> texts;
  kit::Screen shown = base;
  for (uint8_t ch = 'a'; ch <= 'z'; ++ch) {
    const kit::Screen next = with_cell(base, ch);
    texts.push_back(plain_changes(shown, next));
    shown = next;
  }
  plain_writes(state, texts);
}
BENCHMARK(BM_BaselineOneCellWrite);

void BM_FullRedraw(benchmark::State& state) {
  Backend b;
  const kit::Screen s = menu_screen(3);
  b.term->present(s);
  std::fflush(b.out);
  const size_t start = b.counter.bytes();
  for (auto _ : state) {
    b.term->handle_resize();  // forgets what the terminal shows: everything is sent again
  }
  std::fflush(b.out);
  state.counters["bytes"] = benchmark::Counter(static_cast<double>(b.counter.bytes() - start),
                                               benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_FullRedraw);

// Baseline: the whole screen made into text and written plainly.
void BM_BaselineFullWrite(benchmark::State& state) {
  Counter counter;
  FILE* out = counting_file(&counter);
  const kit::Screen s = menu_screen(3);
  for (auto _ : state) {
    const std::string text = plain_text(s);
    if (::write(counter.fd, text.data(), text.size()) != static_cast<ssize_t>(text.size())) {
      state.SkipWithError("write");
      break;
    }
  }
  state.counters["bytes"] =
      benchmark::Counter(static_cast<double>(counter.bytes()), benchmark::Counter::kAvgIterations);
  std::fclose(out);
}
BENCHMARK(BM_BaselineFullWrite);

// A key wait of 182 ticks with nothing typed: the real time is ten seconds, the CPU time
// should be close to nothing (the wait blocks; the idle hook runs once a second).
void BM_IdleKeyWait(benchmark::State& state) {
  int fds[2];
  if (::pipe(fds) != 0) {
    state.SkipWithError("pipe");
    return;
  }
  term::CursesOptions o;
  kit::SystemClock clock;
  // Input from a pipe nobody writes to.
  Counter counter;
  FILE* out = counting_file(&counter);
  o.out = out;
  o.in_fd = fds[0];
  o.term = "xterm-256color";
  o.mouse = false;
  o.signals = false;
  term::CursesTerminal t(o);
  kit::Session session(t, clock);
  int idle_runs = 0;
  session.idle_hook = [&] { ++idle_runs; };
  for (auto _ : state) benchmark::DoNotOptimize(kit::wait_key(182));
  state.counters["idle_hook_runs"] = idle_runs;
  ::close(fds[1]);
  ::close(fds[0]);
  std::fclose(out);
}
BENCHMARK(BM_IdleKeyWait)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
