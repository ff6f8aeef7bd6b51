// The user file on a board of 50,000 callers: the users batch command as cron runs it (no
// terminal, only the board's environment) listing inactive callers as text and CSV, marking
// them deleted after its dry run with only their flag bytes changed and one backup copy,
// and finding callers by name, from and phone; and Users/List in tmux: sorted, searched by
// typing, a record opened in the editor, its deleted flag set and cleared, and the inactive
// callers filtered and marked.
#include <fcntl.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/file.h>
#include <unistd.h>

#include <chrono>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <set>

#include "board_e2e.h"
#include "hosttree.h"
#include "records.h"
#include "tmux/process.h"

namespace {

namespace fs = std::filesystem;
using ::testing::HasSubstr;

constexpr int kRecords = 50000;  // record 0 and 49,999 callers

// The local date `days_ago` days before today, as the host writes it (MM-DD-YY).
std::string date_before(int days_ago) {
  std::time_t t = std::time(nullptr);
  std::tm tm{};
  localtime_r(&t, &tm);
  using namespace std::chrono;
  const sys_days today = year_month_day{year(tm.tm_year + 1900), month(unsigned(tm.tm_mon + 1)),
                                        day(unsigned(tm.tm_mday))};
  const year_month_day d{today - days(days_ago)};
  char buf[16];
  std::snprintf(buf, sizeof buf, "%02u-%02u-%02d", unsigned(d.month()), unsigned(d.day()),
                int(d.year()) % 100);
  return buf;
}

// Callers 1 to 49,999 called 5 days ago, but every 5000th and the last 400 days ago (the
// last banned too); record 3 is deleted and 400 days old. Anna Kowalski is record 7, Aaron
// First record 30,001 (first by name), Zed Last the last.
struct BigBoard {
  std::string bytes;
  std::vector<int> inactive;  // older than a year, not deleted
};

BigBoard big_board() {
  BigBoard b;
  const std::string recent = date_before(5), old = date_before(400);
  for (int n = 0; n < kRecords; ++n) {
    hosttree::User u;
    u.name = "Caller " + std::to_string(100000 + n);
    u.from = "Town " + std::to_string(n % 97);
    u.phone = "555-" + std::to_string(n);
    u.last_date = recent;
    u.times_called = int16_t(n % 300);
    u.access = char('A' + n % 5);
    if (n == 7) {
      u.name = "Anna Kowalski";
      u.from = "Gdansk, Poland";
      u.phone = "555-0107";
    }
    if (n == 30001) u.name = "Aaron First";
    if (n == kRecords - 1) {
      u.name = "Zed Last";
      u.banned = true;
    }
    if (n == 3) u.deleted = true;
    if (n > 0 && (n % 5000 == 0 || n == kRecords - 1 || n == 3)) u.last_date = old;
    if (n > 0 && !u.deleted && u.last_date == old) b.inactive.push_back(n);
    b.bytes += hosttree::user_record(u);
  }
  return b;
}

// The bytes of `before` with the deleted flag of each of `records` set.
std::string with_flags(std::string before, const std::vector<int>& records, char value) {
  for (int n : records) before[size_t(n) * 176] = value;
  return before;
}

size_t backup_copies(const fs::path& dir) {
  size_t n = 0;
  if (fs::exists(dir))
    for (const auto& e : fs::recursive_directory_iterator(dir)) n += e.is_regular_file();
  return n;
}

struct Ran {
  int status;
  std::string out, err;
};

class UsersBatchE2E : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string templ = (fs::path(::testing::TempDir()) / "users_batch_e2e_XXXXXX").string();
    ASSERT_NE(::mkdtemp(templ.data()), nullptr);
    dir_ = templ;
    board_ = hosttree::make_board(dir_ / "board");
    big_ = big_board();
    std::ofstream(user_ctl(), std::ios::binary) << big_.bytes;
  }
  void TearDown() override { fs::remove_all(dir_); }
  fs::path user_ctl() const { return board_.host_file("USER.CTL"); }

  // ORV with only the board's environment (no TERM, no HOME), in a session of its own.
  Ran orv(const std::vector<std::string>& args,
          const std::vector<std::pair<std::string, std::string>>& extra = {}) {
    std::vector<std::string> argv = {ORV_EXE};
    argv.insert(argv.end(), args.begin(), args.end());
    e2e::RunOptions o;
    o.env = board_.env();
    o.env.insert(o.env.end(), extra.begin(), extra.end());
    o.err_file = (dir_ / "stderr").string();
    o.new_session = true;
    e2e::ProcessResult r = e2e::run_program(argv, o);
    return {r.status, r.out, e2e::read_bytes(dir_ / "stderr")};
  }

  fs::path dir_;
  hosttree::Board board_;
  BigBoard big_;
};

