// GT.CNF: line splitting, the BB and DD entries, and the start-up that reads them.
#include "main/gtcnf.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>

#include "main/orv_fixture.h"

namespace {

using orvtest::ExitCalled;

using namespace std::string_literals;

// Leading "=" are skipped, then the first "=" after the key splits the line, so "RRS=COPY A=B"
// keeps the second one in its value. The newline is dropped but blanks stay. An empty value counts
// as no setting, and a NUL hides whatever follows it, even the "=".
TEST(SplitSettingLine, KeysAndValues) {
  struct Case {
    std::string line;
    bool has_value;
    const char* key;
    const char* value;
  } cases[] = {
      {"BB=C:\\GT\\BBS\n", true, "BB", "C:\\GT\\BBS"},
      {"==BB=x", true, "BB", "x"},  // leading "=" skipped
      {"RRS=COPY A=B\n", true, "RRS", "COPY A=B"},
      {"KEY=  two words \n", true, "KEY", "  two words "},
      {"BB=\n", false, "", ""},  // nothing after "="
      {"BB=", false, "", ""},
      {"no equals sign\n", false, "", ""},
      {"====", false, "", ""},
      {"RRS=AB\0CD\n"s, true, "RRS", "AB"},  // a NUL ends the line
      {"RRS\0=AB\n"s, false, "", ""},
      {"\0RRS=AB\n"s, false, "", ""},
  };
  for (const Case& c : cases) {
    std::string key, value;
    EXPECT_EQ(orv::split_setting_line(c.line, key, value), c.has_value) << c.line;
    // Key and value are compared only for a line that holds a setting; what a refused line leaves
    // in them is not part of the contract tested here.
    if (c.has_value) {
      EXPECT_EQ(key, c.key) << c.line;
      EXPECT_EQ(value, c.value) << c.line;
    }
  }
}

class GtCnfTest : public orvtest::OrvTest {};

// The key needs only to begin with BB or DD, so "BBS" and "DDX" count while "bb" and "XBB" do not.
// Blanks before the value go, but those after it stay, as in "D:\SCR ".
TEST_F(GtCnfTest, BbAndDdEntries) {
  struct Case {
    const char* content;
    const char* bb;
    const char* dd;
  } cases[] = {
      {"BBS=   C:\\GT\\BBS\r\nDD=C:\\GT\\DD\r\n", "C:\\GT\\BBS", "C:\\GT\\DD"},
      {"BB=\r\nDDX=D:\\SCR \r\n", "", "D:\\SCR "},     // BB with "=" alone ignored
      {"BB=A\r\nBB=B\r\nbb=C\r\nXBB=D\r\n", "B", ""},  // later wins; case matters
      {"NAME=Board\r\n\r\nDD\r\n", "", ""},
  };
  for (const Case& c : cases) {
    orvtest::write_file(drive_c / "GT" / "GT.CNF", c.content);
    // The file was written as GT.CNF and is asked for as gt.cnf, so the lookup has to ignore case
    // on a Linux directory too.
    auto cnf = orv::read_gt_cnf("C:\\GT\\gt.cnf");
    ASSERT_TRUE(cnf) << c.content;
    EXPECT_EQ(cnf->bb, c.bb) << c.content;
    EXPECT_EQ(cnf->dd, c.dd) << c.content;
  }
}

TEST_F(GtCnfTest, LongValuesAreCutAndLongLinesSplit) {
  std::string long_value(100, 'x');
  // A line longer than 127 characters: its second piece is read as a line of its own.
  std::string tail = std::string(130, 'y') + "DD=Z:\\TAIL";
  // The first piece takes Q and 126 of the 130 y's. The second starts with the 4 left over, so its
  // key is "yyyyDD" and not a DD entry. The BB value of 100 characters is cut to 64.
  orvtest::write_file(drive_c / "GT" / "GT.CNF", "BB=" + long_value + "\r\nQ" + tail + "\r\n");
  auto cnf = orv::read_gt_cnf("C:\\GT\\GT.CNF");
  ASSERT_TRUE(cnf);
  EXPECT_EQ(cnf->bb, std::string(64, 'x'));
  EXPECT_EQ(cnf->dd, "");  // the piece holding "DD=" begins with y's: key "yyy...DD"
  // Here the q's fill the first piece exactly, so the second begins with "DD=" and is taken as a
  // real entry.
  orvtest::write_file(drive_c / "GT" / "GT.CNF", std::string(127, 'q') + "DD=C:\\AFTER\r\n");
  cnf = orv::read_gt_cnf("C:\\GT\\GT.CNF");
  ASSERT_TRUE(cnf);
  EXPECT_EQ(cnf->dd, "C:\\AFTER");
}

TEST_F(GtCnfTest, StartUpReadsHostLocations) {
  struct Case {
    const char* content;
    const char* cbs_bbs;
    const char* dd_base;
  } cases[] = {
      {"DD=C:\\GT\\DD\r\n", "C:\\GT", "C:\\GT\\DD"},  // no BB entry: the host directory itself
      {"BB=C:\\BBS  \r\nDD= C:\\SCR \r\n", "C:\\BBS",
       "C:\\SCR"},                   // directories: no trailing blanks
      {"BB=   \r\n", "C:\\GT", ""},  // blanks alone: no directory
  };
  // The start-up takes the host directory from the environment, which is shared by the whole
  // process; it is unset again at the end so that later tests do not inherit it.
  setenv("GTPATH", "C:\\GT", 1);
  for (const Case& c : cases) {
    // Each row replaces the file and runs the start-up again, so values must not carry over: the
    // last row expects an empty DDbase after the "C:\SCR" before it.
    orvtest::write_file(drive_c / "GT" / "GT.CNF", c.content);
    orv::init_host_locations();
    EXPECT_EQ(orv::host_paths().GTPath, "C:\\GT");
    EXPECT_EQ(orv::host_paths().GT_cnf, "C:\\GT\\gt.cnf");
    EXPECT_EQ(orv::host_paths().CbsBbs, c.cbs_bbs) << c.content;
    EXPECT_EQ(orv::host_paths().DDbase, c.dd_base) << c.content;
    EXPECT_FALSE(orv::EDayStrt.empty());
    // The round trip through int gives the same text only without leading zeros, blanks or a plus
    // sign.
    EXPECT_EQ(orv::EDayStrt, std::to_string(std::stoi(orv::EDayStrt)));  // plain decimal
  }
  unsetenv("GTPATH");
}

TEST_F(GtCnfTest, StartUpFailuresExitWithTheirCodes) {
  unsetenv("GTPATH");
  try {
    orv::init_host_locations();
    FAIL() << "no exit without GTPATH";
  } catch (const ExitCalled& e) {
    EXPECT_EQ(e.code, 4);
    EXPECT_EQ(printed, "\nGTPATH not set\n");
  }
  // The printed text would otherwise still hold the first message when the second failure is
  // examined.
  printed.clear();
  setenv("GTPATH", "C:\\NOWHERE", 1);
  try {
    orv::init_host_locations();
    FAIL() << "no exit without GT.CNF";
  } catch (const ExitCalled& e) {
    EXPECT_EQ(e.code, 5);
    EXPECT_NE(printed.find("C:\\NOWHERE\\gt.cnf"), std::string::npos) << printed;
  }
  unsetenv("GTPATH");
}

TEST_F(GtCnfTest, FailureToOpenSaysWhatWasTried) {
  // map is installed as the drive map, gt_cnf is the DOS path asked about, and says is the full
  // text expected. The texts give the Linux path tried where the drive could be mapped, and name
  // the drive or the map entry where it could not.
  struct Case {
    const char* name;
    std::string map;
    std::string gt_cnf;
    std::string says;
  };
  const std::string c = drive_c.string();
  const Case cases[] = {
      {"a file that is not there", "C=" + c, "C:\\NOWHERE\\gt.cnf",
       "Tried " + c + "/NOWHERE/gt.cnf: No such file or directory"},
      {"a drive that is not mapped", "C=" + c, "Q:\\GT\\gt.cnf",
       "Drive Q: is not in the drive map ORVDRIVES"},
      {"a named pipe, which nothing writes to", "C=" + c, "C:\\PIPE\\gt.cnf",
       "Tried " + c + "/PIPE/gt.cnf: not a regular file (a named pipe, a device or a socket)"},
      {"a map that cannot be read (last: the start below keeps it)",
       "C=" + c + ";M=", "C:\\GT\\gt.cnf",
       "The drive map ORVDRIVES cannot be read:\n  entry 2 \"M=\": no directory after \"=\""},
  };
  std::filesystem::create_directories(drive_c / "PIPE");
  // Opening a pipe for reading normally blocks until a writer comes, so the file type has to be
  // noticed before that or this test would hang.
  ASSERT_EQ(::mkfifo((drive_c / "PIPE" / "gt.cnf").c_str(), 0644), 0);
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    // The map is replaced for each row and stays in force after the loop, so moving the last row
    // would give the start-up below a readable map.
    dos::init_drives(k.map, c);
    EXPECT_EQ(orv::gt_cnf_failure(k.gt_cnf), k.says);
  }
  // A map that cannot be read stops the start even where GT.CNF would open.
  orvtest::write_file(drive_c / "GT" / "GT.CNF", "BB=C:\\BBS\r\n");
  setenv("GTPATH", "C:\\GT", 1);
  try {
    orv::init_host_locations();
    FAIL() << "no exit with a drive map that cannot be read";
  } catch (const ExitCalled& e) {
    EXPECT_EQ(e.code, 5);
    // A missing GT.CNF also exits with 5, so the code alone does not prove that the map was the
    // reason.
    EXPECT_NE(printed.find("entry 2 \"M=\""), std::string::npos) << printed;
  }
  unsetenv("GTPATH");
}

}  // namespace

