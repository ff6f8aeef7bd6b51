// Every batch command as a cron job runs it (no terminal, only the board's environment), one
// table over the commands: a writer's dry run changes no byte of the board, its backups or its
// scratch directory, ends as the real run does and names the very files the real run then
// rewrites; while another ORV holds the board lock, a writer refuses and changes nothing, and
// its dry run, like a reader, takes no lock and runs as it does on a free board; what each
// prints is fit for cron's mail.
#include <fcntl.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/file.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>

#include "board_e2e.h"
#include "hosttree.h"
#include "tmux/process.h"

namespace {

namespace fs = std::filesystem;
using ::testing::HasSubstr;
using ::testing::Not;

struct Ran {
  int status;
  std::string out, err;
};

// Every directory and file under `root` with the bytes of each file.
using Tree = std::map<std::string, std::string>;
Tree snapshot(const fs::path& root) {
  Tree t;
  for (const fs::directory_entry& e : fs::recursive_directory_iterator(root)) {
    const std::string rel = fs::relative(e.path(), root).string();
    t[rel] = e.is_regular_file() ? e2e::read_bytes(e.path()) : std::string("<dir>");
  }
  return t;
}

// A file as "PARENT\NAME" in capitals, from a DOS path or a Linux one, so that what a dry
// run names (C:\GT\gtmdir.bbs) meets the file written (c/GT/GTMDIR.BBS).
std::string file_key(const std::string& path) {
  std::string p = path;
  std::replace(p.begin(), p.end(), '\\', '/');
  std::transform(p.begin(), p.end(), p.begin(), [](unsigned char c) { return std::toupper(c); });
  const size_t last = p.rfind('/');
  const size_t parent =
      last == std::string::npos || last == 0 ? std::string::npos : p.rfind('/', last - 1);
  return parent == std::string::npos ? p : p.substr(parent + 1);
}

// The files a dry run's diff names in its "+++" lines.
std::set<std::string> files_shown(const std::string& dry) {
  std::set<std::string> shown;
  size_t at = 0;
  while ((at = dry.find("+++ ", at)) != std::string::npos) {
    if (at == 0 || dry[at - 1] == '\n') {
      const size_t end = dry.find('\n', at);
      shown.insert(file_key(dry.substr(at + 4, end - at - 4)));
    }
    at += 4;
  }
  return shown;
}

// Fit for the mail cron sends: no terminal control sequence, no empty line.
::testing::AssertionResult fit_for_mail(const std::string& text) {
  if (text.find('\x1b') != std::string::npos)
    return ::testing::AssertionFailure() << "an escape sequence in: " << text;
  if (text.starts_with("\n") || text.find("\n\n") != std::string::npos ||
      text.find("\n\r\n") != std::string::npos)
    return ::testing::AssertionFailure() << "an empty line in: " << text;
  return ::testing::AssertionSuccess();
}

class BatchSweepE2E : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string templ = (fs::path(::testing::TempDir()) / "batch_sweep_XXXXXX").string();
    ASSERT_NE(::mkdtemp(templ.data()), nullptr);
    dir_ = templ;
    std::ofstream(dir_ / "bulletin.txt") << "The board is down on Sunday night.\n";
  }
  void TearDown() override { fs::remove_all(dir_); }

  void new_board() {
    fs::remove_all(dir_ / "board");
    board_ = hosttree::make_board(dir_ / "board");
  }
  Ran orv(const std::vector<std::string>& args) {
    std::vector<std::pair<std::string, std::string>> e = board_.env();
    e.emplace_back("ORVLOCKWAIT", "0");
    std::vector<std::string> argv = {ORV_EXE};
    argv.insert(argv.end(), args.begin(), args.end());
    e2e::RunOptions o;
    o.env = e;
    o.err_file = (dir_ / "stderr").string();
    o.new_session = true;
    e2e::ProcessResult r = e2e::run_program(argv, o);
    return {r.status, r.out, e2e::read_bytes(dir_ / "stderr")};
  }
  // The files a run wrote (the stand-in DELREN's log among them), less its lock and backups.
  std::set<std::string> files_written(const Tree& before, const Tree& after) const {
    std::set<std::string> written;
    for (const auto& [rel, bytes] : after) {
      if (bytes == "<dir>" || rel.starts_with("backup") || rel.starts_with("tmp")) continue;
      if (fs::path(rel).filename() == "ORV.LCK") continue;
      auto was = before.find(rel);
      if (was == before.end() || was->second != bytes) written.insert(file_key(rel));
    }
    return written;
  }

  fs::path dir_;
  hosttree::Board board_;
};

