// Safe replacement: the new content lands whole or the old file stays byte for byte.
#include "dos/replace.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <optional>
#include <regex>

#include "dos/backup.h"
#include "dos/fileops.h"
#include "dos/find.h"
#include "dos/path.h"
#include "dos/signals.h"
#include "dos/tempfile.h"
#include "tree.h"

namespace {

using dostest::TempTree;
using Failure = dos::ReplaceResult::Failure;

// CR LF line ends and a closing 0x1A byte make this 25 bytes that any text conversion or trimming
// would alter, so comparing against it proves the old file was not rewritten.
const std::string old_bytes = "old line 1\r\nold line 2\r\n\x1a";

// Each test gets its own tree with only its c directory mapped as a drive. new.src lies outside
// that drive and is reached by its Linux path.
class ReplaceTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The stored name is mixed case while most tests ask for FILES.BBS, so replacement has to find
    // the existing entry. Mode 0640 differs from the 0644 a new file gets under the usual umask of
    // 022, so a lost mode shows.
    t.file("c/Gt/Files.Bbs", old_bytes, 0640);
    t.file("new.src", big);
    dos::init_drives("C=" + t.path("c"), t.path("c"));
  }
  // The injected failure outlasts the call that set it. Switching it off here also covers a test
  // that an ASSERT ended early.
  void TearDown() override { dos::inject_write_failure_after(-1); }
  // Returns the permission bits without the file type, or 0 when the file cannot be examined, so a
  // missing file fails every comparison with a real mode. Symbolic links are followed.
  mode_t mode_of(const std::string& rel) {
    struct stat st {};
    return ::stat(t.path(rel).c_str(), &st) == 0 ? st.st_mode & 07777 : 0;
  }
  TempTree t;
  // 5002 bytes in all, which leaves room for failure points at the start, near the start and just
  // before the end.
  const std::string big = std::string(5000, 'n') + "\r\n";
};

// Each way of replacing, with the bytes it should leave.
struct Way {
  const char* name;
  std::function<dos::ReplaceResult(std::string_view target, const TempTree&)> run;
  std::string expected;
};

// The outer lambdas hold copies of the bytes, because they run after this function has returned
// and its local text is gone.
std::vector<Way> ways(const std::string& big) {
  // The final CR LF is cut off here and written as a bare "\n" by the text way. That way still
  // expects the full bytes, so it also checks that the writer turns "\n" into CR LF.
  std::string text(big.substr(0, big.size() - 2));
  return {
      {"text",
       [text](std::string_view target, const TempTree&) {
         // The inner lambda may capture by reference because it runs within this call. The &&
         // makes it return false as soon as one write fails.
         return dos::replace_text_file(
             target, [&](dos::TextWriter& w) { return w.write(text) && w.write("\n"); });
       },
       big},
      {"bytes",
       [big](std::string_view target, const TempTree&) {
         return dos::replace_file_bytes(target, big);
       },
       big},
      {"copy",
       [](std::string_view target, const TempTree& t) {
         return dos::replace_from_file(target, t.path("new.src"));
       },
       big},
  };
}

TEST_F(ReplaceTest, ReplacesWholeAndKeepsPermissions) {
  for (const Way& w : ways(big)) {
    SCOPED_TRACE(w.name);
    // Puts the old bytes back for each way. Otherwise the second way would replace the new content
    // with the same content and prove nothing.
    t.file("c/Gt/Files.Bbs", old_bytes, 0640);
    dos::ReplaceResult r = w.run("C:\\GT\\FILES.BBS", t);
    EXPECT_TRUE(r.ok()) << r.error();
    EXPECT_EQ(r.failure(), Failure::None);
    EXPECT_EQ(t.read("c/Gt/Files.Bbs"), w.expected);
    EXPECT_EQ(mode_of("c/Gt/Files.Bbs"), 0640u);
    // The listing includes names beginning with a dot, so a leftover temporary file would show up
    // here.
    EXPECT_EQ(t.list("c/Gt"), std::vector<std::string>{"Files.Bbs"});  // no temp file left
  }
  EXPECT_EQ(t.read("new.src"), big);  // the source of a copy stays
}

TEST_F(ReplaceTest, NewTargetKeepsGivenCase) {
  ASSERT_TRUE(dos::replace_file_bytes("C:\\GT\\New.Dat", "abc"));
  EXPECT_EQ(t.read("c/Gt/New.Dat"), "abc");
  // The umask can only be read by setting it, so it is set to 0 and put back at once. With a mask
  // of 022 the expected mode is 0666 & ~022 = 0644.
  mode_t mask = ::umask(0);
  ::umask(mask);
  EXPECT_EQ(mode_of("c/Gt/New.Dat"), 0666u & ~mask);
}

