// Two ORVs on one board, each in its own tmux session: while the first runs Validate (its
// area picker open), the second's Validate waits with a message, is refused with "Another
// Orvane is changing this board" and changes nothing; once the first is done, it runs. A
// batch run meanwhile is refused the same way, and its dry run (reading only) is not.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "board_e2e.h"
#include "tmux/process.h"

namespace {

class BoardLockE2E : public e2e::BoardE2E {
 protected:
  void SetUp() override {
    E2E_REQUIRE_TMUX();
    start("board_lock_e2e");
    to_main_menu();
    e2e::Env env = board_.env();
    env.push_back({"LANG", "C.UTF-8"});
    env.push_back({"ORVLOCKWAIT", "1"});
    second_ = std::make_unique<e2e::TmuxSession>(std::vector<std::string>{ORV_EXE}, env,
                                                 board_.gt.string());
    ASSERT_TRUE(second_->wait_for("Any key to continue")) << second_->dump();
    second_->send_keys({"Space"});
    ASSERT_TRUE(second_->wait_for("Bulletins")) << second_->dump();
  }
  void TearDown() override {
    second_.reset();
    BoardE2E::TearDown();
  }
  // Files, Validate, no sort, new files at the end, no preview: the area picker is up. The
  // pull-down stays open after a command, so it is opened from the bar only when it is not shown.
  static ::testing::AssertionResult to_validate_picker(e2e::TmuxSession& s) {
    if (s.text().find("Edit GTDIR.BBS") == std::string::npos) s.send_keys({"F"});
    if (!s.wait_for("Edit GTDIR.BBS")) return ::testing::AssertionFailure() << s.dump();
    s.send_keys({"V"});
    if (!s.wait_for("Do Not Sort")) return ::testing::AssertionFailure() << s.dump();
    s.send_keys({"N"});
    if (!s.wait_for("(F/L/E)?")) return ::testing::AssertionFailure() << s.dump();
    s.send_keys({"E"});
    if (!s.wait_for("Preview changes first")) return ::testing::AssertionFailure() << s.dump();
    s.send_keys({"n"});
    if (!s.wait_for("ALL FILE AREAS")) return ::testing::AssertionFailure() << s.dump();
    return ::testing::AssertionSuccess();
  }
  std::unique_ptr<e2e::TmuxSession> second_;
};

TEST_F(BoardLockE2E, SecondOrvWaitsThenRefusesUntilTheFirstIsDone) {
  e2e::TmuxSession& first = *session_;
  e2e::TmuxSession& second = *second_;
  const std::filesystem::path listing = board_.file_areas.at(0).dir / "FILES.BBS";
  const std::string before = e2e::read_bytes(listing);
  ASSERT_TRUE(to_validate_picker(first));

  second.send_keys({"F"});
  ASSERT_TRUE(second.wait_for("Edit GTDIR.BBS")) << second.dump();
  second.send_keys({"V"});
  ASSERT_TRUE(second.wait_for("waiting for it to finish")) << second.dump();
  ASSERT_TRUE(second.wait_for("[ Error ]")) << second.dump();
  // The box's title may show before its text.
  EXPECT_TRUE(second.wait_for("Another Orvane is changing this board")) << second.dump();
  // It names the first: its process, its command and since when.
  EXPECT_TRUE(second.wait_for("(process ")) << second.dump();
  EXPECT_TRUE(second.wait_for("ORV, since 20")) << second.dump();
  EXPECT_THAT(second.text(), ::testing::Not(::testing::HasSubstr("Do Not Sort")));
  second.send_keys({"Space"});
  ASSERT_TRUE(second.wait_gone("Another Orvane is changing this board")) << second.dump();
  EXPECT_EQ(e2e::read_bytes(listing), before);

  // A batch run (as from cron) is refused too; its dry run reads and never waits.
  e2e::RunOptions batch;
  batch.err_file = (dir_ / "batch.err").string();
  batch.env = board_.env();
  batch.env.push_back({"ORVLOCKWAIT", "1"});
  batch.new_session = true;
  e2e::ProcessResult refused = e2e::run_program({ORV_EXE, "validate", "1"}, batch);
  EXPECT_EQ(refused.status, 1);
  const std::string refusal = e2e::read_bytes(batch.err_file);
  EXPECT_THAT(refusal, ::testing::HasSubstr("waiting for it to finish"));
  EXPECT_THAT(refusal, ::testing::HasSubstr("validate: Another Orvane is changing this board"));
  EXPECT_THAT(refusal, ::testing::ContainsRegex("this board \\(process [0-9]+, ORV, since 20"));
  EXPECT_EQ(e2e::read_bytes(listing), before);
  e2e::ProcessResult dry = e2e::run_program({ORV_EXE, "validate", "--dry-run", "1"}, batch);
  EXPECT_EQ(dry.status, 0) << e2e::read_bytes(batch.err_file);
  EXPECT_THAT(dry.out, ::testing::HasSubstr("NEWTOOL.ZIP"));
  EXPECT_THAT(e2e::read_bytes(batch.err_file), ::testing::Not(::testing::HasSubstr("waiting")));
  EXPECT_EQ(e2e::read_bytes(listing), before);

  // The first validates the area and leaves the command: the lock is free again.
  first.send_keys({"Down", "Enter", "Escape"});
  ASSERT_TRUE(first.wait_gone("ALL FILE AREAS")) << first.dump();
  ASSERT_TRUE(first.wait_for("[ Validated ]")) << first.dump();
  first.send_keys({"Enter"});
  ASSERT_TRUE(first.wait_gone("[ Validated ]")) << first.dump();
  const std::string validated = e2e::read_bytes(listing);
  EXPECT_NE(validated, before);
  ASSERT_TRUE(to_validate_picker(second));
  EXPECT_THAT(second.text(), ::testing::Not(::testing::HasSubstr("waiting for it to finish")));
  second.send_keys({"Escape"});
  ASSERT_TRUE(second.wait_gone("ALL FILE AREAS")) << second.dump();
  EXPECT_EQ(e2e::read_bytes(listing), validated);
}

}  // namespace
