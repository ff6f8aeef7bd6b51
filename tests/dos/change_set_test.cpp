// A change of several files is one act: a failure at any step, or a kill at any step
// followed by the next start's recovery, leaves the tree byte for byte in its old state or
// its new one, with no staged or kept file left behind.
#include "dos/change_set.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <map>

#include "dos/backup.h"
#include "dos/board_lock.h"
#include "dos/fileops.h"
#include "dos/path.h"
#include "tree.h"

namespace {

using dostest::TempTree;
using State = dos::ChangeOutcome::State;
using Snapshot = std::map<std::string, std::string>;

class ChangeSetTest : public ::testing::Test {
 protected:
  void SetUp() override {
    t.file("c/GT/ROUTING.TXT", "ROUTING INSTRUCTIONS\r\n  one\r\n", 0600);
    t.file("c/GT/DISTRIB.TXT", "MESSAGE DISTRIBUTION\r\n");
    t.file("c/GT/OLD.TXT", "going\r\n");
    dos::init_drives("C=" + t.path("c"), t.path("c"));
    dos::board_lock_config().file = t.path("c/GT/ORV.LCK");
    old_state = snapshot();
  }
  void TearDown() override {
    dos::detail::set_change_fault(0, false);
    dos::board_lock_config().file.clear();
  }
  // Every file below the root with its bytes and mode, but the lock file.
  Snapshot snapshot() const {
    Snapshot s;
    for (const auto& e : std::filesystem::recursive_directory_iterator(t.root())) {
      if (!e.is_regular_file() || e.path().filename() == "ORV.LCK") continue;
      std::string bytes;
      dos::read_all(e.path().string(), bytes);
      struct stat st {};
      ::stat(e.path().c_str(), &st);
      s[e.path().string()] = std::to_string(st.st_mode & 0777) + ":" + bytes;
    }
    return s;
  }
  // Puts the old state back after a run that reached the new one.
  void restore_old() const {
    std::filesystem::remove_all(t.path("c"));
    for (const auto& [path, content] : old_state) {
      const size_t colon = content.find(':');
      t.file(path.substr(t.root().size() + 1), content.substr(colon + 1),
             static_cast<mode_t>(std::stoi(content.substr(0, colon))));
    }
  }
  TempTree t;
  Snapshot old_state;
};

// The change: two steps on one file (the second reads what the first staged), a new file,
// a removal and a second file.
dos::ChangeOutcome change() {
  dos::ChangeSet set;
  if (!set.stage_append("C:\\GT\\ROUTING.TXT", "  two\r\n")) return {State::Old, "stage 1", {}};
  std::string staged;
  if (!dos::read_all("C:\\GT\\ROUTING.TXT", staged) || !staged.ends_with("two\r\n"))
    return {State::Old, "the staged version is not read back", {}};
  if (!set.stage_append("c:\\gt\\routing.txt", "  three\r\n")) return {State::Old, "stage 2", {}};
  if (!set.stage_new_file("C:\\GT\\NEW.TXT", "new\r\n")) return {State::Old, "stage 3", {}};
  if (!set.stage_removal("C:\\GT\\OLD.TXT")) return {State::Old, "stage 4", {}};
  if (dos::exists("C:\\GT\\OLD.TXT")) return {State::Old, "a removed file is still seen", {}};
  if (!dos::replace_file_bytes("C:\\GT\\DISTRIB.TXT", "MESSAGE DISTRIBUTION\r\n  E01/001\r\n"))
    return {State::Old, "stage 5", {}};
  return set.commit();
}

TEST_F(ChangeSetTest, CommitMakesEveryChangeAndLeavesNothingBeside) {
  dos::ChangeOutcome out = change();
  ASSERT_TRUE(out.ok()) << out.error;
  EXPECT_EQ(t.read("c/GT/ROUTING.TXT"), "ROUTING INSTRUCTIONS\r\n  one\r\n  two\r\n  three\r\n");
  EXPECT_EQ(t.read("c/GT/NEW.TXT"), "new\r\n");
  EXPECT_EQ(t.read("c/GT/DISTRIB.TXT"), "MESSAGE DISTRIBUTION\r\n  E01/001\r\n");
  EXPECT_FALSE(std::filesystem::exists(t.path("c/GT/OLD.TXT")));
  EXPECT_EQ(t.list("c/GT"),
            (std::vector<std::string>{"DISTRIB.TXT", "NEW.TXT", "ORV.LCK", "ROUTING.TXT"}));
  struct stat st {};
  ASSERT_EQ(::stat(t.path("c/GT/ROUTING.TXT").c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0600u);
}

TEST_F(ChangeSetTest, ASetThatIsNotCommittedChangesNothing) {
  {
    dos::ChangeSet set;
    ASSERT_TRUE(set.stage_append("C:\\GT\\ROUTING.TXT", "  two\r\n"));
    ASSERT_TRUE(set.stage_new_file("C:\\GT\\NEW.TXT", "new\r\n"));
    ASSERT_TRUE(set.stage_removal("C:\\GT\\OLD.TXT"));
    EXPECT_FALSE(set.stage_new_file("C:\\GT\\DISTRIB.TXT", "x"));
  }
  EXPECT_EQ(snapshot(), old_state);
}

TEST_F(ChangeSetTest, AFailureAtEveryStepLeavesTheOldOrTheNewState) {
  ASSERT_TRUE(change().ok());
  const Snapshot new_state = snapshot();
  restore_old();
  ASSERT_EQ(snapshot(), old_state);
  int step = 1;
  for (;; ++step) {
    SCOPED_TRACE("failure at step " + std::to_string(step));
    dos::detail::set_change_fault(step, false);
    dos::ChangeOutcome out = change();
    if (!dos::detail::change_fault_reached()) {
      ASSERT_TRUE(out.ok()) << out.error;
      break;
    }
    EXPECT_FALSE(out.ok());
    EXPECT_FALSE(out.error.empty());
    // A journal that stays (the change unfinished, or its removal failed) is completed by
    // the next start.
    if (out.state == State::Old) {
      EXPECT_FALSE(dos::journal_pending());
    }
    if (dos::journal_pending()) {
      EXPECT_NE(dos::recover_journal(), "");
    }
    const Snapshot now = snapshot();
    EXPECT_TRUE(now == old_state || now == new_state);
    if (out.state == State::Old) {
      EXPECT_EQ(now, old_state);
    } else {
      EXPECT_EQ(now, new_state);
    }
    EXPECT_FALSE(dos::journal_pending());
    if (now != old_state) restore_old();
  }
  EXPECT_GT(step, 10);  // the staging, keeping, journal and rename steps were all reached
}

TEST_F(ChangeSetTest, AKillAtEveryStepIsCompletedOrTakenBackByTheNextStart) {
  ASSERT_TRUE(change().ok());
  const Snapshot new_state = snapshot();
  restore_old();
  int step = 1;
  for (;; ++step) {
    SCOPED_TRACE("kill at step " + std::to_string(step));
    pid_t pid = ::fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
      dos::detail::set_change_fault(step, true);
      ::_exit(change().ok() ? 0 : 1);
    }
    dostest::ChildGuard child(pid);
    const int status = child.wait();
    if (WIFEXITED(status)) {
      EXPECT_EQ(WEXITSTATUS(status), 0);
      EXPECT_EQ(snapshot(), new_state);
      break;
    }
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL);
    const bool journal = dos::journal_pending();
    const std::string said = dos::recover_journal();
    EXPECT_EQ(said.empty(), !journal);
    EXPECT_FALSE(dos::journal_pending());
    const Snapshot now = snapshot();
    EXPECT_TRUE(now == old_state || now == new_state) << said;
    if (now != old_state) restore_old();
  }
  EXPECT_GT(step, 10);
}

