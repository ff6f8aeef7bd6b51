// ORV.CNF: prefix-matched keys, cut values, blanks; saving every row in order through safe
// replacement; the Save Data question.
#include "genrl/config.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "dos/replace.h"
#include "kit/keys.h"
#include "main/orv_fixture.h"

namespace {

// The fixture gives each test a GT directory on drive C: for ORV.CNF to live in, and the tests
// then go two ways: they write the file's bytes on the host and read them through
// orv::read_settings, or change orv::settings() and save with orv::write_settings or
// orv::conf_save. The settings are one shared object, so tests that try several inputs put it back
// to start values before each one.
class ConfigTest : public orvtest::OrvTest {
 protected:
  void SetUp() override {
    OrvTest::SetUp();
    orv::host_paths().GTPath = "C:\\GT";
    std::filesystem::create_directories(drive_c / "GT");
  }
  // Two tests return with a write failure still armed, so it is disarmed here, before the base
  // class tears down, and cannot reach the next test's save.
  void TearDown() override {
    dos::inject_write_failure_after(-1);
    OrvTest::TearDown();
  }
  // The host's path to the file in upper case. A test that plants the file in lower case relies on
  // this being a different name.
  std::filesystem::path cnf() const { return drive_c / "GT" / "ORV.CNF"; }
  // Splits at CR LF and marks a last piece that lacks one, so a missing line end shows up as a
  // wrong line: "A\r\nB" gives "A" and "B<no CR LF>". A final CR LF adds no empty line, and empty
  // input gives an empty vector.
  static std::vector<std::string> lines_of(const std::string& bytes) {
    std::vector<std::string> out;
    size_t i = 0;
    while (i < bytes.size()) {
      size_t j = bytes.find("\r\n", i);
      if (j == std::string::npos) {
        out.push_back(bytes.substr(i) + "<no CR LF>");
        break;
      }
      out.push_back(bytes.substr(i, j - i));
      i = j + 2;
    }
    return out;
  }
};

TEST_F(ConfigTest, TableRowsInFileOrderWithSizesAndStartValues) {
  // What a table row must hold. The size is one more than the number of characters kept: 13 for
  // RRS keeps 12, as the cut value in LinesSetTheirSettings shows.
  struct Row {
    std::string key;
    const std::string* setting;
    std::size_t size;
    std::string start;
  };
  std::vector<Row> rows = {
      {"RRS", &orv::settings().Routing, 13, ""},      {"RCS", &orv::settings().Consol, 13, ""},
      {"RDS", &orv::settings().Distrib, 13, ""},      {"RIS", &orv::settings().Inbound, 13, ""},
      {"ROS", &orv::settings().Outbound, 13, ""},     {"RWS", &orv::settings().Windows, 13, ""},
      {"REP", &orv::settings().EditPath, 65, ""},     {"RMP", &orv::settings().MMRPath, 65, ""},
      {"RAE", &orv::settings().AnsiiEdit, 65, ""},    {"RMD", &orv::settings().MailDrive, 3, ""},
      {"RHB", &orv::settings().Hub, 8, ""},           {"CNF", &orv::settings().CNF, 3, " 3"},
      {"CNB", &orv::settings().CNB, 3, " 0"},         {"CSF", &orv::settings().CSF, 3, "14"},
      {"CSB", &orv::settings().CSB, 3, " 0"},         {"CUF", &orv::settings().CUF, 3, " 1"},
      {"CUB", &orv::settings().CUB, 3, " 0"},         {"CDF", &orv::settings().CDF, 3, "12"},
      {"CDB", &orv::settings().CDB, 3, " 0"},         {"COF", &orv::settings().COF, 3, " 6"},
      {"COB", &orv::settings().COB, 3, " 0"},         {"CPF", &orv::settings().CPF, 3, " 4"},
      {"CPB", &orv::settings().CPB, 3, " 0"},         {"CHF", &orv::settings().CHF, 3, " 2"},
      {"CHB", &orv::settings().CHB, 3, " 0"},         {"CTF", &orv::settings().CTF, 3, "15"},
      {"CTB", &orv::settings().CTB, 3, " 0"},         {"CSC", &orv::settings().CSC, 3, "24"},
      {"CBB", &orv::settings().CBB, 3, " 1"},         {"CBS", &orv::settings().CBS, 3, "14"},
      {"CBD", &orv::settings().CBD, 3, " 2"},         {"CBT", &orv::settings().CBT, 3, " 2"},
      {"CBX", &orv::settings().CBX, 3, "15"},         {"CBH", &orv::settings().CBH, 3, " 3"},
      {"RNN", &orv::settings().myNetNode, 8, ""},     {"MMA", &orv::settings().MaxAge, 6, "00028"},
      {"MMM", &orv::settings().MaxMsgs, 6, "01000"},  {"MRX", &orv::settings().DelRx, 2, "N"},
      {"MMS", &orv::settings().MsgStart, 6, "00001"}, {"OBD", &orv::settings().defEchoBag, 3, ""},
      {"OAL", &orv::settings().DefAccLvl, 3, ""},     {"OGL", &orv::settings().IssueGL, 2, ""},
      {"ODS", &orv::settings().DnStyle, 2, ""},       {"OER", &orv::settings().EchoRootDir, 33, ""},
  };
  // Three rows for each of ten items, after the 44 rows above, make the 74 old rows. Item n starts
  // at row 44 + 3n, which is where the save test looks for UXN2, at 44 + 6.
  for (int n = 0; n < 10; ++n) {
    std::string d = std::to_string(n);
    rows.push_back({"UXN" + d, &orv::settings().UserExec[n].name, 10, "EMPTYITEM"});
    rows.push_back({"UXK" + d, &orv::settings().UserExec[n].key, 2, ""});
    rows.push_back({"UXP" + d, &orv::settings().UserExec[n].command, 65, ""});
  }
  // Rows added since the first 74 follow them.
  rows.push_back({"ODZ", &orv::settings().DizDesc, 2, ""});
  rows.push_back({"OUE", &orv::settings().EditUtf8, 2, ""});
  rows.push_back({"RDE", &orv::settings().DosEmu, 65, ""});
  rows.push_back({"OXH", &orv::settings().ExecHeadless, 11, ""});
  rows.push_back({"OFA", &orv::settings().AllFilesBbs, 13, ""});
  rows.push_back({"OFC", &orv::settings().AllFilesCbs, 13, ""});
  // Stops the test on a wrong count, because the loop below indexes both tables with the same i.
  ASSERT_EQ(orv::ORV.size(), rows.size());
  for (size_t i = 0; i < rows.size(); ++i) {
    const orv::KeyRow& r = orv::ORV[i];
    EXPECT_EQ(r.key, rows[i].key) << "row " << i;
    // Compares addresses, not text: so many settings start out empty that a row tied to the wrong
    // member could still have the right value.
    EXPECT_EQ(&r.in(orv::settings()), rows[i].setting) << rows[i].key;
    EXPECT_EQ(r.size, rows[i].size) << rows[i].key;
    EXPECT_EQ(r.in(orv::settings()), rows[i].start) << rows[i].key;
  }
}

// Rows added since the first 74 must not change how an older copy reads the file: it takes
// a line for the first row whose key is a prefix of the line's key, so no old key may be a
// prefix of a new one (nor a new one of an old one, for this copy reading old files).
TEST_F(ConfigTest, RowsAddedSinceAreUnknownToOlderCopies) {
  constexpr size_t kOldRows = 74;
  // Without added rows the loop below would check nothing and pass.
  ASSERT_GT(orv::ORV.size(), kOldRows);
  for (size_t i = kOldRows; i < orv::ORV.size(); ++i) {
    std::string_view added = orv::ORV[i].key;
    // Runs over the whole table, so the added rows are checked against each other as well as
    // against the old ones. Only the row itself is skipped, since every key is a prefix of itself.
    for (size_t j = 0; j < orv::ORV.size(); ++j) {
      if (j == i) continue;
      std::string_view other = orv::ORV[j].key;
      EXPECT_FALSE(added.starts_with(other)) << added << " is read as " << other;
      EXPECT_FALSE(other.starts_with(added)) << other << " is read as " << added;
    }
  }
  orv::apply_setting_line("ODZ=Y");
  EXPECT_EQ(orv::settings().DizDesc, "Y");
  // A second Settings with just this one change is the yardstick: any other row that the line had
  // touched would differ from it.
  orv::Settings fresh;
  fresh.DizDesc = "Y";
  for (const orv::KeyRow& r : orv::ORV) EXPECT_EQ(r.in(orv::settings()), r.in(fresh)) << r.key;
}

TEST_F(ConfigTest, LinesSetTheirSettings) {
  // Blanks before a value are dropped and those after it kept. Only the first '=' divides key from
  // value, so "COPY A=B" stays whole, and a line with an unknown key changes nothing.
  struct Case {
    const char* line;
    const std::string* setting;
    const char* value;
  } cases[] = {
      {"RRS=ROUTING.BBS", &orv::settings().Routing, "ROUTING.BBS"},
      {"RRS=   LEAD.BBS", &orv::settings().Routing, "LEAD.BBS"},
      {"RRS=TRAIL.BBS ", &orv::settings().Routing, "TRAIL.BBS "},
      {"rrs=LOWER.BBS", &orv::settings().Routing, ""},                // keys are case-sensitive
      {"RRSX=LONGKEY.BBS", &orv::settings().Routing, "LONGKEY.BBS"},  // the row key is a prefix
      {"UXP3=COPY A=B", &orv::settings().UserExec[3].command, "COPY A=B"},
      {"UXN4=", &orv::settings().UserExec[4].name, "EMPTYITEM"},  // no value: kept
      {"RHB=12345678901234567890", &orv::settings().Hub, "1234567"},
      {"RRS=ABCDEFGHIJKLMNOPQRST", &orv::settings().Routing, "ABCDEFGHIJKL"},
      {"CNF=7", &orv::settings().CNF, "7"},
      {"OER=C:\\ECHO", &orv::settings().EchoRootDir, "C:\\ECHO"},
      {"UXK9=Z", &orv::settings().UserExec[9].key, "Z"},
      {"XYZ=1", &orv::settings().Routing, ""},
      {"OUE=N", &orv::settings().EditUtf8, "N"},
      {"OUE=YES", &orv::settings().EditUtf8, "Y"},
  };
  for (const Case& c : cases) {
    // Several cases expect a start value or share Routing, so nothing may be left from the case
    // before. Assigning in place keeps the addresses held in the cases valid.
    orv::settings() = {};
    orv::apply_setting_line(c.line);
    EXPECT_EQ(*c.setting, c.value) << c.line;
  }
}

TEST_F(ConfigTest, FileWithOneLineLeavesTheRestAtStartValues) {
  orvtest::write_file(cnf(), "RRS=ROUTING.BBS\r\n");
  ASSERT_TRUE(orv::read_settings(orv::config_file()));
  EXPECT_EQ(orv::settings().Routing, "ROUTING.BBS");
  EXPECT_EQ(orv::settings().CNF, " 3");
  EXPECT_EQ(orv::settings().CNB, " 0");
  EXPECT_EQ(orv::settings().CSF, "14");
  EXPECT_EQ(orv::settings().MaxAge, "00028");
  EXPECT_EQ(orv::settings().UserExec[0].name, "EMPTYITEM");
  // A file that is not there is reported as false, unlike an empty one, which reads successfully
  // in the next test.
  EXPECT_FALSE(orv::read_settings("C:\\NOWHERE\\orv.cnf"));
}

TEST_F(ConfigTest, OddFilesReadAsTheHostReadsThem) {
  using namespace std::string_literals;
  struct Case {
    // A std::string with the s suffix, because a plain literal would be cut at the embedded NUL
    // and the case would lose its second line. In the long-line case, "UXP1=" and 122 letters make
    // exactly 127 characters, so "RRS=TAIL.BBS" begins the next line.
    std::string content;
    const std::string* setting;
    std::string value;
  } cases[] = {
      {"RRS=A.BBS\nRCS=B.BBS\n", &orv::settings().Consol, "B.BBS"},       // LF alone
      {"RRS=A.BBS\x1aRCS=B.BBS\r\n", &orv::settings().Routing, "A.BBS"},  // Ctrl-Z ends the file
      {"RRS=A.BBS\x1aRCS=B.BBS\r\n", &orv::settings().Consol, ""},
      {"RRS=A\0B.BBS\r\nRCS=C.BBS\r\n"s, &orv::settings().Routing, "A"},  // NUL ends the line
      {"RRS=A\0B.BBS\r\nRCS=C.BBS\r\n"s, &orv::settings().Consol, "C.BBS"},
      {"UXP0=" + std::string(200, 'x') + "\r\n", &orv::settings().UserExec[0].command,
       std::string(64, 'x')},
      // A line past 127 characters goes on as a line of its own.
      {"UXP1=" + std::string(122, 'y') + "RRS=TAIL.BBS\r\n", &orv::settings().Routing, "TAIL.BBS"},
      {"\r\n\r\n=\r\n==RRS=EQ.BBS\r\n", &orv::settings().Routing, "EQ.BBS"},
      {"", &orv::settings().CNF, " 3"},
  };
  for (const Case& c : cases) {
    orv::settings() = {};
    orvtest::write_file(cnf(), c.content);
    ASSERT_TRUE(orv::read_settings(orv::config_file()));
    EXPECT_EQ(*c.setting, c.value) << c.content;
  }
}

TEST_F(ConfigTest, SaveWritesEveryRowAndReadsBack) {
  orv::settings().Routing = "ROUTING.BBS ";
  orv::settings().EditPath = "   VI -n";
  // The name's three trailing blanks fill the 9 characters its size of 10 allows, and they must
  // come through the save.
  orv::settings().UserExec[2] = {"Backup   ", "B", "C:\\UTIL\\BACKUP.BAT"};
  ASSERT_TRUE(orv::write_settings(orv::config_file()));
  std::vector<std::string> lines = lines_of(orvtest::read_file(cnf()));
  ASSERT_EQ(lines.size(), 80u);
  EXPECT_EQ(lines.front(), "RRS=ROUTING.BBS ");
  EXPECT_EQ(lines[1], "RCS=");
  EXPECT_EQ(lines[6], "REP=VI -n");
  EXPECT_EQ(lines[11], "CNF=3");  // the leading blank of a colour is removed in place
  EXPECT_EQ(orv::settings().CNF, "3");
  EXPECT_EQ(lines[73], "UXP9=");  // the last row an older copy knows
  EXPECT_EQ(lines[74], "ODZ=");
  EXPECT_EQ(lines[44 + 6], "UXN2=Backup   ");
  EXPECT_EQ(lines[75], "OUE=");  // rows added since come after the old ones
  EXPECT_EQ(lines[76], "RDE=");
  EXPECT_EQ(lines[77], "OXH=");
  EXPECT_EQ(lines.back(), "OFC=");

  // Taken after the save, because saving removes leading blanks in memory too: a copy made earlier
  // would hold " 3" for CNF where the file gives back "3".
  std::vector<std::string> saved;
  for (const orv::KeyRow& r : orv::ORV) saved.push_back(r.in(orv::settings()));
  // Clears what was saved, so that a matching value below can only have come from the file.
  orv::settings() = {};
  ASSERT_TRUE(orv::read_settings(orv::config_file()));
  for (size_t i = 0; i < orv::ORV.size(); ++i) {
    // An empty value reads back as the start value: the line has no value.
    if (saved[i].empty()) continue;
    EXPECT_EQ(orv::ORV[i].in(orv::settings()), saved[i]) << orv::ORV[i].key;
  }
}

TEST_F(ConfigTest, SaveReplacesTheFileUnderTheNameItHas) {
  orvtest::write_file(drive_c / "GT" / "orv.cnf", "RRS=OLD.BBS\r\n");
  // The path from config_file() has to find the file although its name on the host is in lower
  // case. The save must then settle on that same name.
  ASSERT_TRUE(orv::read_settings(orv::config_file()));
  EXPECT_EQ(orv::settings().Routing, "OLD.BBS");
  orv::settings().Routing = "NEW.BBS";
  ASSERT_TRUE(orv::write_settings(orv::config_file()));
  EXPECT_EQ(lines_of(orvtest::read_file(drive_c / "GT" / "orv.cnf")).front(), "RRS=NEW.BBS");
  EXPECT_FALSE(std::filesystem::exists(cnf()));  // no second file in upper case
}

TEST_F(ConfigTest, FailedSaveLeavesOldFileWhole) {
  const std::string old = "RRS=OLD.BBS\r\nREP=EDIT\r\n";
  orvtest::write_file(cnf(), old);
  orv::settings().Routing = "NEW.BBS";
  // Armed only once the old file is in place. A save that wrote straight over ORV.CNF would lose
  // the old lines when it fails; the file must still hold both.
  dos::inject_write_failure_after(100);
  dos::ReplaceResult r = orv::write_settings(orv::config_file());
  EXPECT_FALSE(r.ok());
  EXPECT_EQ(orvtest::read_file(cnf()), old);
}

TEST_F(ConfigTest, SaveDataAsksFirst) {
  const std::string old = "RRS=OLD.BBS\r\n";
  // N, Esc and Enter all decline; Enter takes the N that the question offers.
  for (kit::Key k : {kit::key_for_char('n'), kit::keys::Esc, kit::keys::Enter}) {
    // Planted anew each round, so each key is judged against the old contents.
    orvtest::write_file(cnf(), old);
    orv::settings().Routing = "NEW.BBS";
    std::string question;
    // Keys and actions are queued before conf_save runs and are used up in order. The action
    // therefore reads row 4 while the question stands there, before the key answers it.
    term.action([&] { question = term.row_text(4); }).key(k);
    orv::conf_save();
    EXPECT_NE(question.find("Please Confirm - Save Data? N"), std::string::npos) << question;
    EXPECT_EQ(orvtest::read_file(cnf()), old);
  }
  // Y needs no Enter after it. Routing still holds NEW.BBS from the loop, so declining has not
  // undone the change in memory.
  term.key(kit::key_for_char('y'));
  orv::conf_save();
  EXPECT_EQ(lines_of(orvtest::read_file(cnf())).front(), "RRS=NEW.BBS");
}

TEST_F(ConfigTest, SaveDataReportsAFileItCannotWrite) {
  const std::string old = "RRS=OLD.BBS\r\n";
  orvtest::write_file(cnf(), old);
  dos::inject_write_failure_after(10);
  std::string box;
  // Y starts the save, the action reads the error box while it is up, and Enter closes it so that
  // conf_save can return.
  term.key(kit::key_for_char('y'))
      .action([&] { box = term.row_text(8, 23, 76); })
      .key(kit::keys::Enter);
  orv::conf_save();
  // The message gives the DOS path, not the host's.
  EXPECT_NE(box.find("Settings NOT saved: C:\\GT\\ORV.CNF"), std::string::npos) << box;
  EXPECT_EQ(orvtest::read_file(cnf()), old);
}

}  // namespace
