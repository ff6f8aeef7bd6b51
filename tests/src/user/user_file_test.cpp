// USER.CTL record access and the name search on files in a scratch directory: counting,
// reading and writing one record in place, a partial record at the end, a missing or empty
// file, a file that shrank, and the wrapping search over more than one read block.
#include "user/user_file.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>

#include "dos/backup.h"
#include "dos/path.h"
#include "records.h"
#include "scratch_dir.h"

namespace {

namespace fs = std::filesystem;

// Maps drive C: to a scratch directory and writes USER.CTL there, so the record functions are
// called with DOS paths while the tests check the bytes on disk. kPath has the file name in lower
// case and the file has it in capitals, so the calls also depend on the name being found
// regardless of case.
class UserFile : public ::testing::Test {
 protected:
  void SetUp() override {
    fs::create_directories(root / "GT");
    dos::init_drives("C=" + root.string(), root.string());
  }

  // USER.CTL of the given names (record 0 first), plus `tail` bytes of a partial record.
  void write_users(const std::vector<std::string>& names, size_t tail = 0) {
    std::string bytes;
    for (const auto& n : names) {
      hosttree::User u;
      u.name = n;
      bytes += hosttree::user_record(u);
    }
    // With a tail below 176 bytes the file ends in an incomplete record that must not be counted.
    bytes += std::string(tail, 'p');
    write_bytes(bytes);
  }
  void write_bytes(const std::string& bytes) {
    // The temporary stream is closed at the end of the statement, so the bytes are in the file
    // before the next call opens it.
    std::ofstream(root / "GT" / "USER.CTL", std::ios::binary) << bytes;
  }
  std::string file_bytes() const {
    std::ifstream in(root / "GT" / "USER.CTL", std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }
  int find(int start, int max_user, const std::string& text) {
    // Neither a record number nor the -1 of a failed search, so a call that leaves found unset is
    // noticed.
    int found = -2;
    orv::UserIo io = orv::find_user_record(kPath, start, max_user, text, found);
    // A search without a match is still a successful one: it gives -1 and no error.
    EXPECT_TRUE(io.ok()) << io.error;
    return found;
  }

  static constexpr const char* kPath = "C:\\GT\\user.ctl";
  orvtest::ScratchDir scratch;
  // Initialised from scratch, which therefore has to be declared before it.
  const fs::path root = scratch.path();
};

TEST_F(UserFile, CountsWholeRecordsTest) {
  struct Case {
    size_t records, tail;
    int max_user;
  };
  // The result is the number of the last whole record, not a count. Four records and 175 bytes
  // make 879 bytes, which hold four whole records, so the answer is 3; an empty file gives -1.
  const Case cases[] = {{0, 0, -1}, {1, 0, 0}, {1, 100, 0}, {4, 0, 3}, {4, 175, 3}};
  for (const Case& c : cases) {
    write_users(std::vector<std::string>(c.records, "X"), c.tail);
    int max_user = 99;
    orv::UserIo io = orv::count_users(kPath, max_user);
    EXPECT_TRUE(io.ok()) << io.error;
    EXPECT_EQ(max_user, c.max_user) << c.records << " records and " << c.tail << " bytes";
  }
}

TEST_F(UserFile, MissingFileIsReportedTest) {
  // Starting values that no failure should leave in place; the search has to set found to -1.
  int max_user = 5, found = 5;
  orv::UserRecord r{};
  EXPECT_NE(orv::count_users(kPath, max_user).error.find("cannot be opened"), std::string::npos);
  EXPECT_FALSE(orv::read_record(r, 1, kPath).ok());
  EXPECT_FALSE(orv::write_record(r, 1, kPath).ok());
  EXPECT_FALSE(orv::find_user_record(kPath, 1, 3, "A", found).ok());
  EXPECT_EQ(found, -1);
  EXPECT_FALSE(fs::exists(root / "GT" / "USER.CTL")) << "a write never makes the file";
  EXPECT_FALSE(orv::count_users("Q:\\GT\\user.ctl", max_user).ok()) << "unmapped drive";
  // A directory of that name holds no records, whatever size the system gives it.
  fs::create_directories(root / "GT" / "USER.CTL");
  max_user = 5;
  EXPECT_NE(orv::count_users(kPath, max_user).error.find("cannot be read"), std::string::npos);
  // A file that cannot be read gives 0, unlike the -1 of an empty one.
  EXPECT_EQ(max_user, 0);
}

TEST_F(UserFile, ReadsAndWritesOneRecordInPlaceTest) {
  write_users({"Zero", "One", "Two", "Three"}, 50);
  const std::string before = file_bytes();
  orv::UserRecord r{};
  ASSERT_TRUE(orv::read_record(r, 2, kPath).ok());
  EXPECT_EQ(orv::record_name(r), "Two");
  // Fills all 176 bytes, so the comparison below shows that the record is written whole and
  // exactly at 352 to 527. The neighbours and the 50 bytes at the end must stay.
  r.fill(0xEE);
  orv::UserIo io = orv::write_record(r, 2, kPath);
  ASSERT_TRUE(io.ok()) << io.error;
  const std::string after = file_bytes();
  ASSERT_EQ(after.size(), before.size());
  EXPECT_EQ(after.substr(0, 352), before.substr(0, 352));
  EXPECT_EQ(after.substr(352, 176), std::string(176, '\xEE'));
  EXPECT_EQ(after.substr(528), before.substr(528));
}

// A read-only USER.CTL (the DOS view's attribute) is read but never written, also by root.
TEST_F(UserFile, AReadOnlyFileIsReadButNotWrittenTest) {
  write_users({"Zero", "One", "Two"});
  const std::string before = file_bytes();
  fs::permissions(root / "GT" / "USER.CTL", fs::perms::owner_read | fs::perms::group_read);
  orv::UserRecord r{};
  ASSERT_TRUE(orv::read_record(r, 1, kPath).ok());
  r.fill(0xEE);
  orv::UserIo io = orv::write_record(r, 1, kPath);
  // Refused with the same message as a missing file.
  EXPECT_NE(io.error.find("cannot be opened"), std::string::npos) << io.error;
  EXPECT_EQ(file_bytes(), before);
}

TEST_F(UserFile, ARecordWriteKeepsTheWholeFileFirstTest) {
  write_users({"Zero", "One", "Two"});
  const std::string before = file_bytes();
  // The policy applies to the whole process and is reset further down, before the last checks.
  dos::set_backup_policy({true, (root / "backup").string(), 10, ""});
  orv::UserRecord r{};
  ASSERT_TRUE(orv::read_record(r, 1, kPath).ok());
  ASSERT_TRUE(orv::write_record(r, 1, kPath).ok());  // the same bytes: no copy needed
  EXPECT_TRUE(dos::list_backups(dos::backup_policy()).empty());
  r.fill(0xEE);
  ASSERT_TRUE(orv::write_record(r, 1, kPath).ok());
  std::vector<dos::BackupCopy> copies = dos::list_backups(dos::backup_policy());
  // One copy after two writes: the first changed nothing and so made none.
  ASSERT_EQ(copies.size(), 1u);
  std::ifstream in(copies[0].copy, std::ios::binary);
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), before);