namespace {

// The start finds a change that a crash left unfinished in the host directory and, once the
// board lock is known and before any table is read, completes it or takes it back, saying so.
TEST_F(GtCnfTest, StartUpSettlesAnUnfinishedChange) {
  setenv("GTPATH", "C:\\GT", 1);
  orvtest::write_file(drive_c / "GT" / "GT.CNF", "DD=C:\\GT\\DD\r\n");
  const std::string table = (drive_c / "GT" / "ROUTING.BBS").string();
  const std::string staged = (drive_c / "GT" / ".ROUTING.BBS.orvAbC123").string();
  struct Case {
    const char* name;
    std::string journal;
    const char* said;
    const char* routing;  // what the table holds after the start
  } cases[] = {
      {"no end line: nothing was put in place", "ORVJNL 1\nS " + staged + "\n",
       "An unfinished change was taken back", "old\r\n"},
      {"complete: the rename is finished",
       "ORVJNL 1\nS " + staged + "\nR " + table + "\t" + staged + "\t-\nEND\n",
       "An unfinished change was completed: C:\\GT\\ROUTING.BBS", "new\r\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    orvtest::write_file(drive_c / "GT" / "ROUTING.BBS", "old\r\n");
    orvtest::write_file(staged, "new\r\n");
    orvtest::write_file(drive_c / "GT" / "ORV.JNL", c.journal);
    // The files as the DOS view names them, as every other message does.
    const std::string said = orv::init_host_locations();
    EXPECT_NE(said.find(c.said), std::string::npos) << said;
    EXPECT_EQ(orvtest::read_file(drive_c / "GT" / "ROUTING.BBS"), c.routing);
    EXPECT_FALSE(std::filesystem::exists(drive_c / "GT" / "ORV.JNL"));
    EXPECT_FALSE(std::filesystem::exists(staged));
    EXPECT_EQ(orv::init_host_locations(), "");  // nothing more the next time
  }
  unsetenv("GTPATH");
}

}  // namespace
