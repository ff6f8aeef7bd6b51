// The board lock between processes: a second process waits, then is refused and its
// replacement changes nothing; the lock goes with its holder (its end, its death), is counted
// within one process and is not inherited by the holder's children.
#include "dos/board_lock.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <filesystem>

#include "dos/clock.h"
#include "dos/path.h"
#include "dos/replace.h"
#include "tree.h"

extern char** environ;

namespace {

using dostest::TempTree;

// Another process that tries the board lock (flock on the lock file, as another ORV takes
// it) and holds it until told to let go (or killed). It is a small shell script over flock(1).
class OtherHolder {
 public:
  explicit OtherHolder(const std::string& lock_file) {
    static const char* script =
        "exec 9>>\"$1\"; if flock -n 9; then echo y; else echo n; exit 0; fi; read x";
    int to_child[2], from_child[2];
    if (::pipe(to_child) != 0 || ::pipe(from_child) != 0) std::abort();
    posix_spawn_file_actions_t fa;
    posix_spawn_file_actions_init(&fa);
    posix_spawn_file_actions_adddup2(&fa, to_child[0], 0);
    posix_spawn_file_actions_adddup2(&fa, from_child[1], 1);
    posix_spawn_file_actions_addclose(&fa, to_child[1]);
    posix_spawn_file_actions_addclose(&fa, from_child[0]);
    std::string file = lock_file;
    char* argv[] = {const_cast<char*>("/bin/sh"),
                    const_cast<char*>("-c"),
                    const_cast<char*>(script),
                    const_cast<char*>("holder"),
                    file.data(),
                    nullptr};
    if (posix_spawn(&pid_, "/bin/sh", &fa, nullptr, argv, environ) != 0) std::abort();
    posix_spawn_file_actions_destroy(&fa);
    ::close(to_child[0]);
    ::close(from_child[1]);
    to_ = to_child[1];
    char c = 0;
    took_ = ::read(from_child[0], &c, 1) == 1 && c == 'y';
    ::close(from_child[0]);
  }
  ~OtherHolder() { release(); }
  bool took() const { return took_; }
  void release() {
    if (to_ >= 0) ::close(to_);
    to_ = -1;
    if (pid_ > 0) ::waitpid(pid_, nullptr, 0);
    pid_ = -1;
  }
  void kill() {
    ::kill(pid_, SIGKILL);
    release();
  }

 private:
  pid_t pid_ = -1;
  int to_ = -1;
  bool took_ = false;
};

class BoardLockTest : public ::testing::Test {
 protected:
  void SetUp() override {
    t.file("c/GT/FILES.BBS", "old\r\n");
    dos::init_drives("C=" + t.path("c"), t.path("c"));
    dos::BoardLockConfig& c = dos::board_lock_config();
    c.file = t.path("c/GT/ORV.LCK");
    c.wait_ms = 300;
    c.waiting = [this] { ++waits; };
    c.waited = [this] { ++waited; };
  }
  void TearDown() override { dos::board_lock_config() = {}; }
  std::string lock_file() const { return t.path("c/GT/ORV.LCK"); }
  TempTree t;
  int waits = 0, waited = 0;
};

TEST_F(BoardLockTest, SecondProcessWaitsThenIsRefusedAndChangesNothing) {
  OtherHolder other(lock_file());
  ASSERT_TRUE(other.took());
  {
    const auto start = std::chrono::steady_clock::now();
    dos::BoardChange change;
    EXPECT_FALSE(change);
    EXPECT_EQ(change.error(), dos::kBoardBusy);
    // It did wait before refusing (how long is the configured wait's business).
    EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(300));
  }
  EXPECT_EQ(waits, 1);
  EXPECT_EQ(waited, 1);
  // A replacement outside any command's lock takes it too: refused, the file as it was, no
  // temporary file left beside it.
  dos::ReplaceResult r = dos::replace_file_bytes("C:\\GT\\FILES.BBS", "new\r\n");
  EXPECT_EQ(r.failure(), dos::ReplaceResult::Failure::Busy);
  EXPECT_NE(r.error().find(std::string(dos::kBoardBusy)), std::string::npos) << r.error();
  EXPECT_EQ(t.read("c/GT/FILES.BBS"), "old\r\n");
  EXPECT_EQ(t.list("c/GT"), (std::vector<std::string>{"FILES.BBS", "ORV.LCK"}));