  // A copy that cannot be made leaves the record as it was.
  dos::set_backup_policy({true, (root / "GT" / "USER.CTL" / "x").string(), 10, ""});
  r.fill(0xDD);
  orv::UserIo io = orv::write_record(r, 1, kPath);
  dos::set_backup_policy({});
  EXPECT_NE(io.error.find("no backup copy can be made"), std::string::npos) << io.error;
  // Record 1 still has the 0xEE of the write before, and none of the 0xDD.
  EXPECT_EQ(file_bytes().substr(176, 176), std::string(176, '\xEE'));
}

TEST_F(UserFile, NeverTouchesRecordsThatAreNotWhollyThereTest) {
  write_users({"Zero", "One", "Two"}, 100);
  const std::string before = file_bytes();
  orv::UserRecord r{};
  // Differs from the 'p' of the partial record, so a write into those bytes would show.
  r.fill('w');
  struct Case {
    int n;
    const char* what;
  };
  // The file has whole records 0 to 2 and 100 bytes of record 3. Record 0 is there in full but is
  // refused as well.
  for (const Case& c : {Case{3, "partial record at the end"}, Case{4, "past the end"},
                        Case{0, "record 0"}, Case{-1, "negative"}}) {
    orv::UserIo io = orv::write_record(r, c.n, kPath);
    EXPECT_FALSE(io.ok()) << c.what;
    EXPECT_EQ(file_bytes(), before) << c.what;
  }
  EXPECT_NE(orv::write_record(r, 3, kPath).error.find("shrank"), std::string::npos);
  EXPECT_FALSE(orv::read_record(r, 3, kPath).ok()) << "the partial record is never read";
}