TEST_F(ChangeSetTest, AJournalNamingFilesAwayFromTheirTargetIsLeftAlone) {
  // A journal planted by someone else that would rename any file over a table.
  t.file("c/GT/ELSEWHERE", "planted\r\n");
  const std::string routing = t.path("c/GT/ROUTING.TXT");
  t.file("c/GT/ORV.JNL", "ORVJNL 1\nR " + routing + "\t" + t.path("c/GT/ELSEWHERE") + "\t-\nEND\n",
         0600);
  const std::string said = dos::recover_journal();
  EXPECT_NE(said.find("left alone"), std::string::npos) << said;
  EXPECT_EQ(t.read("c/GT/ROUTING.TXT"), "ROUTING INSTRUCTIONS\r\n  one\r\n");
  EXPECT_EQ(t.read("c/GT/ELSEWHERE"), "planted\r\n");
  // While it is there, nothing builds on it.
  EXPECT_FALSE(dos::replace_file_bytes("C:\\GT\\DISTRIB.TXT", "x"));
  EXPECT_FALSE(change().ok());
  EXPECT_EQ(t.read("c/GT/DISTRIB.TXT"), "MESSAGE DISTRIBUTION\r\n");
}

TEST_F(ChangeSetTest, AJournalPathThatIsALinkIsNotFollowed) {
  t.file("elsewhere", "keep\r\n");
  ASSERT_EQ(::symlink(t.path("elsewhere").c_str(), t.path("c/GT/ORV.JNL").c_str()), 0);
  EXPECT_FALSE(change().ok());
  EXPECT_NE(dos::recover_journal(), "");
  EXPECT_EQ(t.read("elsewhere"), "keep\r\n");
  EXPECT_EQ(t.read("c/GT/ROUTING.TXT"), "ROUTING INSTRUCTIONS\r\n  one\r\n");
}

}  // namespace

