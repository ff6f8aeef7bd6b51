// purge-messages and renumber-messages on boards of the host-tree builder: DELREN's command
// line per message area with the options and the settings' defaults, the dry run, the
// statuses of a DELREN that fails or cannot be started, and a DOS DELREN run by the emulator.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "areas/area_list.h"
#include "batch_run.h"
#include "dos/path.h"
#include "dosprog.h"
#include "genrl/config.h"
#include "hosttree.h"
#include "main/gtcnf.h"
#include "main/orv_fixture.h"
#include "main/paths.h"

namespace {

namespace fs = std::filesystem;
using ::testing::HasSubstr;

using orvtest::Printed;

class BatchMessages : public orvtest::OrvTest {
 protected:
  void SetUp() override {
    OrvTest::SetUp();
    board = hosttree::make_board(scratch.path() / "board");
    ::unsetenv("ORVSHDOS");
    orvtest::use_board(board);
    if (HasFatalFailure()) return;
    std::optional<orv::AreaTable> t =
        orv::read_area_list(orv::host_file("gtmdir.bbs"), false, true);
    ASSERT_TRUE(t && t->size() >= 2);
    areas = t->dirs;
  }
  Printed batch(const std::vector<std::string>& words) { return orvtest::run_batch(words); }
  // DELREN's arguments of each recorded call, and that each ran in C:\ (GTPath's directory).
  std::vector<std::vector<std::string>> delren_calls() {
    std::vector<std::vector<std::string>> out;
    for (const hosttree::Call& c : hosttree::read_calls(board)) {
      if (c.program != "DELREN.EXE") continue;
      EXPECT_EQ(c.cwd, fs::canonical(board.drive_c).string());
      out.push_back(c.args);
    }
    return out;
  }
  hosttree::Board board;
  std::vector<std::string> areas;  // the message areas' directories, in GTMDIR.BBS order
};

TEST_F(BatchMessages, DelrenRunsOncePerAreaWithTheOptionsOrTheSettings) {
  using Calls = std::vector<std::vector<std::string>>;
  Calls all_deleted, all_renumbered;
  for (const std::string& d : areas) {
    all_deleted.push_back({"/D", d, "1000", "/D0028"});
    all_renumbered.push_back({"/R", d, "00100"});
  }
  struct Case {
    std::vector<std::string> words;
    Calls calls;
  } cases[] = {
      {{"purge-messages"}, all_deleted},
      {{"purge-messages", "--keep=50", "--age=7", "--received=yes", "2"},
       {{"/D", areas[1], "50", "/D0007", "/RX"}}},
      {{"purge-messages", "--received=no", areas[1], "1"},  // GTMDIR.BBS order, each once
       {{"/D", areas[0], "1000", "/D0028"}, {"/D", areas[1], "1000", "/D0028"}}},
      {{"renumber-messages", "--start=00100", "ALL"}, all_renumbered},
      {{"renumber-messages", "2"}, {{"/R", areas[1], "00001"}}},
  };
  for (const Case& c : cases) {
    fs::remove(board.calls_log);
    Printed p = batch(c.words);
    EXPECT_EQ(p.status, 0) << c.words[0] << ": " << p.err;
    EXPECT_EQ(p.err, "");
    EXPECT_EQ(delren_calls(), c.calls) << c.words.size();
    // One line per area: its directory and the command line.
    EXPECT_EQ(std::count(p.out.begin(), p.out.end(), '\n'), static_cast<long>(c.calls.size()));
  }
}

TEST_F(BatchMessages, DryRunPrintsTheCommandLinesAndRunsNothing) {
  fs::remove(board.calls_log);
  Printed p = batch({"purge-messages", "-n", "--received=yes", "1", "2"});
  EXPECT_EQ(p.status, 0) << p.err;
  EXPECT_EQ(p.out, "C:\\GT\\DELREN.EXE /D " + areas[0] +
                       " 1000 /D0028 /RX\nC:\\GT\\DELREN.EXE /D " + areas[1] +
                       " 1000 /D0028 /RX\n");
  Printed r = batch({"renumber-messages", "--dry-run", "1"});
  EXPECT_EQ(r.out, "C:\\GT\\DELREN.EXE /R " + areas[0] + " 00001\n");
  EXPECT_TRUE(delren_calls().empty());
}

// A dry run shows what the run starts and tells what the run tells: the same command lines
// (the run puts the area's directory before each), and the same failure when no DELREN is
// found.
TEST_F(BatchMessages, DryRunMatchesTheRun) {
  const std::vector<std::vector<std::string>> commands = {
      {"purge-messages", "--received=yes", "1", "2"}, {"renumber-messages", "2"}};
  for (bool present : {true, false}) {
    if (!present) fs::remove(board.gt / "DELREN.EXE");
    for (std::vector<std::string> words : commands) {
      Printed run = batch(words);
      words.insert(words.begin() + 1, "--dry-run");
      Printed dry = batch(words);
      EXPECT_EQ(dry.status, run.status) << words[0] << present;
      EXPECT_EQ(dry.err, run.err) << words[0] << present;
      std::string shown;
      for (std::size_t at = 0; at < run.out.size();) {
        const std::size_t end = run.out.find('\n', at);
        const std::size_t sep = run.out.find(": ", at);
        ASSERT_LT(sep, end) << run.out;
        shown += run.out.substr(sep + 2, end + 1 - sep - 2);
        at = end + 1;
      }
      EXPECT_EQ(dry.out, shown) << words[0] << present;
      EXPECT_EQ(dry.out.empty(), !present) << dry.out;
    }
  }
}

TEST_F(BatchMessages, FailuresAreToldAndEndWithStatusOne) {
  // A DELREN that ends with an errorlevel: every area is still done.
  orvtest::write_script(board.gt / "DELREN.EXE",
                        "echo \"$2\" >> '" + board.calls_log.string() + "'\nexit 3\n");
  Printed p = batch({"purge-messages"});
  EXPECT_EQ(p.status, 1);
  EXPECT_THAT(p.err, HasSubstr(areas[0] + ": C:\\GT\\delren.exe ended with errorlevel 3"));
  EXPECT_EQ(orvtest::read_file(board.calls_log).size(), [&] {
    size_t n = 0;
    for (const std::string& d : areas) n += d.size() + 1;
    return n;
  }());
  // No DELREN at all: told once, and nothing more is tried.
  fs::remove(board.gt / "DELREN.EXE");
  Printed q = batch({"renumber-messages"});
  EXPECT_EQ(q.status, 1);
  EXPECT_EQ(q.err, "ORV: renumber-messages: " + areas[0] +
                       ": <DELREN> could not be found\nORV: renumber-messages: the areas after "
                       "it were left as they were\n");
  // Usage errors.
  Printed u = batch({"purge-messages", "99"});
  EXPECT_EQ(u.status, 2);
  EXPECT_THAT(u.err, HasSubstr("no message area 99 in GTMDIR.BBS"));
  // The form's fields hold five digits: a longer value is none DELREN is given on the screen.
  for (const char* bad :
       {"--keep=1 0", "--age=", "--start=x1", "--keep=123456", "--start=123456"}) {
    std::string error;
    const char* word =
        std::string_view(bad).starts_with("--start") ? "renumber-messages" : "purge-messages";
    EXPECT_FALSE(orv::parse_batch_args({word, bad}, error)) << bad;
    EXPECT_THAT(error, HasSubstr("give a number")) << bad;
  }
}

TEST_F(BatchMessages, ADosDelrenRunsInTheEmulatorWithoutAWindow) {
  DOSPROG_REQUIRE_TOOLS();
  ASSERT_EQ(dosprog::assemble_recorder((board.gt / "DELREN.EXE").string(), "C:\\GT\\REC.TXT", 0,
                                       dosprog::Format::Exe),
            "");
  ::unsetenv("DISPLAY");
  Printed p = batch({"purge-messages", "--keep=20", "2"});
  EXPECT_EQ(p.status, 0) << p.err;
  EXPECT_EQ(p.err, "");
  // The listing of C:\, the directory DELREN runs in, as DOS shows it.
  std::string listing;
  std::vector<std::string> names;
  for (const auto& e : fs::directory_iterator(board.drive_c))
    if (e.is_regular_file()) names.push_back(e.path().filename().string());
  std::sort(names.begin(), names.end());
  for (const std::string& n : names) listing += "file:" + n + "\r\n";
  EXPECT_EQ(orvtest::read_file(board.gt / "REC.TXT"),
            "tail: /D " + areas[1] + " 20 /D0028\r\ndir:C:\\\r\n" + listing);
}

// The demo board's DOS DELREN: run by the emulator, it logs each call on the board.
TEST_F(BatchMessages, TheDemoBoardsDosDelrenLeavesItsWorkOnTheBoard) {
  DOSPROG_REQUIRE_TOOLS();
  hosttree::Options o;
  o.dos_delren = true;
  board = hosttree::make_board(scratch.path() / "dos", o);
  dos::init_drives(board.orvdrives, board.root.string());
  ASSERT_TRUE(orv::read_settings(orv::config_file()));
  orv::getPaths();
  Printed p = batch({"purge-messages", "1"});
  EXPECT_EQ(p.status, 0) << p.err;
  Printed r = batch({"renumber-messages", "--start=10", "3"});
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(orvtest::read_file(board.gt / "DELREN.LOG"),
            "DELREN /D " + areas[0] + " 1000 /D0028\r\nDELREN /R " + areas[2] + " 10\r\n");
}

}  // namespace
