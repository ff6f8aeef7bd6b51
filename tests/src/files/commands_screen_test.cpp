// The Files commands on the memory terminal: the area picker over both area lists, the
// sort menu, the questions, the progress window, and whole runs of Validate, Colourise and
// Edit FILES.BBS over a small board on drive C:.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "dos/replace.h"
#include "files/files_menu.h"
#include "files/listing.h"
#include "kit/input.h"
#include "kit/keys.h"
#include "main/orv_fixture.h"
#include "main/paths.h"

namespace {

namespace keys = kit::keys;
using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::Not;

kit::Key ch(char c) { return kit::key_for_char(static_cast<uint8_t>(c)); }

std::string bbs_line(const std::string& name, char flag = ' ') {
  return orv::entry_line(orv::fbbs_entry{name, "1", "01-01-93", "01-01-93", flag, "desc", "", ""}) +
         "\r\n";
}

class FilesScreen : public orvtest::OrvTest {
 protected:
  void SetUp() override {
    OrvTest::SetUp();
    orv::host_paths().GTPath = "C:\\GT";
    orv::host_paths().CbsBbs = "C:\\BB";
    std::filesystem::create_directories(drive_c / "GT");
    std::filesystem::create_directories(drive_c / "BB");
  }
  void TearDown() override {
    dos::inject_write_failure_after(-1);
    OrvTest::TearDown();
  }
  // GTDIR.BBS in GTPath with areas A1.. under C:\AREAS.
  void areas(const std::vector<std::string>& names, const std::string& where = "GT") {
    std::string text = " File areas of the board\r\n";
    for (const auto& n : names) {
      text += "10 C:\\AREAS\\" + n + " Area " + n + "\r\n";
      std::filesystem::create_directories(drive_c / "AREAS" / n);
    }
    orvtest::write_file(drive_c / where / "GTDIR.BBS", text);
  }
  std::filesystem::path area(const std::string& n) { return drive_c / "AREAS" / n; }
  void capture() {
    term.action([this] { seen = term.screen(); });
  }
  std::string seen_text(int row, int scol, int ecol) const {
    return seen.row_text(row, scol, ecol);
  }
  bool seen_contains(const std::string& s) const {
    for (int r = 0; r < kit::kRows; ++r)
      if (seen.row_text(r, 0, kit::kCols - 1).find(s) != std::string::npos) return true;
    return false;
  }
  kit::Screen seen;
};

TEST_F(FilesScreen, PickerListsAndRunsActionsTest) {
  areas({"A1", "A2", "A3"}, "BB");  // only in CbsBbs: found there
  std::vector<std::string> ran;
  auto action = [&](const std::string& dir, const std::string& name) {
    ran.push_back(dir + "|" + name);
    return 0;
  };
  // All areas, then the second area alone, then Esc.
  capture();
  term.keys({keys::Enter, keys::Down, keys::Down, keys::Enter, keys::Esc});
  EXPECT_EQ(orv::sel_file_area(action, orv::kAreaAll), -1);
  EXPECT_THAT(ran, ElementsAre("C:\\AREAS\\A1|Area A1", "C:\\AREAS\\A2|Area A2",
                               "C:\\AREAS\\A3|Area A3", "C:\\AREAS\\A2|Area A2"));
  // Four entries: rows (24 - 4) / 2 = 10 to 15, from column 4, double line.
  EXPECT_EQ(seen.get(10, 4).ch, 0xC9);
  EXPECT_EQ(seen.get(15, 4).ch, 0xC8);
  EXPECT_EQ(seen.get(10, 4).attr, 0x7e);
  EXPECT_THAT(seen_text(11, 5, 20), HasSubstr("ALL FILE AREAS"));
  EXPECT_EQ(seen.get(11, 5).attr, 0x1f);  // the bar on the first entry
  EXPECT_THAT(seen_text(12, 5, 20), HasSubstr("Area A1"));
  EXPECT_EQ(seen.get(12, 5).attr, 0x7f);
  EXPECT_EQ(session.category_in_force(), 0);  // help context restored
}

TEST_F(FilesScreen, PickerGeometryTest) {
  struct Case {
    int areas;
    int top, bottom;
  } cases[] = {{1, 11, 13}, {14, 5, 20}, {15, 4, 20}, {16, 4, 20}, {30, 4, 20}};
  for (const auto& c : cases) {
    std::vector<std::string> names;
    for (int i = 0; i < c.areas; ++i) names.push_back("N" + std::to_string(i));
    areas(names);
    const uint8_t under = session.screen().get(c.top, 4).ch;
    capture();
    term.key(keys::Esc);
    EXPECT_EQ(orv::sel_file_area([](const std::string&, const std::string&) { return 0; }, 0), -1);
    EXPECT_EQ(seen.get(c.top, 4).ch, 0xC9) << c.areas;
    EXPECT_EQ(seen.get(c.bottom, 4).ch, 0xC8) << c.areas;
    EXPECT_EQ(session.screen().get(c.top, 4).ch, under) << "closed again";
  }
}

TEST_F(FilesScreen, PickerLongNameTest) {
  // A name wider than the screen leaves: the window ends in the last column, the name is
  // shown cut there, and the action gets it whole.
  const std::string long_name = "Long " + std::string(195, 'n');
  orvtest::write_file(drive_c / "GT" / "GTDIR.BBS",
                      "10 C:\\AREAS\\S Short\r\n10 C:\\AREAS\\L " + long_name + "\r\n");
  std::vector<std::string> got;
  capture();
  term.keys({keys::Down, keys::Enter, keys::Esc});
  EXPECT_EQ(orv::sel_file_area(
                [&](const std::string&, const std::string& name) {
                  got.push_back(name);
                  return 0;
                },
                0),
            -1);
  EXPECT_THAT(got, ElementsAre(long_name));
  EXPECT_EQ(seen.get(11, 4).ch, 0xC9);
  EXPECT_EQ(seen.get(11, 79).ch, 0xBB);
  EXPECT_EQ(seen_text(13, 5, 78), long_name.substr(0, 74));
}

TEST_F(FilesScreen, PickerEndsOnActionResultTest) {
  areas({"A1", "A2"});
  struct Case {
    int flags;
    std::vector<kit::Key> keys;
    std::vector<int> results;  // what the action returns, call by call
    int returned;
    int calls;
  } cases[] = {
      {0, {keys::Down, keys::Enter}, {-1}, 1, 1},                 // single area: -1 ends
      {orv::kAreaAll, {keys::Enter}, {-1, -1}, 0, 2},             // last area's -1 ends
      {orv::kAreaAll, {keys::Enter, keys::Esc}, {-1, 0}, -1, 2},  // first -1 does not
      {0, {keys::Esc}, {}, -1, 0},
  };
  for (const auto& c : cases) {
    int calls = 0;
    auto action = [&](const std::string&, const std::string&) {
      return calls < static_cast<int>(c.results.size()) ? c.results[calls++] : 0;
    };
    for (kit::Key k : c.keys) term.key(k);
    EXPECT_EQ(orv::sel_file_area(action, c.flags), c.returned);
    EXPECT_EQ(calls, c.calls);
    EXPECT_TRUE(term.script_done());
  }
}

TEST_F(FilesScreen, MessageAreasAndMissingListTest) {
  orvtest::write_file(drive_c / "GT" / "GTMDIR.BBS",
                      "10 ^C:\\ECHO\\E1 Echo one\r\n10 ~C:\\NET Netmail\r\n");
  std::vector<std::string> dirs;
  term.keys({keys::Enter, keys::Esc});
  orv::sel_file_area(
      [&](const std::string& d, const std::string&) {
        dirs.push_back(d);
        return 0;
      },
      orv::kAreaAll | orv::kAreaMessages);
  EXPECT_THAT(dirs, ElementsAre("C:\\ECHO\\E1", "C:\\NET"));

  // No GTDIR.BBS anywhere: the error box, then -1 without any action.
  capture();
  term.key(keys::Enter);
  EXPECT_EQ(orv::sel_file_area([](const std::string&, const std::string&) { return 0; }, 1), -1);
  EXPECT_TRUE(seen_contains("GTDIR.BBS cannot be found"));
}

TEST_F(FilesScreen, SortMenuTest) {
  struct Case {
    std::vector<kit::Key> keys;
    int value;
  } cases[] = {
      {{keys::Enter}, 0},           {{ch('a')}, 1},    {{ch('U')}, 2},
      {{keys::Up, keys::Enter}, 3}, {{keys::Esc}, -1},
  };
  for (const auto& c : cases) {
    capture();
    for (kit::Key k : c.keys) term.key(k);
    EXPECT_EQ(orv::sort_menu(), c.value);
  }
  // Rows 3-8, columns 30-48, double line in 0x17; the bar 14 wide on the first item.
  EXPECT_EQ(seen.get(3, 30).ch, 0xC9);
  EXPECT_EQ(seen.get(8, 48).ch, 0xBC);
  EXPECT_EQ(seen.get(3, 30).attr, 0x17);
  EXPECT_EQ(seen_text(4, 32, 45), "Do Not Sort   ");
  for (int col = 32; col < 46; ++col) EXPECT_EQ(seen.get(4, col).attr, 0x71) << col;
  EXPECT_EQ(seen.get(4, 46).attr, 0x1f);
  EXPECT_THAT(seen_text(7, 31, 46), HasSubstr("File Date Sort"));
  EXPECT_EQ(seen.get(9, 32).attr, 0x07);  // shadow
}

TEST_F(FilesScreen, PlacementQuestionTest) {
  struct Case {
    std::vector<kit::Key> keys;
    char answer;
  } cases[] = {
      {{ch('F')}, 'F'},
      {{ch('l')}, 'l'},
      {{keys::Enter}, 'E'},
      {{keys::Esc}, 0},
      {{ch('x'), ch('y'), ch('e')}, 'e'},
  };
  for (const auto& c : cases) {
    capture();
    for (kit::Key k : c.keys) term.key(k);
    EXPECT_EQ(orv::placement_question(), c.answer);
    EXPECT_TRUE(term.script_done());
  }
  EXPECT_EQ(seen.get(2, 10).ch, 0xDA);
  EXPECT_EQ(seen.get(6, 50).ch, 0xD9);
  EXPECT_EQ(seen_text(3, 11, 42), " Add new files to First section,");
  EXPECT_EQ(seen_text(4, 11, 48), " Last section or at the End (F/L/E)? E");
  EXPECT_EQ(seen.get(4, 48).attr, 0x3e);
}

TEST_F(FilesScreen, ValidateWholeRunTest) {
  areas({"A1", "A2"});
  // A1 has no listing; A2 has one whose first section gets the new file (placement F).
  orvtest::write_file(area("A1") / "ONE.ZIP", "1");
  orvtest::write_file(area("A2") / "FILES.BBS",
                      " First\r\n" + bbs_line("OLD.ZIP") + " Second\r\n" + bbs_line("GONE.ZIP"));
  orvtest::write_file(area("A2") / "OLD.ZIP", "22");
  orvtest::write_file(area("A2") / "NEW.ZIP", "333");
  // Alpha sort, descending, placement F, all areas, then leave the picker.
  term.keys({ch('A'), ch('Y'), ch('F'), keys::Enter, keys::Esc});
  orv::ValidateChoice choice = orv::validate_questions();
  EXPECT_EQ(choice.vSort, 0x81);
  EXPECT_EQ(choice.NewFiles, 'F');
  orv::validate_areas(choice);
  EXPECT_TRUE(term.script_done());
  std::string a1 = orvtest::read_file(area("A1") / "files.bbs");
  EXPECT_THAT(a1, HasSubstr("FILES.BBS generated by Orvane V1.12\xE1"));
  EXPECT_THAT(a1, HasSubstr("\r\nONE.ZIP"));
  orv::FbbsListing a2 = orv::parse_fbbs(orvtest::read_file(area("A2") / "FILES.BBS"));
  ASSERT_EQ(a2.sections.size(), 2u);
  EXPECT_THAT(a2.sections[0].head, ElementsAre(" First"));
  ASSERT_EQ(a2.sections[0].entries.size(), 2u);
  EXPECT_EQ(a2.sections[0].entries[0].name, "OLD.ZIP     ");
  EXPECT_EQ(a2.sections[0].entries[0].size, "       2");
  EXPECT_EQ(a2.sections[0].entries[1].name, "NEW.ZIP     ");
  EXPECT_EQ(a2.sections[0].entries[1].desc, "Uploaded by: Sysop");
  EXPECT_EQ(a2.sections[1].entries[0].flag, '*');
}

TEST_F(FilesScreen, ValidateProgressAndFailureTest) {
  areas({"EMPTY"});
  orvtest::write_file(area("EMPTY") / "FILES.BBS", bbs_line("GONE.ZIP"));
  orvtest::write_file(area("EMPTY") / "not-a-dos-name.txt", "x");
  const std::string before = orvtest::read_file(area("EMPTY") / "FILES.BBS");
  dos::inject_write_failure_after(0);
  // Do Not Sort, Enter for E, the one area, a key for the error box, Esc.
  term.keys({keys::Enter, keys::Enter, keys::Enter});
  capture();
  term.keys({keys::Enter, keys::Esc});
  orv::validate();
  dos::inject_write_failure_after(-1);
  EXPECT_EQ(orvtest::read_file(area("EMPTY") / "FILES.BBS"), before);
  // The progress window under the error box: rows 17-22, columns 5-75.
  EXPECT_EQ(seen.get(17, 5).ch, 0xC9);
  EXPECT_EQ(seen.get(22, 75).ch, 0xBC);
  EXPECT_EQ(seen.get(18, 6).attr, 0x6f);
  EXPECT_THAT(seen_text(17, 5, 75), HasSubstr("[ Validating ]"));
  EXPECT_TRUE(seen_contains("      Area: Area EMPTY"));
  EXPECT_TRUE(seen_contains(" Directory: C:\\AREAS\\EMPTY"));
  EXPECT_TRUE(seen_contains(" No Files Found in this area ..."));
  EXPECT_TRUE(seen_contains(" 1 name passed over (not DOS 8.3 names)"));
  EXPECT_TRUE(seen_contains("FILES.BBS of Area EMPTY was left as it was"));
  EXPECT_GT(term.bells(), 0);
}

TEST_F(FilesScreen, ValidateLeftAtTheQuestionsTest) {
  areas({"A1"});
  orvtest::write_file(area("A1") / "ONE.ZIP", "1");
  term.key(keys::Esc);
  EXPECT_EQ(orv::validate_questions().vSort, -1);
  term.key(keys::Esc);
  orv::validate();  // left at the sort menu again: nothing asked after it, nothing written
  EXPECT_FALSE(std::filesystem::exists(area("A1") / "files.bbs"));
  EXPECT_TRUE(term.script_done());
}

TEST_F(FilesScreen, ColouriseAndEditTest) {
  areas({"A1", "NOLIST"});
  orvtest::write_file(area("A1") / "FILES.BBS", " Head\r\n" + bbs_line("ONE.ZIP"));
  // All areas: the area without listing is the last one, so its -1 closes the picker.
  term.key(keys::Enter);
  capture();
  term.key(keys::Enter);  // the error box
  orv::colourise();
  EXPECT_TRUE(seen_contains("FILES.BBS not found"));
  EXPECT_THAT(seen_text(17, 5, 75), HasSubstr("[ Colourising ]"));
  EXPECT_TRUE(seen_contains(" Directory: C:\\AREAS\\NOLIST"));
  EXPECT_TRUE(term.script_done());
  std::string cbs = orvtest::read_file(area("A1") / "files.cbs");
  EXPECT_THAT(cbs, HasSubstr("\x1b[32;40m Head\x1b[0m\r\n"));
  EXPECT_THAT(cbs, HasSubstr("\x1b[36;40mONE.ZIP      \x1b[1;33;40m       1 "));
  EXPECT_FALSE(std::filesystem::exists(area("NOLIST") / "files.cbs"));

  // Edit FILES.BBS: an "editor" that appends a line, then the area is colourised again.
  orvtest::write_script(scratch.path() / "edit.sh",
                        "printf ' Added by the editor\\r\\n' >> FILES.BBS\n");
  orv::settings().EditPath = (scratch.path() / "edit.sh").string();
  term.keys({keys::Enter, keys::Esc});
  orv::ed_files_bbs();
  EXPECT_THAT(orvtest::read_file(area("A1") / "FILES.BBS"), HasSubstr(" Added by the editor\r\n"));
  EXPECT_THAT(orvtest::read_file(area("A1") / "files.cbs"),
              HasSubstr("\x1b[32;40m Added by the editor\x1b[0m\r\n"));
}

}  // namespace
