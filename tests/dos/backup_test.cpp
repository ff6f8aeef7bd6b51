// Backups made by safe replacement, their pruning and listing, and the replacement preview.
#include "dos/backup.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>

#include "dos/clock.h"
#include "dos/fileops.h"
#include "dos/path.h"
#include "dos/replace.h"
#include "tree.h"

namespace {

using dostest::EnvVar;
using dostest::TempTree;
using Failure = dos::ReplaceResult::Failure;

// 24 December 2026, 02:15:00 local time.
std::time_t fixed_time() { return dos::local_time(2026, 12, 24, 2, 15); }

// Gives each test a temporary tree with drive C: mapped to its c directory, one file to rewrite, a
// backup policy that keeps three copies, and a clock that stands still until the test moves it.
class BackupTest : public ::testing::Test {
 protected:
  void SetUp() override {
    t.file("c/GT/FILES.BBS", "first\r\n");
    dos::init_drives("C=" + t.path("c"), t.path("c"));
    dos::set_backup_policy({true, t.path("state/backup"), 3, ""});
    // The hook reads the member at each call, so a test changes the time of the next backup just
    // by changing `clock`.
    dos::set_now([this] { return clock; });
  }
  // The policy and the clock hook are set outside the fixture and would outlast it. The hook also
  // holds `this`, so it must be gone before the fixture is destroyed.
  void TearDown() override {
    dos::set_backup_policy({});
    dos::set_now({});
  }
  // Where the copies of the host directory's files go.
  std::string mirror() const { return "state/backup" + t.path("c/GT"); }
  std::time_t clock = fixed_time();
  TempTree t;
};

TEST(BackupPolicy, ComesFromTheEnvironment) {
  struct Case {
    const char* name;
    std::optional<std::string> orvbackup, keep, xdg, home;
    bool enabled;
    std::string dir;
    int copies;
    bool error;
  };
  const Case cases[] = {
      {"xdg state", {}, {}, "/xdg", "/home/s", true, "/xdg/orvane/backup", 10, false},
      {"home", {}, {}, {}, "/home/s", true, "/home/s/.local/state/orvane/backup", 10, false},
      {"relative xdg ignored",
       {},
       {},
       "rel",
       "/h",
       true,
       "/h/.local/state/orvane/backup",
       10,
       false},
      {"own directory", "/srv/keep", "4", "/xdg", "/h", true, "/srv/keep", 4, false},
      {"off", "off", {}, "/xdg", "/h", false, "", 10, false},
      {"keep zero", {}, "0", "/xdg", "/h", true, "/xdg/orvane/backup", 10, true},
      {"keep words", {}, "ten", "/xdg", "/h", true, "/xdg/orvane/backup", 10, true},
      {"keep beyond", {}, "100001", "/xdg", "/h", true, "/xdg/orvane/backup", 10, true},
      {"keep and a word", {}, "4 copies", "/xdg", "/h", true, "/xdg/orvane/backup", 10, true},
      {"keep most", {}, " 100000", "/xdg", "/h", true, "/xdg/orvane/backup", 100000, false},
      {"no home", {}, {}, {}, {}, true, "", 10, true},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    EnvVar a("ORVBACKUP", k.orvbackup), b("ORVBACKUPKEEP", k.keep), c("XDG_STATE_HOME", k.xdg),
        d("HOME", k.home);
    dos::BackupPolicy p = dos::backup_policy_from_env();
    EXPECT_EQ(p.enabled, k.enabled);
    EXPECT_EQ(p.dir, k.dir);
    EXPECT_EQ(p.keep, k.copies);
    EXPECT_EQ(!p.error.empty(), k.error) << p.error;
  }

  // A DOS path, as GTPATH may be given, goes through the drive map; an unmapped drive is an
  // error, never a directory named "D:\KEEP" below the working directory.
  TempTree t;
  dos::init_drives("C=" + t.path("c"), t.path("c"));
  {
    EnvVar a("ORVBACKUP", "C:\\BACKUP"), d("HOME", "/h");
    dos::BackupPolicy p = dos::backup_policy_from_env();
    EXPECT_TRUE(p.enabled);
    EXPECT_EQ(p.dir, t.path("c") + "/BACKUP");
    EXPECT_EQ(p.error, "");
  }
  {
    EnvVar a("ORVBACKUP", "D:\\KEEP"), d("HOME", "/h");
    dos::BackupPolicy p = dos::backup_policy_from_env();
    EXPECT_NE(p.error.find("drive D: is not in the drive map"), std::string::npos) << p.error;
  }
  dos::init_drives("", "/");
}

TEST(BackupPolicy, SizeCapComesFromORVBACKUPMAX) {
  struct Case {
    std::optional<std::string> max;
    uint64_t bytes;
    bool error;
  };
  const Case cases[] = {
      {{}, dos::kDefaultBackupMax, false},
      {"5000", 5000, false},
      {"64K", 64u << 10, false},
      {"200m", 200u << 20, false},
      {"2G", uint64_t{2} << 30, false},
      {"0", dos::kDefaultBackupMax, true},
      {"-5M", dos::kDefaultBackupMax, true},
      {"M", dos::kDefaultBackupMax, true},
      {"10T", dos::kDefaultBackupMax, true},
      {"12 M", dos::kDefaultBackupMax, true},
      {"99999999999999999999", dos::kDefaultBackupMax, true},
      {"17179869184G", dos::kDefaultBackupMax, true},  // past 64 bits
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.max.value_or("unset"));
    EnvVar a("ORVBACKUP", "/srv/keep"), b("ORVBACKUPMAX", k.max);
    dos::BackupPolicy p = dos::backup_policy_from_env();
    EXPECT_EQ(p.max_bytes, k.bytes);
    EXPECT_EQ(!p.error.empty(), k.error) << p.error;
    if (k.error) {
      EXPECT_NE(p.error.find("ORVBACKUPMAX"), std::string::npos) << p.error;
    }
  }
}

