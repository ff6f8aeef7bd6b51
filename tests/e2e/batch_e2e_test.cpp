// The built ORV as cron runs it: no terminal (a session of its own), TERM unset, only the
// board's environment. Batch commands, their exit statuses and output streams, backups made,
// pruned, listed and put back, and a backup directory that cannot be written.
#include <fcntl.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/file.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "board_e2e.h"
#include "hosttree.h"
#include "tmux/process.h"

namespace {

namespace fs = std::filesystem;
using ::testing::HasSubstr;
using ::testing::StartsWith;

struct Ran {
  int status;
  std::string out, err;
};

class BatchE2E : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string templ = (fs::path(::testing::TempDir()) / "batch_e2e_XXXXXX").string();
    ASSERT_NE(::mkdtemp(templ.data()), nullptr);
    dir_ = templ;
    board_ = hosttree::make_board(dir_ / "board");
  }
  void TearDown() override { fs::remove_all(dir_); }

  // ORV with `args` and the board's environment changed by `env` (an empty value unsets).
  Ran orv(const std::vector<std::string>& args,
          const std::vector<std::pair<std::string, std::string>>& env = {}) {
    std::vector<std::pair<std::string, std::string>> e = board_.env();
    for (const auto& change : env) {
      std::erase_if(e, [&](const auto& p) { return p.first == change.first; });
      if (!change.second.empty()) e.push_back(change);
    }
    std::vector<std::string> argv = {ORV_EXE};
    argv.insert(argv.end(), args.begin(), args.end());
    e2e::RunOptions o;
    o.env = e;  // no TERM, no HOME: what cron gives, and no more
    o.err_file = (dir_ / "stderr").string();
    o.new_session = true;
    e2e::ProcessResult r = e2e::run_program(argv, o);
    return {r.status, r.out, e2e::read_bytes(dir_ / "stderr")};
  }
  fs::path listing(const std::string& area) const {
    return board_.gt / "FILES" / area / "FILES.BBS";
  }

  fs::path dir_;
  hosttree::Board board_;
};

TEST_F(BatchE2E, RunsWithoutATerminalAndSaysWhatChanged) {
  Ran v = orv({"validate", "--sort=name", "ALL"});
  EXPECT_EQ(v.status, 0) << v.err;
  EXPECT_EQ(v.err, "");  // no progress bar without a terminal, no errors
  EXPECT_THAT(v.out, HasSubstr("C:\\GT\\FILES\\UTILS\\FILES.BBS: "));
  EXPECT_THAT(e2e::read_bytes(listing("UTILS")), HasSubstr("NEWTOOL.ZIP"));

  Ran version = orv({"--version"});
  EXPECT_EQ(version.status, 0);
  EXPECT_EQ(version.out, "Orvane V1.12\xC3\x9F\n");  // the version's 0xE1 as UTF-8
  Ran help = orv({"--help"});
  EXPECT_EQ(help.status, 0);
  EXPECT_THAT(help.out, HasSubstr("validate [--sort=none|name|upload|date]"));

  struct Case {
    const char* name;
    std::vector<std::string> args;
    std::vector<std::pair<std::string, std::string>> env;
    int status;
    const char* err;
  };
  const Case cases[] = {
      {"usage", {"validate", "--sort=size", "ALL"}, {}, 2, "ORV: --sort=size"},
      {"unknown command", {"frobnicate"}, {}, 2, "-m = force monochrome text attributes"},
      {"no GTPATH", {"colourise", "ALL"}, {{"GTPATH", ""}}, 4, "ORV: GTPATH not set\n"},
      {"no GT.CNF",
       {"colourise", "ALL"},
       {{"GTPATH", (dir_ / "none").string()}},
       5,
       "gt.cnf\nORV: Tried "},
      {"an area fails", {"colourise", "ALL"}, {}, 1, "FILES.BBS not found"},
  };
  fs::remove(listing("UPLOADS"));
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    Ran r = orv(k.args, k.env);
    EXPECT_EQ(r.status, k.status) << r.out << r.err;
    EXPECT_THAT(r.err, HasSubstr(k.err));
  }
  // The failed area did not stop the others.
  EXPECT_TRUE(fs::exists(board_.gt / "FILES" / "GAMES" / "FILES.CBS"));
}