  other.release();
  dos::BoardChange change;
  EXPECT_TRUE(change);
  EXPECT_TRUE(dos::replace_file_bytes("C:\\GT\\FILES.BBS", "new\r\n"));
  EXPECT_EQ(t.read("c/GT/FILES.BBS"), "new\r\n");
}

TEST_F(BoardLockTest, NoWaitRefusesAtOnceWithoutSayingItWaits) {
  OtherHolder other(lock_file());
  ASSERT_TRUE(other.took());
  dos::board_lock_config().wait_ms = 0;
  dos::BoardChange change;
  EXPECT_FALSE(change);
  EXPECT_EQ(change.error(), dos::kBoardBusy);
  EXPECT_EQ(waits, 0);
  EXPECT_EQ(waited, 0);
}

TEST_F(BoardLockTest, FreeLockIsTakenWithoutWaiting) {
  dos::BoardChange change;
  EXPECT_TRUE(change);
  EXPECT_EQ(waits, 0);
  // The other process cannot have it meanwhile.
  OtherHolder other(lock_file());
  EXPECT_FALSE(other.took());
}

TEST_F(BoardLockTest, CountedWithinTheProcessAndLetGoByTheOutermost) {
  {
    dos::BoardChange outer;
    ASSERT_TRUE(outer);
    {
      dos::BoardChange inner;  // the command's own write
      EXPECT_TRUE(inner);
      EXPECT_TRUE(dos::replace_file_bytes("C:\\GT\\FILES.BBS", "mine\r\n"));
    }
    OtherHolder still_held(lock_file());
    EXPECT_FALSE(still_held.took());
  }
  EXPECT_EQ(waits, 0);
  OtherHolder after(lock_file());
  EXPECT_TRUE(after.took());
}

TEST_F(BoardLockTest, GoesWithAKilledHolderAndIsNotInheritedByChildren) {
  {
    OtherHolder killed(lock_file());
    ASSERT_TRUE(killed.took());
    killed.kill();
    dos::BoardChange change;
    EXPECT_TRUE(change);
  }
  // A program started while the lock is held (an editor, a host tool) does not keep it.
  pid_t child = -1;
  {
    dos::BoardChange change;
    ASSERT_TRUE(change);
    char* argv[] = {const_cast<char*>("/bin/sleep"), const_cast<char*>("5"), nullptr};
    ASSERT_EQ(posix_spawn(&child, "/bin/sleep", nullptr, nullptr, argv, environ), 0);
  }
  OtherHolder other(lock_file());
  EXPECT_TRUE(other.took());
  ::kill(child, SIGKILL);
  ::waitpid(child, nullptr, 0);
  EXPECT_EQ(waits, 0);
}

TEST_F(BoardLockTest, NoBoardNothingToLock) {
  OtherHolder other(lock_file());
  ASSERT_TRUE(other.took());
  dos::board_lock_config().file.clear();
  dos::BoardChange change;
  EXPECT_TRUE(change);
}

TEST_F(BoardLockTest, LockFileThatCannotBeOpenedRefuses) {
  dos::board_lock_config().file = t.path("missing/dir/ORV.LCK");
  dos::BoardChange change;
  EXPECT_FALSE(change);
  EXPECT_NE(change.error().find("cannot open the board lock"), std::string::npos) << change.error();
}

TEST_F(BoardLockTest, TheHolderIsNamedInTheLockFileWhileItHoldsIt) {
  ::setenv("TZ", "UTC", 1);
  ::tzset();
  dos::set_now([] { return std::time_t{1798986050}; });  // 2027-01-03 14:20:50 UTC
  {
    dos::BoardChange change;
    ASSERT_TRUE(change);
    const std::string named = t.read("c/GT/ORV.LCK");
    EXPECT_EQ(named.substr(0, named.find('\n')), "pid=" + std::to_string(::getpid()));
    // The program's name without its directory, as the test runner started it.
    EXPECT_NE(named.find("\ncommand=" + std::string(program_invocation_short_name)),
              std::string::npos)
        << named;
    EXPECT_NE(named.find("\nsince=2027-01-03 14:20:50\n"), std::string::npos) << named;
  }
  EXPECT_EQ(t.read("c/GT/ORV.LCK"), "");  // let go: it names no one
  dos::set_now({});
}