TEST_F(UserFile, SearchWrapsAndSkipsTheCurrentRecordTest) {
  write_users(
      {"Record Zero", "Anna Kowalski", "Bert Miller", "", "Carl de Vries", "Anna Berg", "Bert"});
  struct Case {
    int start;
    const char* text;
    int found;
    const char* what;
  };
  // The search starts behind the current record and tests that one at no point. From 6, "bert"
  // passes over record 6 itself, wraps to 1 and stops at 2. From 2, the empty text passes over the
  // empty name 3 and stops at 4.
  const Case cases[] = {
      {1, "anna", 5, "the record after the current one first"},
      {5, "ANNA", 1, "wrapping past the last record"},
      {6, "bert", 2, "from the last record to 1"},
      {2, "  miller  ", -1, "blanks ignored; only the current record matches"},
      {1, "KOWALSKI", -1, "the current record is never tested"},
      {2, "", 4, "an empty text skips the empty name"},
      {6, "Record", -1, "record 0 is never searched"},
      {1, "de v", 4, "inside a name"},
      {1, "zz", -1, "no match"},
  };
  for (const Case& c : cases) EXPECT_EQ(find(c.start, 6, c.text), c.found) << c.what;
}

TEST_F(UserFile, SearchLooksOnlyInsideTheNameFieldTest) {
  // Raw name fields (31 bytes from offset 1), as the host may leave them.
  using namespace std::string_literals;
  const std::string full(30, 'q');
  // Record 0 is written separately as zero bytes, so the first name here is record 1. The second
  // one fills all 31 bytes of the field: 26 + 4 characters of name and one more that the search
  // must leave out.
  const std::vector<std::string> names = {
      "Bert\0Miller"s,                      // 1: text after the NUL is no part of the name
      std::string(26, 'x') + "TAIL" + "Z",  // 2: 30 characters without NUL, then byte 31
      full,                                 // 3: a name of exactly 30 characters
      "dE vRiEs"s,                          // 4: mixed case
      "A"s,                                 // 5: one letter
  };
  std::string bytes(176, '\0');
  for (const std::string& n : names) {
    std::string rec(176, '\0');
    // The name goes in at offset 1 without a terminator of its own; a shorter one is ended by the
    // zero bytes around it.
    rec.replace(1, n.size(), n);
    bytes += rec;
  }
  write_bytes(bytes);
  struct Case {
    int start;
    std::string text;
    int found;
    const char* what;
  };
  // Matches depend on the letters inside a name: "a" from record 1 stops at 2 because of "TAIL",
  // while from 3 it passes over "dE vRiEs" and reaches 5.
  const Case cases[] = {
      {5, "miller", -1, "past the NUL"},
      {5, "TAIL", 2, "at the end of a 30-character name"},
      {5, "TAILZ", -1, "the 31st byte is not read"},
      {5, full, 3, "the whole 30 characters"},
      {5, full + "q", -1, "longer than any name"},
      {5, "DE VR", 4, "case folded on both sides"},
      {1, "a", 2, "one letter"},
      {3, "a", 5, "one letter, the first match after the current record"},
      {5, "x", 2, "one letter, wrapping"},
  };
  for (const Case& c : cases) EXPECT_EQ(find(c.start, 5, c.text), c.found) << c.what;
}

TEST_F(UserFile, SearchReadsAcrossBlocksTest) {
  // 3000 records make 528000 bytes. The three names stand far apart so that matches lie near the
  // start, in the middle and at the very end.
  std::vector<std::string> names(3000, "Somebody");
  names[2999] = "Last Caller";
  names[1500] = "Middle Caller";
  names[7] = "Early Caller";
  write_users(names, 30);
  EXPECT_EQ(find(1, 2999, "last"), 2999);
  EXPECT_EQ(find(2999, 2999, "caller"), 7);
  EXPECT_EQ(find(8, 2999, "caller"), 1500);
  EXPECT_EQ(find(1500, 2999, "middle"), -1);
  // The longest way round: 1502 to 2999 and then 1 to 1500, where the last record tested is the
  // match.
  EXPECT_EQ(find(1501, 2999, "middle"), 1500);
  // A maxUser counted before the file shrank: the search stops at the file's end and wraps.
  EXPECT_EQ(find(10, 4000, "early"), 7);
}