// Only a missing ORV.CNF means the start values: one that is there but cannot be read stops
// the command before it changes a file (its start colours would rewrite every FILES.CBS).
// Restore needs no settings: it still lists and puts back copies, of ORV.CNF too.
TEST_F(BatchE2E, ASettingsFileThatCannotBeReadStopsTheCommand) {
  auto files_tree = [&] {
    std::string seen;
    for (const auto& e : fs::recursive_directory_iterator(board_.gt / "FILES"))
      if (e.is_regular_file()) seen += e.path().string() + "=" + e2e::read_bytes(e.path()) + "\n";
    return seen;
  };
  const fs::path cnf = board_.gt / "ORV.CNF";
  struct Case {
    const char* name;
    bool directory;  // ORV.CNF is a directory; else there is none
    std::vector<std::string> args;
    int status;
    const char* err;
    bool changes;     // whether the file areas change
    const char* out;  // part of what the command prints
  } cases[] = {
      {"a directory",
       true,
       {"colourise", "1"},
       1,
       "C:\\GT\\ORV.CNF cannot be read: Is a directory; nothing was done",
       false,
       ""},
      {"none",
       false,
       {"colourise", "1"},
       0,
       "no settings file C:\\GT\\ORV.CNF: the start values are used",
       true,
       "FILES.CBS"},
      {"restore with a directory",
       true,
       {"restore"},
       0,
       "C:\\GT\\ORV.CNF cannot be read: Is a directory\n",
       false,
       "No backup copies in"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    fs::remove_all(cnf);
    if (c.directory) fs::create_directory(cnf);
    const std::string before = files_tree();
    Ran r = orv(c.args);
    EXPECT_EQ(r.status, c.status) << r.out << r.err;
    EXPECT_THAT(r.err, HasSubstr(c.err));
    EXPECT_THAT(r.out, HasSubstr(c.out));
    EXPECT_EQ(files_tree() != before, c.changes);
  }
}

TEST_F(BatchE2E, BackupsAreMadePrunedListedAndPutBack) {
  const std::string first = e2e::read_bytes(listing("UTILS"));
  // Three rewrites with other content each time, keeping two copies.
  const std::vector<std::pair<std::string, std::string>> keep2 = {{"ORVBACKUPKEEP", "2"}};
  for (int i = 1; i <= 3; ++i) {
    std::ofstream(listing("UTILS").parent_path() / ("NEW" + std::to_string(i) + ".ZIP")) << i;
    Ran r = orv({"validate", "--sort=name", "--descending", "1"}, keep2);
    ASSERT_EQ(r.status, 0) << r.err;
  }
  const std::string last = e2e::read_bytes(listing("UTILS"));
  // The copies live in the backup directory, at the file's own path, never in the area.
  const fs::path mirror = board_.backup / listing("UTILS").parent_path().relative_path();
  std::vector<std::string> names;
  for (const auto& e : fs::directory_iterator(mirror)) names.push_back(e.path().filename());
  ASSERT_EQ(names.size(), 2u);
  for (const std::string& n : names) EXPECT_THAT(n, StartsWith("FILES.BBS~"));
  for (const auto& e : fs::directory_iterator(listing("UTILS").parent_path()))
    EXPECT_EQ(e.path().filename().string().find('~'), std::string::npos);

  Ran list = orv({"restore"});
  EXPECT_EQ(list.status, 0) << list.err;
  EXPECT_THAT(list.out, HasSubstr(listing("UTILS").string() + "\n   1  "));
  EXPECT_THAT(list.out, HasSubstr("\n   2  "));

  // Putting back the older copy (the content after the first rewrite); the dry run first.
  const std::string area_file = "C:\\GT\\FILES\\UTILS\\FILES.BBS";
  Ran dry = orv({"restore", "--dry-run", area_file, "2"});
  EXPECT_EQ(dry.status, 0) << dry.err;
  EXPECT_THAT(dry.out, HasSubstr("@@ "));
  EXPECT_EQ(e2e::read_bytes(listing("UTILS")), last);
  Ran back = orv({"restore", area_file, "2"});
  EXPECT_EQ(back.status, 0) << back.err;
  EXPECT_THAT(back.out, HasSubstr(": put back the copy of "));
  EXPECT_NE(e2e::read_bytes(listing("UTILS")), last);
  EXPECT_NE(e2e::read_bytes(listing("UTILS")), first);
  // The content it replaced was kept in turn: putting back copy 1 undoes the restore.
  ASSERT_EQ(orv({"restore", area_file, "1"}).status, 0);
  EXPECT_EQ(e2e::read_bytes(listing("UTILS")), last);
  for (const char* which : {"9", "0", "1x", "99999999999999999999"})  // no such place
    EXPECT_EQ(orv({"restore", area_file, which}).status, 2) << which;
  EXPECT_EQ(e2e::read_bytes(listing("UTILS")), last);
  // A copy named by its stamp, as the listing shows it: the oldest kept, the first rewrite's.
  Ran listed = orv({"restore", area_file});
  const size_t last_line = listed.out.rfind("\n  ", listed.out.size() - 2);
  ASSERT_NE(last_line, std::string::npos) << listed.out;
  const std::string stamp =
      listed.out.substr(last_line + 7, listed.out.find("  ", last_line + 7) - last_line - 7);
  Ran by_stamp = orv({"restore", area_file, stamp});
  EXPECT_EQ(by_stamp.status, 0) << stamp << by_stamp.err;
  EXPECT_THAT(by_stamp.out, HasSubstr("put back the copy of " + stamp));

  // A file that is gone, named in another case: its copies are found as DOS would find the
  // file, the exact name first, and put back under the name they were kept for.
  const std::string kept = e2e::read_bytes(listing("UTILS"));
  fs::remove(listing("UTILS"));
  const std::string other_case = "c:\\gt\\files\\utils\\files.bbs";
  Ran gone = orv({"restore", other_case});
  EXPECT_EQ(gone.status, 0) << gone.err;
  EXPECT_THAT(gone.out, HasSubstr(listing("UTILS").string() + "\n   1  "));
  Ran put = orv({"restore", other_case, "1"});
  EXPECT_EQ(put.status, 0) << put.err;
  EXPECT_TRUE(fs::exists(listing("UTILS")));
  EXPECT_FALSE(fs::exists(listing("UTILS").parent_path() / "files.bbs"));
  EXPECT_NE(e2e::read_bytes(listing("UTILS")), kept);

  // A backup directory that cannot be written: nothing is rewritten, and the reason is given.
  const std::string before = e2e::read_bytes(listing("GAMES"));
  const fs::path blocked = dir_ / "blocked";
  std::ofstream(blocked) << "a file where the directory should be";
  Ran stopped = orv({"validate", "2"}, {{"ORVBACKUP", (blocked / "backup").string()}});
  EXPECT_EQ(stopped.status, 1);
  EXPECT_THAT(stopped.err, HasSubstr("no backup copy can be made in " + blocked.string()));
  EXPECT_EQ(e2e::read_bytes(listing("GAMES")), before);
  // With backups off the same run goes through.
  EXPECT_EQ(orv({"validate", "2"}, {{"ORVBACKUP", "off"}}).status, 0);
  EXPECT_NE(e2e::read_bytes(listing("GAMES")), before);
}

TEST_F(BatchE2E, WaitsForTheBoardLockThenRefusesAndChangesNothing) {
  const std::string before = e2e::read_bytes(listing("UTILS"));
  const int fd = ::open((board_.gt / "ORV.LCK").c_str(), O_RDWR | O_CREAT, 0644);
  ASSERT_GE(fd, 0);
  ASSERT_EQ(::flock(fd, LOCK_EX), 0);  // another ORV changing the board
  Ran refused = orv({"validate", "ALL"}, {{"ORVLOCKWAIT", "0"}});
  EXPECT_EQ(refused.status, 1);
  EXPECT_THAT(refused.err, HasSubstr("Another Orvane is changing this board"));
  EXPECT_EQ(e2e::read_bytes(listing("UTILS")), before);
  // A dry run only reads: it needs no lock.
  Ran dry = orv({"validate", "--dry-run", "ALL"}, {{"ORVLOCKWAIT", "0"}});
  EXPECT_EQ(dry.status, 0) << dry.err;
  EXPECT_THAT(dry.out, HasSubstr("+NEWTOOL.ZIP"));
  ::close(fd);
  EXPECT_EQ(orv({"validate", "ALL"}).status, 0);
  EXPECT_NE(e2e::read_bytes(listing("UTILS")), before);
}

}  // namespace