std::vector<std::string> lines_of(const std::string& text) {
  std::vector<std::string> out;
  size_t at = 0;
  for (size_t nl; (nl = text.find('\n', at)) != std::string::npos; at = nl + 1)
    out.push_back(text.substr(at, nl - at));
  return out;
}

// The record numbers that start the lines (after blanks; in CSV the first field).
std::vector<int> numbers_of(const std::string& text) {
  std::vector<int> out;
  for (const std::string& l : lines_of(text))
    if (l.find_first_of("0123456789") != std::string::npos &&
        std::isdigit(l[l.find_first_not_of(' ')]))
      out.push_back(std::stoi(l));
  return out;
}

TEST_F(UsersBatchE2E, ListsTheInactiveAsTextAndCsv) {
  Ran text = orv({"users", "--inactive-days", "365"});
  EXPECT_EQ(text.status, 0) << text.err;
  EXPECT_EQ(text.err, "");
  EXPECT_EQ(numbers_of(text.out), big_.inactive);
  EXPECT_THAT(text.out, HasSubstr("Zed Last"));
  EXPECT_THAT(text.out, HasSubstr("  B\n")) << "the banned flag is shown";
  // Everyone called within a year and a half.
  EXPECT_EQ(orv({"users", "--inactive-days=500"}).out, "");

  Ran csv = orv({"users", "--format=csv", "--inactive-days=365"});
  EXPECT_EQ(csv.status, 0) << csv.err;
  std::vector<std::string> rows = lines_of(csv.out);
  ASSERT_EQ(rows.size(), big_.inactive.size() + 1);
  EXPECT_EQ(rows[0], "number,name,from,phone,last_call,times_called,access,deleted,banned\r");
  EXPECT_EQ(rows.back(), "49999,Zed Last,Town 44,555-49999," + date_before(400) + ",199,E,N,Y\r");
  EXPECT_EQ(e2e::read_bytes(user_ctl()), big_.bytes) << "listing changes nothing";
}

TEST_F(UsersBatchE2E, MarksTheInactiveDeletedAfterADryRunOnlyTheirFlagBytes) {
  Ran dry = orv({"users", "--inactive-days=365", "--mark-deleted", "--dry-run"});
  EXPECT_EQ(dry.status, 0) << dry.err;
  EXPECT_EQ(std::count(dry.out.begin(), dry.out.end(), '\n'), long(big_.inactive.size() + 1));
  EXPECT_THAT(dry.out, HasSubstr("C:\\GT\\user.ctl: record 5000 Caller 105000 (last call " +
                                 date_before(400) + ") would be marked deleted\n"));
  EXPECT_THAT(dry.out, HasSubstr("10 records would be marked deleted\n"));
  EXPECT_EQ(e2e::read_bytes(user_ctl()), big_.bytes);
  EXPECT_EQ(backup_copies(board_.backup), 0u);

  Ran mark = orv({"users", "--inactive-days=365", "--mark-deleted"});
  EXPECT_EQ(mark.status, 0) << mark.err;
  EXPECT_THAT(mark.out, HasSubstr("record 49999 Zed Last (last call " + date_before(400) +
                                  ") marked deleted\n"));
  EXPECT_THAT(mark.out, HasSubstr("10 records marked deleted\n"));
  const std::string after = e2e::read_bytes(user_ctl());
  ASSERT_EQ(after.size(), big_.bytes.size());
  EXPECT_TRUE(after == with_flags(big_.bytes, big_.inactive, 1)) << "only the flag bytes change";
  EXPECT_EQ(backup_copies(board_.backup), 1u) << "one copy for the run";

  // Done: nothing is left to mark, nothing is written, no further copy.
  Ran again = orv({"users", "--inactive-days=365", "--mark-deleted", "-q"});
  EXPECT_EQ(again.status, 0) << again.err;
  EXPECT_EQ(again.out, "");
  EXPECT_EQ(e2e::read_bytes(user_ctl()), after);
  EXPECT_EQ(backup_copies(board_.backup), 1u);
}

// A USER.CTL that cannot be written is told once, before anything: no copy is made and no
// record is tried.
TEST_F(UsersBatchE2E, AReadOnlyUserFileIsRefusedOnceBeforeAnything) {
  fs::permissions(user_ctl(), fs::perms::owner_read);
  Ran r = orv({"users", "--inactive-days=365", "--mark-deleted"});
  fs::permissions(user_ctl(), fs::perms::owner_read | fs::perms::owner_write);
  EXPECT_EQ(r.status, 1);
  EXPECT_THAT(r.err, HasSubstr("nothing was marked"));
  EXPECT_THAT(r.err, HasSubstr("the file is read-only"));
  EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err;
  EXPECT_EQ(r.out, "");
  EXPECT_EQ(e2e::read_bytes(user_ctl()), big_.bytes);
  EXPECT_EQ(backup_copies(board_.backup), 0u);
}

