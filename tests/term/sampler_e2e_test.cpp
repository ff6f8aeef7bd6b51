// The kit sampler on the real curses backend in tmux against the same keys on the memory
// backend: the real terminal must show the same characters in the same attributes.
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "kit/clock.h"
#include "kit/keys.h"
#include "kit/session.h"
#include "term/memory.h"
#include "term/sampler_app.h"
#include "tmux_harness.h"

namespace {

namespace keys = kit::keys;

// The clock field of the status line shows the real time: left out of the comparison.
bool is_clock(int row, int col) { return row == 23 && col >= 71 && col <= 78; }

struct Expected {
  kit::Screen screen;
};

Expected run_on_memory(bool mono) {
  kit::FakeClock clock;
  term::MemoryTerminal t(&clock);
  kit::Session s(t, clock);
  s.set_monochrome(mono);
  t.text("aN").keys({keys::F2, keys::Up, 0x0082, keys::AltX, kit::key_for_char('n')});
  t.text("z");
  try {
    term::run_sampler(s);
  } catch (const term::ScriptEnd&) {
  }
  return Expected{t.screen()};
}

TEST(SamplerEndToEnd, CursesBackendShowsWhatTheMemoryBackendHolds) {
  if (!tmux_test::TmuxSession::available()) GTEST_SKIP() << "tmux is not installed";
  struct Case {
    const char* name;
    std::vector<std::string> args;
    bool mono;
  } cases[] = {
      {"colour", {}, false},
      {"monochrome", {"-m"}, true},
  };
  for (const Case& c : cases) {
    const Expected want = run_on_memory(c.mono);
    std::vector<std::string> argv = {KIT_SAMPLER_PATH};
    argv.insert(argv.end(), c.args.begin(), c.args.end());
    tmux_test::TmuxSession tmux(argv);
    ASSERT_TRUE(tmux.started()) << c.name;
    tmux.wait_for("Press keys");
    tmux.send_keys({"a", "N", "F2", "Up"});
    tmux.send_text("\xc3\xa9");  // e acute, 0x82 in code page 437
    tmux.wait_for("Key 0082");
    tmux.send_keys({"M-x"});
    auto asking = tmux.wait_for("Quit the sampler, are you sure? Y");
    EXPECT_TRUE(asking.contains("Quit the sampler, are you sure? Y")) << c.name;
    tmux.send_keys({"n", "z"});
    const tmux_test::Captured got = tmux.wait_for("Key 2C7A");

    int text_diffs = 0, attr_diffs = 0;
    for (int r = 0; r < kit::kRows; ++r) {
      for (int col = 0; col < kit::kCols; ++col) {
        if (is_clock(r, col)) continue;
        const kit::Cell cell = want.screen.get(r, col);
        if (static_cast<uint8_t>(got.text[r][col]) != cell.ch && text_diffs++ < 5)
          ADD_FAILURE() << c.name << ": text at " << r << "," << col << "\n real:   "
                        << got.row_trimmed(r) << "\n memory: " << want.screen.row_text(r);
        if (got.attr[r][col] != cell.attr && attr_diffs++ < 5)
          ADD_FAILURE() << c.name << ": attribute at " << r << "," << col << " real " << std::hex
                        << int(got.attr[r][col]) << " memory " << int(cell.attr);
      }
    }
    EXPECT_EQ(text_diffs, 0) << c.name;
    EXPECT_EQ(attr_diffs, 0) << c.name;

    // Alt-X and yes end the program.
    tmux.send_keys({"M-x"});
    tmux.wait_for("Quit the sampler");
    tmux.send_keys({"y"});
    for (int i = 0; i < 200 && tmux.alive(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(50));
    EXPECT_FALSE(tmux.alive()) << c.name;
  }
}

TEST(TmuxCapture, ParsesTextAndAttributes) {
  // Bright white on blue, then default, a box character and a blinking reverse cell.
  const std::string out = "\x1b[97m\x1b[44mAB\x1b[0m \xe2\x94\x80\x1b[5;7;31mx\n\x1b[0;1;32myz\n";
  const tmux_test::Captured cap = tmux_test::parse_capture(out);
  EXPECT_EQ(cap.row_trimmed(0), "AB \xC4x");
  EXPECT_EQ(cap.attr[0][0], 0x1F);
  EXPECT_EQ(cap.attr[0][2], 0x07);
  EXPECT_EQ(cap.attr[0][3], 0x07);
  EXPECT_EQ(cap.attr[0][4], 0xC0);  // red reversed: red background, black text, blink
  EXPECT_EQ(cap.row_trimmed(1), "yz");
  EXPECT_EQ(cap.attr[1][0], 0x0A);  // bold green is bright green
  EXPECT_EQ(cap.row_trimmed(2), "");
}

}  // namespace
