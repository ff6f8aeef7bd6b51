// The background, the status line and the clock on it; the title window.
#include "main/background.h"

#include <gtest/gtest.h>

#include "dos/clock.h"
#include "kit/input.h"
#include "main/clock.h"
#include "main/orv_fixture.h"
#include "main/title.h"

namespace {

class BackgroundTest : public orvtest::OrvTest {
 protected:
  void TearDown() override {
    // The fixed time applies to the whole process and would otherwise reach later tests.
    dos::set_now(nullptr);
    OrvTest::TearDown();
  }
};

TEST_F(BackgroundTest, BackgroundStatusLineAndClock) {
  // Hour, minute and second are all below ten, so the clock must pad each with a zero.
  const std::time_t fixed = dos::local_time(1999, 7, 31, 9, 5, 7);
  dos::set_now([fixed] { return fixed; });
  orv::BackWindows back = orv::open_back_wind();
  session.refresh();
  // B1 is the shade ▒ in code page 437; attribute 0x17 is light grey on blue and 0x1F bright white
  // on blue.
  EXPECT_EQ(term.ch(1, 0), 0xB1);
  EXPECT_EQ(term.attr(22, 79), 0x17);
  EXPECT_EQ(term.row_text(23, 0, 24), " Orvane V1.12\xE1  [F1]=Help");
  EXPECT_EQ(term.attr(23, 1), 0x1F);
  EXPECT_EQ(term.attr(23, 79), 0x1F);
  EXPECT_EQ(term.row_text(24), std::string(80, ' '));
  ASSERT_TRUE(session.idle_hook);
  // The hook draws the clock, so one call by hand stands for one idle moment.
  session.idle_hook();
  EXPECT_EQ(term.row_text(23, 71, 78), "09:05:07");
  EXPECT_EQ(term.attr(23, 71), 0x1F);
}

TEST_F(BackgroundTest, ClockRunsWhileWaitingForAKey) {
  dos::set_now([] { return std::time_t(12 * 3600 + 34 * 60 + 56); });
  // The fixed time is 45296 seconds after the epoch, which reads 12:34:56 only in UTC. tzset makes
  // the C library take up the changed zone.
  setenv("TZ", "UTC0", 1);
  tzset();
  orv::BackWindows back = orv::open_back_wind();
  // The key arrives after 2.5 seconds, which gives get_key idle time in which to run the hook.
  term.key(kit::keys::Enter, 2500);
  kit::get_key();
  EXPECT_EQ(term.row_text(23, 71, 78), "12:34:56");
  unsetenv("TZ");
  tzset();
}

TEST_F(BackgroundTest, TitleWindowFindsHostPrograms) {
  orv::host_paths().GTPath = "C:\\GT";
  struct Case {
    bool sysop_in_gt, delren_on_path;
    int sysop, message;
  } cases[] = {{false, false, 0, 0}, {true, false, 1, 0}, {false, true, 0, 1}};
  for (const Case& c : cases) {
    // Both flags are globals, so a result from the previous case must not carry over.
    orv::sysopMenu = orv::messageMenu = 0;
    std::filesystem::remove_all(drive_c / "GT");
    std::filesystem::remove_all(scratch.path() / "bin");
    std::filesystem::create_directories(drive_c / "GT");
    std::filesystem::create_directories(scratch.path() / "bin");
    if (c.sysop_in_gt) orvtest::write_script(drive_c / "GT" / "SYSOP.EXE", "exit 0\n");
    if (c.delren_on_path) orvtest::write_script(scratch.path() / "bin" / "delren.exe", "exit 0\n");
    std::string old_path = getenv("PATH") ? getenv("PATH") : "";
    // PATH holds only the scratch directory, so a program installed on the machine cannot count as
    // found.
    setenv("PATH", (scratch.path() / "bin").c_str(), 1);
    kit::Screen seen;
    // The window is closed again before open_titl_wind returns, so the screen is copied while it
    // waits for the key.
    term.action([&] { seen = term.screen(); }).key(kit::keys::Enter);
    orv::open_titl_wind();
    setenv("PATH", old_path.c_str(), 1);
    EXPECT_EQ(orv::sysopMenu, c.sysop);
    EXPECT_EQ(orv::messageMenu, c.message);
    EXPECT_EQ(seen.get(11, 12).ch, 0xDA);
    EXPECT_EQ(seen.get(15, 67).ch, 0xD9);
    EXPECT_EQ(seen.get(11, 12).attr, 0x5C);
    EXPECT_NE(seen.row_text(14, 13, 66).find("Any key to continue ..."), std::string::npos);
    // The first banner line in 0x5F, the second and the prompt in 0x5B, all centred.
    for (auto [row, attr] : {std::pair{12, 0x5F}, {13, 0x5B}, {14, 0x5B}}) {
      std::string text = seen.row_text(row, 13, 66);
      size_t first = text.find_first_not_of(' '), last = text.find_last_not_of(' ');
      ASSERT_NE(first, std::string::npos) << row;
      // The text area is 54 columns wide, so first is the left margin and 53 - last the right one.
      // The values are unsigned, hence the smaller is taken from the larger. A text of 23
      // characters leaves 31 blanks, split 15 and 16, which is the difference of one allowed here.
      EXPECT_LE(first > 53 - last ? first - (53 - last) : (53 - last) - first, 1u) << row;
      EXPECT_EQ(seen.get(row, 13 + static_cast<int>(first)).attr, attr) << row;
      EXPECT_EQ(seen.get(row, 13 + static_cast<int>(last)).attr, attr) << row;
    }
    EXPECT_EQ(session.screen_category, 1);
    EXPECT_FALSE(term.contains("Any key to continue"));  // closed
  }
}

}  // namespace