TEST_F(UserFile, EveryRecordPast32767IsCountedAndSearchedTest) {
  // A board of 50,000 callers: record numbers past the 16-bit range are reached too.
  std::vector<std::string> names(50001, "Somebody");
  names[32767] = "Edge Caller";
  names[32768] = "Past Edge";
  names[50000] = "Last Caller";
  write_users(names);
  int max_user = 0;
  ASSERT_TRUE(orv::count_users(kPath, max_user).ok());
  EXPECT_EQ(max_user, 50000);
  EXPECT_EQ(find(1, max_user, "last caller"), 50000);
  EXPECT_EQ(find(32767, max_user, "edge"), 32768);
  EXPECT_EQ(find(50000, max_user, "edge caller"), 32767);  // wrapped past the end
  orv::UserRecord r{};
  ASSERT_TRUE(orv::read_record(r, 50000, kPath).ok());
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(r.data()) + 1, 11), "Last Caller");
}

}  // namespace

TEST_F(UserFile, TheDeletedFlagIsItsOneByteWithOneBackupForTheRunTest) {
  write_users({"Zero", "One", "Two", "Three"});
  // Byte 0 of record 3 holds 7: set, and left as the host wrote it when asked to set it.
  std::string bytes = file_bytes();
  bytes[3 * 176] = 7;
  write_bytes(bytes);
  const std::string before = file_bytes();
  dos::set_backup_policy({true, (root / "backup").string(), 10, ""});
  struct Case {
    int n;
    bool deleted;
    const char* name;
    bool changed;
    const char* error;  // part of the refusal, or empty
    unsigned char byte;
  };
  const Case cases[] = {
      {1, true, "One", true, "", 1},
      {2, true, "Two", true, "", 1},
      {3, true, "Three", false, "", 7},  // already set
      {1, true, "One", false, "", 1},    // again: nothing to do
      {2, false, "Two", true, "", 0},    // cleared
      {3, true, "Someone", false, "now holds Three", 7},
      {9, true, "Nine", false, "no longer holds record 9", 0},
      {0, true, "Zero", false, "is never written", 0},
  };
  orv::UserBackup backup;
  for (const Case& c : cases) {
    bool changed = !c.changed;
    orv::UserIo io = orv::write_deleted_flag(c.n, c.deleted, c.name, kPath, backup, changed);
    EXPECT_EQ(changed, c.changed) << c.n << " " << c.name;
    if (*c.error) {
      EXPECT_NE(io.error.find(c.error), std::string::npos) << io.error;
    } else {
      EXPECT_TRUE(io.ok()) << io.error;
    }
    if (c.n >= 1 && c.n <= 3) {
      EXPECT_EQ(static_cast<unsigned char>(file_bytes()[c.n * 176]), c.byte) << c.n;
    }
  }
  // Every byte but the flags of records 1 and 2 as it was; one copy, of the file before.
  std::string expected = before;
  expected[176] = 1;
  expected[2 * 176] = 0;
  EXPECT_EQ(file_bytes(), expected);
  std::vector<dos::BackupCopy> copies = dos::list_backups(dos::backup_policy());
  dos::set_backup_policy({});
  ASSERT_EQ(copies.size(), 1u);
  std::ifstream in(copies[0].copy, std::ios::binary);
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), before);
}

TEST_F(UserFile, EveryRecordIsReadForTheListTest) {
  // Past record 32,767 and across blocks, a partial record at the end left out.
  std::vector<std::string> names(40001);
  for (size_t i = 0; i < names.size(); ++i) names[i] = "Caller " + std::to_string(i);
  write_users(names, 50);
  auto records = orv::read_user_records(kPath);
  ASSERT_TRUE(records) << records.error();
  ASSERT_EQ(records->size(), 40000u);
  for (size_t n : {size_t{1}, size_t{1024}, size_t{1025}, size_t{32768}, size_t{40000}})
    EXPECT_EQ(orv::record_name((*records)[n - 1]), "Caller " + std::to_string(n));
  write_users({"Zero"});
  records = orv::read_user_records(kPath);
  ASSERT_TRUE(records) << records.error();
  EXPECT_TRUE(records->empty());
  fs::remove(root / "GT" / "USER.CTL");
  EXPECT_FALSE(orv::read_user_records(kPath));
}
