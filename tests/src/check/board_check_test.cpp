// The board check on the builder's board: each kind of finding planted alone is reported
// exactly once; the repair leaves no finding it mends, writes what its preview showed, and
// the text and JSON forms say what a finding holds.
#include "check/board_check.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/time.h>

#include <algorithm>
#include <functional>
#include <map>

#include "check/board_fix.h"
#include "dos/path.h"
#include "dos/replace.h"
#include "dos/textfile.h"
#include "files/colour.h"
#include "hosttree.h"
#include "main/orv_fixture.h"

namespace orv::check {
namespace {

namespace fs = std::filesystem;
using orvtest::read_file;
using orvtest::write_file;

// A file's modification time moved by `seconds` from now.
void set_age(const fs::path& p, long seconds) {
  struct timeval tv[2];
  ::gettimeofday(&tv[0], nullptr);
  tv[0].tv_sec += seconds;
  tv[1] = tv[0];
  ASSERT_EQ(::utimes(p.c_str(), tv), 0) << p;
}

// The text with `line` (and CR LF) put after the first line that begins with `after`.
void insert_after(const fs::path& p, std::string_view after, const std::string& line) {
  std::string bytes = read_file(p);
  size_t at = bytes.find(after);
  ASSERT_NE(at, std::string::npos) << after;
  at = bytes.find('\n', at) + 1;
  bytes.insert(at, line + "\r\n");
  write_file(p, bytes);
}

// The text with `line` (and CR LF) at its end.
void append(const fs::path& p, const std::string& line) {
  write_file(p, read_file(p) + line + "\r\n");
}

// The text without the line that holds `text`.
void drop_line(const fs::path& p, std::string_view text) {
  std::string bytes = read_file(p);
  size_t at = bytes.find(text);
  ASSERT_NE(at, std::string::npos) << text;
  size_t start = bytes.rfind('\n', at);
  start = start == std::string::npos ? 0 : start + 1;
  bytes.erase(start, bytes.find('\n', at) + 1 - start);
  write_file(p, bytes);
}

class BoardCheck : public ::testing::Test {
 protected:
  void SetUp() override {
    board = hosttree::make_board(scratch.path() / "board");
    dos::init_drives(board.orvdrives, board.gt.string());
    at.GTPath = "C:\\GT";
    at.CbsBbs = at.bb_entry = "C:\\GT\\BBS";
    at.DDbase = "C:\\GT\\DD";
    at.Rpath = "C:\\GT\\ROUTING.BBS";
    at.Cpath = "C:\\GT\\CONSOL.BBS";
    at.Dpath = "C:\\GT\\DISTRIB.BBS";
    at.Ipath = "C:\\GT\\INBOUND.BBS";
    at.Opath = "C:\\GT\\OUTBOUND.BBS";
    at.Wpath = "C:\\GT\\BBS\\WINDOWS.BBS";
    at.Mpath = "C:\\GT\\GTMDIR.BBS";
    at.gtdir = "C:\\GT\\GTDIR.BBS";
    at.gconsol = "M:\\mailout\\gconsol.ctl";
    at.user_ctl = "C:\\GT\\USER.CTL";
    at.orv_cnf = "C:\\GT\\ORV.CNF";
    at.gmgq = "C:\\GT\\GMGQ.ORV";
    at.bullet_bbs = "C:\\GT\\GTBULLET.BBS";
    at.bullet_cbs = "C:\\GT\\GTBULLET.CBS";
    // The keys the board's settings file was written with.
    dos::for_each_text_line(read_file(board.gt / "ORV.CNF"), [&](std::string_view l) {
      at.known_keys.emplace_back(l.substr(0, l.find('=')));
    });
    at.colours = {colour_sequence("3", "0"), colour_sequence("14", "0"),
                  colour_sequence("4", "0"), colour_sequence("12", "0"),
                  colour_sequence("6", "0"), colour_sequence("15", "0"),
                  colour_sequence("2", "0")};
    at.acc_lvl = "10";
    at.now = std::time(nullptr);
    // What the builder's board holds that the repair mends goes first, so that each case
    // starts from a board with only the findings that have no safe answer.
    FixResult r = fix_board(at, check_board(at));
    ASSERT_TRUE(r) << r.error().text;
    baseline = check_board(at);
    for (const Finding& f : baseline) ASSERT_FALSE(f.fixable) << finding_line(f);
  }