TEST_F(ReplaceTest, FailedWriteLeavesTargetByteForByte) {
  // A preview writes its copy in TMP, and the failure says so: the target's disk may have room.
  const std::string in_tmp = "its preview copy in " + dos::temp_dir() + ": ";
  for (bool previewing : {false, true}) {
    for (const Way& w : ways(big)) {
      // The number is how many bytes still go out before writes fail: none, a few, or all but the
      // last 3 of 5002.
      for (long after : {0L, 3L, 4999L}) {
        SCOPED_TRACE(std::string(w.name) + " after " + std::to_string(after) +
                     (previewing ? " in a preview" : ""));
        // Being optional, the preview exists only in the second round, and it ends with each pass
        // of the loop so that no pass sees another's changes.
        std::optional<dos::ReplacePreview> preview;
        if (previewing) preview.emplace();
        dos::inject_write_failure_after(after);
        dos::ReplaceResult r = w.run("C:\\GT\\FILES.BBS", t);
        dos::inject_write_failure_after(-1);
        EXPECT_FALSE(r.ok());
        // The text way's callback also returns false here, but a failed write is reported as
        // Write, not as Abandoned.
        EXPECT_EQ(r.failure(), Failure::Write);
        EXPECT_NE(r.error().find("C:\\GT\\FILES.BBS"), std::string::npos) << r.error();
        EXPECT_NE(r.error().find("No space left"), std::string::npos) << r.error();
        // The two sides must agree: the TMP wording has to appear in a preview and must not appear
        // outside one.
        EXPECT_EQ(r.error().find(in_tmp) != std::string::npos, previewing) << r.error();
        EXPECT_EQ(t.read("c/Gt/Files.Bbs"), old_bytes);
        EXPECT_EQ(mode_of("c/Gt/Files.Bbs"), 0640u);
        EXPECT_EQ(t.list("c/Gt"), std::vector<std::string>{"Files.Bbs"});
      }
    }
  }
}

TEST_F(ReplaceTest, OtherFailuresLeaveTargetAlone) {
  t.dir("c/Gt/ADIR");
  struct Case {
    const char* name;
    std::function<dos::ReplaceResult()> run;
    Failure failure;
  };
  // The cases stop at different stages. A missing directory fails when the temporary file is
  // created, while a directory as target fails only at the final rename, when a finished temporary
  // file has to be removed again.
  const Case cases[] = {
      {"abandoned",
       [] {
         // The write itself succeeds and only the callback's false result ends the replacement,
         // which sets Abandoned apart from Write.
         return dos::replace_text_file(
             "C:\\GT\\FILES.BBS", [](dos::TextWriter& w) { return w.write("half\n") && false; });
       },
       Failure::Abandoned},
      {"source missing",
       [&] { return dos::replace_from_file("C:\\GT\\FILES.BBS", t.path("none.src")); },
       Failure::Source},
      {"absent drive", [] { return dos::replace_file_bytes("Q:\\FILES.BBS", "x"); },
       Failure::NoDrive},
      {"missing directory", [] { return dos::replace_file_bytes("C:\\NODIR\\FILES.BBS", "x"); },
       Failure::CreateTemp},
      {"target is a directory", [] { return dos::replace_file_bytes("C:\\GT\\ADIR", "x"); },
       Failure::Rename},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    dos::ReplaceResult r = k.run();
    EXPECT_FALSE(r.ok());
    EXPECT_EQ(r.failure(), k.failure);
    EXPECT_FALSE(r.error().empty());
    EXPECT_EQ(t.read("c/Gt/Files.Bbs"), old_bytes);
    EXPECT_EQ(t.list("c/Gt"), (std::vector<std::string>{"ADIR", "Files.Bbs"}));
  }
}

TEST_F(ReplaceTest, ReadOnlyTargetIsRefusedAndKept) {
  const std::string linux_target = t.path("c/Gt/Files.Bbs");
  // Renaming over a file needs write permission on the directory, not on the file. The system
  // would let this through, so the refusal has to come from a check of the target's mode.
  ASSERT_EQ(::chmod(linux_target.c_str(), 0444), 0);
  dos::ReplaceResult r = dos::replace_file_bytes("C:\\GT\\FILES.BBS", "new");
  EXPECT_FALSE(r.ok());
  EXPECT_EQ(r.failure(), Failure::ReadOnly);
  EXPECT_NE(r.error().find("read-only"), std::string::npos) << r.error();
  EXPECT_EQ(t.read("c/Gt/Files.Bbs"), old_bytes);
  EXPECT_EQ(t.list("c/Gt"), (std::vector<std::string>{"Files.Bbs"}));
  ::chmod(linux_target.c_str(), 0644);
}

