// The Netmail commands of ORV in tmux on the test board: Edit GCONSOL with an editor that
// adds a record, then Tidy GCONSOL, with GCONSOL.CTL checked byte by byte after each; Add
// echo from the echo list with two hub offers (a lag message to the slower connected hub,
// the new hub made OUTBOUND), then Delete echo with its directory: every table comes back
// byte for byte, the requests wait in GMGQ.ORV and the exit sends them.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>

#include "board_e2e.h"
#include "records.h"

namespace fs = std::filesystem;
using ::testing::HasSubstr;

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
    o.edit_utf8 = "Y";  // through a working copy: the editor's CR LF line ends as line ends
    start("net_tables_e2e", o);
    // The editor saves the edit file with one line more.
    hosttree::write_stand_in(board_.gt / "UTIL" / "EDGC", "EDGC", board_.calls_log,
                             "250/403 E01/002 4600");
    auto& s = *session_;
    ASSERT_TRUE(s.error().empty()) << s.error();
    ASSERT_TRUE(s.wait_for("Any key to continue")) << s.dump();
    s.send_keys({"Space"});
    ASSERT_TRUE(s.wait_for("Bulletins")) << s.dump();
  }
  void TearDown() override {
    if (session_ && !exited_) {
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
  // The test left ORV itself.
  bool exited_ = false;
  // The host's section files and GTMDIR.BBS, named.
  std::string tables() const {
    std::string all;
    for (const char* t :
         {"ROUTING.BBS", "DISTRIB.BBS", "CONSOL.BBS", "INBOUND.BBS", "OUTBOUND.BBS", "GTMDIR.BBS"})
      all += std::string(t) + ":\n" + read_bytes(board_.host_file(t));
    return all;
  }
  // Polls until the file holds `want`.
  bool file_becomes(const fs::path& p, const std::string& want) {
    return e2e::eventually([&] { return read_bytes(p) == want; });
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
  EXPECT_THAT(s.text(), HasSubstr("E01/009 from 250/401 ...  Dropped")) << s.dump();
  EXPECT_THAT(s.text(), HasSubstr("E01/001 from 250/402 ...  Dropped")) << s.dump();
  EXPECT_THAT(s.text(), HasSubstr("E02/005 from 250/402 ...  Dropped")) << s.dump();
  EXPECT_EQ(read_bytes(ctl), kept + not_in_bags + added);
  s.send_keys({"Space"});
  ASSERT_TRUE(s.wait_gone("records dropped")) << s.dump();
}

TEST_F(NetTablesE2E, AddFromTheEchoListThenDeleteIt) {
  auto& s = *session_;
  const std::string before = tables();
  const fs::path ctl = board_.netmail / "MESSAGE.CTL";
  const size_t records = read_bytes(ctl).size() / 128;

  netmail("A");
  ASSERT_TRUE(s.wait_for("NOT IN ECHOLIST")) << s.dump();
  ASSERT_TRUE(s.wait_for("E02/001  HARDWARE HELP")) << s.dump();
  s.send_keys({"Down", "Down", "Down", "Down", "Enter"});
  ASSERT_TRUE(s.wait_for("250/404 -> 2 days")) << s.dump();
  // A window's first line may show before the rest of it: wait for the text itself.
  EXPECT_TRUE(s.wait_for("250/403 -> 6 days")) << s.dump();
  s.send_keys({"Enter"});
  ASSERT_TRUE(s.wait_for("[ New Echo Data ]")) << s.dump();
  EXPECT_TRUE(s.wait_for("C:\\ECHO\\E02001")) << s.dump();
  s.send_keys({"C-j"});
  ASSERT_TRUE(s.wait_for("Is this information correct")) << s.dump();
  s.send_keys({"y"});
  ASSERT_TRUE(s.wait_for("Node 250/404 is not in either your INBOUND or")) << s.dump();
  s.send_keys({"Enter"});
  // The lag message is listed before it goes, with the tables.
  ASSERT_TRUE(s.wait_for("250/403 E02/001 saving 3 day(s)")) << s.dump();
  s.send_keys({"y"});
  ASSERT_TRUE(s.wait_gone("[ New Echo Data ]")) << s.dump();
  // The progress window covers the form's title while the tables are written; the echo's
  // directories are made last.
  ASSERT_TRUE(e2e::eventually([&] {
    return fs::is_directory(board_.drive_c / "ECHO" / "E02001" / "GTMSGS");
  })) << s.dump();

  // The lag message went to 250/403, which feeds 4 days later than the chosen hub.
  EXPECT_EQ(read_bytes(ctl).size() / 128, records + 1);
  const std::string routing = read_bytes(board_.host_file("ROUTING.BBS"));
  EXPECT_THAT(routing, HasSubstr("   ACCEPT     E02/001 -> 250/404\r\nEND\r\n"));
  EXPECT_THAT(read_bytes(board_.host_file("DISTRIB.BBS")),
              HasSubstr("   E02/001,7  -> C:\\ECHO\\E02001 , HARDWARE_HELP\r\nEND\r\n"));
  EXPECT_THAT(read_bytes(board_.host_file("GTMDIR.BBS")),
              ::testing::EndsWith("\r\n10 ^C:\\ECHO\\E02001 E02/001  HARDWARE HELP\r\n"));
  EXPECT_EQ(read_bytes(board_.host_file("OUTBOUND.BBS")),
            "OUTBOUND NODES\r\n    250/401\r\n    250/404\r\nEND\r\n");
  EXPECT_THAT(read_bytes(board_.host_file("CONSOL.BBS")), HasSubstr("    250/404,ZQ\r\nEND\r\n"));
  EXPECT_TRUE(fs::is_directory(board_.drive_c / "ECHO" / "E02001" / "GTMSGS"));
  // The GM request asks from today; the empty bag file carries the day's last four digits.
  const std::string gmgq = read_bytes(board_.host_file("GMGQ.ORV"));
  const std::string head =
      "** Netmail System\r\n** 250/404\r\n** GM and GQ Requests\r\n\r\n.GM E02/001,";
  ASSERT_EQ(gmgq.substr(0, head.size()), head) << gmgq;
  const int day = std::stoi(gmgq.substr(head.size()));
  EXPECT_EQ(gmgq, head + std::to_string(day));
  char bag[16];
  std::snprintf(bag, sizeof bag, "F%04d001.E02", day % 10000);
  // The bag file is the last thing Add echo makes.
  EXPECT_TRUE(e2e::eventually([&] { return fs::exists(board_.drive_m / "MAILIN" / bag); })) << bag;
  EXPECT_THAT(read_bytes(ctl), HasSubstr("E02/001 saving 3 day(s)"));

  netmail("D");
  ASSERT_TRUE(s.wait_for("E02/001,7  -> C:\\ECHO\\E02001 , HARDWARE_HELP")) << s.dump();
  s.send_keys({"End", "Enter"});
  ASSERT_TRUE(s.wait_for("[ Delete Echo Data ]")) << s.dump();
  s.send_keys({"C-j"});
  ASSERT_TRUE(s.wait_for("Is this information correct")) << s.dump();
  s.send_keys({"y"});
  ASSERT_TRUE(s.wait_for("Delete associated directory")) << s.dump();
  s.send_keys({"y"});
  ASSERT_TRUE(s.wait_for("E01/001,7  -> C:\\ECHO\\E01001")) << s.dump();  // the list again
  s.send_keys({"Escape"});
  ASSERT_TRUE(s.wait_for("records dropped")) << s.dump();  // the tidy after the deletes
  s.send_keys({"Space"});
  ASSERT_TRUE(s.wait_gone("records dropped")) << s.dump();

  EXPECT_EQ(tables(), before);
  EXPECT_FALSE(fs::exists(board_.drive_c / "ECHO" / "E02001"));
  EXPECT_EQ(read_bytes(board_.host_file("GMGQ.ORV")), gmgq + "\r\n.GQ E02/001");

  // Leaving sends the batch: one more netmail message, and the batch file is gone.
  s.send_keys({"M-x"});
  ASSERT_TRUE(s.wait_for("Quit Orvane, are you sure?")) << s.dump();
  s.send_keys({"y"});
  EXPECT_EQ(s.wait_exit(), 0) << s.dump();
  exited_ = true;
  EXPECT_EQ(read_bytes(ctl).size() / 128, records + 2);
  EXPECT_THAT(read_bytes(ctl).substr(128 * (records + 1)), HasSubstr("GM and GQ Requests"));
  EXPECT_FALSE(fs::exists(board_.host_file("gmgq.orv")) ||
               fs::exists(board_.host_file("GMGQ.ORV")));
}

TEST_F(NetTablesE2E, TypeToFindThenTheWaitingBatchSeenAndCancelled) {
  auto& s = *session_;
  const fs::path ctl = board_.netmail / "MESSAGE.CTL";
  const size_t records = read_bytes(ctl).size() / 128;
  // Typing the start of a reference moves the bar to it; Esc leaves the list.
  netmail("A");
  ASSERT_TRUE(s.wait_for("NOT IN ECHOLIST")) << s.dump();
  // The bar is not seen in the text of the screen: Enter chooses the echo it is on, and the
  // form names it.
  s.send_keys({"E", "0", "4", "Enter"});
  ASSERT_TRUE(s.wait_for("250/403 -> Sponsor")) << s.dump();  // E04/002's two offers
  s.send_keys({"Enter"});
  ASSERT_TRUE(s.wait_for("[ New Echo Data ]")) << s.dump();
  EXPECT_TRUE(s.wait_for("E04/002")) << s.dump();
  s.send_keys({"Escape"});
  ASSERT_TRUE(s.wait_gone("[ New Echo Data ]")) << s.dump();

  // A deletion queues a GQ request; the batch screen shows it, and cancelling removes it.
  netmail("D");
  ASSERT_TRUE(s.wait_for("E01/002     -> SKIP")) << s.dump();
  s.send_keys({"Down", "Enter"});
  ASSERT_TRUE(s.wait_for("[ Delete Echo Data ]")) << s.dump();
  s.send_keys({"C-j"});
  ASSERT_TRUE(s.wait_for("Is this information correct (P = preview first)")) << s.dump();
  s.send_keys({"y"});
  ASSERT_TRUE(s.wait_for("E01/001,7  -> C:\\ECHO\\E01001")) << s.dump();  // the list again
  s.send_keys({"Escape"});
  ASSERT_TRUE(s.wait_for("records dropped")) << s.dump();
  s.send_keys({"Space"});
  ASSERT_TRUE(s.wait_gone("records dropped")) << s.dump();
  ASSERT_TRUE(fs::exists(board_.host_file("GMGQ.ORV")));

  netmail("R");
  ASSERT_TRUE(s.wait_for("Waiting for hub 250/401")) << s.dump();
  EXPECT_TRUE(s.wait_for(".GQ E01/002")) << s.dump();
  s.send_keys({"c"});
  ASSERT_TRUE(s.wait_for("Cancel the batch: its 1 request for 250/401")) << s.dump();
  s.send_keys({"y"});
  ASSERT_TRUE(s.wait_for("was cancelled")) << s.dump();
  s.send_keys({"Space"});
  EXPECT_TRUE(e2e::eventually([&] { return !fs::exists(board_.host_file("GMGQ.ORV")); }));
  EXPECT_EQ(read_bytes(ctl).size() / 128, records);  // nothing was sent
}

}  // namespace
