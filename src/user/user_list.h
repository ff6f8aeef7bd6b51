// The user file as a list: one line per record (number, name, from, last call, times
// called, access level, the deleted and banned flags), sorted by any column either way,
// filtered by the flags, the access level and the days since the last call, and searched
// by the start of the sorted column's text. The records are held as the file gives them;
// the list never moves or packs them, it only orders their numbers.
#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "user/user_record.h"

namespace orv {

enum class UserColumn { Number, Name, From, LastCall, TimesCalled, Access, Flags };
inline constexpr int kUserColumns = 7;

// One record of the list: its number and its bytes as read.
struct UserEntry {
  int number = 0;
  UserRecord record{};

  std::string_view name() const;
  std::string_view from() const;
  std::string_view phone() const;
  std::string_view last_on() const;  // the last call's date text, as the host wrote it
  int times_called() const;
  char access() const;  // 0 for none
  bool deleted() const;
  bool banned() const;
  // The day of the last call (days from 1970, the year windowed), nullopt when unreadable.
  std::optional<int64_t> last_day() const;
};

// A column's text for a record as the list shows it and type-to-find reads it: the number
// and times called in decimal, the date as stored, the access level's character, the flags
// as "D" (deleted) and "B" (banned).
std::string column_text(const UserEntry& e, UserColumn c);

// Which records the list shows.
struct UserFilter {
  enum class Flag { Any, Set, Clear };
  Flag deleted = Flag::Any, banned = Flag::Any;
  char access = 0;                   // 0: any level
  std::optional<int> inactive_days;  // only callers whose last call is older than this
  int64_t today = 0;                 // the day (as dos::date_days counts) "older" is from
};

// A caller is inactive after `days` when the record holds a name, is not deleted already,
// and its last call's date reads as a day more than `days` before `today`. A date that
// cannot be read (blank, month 13) tells nothing, so such a record is not inactive.
bool is_inactive(const UserEntry& e, int days, int64_t today);
bool passes(const UserEntry& e, const UserFilter& f);

// Whether the record's name, from or phone holds `text` (the name search's test: A to Z
// compared without regard to case, blanks around `text` ignored; an empty text holds none).
bool holds_text(const UserEntry& e, std::string_view text);

class UserList {
 public:
  explicit UserList(std::vector<UserEntry> entries);
  // From the records as read_user_records gives them (record n is element n - 1).
  static UserList of_records(const std::vector<UserRecord>& records);

  // Orders the list by column `c` (oldest call first, lowest number first, names A to Z),
  // `descending` the other way; equal values keep the order of their record numbers.
  void sort(UserColumn c, bool descending);
  void filter(const UserFilter& f);
  UserColumn column() const { return column_; }
  bool descending() const { return descending_; }
  const UserFilter& current_filter() const { return filter_; }

  // The records shown, in order.
  std::size_t size() const { return rows_.size(); }
  const UserEntry& row(std::size_t i) const { return entries_[rows_[i]]; }
  std::size_t total() const { return entries_.size(); }

  // The first row whose text in the sorted column starts with `text` (without regard to
  // case), or nullopt.
  std::optional<std::size_t> find(std::string_view text) const;
  // The row of record `number`, or nullopt when it is not shown.
  std::optional<std::size_t> row_of(int number) const;
  // Puts the record as read again in place of its entry (the row keeps its place until the
  // next sort or filter).
  void update(int number, const UserRecord& record);

 private:
  void refilter();

  std::vector<UserEntry> entries_;  // in record order
  std::vector<std::size_t> order_;  // every entry, sorted
  std::vector<std::size_t> rows_;   // the sorted entries the filter lets through
  UserColumn column_ = UserColumn::Number;
  bool descending_ = false;
  UserFilter filter_;
};

}  // namespace orv
