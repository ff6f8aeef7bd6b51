// The text-line picker over 20,000 lines, driven by a script of keys, its screens sent through
// the real ncurses backend into a pseudo-terminal (a thread reads its other end), the bytes
// counted as the backend writes them. Measured for the keys only (opening and closing the
// picker left out): the picker as it is (the backend sends the cells that changed), against,
// in the same run and with the same screens, a full page resent after every key: every cell
// of the picker's window written plainly (a cursor move per row, a colour change per attribute
// run, UTF-8 glyphs), and the window's rows resent whole by ncurses (told they were lost
// before each screen is sent). Counters: bytes_per_key, and the cells of the screen that
// changed with each key (changed_cells_per_key) with the bytes for each of them.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <pty.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <condition_variable>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "dos/cp437.h"
#include "kit/input.h"
#include "kit/session.h"
#include "kit/terminal.h"
#include "pktxt/orvpicktxt.h"
#include "term/curses.h"
// Last, and without its macros, so that its short names leave the kit's alone.
#define NCURSES_NOMACROS
#include <ncursesw/curses.h>

namespace {

// The window of the area list: rows 4 to 20, columns 4 to 75, border included.
constexpr int kSrow = 4, kScol = 4, kErow = 20, kEcol = 75;
constexpr int kKeys = 1000;

enum class Send {
  Changed,      // the backend as the program uses it: changed cells only
  WindowPlain,  // baseline: every cell of the picker's window, plainly written
  RowsAll,      // baseline: ncurses made to resend the window's rows whole
};

// A pseudo-terminal of 80x25 whose far end is read by a thread, so that the backend never
// waits on a full buffer, and counted there. To tell how many bytes have come so far, a NUL
// (which terminal output does not hold) is written after them and waited for.
class CountingPty {
 public:
  CountingPty() {
    winsize ws{};
    ws.ws_row = 25;
    ws.ws_col = 80;
    if (::openpty(&master_, &slave_, nullptr, nullptr, &ws) != 0) std::abort();
    termios t{};
    ::tcgetattr(slave_, &t);
    ::cfmakeraw(&t);
    ::tcsetattr(slave_, TCSANOW, &t);
    out = ::fdopen(::dup(slave_), "w");
    reader_ = std::thread([this] {
      char buf[4096];
      for (ssize_t n; (n = ::read(master_, buf, sizeof buf)) > 0;) {
        std::lock_guard<std::mutex> lock(m_);
        for (ssize_t i = 0; i < n; ++i)
          if (buf[i] == '\0')
            ++marks_seen_;
          else
            ++bytes_;
        seen_.notify_all();
      }
    });
  }
  ~CountingPty() {
    std::fclose(out);
    ::close(slave_);  // the reader sees the end
    reader_.join();
    ::close(master_);
  }
  // The bytes that came through so far (what was written to `out` flushed first).
  int64_t bytes() {
    std::fflush(out);
    if (::write(slave_, "", 1) != 1) std::abort();
    std::unique_lock<std::mutex> lock(m_);
    ++marks_sent_;
    seen_.wait(lock, [this] { return marks_seen_ == marks_sent_; });
    return bytes_;
  }
  FILE* out = nullptr;

 private:
  int master_ = -1, slave_ = -1;
  std::thread reader_;
  std::mutex m_;
  std::condition_variable seen_;
  int64_t bytes_ = 0, marks_sent_ = 0, marks_seen_ = 0;
};

// The picker's terminal: plays a script of keys, hands each screen to the curses backend
// (or writes the window itself) through the pty, and counts the bytes sent and the cells
// changed while the keys are played.
class ScriptedTerminal final : public kit::Terminal {
 public:
  std::vector<kit::Key> script;
  size_t next = 0;
  int64_t bytes = 0;    // bytes sent between the first key and the last
  int64_t changed = 0;  // cells of the screen changed between the first key and the last
  int64_t presents = 0;

  explicit ScriptedTerminal(Send send) : send_(send) {
    setenv("LINES", "25", 1);
    setenv("COLUMNS", "80", 1);
    out_ = pty_.out;
    term::CursesOptions o;
    o.out = out_;
    o.in_fd = ::open("/dev/null", O_RDONLY);
    o.term = "xterm-256color";
    o.mouse = false;
    o.signals = false;
    curses_ = std::make_unique<term::CursesTerminal>(o);
  }
  ~ScriptedTerminal() override { curses_.reset(); }

  // Nothing to empty between runs: the pty's far end is read as it comes.
  void rewind() {}

  void present(const kit::Screen& screen) override {
    ++presents;
    if (counting_) {
      const auto& now = screen.cells();
      const auto& before = shown_.cells();
      for (size_t i = 0; i < now.size(); ++i) changed += !(now[i] == before[i]);
    }
    shown_.restore(screen.cells());
    if (send_ == Send::WindowPlain) {
      write_window(screen);
      return;
    }
    if (send_ == Send::RowsAll) {
      curses_->invalidate();
      ::wredrawln(stdscr, kSrow, kErow - kSrow + 1);
    }
    curses_->present(screen);
  }
  void set_cursor(int row, int col, bool visible) override {
    if (send_ != Send::WindowPlain) curses_->set_cursor(row, col, visible);
  }
  std::optional<kit::InputEvent> poll(int) override {
    // The page is on the terminal when the first key is asked for; the last key's screen is
    // on it when the closing Enter is.
    if (next == 0) {
      start_ = offset();
      counting_ = true;
    }
    if (next + 1 == script.size()) {
      bytes += offset() - start_;
      counting_ = false;
    }
    kit::InputEvent ev;
    ev.key = next < script.size() ? script[next++] : kit::keys::Esc;
    return ev;
  }
  void beep() override {}
  bool has_colour() const override { return true; }
  void suspend() override {}
  void resume() override {}

