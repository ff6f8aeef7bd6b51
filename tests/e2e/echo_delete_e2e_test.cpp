// Delete echo of ORV in tmux on the test board (with MMR's copy of GTMDIR.BBS): the last echo
// of hub 250/402 with its directory, then the sponsored echo keeping its directory, in one
// run of the command. Every table, both GTMDIR.BBS, GMGQ.ORV, the tidied GCONSOL.CTL, the
// directories, and the netmail message the exit sends are compared byte for byte with what
// the rules give.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>

#include "board_e2e.h"
#include "records.h"

namespace fs = std::filesystem;
using namespace std::chrono_literals;

namespace {

using e2e::read_bytes;
using hosttree::gconsol_record;
using hosttree::kBoardEchoDay;

// `text` without `line`, which must be in it once.
std::string without(std::string text, const std::string& line) {
  const size_t at = text.find(line);
  EXPECT_NE(at, std::string::npos) << line;
  EXPECT_EQ(text.find(line, at + 1), std::string::npos) << line;
  if (at != std::string::npos) text.erase(at, line.size());
  return text;
}

class EchoDeleteE2E : public e2e::BoardE2E {
 protected:
  void SetUp() override {
    E2E_REQUIRE_TMUX();
    hosttree::Options o;
    o.mmr_copy = true;
    start("echo_delete_e2e", o);
    to_main_menu();
  }
  void TearDown() override {
    if (!exited_) quit();
    BoardE2E::TearDown();
  }
  std::string host(const std::string& name) const { return read_bytes(board_.host_file(name)); }
  bool exited_ = false;
};

TEST_F(EchoDeleteE2E, LastEchoOfAHubThenASponsoredOne) {
  auto& s = *session_;
  // An area whose directory begins with the echo's: it is another area and stays.
  const std::string neighbour = "10 ^C:\\ECHO\\E02005.OLD Old sysops\r\n";
  for (const fs::path& p : {board_.gt / "GTMDIR.BBS", board_.gt / "MM" / "GTMDIR.BBS"}) {
    std::string g = read_bytes(p);
    std::ofstream(p, std::ios::binary) << g + neighbour;
  }
  const fs::path e02005 = board_.drive_c / "ECHO" / "E02005";
  std::ofstream(e02005 / "NOTES.TXT", std::ios::binary) << "notes\r\n";
  const std::string routing = host("ROUTING.BBS"), distrib = host("DISTRIB.BBS"),
                    gtmdir = host("GTMDIR.BBS"), mmr = read_bytes(board_.gt / "MM" / "GTMDIR.BBS"),
                    consol = host("CONSOL.BBS"), outbound = host("OUTBOUND.BBS"),
                    windows = read_bytes(board_.bb / "WINDOWS.BBS");
  const fs::path ctl = board_.netmail / "MESSAGE.CTL";
  const std::string old_ctl = read_bytes(ctl);

  s.send_keys({"N"});
  ASSERT_TRUE(s.wait_for("Delete echo")) << s.dump();
  s.send_keys({"D"});
  ASSERT_TRUE(s.wait_for("E02/005,14 -> C:\\ECHO\\E02005 , BBS_SYSOPS(******)")) << s.dump();
  s.send_keys({"Down", "Down", "Enter"});
  ASSERT_TRUE(s.wait_for("[ Delete Echo Data ]")) << s.dump();
  // A window's title may show before the rest of it: wait for the text itself.
  EXPECT_TRUE(s.wait_for("Echo Reference:     E02/005")) << s.dump();
  s.send_keys({"C-j"});
  ASSERT_TRUE(s.wait_for("Is this information correct")) << s.dump();
  s.send_keys({"y"});
  ASSERT_TRUE(s.wait_for("C:\\ECHO\\E02005? N")) << s.dump();
  EXPECT_TRUE(s.wait_for("Delete associated directory")) << s.dump();
  EXPECT_TRUE(s.wait_for("IN/OUTBOUND ... CONSOLIDATION ...")) << s.dump();
  s.send_keys({"y"});
  ASSERT_TRUE(s.wait_for("E03/001     -> C:\\ECHO\\E03001")) << s.dump();  // the list again
  ASSERT_TRUE(s.wait_gone("E02/005,14")) << s.dump();

  s.send_keys({"End", "Enter"});
  ASSERT_TRUE(s.wait_for("[ Delete Echo Data ]")) << s.dump();
  s.send_keys({"C-j"});
  ASSERT_TRUE(s.wait_for("Is this information correct")) << s.dump();
  s.send_keys({"y"});
  ASSERT_TRUE(s.wait_for("C:\\ECHO\\E03001? N")) << s.dump();
  s.send_keys({"n"});
  ASSERT_TRUE(s.wait_for("E01/002     -> SKIP")) << s.dump();
  s.send_keys({"Escape"});
  ASSERT_TRUE(s.wait_for("records dropped")) << s.dump();  // the tidy after the deletes
  EXPECT_THAT(s.text(), ::testing::HasSubstr("E02/005 from 250/402 ...  Dropped"));
  s.send_keys({"Space"});
  ASSERT_TRUE(s.wait_gone("records dropped")) << s.dump();

  EXPECT_EQ(host("ROUTING.BBS"), without(without(routing, "   ACCEPT     E02/005 -> 250/402\r\n"),
                                         "   ACCEPT     E03/001    $1A2B-3C4D\r\n"));
  EXPECT_EQ(host("DISTRIB.BBS"),
            without(without(distrib, "   E02/005,14 -> C:\\ECHO\\E02005 , BBS_SYSOPS(SECRET)\r\n"),
                    "   E03/001     -> C:\\ECHO\\E03001 , LOCAL_NET_CHAT\r\n"));
  for (const auto& [file, before] : {std::pair{board_.gt / "GTMDIR.BBS", gtmdir},
                                     std::pair{board_.gt / "MM" / "GTMDIR.BBS", mmr}})
    EXPECT_EQ(read_bytes(file), without(without(before, "10 ^C:\\ECHO\\E02005 BBS Sysops\r\n"),
                                        "10 ^C:\\ECHO\\E03001 Local Net Chat\r\n"))
        << file;
  EXPECT_EQ(host("INBOUND.BBS"), "INBOUND NODES\r\nEND\r\n");
  EXPECT_EQ(host("CONSOL.BBS"), without(consol, "    250/402,ZQ\r\n"));
  EXPECT_EQ(host("OUTBOUND.BBS"), outbound);
  EXPECT_EQ(read_bytes(board_.bb / "WINDOWS.BBS"), windows);
  EXPECT_EQ(host("GMGQ.ORV"),
            "** Netmail System\r\n** 250/402\r\n** GM and GQ Requests\r\n\r\n.GQ E02/005");
  EXPECT_EQ(read_bytes(board_.drive_m / "MAILOUT" / "GCONSOL.CTL"),
            gconsol_record(250, 401, 1, 1, kBoardEchoDay) +
                gconsol_record(250, 401, 1, 2, kBoardEchoDay) +
                gconsol_record(250, 403, 1, 2, kBoardEchoDay));
  EXPECT_FALSE(fs::exists(e02005));
  EXPECT_TRUE(fs::is_directory(board_.drive_c / "ECHO" / "E03001" / "GTMSGS"));
  EXPECT_TRUE(fs::is_directory(board_.drive_c / "ECHO" / "E01001" / "GTMSGS"));

  // Leaving sends the GQ request to the hub; the batch file goes.
  quit();
  exited_ = true;
  EXPECT_FALSE(fs::exists(board_.host_file("GMGQ.ORV")));
  const std::string all = read_bytes(ctl);
  ASSERT_EQ(all.size(), old_ctl.size() + 128);
  EXPECT_EQ(all.substr(0, old_ctl.size()), old_ctl);
  const std::string r = all.substr(old_ctl.size());
  EXPECT_EQ(e2e::record_text(r, 34, 31), "Netmail System");
  EXPECT_EQ(e2e::record_text(r, 65, 31), "GM and GQ Requests");
  EXPECT_EQ(e2e::record_word(r, 105), 250u);
  EXPECT_EQ(e2e::record_word(r, 116), 402u);
  const unsigned number = e2e::record_word(r, 1);
  char name[16];
  std::snprintf(name, sizeof name, "%05u.MSG", number);
  EXPECT_EQ(read_bytes(board_.netmail / "GTMSGS" / name),
            "\r\n.GQ E02/005\r\n.GL\r\n\r\nThis message was generated by Orvane V1.12\xE1\r\n");
}

}  // namespace
