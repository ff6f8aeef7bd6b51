// File operations on DOS paths.
#include "dos/fileops.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cerrno>
#include <filesystem>

#include "dos/path.h"
#include "dos/record_file.h"
#include "dos/textfile.h"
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

TEST_F(FileOpsTest, RemovalRefusalChangesNothing) {
  EXPECT_EQ(dos::removal_refusal("C:\\GT\\FILES.BBS"), "");
  EXPECT_EQ(dos::removal_refusal("Q:\\GT\\FILES.BBS"), "Q:\\GT\\FILES.BBS: drive not present");
  EXPECT_EQ(t.read("c/Gt/Files.Bbs"), "data\r\n");
  EXPECT_TRUE(dos::remove_file("C:\\GT\\FILES.BBS"));  // what it said could be done
}

// A named pipe or a device where a host file belongs: every way of opening a file refuses
// it at once (a reader of the pipe would wait for a writer for ever, a device would feed it
// or swallow what is written), says why, and leaves it in its place.
TEST_F(FileOpsTest, SpecialFilesAreRefusedWithoutWaiting) {
  ASSERT_EQ(::mkfifo(t.path("c/Gt/Pipe.Bbs").c_str(), 0644), 0);
  std::filesystem::create_symlink("/dev/null", t.path("c/Gt/Device.Bbs"));
  struct Opener {
    const char* name;
    int (*open)(const char* path);  // errno after the refusal, 0 when it opened
  };
  const Opener openers[] = {
      {"read_all",
       [](const char* path) {
         std::string bytes;
         return dos::read_all(path, bytes) ? 0 : errno;
       }},
      {"text reader", [](const char* path) { return dos::TextReader(path).is_open() ? 0 : errno; }},
      {"text writer, append",
       [](const char* path) {
         dos::TextWriter w(path, dos::TextWriter::Mode::Append);
         return w.is_open() ? 0 : w.error_code();
       }},
      {"text writer, new text",
       [](const char* path) {
         dos::TextWriter w(path, dos::TextWriter::Mode::Truncate);
         return w.is_open() ? 0 : w.error_code();
       }},
      {"record file",
       [](const char* path) {
         dos::RecordFile f(path);
         return f.is_open() ? 0 : f.error_code();
       }},
  };
  for (const char* path : {"C:\\GT\\PIPE.BBS", "C:\\GT\\DEVICE.BBS"}) {
    for (const Opener& o : openers) {
      SCOPED_TRACE(std::string(o.name) + " on " + path);
      EXPECT_EQ(o.open(path), ENXIO);
    }
  }
  EXPECT_EQ(dos::file_error_text(ENXIO), "not a regular file (a named pipe, a device or a socket)");
  EXPECT_EQ(dos::file_error_text(ENOENT), "No such file or directory");
  EXPECT_TRUE(std::filesystem::is_fifo(t.path("c/Gt/Pipe.Bbs")));
  EXPECT_TRUE(std::filesystem::is_symlink(t.path("c/Gt/Device.Bbs")));
}

// A read-only file (the DOS view's attribute) is read, but no writer opens it, also for root;
// the refused new text leaves its bytes.
TEST_F(FileOpsTest, ReadOnlyFilesAreReadButNotOpenedForWriting) {
  t.file("c/Gt/Locked.Bbs", "kept\r\n");
  std::filesystem::permissions(t.path("c/Gt/Locked.Bbs"), std::filesystem::perms::owner_read);
  const char* path = "C:\\GT\\LOCKED.BBS";
  std::string bytes;
  EXPECT_TRUE(dos::read_all(path, bytes));
  EXPECT_TRUE(dos::TextReader(path).is_open());
  for (auto mode : {dos::TextWriter::Mode::Append, dos::TextWriter::Mode::Truncate}) {
    dos::TextWriter w(path, mode);
    EXPECT_FALSE(w.is_open());
    EXPECT_EQ(w.error_code(), EACCES);
  }
  EXPECT_EQ(dos::RecordFile(path).error_code(), EACCES);
  EXPECT_EQ(t.read("c/Gt/Locked.Bbs"), "kept\r\n");
}

}  // namespace