namespace {

// A file removed with a change is kept as a backup copy first, so that restore finds it;
// one that cannot be kept stops the change before anything goes.
TEST_F(ChangeSetTest, ARemovedFileIsKeptInTheBackupDirectory) {
  dos::BackupPolicy policy;
  policy.enabled = true;
  policy.dir = t.path("backups");
  dos::set_backup_policy(policy);
  {
    dos::ChangeSet set;
    ASSERT_TRUE(set.stage_removal("C:\\GT\\OLD.TXT"));
    ASSERT_TRUE(set.commit().ok());
  }
  EXPECT_FALSE(std::filesystem::exists(t.path("c/GT/OLD.TXT")));
  std::vector<dos::BackupCopy> copies = dos::list_backups(policy, t.path("c/GT/OLD.TXT"));
  ASSERT_EQ(copies.size(), 1u);
  std::string kept;
  ASSERT_TRUE(dos::read_all(copies[0].copy, kept));
  EXPECT_EQ(kept, "going\r\n");

  policy.error = "the backup directory cannot be used";
  dos::set_backup_policy(policy);
  {
    dos::ChangeSet set;
    ASSERT_TRUE(set.stage_removal("C:\\GT\\DISTRIB.TXT"));
    dos::ChangeOutcome out = set.commit();
    EXPECT_EQ(out.state, State::Old);
    EXPECT_NE(out.error.find("cannot be used"), std::string::npos) << out.error;
  }
  EXPECT_TRUE(std::filesystem::exists(t.path("c/GT/DISTRIB.TXT")));
  dos::set_backup_policy({});
}

}  // namespace

namespace {

// While a journal waits for the next start, the staged and kept files it names stay, even
// when a replacement of their file is tried (and refused) meanwhile: the start can still
// complete the change whole.
TEST_F(ChangeSetTest, AnUnfinishedChangesFilesStayUntilItIsCompleted) {
  // A kill at the first rename: the journal is complete, nothing is in place yet.
  int step = 1;
  for (;; ++step) {
    pid_t pid = ::fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
      dos::detail::set_change_fault(step, true);
      ::_exit(change().ok() ? 0 : 1);
    }
    dostest::ChildGuard(pid).wait();
    std::string journal;
    if (dos::read_all(dos::journal_path(), journal) && journal.ends_with("END\n")) break;
    dos::recover_journal();
    restore_old();
    ASSERT_LT(step, 40);
  }
  EXPECT_FALSE(dos::replace_file_bytes("C:\\GT\\ROUTING.TXT", "meanwhile\r\n"));
  EXPECT_NE(dos::recover_journal().find("completed"), std::string::npos);
  EXPECT_EQ(t.read("c/GT/ROUTING.TXT"), "ROUTING INSTRUCTIONS\r\n  one\r\n  two\r\n  three\r\n");
  EXPECT_EQ(t.read("c/GT/NEW.TXT"), "new\r\n");
}

}  // namespace