TEST_F(ReplaceTest, OwnerAndGroupAreKept) {
  if (::geteuid() != 0) GTEST_SKIP() << "only root can give a file to another owner";
  // The two numbers differ from each other so that a mix-up of owner and group would show. They
  // need no matching accounts.
  ASSERT_EQ(::chown(t.path("c/Gt/Files.Bbs").c_str(), 12345, 23456), 0);
  ASSERT_TRUE(dos::replace_file_bytes("C:\\GT\\FILES.BBS", "new"));
  struct stat st {};
  ASSERT_EQ(::stat(t.path("c/Gt/Files.Bbs").c_str(), &st), 0);
  EXPECT_EQ(st.st_uid, 12345u);
  EXPECT_EQ(st.st_gid, 23456u);
  EXPECT_EQ(st.st_mode & 07777, 0640u);
}

TEST_F(ReplaceTest, SymbolicLinkStaysAndItsFileIsReplaced) {
  t.file("c/real.bbs", old_bytes);
  ASSERT_EQ(::symlink(t.path("c/real.bbs").c_str(), t.path("c/Gt/LINK.BBS").c_str()), 0);
  ASSERT_TRUE(dos::replace_file_bytes("C:\\GT\\LINK.BBS", "fresh"));
  struct stat st {};
  // lstat looks at the link itself where stat would follow it. A rename onto the link's own name
  // would turn it into a plain file, and the next check would fail.
  ASSERT_EQ(::lstat(t.path("c/Gt/LINK.BBS").c_str(), &st), 0);
  EXPECT_TRUE(S_ISLNK(st.st_mode));
  EXPECT_EQ(t.read("c/real.bbs"), "fresh");
}

// A link to nothing (its destination gone, say an unmounted share, or a loop) is refused
// whole: a new file in its place would end the link.
TEST_F(ReplaceTest, SymbolicLinkToNothingIsRefusedAndStays) {
  struct Case {
    const char* name;
    std::string link, points_to;
    const char* says;
  };
  // The first link points into a directory that does not exist, the second to itself. The system
  // gives a different error for each, and the message must carry it.
  const Case cases[] = {
      {"destination gone", "c/Gt/GONE.BBS", t.path("c/share/real.bbs"),
       "No such file or directory"},
      {"a loop", "c/Gt/LOOP.BBS", t.path("c/Gt/LOOP.BBS"), "Too many levels of symbolic links"},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    ASSERT_EQ(::symlink(k.points_to.c_str(), t.path(k.link).c_str()), 0);
    for (const Way& w : ways(big)) {
      SCOPED_TRACE(w.name);
      // Dropping the 5 characters of "c/Gt/" leaves the bare name, so the first case becomes
      // C:\GT\GONE.BBS.
      const std::string dos_name = "C:\\GT\\" + k.link.substr(5);
      dos::ReplaceResult r = w.run(dos_name, t);
      EXPECT_EQ(r.failure(), Failure::BrokenLink);
      EXPECT_NE(r.error().find("symbolic link to " + k.points_to), std::string::npos) << r.error();
      EXPECT_NE(r.error().find(k.says), std::string::npos) << r.error();
      struct stat st {};
      ASSERT_EQ(::lstat(t.path(k.link).c_str(), &st), 0);
      EXPECT_TRUE(S_ISLNK(st.st_mode));
    }
    // The refusal must not create the missing directory to make the link good.
    EXPECT_FALSE(std::filesystem::exists(t.path("c/share")));
  }
}

TEST_F(ReplaceTest, TemporaryFileIsHiddenAndNoDosName) {
  std::vector<std::string> during;
  std::vector<dos::FindEntry> found;
  // The directory is looked at from inside the callback, the time when the temporary file exists
  // beside the target. Results are kept in outer variables and checked after the replacement is
  // done.
  ASSERT_TRUE(dos::replace_text_file("C:\\GT\\FILES.BBS", [&](dos::TextWriter& w) {
    during = t.list("c/Gt");
    found = dos::find_files("C:\\GT\\*.*", dos::attr::Hidden | dos::attr::System).entries;
    return w.write("new\n");
  }));
  ASSERT_EQ(during.size(), 2u);
  EXPECT_EQ(during[1], "Files.Bbs");
  // The temporary name is a dot, the target's stored name, ".orv" and six letters or digits. The
  // cleanup of stale files depends on this form.
  EXPECT_TRUE(std::regex_match(during[0], std::regex(R"(\.Files\.Bbs\.orv[A-Za-z0-9]{6})")))
      << during[0];
  ASSERT_EQ(found.size(), 1u);  // the DOS view, hidden files included, holds the listing alone
  EXPECT_EQ(found[0].name, "FILES.BBS");
}