// The lock another ORV holds, for as long as this lives.
class HeldLock {
 public:
  explicit HeldLock(const fs::path& file) : fd_(::open(file.c_str(), O_RDWR | O_CREAT, 0644)) {
    if (fd_ >= 0) held_ = ::flock(fd_, LOCK_EX | LOCK_NB) == 0;
  }
  ~HeldLock() {
    if (fd_ >= 0) ::close(fd_);
  }
  HeldLock(const HeldLock&) = delete;
  HeldLock& operator=(const HeldLock&) = delete;
  bool held() const { return held_; }

 private:
  int fd_;
  bool held_ = false;
};

struct Writer {
  std::vector<std::string> args;
  std::vector<std::string> before;  // run first, to have something to work on
  bool shows_files;                 // the dry run is a diff of files (not command lines)
  std::string also_says = {};       // what else the dry run tells (a directory to make)
};

TEST_F(BatchSweepE2E, AWritersDryRunChangesNothingAndShowsWhatTheRunWrites) {
  const std::string bulletin = (dir_ / "bulletin.txt").string();
  const std::vector<std::string> mark = {"users", "--inactive-days=0", "--mark-deleted"};
  const Writer writers[] = {
      {{"validate", "ALL"}, {}, true},
      {{"validate", "--sort=name", "--remove-missing", "1"}, {}, true},
      {{"colourise", "ALL"}, {}, true},
      {{"allfiles"}, {}, true},
      {{"tidy-gconsol"}, {}, true},
      {{"add-echo", "E09/001", "--hub=250/401", "--desc=Test echo"},
       {},
       true,
       "C:\\ECHO\\E09001 would be made"},
      {{"delete-echo", "E01/001"}, {}, true},
      {{"delete-echo", "--delete-dir", "E01/001"}, {}, true, "C:\\ECHO\\E01001 would be deleted"},
      {{"check", "--fix"}, {}, true},
      {{"bulletin-add", "--subject=Downtime", bulletin}, {}, true},
      {{"restore", "C:\\GT\\USER.CTL", "1"}, mark, true},
      {{"purge-messages", "--keep=1"}, {}, false},
      {{"renumber-messages"}, {}, false},
      {mark, {}, false},
      {{"send-requests"}, {"add-echo", "E09/001", "--hub=250/401", "--desc=Test echo"}, false},
  };
  for (const Writer& w : writers) {
    std::string name;
    for (const std::string& a : w.args) name += a + " ";
    SCOPED_TRACE(name);
    new_board();
    if (!w.before.empty()) {
      ASSERT_EQ(orv(w.before).status, 0);
    }

    const Tree start = snapshot(board_.root);
    Ran dry = orv([&] {
      std::vector<std::string> a = w.args;
      a.insert(a.begin() + 1, "--dry-run");
      return a;
    }());
    EXPECT_EQ(snapshot(board_.root), start) << "the dry run wrote";
    EXPECT_FALSE(dry.out.empty()) << dry.err;
    EXPECT_THAT(dry.out, HasSubstr(w.also_says));

    {
      HeldLock other(board_.gt / "ORV.LCK");
      ASSERT_TRUE(other.held());
      const Tree locked = snapshot(board_.root);
      Ran refused = orv(w.args);
      EXPECT_EQ(refused.status, 1);
      EXPECT_THAT(refused.err, HasSubstr("Another Orvane is changing this board"));
      EXPECT_EQ(snapshot(board_.root), locked) << "a refused run wrote";
      // A dry run only reads: it takes no lock and shows the same as on a free board.
      Ran dry_locked = orv([&] {
        std::vector<std::string> a = w.args;
        a.insert(a.begin() + 1, "--dry-run");
        return a;
      }());
      EXPECT_EQ(dry_locked.status, dry.status) << dry_locked.err;
      EXPECT_THAT(dry_locked.err, Not(HasSubstr("in use")));
    }

    const Tree before = snapshot(board_.root);
    Ran real = orv(w.args);
    EXPECT_EQ(real.status, dry.status) << real.err;
    for (const std::string* text : {&dry.out, &dry.err, &real.out, &real.err})
      EXPECT_TRUE(fit_for_mail(*text));
    const std::set<std::string> written = files_written(before, snapshot(board_.root));
    EXPECT_FALSE(written.empty()) << "the run changed nothing";
    if (w.shows_files) {
      EXPECT_EQ(files_shown(dry.out), written) << dry.out;
    }
  }
}

