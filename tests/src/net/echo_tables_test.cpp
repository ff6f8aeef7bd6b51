// Adding and deleting echoes across the tables of the test board: the hub kept while another
// echo uses it, sponsored and pass-through echoes, GTMDIR.BBS by directory field, the check
// before writing, a failure part way, updating an echo, bag days, and the echo directories.
#include "net/echo_tables.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <functional>
#include <map>

#include "change_fault_run.h"
#include "dos/backup.h"
#include "dos/board_lock.h"
#include "dos/change_set.h"
#include "dos/path.h"
#include "dos/replace.h"
#include "hosttree.h"
#include "main/orv_fixture.h"
#include "net/table_lines.h"

namespace orv {
namespace {

namespace fs = std::filesystem;
using orvtest::read_file;
using orvtest::write_file;
using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::Not;

// Each test gets a board of its own in a scratch directory, so a test may break tables freely. The
// code under test reaches the tables by the DOS paths in at, while gt() reads the same files by
// their host path, which shows what really landed on disk.
class EchoTables : public ::testing::Test {
 protected:
  void SetUp() override {
    board = hosttree::make_board(scratch.path() / "board");
    dos::init_drives(board.orvdrives, board.gt.string());
    at = {"C:\\GT\\ROUTING.BBS",
          "C:\\GT\\DISTRIB.BBS",
          "C:\\GT\\CONSOL.BBS",
          "C:\\GT\\INBOUND.BBS",
          "C:\\GT\\OUTBOUND.BBS",
          "C:\\GT\\BBS\\WINDOWS.BBS",
          "C:\\GT\\GTMDIR.BBS",
          "",
          "M"};
  }
  // The write fault is state of the whole process, and -1 turns it off. Doing it here as well
  // keeps a test that stops early from failing the writes of the next one.
  void TearDown() override { dos::inject_write_failure_after(-1); }
  std::string gt(const std::string& name) const { return read_file(board.gt / name); }
  orvtest::ScratchDir scratch;
  hosttree::Board board;
  EchoTablePaths at;
  std::string said;
  // Progress text is only ever appended to said, so a test that compares a second command's output
  // has to clear it first.
  Progress progress = [this](std::string_view t) { said += t; };
};

// On this board E01/001 and E01/002 both come from 250/401. Removing the first must leave the
// hub's node and bag lines, and removing the second must take them away.
TEST_F(EchoTables, HubStaysWhileAnotherEchoUsesIt) {
  EchoRemoval r = remove_echo_entries(at, "E01/001", progress);
  EXPECT_TRUE(r.ok()) << r.error;
  EXPECT_EQ(r.hub, "250/401");
  EXPECT_EQ(r.dir, "C:\\ECHO\\E01001");
  EXPECT_FALSE(r.hub_dropped);
  EXPECT_THAT(r.updated, ElementsAre("ROUTING", "DISTRIB", "GTMDIR"));
  // The progress text names the steps gone through, not the files changed: IN/OUTBOUND is
  // announced here although the hub stays and r.updated lists no node table.
  EXPECT_EQ(said, "\n ROUTING ... DISTRIB ... GTMDIR ...\n IN/OUTBOUND ...");
  EXPECT_THAT(gt("ROUTING.BBS"), Not(HasSubstr("E01/001")));
  EXPECT_THAT(gt("DISTRIB.BBS"), Not(HasSubstr("E01/001")));
  EXPECT_THAT(gt("GTMDIR.BBS"), Not(HasSubstr("E01001")));
  EXPECT_EQ(gt("OUTBOUND.BBS"), "OUTBOUND NODES\r\n    250/401\r\nEND\r\n");
  EXPECT_THAT(gt("CONSOL.BBS"), HasSubstr("    250/401,ZQ\r\n"));

  // The second echo of the hub (a pass-through one) takes the hub with it.
  const std::string gtmdir = gt("GTMDIR.BBS");
  said.clear();
  r = remove_echo_entries(at, "E01/002", progress);
  EXPECT_TRUE(r.ok()) << r.error;
  // SKIP stands in the directory field of a pass-through echo. It names no directory, so GTMDIR is
  // neither announced nor rewritten, and the file must match the copy taken before the call.
  EXPECT_EQ(r.dir, "SKIP");
  EXPECT_TRUE(r.hub_dropped);
  EXPECT_THAT(r.updated, ElementsAre("ROUTING", "DISTRIB", "OUTBOUND", "INBOUND", "CONSOLIDATION"));
  EXPECT_EQ(said, "\n ROUTING ... DISTRIB ...\n IN/OUTBOUND ... CONSOLIDATION ...");
  EXPECT_EQ(gt("GTMDIR.BBS"), gtmdir);
  // Only the node line goes. The section heading and END stay even when the section is empty,
  // because adding a hub later needs a section to put its line in.
  EXPECT_EQ(gt("OUTBOUND.BBS"), "OUTBOUND NODES\r\nEND\r\n");
  EXPECT_EQ(gt("CONSOL.BBS"), "BAG CONSOLIDATION\r\n    250/402,ZQ\r\nEND\r\n");
}

TEST_F(EchoTables, AnEchoReadBackFromItsLines) {
  struct Case {
    const char* ref;
    // The values are positional: ref, hub, bag, crc, dir, mdir_txt, dist_txt, password, acc_lvl,
    // then the two flags sponsored and to_mmr. A new field in the middle of NewEcho would shift
    // every case.
    NewEcho want;  // to_mmr unused
  } cases[] = {
      {"E02/005",
       {"E02/005", "250/402", "14", "", "C:\\ECHO\\E02005", "BBS Sysops", "BBS_SYSOPS", "SECRET",
        "10", false, false}},
      {"E01/002", {"E01/002", "250/401", "", "", "SKIP", "", "", "", "", false, false}},
      {"E03/001",
       {"E03/001", "", "", "1A2B3C4D", "C:\\ECHO\\E03001", "Local Net Chat", "LOCAL_NET_CHAT", "",
        "10", true, false}},
  };
  for (const auto& c : cases) {
    std::optional<NewEcho> e = current_echo(at, c.ref);
    ASSERT_TRUE(e) << c.ref;
    // The text fields are walked through member pointers, so one loop compares them all. A text
    // field added to NewEcho is not compared until it is listed here.
    for (auto f : {&NewEcho::ref, &NewEcho::hub, &NewEcho::bag, &NewEcho::crc, &NewEcho::dir,
                   &NewEcho::mdir_txt, &NewEcho::dist_txt, &NewEcho::password, &NewEcho::acc_lvl})
      EXPECT_EQ((*e).*f, c.want.*f) << c.ref;
    EXPECT_EQ(e->sponsored, c.want.sponsored) << c.ref;
    // An echo compared with itself must show no change, or an update without edits would look like
    // one that has something to write.
    EXPECT_TRUE(changed_fields(*e, *e).empty()) << c.ref;
  }
  EXPECT_FALSE(current_echo(at, "E09/009"));
  // Both start from the same echo, so whatever changed_fields reports comes from the three edits
  // below. Two of them count, the hub and the password.
  NewEcho now = *current_echo(at, "E02/005"), next = now;
  next.hub = "250/403";
  next.password.clear();
  next.dist_txt = "BBS SYSOPS";  // blanks become underscores: no change
  EXPECT_THAT(changed_fields(now, next), ElementsAre("Hub Reference", "Password"));

  // An update that keeps the hub leaves its node lines, also when no other echo uses it.
  const std::string in = gt("INBOUND.BBS"), consol = gt("CONSOL.BBS");
  // The last argument is the hub to keep. E02/005 is the only echo from 250/402, so without it the
  // removal would drop the hub's lines, and the add that completes an update would have to build
  // them again.
  EXPECT_TRUE(removal_refusals(at, "E02/005", "250/402").empty());
  EchoRemoval r = remove_echo_entries(at, "E02/005", progress, "250/402");
  EXPECT_TRUE(r.ok()) << r.error;
  EXPECT_FALSE(r.hub_dropped);
  // Joining the tables compares them in one check: both must still hold the bytes they had before
  // the removal.
  EXPECT_EQ(gt("INBOUND.BBS") + gt("CONSOL.BBS"), in + consol);
}

// A sponsored echo is accepted by a CRC instead of a hub, so r.hub stays unset and there is no
// node to look for in INBOUND, OUTBOUND or CONSOL.
TEST_F(EchoTables, SponsoredEchoTouchesNoNodeTables) {
  const std::string in = gt("INBOUND.BBS"), out = gt("OUTBOUND.BBS"), consol = gt("CONSOL.BBS");
  EchoRemoval r = remove_echo_entries(at, "E03/001", progress);
  EXPECT_TRUE(r.ok());
  EXPECT_FALSE(r.hub);
  EXPECT_THAT(r.updated, ElementsAre("ROUTING", "DISTRIB", "GTMDIR"));
  EXPECT_THAT(gt("GTMDIR.BBS"), Not(HasSubstr("E03001")));
  EXPECT_EQ(gt("INBOUND.BBS") + gt("OUTBOUND.BBS") + gt("CONSOL.BBS"), in + out + consol);
}

TEST_F(EchoTables, GtmdirLinesGoByTheirDirectoryField) {
  // Three near misses for C:\ECHO\E01001: a longer directory name that begins with it, a line that
  // has it only in the description, and an area on the directory itself without the ^ mark. All
  // three must survive the removal.
  write_file(board.gt / "GTMDIR.BBS",
             gt("GTMDIR.BBS") +
                 "10 ^c:\\echo\\e01001OLD Pascal archive\r\n"
                 "10 C:\\GT\\MSGS\\X C:\\ECHO\\E01001 named in the text\r\n"
                 "20 C:\\ECHO\\E01001 Pascal board area\r\n");
  fs::create_directories(board.gt / "MM");
  // The first line differs from the echo's directory only in case and must go. The second, E0100,
  // is a beginning of E01001 and must stay, so the whole field has to match and not just a prefix
  // in either direction.
  write_file(board.gt / "MM" / "GTMDIR.BBS",
             "10 ^C:\\ECHO\\e01001 Pascal\r\n20 ^C:\\ECHO\\E0100 X\r\n");
  at.mmr_gtmdir = "C:\\GT\\MM\\GTMDIR.BBS";
  EchoRemoval r = remove_echo_entries(at, "E01/001", progress);
  EXPECT_THAT(r.updated, ElementsAre("ROUTING", "DISTRIB", "GTMDIR", "MMR GTMDIR"));
  const std::string g = gt("GTMDIR.BBS");
  EXPECT_THAT(g, Not(HasSubstr("^C:\\ECHO\\E01001 ")));
  EXPECT_THAT(g, HasSubstr("e01001OLD Pascal archive"));
  EXPECT_THAT(g, HasSubstr("C:\\ECHO\\E01001 named in the text"));
  // A message area of the echo's directory without the echo marker is no echo's line.
  EXPECT_THAT(g, HasSubstr("20 C:\\ECHO\\E01001 Pascal board area\r\n"));
  EXPECT_EQ(gt("MM/GTMDIR.BBS"), "20 ^C:\\ECHO\\E0100 X\r\n");

  // gtmdir_line_names looks only at the directory field: marks such as ^ or ~$< before the path
  // are passed over, case is ignored, and the path must end where the field ends. A line that
  // starts with a blank does not count.
  struct Case {
    const char* line;
    bool names;
  } cases[] = {{"10 ^C:\\ECHO\\E01001 Pascal", true},
               {"10 ~$<C:\\echo\\E01001", true},
               {"10 C:\\ECHO\\E01001X Pascal", false},
               {" 10 ^C:\\ECHO\\E01001 Indented", false},
               {"", false}};
  for (const auto& c : cases)
    EXPECT_EQ(gtmdir_line_names(c.line, "C:\\ECHO\\E01001"), c.names) << c.line;
  // gtmdir_echo_line asks for more than the directory: a ^ must stand among the marks before the
  // path. In the fourth case the ^ comes at the end of the description, so the line is no echo's.
  struct EchoCase {
    const char* line;
    bool echo;
  } echo_cases[] = {{"10 ^C:\\ECHO\\E01001 Pascal", true},
                    {"10 ~^C:\\ECHO\\E01001 Pascal", true},
                    {"10 C:\\ECHO\\E01001 Pascal", false},
                    {"10 $C:\\ECHO\\E01001 Pascal ^", false},
                    {"10 ^C:\\ECHO\\E01002 Pascal", false}};
  for (const auto& c : echo_cases)
    EXPECT_EQ(gtmdir_echo_line(c.line, "C:\\ECHO\\E01001"), c.echo) << c.line;
  // An empty directory must match no line. Otherwise an echo whose directory is not known would
  // take other areas' lines out of GTMDIR.BBS.
  EXPECT_FALSE(gtmdir_line_names("10 ^C:\\ECHO Pascal", ""));
}

TEST_F(EchoTables, EchoWithoutDistributionLineNeverEmptiesGtmdir) {
  write_file(board.gt / "ROUTING.BBS", gt("ROUTING.BBS") + "");
  const std::string gtmdir = gt("GTMDIR.BBS");
  // The distribution line has nothing after its arrow, so the removal learns no directory to look
  // for. It must then leave GTMDIR.BBS alone and say so in a note, not treat the empty name as a
  // match.
  write_file(board.gt / "DISTRIB.BBS", "MESSAGE DISTRIBUTION\r\n   E01/001 ->\r\nEND\r\n");
  EchoRemoval r = remove_echo_entries(at, "E01/001", progress);
  EXPECT_EQ(gt("GTMDIR.BBS"), gtmdir);
  EXPECT_THAT(r.notes, ElementsAre(HasSubstr("GTMDIR.BBS left")));
  EXPECT_THAT(said, Not(HasSubstr("GTMDIR")));
}

// Only ACCEPT lines inside the section make a hub count as used, in any case of letters. Each body
// is followed by a comment after END that names 250/401, so a plain search of the file would
// wrongly answer yes for the last three cases.
TEST_F(EchoTables, HubInUseWhileAnAcceptLineNamesIt) {
  struct Case {
    const char* body;
    bool in_use;
  } cases[] = {
      {"   ACCEPT     E01/002 -> 250/401\r\n", true},
      {"   ACCEPT     E01/002 -> 250/401\r\n   ; 250/401 feeds us\r\n", true},
      {"   accept     e01/002 -> 250/401\r\n", true},
      {"   ; 250/401 feeds us\r\n", false},
      {"   ACCEPT     E01/002 -> 250/402\r\n", false},
      {"", false},
  };
  for (const auto& c : cases) {
    write_file(board.gt / "ROUTING.BBS",
               std::string("ROUTING INSTRUCTIONS\r\n") + c.body + "END\r\n; 250/401 E\r\n");
    EXPECT_EQ(hub_in_use(at.routing, "250/401"), c.in_use) << c.body;
  }
  // A routing file that cannot be read gives the cautious answer. A false here would let a removal
  // drop a hub that other echoes may still need.
  EXPECT_TRUE(hub_in_use("C:\\GT\\NONE.BBS", "250/401"));  // not known: kept
}

TEST_F(EchoTables, LooseOrUnknownReferencesRemoveNothing) {
  const std::string routing = gt("ROUTING.BBS"), distrib = gt("DISTRIB.BBS"),
                    gtmdir = gt("GTMDIR.BBS");
  // Two kinds of input that remove nothing. Text that is not a full echo reference is an error: a
  // word, a hub number, or E01/00 and E01/0011, which are one digit short and one too long. A
  // well-formed reference that is on no table, such as E09/009, succeeds with a note.
  struct Case {
    const char* ref;
    bool refused;
  } cases[] = {{"", true},         {"E", true},       {"ACCEPT", true},   {"E01/00", true},
               {"E01/0011", true}, {"250/401", true}, {"E09/009", false}, {"e09/009", false}};
  for (const auto& c : cases) {
    said.clear();
    EchoRemoval r = remove_echo_entries(at, c.ref, progress);
    EXPECT_EQ(r.ok(), !c.refused) << c.ref;
    if (c.refused) {
      EXPECT_THAT(r.error, HasSubstr("no echo reference")) << c.ref;
      // The refusal comes before the first step is announced, so no progress text may appear.
      EXPECT_EQ(said, "") << c.ref;
    } else {
      EXPECT_THAT(r.notes, ElementsAre(HasSubstr("nothing removed"))) << c.ref;
      // Neither a hub nor a directory may be reported for an unknown echo, since a caller could go
      // on to act on them.
      EXPECT_FALSE(r.hub || r.dir) << c.ref;
    }
    EXPECT_EQ(gt("ROUTING.BBS"), routing) << c.ref;
    EXPECT_EQ(gt("DISTRIB.BBS"), distrib) << c.ref;
    EXPECT_EQ(gt("GTMDIR.BBS"), gtmdir) << c.ref;
  }
  // Any case of a real reference is that echo.
  EchoRemoval r = remove_echo_entries(at, "e02/005", progress);
  EXPECT_TRUE(r.ok()) << r.error;
  EXPECT_EQ(r.hub, "250/402");
  EXPECT_TRUE(r.hub_dropped);
  EXPECT_THAT(gt("DISTRIB.BBS"), Not(HasSubstr("E02/005")));
}

// A new echo from a hub that is in none of the board's tables. Tests change their own copy; the
// blank in dist_txt is there on purpose, because the distribution line must come out as
// WEATHER_WATCH.
NewEcho weather() {
  NewEcho e;
  e.ref = "E05/010";
  e.hub = "250/404";
  e.bag = "7";
  e.dir = "C:\\ECHO\\E05010";
  e.mdir_txt = "Weather Watch";
  e.dist_txt = "WEATHER WATCH";
  e.acc_lvl = "10";
  return e;
}

TEST_F(EchoTables, AddWritesEveryTableInOrder) {
  NewEcho e = weather();
  ASSERT_EQ(hub_place(at, e.hub), HubPlace::New);
  // The last argument chooses the node table for a new hub: true puts it in OUTBOUND, false in
  // INBOUND. An empty list means the add may go ahead.
  EXPECT_THAT(add_refusals(at, e, HubPlace::New, true), ElementsAre());
  TablesOutcome o = add_echo_entries(at, e, HubPlace::New, true, progress);
  EXPECT_TRUE(o.ok()) << o.error;
  EXPECT_THAT(o.updated, ElementsAre("ROUTING", "DISTRIB", "GTMDIR", "OUTBOUND", "CONSOLIDATION"));
  // WINDOWS is announced because the hub's place there is considered, but nothing is written to
  // it, so it is absent from o.updated.
  EXPECT_EQ(said, "\n ROUTING ... DISTRIB ... GTMDIR ...\n WINDOWS ... OUTBOUND ... CONSOL ...");
  EXPECT_THAT(gt("ROUTING.BBS"), HasSubstr("   ACCEPT     E05/010 -> 250/404\r\nEND\r\n"));
  EXPECT_THAT(gt("DISTRIB.BBS"),
              HasSubstr("   E05/010,7  -> C:\\ECHO\\E05010 , WEATHER_WATCH\r\nEND\r\n"));
  EXPECT_THAT(gt("GTMDIR.BBS"), ::testing::EndsWith("\r\n10 ^C:\\ECHO\\E05010 Weather Watch\r\n"));
  // The new node line goes directly before END, after the nodes already there. A line placed after
  // END would be outside the section.
  EXPECT_EQ(gt("OUTBOUND.BBS"), "OUTBOUND NODES\r\n    250/401\r\n    250/404\r\nEND\r\n");
  EXPECT_EQ(gt("CONSOL.BBS"),
            "BAG CONSOLIDATION\r\n    250/401,ZQ\r\n    250/402,ZQ\r\n    250/404,ZQ\r\nEND\r\n");

  // Updating it: the old lines go first, so one set is left.
  remove_echo_entries(at, e.ref, progress);
  // The hub's place has to be asked again after the removal. 250/404 had only this echo, so its
  // lines have just been dropped and it is a new hub once more; a place found earlier would leave
  // it without a node line.
  add_echo_entries(at, e, hub_place(at, e.hub), true, progress);
  for (const char* t : {"ROUTING.BBS", "DISTRIB.BBS", "GTMDIR.BBS", "OUTBOUND.BBS", "CONSOL.BBS"}) {
    const std::string b = gt(t);
    // Each table knows the echo by another key: GTMDIR by its directory, ROUTING and DISTRIB by
    // its reference, the node tables by the hub.
    const std::string key = std::string(t) == "GTMDIR.BBS" ? "E05010"
                            : (std::string(t) == "ROUTING.BBS" || std::string(t) == "DISTRIB.BBS")
                                ? "E05/010"
                                : "250/404";
    // First and last match at the same position means at most one line. Both searches also agree
    // when nothing is found, so the next check is needed to prove that the line is there.
    EXPECT_EQ(b.find(key), b.rfind(key)) << t;
    EXPECT_NE(b.find(key), std::string::npos) << t;
  }
}

TEST_F(EchoTables, SponsoredSkipAndCallWindowHubs) {
  const std::string in = gt("INBOUND.BBS"), out = gt("OUTBOUND.BBS"), consol = gt("CONSOL.BBS"),
                    gtmdir = gt("GTMDIR.BBS");
  NewEcho s = weather();
  // The hub is filled in although the echo is sponsored, to show that it is ignored: the routing
  // line carries the CRC, with 1234ABCD written as $1234-ABCD, and no node table changes even with
  // HubPlace::New.
  s.hub = "250/400";
  s.crc = "1234ABCD";
  s.sponsored = true;
  TablesOutcome o = add_echo_entries(at, s, HubPlace::New, true, progress);
  EXPECT_THAT(o.updated, ElementsAre("ROUTING", "DISTRIB", "GTMDIR"));
  EXPECT_THAT(gt("ROUTING.BBS"), HasSubstr("   ACCEPT     E05/010    $1234-ABCD\r\n"));
  EXPECT_EQ(gt("INBOUND.BBS") + gt("OUTBOUND.BBS") + gt("CONSOL.BBS"), in + out + consol);

  // Pass-through from a hub in CALL WINDOWS: no GTMDIR line, no node line, a bag line.
  NewEcho p = weather();
  p.ref = "E05/011";
  p.dir = "SKIP";
  p.bag = "";
  p.hub = "250/403";
  ASSERT_EQ(hub_place(at, p.hub), HubPlace::Windows);
  said.clear();
  o = add_echo_entries(at, p, HubPlace::Windows, true, progress);
  EXPECT_THAT(o.updated, ElementsAre("ROUTING", "DISTRIB", "CONSOLIDATION"));
  EXPECT_EQ(said, "\n ROUTING ... DISTRIB ...\n WINDOWS ... CONSOL ...");
  EXPECT_THAT(gt("DISTRIB.BBS"), HasSubstr("   E05/011     -> SKIP\r\n"));
  EXPECT_THAT(gt("GTMDIR.BBS"), HasSubstr("E05010"));
  EXPECT_THAT(gt("GTMDIR.BBS"), Not(HasSubstr("E05011")));
  // A hub in CALL WINDOWS already has its node entry there, so neither INBOUND nor OUTBOUND gets
  // one. It still needs its line in CONSOL.BBS.
  EXPECT_EQ(gt("INBOUND.BBS") + gt("OUTBOUND.BBS"), in + out);
  EXPECT_THAT(gt("CONSOL.BBS"), HasSubstr("    250/403,ZQ\r\n"));
  EXPECT_EQ(hub_place(at, "250/402"), HubPlace::Inbound);
  // 250/401 is in OUTBOUND as well, so the answer depends on the order of the search: CALL WINDOWS
  // wins over the node tables.
  EXPECT_EQ(hub_place(at, "250/401"), HubPlace::Windows);  // in CALL WINDOWS first
}

TEST_F(EchoTables, RefusedBeforeAnythingIsWritten) {
  // Two tables are spoiled in different ways, one without its section and one read-only. Both must
  // be reported by a single call, which shows that the check does not stop at the first problem.
  write_file(board.gt / "CONSOL.BBS", "; no section here\r\n");
  fs::permissions(board.gt / "GTMDIR.BBS", fs::perms::owner_read);
  NewEcho e = weather();
  EXPECT_THAT(add_refusals(at, e, HubPlace::New, false),
              ElementsAre(HasSubstr("GTMDIR.BBS: the file is read-only"),
                          HasSubstr("CONSOL.BBS: no BAG CONSOLIDATION section")));
  // An empty INBOUND.BBS matters only when the new hub would be written there. The same echo with
  // true as the last argument goes to OUTBOUND, and INBOUND is not mentioned.
  write_file(board.gt / "INBOUND.BBS", "");
  EXPECT_THAT(add_refusals(at, e, HubPlace::New, false),
              ::testing::Contains(HasSubstr("INBOUND.BBS: no INBOUND NODES section")));
  EXPECT_THAT(add_refusals(at, e, HubPlace::New, true),
              Not(::testing::Contains(HasSubstr("INBOUND"))));
  // Sponsored and SKIP together leave only ROUTING and DISTRIB to write. The three spoiled tables
  // are still spoiled, yet none of them is a reason to refuse.
  e.sponsored = true;
  e.dir = "SKIP";
  EXPECT_THAT(add_refusals(at, e, HubPlace::New, false), ElementsAre());
}

TEST_F(EchoTables, RemovalRefusedBeforeAnythingIsWritten) {
  // Each file a removal would rewrite is checked; files it leaves alone are not.
  struct Case {
    const char* ref;
    const char* read_only;
    bool refused;
  } cases[] = {
      {"E02/005", "DISTRIB.BBS", true},    // its distribution line
      {"E02/005", "ROUTING.BBS", true},    // its routing line
      {"E02/005", "GTMDIR.BBS", true},     // its area line
      {"E02/005", "INBOUND.BBS", true},    // its hub, 250/402, goes with its last echo
      {"E02/005", "CONSOL.BBS", true},     // and so does the hub's consolidation line
      {"E02/005", "OUTBOUND.BBS", false},  // that does not name 250/402
      {"E01/001", "OUTBOUND.BBS", false},  // 250/401 stays: E01/002 comes from it too
      {"E01/002", "GTMDIR.BBS", false},    // a pass-through echo has no area line
      {"E03/001", "INBOUND.BBS", false},   // a sponsored echo has no hub
  };
  // One file is read-only at a time and its permissions are put back before the checks, so each
  // refusal belongs to that file alone. removal_refusals only looks, so all cases can share one
  // board.
  for (const Case& c : cases) {
    const fs::path file = board.gt / c.read_only;
    const auto perms = fs::status(file).permissions();
    fs::permissions(file, fs::perms::owner_read);
    std::vector<std::string> refusals = removal_refusals(at, c.ref);
    fs::permissions(file, perms);
    if (c.refused)
      EXPECT_THAT(refusals,
                  ElementsAre(HasSubstr(std::string(c.read_only) + ": the file is read-only")))
          << c.ref << " " << c.read_only;
    else
      EXPECT_THAT(refusals, ElementsAre()) << c.ref << " " << c.read_only;
  }
  // MMR's copy is checked like GTMDIR.BBS when it names the directory.
  write_file(board.gt / "MM" / "GTMDIR.BBS", "10 ^C:\\ECHO\\E02005 BBS Sysops\r\n");
  at.mmr_gtmdir = "C:\\GT\\MM\\GTMDIR.BBS";
  fs::permissions(board.gt / "MM" / "GTMDIR.BBS", fs::perms::owner_read);
  EXPECT_THAT(removal_refusals(at, "E02/005"),
              ElementsAre(HasSubstr("MM\\GTMDIR.BBS: the file is read-only")));
}

TEST_F(EchoTables, FailurePartWayLeavesEveryTableAsItWas) {
  // Routing and distribution are written; the GTMDIR.BBS append fails after a few bytes, and
  // the change is taken back whole.
  NewEcho e = weather();
  // The fault counts bytes over all files. Both tables are rewritten whole, so their share is the
  // old size plus the new line and 2 for its CR LF. Ten bytes more puts the failure inside the
  // GTMDIR write. The sizes must be taken before the add changes them.
  const size_t first_two =
      gt("ROUTING.BBS").size() + routing_line(e.ref, e.hub).size() + 2 + gt("DISTRIB.BBS").size() +
      distribution_line(e.ref, bag_field(e.bag), e.dir, e.dist_txt, "").size() + 2;
  const std::string gtmdir = gt("GTMDIR.BBS"), distrib = gt("DISTRIB.BBS"),
                    routing = gt("ROUTING.BBS");
  dos::inject_write_failure_after(static_cast<long>(first_two + 10));
  TablesOutcome o = add_echo_entries(at, e, HubPlace::New, true, progress);
  dos::inject_write_failure_after(-1);
  // o.updated is empty although two tables were written before the failure: it lists what the
  // change left in place, and after taking it back that is nothing. o.failed names the step that
  // stopped it.
  EXPECT_THAT(o.updated, ElementsAre());
  EXPECT_EQ(o.failed, "GTMDIR");
  EXPECT_THAT(o.error, HasSubstr("GTMDIR.BBS"));
  EXPECT_EQ(gt("GTMDIR.BBS"), gtmdir);
  EXPECT_THAT(gt("OUTBOUND.BBS"), Not(HasSubstr("250/404")));
  EXPECT_EQ(gt("DISTRIB.BBS"), distrib);
  EXPECT_EQ(gt("ROUTING.BBS"), routing);
}

TEST_F(EchoTables, BagDays) {
  // The day comes from the name of the bag file found in mailin and is given as the four digits in
  // that name. With no matching file there is no day, as for E07/007.
  EXPECT_EQ(bag_file_day("M", "E01/001"), "4593");
  EXPECT_EQ(bag_file_day("M", "E07/007"), std::nullopt);
  EXPECT_EQ(bag_pattern("M", "E01/001"), "M:\\mailin\\f????001.E01");
  // A bag name holds only the last four digits of the day number, so the day is the latest one
  // with those digits that is not after today. With today 14600, 4593 gives 14593. With today
  // 20001, 0003 would be 20003, which is ahead, so it becomes 10003. With 4700 and today 4600
  // there is no earlier round, and today is used.
  struct Case {
    const char* four;
    int today, day;
  } cases[] = {
      {"2650", 2700, 2650},  {"2650", 2650, 2650},           {"4593", 14600, 14593},
      {"9999", 10005, 9999}, {"0003", 20001, 20003 - 10000}, {"4700", 4600, 4600},  // never ahead
  };
  for (const auto& c : cases)
    EXPECT_EQ(day_from_bag(c.four, c.today), c.day) << c.four << " " << c.today;
  // The name is built from the day's last four digits, the number after the slash and the area as
  // extension: day 14593 of E01/001 gives 4593, 001 and E01.
  EXPECT_EQ(bag_file_name(14593, "E01/001"), "F4593001.E01");
  EXPECT_EQ(bag_file_name(2650, "E05/010"), "F2650010.E05");
}

TEST_F(EchoTables, EchoDirectories) {
  // Directories in use, each with the name of its user. Such a directory may not be deleted,
  // whatever the case of its letters, and neither may a drive's root. One below it, like
  // C:\GT\FILES\X, may.
  const std::vector<DirUser> host = {
      {"C:\\GT", "the host"}, {"C:\\GT\\BBS", "the host"}, {"C:\\GT\\DD", "the host"}};
  struct Case {
    const char* dir;
    bool refused;
  } cases[] = {{"C:\\", true},
               {"C:", true},
               {"C:\\GT", true},
               {"c:\\gt\\bbs", true},
               {"C:\\GT\\..", true},
               {"C:\\ECHO\\E01001", false},
               {"C:\\GT\\FILES\\X", false},
               {"Q:\\ECHO", true}};
  // The refusal is the reason as text, and an empty text means that the directory may go.
  for (const auto& c : cases)
    EXPECT_EQ(!dir_delete_refusal(c.dir, host).empty(), c.refused) << c.dir;

  // The directory goes with its files and gtmsgs; a gtmsgs that is a link is removed, and
  // what it points to stays.
  const fs::path e = board.drive_c / "ECHO" / "E01001";
  write_file(e / "A.TXT", "a");
  fs::create_directories(board.root / "elsewhere");
  write_file(board.root / "elsewhere" / "KEEP.MSG", "k");
  // The real message directory has to make way first, so that the link in lower case is the only
  // one of that name.
  fs::remove_all(e / "GTMSGS");
  fs::create_directory_symlink(board.root / "elsewhere", e / "gtmsgs");
  std::string error;
  EXPECT_TRUE(remove_echo_dir("C:\\ECHO\\E01001", error)) << error;
  EXPECT_FALSE(fs::exists(e));
  EXPECT_TRUE(fs::exists(board.root / "elsewhere" / "KEEP.MSG"));
  // A subdirectory keeps it, and says so.
  const fs::path f = board.drive_c / "ECHO" / "E02005";
  fs::create_directories(f / "SUB");
  EXPECT_FALSE(remove_echo_dir("C:\\ECHO\\E02005", error));
  EXPECT_THAT(error, HasSubstr("E02005"));

  // Made level by level; one that exists is used as it is.
  EXPECT_THAT(make_echo_dirs("C:\\ECHO\\NEW\\E05/010"), ElementsAre());
  EXPECT_TRUE(fs::is_directory(board.drive_c / "ECHO" / "NEW" / "E05" / "010" / "GTMSGS"));
  EXPECT_THAT(make_echo_dirs("C:\\ECHO\\NEW\\E05\\010"), ElementsAre());
  // Both failures are reported: the base directory and the message directory each give their own
  // message.
  EXPECT_THAT(make_echo_dirs("Q:\\ECHO\\E05010"),
              ElementsAre(HasSubstr("Unable to create echo's base directory"),
                          HasSubstr("Unable to create echo's message directory")));
}

TEST_F(EchoTables, EchoDirectoryLinksGoAsLinks) {
  // Whatever a link in the echo directory (or the directory itself) names stays whole.
  const fs::path echo = board.drive_c / "ECHO" / "E09009";
  const fs::path target = board.root / "target";
  struct Case {
    const char* name;
    // Run inside the loop after the cleanup, not while the table is built, so each case starts
    // with no echo directory and a whole target.
    std::function<void()> make;  // builds the echo directory
    bool removed;
  } cases[] = {
      {"the directory is a link", [&] { fs::create_directory_symlink(target, echo); }, true},
      {"a link to a file",
       [&] {
         write_file(echo / "A.TXT", "a");
         fs::create_symlink(target / "KEEP.MSG", echo / "LINK.MSG");
       },
       true},
      {"a link to a directory",
       [&] {
         fs::create_directories(echo / "gtmsgs");
         fs::create_directory_symlink(target, echo / "gtmsgs" / "LINKDIR");
         fs::create_directory_symlink(target, echo / "OTHER");
       },
       true},
      {"a hidden file stays, and so does the directory", [&] { write_file(echo / ".hidden", "h"); },
       false},
  };
  for (const auto& c : cases) {
    fs::remove_all(target);
    write_file(target / "KEEP.MSG", "k");
    // If the last case left a link here, remove_all takes the link and not what it names. The
    // parent is made again below because a link cannot be created in a missing directory.
    fs::remove_all(echo);
    fs::create_directories(echo.parent_path());
    c.make();
    std::string error;
    EXPECT_EQ(remove_echo_dir("C:\\ECHO\\E09009", error), c.removed) << c.name << ": " << error;
    // symlink_status looks at the link itself. A plain exists would follow it, and a link left
    // behind with its target gone would pass for removed.
    EXPECT_EQ(fs::exists(fs::symlink_status(echo)), !c.removed) << c.name;
    EXPECT_EQ(read_file(target / "KEEP.MSG"), "k") << c.name;
  }
}

}  // namespace
}  // namespace orv

