// The users batch command over the user list of the Users menu.
#include "app/users_command.h"

#include <optional>
#include <vector>

#include "app/batch.h"
#include "app/batch_report.h"
#include "dos/ascii.h"
#include "dos/backup.h"
#include "dos/clock.h"
#include "dos/cp437.h"
#include "dos/host_date.h"
#include "dos/number.h"
#include "dos/path.h"
#include "main/paths.h"
#include "user/user_file.h"
#include "user/user_list.h"
#include "user/user_scan.h"

namespace orv {

namespace {

// Lists callers from user.ctl, or marks the inactive ones deleted. finish_users has to pass the
// options first: users_command takes a missing --find to mean that days_of yields a number. The
// records are read into one UserList; --find prints its matching rows and returns, otherwise a
// filter narrows the list, which is then either printed or walked to set the flags, so a listing
// and a marking run select by the same rule.
constexpr int kFormatText = 0, kFormatCsv = 1;
constexpr int kMaxDays = 1000000;

// The number of --inactive-days: digits alone, from 0.
std::optional<int> days_of(const BatchArgs& a) {
  // Both a missing option and a bad number give nullopt, so finish_users tests for the option
  // itself before it reports a bad number.
  const BatchOptionValue* v = a.option("inactive-days");
  if (!v) return std::nullopt;
  const std::string_view word = dos::trim(v->text);
  const dos::NumberRead n = dos::read_number(word, {0, kMaxDays, dos::Beyond::Clamp, false});
  // The digits must fill the whole trimmed word: "12x" has 2 digits in 3 characters and is
  // refused.
  if (!n.ok() || n.digits != word.size()) return std::nullopt;
  return static_cast<int>(n.value);
}

std::string shown(std::string_view dos_text) { return dos::cp437_to_utf8(std::string(dos_text)); }

// A CSV field: quoted when it holds a comma, a quote or a line end, quotes doubled.
std::string csv_field(const std::string& text) {
  // Text without these characters goes out as it is; Smith, "Bob" becomes "Smith, ""Bob""".
  if (text.find_first_of(",\"\r\n") == std::string::npos) return text;
  std::string out = "\"";
  for (char c : text) {
    if (c == '"') out += '"';
    out += c;
  }
  return out + '"';
}

void print_header(std::FILE* out, int format) {
  if (format == kFormatCsv)
    std::fputs("number,name,from,phone,last_call,times_called,access,deleted,banned\r\n", out);
}

void print_entry(std::FILE* out, const UserEntry& e, int format) {
  const std::string access = column_text(e, UserColumn::Access);
  if (format == kFormatCsv) {
    std::fprintf(out, "%d,%s,%s,%s,%s,%d,%s,%s,%s\r\n", e.number,
                 csv_field(shown(e.name())).c_str(), csv_field(shown(e.from())).c_str(),
                 csv_field(shown(e.phone())).c_str(), csv_field(shown(e.last_on())).c_str(),
                 e.times_called(), csv_field(shown(access)).c_str(), e.deleted() ? "Y" : "N",
                 e.banned() ? "Y" : "N");
    return;
  }
  // Fixed columns as the list view shows them; the texts padded by their characters.
  auto pad = [](std::string_view t, std::size_t width) {
    // The width is counted on the CP437 text, one byte a character, because an accented letter
    // takes more bytes once converted to UTF-8 and would pull the columns out of line. Text longer
    // than the width is not cut.
    return shown(t) + std::string(width > t.size() ? width - t.size() : 0, ' ');
  };
  std::string line = std::to_string(e.number);
  // Right-aligns the number in 6 places: 42 gets four blanks in front, and a longer number is left
  // whole.
  line.insert(0, line.size() < 6 ? 6 - line.size() : 0, ' ');
  line += "  " + pad(e.name(), 30) + "  " + pad(e.from(), 30) + "  " + pad(e.phone(), 10) + "  " +
          pad(e.last_on(), 8) + "  ";
  std::string times = std::to_string(e.times_called());
  line += std::string(times.size() < 6 ? 6 - times.size() : 0, ' ') + times + "  " +
          pad(access, 1) + "  " + column_text(e, UserColumn::Flags);
  while (!line.empty() && line.back() == ' ') line.pop_back();
  std::fprintf(out, "%s\n", line.c_str());
}

}  // namespace

bool finish_users(BatchArgs& a, std::string& error) {
  const bool inactive = a.option("inactive-days") != nullptr;
  const bool find = a.option("find") != nullptr;
  // Equal means both options were given or neither was; exactly one must choose the records.
  if (inactive == find) {
    error = "give either --inactive-days N or --find TEXT";
    return false;
  }
  if (inactive && !days_of(a)) {
    error = "--inactive-days takes a number of days (0 or more)";
    return false;
  }
  if (find && dos::trim(a.option("find")->text).empty()) {
    error = "--find needs a text to look for";
    return false;
  }
  // The --find branch of users_command returns before the marking code, so this pair would only
  // list and silently mark nothing.
  if (a.option("mark-deleted")) {
    if (!inactive) {
      error = "--mark-deleted goes with --inactive-days";
      return false;
    }
    if (a.option("format")) {
      error = "--mark-deleted prints what it marks, not a --format listing";
      return false;
    }
  }
  return true;
}

int users_command(const BatchArgs& a, std::FILE* out, std::FILE* err) {
  const std::string path = dos::join(host_paths().GTPath, "user.ctl");
  const std::string where = dos::cp437_to_utf8(dos::full_path(path));
  // Read before any option is looked at, so an unreadable file fails a listing and a dry run as
  // well.
  auto records = read_user_records(path);
  if (!records) {
    print_error(err, a.command + ": " + records.error());
    return batch_status::SomeFailed;
  }
  UserList list = UserList::of_records(*records);
  const int format = a.choice("format", kFormatText);

  if (const BatchOptionValue* find = a.option("find")) {
    print_header(out, format);
    for (std::size_t i = 0; i < list.size(); ++i)
      if (holds_text(list.row(i), find->text)) print_entry(out, list.row(i), format);
    return batch_status::Done;
  }

  UserFilter inactive;
  inactive.inactive_days = days_of(a);
  inactive.today = dos::local_days(dos::now());
  // From here on the list holds just the inactive callers, and its size decides whether a backup
  // is needed.
  list.filter(inactive);
  if (!a.option("mark-deleted")) {
    print_header(out, format);
    for (std::size_t i = 0; i < list.size(); ++i) print_entry(out, list.row(i), format);
    return batch_status::Done;
  }

  // Each record's flag byte is set on its own, after the one backup copy of the run; a
  // record the host changed meanwhile (gone, or another caller's) is told and left.
  UserBackup backup;
  // A dry run or an empty selection writes nothing, so it makes no copy; an empty one still
  // reaches the closing line with 0 records.
  if (!a.dry_run && list.size() > 0) {
    // A file that cannot be written is told once, before a copy is made or a record tried.
    if (const std::string why = user_write_refusal(path); !why.empty()) {
      print_error(err, a.command + ": nothing was marked: " + dos::cp437_to_utf8(why));
      return batch_status::SomeFailed;
    }
    // The copy of the file as it was comes first: without it nothing is written.
    if (dos::BackupResult b = dos::back_up_dos(path); !b.ok()) {
      print_error(err, a.command + ": " + where + " was not changed: " + b.error);
      return batch_status::SomeFailed;
    }
    // Tells write_deleted_flag that this run's copy already exists.
    backup.made = true;
  }
  int marked = 0, status = batch_status::Done;
  for (std::size_t i = 0; i < list.size(); ++i) {
    const UserEntry& e = list.row(i);
    const std::string what = where + ": record " + std::to_string(e.number) + " " +
                             shown(e.name()) + " (last call " + shown(e.last_on()) + ")";
    if (a.dry_run) {
      if (!a.quiet) std::fprintf(out, "%s would be marked deleted\n", what.c_str());
      ++marked;
      continue;
    }
    bool changed = false;
    // The name read earlier goes along with the number, since the number alone could by now belong
    // to another caller.
    UserIo io = write_deleted_flag(e.number, true, e.name(), path, backup, changed);
    if (!io.ok()) {
      print_error(err, a.command + ": " + io.error);
      status = batch_status::SomeFailed;
      // One failed record does not stop the rest, but the run still ends with SomeFailed.
      continue;
    }
    // Success without a change is neither counted nor printed, so the total can be smaller than
    // the selection.
    if (!changed) continue;
    ++marked;
    if (!a.quiet) std::fprintf(out, "%s marked deleted\n", what.c_str());
  }
  if (!a.quiet)
    std::fprintf(out, "%s: %d record%s %s deleted\n", where.c_str(), marked, marked == 1 ? "" : "s",
                 a.dry_run ? "would be marked" : "marked");
  return status;
}

}  // namespace orv