TEST_F(BatchSweepE2E, AReaderTakesNoLockAndRunsAsOnAFreeBoard) {
  const std::vector<std::string> readers[] = {
      {"duplicates"},
      {"bulletin-list"},
      {"users", "--inactive-days=0"},
      {"users", "--find=an", "--format=csv"},
      {"check"},
      {"check", "--format=json"},
      {"restore"},
  };
  new_board();
  for (const std::vector<std::string>& args : readers) {
    SCOPED_TRACE(args.front());
    Ran free_run = orv(args);
    HeldLock other(board_.gt / "ORV.LCK");
    ASSERT_TRUE(other.held());
    Ran locked = orv(args);
    EXPECT_EQ(locked.status, free_run.status);
    EXPECT_EQ(locked.out, free_run.out);
    EXPECT_THAT(locked.err, Not(HasSubstr("in use")));
    EXPECT_TRUE(fit_for_mail(locked.out));
    EXPECT_TRUE(fit_for_mail(locked.err));
  }
}

// restore's failures: a copy the list does not hold is a usage error; a file without copies
// or on a drive the map leaves out is a failure; each names what is wrong.
TEST_F(BatchSweepE2E, RestoreTellsWhatItCannotPutBack) {
  new_board();
  ASSERT_EQ(orv({"users", "--inactive-days=0", "--mark-deleted"}).status, 0);
  const std::string user_ctl = e2e::read_bytes(board_.gt / "USER.CTL");
  struct Case {
    std::vector<std::string> args;
    int status;
    std::string says;
  } cases[] = {
      {{"restore", "C:\\GT\\USER.CTL", "2"}, 2, "has no copy 2"},
      {{"restore", "C:\\GT\\USER.CTL", "20991231-000000"}, 2, "has no copy 20991231-000000"},
      {{"restore", "C:\\GT\\ROUTING.BBS", "1"}, 1, "no backup copies of"},
      {{"restore", "Q:\\GT\\USER.CTL", "1"}, 1, "Q:\\GT\\USER.CTL: its drive is not mapped"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.args[1] + " " + c.args[2]);
    Ran r = orv(c.args);
    EXPECT_EQ(r.status, c.status) << r.out;
    EXPECT_THAT(r.err, HasSubstr(c.says));
    EXPECT_EQ(e2e::read_bytes(board_.gt / "USER.CTL"), user_ctl);
  }
}

// A table that cannot be read is told on one line (cron mails each line as said), naming the
// file and why.
TEST_F(BatchSweepE2E, AMissingTableIsToldOnOneLineNamingIt) {
  struct Case {
    std::string table;
    std::vector<std::string> args;
    std::string says;
  } cases[] = {
      {"USER.CTL", {"users", "--inactive-days=0"}, "C:\\GT\\user.ctl cannot be opened"},
      {"USER.CTL",
       {"users", "--inactive-days=0", "--mark-deleted"},
       "C:\\GT\\user.ctl cannot be opened"},
      {"ROUTING.BBS",
       {"add-echo", "E09/001", "--hub=250/401", "--desc=Test echo"},
       "ROUTING.BBS: not found"},
      {"GTDIR.BBS", {"validate", "ALL"}, "GTDIR.BBS cannot be found in C:\\GT or C:\\GT\\BBS"},
      {"GTDIR.BBS", {"colourise", "1"}, "GTDIR.BBS cannot be found in C:\\GT or C:\\GT\\BBS"},
      {"GTMDIR.BBS", {"purge-messages"}, "GTMDIR.BBS cannot be found in C:\\GT or C:\\GT\\BBS"},
      {"GTMDIR.BBS", {"renumber-messages"}, "GTMDIR.BBS cannot be found in C:\\GT or C:\\GT\\BBS"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.args.front() + " without " + c.table);
    new_board();
    fs::remove(board_.gt / c.table);
    Ran r = orv(c.args);
    EXPECT_EQ(r.status, 1);
    EXPECT_THAT(r.err, HasSubstr(c.says));
    EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err;
  }
}

}  // namespace