ino_t inode_of(const std::string& path) {
  struct stat st {};
  return ::stat(path.c_str(), &st) == 0 ? st.st_ino : 0;
}

// On the backup directory's own file system the replaced file itself becomes the copy; a
// file with a second name, and one written in place, is copied, so that a later write
// through a name of the file cannot change its copy.
TEST_F(BackupTest, TheReplacedFileItselfIsTheCopyUnlessItCouldChangeLater) {
  const ino_t old_file = inode_of(t.path("c/GT/FILES.BBS"));
  ASSERT_TRUE(dos::replace_file_bytes("C:\\GT\\FILES.BBS", "second\r\n"));
  const std::string copy = t.path(mirror() + "/FILES.BBS~20261224-021500");
  EXPECT_EQ(inode_of(copy), old_file);
  EXPECT_EQ(t.read(mirror() + "/FILES.BBS~20261224-021500"), "first\r\n");
  EXPECT_NE(inode_of(t.path("c/GT/FILES.BBS")), old_file);

  // A second name of the file (made by the sysop): the copy is a copy.
  t.file("c/GT/LINKED.BBS", "linked\r\n");
  ASSERT_EQ(::link(t.path("c/GT/LINKED.BBS").c_str(), t.path("c/ALSO.BBS").c_str()), 0);
  ASSERT_TRUE(dos::replace_file_bytes("C:\\GT\\LINKED.BBS", "new\r\n"));
  const std::string linked_copy = t.path(mirror() + "/LINKED.BBS~20261224-021500");
  EXPECT_NE(inode_of(linked_copy), inode_of(t.path("c/ALSO.BBS")));
  t.file("c/ALSO.BBS", "changed through the other name\r\n");
  EXPECT_EQ(t.read(mirror() + "/LINKED.BBS~20261224-021500"), "linked\r\n");

  // A record file written in place.
  t.file("c/GT/USER.CTL", std::string(10, '\x01'));
  dos::BackupResult b = dos::back_up_dos("C:\\GT\\USER.CTL");
  ASSERT_TRUE(b.ok()) << b.error;
  EXPECT_FALSE(b.linked);
  EXPECT_NE(inode_of(b.copy), inode_of(t.path("c/GT/USER.CTL")));
}

// Across file systems the bytes are copied.
TEST_F(BackupTest, AcrossFileSystemsTheBytesAreCopied) {
  struct stat shm {
  }, tree{};
  if (::stat("/dev/shm", &shm) != 0 || ::stat(t.root().c_str(), &tree) != 0 ||
      shm.st_dev == tree.st_dev || ::access("/dev/shm", W_OK) != 0)
    GTEST_SKIP() << "no second file system to write in";
  std::string dir = "/dev/shm/orvbackupXXXXXX";
  ASSERT_NE(::mkdtemp(dir.data()), nullptr);
  dos::set_backup_policy({true, dir, 3, ""});
  const ino_t old_file = inode_of(t.path("c/GT/FILES.BBS"));
  dos::ReplaceResult r = dos::replace_file_bytes("C:\\GT\\FILES.BBS", "second\r\n");
  std::vector<dos::BackupCopy> copies = dos::list_backups(dos::backup_policy());
  std::error_code ec;
  std::string kept;
  if (copies.size() == 1) dos::read_all(copies[0].copy, kept);
  std::filesystem::remove_all(dir, ec);
  ASSERT_TRUE(r) << r.error();
  ASSERT_EQ(copies.size(), 1u);
  EXPECT_EQ(kept, "first\r\n");
  EXPECT_NE(old_file, 0u);
}

