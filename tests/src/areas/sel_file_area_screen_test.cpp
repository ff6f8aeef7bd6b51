// The area picker on the memory terminal: both area lists, the all-areas entry, the
// window's place and size, long names, how an action's result ends the picker, and a
// missing list.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "areas/area_screen.h"
#include "areas/sel_file_area.h"
#include "kit/keys.h"

namespace {

namespace keys = kit::keys;
using ::testing::ElementsAre;
using ::testing::HasSubstr;
using AreaPicker = orvtest::AreaScreen;

TEST_F(AreaPicker, PickerListsAndRunsActionsTest) {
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

TEST_F(AreaPicker, PickerGeometryTest) {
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

TEST_F(AreaPicker, ShortNamesStillGetTheWholeBorderTextsTest) {
  // Areas named "Area A1": the window is made wide enough for "[Select]" and " [Esc]=Quit ",
  // each inside its border, and the right border stays whole.
  areas({"A1", "A2"});
  capture();
  term.key(keys::Esc);
  orv::sel_file_area([](const std::string&, const std::string&) { return 0; }, 0);
  // Two areas: rows 11 to 14; 23 columns inside the border, from column 4 to 28.
  EXPECT_EQ(seen.get(11, 28).ch, 0xBB);
  EXPECT_EQ(seen.get(14, 28).ch, 0xBC);
  EXPECT_EQ(seen_text(11, 6, 13), "[Select]");
  EXPECT_EQ(seen_text(14, 14, 25), " [Esc]=Quit ");
  EXPECT_EQ(seen_text(11, 29, 40), std::string(12, ' '));  // nothing of a title beyond it
}

TEST_F(AreaPicker, PickerLongNameTest) {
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

TEST_F(AreaPicker, PickerEndsOnActionResultTest) {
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

TEST_F(AreaPicker, MessageAreasAndMissingListTest) {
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

}  // namespace
