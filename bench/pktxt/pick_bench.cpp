// The text-line picker over 20,000 lines, driven by a script of keys on a terminal that
// counts what a diffing backend would send: the cells changed since the last present and
// the bytes (cursor moves, attribute changes, UTF-8 characters) to send them.
// Baseline, in the same run: the same keys with the whole page drawn after every key.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include "kit/input.h"
#include "kit/session.h"
#include "kit/terminal.h"
#include "pktxt/orvpicktxt.h"
#include "pktxt/pickdraw.h"

namespace {

// Plays keys; counts changed cells and the bytes it would take to send them.
class CountingTerminal final : public kit::Terminal {
 public:
  std::vector<kit::Key> script;
  size_t next = 0;
  int64_t cells = 0, bytes = 0;

  void present(const kit::Screen& screen) override {
    int last_pos = -2, last_attr = -1;
    for (int i = 0; i < kit::kRows * kit::kCols; ++i) {
      const kit::Cell c = screen.cells()[i];
      if (c == shown_[i]) continue;
      ++cells;
      if (i != last_pos + 1) {
        char move[24];
        bytes +=
            std::snprintf(move, sizeof move, "\x1b[%d;%dH", i / kit::kCols + 1, i % kit::kCols + 1);
      }
      if (c.attr != last_attr) {
        bytes += 12;  // SGR with foreground and background ("\x1b[0;97;104m")
        last_attr = c.attr;
      }
      bytes += c.ch < 0x80 ? 1 : 3;
      last_pos = i;
      shown_[i] = c;
    }
  }
  void set_cursor(int, int, bool) override {}
  std::optional<kit::InputEvent> poll(int) override {
    kit::InputEvent ev;
    ev.key = next < script.size() ? script[next++] : kit::keys::Esc;
    return ev;
  }
  void beep() override {}
  bool has_colour() const override { return true; }
  void suspend() override {}
  void resume() override {}

 private:
  kit::Screen::Cells shown_{};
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

constexpr int kKeys = 1000;
// The window of the area list: rows 4 to 20, columns 4 to 75.
constexpr int kSrow = 4, kScol = 4, kErow = 20, kEcol = 75;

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
  return ks;
}

void report(benchmark::State& state, const CountingTerminal& term, int64_t keys) {
  state.SetItemsProcessed(keys);
  state.counters["cells_per_key"] =
      benchmark::Counter(static_cast<double>(term.cells) / static_cast<double>(keys));
  state.counters["bytes_per_key"] =
      benchmark::Counter(static_cast<double>(term.bytes) / static_cast<double>(keys));
}

// The picker itself: a move redraws two cells, a row scroll moves the window and draws a row.
void BM_Picker(benchmark::State& state) {
  const int scenario = static_cast<int>(state.range(0));
  CountingTerminal term;
  kit::FakeClock clock;
  kit::Session session(term, clock);
  orv::set_pick_mouse(false);
  int64_t keys = 0;
  int64_t cells = 0, bytes = 0;
  for (auto _ : state) {
    term.script = keys_for(scenario);
    term.script.push_back(kit::keys::Enter);
    term.next = 0;
    int flags = orv::kPickCloseOnEnd;
    const int64_t c0 = term.cells, b0 = term.bytes;
    benchmark::DoNotOptimize(orv::orvpicktxt(kSrow, kScol, kErow, kEcol, orv::kPickDoubleLine, 0x7E,
                                             0x7F, 0x1F, items(), {}, flags));
    cells += term.cells - c0;
    bytes += term.bytes - b0;
    keys += kKeys;
  }
  term.cells = cells;
  term.bytes = bytes;
  report(state, term, keys);
}

// Baseline: the same layout and keys, the whole page drawn and presented after each key.
void BM_FullPageEachKey(benchmark::State& state) {
  const int scenario = static_cast<int>(state.range(0));
  CountingTerminal term;
  kit::FakeClock clock;
  kit::Session session(term, clock);
  kit::Window win =
      kit::Window::open({kSrow, kScol, kErow, kEcol, kit::Border::Double, 0x7E, 0x7F});
  orv::PickState s;
  s.count = static_cast<int>(items().size());
  for (const std::string& item : items())
    s.width = std::max(s.width, static_cast<int>(item.size()));
  s.inner_width = win.cols();
  s.rows = win.rows();
  s.item_attr = 0x7F;
  s.current_attr = 0x1F;
  orv::make_layout(s);
  orv::PickRun run{s, win, items(), false};
  const std::vector<kit::Key> ks = keys_for(scenario);
  int64_t keys = 0;
  session.refresh();
  const int64_t c0 = term.cells, b0 = term.bytes;
  for (auto _ : state) {
    s.current = s.first = 0;
    s.lastshown = s.perpage - 1;
    for (kit::Key k : ks) {
      if (k == kit::keys::Right) ++s.current;
      if (k == kit::keys::Left) --s.current;
      if (k == kit::keys::Down) s.current += s.cols;
      if (k == kit::keys::PgDn) {
        s.current += s.perpage;
        s.first += s.perpage - s.cols;
        s.lastshown += s.perpage - s.cols;
      }
      if (k == kit::keys::PgUp) {
        s.current -= s.perpage;
        s.first -= s.perpage - s.cols;
        s.lastshown -= s.perpage - s.cols;
      }
      if (s.current > s.lastshown) {
        s.first += s.cols;
        s.lastshown += s.cols;
      }
      orv::draw_page(run);
      session.refresh();
    }
    keys += kKeys;
  }
  term.cells -= c0;
  term.bytes -= b0;
  report(state, term, keys);
}

BENCHMARK(BM_Picker)->ArgName("keys")->Arg(0)->Arg(1)->Arg(2);
BENCHMARK(BM_FullPageEachKey)->ArgName("keys")->Arg(0)->Arg(1)->Arg(2);

}  // namespace

BENCHMARK_MAIN();
