// The bulletins inside a bulletin file, end to end on a file of 200 bulletins: Bulletins,
// Manage in tmux (Delete, Move Up, Move Down, the twin made when it is missing), and
// bulletin-add and bulletin-list run under `env -i` as cron would run them; the bytes of
// both twins checked after each change.
#include <fcntl.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "board_e2e.h"
#include "tmux/process.h"

namespace fs = std::filesystem;
using ::testing::HasSubstr;

namespace {

using e2e::read_bytes;

constexpr size_t kCount = 200;
const std::string kVersion = "V1.12\xE1";

// The board's bulletin colours (ORV.CNF: CBB 1, CBS 14, CBD 2, CBT 2, CBX 15, CBH 3).
const std::string kOutline = "\x1b[34;40m", kSubject = "\x1b[1;33;40m", kDate = "\x1b[32;40m",
                  kTime = "\x1b[32;40m", kText = "\x1b[1;37;40m", kHeading = "\x1b[36;40m",
                  kReset = "\x1b[0m";

std::string right(const std::string& s, size_t width) {
  return std::string(width - std::min(width, s.size()), ' ') + s.substr(0, width);
}

// One bulletin as Add writes it: its block and text lines, plain and in colour, CR LF.
struct Bulletin {
  std::string date, subject, time;
  std::vector<std::string> text;
  std::string plain() const {
    std::string out = "\r\n\r\n== Orvane " + kVersion + " " + std::string(60, '=') + "\r\n" +
                      std::string(60, ' ') + right(date, 16) +
                      "\r\n   SUBJECT: " + right(subject, 40) + std::string(16, ' ') + time +
                      "\r\n" + std::string(79, '-') + "\r\n\r\n";
    for (const std::string& l : text) out += l + "\r\n";
    return out;
  }
  std::string colour() const {
    std::string out = kReset + "\r\n\r\n" + kOutline + "\xCD\xCD " + kHeading + "Orvane " +
                      kVersion + " " + kOutline + std::string(60, '\xCD') + "\r\n" +
                      std::string(60, ' ') + kDate + right(date, 16) + "\r\n   " + kHeading +
                      "SUBJECT: " + kSubject + right(subject, 40) + std::string(16, ' ') + kTime +
                      time + "\r\n" + kOutline + std::string(79, '\xC4') + kReset + "\r\n\r\n";
    for (const std::string& l : text) out += kText + l + "\r\n";
    return out;
  }
};

// The 200 bulletins, newest first; "Bulletin 200" is the newest. Some have no text.
std::vector<Bulletin> two_hundred() {
  std::vector<Bulletin> out;
  for (size_t i = 0; i < kCount; ++i) {
    const std::string n = std::to_string(kCount - i);
    Bulletin b{"March " + std::to_string(1 + i % 28) + ", 2026",
               "Bulletin " + n,
               "10:" + std::to_string(10 + i % 50) + ":00",
               {}};
    for (size_t k = 0; k < i % 3; ++k) b.text.push_back("Line " + std::to_string(k) + " of " + n);
    out.push_back(b);
  }
  return out;
}

// Both files of bulletins in this order; the colour file ends with the reset.
std::pair<std::string, std::string> files_of(const std::vector<Bulletin>& list) {
  std::string plain, colour;
  for (const Bulletin& b : list) {
    plain += b.plain();
    colour += b.colour();
  }
  colour.insert(colour.size() - 2, kReset);
  return {plain, colour};
}

class BulletinsE2E : public e2e::BoardE2E {
 protected:
  void SetUp() override {
    E2E_REQUIRE_TMUX();
    start("bulletins_e2e");
    list_ = two_hundred();
    put(files_of(list_));
    to_main_menu();
  }
  void TearDown() override {
    quit();
    BoardE2E::TearDown();
  }
  void put(const std::pair<std::string, std::string>& files) {
    std::ofstream(bbs(), std::ios::binary) << files.first;
    std::ofstream(cbs(), std::ios::binary) << files.second;
  }
  fs::path bbs() const { return board_.host_file("GTBULLET.BBS"); }
  fs::path cbs() const { return board_.host_file("GTBULLET.CBS"); }
  // Bulletins, Manage on gtbullet (the sixth entry of the chooser's list).
  void open_manage() {
    auto& s = *session_;
    s.send_keys({"B"});
    ASSERT_TRUE(s.wait_for("Manage")) << s.dump();
    s.send_keys({"M"});
    ASSERT_TRUE(s.wait_for("gtbullet")) << s.dump();
    s.send_keys({"Down", "Right", "Enter"});
    ASSERT_TRUE(s.wait_for("Bulletins in C:\\GT\\gtbullet.bbs")) << s.dump();
  }
  // Both files hold the bulletins of list_ in its order.
  void expect_files(const char* after) {
    const auto [plain, colour] = files_of(list_);
    EXPECT_EQ(e2e::bytes_once(bbs(), plain), plain) << after;
    EXPECT_EQ(e2e::bytes_once(cbs(), colour), colour) << after;
  }
  std::vector<Bulletin> list_;
};

TEST_F(BulletinsE2E, ManageDeletesAndMovesInBothTwins) {
  auto& s = *session_;
  open_manage();
  ASSERT_TRUE(s.wait_for("[ 200 Bulletins in")) << s.dump();
  ASSERT_TRUE(s.wait_for("   1  March 1, 2026       10:10:00  Bulletin 200")) << s.dump();

  // Delete the second, after its question.
  s.send_keys({"Down", "Delete"});
  ASSERT_TRUE(s.wait_for("Delete the bulletin \"Bulletin 199\"?")) << s.dump();
  s.send_keys({"y"});
  ASSERT_TRUE(s.wait_for("[ 199 Bulletins in")) << s.dump();
  list_.erase(list_.begin() + 1);
  expect_files("Delete");

  // The third (Bulletin 197) up: it stands second.
  s.send_keys({"Down", "u"});
  ASSERT_TRUE(s.wait_for("   2  March 4, 2026       10:13:00  Bulletin 197")) << s.dump();
  std::swap(list_[1], list_[2]);
  expect_files("Move Up");

  // The oldest, at the end of the file, down is not possible; the one before it goes down.
  s.send_keys({"End", "D"});
  s.send_keys({"Up", "D"});
  ASSERT_TRUE(s.wait_for("199  March 3, 2026       10:58:00  Bulletin 2")) << s.dump();
  std::swap(list_[kCount - 3], list_[kCount - 2]);
  expect_files("Move Down");

  s.send_keys({"Escape"});
  ASSERT_TRUE(s.wait_gone("Bulletins in C:")) << s.dump();
}

TEST_F(BulletinsE2E, AMissingTwinOrOneOfOtherBulletinsIsMadeAnew) {
  auto& s = *session_;
  fs::remove(cbs());
  open_manage();
  s.send_keys({"d"});
  ASSERT_TRUE(s.wait_for("was made from the plain file")) << s.dump();
  std::swap(list_[0], list_[1]);
  expect_files("Move Down with the twin missing");

  // A twin that holds other bulletins is made anew only after its question.
  std::vector<Bulletin> fewer(list_.begin() + 1, list_.end());
  std::ofstream(cbs(), std::ios::binary) << files_of(fewer).second;
  const std::string other = read_bytes(cbs());
  s.send_keys({"u"});
  ASSERT_TRUE(s.wait_for("Make it anew from the plain file (its own colours are lost)?"))
      << s.dump();
  s.send_keys({"n"});
  ASSERT_TRUE(s.wait_gone("Make it anew")) << s.dump();
  EXPECT_EQ(read_bytes(cbs()), other);
  s.send_keys({"u"});
  ASSERT_TRUE(s.wait_for("holds other bulletins")) << s.dump();
  s.send_keys({"y"});
  std::swap(list_[0], list_[1]);
  expect_files("Move Up with a twin of other bulletins made anew");
}

// The batch commands as cron runs them: `env -i` with only the board's variables.
class BulletinBatchE2E : public ::testing::Test {
 protected:
  struct Ran {
    int status;
    std::string out, err;
  };
  void SetUp() override {
    std::string templ = (fs::path(::testing::TempDir()) / "bulletin_batch_XXXXXX").string();
    ASSERT_NE(::mkdtemp(templ.data()), nullptr);
    dir_ = templ;
    board_ = hosttree::make_board(dir_ / "board");
  }
  void TearDown() override { fs::remove_all(dir_); }
  Ran orv(const std::vector<std::string>& args, const std::string& input = "",
          const std::vector<std::pair<std::string, std::string>>& extra = {}) {
    std::vector<std::string> argv = {"/usr/bin/env", "-i"};
    for (const auto& [name, value] : board_.env()) argv.push_back(name + "=" + value);
    for (const auto& [name, value] : extra) argv.push_back(name + "=" + value);
    argv.push_back(ORV_EXE);
    argv.insert(argv.end(), args.begin(), args.end());
    std::ofstream(dir_ / "stdin", std::ios::binary) << input;
    e2e::RunOptions o;
    o.err_file = (dir_ / "stderr").string();
    o.in_file = (dir_ / "stdin").string();
    o.new_session = true;
    e2e::ProcessResult r = e2e::run_program(argv, o);
    return {r.status, r.out, read_bytes(dir_ / "stderr")};
  }
  // The date and time the newest bulletin of the plain file was written with.
  static std::pair<std::string, std::string> stamp(const std::string& plain) {
    std::vector<std::string> lines;
    for (size_t at = 0; lines.size() < 5 && at < plain.size();) {
      const size_t end = plain.find("\r\n", at);
      lines.push_back(plain.substr(at, end - at));
      at = end + 2;
    }
    if (lines.size() < 5 || lines[4].size() < 68) return {};
    return {lines[3].substr(lines[3].find_first_not_of(' ')), lines[4].substr(68)};
  }
  fs::path dir_;
  hosttree::Board board_;
};

TEST_F(BulletinBatchE2E, AddPostsOnTopOfBothAndListPrintsThem) {
  const fs::path bbs = board_.host_file("GTBULLET.BBS"), cbs = board_.host_file("GTBULLET.CBS");
  const std::vector<Bulletin> old = two_hundred();
  struct Case {
    const char* what;
    std::vector<std::string> args;
    std::string input;  // standard input, or the text file's bytes with "@file"
    bool twin_there;
    std::vector<std::string> text;  // the bulletin's lines in code page 437
    std::string err;                // on standard error
  } cases[] = {
      {"UTF-8 from standard input",
       {"bulletin-add", "--subject", "Nightly statistics"},
       "Calls today: 42\nCaf\xC3\xA9 \xE2\x95\x94\xE2\x95\x90\xE2\x95\x97 \xE2\x82\xAC "
       "\xF0\x9F\x98\x80\n",
       true,
       {"Calls today: 42", "Caf\x82 \xC9\xCD\xBB ? ?"},
       "ORV: bulletin-add: 2 characters have no DOS form: each became \"?\"\n"},
      {"code page 437 from a file, the twin missing",
       {"bulletin-add", "--subject=Caf\xC3\xA9 news", "-q", "@file"},
       "\xC9\xCD\xBB Caf\x82\r\n\xB0\xB1\xB2\r\n\x1a",
       false,
       {"\xC9\xCD\xBB Caf\x82", "\xB0\xB1\xB2"},
       ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    auto [plain, colour] = files_of(old);
    std::ofstream(bbs, std::ios::binary) << plain;
    fs::remove(cbs);
    if (c.twin_there) std::ofstream(cbs, std::ios::binary) << colour;
    std::vector<std::string> args = c.args;
    std::string input = c.input;
    if (args.back() == "@file") {
      args.back() = (dir_ / "text.txt").string();
      std::ofstream(args.back(), std::ios::binary) << input;
      input.clear();
    }
    const Ran r = orv(args, input);
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.err, c.err);
    const std::string now = read_bytes(bbs);
    const auto [date, time] = stamp(now);
    std::vector<Bulletin> list = old;
    const std::string subject = c.twin_there ? "Nightly statistics" : "Caf\x82 news";
    list.insert(list.begin(), Bulletin{date, subject, time, c.text});
    const auto expected = files_of(list);
    EXPECT_EQ(now, expected.first);
    EXPECT_EQ(read_bytes(cbs), expected.second);
    EXPECT_EQ(r.out.empty(), !c.twin_there);  // -q: no line
    const Ran listed = orv({"bulletin-list"});
    EXPECT_EQ(listed.status, 0) << listed.err;
    EXPECT_EQ(std::count(listed.out.begin(), listed.out.end(), '\n'), 201);
    EXPECT_THAT(listed.out, ::testing::StartsWith("   1  " + date));
    EXPECT_THAT(listed.out, HasSubstr(" 201  March 4, 2026       10:59:00  Bulletin 1\n"));
  }
  EXPECT_THAT(orv({"bulletin-list"}).out, HasSubstr("Caf\xC3\xA9 news\n"));  // UTF-8 out
}

TEST_F(BulletinBatchE2E, DryRunsUsageErrorsAndTheLockChangeNothing) {
  const fs::path bbs = board_.host_file("GTBULLET.BBS"), cbs = board_.host_file("GTBULLET.CBS");
  const std::string plain = read_bytes(bbs), colour = read_bytes(cbs);
  const Ran dry = orv({"bulletin-add", "--dry-run", "--subject", "Preview"}, "Shown only\n");
  EXPECT_EQ(dry.status, 0) << dry.err;
  EXPECT_THAT(dry.out, HasSubstr("+++ C:\\GT\\GTBULLET.BBS\n"));
  EXPECT_THAT(dry.out, HasSubstr("+++ C:\\GT\\GTBULLET.CBS\n"));
  EXPECT_THAT(dry.out, HasSubstr("+^[[1;37;40mShown only\n"));
  struct Case {
    const char* what;
    std::vector<std::string> args;
    int status;
    const char* err;
  } cases[] = {
      {"no subject", {"bulletin-add"}, 2, "give the bulletin's --subject"},
      {"a blank subject", {"bulletin-add", "--subject=   "}, 2, "may not be blank"},
      {"a subject too long",
       {"bulletin-add", "--subject=" + std::string(41, 's')},
       2,
       "at most 40 characters (41 given)"},
      {"a control character", {"bulletin-add", "--subject=a\x1b[5mb"}, 2, "control character"},
      {"two text files", {"bulletin-add", "--subject=S", "a", "b"}, 2, "too many arguments"},
      {"a text file that is not there",
       {"bulletin-add", "--subject=S", "/nonexistent/t"},
       1,
       "/nonexistent/t cannot be read: "},
      {"a list that is not there",
       {"bulletin-list", "--list=C:\\GT\\NONE.BBS"},
       1,
       "C:\\GT\\NONE.BBS does not exist"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const Ran r = orv(c.args, "text\n");
    EXPECT_EQ(r.status, c.status);
    EXPECT_THAT(r.err, HasSubstr(c.err));
  }
  // A text with nothing in it (a script whose report printed nothing) adds no bulletin.
  for (const char* empty : {"", "\n  \r\n\t\n"}) {
    const Ran r = orv({"bulletin-add", "--subject=Nightly"}, empty);
    EXPECT_EQ(r.status, 1);
    EXPECT_THAT(r.err, HasSubstr("the text is empty: no bulletin was added"));
  }
  // Another ORV changing the board: the add is refused at once, listing still works.
  const int fd = ::open((board_.gt / "ORV.LCK").c_str(), O_RDWR | O_CREAT, 0644);
  ASSERT_GE(fd, 0);
  ASSERT_EQ(::flock(fd, LOCK_EX), 0);
  const Ran locked = orv({"bulletin-add", "--subject=S"}, "t\n", {{"ORVLOCKWAIT", "0"}});
  EXPECT_EQ(locked.status, 1);
  EXPECT_THAT(locked.err, HasSubstr("Another Orvane is changing this board"));
  EXPECT_EQ(orv({"bulletin-list"}).status, 0);
  ::close(fd);
  EXPECT_EQ(read_bytes(bbs), plain);
  EXPECT_EQ(read_bytes(cbs), colour);
}

}  // namespace

namespace {

// A bulletin-add killed at each step of its change: after the next start (which completes
// or takes back the change it finds in the journal) both twins hold the new bulletin, or
// neither does, and nothing else of them has changed.
TEST_F(BulletinBatchE2E, AKilledAddLeavesBothTwinsOrNeither) {
  const fs::path bbs = board_.host_file("GTBULLET.BBS"), cbs = board_.host_file("GTBULLET.CBS");
  const auto [plain, colour] = files_of(two_hundred());
  int step = 1;
  for (;; ++step) {
    SCOPED_TRACE("killed at step " + std::to_string(step));
    std::ofstream(bbs, std::ios::binary) << plain;
    std::ofstream(cbs, std::ios::binary) << colour;
    const Ran killed = orv({"bulletin-add", "--subject=Killed"}, "text\n",
                           {{"ORV_TEST_CHANGE_FAULT", "kill:" + std::to_string(step)}});
    if (killed.status == 0) break;                // the add had fewer steps
    EXPECT_EQ(orv({"bulletin-list"}).status, 0);  // the next start
    EXPECT_FALSE(fs::exists(board_.gt / "ORV.JNL"));
    const std::string now_plain = read_bytes(bbs), now_colour = read_bytes(cbs);
    const bool added = now_plain != plain;
    EXPECT_EQ(now_colour != colour, added);
    if (added) {
      EXPECT_TRUE(now_plain.ends_with(plain));
      EXPECT_THAT(now_plain, HasSubstr("Killed"));
      EXPECT_THAT(now_colour, HasSubstr("Killed"));
      // The old colour file follows the new bulletin whole.
      EXPECT_TRUE(now_colour.ends_with(colour));
    }
    for (const auto& e : fs::directory_iterator(board_.gt))
      EXPECT_EQ(e.path().filename().string().find(".orv"), std::string::npos) << e.path();
    ASSERT_LT(step, 30);
  }
  EXPECT_GT(step, 5);
}

}  // namespace
