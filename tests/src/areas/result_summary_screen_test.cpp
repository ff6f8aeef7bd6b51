// The summary after Validate and Colourise: one line per area, the outcomes in one column
// whatever the lengths of the area names.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "areas/result_summary.h"
#include "kit/keys.h"
#include "main/orv_fixture.h"

namespace {

class SummaryScreen : public orvtest::OrvTest {};

orv::ItemResult done(std::string name, std::string summary) {
  orv::ItemResult r;
  r.name = std::move(name);
  r.summary = std::move(summary);
  r.changed = true;
  return r;
}

TEST(ResultSummary, OutcomesStandInOneColumnAfterTheLongestName) {
  const struct Case {
    const char* what;
    std::vector<std::string> names;
    size_t column;  // where every outcome starts
  } cases[] = {
      {"short names: the column after 20", {"Games", "Utilities and Tools"}, 22},
      {"a name longer than 20", {"Games", "Text Files and Documents", "New Uploads"}, 26},
      {"a very long name is cut at 40",
       {"Games", "An area whose name runs on and on past forty characters"},
       42},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::vector<orv::ItemResult> results;
    for (const std::string& n : c.names) results.push_back(done(n, "3 matched"));
    const std::vector<std::string> lines = orv::summary_lines(results);
    ASSERT_EQ(lines.size(), c.names.size());
    for (const std::string& line : lines) {
      EXPECT_EQ(line.find("3 matched"), c.column) << line;
      EXPECT_LE(line.size(), 74u) << line;
    }
  }
}

TEST(ResultSummary, EveryCountOfEveryAreaIsShownInTheOutcomeColumn) {
  const std::string counts =
      "112 matched, 12 new, 11 offline, 10 re-dated, 12 resized, 31 passed over, 4 returned";
  orv::ItemResult unchanged = done(std::string(40, 'L'), "3 matched");
  unchanged.changed = false;
  orv::ItemResult failed;
  failed.name = "Games";
  failed.status = orv::ItemResult::Status::Failed;
  failed.error =
      "FILES.BBS of Games was left as it was: cannot write C:\\AREAS\\GAMES\\FILES.BBS: "
      "No space left on device\n second line";
  const std::vector<orv::ItemResult> results = {done("Utilities", counts), unchanged, failed};
  const std::vector<std::string> lines = orv::summary_lines(results);
  // The column after the longest name (40): 42. Each line holds at most 74 characters.
  std::string joined;
  for (const std::string& line : lines) {
    EXPECT_LE(line.size(), 74u) << line;
    ASSERT_GT(line.size(), 42u) << line;
    EXPECT_NE(line[42], ' ') << line;  // every outcome and continuation starts there
    EXPECT_EQ(line[41], ' ') << line;
    joined += line.substr(42) + " ";
  }
  // Nothing is lost: each count whole, the unchanged mark, the reason.
  for (const char* part :
       {"112 matched,", "12 new,", "11 offline,", "10 re-dated,", "12 resized,", "31 passed over,",
        "4 returned", "3 matched (unchanged)", "No space left on device"})
    EXPECT_NE(joined.find(part), std::string::npos) << part << " in " << joined;
  EXPECT_EQ(joined.find("second line"), std::string::npos);  // the reason's first line only
  EXPECT_EQ(lines[0].substr(0, 10), " Utilities");
  EXPECT_EQ(lines[1].substr(0, 42), std::string(42, ' '));  // its second line: no name
}

TEST_F(SummaryScreen, TheWindowShowsEveryLineInOneColumn) {
  const std::string counts =
      "112 matched, 12 new, 11 offline, 10 re-dated, 12 resized, 31 passed over, 4 returned";
  const std::vector<orv::ItemResult> results = {done("Utilities", counts),
                                                done(std::string(40, 'L'), "3 matched"),
                                                done("Games", "2 matched")};
  const std::vector<std::string> lines = orv::summary_lines(results);
  kit::Screen seen;
  term.action([&] { seen = term.screen(); }).key(kit::keys::Enter);
  orv::show_summary("[ Validated ]", results);
  // Inside the window from row 4, column 3 (the picker's blank column first): each line as
  // built, one to a row, the outcomes at column 45.
  ASSERT_GE(lines.size(), 4u);
  for (size_t i = 0; i < lines.size(); ++i) {
    const int row = 4 + static_cast<int>(i);
    EXPECT_EQ(seen.row_text(row, 3, 2 + static_cast<int>(lines[i].size())), lines[i]) << row;
    EXPECT_NE(seen.get(row, 45).ch, ' ') << row;
  }
  EXPECT_NE(seen.row_text(3, 0, 79).find("[ Validated ]"), std::string::npos);
}

TEST_F(SummaryScreen, ShortLinesStandOneToARowAtOnePlace) {
  // Colourise's outcomes are short: they once stood two to a row, at different places.
  const std::vector<orv::ItemResult> results = {
      done("Area A1", "2 lines"), done("Area A2", "9 lines"), done("Area A3", "1 line")};
  kit::Screen seen;
  term.action([&] { seen = term.screen(); }).key(kit::keys::Enter);
  orv::show_summary("[ Colourised ]", results);
  EXPECT_EQ(seen.row_text(4, 2, 33), "  Area A1              2 lines  ");
  EXPECT_EQ(seen.row_text(5, 2, 33), "  Area A2              9 lines  ");
  EXPECT_EQ(seen.row_text(6, 2, 33), "  Area A3              1 line   ");
  EXPECT_EQ(seen.row_text(4, 34, 77), std::string(44, ' '));  // nothing beside it
}

}  // namespace