namespace orv {
namespace {

// Every file of the board with its bytes (directories as "/"), but the lock file.
std::map<std::string, std::string> board_files(const fs::path& root) {
  std::map<std::string, std::string> files;
  for (const auto& e : fs::recursive_directory_iterator(root))
    if (e.path().filename() != "ORV.LCK")
      files[e.path().string()] = e.is_regular_file() ? read_file(e.path()) : "/";
  return files;
}

// Adding and deleting an echo is one change: whichever step fails, or is killed and followed
// by the next start, the board is byte for byte as it was or as the command makes it.
TEST_F(EchoTables, AddAndDeleteAreWholeOrNothingAtEveryStep) {
  struct Command {
    const char* name;
    std::function<bool()> run;
  };
  const Command commands[] = {
      {"add with a new hub",
       [this] { return add_echo_entries(at, weather(), HubPlace::New, true, progress).ok(); }},
      {"delete that drops its hub",
       [this] { return remove_echo_entries(at, "E02/005", progress).ok(); }},
  };
  // Every step needs an untouched board, as the one before may have left it in the new state. The
  // lock file is set to the one on this board, so that the commands lock the board they change.
  auto fresh_board = [this] {
    fs::remove_all(scratch.path() / "board");
    board = hosttree::make_board(scratch.path() / "board");
    dos::board_lock_config().file = (board.gt / "ORV.LCK").string();
  };
  for (const Command& c : commands) {
    for (const bool kill : {false, true}) {
      fresh_board();
      const auto old_state = board_files(board.root);
      // A run without a fault gives the state that counts as done. A command that changes nothing
      // would make the comparison below meaningless, so the two states must differ.
      ASSERT_TRUE(c.run()) << c.name;
      const auto new_state = board_files(board.root);
      ASSERT_NE(new_state, old_state) << c.name;
      int step = 1;
      // The fault moves one step further each round until a run gets through without meeting it.
      // That run has to end in the new state, and it ends the loop, so the number of steps need
      // not be known here.
      for (;; ++step) {
        SCOPED_TRACE(std::string(c.name) + (kill ? ", killed" : ", failing") + " at step " +
                     std::to_string(step));
        fresh_board();
        bool ok = false;
        const bool finished = orvtest::run_with_change_fault(step, kill, c.run, ok);
        if (kill) {
          dos::recover_journal();  // the next start
        } else {
          // A command that met a fault must report failure, and one that met none must report
          // success. If its own taking back left a journal, recovery finishes the work.
          EXPECT_EQ(ok, finished);
          if (dos::journal_pending()) dos::recover_journal();
        }
        const auto now = board_files(board.root);
        // Either whole state will do, because a fault late in the change may find it already
        // complete. A mix of old and new tables matches neither.
        EXPECT_TRUE(now == old_state || now == new_state);
        if (finished) {
          EXPECT_EQ(now, new_state);
          break;
        }
      }
      EXPECT_GT(step, 6) << c.name;  // every table's staging, keeping and rename was reached
    }
  }
  // The lock setting belongs to the whole process and would otherwise name a file on a board that
  // is gone when the next test runs.
  dos::board_lock_config().file.clear();
}

}  // namespace
}  // namespace orv

