// The help file the build made: every category of help/required.txt is in it, every link on
// every page leads to a category, and every page fits the help window (17 rows of 62).
#include <gtest/gtest.h>

#include <fstream>
#include <set>
#include <sstream>
#include <string>

#include "kit/help.h"

namespace {

TEST(BuiltHelpFile, HoldsEveryRequiredCategoryWithWorkingLinks) {
  std::ifstream file(ORV_HELP_FILE, std::ios::binary);
  ASSERT_TRUE(file) << ORV_HELP_FILE;
  std::ifstream required(ORV_HELP_REQUIRED);
  ASSERT_TRUE(required);
  std::set<int> wanted;
  for (std::string line; std::getline(required, line);) {
    if (line.empty() || line[0] == '#') continue;
    wanted.insert(std::stoi(line));
  }
  ASSERT_GT(wanted.size(), 50u);
  for (int number : wanted)
    EXPECT_TRUE(kit::help_find(file, static_cast<uint16_t>(number)).has_value()) << number;

  const auto index = kit::help_read_index(file);
  for (const auto& entry : index) {
    for (int page = 0;; ++page) {
      auto p = kit::help_read_page(file, entry.offset, page);
      ASSERT_TRUE(p.exists) << entry.name << " page " << page;
      EXPECT_LE(p.lines.size(), 17u) << entry.name << " page " << page;
      EXPECT_FALSE(p.lines.empty()) << entry.name << " page " << page;
      for (const auto& line : p.lines) {
        for (const auto& span : kit::help_split_line(line)) {
          if (span.link) {
            EXPECT_TRUE(kit::help_find(file, span.text).has_value())
                << entry.name << ": " << span.text;
          }
        }
      }
      if (!p.has_next) break;
    }
  }
}

}  // namespace
