// make_host_paths: each table is looked for in GTPath, then CbsBbs.
#include "main/paths.h"

#include <gtest/gtest.h>

#include "main/orv_fixture.h"

namespace {

// The tests place empty table files on the scratch drive C:, resolve the names held in a Settings
// against the host directory and the second one, and compare the resulting DOS paths. Two tests
// call make_host_paths with a Settings of their own. The last goes through the shared host_paths()
// and settings(), so the setting has to be changed before getPaths runs.
class PathsTest : public orvtest::OrvTest {};

TEST_F(PathsTest, HostDirectoryFirstThenSecondDirectory) {
  orvtest::write_file(drive_c / "GT" / "ROUTING.BBS", "");
  orvtest::write_file(drive_c / "GT" / "BBS" / "CONSOL.BBS", "");
  orvtest::write_file(drive_c / "GT" / "BBS" / "GTMDIR.BBS", "");
  orvtest::write_file(drive_c / "GT" / "echolist.bbs", "");
  orv::Settings s;
  s.Routing = "ROUTING.BBS";
  s.Consol = "CONSOL.BBS ";   // a trailing blank from a dialog field
  s.Distrib = "DISTRIB.BBS";  // in neither directory
  orv::HostPaths p = orv::make_host_paths("C:\\GT", {.bb = "C:\\GT\\BBS", .dd = ""}, s);
  EXPECT_EQ(p.CbsBbs, "C:\\GT\\BBS");
  EXPECT_EQ(p.Rpath, "C:\\GT\\ROUTING.BBS");
  EXPECT_EQ(p.Cpath, "C:\\GT\\BBS\\CONSOL.BBS");
  // A table found in neither place still gets a path, in the second directory.
  EXPECT_EQ(p.Dpath, "C:\\GT\\BBS\\DISTRIB.BBS");
  EXPECT_EQ(p.Mpath, "C:\\GT\\BBS\\gtmdir.bbs");
  EXPECT_EQ(p.Epath, "C:\\GT\\echolist.bbs");
}

TEST_F(PathsTest, WithoutSecondDirectoryMissingFilesStayInHostDirectory) {
  orv::Settings s;
  s.Routing = "ROUTING.BBS";
  s.Windows = "WINDOWS.BBS";
  orv::HostPaths p = orv::make_host_paths("C:\\GT", {}, s);
  // With no second directory CbsBbs falls back to the host directory, which then also receives the
  // names of missing files.
  EXPECT_EQ(p.CbsBbs, "C:\\GT");
  EXPECT_EQ(p.Rpath, "C:\\GT\\ROUTING.BBS");
  EXPECT_EQ(p.Wpath, "C:\\GT\\WINDOWS.BBS");
  EXPECT_EQ(p.Mpath, "C:\\GT\\gtmdir.bbs");
}

TEST_F(PathsTest, GetPathsDerivesTheCurrentPathsFromTheCurrentSettings) {
  orvtest::write_file(drive_c / "GT" / "BBS" / "CONSOL.BBS", "");
  // The blank after BBS has to be trimmed, or it would end up inside the joined paths.
  orv::host_paths() =
      orv::make_host_paths("C:\\GT", {.bb = "C:\\GT\\BBS ", .dd = ""}, orv::settings());
  orv::settings().Consol = "CONSOL.BBS";
  orv::getPaths();
  EXPECT_EQ(orv::host_paths().GTPath, "C:\\GT");
  EXPECT_EQ(orv::host_paths().CbsBbs, "C:\\GT\\BBS");
  EXPECT_EQ(orv::host_paths().Cpath, "C:\\GT\\BBS\\CONSOL.BBS");
}

}  // namespace
