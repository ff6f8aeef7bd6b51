// The list of the user file: its columns, sort keys, filter and type-to-find.
#include "user/user_list.h"

#include <algorithm>
#include <utility>

#include "dos/ascii.h"
#include "dos/host_date.h"
#include "dos/le.h"

namespace orv {

namespace {

// Decodes fields straight from the raw bytes of user records and keeps the records as a list that
// can be sorted, filtered and searched. The entries themselves stay where the constructor put
// them: order_ holds their indexes in sorted order, and rows_ the part of order_ that passes the
// filter. A row number therefore leads through rows_ to an entry. Sorting rewrites order_, a new
// filter replaces filter_, and both then rebuild rows_ through refilter().
constexpr std::size_t kNameAt = 1, kNameMax = 30;
constexpr std::size_t kLastOnAt = 47, kLastOnMax = 8;
constexpr std::size_t kTimesCalledAt = 66;
constexpr std::size_t kBannedAt = 68;
constexpr std::size_t kFromAt = 71, kFromMax = 30;
constexpr std::size_t kPhoneAt = 102, kPhoneMax = 10;
constexpr std::size_t kAccessAt = 134;

// The view points into the record itself, so it holds only while that record stays in place. A
// field filled to `max` needs no NUL behind it.
std::string_view text_at(const UserRecord& r, std::size_t at, std::size_t max) {
  const char* p = reinterpret_cast<const char*>(r.data() + at);
  std::size_t n = 0;
  while (n < max && p[n] != '\0') ++n;
  return {p, n};
}

// Eight characters of a text from `at`, A to Z folded to upper case, as one number that
// orders as the texts do (a text that ends sooner orders first).
uint64_t text_key(std::string_view t, std::size_t at = 0) {
  // The first character lands in the top byte: "AB" gives 0x4142000000000000, which is below "ABC"
  // at 0x4142430000000000. Positions past the end count as zero.
  uint64_t k = 0;
  for (std::size_t i = at; i < at + 8; ++i)
    k = k << 8 | (i < t.size() ? static_cast<unsigned char>(dos::ascii_upper(t[i])) : 0u);
  return k;
}

// Meant for the two text columns only: any column but Name yields the from field.
std::string_view column_string(const UserEntry& e, UserColumn c) {
  return c == UserColumn::Name ? e.name() : e.from();
}

uint64_t sort_key(const UserEntry& e, UserColumn c) {
  switch (c) {
    case UserColumn::Number:
      return static_cast<uint64_t>(e.number);
    case UserColumn::Name:
      return text_key(e.name());
    case UserColumn::From:
      return text_key(e.from());
    case UserColumn::LastCall:
      return static_cast<uint64_t>(dos::julian(e.last_on()));
    case UserColumn::TimesCalled:
      // Shifts the signed 16-bit range to 0..65535, so that -1 (32767) sorts below 0 (32768)
      // instead of becoming a huge unsigned key.
      return static_cast<uint64_t>(e.times_called() + 32768);
    case UserColumn::Access:
      // Without the unsigned cast a byte above 127 could be sign-extended and sort past the
      // others.
      return static_cast<unsigned char>(e.access());
    case UserColumn::Flags:
      // Ascending order is no flag (0), banned (1), deleted (2), then both (3).
      return (e.deleted() ? 2u : 0u) | (e.banned() ? 1u : 0u);
  }
  return 0;
}

bool starts_with_nocase(std::string_view text, std::string_view prefix) {
  if (prefix.size() > text.size()) return false;
  for (std::size_t i = 0; i < prefix.size(); ++i)
    if (dos::ascii_upper(text[i]) != dos::ascii_upper(prefix[i])) return false;
  return true;
}

}  // namespace

std::string_view UserEntry::name() const { return text_at(record, kNameAt, kNameMax); }
std::string_view UserEntry::from() const { return text_at(record, kFromAt, kFromMax); }
std::string_view UserEntry::phone() const { return text_at(record, kPhoneAt, kPhoneMax); }
std::string_view UserEntry::last_on() const { return text_at(record, kLastOnAt, kLastOnMax); }
int UserEntry::times_called() const {
  return static_cast<int16_t>(dos::le::get16(record.data() + kTimesCalledAt));
}
char UserEntry::access() const { return static_cast<char>(record[kAccessAt]); }
bool UserEntry::deleted() const { return record[0] != 0; }
bool UserEntry::banned() const { return record[kBannedAt] != 0; }
std::optional<int64_t> UserEntry::last_day() const { return dos::date_days(last_on()); }

std::string column_text(const UserEntry& e, UserColumn c) {
  switch (c) {
    case UserColumn::Number:
      return std::to_string(e.number);
    case UserColumn::Name:
      return std::string(e.name());
    case UserColumn::From:
      return std::string(e.from());
    case UserColumn::LastCall:
      return std::string(e.last_on());
    case UserColumn::TimesCalled:
      return std::to_string(e.times_called());
    case UserColumn::Access:
      // A zero byte gives an empty text, not a one-character string holding NUL.
      return e.access() ? std::string(1, e.access()) : std::string();
    case UserColumn::Flags:
      return std::string(e.deleted() ? "D" : "") + (e.banned() ? "B" : "");
  }
  return {};
}

// The limit itself does not count: with `days` 30, a last call 30 days ago is not inactive and one
// 31 days ago is. An entry whose date gives no day is never inactive.
bool is_inactive(const UserEntry& e, int days, int64_t today) {
  if (e.deleted() || e.name().empty()) return false;
  const std::optional<int64_t> last = e.last_day();
  return last && today - *last > days;
}

bool passes(const UserEntry& e, const UserFilter& f) {
  using Flag = UserFilter::Flag;
  auto flag_passes = [](Flag want, bool set) {
    // Any value other than Any and Set asks for the flag to be clear.
    return want == Flag::Any || (want == Flag::Set) == set;
  };
  if (!flag_passes(f.deleted, e.deleted()) || !flag_passes(f.banned, e.banned())) return false;
  if (f.access != 0 && dos::ascii_upper(e.access()) != dos::ascii_upper(f.access)) return false;
  return !f.inactive_days || is_inactive(e, *f.inactive_days, f.today);
}

bool holds_text(const UserEntry& e, std::string_view text) {
  const std::string wanted = dos::ascii_upper(dos::trim(text));
  // An empty text matches nothing here, unlike in find_user_record, where it matches any name that
  // is not empty.
  if (wanted.empty()) return false;
  const unsigned char* r = e.record.data();
  return field_holds(r + kNameAt, kNameMax, wanted) || field_holds(r + kFromAt, kFromMax, wanted) ||
         field_holds(r + kPhoneAt, kPhoneMax, wanted);
}

UserList::UserList(std::vector<UserEntry> entries) : entries_(std::move(entries)) {
  order_.resize(entries_.size());
  for (std::size_t i = 0; i < order_.size(); ++i) order_[i] = i;
  // In record order until sorted.
  std::stable_sort(order_.begin(), order_.end(), [this](std::size_t a, std::size_t b) {
    return entries_[a].number < entries_[b].number;
  });
  refilter();
}

// Element i becomes number i + 1, the numbering read_user_records delivers.
UserList UserList::of_records(const std::vector<UserRecord>& records) {
  std::vector<UserEntry> entries(records.size());
  for (std::size_t i = 0; i < records.size(); ++i)
    entries[i] = UserEntry{static_cast<int>(i) + 1, records[i]};
  return UserList(std::move(entries));
}

void UserList::sort(UserColumn c, bool descending) {
  column_ = c;
  descending_ = descending;
  // Each record's key is worked out once and the keys are sorted as numbers. A text column
  // goes on eight characters at a time within the runs of equal keys only, so that names
  // sharing long beginnings ("Caller 1...") cost no character-by-character comparisons.
  std::vector<std::pair<uint64_t, std::size_t>> keyed(entries_.size());
  for (std::size_t i = 0; i < entries_.size(); ++i) keyed[i] = {sort_key(entries_[i], c), i};
  auto before = [&](const std::pair<uint64_t, std::size_t>& a,
                    const std::pair<uint64_t, std::size_t>& b) {
    if (a.first != b.first) return descending ? a.first > b.first : a.first < b.first;
    // Equal keys go by ascending record number in a descending sort too, which also gives
    // std::sort, not stable by itself, a definite order.
    return entries_[a.second].number < entries_[b.second].number;
  };
  std::sort(keyed.begin(), keyed.end(), before);
  const bool text = c == UserColumn::Name || c == UserColumn::From;
  // Where each run of equal keys so far begins.
  std::vector<bool> starts(keyed.size(), true);
  for (std::size_t i = 1; text && i < keyed.size(); ++i)
    starts[i] = keyed[i].first != keyed[i - 1].first;
  // Rounds at 8, 16 and 24 cover the 30 characters of either text field. "Caller 100" and "Caller
  // 123" tie on "CALLER 1" and are parted in the first round by "00" and "23".
  for (std::size_t at = 8; text && at < kNameMax; at += 8) {
    bool ties = false;
    for (std::size_t i = 0; i < keyed.size();) {
      std::size_t end = i + 1;
      while (end < keyed.size() && !starts[end]) ++end;
      if (end - i > 1) {
        ties = true;
        // Only keys inside the run are replaced. Entries outside it keep older keys, which is
        // harmless because they are never compared with these again.
        for (std::size_t k = i; k < end; ++k)
          keyed[k].first = text_key(column_string(entries_[keyed[k].second], c), at);
        std::sort(keyed.begin() + static_cast<std::ptrdiff_t>(i),
                  keyed.begin() + static_cast<std::ptrdiff_t>(end), before);
        // Splits the run where the new keys differ, so the next round sorts only what is still
        // tied. The run's own first mark stays set.
        for (std::size_t k = i + 1; k < end; ++k) starts[k] = keyed[k].first != keyed[k - 1].first;
      }
      i = end;
    }
    // With no run longer than one entry, further characters cannot change the order.
    if (!ties) break;
  }
  for (std::size_t i = 0; i < keyed.size(); ++i) order_[i] = keyed[i].second;
  refilter();
}

void UserList::filter(const UserFilter& f) {
  filter_ = f;
  refilter();
}

void UserList::refilter() {
  rows_.clear();
  rows_.reserve(order_.size());
  for (std::size_t i : order_)
    if (passes(entries_[i], filter_)) rows_.push_back(i);
}

// Looks from the top row down in the column last sorted by and returns a row index, not a record
// number. An empty text matches the first row, if there is one.
std::optional<std::size_t> UserList::find(std::string_view text) const {
  for (std::size_t i = 0; i < rows_.size(); ++i)
    if (starts_with_nocase(column_text(entries_[rows_[i]], column_), text)) return i;
  return std::nullopt;
}

// Gives nothing when the filter hides the record, even though the list still holds it.
std::optional<std::size_t> UserList::row_of(int number) const {
  for (std::size_t i = 0; i < rows_.size(); ++i)
    if (entries_[rows_[i]].number == number) return i;
  return std::nullopt;
}

// Neither order_ nor rows_ is rebuilt: a changed name keeps its place until the next sort(), and
// an entry that no longer passes keeps its row until the next sort() or filter().
void UserList::update(int number, const UserRecord& record) {
  for (UserEntry& e : entries_)
    if (e.number == number) e.record = record;
}

}  // namespace orv
