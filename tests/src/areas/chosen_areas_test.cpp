// The area action that collects the chosen directories: filled in call order into the
// caller's list, each call ending the pick.
#include "areas/chosen_areas.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace {

using ::testing::ElementsAre;

TEST(ChosenAreas, SavesInOrderIntoTheCallersListTest) {
  std::vector<std::string> dirs;
  std::vector<std::string> other;
  const auto save = orv::save_dir_list_item(dirs);
  EXPECT_EQ(save("C:\\GT\\MSGS\\ONE", "One"), -1);
  EXPECT_EQ(save("C:\\GT\\MSGS\\TWO", "Two"), -1);
  EXPECT_EQ(save("C:\\GT\\MSGS\\ONE", "One again"), -1);
  EXPECT_THAT(dirs, ElementsAre("C:\\GT\\MSGS\\ONE", "C:\\GT\\MSGS\\TWO", "C:\\GT\\MSGS\\ONE"));
  // A second list is filled by its own action only.
  EXPECT_EQ(orv::save_dir_list_item(other)("D:\\MSG", "Other"), -1);
  EXPECT_THAT(other, ElementsAre("D:\\MSG"));
  EXPECT_EQ(dirs.size(), 3u);
}

}  // namespace
