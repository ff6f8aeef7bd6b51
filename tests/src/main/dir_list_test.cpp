// The list of chosen area directories: filled in call order, emptied whole.
#include "main/dir_list.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace {

using ::testing::ElementsAre;

TEST(DirList, SavesInOrderAndEmptiesTest) {
  orv::init_dir_list();
  EXPECT_EQ(orv::dir_count(), 0);
  EXPECT_EQ(orv::save_dir_list_item("C:\\GT\\MSGS\\ONE", "One"), -1);
  EXPECT_EQ(orv::save_dir_list_item("C:\\GT\\MSGS\\TWO", "Two"), -1);
  EXPECT_EQ(orv::save_dir_list_item("C:\\GT\\MSGS\\ONE", "One again"), -1);
  EXPECT_THAT(orv::dir_list(),
              ElementsAre("C:\\GT\\MSGS\\ONE", "C:\\GT\\MSGS\\TWO", "C:\\GT\\MSGS\\ONE"));
  EXPECT_EQ(orv::dir_count(), 3);
  orv::init_dir_list();
  EXPECT_EQ(orv::dir_count(), 0);
  EXPECT_TRUE(orv::dir_list().empty());
  orv::init_dir_list();  // already empty: nothing happens
  EXPECT_EQ(orv::dir_count(), 0);
}

}  // namespace