  // The findings that were not there before the plant.
  std::vector<Finding> new_findings() const {
    std::vector<Finding> now = check_board(at), out;
    std::vector<std::string> before;
    for (const Finding& f : baseline) before.push_back(finding_line(f));
    for (const Finding& f : now) {
      auto it = std::find(before.begin(), before.end(), finding_line(f));
      if (it != before.end())
        before.erase(it);
      else
        out.push_back(f);
    }
    return out;
  }
  fs::path games() const { return board.gt / "FILES" / "GAMES"; }
  // FILES.CBS of the games area newer than its FILES.BBS again, after a plant edited it.
  void games_colour_newer() const { set_age(games() / "FILES.CBS", 10); }

  orvtest::ScratchDir scratch;
  hosttree::Board board;
  BoardPlaces at;
  std::vector<Finding> baseline;
};

TEST_F(BoardCheck, EachPlantedFaultIsReportedOnce) {
  const fs::path gt = board.gt;
  const fs::path gconsol = board.drive_m / "MAILOUT" / "GCONSOL.CTL";
  struct Case {
    const char* kind;
    std::function<void()> plant;
  };
  const std::vector<Case> cases = {
      {"table-missing", [&] { fs::remove(board.bb / "WINDOWS.BBS"); }},
      {"echo-no-routing", [&] { drop_line(gt / "ROUTING.BBS", "ACCEPT     E01/001"); }},
      {"routing-no-distrib",
       [&] { insert_after(gt / "ROUTING.BBS", "ROUTING", "   ACCEPT     E07/007 -> 250/401"); }},
      {"echo-no-gtmdir", [&] { drop_line(gt / "GTMDIR.BBS", "ECHO\\E02005"); }},
      {"echo-no-dir", [&] { fs::remove_all(board.drive_c / "ECHO" / "E03001"); }},
      {"echo-no-gtmsgs", [&] { fs::remove_all(board.drive_c / "ECHO" / "E03001" / "GTMSGS"); }},
      {"echo-no-message-ctl",
       [&] { fs::remove(board.drive_c / "ECHO" / "E03001" / "MESSAGE.CTL"); }},
      {"hub-not-in-nodes", [&] { drop_line(gt / "INBOUND.BBS", "250/402"); }},
      {"hub-feeds-nothing", [&] { insert_after(gt / "INBOUND.BBS", "INBOUND", "    250/499"); }},
      {"gconsol-tidy",
       [&] {
         write_file(gconsol,
                    read_file(gconsol) + std::string("\xfa\0\x91\x01\x09\0\x09\0\xf1\x11", 10));
       }},
      {"gconsol-node-not-consolidated",
       [&] {
         write_file(gconsol,
                    read_file(gconsol) + std::string("\xfa\0\x95\x01\x01\0\x01\0\xf1\x11", 10));
       }},
      {"gconsol-short-tail", [&] { write_file(gconsol, read_file(gconsol) + "abc"); }},
      {"area-no-dir", [&] { append(gt / "GTDIR.BBS", "10 C:\\GT\\FILES\\NOWHERE Nowhere"); }},
      {"area-no-listing", [&] { fs::remove(games() / "FILES.BBS"); }},
      {"cbs-out-of-step", [&] { set_age(games() / "FILES.CBS", -20); }},
      {"entry-gone", [&] { fs::remove(games() / "CHESS.ZIP"); }},
      {"entry-not-8.3",
       [&] {
         insert_after(games() / "FILES.BBS", "MAZE.ZIP",
                      "TOOLONGNAME1    1,000  01-01-95  01-01-95  A name DOS cannot have");
         games_colour_newer();
       }},
      {"file-not-8.3", [&] { write_file(games() / "Long Name.zip", "x"); }},
      {"bulletin-twin-count",
       [&] {
         write_file(gt / "GTBULLET.BBS",
                    "   SUBJECT: one more\r\n" + read_file(gt / "GTBULLET.BBS"));
       }},
      {"message-no-text", [&] { fs::remove(board.netmail / "GTMSGS" / "00002.MSG"); }},
      {"message-no-text",  // the bundle style: message 12 is slot 1 of 00002.MES
       [&] {
         const fs::path bundle = board.gt / "MSGS" / "LOCAL" / "GTMSGS" / "00002.MES";
         const std::string bytes = read_file(bundle);
         write_file(bundle, bytes.substr(0, bytes.find("\x18SOM1")));
       }},
      {"message-past-last",
       [&] {
         write_file(board.gt / "MSGS" / "LOCAL" / "GTMSGS" / "00003.MES", "\x18SOM0\r\nlate\r\n");
       }},
      {"message-past-last",
       [&] { write_file(board.netmail / "GTMSGS" / "00009.MSG", "late\r\n"); }},
      {"user-partial-record",
       [&] { write_file(gt / "USER.CTL", read_file(gt / "USER.CTL") + std::string(50, 'x')); }},
      {"user-same-name",
       [&] {
         const std::string users = read_file(gt / "USER.CTL");
         write_file(gt / "USER.CTL", users + users.substr(176, 176));
       }},
      {"host-dir-missing", [&] { fs::remove_all(board.dd); }},
      {"drive-not-mapped", [&] { append(gt / "GTDIR.BBS", "10 X:\\FILES Elsewhere"); }},
      {"settings-unknown-key",
       [&] { write_file(gt / "ORV.CNF", read_file(gt / "ORV.CNF") + "ZZZ=1\r\n"); }},
      {"requests-waiting",
       [&] {
         write_file(gt / "GMGQ.ORV",
                    "** Netmail System\r\n** 250/401\r\n** GM\r\n.GM E01/001,4593");
         set_age(gt / "GMGQ.ORV", -3 * 86400);
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.kind);
    fs::remove_all(scratch.path() / "board");
    SetUp();
    c.plant();
    std::vector<Finding> found = new_findings();
    ASSERT_EQ(found.size(), 1u) << (found.empty() ? "none" : finding_line(found[0]) + " ...");
    EXPECT_EQ(found[0].kind, c.kind) << finding_line(found[0]);
    EXPECT_FALSE(found[0].file.empty());
    EXPECT_FALSE(found[0].todo.empty());
  }
}

// The repair mends every finding it marks, writes byte for byte what its preview showed, and
// leaves what has no safe answer.
TEST_F(BoardCheck, TheRepairWritesWhatItsPreviewShowedAndLeavesNoFindingItMends) {
  const fs::path gt = board.gt;
  const fs::path gconsol = board.drive_m / "MAILOUT" / "GCONSOL.CTL";
  drop_line(gt / "GTMDIR.BBS", "ECHO\\E02005");
  write_file(gconsol,
             read_file(gconsol) + std::string("\xfa\0\x91\x01\x09\0\x09\0\xf1\x11", 10) + "ab");
  fs::remove(games() / "CHESS.ZIP");
  set_age(board.gt / "FILES" / "UTILS" / "FILES.CBS", -20);
  const std::vector<Finding> findings = check_board(at);
  ASSERT_EQ(findings.size(), baseline.size() + 5) << [&] {
    std::string all;
    for (const Finding& f : findings) all += finding_line(f) + "\n";
    return all;
  }();

  std::vector<dos::PendingChange> preview_changes;
  {
    dos::ReplacePreview preview;
    FixResult r = fix_board(at, findings);
    ASSERT_TRUE(r) << r.error().text;
    EXPECT_EQ(r->mended, 5);
    preview_changes = preview.changes();
  }
  // The preview wrote nothing: the board says the same.
  EXPECT_EQ(check_board(at).size(), findings.size());

  FixResult r = fix_board(at, findings);
  ASSERT_TRUE(r) << r.error().text;
  std::vector<std::string> previewed;
  for (const dos::PendingChange& c : preview_changes) {
    previewed.push_back(c.target);
    EXPECT_EQ(read_file(c.linux_path), c.after) << c.target;
  }
  EXPECT_EQ(r->written, previewed);
  std::vector<std::string> left, before;
  for (const Finding& f : check_board(at)) left.push_back(finding_line(f));
  for (const Finding& f : baseline) before.push_back(finding_line(f));
  EXPECT_EQ(left, before);
  // The line made for the echo is the one an add writes, from its distribution line.
  EXPECT_NE(read_file(gt / "GTMDIR.BBS").find("10 ^C:\\ECHO\\E02005 BBS SYSOPS\r\n"),
            std::string::npos);
}

// Without GTMDIR.BBS the echoes' missing lines have no safe answer: the repair appends to
// the file, so it offers none and counts none as mended.
TEST_F(BoardCheck, EchoLinesAreNotOfferedForRepairWithoutGtmdir) {
  fs::remove(board.gt / "GTMDIR.BBS");
  const std::vector<Finding> findings = check_board(at);
  int echoes = 0;
  for (const Finding& f : findings) {
    if (f.kind != "echo-no-gtmdir") continue;
    ++echoes;
    EXPECT_FALSE(f.fixable) << finding_line(f);
  }
  EXPECT_GT(echoes, 0);
  FixResult r = fix_board(at, findings);
  ASSERT_TRUE(r) << r.error().text;
  EXPECT_EQ(r->mended, 0);
  EXPECT_FALSE(fs::exists(board.gt / "GTMDIR.BBS"));
}

// Findings of an earlier look at the board: a listing that changed meanwhile has no line
// marked offline whose file is there.
TEST_F(BoardCheck, TheRepairMarksOnlyEntriesStillGone) {
  fs::remove(games() / "CHESS.ZIP");
  const std::vector<Finding> findings = check_board(at);
  // A line added at the top moves CHESS.ZIP down: its old line is now the heading's.
  const std::string changed = "\r\n" + read_file(games() / "FILES.BBS");
  write_file(games() / "FILES.BBS", changed);
  FixResult r = fix_board(at, findings);
  ASSERT_TRUE(r) << r.error().text;
  EXPECT_EQ(read_file(games() / "FILES.BBS"), changed);
  std::vector<std::string> kinds;
  for (const Finding& f : check_board(at)) kinds.push_back(f.kind);
  EXPECT_EQ(std::count(kinds.begin(), kinds.end(), "entry-gone"), 1);
}

TEST(Findings, TextAndJsonSayWhereWhatAndWhatToDo) {
  const std::vector<Finding> findings = {
      {Severity::Error, "echo-no-routing", "C:\\GT\\DISTRIB.BBS", 5, -1, "E01/001 \"x\"", "add it",
       false},
      {Severity::Warning, "gconsol-tidy", "M:\\mailout\\gconsol.ctl", 0, 3, "caf\x82", "tidy",
       true},
  };
  EXPECT_EQ(finding_line(findings[0]), "error: C:\\GT\\DISTRIB.BBS:5: E01/001 \"x\"; add it");
  EXPECT_EQ(finding_line(findings[1]),
            "warning: M:\\mailout\\gconsol.ctl record 3: caf\x82; tidy [--fix]");
  const std::string json = findings_json(findings);
  EXPECT_NE(json.find("\"clean\":false,\"errors\":1,\"warnings\":1"), std::string::npos) << json;
  EXPECT_NE(json.find("\"file\":\"C:\\\\GT\\\\DISTRIB.BBS\",\"line\":5,\"record\":null"),
            std::string::npos)
      << json;
  EXPECT_NE(json.find("\"what\":\"E01/001 \\\"x\\\"\""), std::string::npos) << json;
  EXPECT_NE(json.find("\"what\":\"caf\xc3\xa9\""), std::string::npos) << json;
  EXPECT_EQ(findings_json({}), "{\"clean\":true,\"errors\":0,\"warnings\":0,\"findings\":[]}\n");
}

}  // namespace
}  // namespace orv::check
