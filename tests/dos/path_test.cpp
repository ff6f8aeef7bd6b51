// Drive map, current drive and directories, resolution without regard to case, and the
// splitting of paths.
#include "dos/path.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <ctime>

#include "tree.h"

namespace {

using dostest::TempTree;

// C: holds a mixed-case tree with names that differ only in case; D: a subdirectory.
class PathTest : public ::testing::Test {
 protected:
  void SetUp() override {
    t.file("c/Gt/GTMDIR.BBS", "m");
    t.file("c/Gt/files.bbs", "f");
    t.file("c/Gt/Twin.txt", "1");
    t.file("c/Gt/TWIN.TXT", "2");
    t.file("c/Gt/twin.txt", "3");
    t.dir("d/sub");
    map = "C=" + t.path("c") + ";D=" + t.path("d");
    dos::init_drives(map, t.path("c/Gt"));
  }
  TempTree t;
  std::string map;
};

TEST_F(PathTest, DriveMapFromSpecAndWorkingDirectory) {
  struct Case {
    std::string spec, cwd_rel;
    int current, count;
    std::optional<std::string> current_dir;
  };
  const std::string c = t.path("c"), d = t.path("d");
  const Case cases[] = {
      {"C=" + c + ";D=" + d, "c/Gt", 2, 4, "Gt"},
      {"c=" + c + "/ ; d=" + d, "d/sub", 3, 4, "sub"},
      {"D=" + d, "d", 3, 4, ""},
      {"C=" + c, "d/sub", -1, 3, std::nullopt},  // no mapping holds the cwd
      {"Q;1=/x;C=;F=" + d, "d", 5, 6, ""},       // bad entries are skipped
      {"", "c", -1, 0, std::nullopt},
      {"C=" + c + ";E=" + c + "/Gt", "c/Gt", 4, 5, ""},  // the deepest mapping wins
      {"G=" + t.path("link"), "c/Gt", 6, 7, "Gt"},       // mapped through a link
  };
  ASSERT_EQ(::symlink(c.c_str(), t.path("link").c_str()), 0);
  for (const Case& k : cases) {
    SCOPED_TRACE(k.spec + " in " + k.cwd_rel);
    dos::init_drives(k.spec, t.path(k.cwd_rel));
    EXPECT_EQ(dos::current_drive(), k.current);
    EXPECT_EQ(dos::drive_count(), k.count);
    EXPECT_EQ(k.current >= 0 ? dos::current_dir(k.current) : std::nullopt, k.current_dir);
    EXPECT_FALSE(dos::drive_mapped(0));
    EXPECT_FALSE(dos::drive_root(0).has_value());
  }
  dos::init_drives("C=" + c + "/;D=" + d, t.path("c"));
  EXPECT_EQ(dos::drive_root(2), c);
  EXPECT_EQ(dos::drive_root(3), d);
}

TEST_F(PathTest, DriveMapEntriesThatCannotBeReadAreNamed) {
  const std::string c = t.path("c");
  struct Case {
    std::string spec;
    std::vector<std::string> problems;
  };
  const Case cases[] = {
      {"C=" + c + ";D=" + t.path("d") + ";", {}},  // a closing ";" is no entry
      {"C", {"entry 1 \"C\": no \"=\" between the drive letter and its directory"}},
      {"C=", {"entry 1 \"C=\": no directory after \"=\""}},
      {"=x", {"entry 1 \"=x\": no drive letter before \"=\""}},
      {"C=" + c + ";;CD=/x; 1=/y",
       {"entry 2 \"CD=/x\": the drive is one letter, A to Z",
        "entry 3 \"1=/y\": the drive is one letter, A to Z"}},
      {"C=srv/bbs/c",
       {"entry 1 \"C=srv/bbs/c\": the directory is not a full Linux path (beginning with \"/\")"}},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.spec);
    dos::init_drives(k.spec, c);
    EXPECT_EQ(dos::drive_map_problems(), k.problems);
    EXPECT_EQ(dos::drive_mapped(2), k.spec.starts_with("C=" + c));  // only good entries map
  }
}

TEST_F(PathTest, DriveMapFromTheEnvironment) {
  dostest::EnvVar drives("ORVDRIVES", "D=" + t.path("d") + ";C=" + t.path("c"));
  char* old = ::getcwd(nullptr, 0);
  ASSERT_EQ(::chdir(t.path("d/sub").c_str()), 0);
  dos::init_drives_from_env();
  EXPECT_EQ(::chdir(old), 0);
  std::free(old);
  EXPECT_EQ(dos::current_drive(), 3);
  EXPECT_EQ(dos::current_dir(3), "sub");
  EXPECT_EQ(dos::current_dir(2), "");
  EXPECT_EQ(dos::resolve("X"), t.path("d/sub/X"));
}

