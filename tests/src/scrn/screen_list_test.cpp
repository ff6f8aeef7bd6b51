// The list the Screens commands give the display-file chooser.
#include "scrn/screen_list.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace {

using ::testing::ElementsAre;

TEST(ScreenLists, InTheirOrder) {
  EXPECT_THAT(
      orv::screen_list(),
      ElementsAre("FILE PICKER", "ENTER PATH", "bulletX", "MbulletX", "gtbmenu", "gtbye", "gtbyeX",
                  "gtddir", "gtdir", "gtdoors", "gthelp", "gtmdir", "gtmenu", "gtnewusr", "gtqmenu",
                  "gtsysid", "gtwelcom", "pquestX", "protocol", "questX"));
}

}  // namespace