TEST_F(ReplaceTest, StaleTemporaryOfTheSameFileGoesOneInUseStays) {
  // Left behind by a run that was killed, by another file's run, and one still being written
  // (its writer holds the lock).
  t.file("c/Gt/.Files.Bbs.orvAb12Cd", std::string(4096, 's'));
  t.file("c/Gt/.Other.Bbs.orvAb12Cd", "other");
  t.file("c/Gt/.Files.Bbs.orvAb12C", "not one of ours: five characters");
  t.file("c/Gt/.Files.Bbs.orvInUse1", "being written");
  // flock locks belong to the open file, not to the process, so this descriptor blocks a lock
  // tried through another open even within the same test program.
  int held = ::open(t.path("c/Gt/.Files.Bbs.orvInUse1").c_str(), O_RDONLY);
  ASSERT_GE(held, 0);
  ASSERT_EQ(::flock(held, LOCK_EX), 0);
  ASSERT_TRUE(dos::replace_file_bytes("C:\\GT\\FILES.BBS", "fresh"));
  ::close(held);
  EXPECT_EQ(t.read("c/Gt/Files.Bbs"), "fresh");
  // Only .Files.Bbs.orvAb12Cd has gone. The others stay for having a five-character ending, a held
  // lock, or another file's name.
  EXPECT_EQ(t.list("c/Gt"), (std::vector<std::string>{".Files.Bbs.orvAb12C", ".Files.Bbs.orvInUse1",
                                                      ".Other.Bbs.orvAb12Cd", "Files.Bbs"}));
}

TEST_F(ReplaceTest, EndingSignalDuringTheWriteLeavesNoTemporaryFile) {
  for (int sig : {SIGTERM, SIGHUP, SIGINT, SIGUSR1, SIGPIPE, SIGALRM}) {
    SCOPED_TRACE(strsignal(sig));
    int ready[2];
    ASSERT_EQ(::pipe(ready), 0);
    pid_t pid = ::fork();
    if (pid == 0) {
      // Half of a large listing written, then the writer waits to be killed.
      ::signal(SIGINT, SIG_DFL);
      // Called in the child only, so the test program keeps its own signal handling.
      dos::catch_ending_signals();
      dos::replace_text_file("C:\\GT\\FILES.BBS", [&](dos::TextWriter& w) {
        bool ok = w.write(std::string(1 << 20, 'x'));
        // This byte tells the parent that the handlers are set and the temporary file exists. A
        // signal sent earlier could end the child before there was anything to clean up.
        ssize_t ignored = ::write(ready[1], "r", 1);
        (void)ignored;
        // pause returns after a handled signal, so the loop keeps the child from finishing the
        // replacement. Only the signal can end it.
        for (;;) ::pause();
        return ok;
      });
      ::_exit(0);
    }
    dostest::ChildGuard child(pid);
    ::close(ready[1]);
    char c;
    // The parent has closed its own write end, so if the child dies early this read returns 0 and
    // the test fails instead of hanging.
    ASSERT_EQ(::read(ready[0], &c, 1), 1);
    ::close(ready[0]);
    ASSERT_EQ(t.list("c/Gt").size(), 2u);  // the temporary file is there
    ::kill(pid, sig);
    int status = child.wait();
    // The child must die of the signal itself after cleaning up, not exit with a status, so that
    // its parent can see what ended it.
    ASSERT_TRUE(WIFSIGNALED(status));
    EXPECT_EQ(WTERMSIG(status), sig);
    EXPECT_EQ(t.list("c/Gt"), std::vector<std::string>{"Files.Bbs"});
    EXPECT_EQ(t.read("c/Gt/Files.Bbs"), old_bytes);
  }
}

}  // namespace