TEST_F(PathTest, ResolvesComponentsWithoutRegardToCase) {
  struct Case {
    std::string dos;
    std::optional<std::string> rel;  // expected Linux path below the tree
  };
  const Case cases[] = {
      {"C:\\GT\\GTMDIR.BBS", "c/Gt/GTMDIR.BBS"},
      {"c:/gt/FILES.BBS", "c/Gt/files.bbs"},
      {"C:\\GT\\TWIN.TXT", "c/Gt/TWIN.TXT"},  // an exact match first
      {"C:\\gt\\twin.txt", "c/Gt/twin.txt"},
      {"C:\\GT\\tWiN.TxT", "c/Gt/TWIN.TXT"},        // no exact match: the smallest name
      {"C:\\GT\\NewFile.Txt", "c/Gt/NewFile.Txt"},  // a new file keeps its case
      {"C:\\NoDir\\X.txt", "c/NoDir/X.txt"},
      {"\\gt\\gtmdir.bbs", "c/Gt/GTMDIR.BBS"},  // root of the current drive
      {"gtmdir.bbs", "c/Gt/GTMDIR.BBS"},        // relative to C:\Gt
      {"C:files.bbs", "c/Gt/files.bbs"},        // drive's current directory
      {"..\\GT\\.\\Files.Bbs", "c/Gt/files.bbs"},
      {"C:\\..\\..\\gt", "c/Gt"},  // ".." stops at the root
      {"D:X.TXT", "d/X.TXT"},
      {"d:\\SUB\\", "d/sub"},
      {"E:\\X", std::nullopt},  // unmapped drives are absent
      {"a:x", std::nullopt},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.dos);
    auto r = dos::resolve(k.dos);
    if (k.rel)
      EXPECT_EQ(r, t.path(*k.rel));
    else
      EXPECT_FALSE(r.has_value());
  }
  // A Linux absolute path, with DOS separators after it, resolves the same way.
  EXPECT_EQ(dos::resolve(t.path("C") + "/gt\\gtmdir.bbs"), t.path("c/Gt/GTMDIR.BBS"));
  EXPECT_EQ(dos::resolve(t.path("c/Gt/files.bbs")), t.path("c/Gt/files.bbs"));
}

TEST_F(PathTest, FindEntryPrefersExactName) {
  struct Case {
    std::string name;
    std::optional<std::string> found;
  };
  const Case cases[] = {{"twin.txt", "twin.txt"},     {"TWIN.TXT", "TWIN.TXT"},
                        {"Twin.txt", "Twin.txt"},     {"twin.TXT", "TWIN.TXT"},
                        {"gtmdir.bbs", "GTMDIR.BBS"}, {"none", std::nullopt}};
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    EXPECT_EQ(dos::find_entry(t.path("c/Gt"), k.name), k.found);
  }
}

// Case-insensitive lookups in a directory reuse its listing while it is unchanged; any
// change to the directory shows at once.
TEST_F(PathTest, ListingsFollowChangesOfTheDirectory) {
  const std::string dir = t.path("c/Gt");
  auto set_mtime = [&](struct timespec when) {
    struct timespec times[2] = {when, when};
    ASSERT_EQ(::utimensat(AT_FDCWD, dir.c_str(), times, 0), 0);
  };
  auto mtime = [&] {
    struct stat st {};
    ::stat(dir.c_str(), &st);
    return st.st_mtim;
  };
  set_mtime({::time(nullptr) - 3600, 0});  // an old directory: its listing is kept
  EXPECT_EQ(dos::find_entry(dir, "FILES.BBS"), "files.bbs");
  EXPECT_EQ(dos::find_entry(dir, "LATER.TXT"), std::nullopt);

  t.file("c/Gt/Later.txt", "x");  // the directory's time changes with it
  EXPECT_EQ(dos::find_entry(dir, "LATER.TXT"), "Later.txt");
  ASSERT_EQ(::rename(t.path("c/Gt/files.bbs").c_str(), t.path("c/Gt/Files.Bbs").c_str()), 0);
  EXPECT_EQ(dos::find_entry(dir, "FILES.BBS"), "Files.Bbs");
  ASSERT_EQ(::unlink(t.path("c/Gt/Files.Bbs").c_str()), 0);
  EXPECT_EQ(dos::find_entry(dir, "FILES.BBS"), std::nullopt);

  // A change within the file system's timestamp granularity leaves the time as it was: a
  // directory that changed just now is read again at every lookup.
  struct timespec just_now = mtime();
  EXPECT_EQ(dos::find_entry(dir, "SOON.TXT"), std::nullopt);
  t.file("c/Gt/Soon.txt", "x");
  set_mtime(just_now);
  EXPECT_EQ(dos::find_entry(dir, "SOON.TXT"), "Soon.txt");
}