// Past ORVBACKUPMAX the oldest copies of the whole directory go first, down to nine tenths
// of the cap, and the newest copy of each file stays however old it is.
TEST_F(BackupTest, TheSizeCapRemovesTheOldestCopiesButNeverAFilesNewest) {
  dos::set_backup_policy({true, t.path("state/backup"), 10, "", 1000});
  t.file("c/GT/OLD.BBS", std::string(300, 'o'));
  t.file("c/A/B.BBS", std::string(100, 'b'));
  ASSERT_TRUE(dos::replace_file_bytes("C:\\GT\\OLD.BBS", "x"));  // 300 bytes kept
  for (int i = 0; i < 6; ++i) {
    clock += 60;
    t.file("c/A/B.BBS", std::string(100 + i, 'b'));
    ASSERT_TRUE(dos::replace_file_bytes("C:\\A\\B.BBS", "y")) << i;
  }
  // 300 + 100 + 101 + ... + 105 = 915 bytes: under the cap, all kept.
  EXPECT_EQ(dos::list_backups(dos::backup_policy()).size(), 7u);
  clock += 60;
  t.file("c/A/B.BBS", std::string(200, 'b'));
  ASSERT_TRUE(dos::replace_file_bytes("C:\\A\\B.BBS", "z"));  // 1115 bytes: over
  std::vector<dos::BackupCopy> left = dos::list_backups(dos::backup_policy());
  uint64_t total = 0;
  std::vector<uint64_t> sizes;
  for (const dos::BackupCopy& c : left) {
    total += c.size;
    sizes.push_back(c.size);
  }
  EXPECT_LE(total, 900u);
  // B.BBS newest first, its oldest copies gone (100, 101, 102); OLD.BBS's only copy stays,
  // though it is the oldest of all.
  EXPECT_EQ(sizes, (std::vector<uint64_t>{200, 105, 104, 103, 300}));
  ASSERT_EQ(left.size(), 5u);
  EXPECT_EQ(left.back().original, t.path("c/GT/OLD.BBS"));
}

// A run reads each directory of copies once, and again when another program changed it:
// a copy made meanwhile by someone else is seen (the next copy in that second follows it),
// and one removed meanwhile is not counted.
TEST_F(BackupTest, ADirectoryChangedByAnotherProgramIsReadAgain) {
  ASSERT_TRUE(dos::replace_file_bytes("C:\\GT\\FILES.BBS", "second\r\n"));
  t.file(mirror() + "/FILES.BBS~20261224-021500-07", "made by another run\r\n");
  // The directory's time as another program's change leaves it, whatever the clock's grain.
  struct timespec later[2] = {{0, UTIME_OMIT}, {std::time(nullptr) + 3600, 0}};
  ASSERT_EQ(::utimensat(AT_FDCWD, t.path(mirror()).c_str(), later, 0), 0);
  ASSERT_TRUE(dos::replace_file_bytes("C:\\GT\\FILES.BBS", "third\r\n"));
  EXPECT_EQ(t.list(mirror()),
            (std::vector<std::string>{"FILES.BBS~20261224-021500", "FILES.BBS~20261224-021500-07",
                                      "FILES.BBS~20261224-021500-08"}));
  EXPECT_EQ(t.read(mirror() + "/FILES.BBS~20261224-021500-08"), "second\r\n");
}

