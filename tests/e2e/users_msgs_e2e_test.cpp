// The Users and Messages menus of ORV in tmux on the test board: a user found by name, edited
// and confirmed, with USER.CTL checked byte by byte; Sysop; Delete over all message areas and
// Renumber of one, with the board's DELREN stand-in logging its arguments; MMR not set.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>

#include "board_e2e.h"

namespace fs = std::filesystem;
using Args = std::vector<std::string>;

namespace {

using e2e::read_bytes;

class UsersMsgsE2E : public e2e::BoardE2E {
 protected:
  void SetUp() override {
    E2E_REQUIRE_TMUX();
    start("users_msgs_e2e");
    to_main_menu();
  }
  // googletest runs TearDown even when SetUp failed or skipped, so quit can be reached without a
  // main menu on the screen.
  void TearDown() override {
    quit();
    BoardE2E::TearDown();
  }
  // Reads the log afresh each time and keeps its order, so back() on the result is the program's
  // latest call.
  std::vector<Args> calls(const std::string& program) const {
    std::vector<Args> out;
    for (const hosttree::Call& c : hosttree::read_calls(board_))
      if (c.program == program) out.push_back(c.args);
    return out;
  }
  // Waits until the stand-ins have logged `count` calls.
  bool wait_calls(size_t count) const {
    // Counts calls of all programs together and is content with more than asked, so an exact count
    // needs its own check afterwards.
    return e2e::eventually([&] { return hosttree::read_calls(board_).size() >= count; });
  }
};

TEST_F(UsersMsgsE2E, FindEditAndConfirmAUser) {
  auto& s = *session_;
  const fs::path user_ctl = board_.host_file("USER.CTL");
  const std::string before = read_bytes(user_ctl);
  s.send_keys({"U"});
  ASSERT_TRUE(s.wait_for("Sysop")) << s.dump();
  s.send_keys({"c"});
  ASSERT_TRUE(s.wait_for("[ Scan User Data ]")) << s.dump();
  ASSERT_TRUE(s.wait_for("Anna Kowalski")) << s.dump();
  s.send_keys({"?"});
  ASSERT_TRUE(s.wait_for("[ Find User ]")) << s.dump();
  s.type("dora");
  s.send_keys({"Enter"});
  ASSERT_TRUE(s.wait_for("Dora Ng")) << s.dump();
  EXPECT_TRUE(s.wait_for("Singapore")) << s.dump();
  // Means something only once the record is on the screen, hence the wait for its town just above;
  // the record does hold this password, as the last check shows.
  EXPECT_EQ(s.text().find("PW4SECRET"), std::string::npos) << "the password is never shown";

  s.send_keys({"F2"});
  ASSERT_TRUE(s.wait_for("[ Edit User Data ]")) << s.dump();
  // One Delete for each of the nine letters, with the cursor on the first; a key too few would
  // leave letters behind "Oslo".
  for (int i = 0; i < 9; ++i) s.send_keys({"DC"});  // Delete: "Singapore" goes
  s.type("Oslo");
  s.send_keys({"C-j"});
  ASSERT_TRUE(s.wait_for("Is this information correct")) << s.dump();
  s.send_keys({"y"});
  ASSERT_TRUE(s.wait_for("[ Scan User Data ]")) << s.dump();
  ASSERT_TRUE(s.wait_for("Oslo")) << s.dump();
  s.send_keys({"Escape"});
  ASSERT_TRUE(s.wait_gone("[ Scan User Data ]")) << s.dump();

  const std::string after = read_bytes(user_ctl);
  ASSERT_EQ(after.size(), before.size());
  // Dora Ng is the fifth record of 176 bytes, so hers starts at 4 * 176 = 704 and the next one at
  // 880.
  constexpr size_t kRec = 4 * 176;
  EXPECT_EQ(after.substr(0, kRec), before.substr(0, kRec)) << "records before it untouched";
  EXPECT_EQ(after.substr(kRec + 176), before.substr(kRec + 176)) << "records after it";
  const std::string rec = after.substr(kRec, 176), old = before.substr(kRec, 176);
  using namespace std::string_literals;
  // The town field is 31 bytes: "Oslo" and its NUL make 5, then 25 blanks and a closing NUL. The s
  // suffix keeps the NULs, which a plain literal would lose on becoming a string.
  EXPECT_EQ(rec.substr(71, 31), "Oslo\0"s + std::string(25, ' ') + "\0"s);
  EXPECT_EQ(rec.substr(0, 32), old.substr(0, 32)) << "deleted flag and name";
  EXPECT_EQ(rec.substr(62, 9), old.substr(62, 9)) << "numbers, flags and byte 70";
  EXPECT_EQ(rec[68], 1) << "still banned";
  EXPECT_EQ(rec.substr(134, 20), old.substr(134, 20)) << "access, numbers, protocol";
  EXPECT_EQ(rec.substr(154), old.substr(154)) << "the bytes not interpreted";
  EXPECT_EQ(rec.substr(102, 9), "555-0104\0"s);
  EXPECT_EQ(rec.substr(113, 10), "PW4SECRET\0"s) << "password as it was";
}

TEST_F(UsersMsgsE2E, SysopDeleteRenumberAndMmr) {
  auto& s = *session_;
  s.send_keys({"U"});
  ASSERT_TRUE(s.wait_for("Sysop")) << s.dump();
  s.send_keys({"y"});
  ASSERT_TRUE(wait_calls(1)) << s.dump();
  // One call with an empty argument list, not an empty list of calls.
  EXPECT_EQ(calls("SYSOP.EXE"), std::vector<Args>{Args{}});
  ASSERT_TRUE(s.wait_for("Sysop")) << s.dump();
  s.send_keys({"Escape"});
  ASSERT_TRUE(s.wait_gone("Sysop")) << s.dump();

  s.send_keys({"M"});
  ASSERT_TRUE(s.wait_for("Renumber")) << s.dump();
  s.send_keys({"D"});
  ASSERT_TRUE(s.wait_for("[ Delete Message Data ]")) << s.dump();
  // Nothing is typed into the form, so the numbers expected in the calls below are the ones it
  // offers.
  s.send_keys({"Enter", "Enter", "Enter"});
  ASSERT_TRUE(s.wait_for("Is this information correct")) << s.dump();
  s.send_keys({"y"});
  ASSERT_TRUE(s.wait_for("ALL MESSAGE AREAS")) << s.dump();
  s.send_keys({"Enter"});
  const size_t areas = board_.message_areas.size();
  // The Sysop call is already in the log, so Delete over all areas brings the total to 1 + areas.
  ASSERT_TRUE(wait_calls(1 + areas)) << s.dump();
  ASSERT_TRUE(s.wait_gone("ALL MESSAGE AREAS")) << s.dump();
  std::vector<Args> want;
  for (const hosttree::MessageArea& a : board_.message_areas)
    want.push_back({"/D", a.dos_dir, "1000", "/D0028"});
  EXPECT_EQ(calls("DELREN.EXE"), want);
  EXPECT_EQ(s.text().find("stand-in called with"), std::string::npos)
      << "DELREN's output goes to the null device\n"
      << s.dump();

  ASSERT_TRUE(s.wait_for("Renumber")) << s.dump();
  s.send_keys({"R"});
  ASSERT_TRUE(s.wait_for("[ Renumber Message Data ]")) << s.dump();
  s.send_keys({"Enter"});
  ASSERT_TRUE(s.wait_for("Is this information correct")) << s.dump();
  s.send_keys({"y"});
  ASSERT_TRUE(s.wait_for("ALL MESSAGE AREAS")) << s.dump();
  // The list opens on the row for all areas: the first Down reaches area 0, the second area 1, the
  // one checked below.
  s.send_keys({"Down", "Down", "Enter"});
  ASSERT_TRUE(wait_calls(2 + areas)) << s.dump();
  ASSERT_TRUE(s.wait_gone("ALL MESSAGE AREAS")) << s.dump();
  EXPECT_EQ(calls("DELREN.EXE").back(), (Args{"/R", board_.message_areas.at(1).dos_dir, "00001"}));

  s.send_keys({"M"});
  ASSERT_TRUE(s.wait_for("MMR Path not set. Run Configure!")) << s.dump();
  s.send_keys({"Space"});
  ASSERT_TRUE(s.wait_gone("MMR Path not set")) << s.dump();
  // Still the total from before the M key: one Sysop, one Delete per area and one Renumber.
  EXPECT_EQ(hosttree::read_calls(board_).size(), 2 + areas) << "MMR started nothing";
  s.send_keys({"Escape", "Escape"});
}

}  // namespace
