// Where the program finds its help file: beside its own executable, matched without regard
// to case.
#include "app/startup.h"

#include <gtest/gtest.h>

#include "main/orv_fixture.h"

namespace {

TEST(Startup, OwnDirectoryIsTheRealExecutables) {
  // Whatever argv[0] says, the directory holding this test program.
  std::string dir = orv::own_directory("nonsense/ORV");
  EXPECT_TRUE(std::filesystem::exists(std::filesystem::path(dir) / "main_startup_test")) << dir;
}

TEST(Startup, HelpFileIsFoundWhateverItsCase) {
  orvtest::ScratchDir scratch;
  std::string dir = scratch.path().string();
  EXPECT_EQ(orv::help_file_in(dir), dir + "/ORVANE.HLP");  // absent: the upper-case name
  orvtest::write_file(scratch.path() / "orvane.hlp", "*I\r\n");
  EXPECT_EQ(orv::help_file_in(dir), dir + "/orvane.hlp");
}

}  // namespace