TEST_F(BackupTest, ReplacementKeepsTheOldContentAsADatedCopyNamedForTheFile) {
  ASSERT_TRUE(dos::replace_file_bytes("C:\\GT\\FILES.BBS", "second\r\n"));
  EXPECT_EQ(t.read("c/GT/FILES.BBS"), "second\r\n");
  // The stamp is the fixed time, 2026-12-24 02:15:00, written as date and time after a tilde.
  ASSERT_EQ(t.list(mirror()), std::vector<std::string>{"FILES.BBS~20261224-021500"});
  EXPECT_EQ(t.read(mirror() + "/FILES.BBS~20261224-021500"), "first\r\n");
  // Nothing beside the file in its directory.
  EXPECT_EQ(t.list("c/GT"), std::vector<std::string>{"FILES.BBS"});

  // Two copies in the same second get a sequence number; a new file and a rewrite that
  // changes nothing need no copy.
  ASSERT_TRUE(dos::replace_file_bytes("C:\\GT\\FILES.BBS", "third\r\n"));
  // The same content again: it succeeds but must leave no third copy in the listing below.
  ASSERT_TRUE(dos::replace_file_bytes("C:\\GT\\FILES.BBS", "third\r\n"));
  ASSERT_TRUE(dos::replace_file_bytes("C:\\GT\\NEW.BBS", "new\r\n"));
  EXPECT_EQ(t.list(mirror()), (std::vector<std::string>{"FILES.BBS~20261224-021500",
                                                        "FILES.BBS~20261224-021500-01"}));
  // Each copy holds what the file had before its rewrite, so the second one has the text written
  // by the first rewrite.
  EXPECT_EQ(t.read(mirror() + "/FILES.BBS~20261224-021500-01"), "second\r\n");
}

TEST_F(BackupTest, OnlyTheLastCopiesOfEachFileAreKept) {
  t.file("c/GT/OTHER.BBS", "other\r\n");
  // Another file's copy, made first and so the oldest of all. It must survive the pruning of
  // FILES.BBS, since the limit counts for each original by itself.
  ASSERT_TRUE(dos::replace_file_bytes("C:\\GT\\OTHER.BBS", "other 2\r\n"));
  for (int i = 2; i <= 6; ++i) {
    // A minute between rewrites gives each copy its own stamp. The five rewrites, from 02:16 to
    // 02:20, save "first", 2, 3, 4 and 5, of which the last three remain.
    clock += 60;
    ASSERT_TRUE(dos::replace_file_bytes("C:\\GT\\FILES.BBS", std::to_string(i) + "\r\n"));
  }
  // Keep 3: the contents before the fourth, fifth and sixth rewrite, newest first.
  std::vector<dos::BackupCopy> copies =
      dos::list_backups(dos::backup_policy(), t.path("c/GT/FILES.BBS"));
  ASSERT_EQ(copies.size(), 3u);
  // `copy` is a full host path while read() wants one relative to the tree, so the root and the
  // slash after it are cut off.
  EXPECT_EQ(t.read(copies[0].copy.substr(t.root().size() + 1)), "5\r\n");
  EXPECT_EQ(t.read(copies[2].copy.substr(t.root().size() + 1)), "3\r\n");
  EXPECT_EQ(copies[0].stamp, "20261224-022000");
  EXPECT_EQ(copies[0].original, t.path("c/GT/FILES.BBS"));
  EXPECT_EQ(copies[0].size, 3u);

  // The whole listing: every original, in path order.
  std::vector<dos::BackupCopy> all = dos::list_backups(dos::backup_policy());
  // Three copies of FILES.BBS and one of OTHER.BBS.
  ASSERT_EQ(all.size(), 4u);
  EXPECT_EQ(all[0].original, t.path("c/GT/FILES.BBS"));
  EXPECT_EQ(all[3].original, t.path("c/GT/OTHER.BBS"));
  EXPECT_EQ(t.read(all[3].copy.substr(t.root().size() + 1)), "other\r\n");
}

TEST_F(BackupTest, ACopyThatCannotBeMadeStopsTheRewrite) {
  // A plain file in the place of a parent directory makes creating the backup directory fail.
  t.file("state/blocked", "a file where the directory should be");
  struct Case {
    const char* name;
    dos::BackupPolicy policy;
    const char* says;
  };
  const Case cases[] = {
      {"directory cannot be made", {true, t.path("state/blocked/backup"), 3, ""}, "blocked"},
      {"bad setting",
       {true, t.path("state/b"), 3, "ORVBACKUPKEEP=0 is not a number"},
       "ORVBACKUPKEEP"},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    dos::set_backup_policy(k.policy);
    dos::ReplaceResult r = dos::replace_file_bytes("C:\\GT\\FILES.BBS", "second\r\n");
    // The error must name both the cause and the DOS path of the file. The old content must still
    // be there, with no temporary file left beside it.
    EXPECT_EQ(r.failure(), Failure::Backup);
    EXPECT_NE(r.error().find(k.says), std::string::npos) << r.error();
    EXPECT_NE(r.error().find("C:\\GT\\FILES.BBS"), std::string::npos) << r.error();
    EXPECT_EQ(t.read("c/GT/FILES.BBS"), "first\r\n");
    EXPECT_EQ(t.list("c/GT"), std::vector<std::string>{"FILES.BBS"});
  }
}