TEST_F(BoardLockTest, TheRefusalNamesTheOtherHolder) {
  ::setenv("TZ", "UTC", 1);
  ::tzset();
  // What another ORV wrote into the lock it holds.
  t.file("c/GT/ORV.LCK", dos::lock_holder_text(4242, "ORV validate ALL", 1798986050));
  OtherHolder other(lock_file());
  ASSERT_TRUE(other.took());
  dos::board_lock_config().wait_ms = 0;
  dos::BoardChange change;
  EXPECT_FALSE(change);
  EXPECT_EQ(change.error(), std::string(dos::kBoardBusy) +
                                " (process 4242, ORV validate ALL, since 2027-01-03 14:20:50)");
}

TEST(BoardLockHolder, OnlyWhatIsPlainlyAHolderIsShown) {
  struct Case {
    std::string file;
    std::string said;
  } cases[] = {
      {"pid=12\ncommand=ORV\nsince=2027-01-03 10:00:00\n",
       " (process 12, ORV, since 2027-01-03 10:00:00)"},
      {"pid=12\n", " (process 12)"},
      {"", ""},
      {"command=ORV\n", ""},                                                // no process: nothing
      {"pid=12x\ncommand=ORV\n", ""},                                       // not a number
      {"pid=12\ncommand=ORV \x1b[2J\x07go\n", " (process 12, ORV [2Jgo)"},  // no controls
      {"pid=7\ncommand=" + std::string(300, 'a') + "\n",
       " (process 7, " + std::string(100, 'a') + ")"},
      {"pid=7\nsince=" + std::string(40, '9') + "\n", " (process 7)"},  // not a time's length
  };
  for (const Case& c : cases) EXPECT_EQ(dos::lock_holder_said(c.file), c.said) << c.file;
}

TEST(BoardLockWait, SecondsFromTheEnvironmentText) {
  struct Case {
    const char* text;
    int ms;
  } cases[] = {{nullptr, 5000}, {"", 5000},   {"2", 2000},  {"0.5", 500}, {"0", 0},
               {"60", 60000},   {"61", 5000}, {"-1", 5000}, {"3s", 5000}, {"x", 5000}};
  for (const Case& c : cases)
    EXPECT_EQ(dos::board_lock_wait_ms(c.text), c.ms) << (c.text ? c.text : "(unset)");
}

}  // namespace

namespace {

// A link planted at the lock's path (to a file that is not there, or one that is) is
// refused with its reason: the lock never makes or opens a file somewhere else.
TEST_F(BoardLockTest, ALockPathThatIsALinkIsRefused) {
  for (const bool dest_exists : {false, true}) {
    SCOPED_TRACE(dest_exists ? "to a file" : "to nothing");
    const std::string dest = t.path(dest_exists ? "etc/motd" : "etc/nologin");
    if (dest_exists) t.file("etc/motd", "hello\n");
    std::filesystem::create_directories(t.path("etc"));
    std::filesystem::remove(lock_file());
    ASSERT_EQ(::symlink(dest.c_str(), lock_file().c_str()), 0);
    {
      dos::BoardChange change;
      EXPECT_FALSE(change);
      EXPECT_NE(change.error().find("symbolic link"), std::string::npos) << change.error();
    }
    EXPECT_EQ(std::filesystem::exists(dest), dest_exists);
    if (dest_exists) {
      EXPECT_EQ(t.read("etc/motd"), "hello\n");
    }
    EXPECT_FALSE(dos::replace_file_bytes("C:\\GT\\FILES.BBS", "new\r\n"));
    EXPECT_EQ(t.read("c/GT/FILES.BBS"), "old\r\n");
  }
}

}  // namespace