TEST_F(UsersBatchE2E, FindsByNameFromAndPhoneAndRefusesBadUsage) {
  for (const char* text : {"kowal", "GDANSK", "555-0107"}) {
    Ran r = orv({"users", "--find", text});
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(numbers_of(r.out), std::vector<int>{7}) << text;
  }
  Ran csv = orv({"users", "--find=aaron", "--format=csv"});
  EXPECT_THAT(csv.out, HasSubstr("\r\n30001,Aaron First,Town 28,555-30001,"));
  EXPECT_EQ(orv({"users", "--find=nobody-at-all"}).out, "");

  struct Case {
    std::vector<std::string> args;
    const char* err;
  };
  const Case cases[] = {
      {{"users"}, "give either --inactive-days N or --find TEXT"},
      {{"users", "--inactive-days=ten"}, "--inactive-days takes a number of days"},
      {{"users", "--inactive-days=-3"}, "--inactive-days takes a number of days"},
      {{"users", "--find=x", "--inactive-days=3"}, "give either"},
      {{"users", "--find=x", "--mark-deleted"}, "--mark-deleted goes with --inactive-days"},
      {{"users", "--find= "}, "--find needs a text"},
      {{"users", "--format=xml", "--find=x"}, "--format=xml"},
  };
  for (const Case& c : cases) {
    Ran r = orv(c.args);
    EXPECT_EQ(r.status, 2) << ::testing::PrintToString(c.args);
    EXPECT_THAT(r.err, HasSubstr(c.err));
  }
  EXPECT_EQ(e2e::read_bytes(user_ctl()), big_.bytes);
}

TEST_F(UsersBatchE2E, MarkingTakesTheBoardLockListingDoesNot) {
  const int fd = ::open((board_.gt / "ORV.LCK").c_str(), O_RDWR | O_CREAT, 0644);
  ASSERT_GE(fd, 0);
  ASSERT_EQ(::flock(fd, LOCK_EX), 0);  // another ORV changing the board
  Ran refused = orv({"users", "--inactive-days=365", "--mark-deleted"}, {{"ORVLOCKWAIT", "0"}});
  EXPECT_EQ(refused.status, 1);
  EXPECT_THAT(refused.err, HasSubstr("Another Orvane is changing this board"));
  EXPECT_EQ(refused.out, "");
  for (const std::vector<std::string>& reads :
       {std::vector<std::string>{"users", "--inactive-days=365"},
        {"users", "--inactive-days=365", "--mark-deleted", "-n"},
        {"users", "--find=kowal"}}) {
    Ran r = orv(reads, {{"ORVLOCKWAIT", "0"}});
    EXPECT_EQ(r.status, 0) << ::testing::PrintToString(reads) << r.err;
  }
  ::close(fd);
  EXPECT_EQ(e2e::read_bytes(user_ctl()), big_.bytes);
  EXPECT_EQ(backup_copies(board_.backup), 0u);
}

class UserListE2E : public e2e::BoardE2E {
 protected:
  void SetUp() override {
    E2E_REQUIRE_TMUX();
    start("user_list_e2e");
    big_ = big_board();
    // The list reads the file when it opens: the board of 50,000 is in place by then.
    std::ofstream(board_.host_file("USER.CTL"), std::ios::binary) << big_.bytes;
    to_main_menu();
  }
  void TearDown() override {
    quit();
    BoardE2E::TearDown();
  }
  BigBoard big_;
};