 private:
  int64_t offset() { return pty_.bytes(); }

  void write_window(const kit::Screen& s) {
    std::string text;
    int last = -1;
    for (int r = kSrow; r <= kErow; ++r) {
      char move[24];
      std::snprintf(move, sizeof move, "\x1b[%d;%dH", r + 1, kScol + 1);
      text += move;
      for (int c = kScol; c <= kEcol; ++c) {
        const kit::Cell cell = s.get(r, c);
        if (cell.attr != last) {
          char sgr[32];
          std::snprintf(sgr, sizeof sgr, "\x1b[%d;%dm", 30 + (cell.attr & 7),
                        40 + ((cell.attr >> 4) & 7));
          text += sgr;
          last = cell.attr;
        }
        text += glyphs_[cell.ch];
      }
    }
    if (std::fwrite(text.data(), 1, text.size(), out_) != text.size()) std::abort();
    std::fflush(out_);
  }

  static std::vector<std::string> glyph_table() {
    std::vector<std::string> g;
    for (int ch = 0; ch < 256; ++ch)
      g.push_back(dos::cp437_to_utf8(std::string(1, static_cast<char>(ch))));
    return g;
  }

  Send send_;
  const std::vector<std::string> glyphs_ = glyph_table();
  CountingPty pty_;
  FILE* out_ = nullptr;
  std::unique_ptr<term::CursesTerminal> curses_;
  int64_t start_ = 0;
  bool counting_ = false;
  kit::Screen shown_;
};

// 20,000 names of 4 to 12 letters, made up from a fixed seed, so that pages differ.
std::vector<std::string> long_list() {
  std::vector<std::string> v;
  uint32_t x = 12345;
  auto next = [&x] { return x = x * 1103515245u + 12345u, (x >> 16) & 0x7FFF; };
  for (int i = 0; i < 20000; ++i) {
    std::string name(4 + next() % 9, ' ');
    for (char& c : name) c = static_cast<char>('A' + next() % 26);
    v.push_back(name);
  }
  return v;
}

const std::vector<std::string>& items() {
  static const std::vector<std::string> list = long_list();
  return list;
}

// Scenario 0: the highlight moves inside the page; 1: Down scrolls a row at a time once the
// bar is on the bottom row; 2: PgDn and PgUp in turn move a whole page; 3: from the end of
// the list, PgUp and PgDn in turn, PgDn onto the partial last page.
std::vector<kit::Key> keys_for(int scenario) {
  std::vector<kit::Key> ks;
  for (int i = 0; i < kKeys; ++i) {
    if (scenario == 0)
      ks.push_back(i % 2 ? kit::keys::Left : kit::keys::Right);
    else if (scenario == 1)
      ks.push_back(kit::keys::Down);
    else if (scenario == 2)
      ks.push_back(i % 2 ? kit::keys::PgUp : kit::keys::PgDn);
    else
      ks.push_back(i == 0 ? kit::keys::End : i % 2 ? kit::keys::PgUp : kit::keys::PgDn);
  }
  ks.push_back(kit::keys::Enter);
  return ks;
}

void run_picker(benchmark::State& state, Send send) {
  const int scenario = static_cast<int>(state.range(0));
  ScriptedTerminal term(send);
  kit::FakeClock clock;
  kit::Session session(term, clock);
  orv::TextPicker picker;
  picker.set_mouse(false);
  const std::vector<kit::Key> script = keys_for(scenario);
  int64_t keys = 0;
  for (auto _ : state) {
    term.script = script;
    term.next = 0;
    int flags = orv::kPickCloseOnEnd;
    benchmark::DoNotOptimize(picker.orvpicktxt(kSrow, kScol, kErow, kEcol, orv::kPickDoubleLine,
                                               0x7E, 0x7F, 0x1F, items(), {}, flags));
    keys += kKeys;
    term.rewind();
  }
  state.SetItemsProcessed(keys);
  state.counters["bytes_per_key"] =
      benchmark::Counter(static_cast<double>(term.bytes) / static_cast<double>(keys));
  state.counters["changed_cells_per_key"] =
      benchmark::Counter(static_cast<double>(term.changed) / static_cast<double>(keys));
  state.counters["bytes_per_changed_cell"] = benchmark::Counter(
      static_cast<double>(term.bytes) / static_cast<double>(std::max<int64_t>(1, term.changed)));
}

// The picker as the program runs it.
void BM_Picker(benchmark::State& state) { run_picker(state, Send::Changed); }
// Baseline: the same keys and screens, the picker's whole window resent after each key.
void BM_FullPageResend(benchmark::State& state) { run_picker(state, Send::WindowPlain); }
// Baseline: the same keys and screens, ncurses resending the window's rows after each key.
void BM_FullRowsResend(benchmark::State& state) { run_picker(state, Send::RowsAll); }

BENCHMARK(BM_Picker)->ArgName("keys")->Arg(0)->Arg(1)->Arg(2)->Arg(3);
BENCHMARK(BM_FullPageResend)->ArgName("keys")->Arg(0)->Arg(1)->Arg(2)->Arg(3);
BENCHMARK(BM_FullRowsResend)->ArgName("keys")->Arg(0)->Arg(1)->Arg(2)->Arg(3);

}  // namespace

BENCHMARK_MAIN();