namespace {

// A copy put back where the file is gone takes the copy's mode when asked (restore), the
// usual mode of a new file otherwise; a file that is there keeps its own either way.
TEST_F(ReplaceTest, ACopyPutBackWhereTheFileIsGoneTakesTheCopysMode) {
  t.file("kept.copy", "records\r\n", 0600);
  struct Case {
    const char* name;
    const char* target;
    dos::SourceMode source_mode;
    mode_t mode;
  } cases[] = {
      {"gone, restored", "c/Gt/USER.CTL", dos::SourceMode::ForNewFile, 0600},
      {"gone, a plain copy", "c/Gt/OTHER.CTL", dos::SourceMode::Ignored, 0644},
      {"there, restored", "c/Gt/Files.Bbs", dos::SourceMode::ForNewFile, 0640},
  };
  // A fixed umask makes the plain copy's expected mode 0644 wherever the tests run.
  const mode_t mask = ::umask(022);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Skipping the 2 characters of "c/" gives names such as C:\Gt/USER.CTL, with both kinds of
    // separator.
    const std::string target = std::string("C:\\") + (c.target + 2);
    ASSERT_TRUE(dos::replace_from_file(target, t.path("kept.copy"), c.source_mode));
    EXPECT_EQ(t.read(c.target), "records\r\n");
    EXPECT_EQ(mode_of(c.target), c.mode);
  }
  ::umask(mask);
}

}  // namespace

namespace {

// Within a preview, what it would have written is what is read: a file replaced twice builds
// on its first new version, a file made new exists; the disk keeps its bytes, and once the
// preview ends the reads see the disk again and TMP holds nothing of it.
TEST_F(ReplaceTest, APreviewReadsWhatItWouldHaveWritten) {
  // TMP is pointed into the tree before the preview starts, so the preview's copies land where the
  // last check can look for them.
  dostest::EnvVar tmp("TMP", t.path("tmp"));
  t.dir("tmp");
  // Declared outside the block because the preview has to be alive when asked for its changes,
  // while the checks run after it has ended.
  std::vector<dos::PendingChange> changes;
  {
    dos::ReplacePreview preview;
    ASSERT_TRUE(dos::replace_file_bytes("C:\\GT\\FILES.BBS", "one\r\n"));
    std::string now;
    ASSERT_TRUE(dos::read_all("C:\\GT\\FILES.BBS", now));
    ASSERT_TRUE(dos::replace_file_bytes("C:\\GT\\FILES.BBS", now + "two\r\n"));
    ASSERT_TRUE(dos::replace_file_bytes("C:\\GT\\NEW.TXT", "new\r\n"));
    EXPECT_TRUE(dos::exists("C:\\GT\\NEW.TXT"));
    EXPECT_TRUE(dos::exists("C:\\GT\\new.txt"));
    changes = preview.differing();
  }
  // Three replacements give two changes, as both versions of FILES.BBS count as one: from the
  // bytes on disk to the last version, with "one" alone never shown.
  ASSERT_EQ(changes.size(), 2u);
  EXPECT_EQ(changes[0].before, old_bytes);
  EXPECT_EQ(changes[0].after, "one\r\ntwo\r\n");
  // No earlier content at all, which is different from an empty file.
  EXPECT_EQ(changes[1].before, std::nullopt);
  EXPECT_EQ(t.read("c/Gt/Files.Bbs"), old_bytes);
  EXPECT_FALSE(dos::exists("C:\\GT\\NEW.TXT"));
  EXPECT_EQ(t.list("c/Gt"), std::vector<std::string>{"Files.Bbs"});
  EXPECT_EQ(t.list("tmp"), std::vector<std::string>{});
}

// Only host files get a backup copy: a work file of the program's own in TMP (an edit put
// back into it) does not.
TEST_F(ReplaceTest, AWorkFileInTmpGetsNoBackupCopy) {
  t.file("tmp/orvAbc123", "edit\n", 0600);
  dostest::EnvVar tmp("TMP", t.path("tmp"));
  dos::BackupPolicy policy;
  policy.enabled = true;
  policy.dir = t.path("backups");
  // The policy applies to every later replacement in the program, so the end of the test sets it
  // back to the default.
  dos::set_backup_policy(policy);
  struct Case {
    const char* name;
    std::string target, rel;
    size_t copies;
  } cases[] = {
      {"work file", t.path("tmp/orvAbc123"), "tmp/orvAbc123", 0},
      {"host file", "C:\\Gt\\Files.Bbs", "c/Gt/Files.Bbs", 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_TRUE(dos::replace_file_bytes(c.target, "changed\r\n"));
    EXPECT_EQ(t.read(c.rel), "changed\r\n");
    // Backups are looked up by the file's Linux path, even where the replacement was given a DOS
    // name.
    EXPECT_EQ(dos::list_backups(policy, t.path(c.rel)).size(), c.copies);
  }
  dos::set_backup_policy({});
}

}  // namespace