TEST_F(BackupTest, BackUpOfARecordFileAndOff) {
  t.file("c/GT/USER.CTL", std::string(10, '\x01'));
  dos::BackupResult b = dos::back_up_dos("C:\\GT\\USER.CTL");
  ASSERT_TRUE(b.ok()) << b.error;
  EXPECT_EQ(t.read(b.copy.substr(t.root().size() + 1)), std::string(10, '\x01'));
  struct stat st {};
  ASSERT_EQ(::stat(t.path("state/backup").c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0700u);  // the copies are the owner's alone

  // A default policy has backups off: the call succeeds, and an empty `copy` tells that nothing
  // was made.
  dos::set_backup_policy({});
  b = dos::back_up_dos("C:\\GT\\FILES.BBS");
  EXPECT_TRUE(b.ok());
  EXPECT_TRUE(b.copy.empty());
}

TEST_F(BackupTest, PreviewChangesNothingAndShowsBeforeAndAfter) {
  t.file("c/GT/SAME.BBS", "same\r\n");
  struct stat dir_before {
  }, file_before{};
  // The times are taken before the preview, because even a temporary file made and removed again
  // would change the directory's modification time.
  ASSERT_EQ(::stat(t.path("c/GT").c_str(), &dir_before), 0);
  ASSERT_EQ(::stat(t.path("c/GT/FILES.BBS").c_str(), &file_before), 0);
  std::vector<dos::PendingChange> changes;
  {
    // While this object lives, replacements are recorded instead of written. The block ends it, so
    // the apply_change() calls further down really write.
    dos::ReplacePreview preview;
    ASSERT_TRUE(dos::replace_file_bytes("C:\\GT\\FILES.BBS", "second\r\n"));
    // A second change to the same file joins the first in one entry, which keeps the oldest
    // `before` and the newest `after`.
    ASSERT_TRUE(dos::replace_text_file("C:\\GT\\FILES.BBS",
                                       [](dos::TextWriter& w) { return w.write("third\n"); }));
    ASSERT_TRUE(dos::replace_file_bytes("C:\\GT\\NEW.BBS", "new\r\n"));
    ASSERT_TRUE(dos::replace_file_bytes("C:\\GT\\SAME.BBS", "same\r\n"));
    // One entry for each of the three files. differing() then leaves out SAME.BBS, whose content
    // would not change, so two remain.
    EXPECT_EQ(preview.changes().size(), 3u);
    changes = preview.differing();
  }
  EXPECT_EQ(t.read("c/GT/FILES.BBS"), "first\r\n");
  EXPECT_EQ(t.list("c/GT"), (std::vector<std::string>{"FILES.BBS", "SAME.BBS"}));
  EXPECT_FALSE(std::filesystem::exists(t.path("state/backup")));
  struct stat dir_after {
  }, file_after{};
  ASSERT_EQ(::stat(t.path("c/GT").c_str(), &dir_after), 0);
  ASSERT_EQ(::stat(t.path("c/GT/FILES.BBS").c_str(), &file_after), 0);
  EXPECT_EQ(dir_after.st_mtim.tv_nsec, dir_before.st_mtim.tv_nsec);
  EXPECT_EQ(dir_after.st_mtim.tv_sec, dir_before.st_mtim.tv_sec);
  EXPECT_EQ(file_after.st_mtim.tv_nsec, file_before.st_mtim.tv_nsec);

  ASSERT_EQ(changes.size(), 2u);
  EXPECT_EQ(changes[0].target, "C:\\GT\\FILES.BBS");
  EXPECT_EQ(changes[0].before, "first\r\n");
  EXPECT_EQ(changes[0].after, "third\r\n");  // the last content written, the first before
  // NEW.BBS did not exist, and an absent `before` says so, as distinct from an empty file.
  EXPECT_FALSE(changes[1].before.has_value());

  // Applied later, a change writes what was shown, with its backup; a file changed since
  // the preview is left alone.
  ASSERT_TRUE(dos::apply_change(changes[0]));
  EXPECT_EQ(t.read("c/GT/FILES.BBS"), "third\r\n");
  EXPECT_EQ(t.list(mirror()), std::vector<std::string>{"FILES.BBS~20261224-021500"});
  t.file("c/GT/NEW.BBS", "made meanwhile\r\n");
  // The preview saw no NEW.BBS, but one exists by now, so the change no longer fits and is
  // refused.
  EXPECT_FALSE(dos::apply_change(changes[1]));
  EXPECT_EQ(t.read("c/GT/NEW.BBS"), "made meanwhile\r\n");
}

}  // namespace
