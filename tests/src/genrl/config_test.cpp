// ORV.CNF: prefix-matched keys, cut values, blanks; saving every row in order through safe
// replacement; the Save Data question.
#include "genrl/config.h"

#include <gtest/gtest.h>

#include <set>

#include "dos/replace.h"
#include "kit/keys.h"
#include "main/orv_fixture.h"

namespace {

class ConfigTest : public orvtest::OrvTest {
 protected:
  void SetUp() override {
    OrvTest::SetUp();
    orv::GTPath = "C:\\GT";
    std::filesystem::create_directories(drive_c / "GT");
  }
  void TearDown() override {
    dos::inject_write_failure_after(-1);
    OrvTest::TearDown();
  }
  std::filesystem::path cnf() const { return drive_c / "GT" / "orv.cnf"; }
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

TEST_F(ConfigTest, TableHasEveryKeyOnceInFileOrder) {
  EXPECT_EQ(orv::ORV.size(), 74u);
  EXPECT_STREQ(orv::ORV.front().key, "RRS");
  EXPECT_STREQ(orv::ORV[43].key, "OER");
  EXPECT_STREQ(orv::ORV[44].key, "UXN0");
  EXPECT_STREQ(orv::ORV[45].key, "UXK0");
  EXPECT_STREQ(orv::ORV[46].key, "UXP0");
  EXPECT_STREQ(orv::ORV.back().key, "UXP9");
  std::set<std::string> keys;
  std::set<const std::string*> buffers;
  for (const orv::KeyRow& r : orv::ORV) {
    keys.insert(r.key);
    buffers.insert(r.value);
  }
  EXPECT_EQ(keys.size(), 74u);
  EXPECT_EQ(buffers.size(), 74u);
}

TEST_F(ConfigTest, LinesSetTheirSettings) {
  struct Case {
    const char* line;
    const std::string* setting;
    const char* value;
  } cases[] = {
      {"RRS=ROUTING.BBS", &orv::Routing, "ROUTING.BBS"},
      {"RRS=   LEAD.BBS", &orv::Routing, "LEAD.BBS"},
      {"RRS=TRAIL.BBS ", &orv::Routing, "TRAIL.BBS "},
      {"rrs=LOWER.BBS", &orv::Routing, ""},                // keys are case-sensitive
      {"RRSX=LONGKEY.BBS", &orv::Routing, "LONGKEY.BBS"},  // the row key is a prefix
      {"UXP3=COPY A=B", &orv::UserExec[3].command, "COPY A=B"},
      {"UXN4=", &orv::UserExec[4].name, "EMPTYITEM"},  // no value: kept
      {"RHB=12345678901234567890", &orv::Hub, "1234567"},
      {"RRS=ABCDEFGHIJKLMNOPQRST", &orv::Routing, "ABCDEFGHIJKL"},
      {"CNF=7", &orv::CNF, "7"},
      {"OER=C:\\ECHO", &orv::EchoRootDir, "C:\\ECHO"},
      {"UXK9=Z", &orv::UserExec[9].key, "Z"},
      {"XYZ=1", &orv::Routing, ""},
  };
  for (const Case& c : cases) {
    orv::reset_settings();
    orv::apply_setting_line(c.line);
    EXPECT_EQ(*c.setting, c.value) << c.line;
  }
}

TEST_F(ConfigTest, FileWithOneLineLeavesTheRestAtStartValues) {
  orvtest::write_file(cnf(), "RRS=ROUTING.BBS\r\n");
  ASSERT_TRUE(orv::read_settings(orv::config_file()));
  EXPECT_EQ(orv::Routing, "ROUTING.BBS");
  EXPECT_EQ(orv::CNF, " 3");
  EXPECT_EQ(orv::CNB, " 0");
  EXPECT_EQ(orv::CSF, "14");
  EXPECT_EQ(orv::MaxAge, "00028");
  EXPECT_EQ(orv::UserExec[0].name, "EMPTYITEM");
  EXPECT_FALSE(orv::read_settings("C:\\NOWHERE\\orv.cnf"));
}

TEST_F(ConfigTest, SaveWritesEveryRowAndReadsBack) {
  orv::Routing = "ROUTING.BBS ";
  orv::EditPath = "   VI -n";
  orv::UserExec[2] = {"Backup   ", "B", "C:\\UTIL\\BACKUP.BAT"};
  ASSERT_TRUE(orv::write_settings(orv::config_file()));
  std::vector<std::string> lines = lines_of(orvtest::read_file(cnf()));
  ASSERT_EQ(lines.size(), 74u);
  EXPECT_EQ(lines.front(), "RRS=ROUTING.BBS ");
  EXPECT_EQ(lines[1], "RCS=");
  EXPECT_EQ(lines[6], "REP=VI -n");
  EXPECT_EQ(lines[11], "CNF=3");  // the leading blank of a colour is removed in place
  EXPECT_EQ(orv::CNF, "3");
  EXPECT_EQ(lines.back(), "UXP9=");
  EXPECT_EQ(lines[44 + 6], "UXN2=Backup   ");

  std::vector<std::string> saved;
  for (const orv::KeyRow& r : orv::ORV) saved.push_back(*r.value);
  orv::reset_settings();
  ASSERT_TRUE(orv::read_settings(orv::config_file()));
  for (size_t i = 0; i < orv::ORV.size(); ++i) {
    // An empty value reads back as the start value: the line has no value.
    if (saved[i].empty()) continue;
    EXPECT_EQ(*orv::ORV[i].value, saved[i]) << orv::ORV[i].key;
  }
}

TEST_F(ConfigTest, SaveReplacesTheFileUnderTheNameItHas) {
  orvtest::write_file(drive_c / "GT" / "ORV.CNF", "RRS=OLD.BBS\r\n");
  ASSERT_TRUE(orv::read_settings(orv::config_file()));
  EXPECT_EQ(orv::Routing, "OLD.BBS");
  orv::Routing = "NEW.BBS";
  ASSERT_TRUE(orv::write_settings(orv::config_file()));
  EXPECT_EQ(lines_of(orvtest::read_file(drive_c / "GT" / "ORV.CNF")).front(), "RRS=NEW.BBS");
  EXPECT_FALSE(std::filesystem::exists(cnf()));  // no second file in lower case
}

TEST_F(ConfigTest, FailedSaveLeavesOldFileWhole) {
  const std::string old = "RRS=OLD.BBS\r\nREP=EDIT\r\n";
  orvtest::write_file(cnf(), old);
  orv::Routing = "NEW.BBS";
  dos::inject_write_failure_after(100);
  dos::ReplaceResult r = orv::write_settings(orv::config_file());
  EXPECT_FALSE(r.ok);
  EXPECT_EQ(orvtest::read_file(cnf()), old);
}

TEST_F(ConfigTest, SaveDataAsksFirst) {
  const std::string old = "RRS=OLD.BBS\r\n";
  for (kit::Key k : {kit::key_for_char('n'), kit::keys::Esc, kit::keys::Enter}) {
    orvtest::write_file(cnf(), old);
    orv::Routing = "NEW.BBS";
    std::string question;
    term.action([&] { question = term.row_text(4); }).key(k);
    orv::conf_save();
    EXPECT_NE(question.find("Please Confirm - Save Data? N"), std::string::npos) << question;
    EXPECT_EQ(orvtest::read_file(cnf()), old);
  }
  term.key(kit::key_for_char('y'));
  orv::conf_save();
  EXPECT_EQ(lines_of(orvtest::read_file(cnf())).front(), "RRS=NEW.BBS");
}

TEST_F(ConfigTest, SaveDataReportsAFileItCannotWrite) {
  const std::string old = "RRS=OLD.BBS\r\n";
  orvtest::write_file(cnf(), old);
  dos::inject_write_failure_after(10);
  std::string box;
  term.key(kit::key_for_char('y'))
      .action([&] { box = term.row_text(8, 23, 76); })
      .key(kit::keys::Enter);
  orv::conf_save();
  EXPECT_NE(box.find("Settings NOT saved: C:\\GT\\orv.cnf"), std::string::npos) << box;
  EXPECT_EQ(orvtest::read_file(cnf()), old);
}

}  // namespace
