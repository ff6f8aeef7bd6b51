// ORV in a terminal taller than its screen, in tmux on the test board: the pager's last page
// fills the whole terminal and the "-- EOF --" that waits for a key stands on its last row,
// under the page, not over one of its lines.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "board_e2e.h"

namespace {

class TallTerminalE2E : public e2e::BoardE2E {
 protected:
  void SetUp() override {
    E2E_REQUIRE_TMUX();
    // The pager: forty numbered lines, more than the terminal's rows.
    start("tall_terminal_e2e", {}, {{"PAGER", "seq 1 40"}});
    to_main_menu();
  }
  void TearDown() override {
    quit();
    BoardE2E::TearDown();
  }
};

TEST_F(TallTerminalE2E, EndOfViewMarkStandsOnTheLastRow) {
  auto& s = *session_;
  s.resize(80, 30);
  s.send_keys({"B"});
  ASSERT_TRUE(s.wait_for("ANSI Edit")) << s.dump();
  s.send_keys({"V"});
  ASSERT_TRUE(s.wait_for("ENTER PATH")) << s.dump();
  s.send_keys({"g", "Enter"});  // gtbullet
  ASSERT_TRUE(s.wait_for("-- EOF --")) << s.dump();
  const std::vector<std::string> rows = s.screen();
  ASSERT_EQ(rows.size(), 30u) << s.dump();
  EXPECT_EQ(rows[29], "-- EOF --") << s.dump();
  EXPECT_EQ(rows[28], "40") << s.dump();
  EXPECT_EQ(rows[23], "35") << s.dump();
  s.send_keys({"Space"});
  EXPECT_TRUE(s.wait_for("ANSI Edit")) << s.dump();
}

}  // namespace
