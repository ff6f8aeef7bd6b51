// The text-line picker over 20,000 lines, driven by a script of keys, its screens sent through
// the real ncurses backend into an in-memory file that counts the bytes. Measured for the keys
// only (opening and closing the picker left out): the picker as it is (the backend sends the
// cells that changed), against, in the same run and with the same screens, a full page resent
// after every key: every cell of the picker's window written plainly (a cursor move per row,
// a colour change per attribute run, UTF-8 glyphs), and the window's rows resent whole by
// ncurses (told they were lost before each screen is sent).
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <sys/mman.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <optional>
#include <string>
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

// The picker's terminal: plays a script of keys, hands each screen to the curses backend
// (or writes the window itself), and counts the bytes written while the keys are played.
class ScriptedTerminal final : public kit::Terminal {
 public:
  std::vector<kit::Key> script;
  size_t next = 0;
  int64_t bytes = 0;  // bytes sent between the first key and the last
  int64_t presents = 0;

  explicit ScriptedTerminal(Send send) : send_(send) {
    setenv("LINES", "25", 1);
    setenv("COLUMNS", "80", 1);
    fd_ = ::memfd_create("bench-pick", 0);
    out_ = ::fdopen(fd_, "w");
    term::CursesOptions o;
    o.out = out_;
    o.in_fd = ::open("/dev/null", O_RDONLY);
    o.term = "xterm-256color";
    o.mouse = false;
    o.signals = false;
    curses_ = std::make_unique<term::CursesTerminal>(o);
  }
  ~ScriptedTerminal() override {
    curses_.reset();
    std::fclose(out_);
  }

  // Empties the in-memory file between runs so that it does not grow without end.
  void rewind() {
    std::fflush(out_);
    if (::ftruncate(fd_, 0) != 0 || ::lseek(fd_, 0, SEEK_SET) != 0) std::abort();
  }

  void present(const kit::Screen& screen) override {
    ++presents;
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
    if (next == 0) start_ = offset();
    if (next + 1 == script.size()) bytes += offset() - start_;
    kit::InputEvent ev;
    ev.key = next < script.size() ? script[next++] : kit::keys::Esc;
    return ev;
  }
  void beep() override {}
  bool has_colour() const override { return true; }
  void suspend() override {}
  void resume() override {}

 private:
  int64_t offset() const {
    std::fflush(out_);
    return static_cast<int64_t>(::lseek(fd_, 0, SEEK_CUR));
  }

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
    if (::write(fd_, text.data(), text.size()) != static_cast<ssize_t>(text.size())) std::abort();
  }

  static std::vector<std::string> glyph_table() {
    std::vector<std::string> g;
    for (int ch = 0; ch < 256; ++ch)
      g.push_back(dos::cp437_to_utf8(std::string(1, static_cast<char>(ch))));
    return g;
  }

  Send send_;
  const std::vector<std::string> glyphs_ = glyph_table();
  int fd_ = -1;
  FILE* out_ = nullptr;
  std::unique_ptr<term::CursesTerminal> curses_;
  int64_t start_ = 0;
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
// bar is on the bottom row; 2: PgDn and PgUp in turn move a whole page.
std::vector<kit::Key> keys_for(int scenario) {
  std::vector<kit::Key> ks;
  for (int i = 0; i < kKeys; ++i) {
    if (scenario == 0)
      ks.push_back(i % 2 ? kit::keys::Left : kit::keys::Right);
    else if (scenario == 1)
      ks.push_back(kit::keys::Down);
    else
      ks.push_back(i % 2 ? kit::keys::PgUp : kit::keys::PgDn);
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
}

// The picker as the program runs it.
void BM_Picker(benchmark::State& state) { run_picker(state, Send::Changed); }
// Baseline: the same keys and screens, the picker's whole window resent after each key.
void BM_FullPageResend(benchmark::State& state) { run_picker(state, Send::WindowPlain); }
// Baseline: the same keys and screens, ncurses resending the window's rows after each key.
void BM_FullRowsResend(benchmark::State& state) { run_picker(state, Send::RowsAll); }

BENCHMARK(BM_Picker)->ArgName("keys")->Arg(0)->Arg(1)->Arg(2);
BENCHMARK(BM_FullPageResend)->ArgName("keys")->Arg(0)->Arg(1)->Arg(2);
BENCHMARK(BM_FullRowsResend)->ArgName("keys")->Arg(0)->Arg(1)->Arg(2);

}  // namespace

BENCHMARK_MAIN();
