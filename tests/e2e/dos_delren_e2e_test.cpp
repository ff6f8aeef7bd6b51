// ORV in tmux on a board whose DELREN.EXE is a DOS program: Messages, Delete on one area runs
// it through the real DOS emulator without a window, the board's DELREN.LOG shows its call,
// and the menu comes back whole.
#include <gtest/gtest.h>

#include <filesystem>

#include "board_e2e.h"
#include "dosprog.h"

namespace {

class DosDelrenE2E : public e2e::BoardE2E {
 protected:
  void SetUp() override {
    E2E_REQUIRE_TMUX();
    DOSPROG_REQUIRE_TOOLS();
    hosttree::Options o;
    o.dos_delren = true;
    start("dos_delren_e2e", o);
    to_main_menu();
  }
  void TearDown() override {
    if (session_) quit();
    BoardE2E::TearDown();
  }
};

TEST_F(DosDelrenE2E, DeleteRunsTheDosDelrenInTheEmulator) {
  auto& s = *session_;
  const std::filesystem::path log = board_.gt / "DELREN.LOG";
  s.send_keys({"M"});
  ASSERT_TRUE(s.wait_for("Renumber")) << s.dump();
  s.send_keys({"D"});
  ASSERT_TRUE(s.wait_for("[ Delete Message Data ]")) << s.dump();
  s.send_keys({"Enter", "Enter", "Enter"});
  ASSERT_TRUE(s.wait_for("Is this information correct")) << s.dump();
  s.send_keys({"y"});
  ASSERT_TRUE(s.wait_for("ALL MESSAGE AREAS")) << s.dump();
  s.send_keys({"Down", "Enter"});
  ASSERT_TRUE(e2e::eventually([&] { return std::filesystem::exists(log); })) << s.dump();
  ASSERT_TRUE(s.wait_gone("Deleting Messages")) << s.dump();
  ASSERT_TRUE(s.wait_for("Renumber")) << s.dump();
  EXPECT_EQ(e2e::read_bytes(log),
            "DELREN /D " + board_.message_areas.at(0).dos_dir + " 1000 /D0028\r\n");
  EXPECT_EQ(s.text().find("DELREN /D"), std::string::npos)
      << "DELREN's output goes to NUL inside DOS\n"
      << s.dump();
  s.send_keys({"Escape", "Escape"});
}

}  // namespace
