// File operations on DOS paths.
#include "dos/fileops.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "dos/path.h"
#include "tree.h"

namespace {

using dostest::TempTree;

class FileOpsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    t.file("c/Gt/Files.Bbs", "data\r\n");
    dos::init_drives("C=" + t.path("c"), t.path("c"));
  }
  TempTree t;
};

TEST_F(FileOpsTest, ExistenceAndKinds) {
  struct Case {
    const char* path;
    bool exists, dir;
  };
  const Case cases[] = {
      {"C:\\GT\\FILES.BBS", true, false}, {"c:/gt", true, true},    {"C:\\", true, true},
      {"C:\\GT\\NONE.BBS", false, false}, {"D:\\GT", false, false},
  };
  for (const Case& k : cases) {
    EXPECT_EQ(dos::exists(k.path), k.exists) << k.path;
    EXPECT_EQ(dos::is_directory(k.path), k.dir) << k.path;
    EXPECT_FALSE(dos::is_link(k.path)) << k.path;
  }
  // A link is one whether or not what it names exists, and is seen through by the others.
  std::filesystem::create_directory_symlink(t.path("c/Gt"), t.path("c/ToGt"));
  std::filesystem::create_symlink(t.path("c/none"), t.path("c/Dangling"));
  EXPECT_TRUE(dos::is_link("C:\\TOGT"));
  EXPECT_TRUE(dos::is_directory("C:\\TOGT"));
  EXPECT_TRUE(dos::is_link("c:\\dangling"));
  EXPECT_FALSE(dos::exists("C:\\DANGLING"));
  EXPECT_FALSE(dos::is_link("C:\\TOGT\\FILES.BBS"));  // a file reached through a link
}

TEST_F(FileOpsTest, DirectoriesFilesAndRenames) {
  EXPECT_TRUE(dos::make_dir("C:\\GT\\NewDir"));
  EXPECT_FALSE(dos::make_dir("C:\\GT\\NEWDIR"));  // already there, whatever the case
  EXPECT_EQ(t.list("c/Gt"), (std::vector<std::string>{"Files.Bbs", "NewDir"}));
  EXPECT_FALSE(dos::remove_file("C:\\GT\\NEWDIR"));  // not a file
  EXPECT_TRUE(dos::remove_dir("c:\\gt\\newdir"));
  EXPECT_FALSE(dos::remove_dir("C:\\GT\\NEWDIR"));
  EXPECT_FALSE(dos::make_dir("D:\\X"));

  t.file("c/Gt/other.bbs", "other");
  EXPECT_FALSE(dos::rename_file("C:\\GT\\FILES.BBS", "C:\\GT\\OTHER.BBS"));  // never overwrites
  EXPECT_EQ(t.read("c/Gt/other.bbs"), "other");
  EXPECT_TRUE(dos::rename_file("C:\\GT\\FILES.BBS", "C:\\GT\\Moved.Bbs"));
  EXPECT_EQ(t.read("c/Gt/Moved.Bbs"), "data\r\n");
  EXPECT_TRUE(dos::rename_file("C:\\GT\\MOVED.BBS", "C:\\GT\\MOVED.BBS"));
  EXPECT_FALSE(dos::rename_file("C:\\GT\\NONE", "C:\\GT\\N2"));

  std::string bytes = "unchanged";
  EXPECT_TRUE(dos::read_all("C:\\gt\\moved.bbs", bytes));
  EXPECT_EQ(bytes, "data\r\n");
  bytes = "unchanged";
  EXPECT_FALSE(dos::read_all("C:\\GT\\NONE", bytes));
  EXPECT_FALSE(dos::read_all("C:\\GT", bytes));
  EXPECT_EQ(bytes, "unchanged");

  EXPECT_TRUE(dos::remove_file("C:\\GT\\moved.BBS"));
  EXPECT_FALSE(dos::exists("C:\\GT\\MOVED.BBS"));
  EXPECT_FALSE(dos::remove_file("C:\\GT\\MOVED.BBS"));
}

}  // namespace