TEST_F(UserListE2E, SortFindEditFlagAndMarkTheInactive) {
  auto& s = *session_;
  const fs::path user_ctl = board_.host_file("USER.CTL");
  s.send_keys({"U"});
  ASSERT_TRUE(s.wait_for("List")) << s.dump();
  s.send_keys({"l"});
  ASSERT_TRUE(s.wait_for("[ User List ]")) << s.dump();
  ASSERT_TRUE(s.wait_for("49999 of 49999 shown, by number")) << s.dump();
  EXPECT_THAT(s.text(), HasSubstr("Anna Kowalski")) << "record 7 on the first page";
  EXPECT_EQ(s.text().find("Aaron First"), std::string::npos);

  // By name: Aaron First leads; again, reversed: Zed Last leads.
  s.send_keys({"F4"});
  ASSERT_TRUE(s.wait_for("by name")) << s.dump();
  EXPECT_THAT(s.text(), HasSubstr("Aaron First"));
  s.send_keys({"F4"});
  ASSERT_TRUE(s.wait_for("by name (reversed)")) << s.dump();
  s.send_keys({"Home"});  // the cursor stayed on Aaron First, now the last
  ASSERT_TRUE(s.wait_for("Zed Last")) << s.dump();
  EXPECT_THAT(s.text(), HasSubstr("Zed Last"));
  EXPECT_EQ(s.text().find("Aaron First"), std::string::npos);
  s.send_keys({"F4", "Home"});
  ASSERT_TRUE(s.wait_for("Aaron First")) << s.dump();

  // Type-to-find on the name, then Enter opens that record in the editor.
  s.type("anna k");
  ASSERT_TRUE(s.wait_for("Find: anna k")) << s.dump();
  s.type("x");
  ASSERT_TRUE(s.wait_for("No name begins with \"anna kx\"")) << s.dump();
  s.send_keys({"Enter"});
  ASSERT_TRUE(s.wait_for("[ Edit User Data ]")) << s.dump();
  EXPECT_THAT(s.text(), HasSubstr("Gdansk, Poland"));
  s.send_keys({"Escape"});
  ASSERT_TRUE(s.wait_gone("[ Edit User Data ]")) << s.dump();
  EXPECT_EQ(e2e::read_bytes(user_ctl), big_.bytes) << "the editor left with Esc writes nothing";

  // Enter again: an edit confirmed is written through the editor's merge; only record 7.
  s.send_keys({"Enter"});
  ASSERT_TRUE(s.wait_for("[ Edit User Data ]")) << s.dump();
  for (int i = 0; i < 14; ++i) s.send_keys({"DC"});  // "Gdansk, Poland" goes
  s.type("Oslo");
  s.send_keys({"C-j"});
  ASSERT_TRUE(s.wait_for("Is this information correct")) << s.dump();
  s.send_keys({"y"});
  ASSERT_TRUE(s.wait_for("Record 7 written")) << s.dump();
  EXPECT_THAT(s.text(), HasSubstr("Oslo"));
  const std::string base = e2e::read_bytes(user_ctl);
  ASSERT_EQ(base.size(), big_.bytes.size());
  using namespace std::string_literals;
  constexpr size_t kAnna = 7 * 176;
  EXPECT_TRUE(base.substr(0, kAnna) == big_.bytes.substr(0, kAnna));
  EXPECT_TRUE(base.substr(kAnna + 176) == big_.bytes.substr(kAnna + 176));
  EXPECT_EQ(base.substr(kAnna + 71, 31), "Oslo\0"s + std::string(25, ' ') + "\0"s);
  EXPECT_EQ(base.substr(kAnna, 32), big_.bytes.substr(kAnna, 32)) << "flag and name";

  // Del sets the deleted flag of that record, and clears it again: its one byte.
  s.send_keys({"DC"});
  ASSERT_TRUE(s.wait_for("Record 7 Anna Kowalski: marked deleted")) << s.dump();
  EXPECT_TRUE(e2e::bytes_once(user_ctl, with_flags(base, {7}, 1)) == with_flags(base, {7}, 1));
  s.send_keys({"DC"});
  ASSERT_TRUE(s.wait_for("Record 7 Anna Kowalski: no longer deleted")) << s.dump();
  EXPECT_TRUE(e2e::bytes_once(user_ctl, base) == base);

  // The filter shows the callers inactive for more than a year; F10 and Y marks them.
  s.send_keys({"F2"});
  ASSERT_TRUE(s.wait_for("[ Filter Users ]")) << s.dump();
  s.send_keys({"Down", "Down", "Down"});
  s.type("365");
  s.send_keys({"C-j"});
  ASSERT_TRUE(s.wait_for("10 of 49999 shown, by name, inactive 365+ days")) << s.dump();
  EXPECT_THAT(s.text(), HasSubstr("Zed Last"));
  s.send_keys({"F10"});
  ASSERT_TRUE(s.wait_for("Mark the 10 callers shown deleted")) << s.dump();
  s.send_keys({"y"});
  ASSERT_TRUE(s.wait_for("10 callers marked deleted")) << s.dump();
  const std::string marked = with_flags(base, big_.inactive, 1);
  EXPECT_TRUE(e2e::bytes_once(user_ctl, marked) == marked) << "only the flag bytes change";
  s.send_keys({"Escape"});
  ASSERT_TRUE(s.wait_gone("[ User List ]")) << s.dump();
}

}  // namespace
