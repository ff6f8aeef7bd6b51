// The user list: its order for every column both ways, the filter by flags, access level
// and days since the last call (two-digit years windowed), type-to-find on the sorted
// column, and the search of name, from and phone.
#include "user/user_list.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "dos/host_date.h"
#include "records.h"

namespace {

using orv::UserColumn;
using orv::UserFilter;
using Flag = orv::UserFilter::Flag;

orv::UserRecord record_of(const hosttree::User& u) {
  const std::string bytes = hosttree::user_record(u);
  orv::UserRecord r{};
  std::copy(bytes.begin(), bytes.end(), r.begin());
  return r;
}

hosttree::User caller(std::string name, std::string from, std::string last, int16_t times,
                      char access, bool deleted = false, bool banned = false) {
  hosttree::User u;
  u.name = std::move(name);
  u.from = std::move(from);
  u.last_date = std::move(last);
  u.times_called = times;
  u.access = access;
  u.deleted = deleted;
  u.banned = banned;
  u.phone = "555-" + std::to_string(times);
  return u;
}

// Record n is element n - 1. Names share their first eight characters where the order
// must look past them; dates straddle the century.
const std::vector<hosttree::User>& board() {
  static const std::vector<hosttree::User> users = {
      caller("The Sysop", "Test Board", "01-02-27", 900, 'Z'),             // 1
      caller("anna kowalski", "Gdansk", "12-24-26", 12, 'B'),              // 2
      caller("Anna Kowalska", "gdynia", "01-16-95", -3, 'A', true),        // 3
      caller("Bert Miller", "Leeds", "12-31-99", 40, 'b', false, true),    // 4
      caller("", "", "", 0, 0),                                            // 5: unused
      caller("Carl de Vries", "Utrecht", "13-01-20", 7, 'A', true, true),  // 6: no such date
      caller("Dora Ng", "Gdansk, Poland", "01-01-00", 12, 'C'),            // 7
  };
  return users;
}

orv::UserList list_of_board() {
  std::vector<orv::UserRecord> records;
  for (const auto& u : board()) records.push_back(record_of(u));
  return orv::UserList::of_records(records);
}

std::vector<int> numbers(const orv::UserList& l) {
  std::vector<int> out;
  for (std::size_t i = 0; i < l.size(); ++i) out.push_back(l.row(i).number);
  return out;
}

TEST(UserList, SortsByEveryColumnEitherWayTest) {
  struct Case {
    UserColumn column;
    bool descending;
    std::vector<int> order;
  };
  const Case cases[] = {
      {UserColumn::Number, false, {1, 2, 3, 4, 5, 6, 7}},
      {UserColumn::Number, true, {7, 6, 5, 4, 3, 2, 1}},
      // Case blind, past the eighth character; the empty name first.
      {UserColumn::Name, false, {5, 3, 2, 4, 6, 7, 1}},
      {UserColumn::Name, true, {1, 7, 6, 4, 2, 3, 5}},
      // "Gdansk" before "Gdansk, Poland" before "gdynia"; equal texts by number.
      {UserColumn::From, false, {5, 2, 7, 3, 4, 1, 6}},
      // 1995 < 1999 < 2000 < 2026 < 2027; no date and month 13 (2020) as they read.
      {UserColumn::LastCall, false, {5, 3, 4, 7, 6, 2, 1}},
      {UserColumn::LastCall, true, {1, 2, 6, 7, 4, 3, 5}},
      // Signed: -3 lowest; equal counts by number.
      {UserColumn::TimesCalled, false, {3, 5, 6, 2, 7, 4, 1}},
      {UserColumn::TimesCalled, true, {1, 4, 2, 7, 6, 5, 3}},
      // By the byte: none, then A-Z, then lower case.
      {UserColumn::Access, false, {5, 3, 6, 2, 7, 1, 4}},
      // Plain, banned, deleted, both.
      {UserColumn::Flags, false, {1, 2, 5, 7, 4, 3, 6}},
  };
  for (const Case& c : cases) {
    orv::UserList l = list_of_board();
    l.sort(c.column, c.descending);
    EXPECT_EQ(numbers(l), c.order) << "column " << int(c.column) << (c.descending ? " desc" : "");
  }
}

TEST(UserList, FiltersByFlagsLevelAndInactivityTest) {
  const int64_t today = *dos::date_days("01-03-27");
  struct Case {
    const char* what;
    Flag deleted, banned;
    char access;
    int inactive_days;  // -1: not asked
    std::vector<int> shown;
  };
  constexpr Flag Any = Flag::Any, Set = Flag::Set, Clear = Flag::Clear;
  const Case cases[] = {
      {"everyone", Any, Any, 0, -1, {1, 2, 3, 4, 5, 6, 7}},
      {"deleted only", Set, Any, 0, -1, {3, 6}},
      {"not deleted", Clear, Any, 0, -1, {1, 2, 4, 5, 7}},
      {"banned, not deleted", Clear, Set, 0, -1, {4}},
      {"not banned", Any, Clear, 0, -1, {1, 2, 3, 5, 7}},
      {"access A, either case", Any, Any, 'a', -1, {3, 6}},
      {"access B matches b", Any, Any, 'B', -1, {2, 4}},
      // 12-24-26 is 10 days before 01-03-27; 01-02-27 one day. Deleted, unnamed and
      // unreadable dates are never inactive.
      {"inactive 9 days", Any, Any, 0, 9, {2, 4, 7}},
      {"inactive 10 days", Any, Any, 0, 10, {4, 7}},
      {"inactive 0 days", Any, Any, 0, 0, {1, 2, 4, 7}},
      // 01-01-00 is 2000, not 1900: 27 years and 2 days make 9864 days.
      {"inactive 9863 days", Any, Any, 0, 9863, {4, 7}},
      {"inactive 9864 days", Any, Any, 0, 9864, {4}},
      {"inactive and level", Any, Any, 'C', 9, {7}},
  };
  for (const Case& c : cases) {
    UserFilter f;
    f.deleted = c.deleted;
    f.banned = c.banned;
    f.access = c.access;
    if (c.inactive_days >= 0) f.inactive_days = c.inactive_days;
    f.today = today;
    orv::UserList l = list_of_board();
    l.filter(f);
    EXPECT_EQ(numbers(l), c.shown) << c.what;
    EXPECT_EQ(l.total(), board().size());
  }
  // The filter stays through a new order.
  orv::UserList l = list_of_board();
  UserFilter deleted;
  deleted.deleted = Flag::Set;
  l.filter(deleted);
  l.sort(UserColumn::Number, true);
  EXPECT_EQ(numbers(l), (std::vector<int>{6, 3}));
}

TEST(UserList, TypeToFindReadsTheSortedColumnTest) {
  struct Case {
    UserColumn column;
    bool descending;
    std::string text;
    int found;  // the record found, 0 for none
  };
  const Case cases[] = {
      {UserColumn::Name, false, "anna", 3},  // the first in the order: Kowalska
      {UserColumn::Name, false, "ANNA KOWALSKI", 2},
      {UserColumn::Name, true, "anna", 2},
      {UserColumn::Name, false, "kowal", 0},  // the start of the text, not inside it
      {UserColumn::Name, false, "", 5},       // empty: the first row
      {UserColumn::From, false, "gdansk,", 7},
      {UserColumn::Number, false, "6", 6},
      {UserColumn::TimesCalled, false, "12", 2},
      {UserColumn::TimesCalled, false, "-", 3},
      {UserColumn::LastCall, false, "12-", 4},  // 12-31-99 comes before 12-24-26
      {UserColumn::Access, false, "z", 1},
      {UserColumn::Flags, false, "DB", 6},
      {UserColumn::Flags, false, "B", 4},
  };
  for (const Case& c : cases) {
    orv::UserList l = list_of_board();
    l.sort(c.column, c.descending);
    std::optional<std::size_t> row = l.find(c.text);
    EXPECT_EQ(row ? l.row(*row).number : 0, c.found) << int(c.column) << " '" << c.text << "'";
  }
}

TEST(UserList, SearchesNameFromAndPhoneTest) {
  struct Case {
    std::string text;
    std::vector<int> found;
  };
  const Case cases[] = {
      {"kowal", {2, 3}},  {"  GDANSK ", {2, 7}},  // the from field, blanks around ignored
      {"555-12", {2, 7}},                         // the phone
      {"sysop", {1}},     {"poland", {7}},
      {"nobody", {}},     {"   ", {}},  // nothing to look for
  };
  orv::UserList l = list_of_board();
  for (const Case& c : cases) {
    std::vector<int> found;
    for (std::size_t i = 0; i < l.size(); ++i)
      if (orv::holds_text(l.row(i), c.text)) found.push_back(l.row(i).number);
    EXPECT_EQ(found, c.found) << "'" << c.text << "'";
  }
}

TEST(UserList, AnUpdatedRecordShowsInItsRowTest) {
  orv::UserList l = list_of_board();
  l.sort(UserColumn::Name, false);
  hosttree::User changed = board()[1];
  changed.deleted = true;
  l.update(2, record_of(changed));
  ASSERT_TRUE(l.row_of(2));
  EXPECT_TRUE(l.row(*l.row_of(2)).deleted());
  EXPECT_EQ(*l.row_of(2), 2u) << "the row keeps its place";
  UserFilter kept;
  kept.deleted = Flag::Clear;
  l.filter(kept);
  EXPECT_FALSE(l.row_of(2));
}

}  // namespace