TEST_F(PathTest, CurrentDirectoryPerDrive) {
  ASSERT_EQ(dos::current_drive(), 2);
  EXPECT_TRUE(dos::change_dir("D:\\SUB"));  // D's directory changes, C stays current
  EXPECT_EQ(dos::current_drive(), 2);
  EXPECT_EQ(dos::current_dir(3), "sub");
  EXPECT_EQ(dos::current_dir(2), "Gt");
  EXPECT_EQ(dos::resolve("D:y.txt"), t.path("d/sub/y.txt"));
  EXPECT_EQ(dos::full_path("D:y.txt"), "D:\\sub\\y.txt");

  EXPECT_FALSE(dos::change_dir("\\NOPE"));
  EXPECT_FALSE(dos::change_dir("C:\\GT\\GTMDIR.BBS"));  // a file is no directory
  EXPECT_FALSE(dos::change_dir("E:\\"));
  EXPECT_EQ(dos::current_dir(2), "Gt");

  EXPECT_FALSE(dos::set_current_drive(4));
  EXPECT_FALSE(dos::set_current_drive(26));
  EXPECT_TRUE(dos::set_current_drive(3));
  EXPECT_EQ(dos::resolve("y.txt"), t.path("d/sub/y.txt"));
  EXPECT_EQ(dos::resolve("\\y.txt"), t.path("d/y.txt"));
  EXPECT_TRUE(dos::change_dir(".."));
  EXPECT_EQ(dos::current_dir(3), "");
  EXPECT_EQ(dos::full_path("sub\\Y.TXT"), "D:\\sub\\Y.TXT");
  EXPECT_EQ(dos::full_path("C:X.TXT"), "C:\\Gt\\X.TXT");

  // A Linux path below a mapping sets that drive's directory.
  EXPECT_TRUE(dos::change_dir(t.path("c")));
  EXPECT_EQ(dos::current_dir(2), "");
}

TEST_F(PathTest, WithoutCurrentDriveRelativePathsUseTheWorkingDirectory) {
  dos::init_drives("D=" + t.path("d"), t.path("c/Gt"));
  ASSERT_EQ(dos::current_drive(), -1);
  EXPECT_EQ(dos::resolve("FILES.BBS"), t.path("c/Gt/files.bbs"));
  EXPECT_EQ(dos::resolve("..\\gt\\twin.txt"), t.path("c/Gt/twin.txt"));
  EXPECT_FALSE(dos::resolve("\\X").has_value());  // no drive, no root
  EXPECT_EQ(dos::resolve("D:\\SUB"), t.path("d/sub"));
}

TEST(SplitPath, LastComponentIsTheFileName) {
  struct Case {
    std::string path, drive, dir, name, ext;
  };
  const Case cases[] = {
      {"C:\\GT\\GTMDIR.BBS", "C:", "\\GT\\", "GTMDIR", ".BBS"},
      {"C:\\BBS\\GT", "C:", "\\BBS\\", "GT", ""},
      {"D:\\X.TXT", "D:", "\\", "X", ".TXT"},
      {"GTMDIR.BBS", "", "", "GTMDIR", ".BBS"},
      {"/srv/gt\\gt.cnf", "", "/srv/gt\\", "gt", ".cnf"},
      {"C:\\A.B\\C", "C:", "\\A.B\\", "C", ""},
      {"C:\\GT\\", "C:", "\\GT\\", "", ""},
      {"c:x.tar.gz", "c:", "", "x.tar", ".gz"},
      {"..\\..", "", "..\\", "..", ""},
      {"", "", "", "", ""},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.path);
    dos::PathParts p = dos::split_path(k.path);
    EXPECT_EQ(p.drive, k.drive);
    EXPECT_EQ(p.dir, k.dir);
    EXPECT_EQ(p.name, k.name);
    EXPECT_EQ(p.ext, k.ext);
  }
}

}  // namespace
