// The screen program's start after a crash in the middle of a change of several files: before
// its menus read anything, it finishes the change from the journal in the host directory and
// says so in one line, then starts as usual.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <fstream>

#include "board_e2e.h"
#include "tmux/process.h"

namespace {

class ChangeRecoveryE2E : public e2e::BoardE2E {};

TEST_F(ChangeRecoveryE2E, TheNextStartCompletesTheChangeAndSaysSo) {
  E2E_REQUIRE_TMUX();
  start("change_recovery_e2e");
  to_main_menu();
  // What a run killed after its journal was complete leaves: the new ROUTING.BBS staged
  // beside it, the journal naming the rename.
  const std::filesystem::path routing = board_.gt / "ROUTING.BBS";
  const std::filesystem::path staged = board_.gt / ".ROUTING.BBS.orvQx7Zp2";
  const std::string now = e2e::read_bytes(routing);
  std::ofstream(staged, std::ios::binary) << now << "; added by the change\r\n";
  std::ofstream(board_.gt / "ORV.JNL", std::ios::binary)
      << "ORVJNL 1\nS " << staged.string() << "\nR " << routing.string() << "\t" << staged.string()
      << "\t-\nEND\n";
  e2e::Env env = board_.env();
  env.push_back({"LANG", "C.UTF-8"});
  e2e::TmuxSession next(std::vector<std::string>{ORV_EXE}, env, board_.gt.string());
  ASSERT_TRUE(next.wait_for("An unfinished change was completed")) << next.dump();
  EXPECT_EQ(e2e::read_bytes(routing), now + "; added by the change\r\n");
  EXPECT_FALSE(std::filesystem::exists(board_.gt / "ORV.JNL"));
  EXPECT_FALSE(std::filesystem::exists(staged));
  next.send_keys({"Space"});
  ASSERT_TRUE(next.wait_for("Any key to continue")) << next.dump();
}

}  // namespace