namespace orv {
namespace {

// The files of a deleted echo directory are kept in the backup directory first, so that
// restore lists them and can put them back; a file whose copy cannot be made stays.
TEST_F(EchoTables, AnEchoDirectorysFilesAreKeptBeforeItGoes) {
  const fs::path e = board.drive_c / "ECHO" / "E01001";
  write_file(e / "A.TXT", "a text");
  write_file(e / "GTMSGS" / "00001.MSG", "a message");
  dos::BackupPolicy policy;
  policy.enabled = true;
  policy.dir = (scratch.path() / "backups").string();
  // The policy has to be in force before the removal, since the copies are made while the files
  // are being deleted.
  dos::set_backup_policy(policy);
  std::string error;
  ASSERT_TRUE(remove_echo_dir("C:\\ECHO\\E01001", error)) << error;
  EXPECT_FALSE(fs::exists(e));
  for (const auto& [file, bytes] :
       {std::pair{e / "A.TXT", "a text"}, std::pair{e / "GTMSGS" / "00001.MSG", "a message"}}) {
    // The copies are looked up by the file's former host path. Exactly one is expected for each,
    // from the top directory as well as from GTMSGS below it.
    std::vector<dos::BackupCopy> copies = dos::list_backups(policy, file.string());
    ASSERT_EQ(copies.size(), 1u) << file;
    EXPECT_EQ(read_file(copies[0].copy), bytes);
  }
  // Without a copy, the file stays and the directory with it.
  const fs::path f = board.drive_c / "ECHO" / "E02005";
  write_file(f / "B.TXT", "b");
  // An error in the policy means that no copy can be made. The removal must then fail and pass
  // this text on, and not delete the file without a copy.
  policy.error = "the backup directory cannot be used";
  dos::set_backup_policy(policy);
  EXPECT_FALSE(remove_echo_dir("C:\\ECHO\\E02005", error));
  EXPECT_THAT(error, HasSubstr("cannot be used"));
  EXPECT_EQ(read_file(f / "B.TXT"), "b");
  // The policy is shared by the whole process, so it is put back to its default for the tests that
  // follow.
  dos::set_backup_policy({});
}

}  // namespace
}  // namespace orv