namespace {

// The GM/GQ batch's send killed at each step: the next start of ORV, before anything else,
// completes or takes back what was begun and says so in one line; the batch goes once.
TEST_F(BatchE2E, AKilledSendIsCompletedOrTakenBackByTheNextStart) {
  hosttree::Options with_batch;
  with_batch.gmgq_requests = {".GM E01/001,4593"};
  int step = 1;
  for (;; ++step) {
    SCOPED_TRACE("killed at step " + std::to_string(step));
    fs::remove_all(dir_ / "board");
    board_ = hosttree::make_board(dir_ / "board", with_batch);
    const std::string ctl = e2e::read_bytes(board_.netmail / "MESSAGE.CTL");
    Ran killed =
        orv({"send-requests"}, {{"ORV_TEST_CHANGE_FAULT", "kill:" + std::to_string(step)}});
    if (killed.status == 0) break;  // the send had fewer steps
    const bool journal = fs::exists(board_.gt / "ORV.JNL");
    Ran next = orv({"send-requests"});
    EXPECT_EQ(next.status, 0) << next.err;
    if (journal) {
      EXPECT_THAT(next.err, HasSubstr("An unfinished change was "));
    }
    EXPECT_FALSE(fs::exists(board_.gt / "ORV.JNL"));
    EXPECT_FALSE(fs::exists(board_.gt / "GMGQ.ORV"));
    // One message more than before, whichever run sent it.
    EXPECT_EQ(e2e::read_bytes(board_.netmail / "MESSAGE.CTL").size(), ctl.size() + 128);
    ASSERT_LT(step, 30);
  }
  EXPECT_GT(step, 5);  // the staging, keeping, journal and renames were each killed
}

}  // namespace

namespace {

// SIGTERM while a listing's new version is written (validate) or its colour twin (colourise):
// the run ends, and nothing of it is left beside the listing.
TEST_F(BatchE2E, SigtermLeavesNoTemporaryFileBesideTheListing) {
  for (const char* command : {"validate", "colourise"}) {
    SCOPED_TRACE(command);
    fs::remove_all(dir_ / "board");
    board_ = hosttree::make_board(dir_ / "board");
    const std::string before = e2e::read_bytes(listing("UTILS"));
    Ran r = orv({command, "ALL"}, {{"ORV_TEST_CHANGE_FAULT", "term:1"}});
    EXPECT_NE(r.status, 0);
    for (const auto& e : fs::recursive_directory_iterator(board_.gt / "FILES"))
      EXPECT_EQ(e.path().filename().string().find(".orv"), std::string::npos) << e.path();
    EXPECT_EQ(e2e::read_bytes(listing("UTILS")), before);
  }
}

}  // namespace
