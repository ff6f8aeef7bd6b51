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

// The screens the memory backend holds after the first keys, and after the S key.
struct Expected {
  kit::Screen after_keys, after_child;
};

Expected run_on_memory(bool mono) {
  kit::FakeClock clock;
  term::MemoryTerminal t(&clock);
  kit::Session s(t, clock);
  s.set_monochrome(mono);
  Expected want;
  t.text("aN").keys({keys::F2, keys::Up, 0x0082, keys::AltX, kit::key_for_char('n')});
  t.text("z").action([&] { want.after_keys = t.screen(); });
  t.text("s").action([&] { want.after_child = t.screen(); });
  try {
    term::run_sampler(s, [] {});
  } catch (const term::ScriptEnd&) {
  }
  return want;
}

// Cells that differ, reported (the first few) as failures when `what` is given.
int differences(const char* what, const tmux_test::Captured& got, const kit::Screen& want);

// Captures until the marker shows and the screen matches (the terminal may still be taking
// the last output), or about ten seconds passed; the caller then checks the last capture.
tmux_test::Captured settled(tmux_test::TmuxSession& tmux, const char* marker, const kit::Screen& want) {
  const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  tmux_test::Captured cap = tmux.wait_for(marker);
  while (differences(nullptr, cap, want) != 0 && std::chrono::steady_clock::now() < end) {
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    cap = tmux.capture();
  }
  return cap;
}

int differences(const char* what, const tmux_test::Captured& got, const kit::Screen& want) {
  int diffs = 0;
  for (int r = 0; r < kit::kRows; ++r) {
    for (int col = 0; col < kit::kCols; ++col) {
      if (is_clock(r, col)) continue;
      const kit::Cell cell = want.get(r, col);
      const bool text_ok = static_cast<uint8_t>(got.text[r][col]) == cell.ch;
      // A blank shows only its background: terminals may erase with the background alone.
      const uint8_t mask = cell.ch == ' ' ? 0x70 : 0xFF;
      const bool attr_ok = (got.attr[r][col] & mask) == (cell.attr & mask);
      if ((!text_ok || !attr_ok) && diffs++ < 5 && what != nullptr) {
        ADD_FAILURE() << what << ": cell " << r << "," << col << std::hex << " real "
                      << int(static_cast<uint8_t>(got.text[r][col])) << "/" << int(got.attr[r][col])
                      << " memory " << int(cell.ch) << "/" << int(cell.attr) << "\n real:   "
                      << got.row_trimmed(r) << "\n memory: " << want.row_text(r);
      }
    }
  }
  return diffs;
}

TEST(SamplerEndToEnd, CursesBackendShowsWhatTheMemoryBackendHolds) {
  if (!tmux_test::TmuxSession::available()) GTEST_SKIP() << "tmux is not installed";
  struct Case {
    const char* name;
    std::vector<std::string> args;
    bool mono;
    const char* term = nullptr;  // TERM for the program, if not tmux's own
  } cases[] = {
      {"colour", {}, false},
      {"monochrome", {"-m"}, true},
      {"eight colours and bold", {}, false, "screen"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const Expected want = run_on_memory(c.mono);
    std::vector<std::string> argv;
    if (c.term != nullptr) argv = {"env", std::string("TERM=") + c.term};
    argv.push_back(KIT_SAMPLER_PATH);
    argv.insert(argv.end(), c.args.begin(), c.args.end());
    tmux_test::TmuxSession tmux(argv);
    ASSERT_TRUE(tmux.started());
    tmux.wait_for("Press keys");
    tmux.send_keys({"a", "N", "F2", "Up"});
    tmux.send_text("\xc3\xa9");  // e acute, 0x82 in code page 437
    tmux.wait_for("Key 0082");
    tmux.send_keys({"M-x"});
    auto asking = tmux.wait_for("Quit the sampler, are you sure? Y");
    EXPECT_TRUE(asking.contains("Quit the sampler, are you sure? Y"));
    tmux.send_keys({"n", "z"});
    EXPECT_EQ(differences("after the keys", settled(tmux, "Key 2C7A", want.after_keys), want.after_keys), 0);

    // Too small: a message; large enough again: the same screen, redrawn.
    tmux.resize(60, 20);
    EXPECT_TRUE(tmux.wait_for("at least 80x25").contains("at least 80x25"));
    tmux.resize(80, 25);
    EXPECT_EQ(differences("after a resize", settled(tmux, "Key 2C7A", want.after_keys), want.after_keys), 0);

    // A child program gets a cleared screen; afterwards the kit's screen is back exactly.
    tmux.send_keys({"s"});
    auto child = tmux.wait_for("stands for a child program");
    EXPECT_TRUE(child.contains("stands for a child program"));
    EXPECT_FALSE(child.contains("Kit sampler"));
    EXPECT_EQ(child.attr[0][0], 0x07);
    tmux.send_keys({"Enter"});
    EXPECT_EQ(differences("after the child", settled(tmux, "Key 1F73", want.after_child), want.after_child), 0);

    // Alt-X and yes end the program.
    tmux.send_keys({"M-x"});
    tmux.wait_for("Quit the sampler");
    tmux.send_keys({"y"});
    for (int i = 0; i < 200 && tmux.alive(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(50));
    EXPECT_FALSE(tmux.alive());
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

TEST(TmuxCapture, ReadsTheMonochromeRenderingsAsTheirAttributes) {
  struct Case {
    const char* sgr;
    uint8_t attr;
  } cases[] = {
      {"4", 0x01}, {"1;4", 0x09}, {"8", 0x00}, {"7", 0x70}, {"1", 0x0F}, {"4;24", 0x07},
  };
  for (const Case& c : cases) {
    const tmux_test::Captured cap = tmux_test::parse_capture(std::string("\x1b[") + c.sgr + "mx\n");
    EXPECT_EQ(cap.attr[0][0], c.attr) << c.sgr;
  }
}

}  // namespace
