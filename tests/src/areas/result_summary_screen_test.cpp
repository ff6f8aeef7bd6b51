// The summary after Validate and Colourise: one line per area, the outcomes in one column
// whatever the lengths of the area names.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "areas/result_summary.h"

namespace {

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
      EXPECT_LE(line.size(), 76u) << line;
    }
  }
}

}  // namespace