namespace {

// A host file that is a link is removed as a link: what it names stays, and the backup is a
// copy of its content; taken back, the link is there again.
TEST_F(ChangeSetTest, ALinkIsRemovedAsALink) {
  t.file("elsewhere/SCREEN.CBS", "screen\r\n");
  ASSERT_EQ(::symlink(t.path("elsewhere/SCREEN.CBS").c_str(), t.path("c/GT/SCREEN.CBS").c_str()),
            0);
  dos::BackupPolicy policy;
  policy.enabled = true;
  policy.dir = t.path("backups");
  dos::set_backup_policy(policy);
  for (const bool fail : {true, false}) {
    SCOPED_TRACE(fail ? "taken back" : "made");
    dos::ChangeSet set;
    ASSERT_TRUE(set.stage_removal("C:\\GT\\SCREEN.CBS"));
    ASSERT_TRUE(set.stage_removal("C:\\GT\\OLD.TXT"));
    // The second removal's rename step fails: both are put back.
    if (fail) dos::detail::set_change_fault(5, false);
    EXPECT_EQ(set.commit().ok(), !fail);
    dos::detail::set_change_fault(0, false);
    EXPECT_EQ(dos::is_link("C:\\GT\\SCREEN.CBS"), fail);
    EXPECT_EQ(std::filesystem::exists(t.path("c/GT/OLD.TXT")), fail);
    EXPECT_EQ(t.read("elsewhere/SCREEN.CBS"), "screen\r\n");
  }
  std::vector<dos::BackupCopy> copies = dos::list_backups(policy, t.path("c/GT/SCREEN.CBS"));
  ASSERT_FALSE(copies.empty());
  struct stat st {};
  ASSERT_EQ(::lstat(copies[0].copy.c_str(), &st), 0);
  EXPECT_TRUE(S_ISREG(st.st_mode));
  dos::set_backup_policy({});
}

}  // namespace

namespace {

// A set opened inside another joins it: what it stages is the outer change's, its commit
// puts nothing in place, and the outer one decides for both.
TEST_F(ChangeSetTest, AnInnerSetJoinsTheOuterOne) {
  for (const bool outer_commits : {false, true}) {
    SCOPED_TRACE(outer_commits ? "outer commits" : "outer dropped");
    restore_old();
    dos::ChangeSet outer;
    EXPECT_TRUE(outer.empty());
    {
      dos::ChangeSet inner;
      EXPECT_TRUE(inner.joined());
      ASSERT_TRUE(inner.stage_new_file("C:\\GT\\NEW.TXT", "new\r\n"));
      EXPECT_FALSE(inner.empty());
      EXPECT_TRUE(inner.commit().ok());
    }
    EXPECT_FALSE(outer.empty());
    EXPECT_FALSE(std::filesystem::exists(t.path("c/GT/NEW.TXT")));
    if (outer_commits) {
      EXPECT_TRUE(outer.commit().ok());
      EXPECT_EQ(t.read("c/GT/NEW.TXT"), "new\r\n");
    }
  }
  EXPECT_TRUE(std::filesystem::exists(t.path("c/GT/NEW.TXT")));
}

}  // namespace

// A preview changes nothing, removals included: a removal staged while a preview lives,
// alone or inside an open change, leaves the file where it is (a dry run deleted it).
TEST_F(ChangeSetTest, APreviewRemovesNoFile) {
  for (bool inside_a_change : {true, false}) {
    SCOPED_TRACE(inside_a_change ? "inside a change" : "alone");
    {
      dos::ReplacePreview preview;
      if (inside_a_change) {
        dos::ChangeSet set;
        ASSERT_TRUE(set.stage_removal("C:\\GT\\OLD.TXT"));
        set.commit();
      } else {
        // A set already committed removes at once (no change is open).
        dos::ChangeSet set;
        set.commit();
        ASSERT_TRUE(set.stage_removal("C:\\GT\\OLD.TXT"));
      }
    }
    EXPECT_EQ(snapshot(), old_state);
  }
}
