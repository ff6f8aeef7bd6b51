// The GCONSOL commands of ORV in tmux on the test board: Edit GCONSOL with an editor that
// adds a record, then Tidy GCONSOL, with GCONSOL.CTL checked byte by byte after each.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <thread>

#include "board_e2e.h"
#include "records.h"

namespace fs = std::filesystem;
using namespace std::chrono_literals;

namespace {

using e2e::read_bytes;
using hosttree::gconsol_record;
using hosttree::kBoardEchoDay;

class NetTablesE2E : public e2e::BoardE2E {
 protected:
  void SetUp() override {
    E2E_REQUIRE_TMUX();
    hosttree::Options o;
    o.editor = "C:\\GT\\UTIL\\EDGC";
    start("net_tables_e2e", o);
    // The editor saves the edit file with one line more.
    hosttree::write_stand_in(board_.gt / "UTIL" / "EDGC", "EDGC", board_.calls_log,
                             "250/403 E01/002 4600");
    auto& s = *session_;
    ASSERT_TRUE(s.error().empty()) << s.error();
    ASSERT_TRUE(s.wait_for("Any key to continue", 15s)) << s.dump();
    s.send_keys({"Space"});
    ASSERT_TRUE(s.wait_for("Bulletins")) << s.dump();
  }
  void TearDown() override {
    if (session_) {
      auto& s = *session_;
      s.send_keys({"M-x"});
      if (s.wait_for("Quit Orvane, are you sure?")) {
        s.send_keys({"y"});
        EXPECT_EQ(s.wait_exit(), 0) << s.dump();
      }
    }
    BoardE2E::TearDown();
  }
  // The Netmail pull-down's command with letter `letter`; the pull-down stays open after a
  // command, so it is opened from the bar only when it is not on the screen.
  void netmail(const std::string& letter) {
    auto& s = *session_;
    if (s.text().find("Edit GCONSOL") == std::string::npos) {
      s.send_keys({"N"});
      ASSERT_TRUE(s.wait_for("Edit GCONSOL")) << s.dump();
    }
    s.send_keys({letter});
  }
  // Polls until the file holds `want`.
  bool file_becomes(const fs::path& p, const std::string& want) {
    for (int i = 0; i < 200; ++i) {
      if (read_bytes(p) == want) return true;
      std::this_thread::sleep_for(50ms);
    }
    return false;
  }
};

TEST_F(NetTablesE2E, EditThenTidyGconsol) {
  auto& s = *session_;
  const fs::path ctl = board_.drive_m / "MAILOUT" / "GCONSOL.CTL";
  const std::string kept = gconsol_record(250, 401, 1, 1, kBoardEchoDay) +
                           gconsol_record(250, 401, 1, 2, kBoardEchoDay) +
                           gconsol_record(250, 402, 2, 5, kBoardEchoDay - 3);
  const std::string dropped = gconsol_record(250, 401, 1, 9, 4500) +
                              gconsol_record(250, 402, 1, 1, 9999) +
                              gconsol_record(250, 402, 2, 5, 32767);
  const std::string not_in_bags = gconsol_record(250, 403, 1, 2, kBoardEchoDay);
  ASSERT_EQ(read_bytes(ctl), kept + dropped + not_in_bags);

  netmail("E");
  const std::string added = gconsol_record(250, 403, 1, 2, 4600);
  ASSERT_TRUE(file_becomes(ctl, kept + dropped + not_in_bags + added))
      << s.dump() << read_bytes(ctl).size();
  ASSERT_TRUE(s.wait_for("Edit GCONSOL")) << s.dump();

  netmail("T");
  ASSERT_TRUE(s.wait_for("3 of 8 records dropped")) << s.dump();
  EXPECT_THAT(s.text(), ::testing::HasSubstr("E01/009 from 250/401 ...  Dropped")) << s.dump();
  EXPECT_THAT(s.text(), ::testing::HasSubstr("E01/001 from 250/402 ...  Dropped")) << s.dump();
  EXPECT_THAT(s.text(), ::testing::HasSubstr("E02/005 from 250/402 ...  Dropped")) << s.dump();
  EXPECT_EQ(read_bytes(ctl), kept + not_in_bags + added);
  s.send_keys({"Space"});
  ASSERT_TRUE(s.wait_gone("records dropped")) << s.dump();
}

}  // namespace
