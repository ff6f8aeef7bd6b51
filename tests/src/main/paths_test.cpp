// getPaths: each table is looked for in GTPath, then CbsBbs.
#include "main/paths.h"

#include <gtest/gtest.h>

#include "main/orv_fixture.h"

namespace {

class PathsTest : public orvtest::OrvTest {};

TEST_F(PathsTest, HostDirectoryFirstThenSecondDirectory) {
  orv::GTPath = "C:\\GT";
  orv::CbsBbs = "C:\\GT\\BBS";
  orvtest::write_file(drive_c / "GT" / "ROUTING.BBS", "");
  orvtest::write_file(drive_c / "GT" / "BBS" / "CONSOL.BBS", "");
  orvtest::write_file(drive_c / "GT" / "BBS" / "GTMDIR.BBS", "");
  orvtest::write_file(drive_c / "GT" / "echolist.bbs", "");
  orv::Routing = "ROUTING.BBS";
  orv::Consol = "CONSOL.BBS ";   // a trailing blank from a dialog field
  orv::Distrib = "DISTRIB.BBS";  // in neither directory
  orv::getPaths();
  EXPECT_EQ(orv::Rpath, "C:\\GT\\ROUTING.BBS");
  EXPECT_EQ(orv::Cpath, "C:\\GT\\BBS\\CONSOL.BBS");
  EXPECT_EQ(orv::Dpath, "C:\\GT\\BBS\\DISTRIB.BBS");
  EXPECT_EQ(orv::Mpath, "C:\\GT\\BBS\\gtmdir.bbs");
  EXPECT_EQ(orv::Epath, "C:\\GT\\echolist.bbs");
}

TEST_F(PathsTest, WithoutSecondDirectoryMissingFilesStayInHostDirectory) {
  orv::GTPath = "C:\\GT";
  orv::CbsBbs = orv::GTPath;
  orv::Routing = "ROUTING.BBS";
  orv::Windows = "WINDOWS.BBS";
  orv::getPaths();
  EXPECT_EQ(orv::Rpath, "C:\\GT\\ROUTING.BBS");
  EXPECT_EQ(orv::Wpath, "C:\\GT\\WINDOWS.BBS");
  EXPECT_EQ(orv::Mpath, "C:\\GT\\gtmdir.bbs");
}

}  // namespace
