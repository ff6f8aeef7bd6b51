// The record files: each message area's MESSAGE.CTL against the message texts in its gtmsgs
// directory, and USER.CTL (whole records, one record to a name).
#include <algorithm>
#include <map>
#include <set>

#include "areas/area_list.h"
#include "check/board_check.h"
#include "check/table_text.h"
#include "dos/ascii.h"
#include "dos/fileops.h"
#include "dos/find.h"
#include "dos/number.h"
#include "dos/path.h"
#include "net/message_ctl.h"
#include "user/user_record.h"

namespace orv::check {
namespace {

// The message files of a gtmsgs directory by number ("00042.MSG" is 42), single and bundle
// files apart, from one listing of the directory.
struct MessageFiles {
  std::map<unsigned, std::string> singles, bundles;
  bool dir_found = false;
};
MessageFiles message_files(std::string_view gtmsgs) {
  MessageFiles out;
  dos::FindResult found = dos::find_files(dos::join(gtmsgs, "*.*"));
  out.dir_found = found.dir_found;
  for (const dos::FindEntry& e : found.entries) {
    const size_t dot = e.name.find('.');
    if (dot == std::string::npos) continue;
    const std::string_view stem = std::string_view(e.name).substr(0, dot);
    const std::string_view ext = std::string_view(e.name).substr(dot + 1);
    std::map<unsigned, std::string>* into = ext == "MSG"   ? &out.singles
                                            : ext == "MES" ? &out.bundles
                                                           : nullptr;
    if (!into) continue;
    dos::NumberRead n = dos::read_number(stem, {0, 65535, dos::Beyond::Clamp, false});
    // The number must reach the end of the stem, so "12A.MSG" is passed over. Of two names with
    // the same number, the one listed later replaces the earlier.
    if (n.ok() && n.end == stem.size()) (*into)[static_cast<unsigned>(n.value)] = e.name;
  }
  return out;
}

// The slots a bundle file holds ("\x18SOM3" starts slot 3).
std::set<int> bundle_slots(std::string_view path) {
  std::set<int> slots;
  std::string bytes;
  // An unreadable bundle gives no slots, so each message that belongs in it is told as having no
  // text.
  if (!dos::read_all(path, bytes)) return slots;
  for (const NumberedLine& l : numbered_lines(bytes))
    if (l.text.size() >= 5 && l.text.substr(0, 4) == "\x18SOM" && l.text[4] >= '0' &&
        l.text[4] <= '9')
      slots.insert(l.text[4] - '0');
  return slots;
}

// Works in two passes over one listing of the texts: each record of MESSAGE.CTL is matched to its
// text, then the texts are searched for any beyond the number in the final record.
void check_message_area(const std::string& dir, std::vector<Finding>& out) {
  const std::string ctl_path = dos::join(dir, "MESSAGE.CTL");
  std::string ctl;
  if (!dos::read_all(ctl_path, ctl)) return;  // an area without messages yet
  const std::string gtmsgs = dos::join(dir, "GTMSGS");
  const MessageFiles texts = message_files(gtmsgs);
  // Without its gtmsgs directory there are no texts to compare (an echo's is told with its
  // distribution line): every record would be told once more.
  if (!texts.dir_found) return;
  const std::map<unsigned, std::string>& singles = texts.singles;
  const std::map<unsigned, std::string>& bundles = texts.bundles;
  const bool single = !singles.empty();  // as the host writes: .MSG files, else bundles
  std::map<unsigned, std::set<int>> slots;
  // Reads a bundle when its slots are first asked for and keeps them, since up to ten messages
  // share one file. The returned reference stays good while more sets are added, as a std::map
  // does not move its elements.
  auto slots_of = [&](unsigned file) -> const std::set<int>& {
    auto it = slots.find(file);
    if (it != slots.end()) return it->second;
    auto b = bundles.find(file);
    return slots[file] =
               b == bundles.end() ? std::set<int>{} : bundle_slots(dos::join(gtmsgs, b->second));
  };
  const size_t count = ctl.size() / netmail::kRecordSize;
  unsigned last = 0;
  for (size_t i = 0; i < count; ++i) {
    const unsigned n = netmail::record_number(
        std::string_view(ctl).substr(i * netmail::kRecordSize, netmail::kRecordSize));
    // Set before the zero test, so it ends as the number in the final record, not as the highest
    // number seen.
    last = n;
    if (n == 0) continue;
    netmail::TextPlace place = single ? netmail::single_place(n) : netmail::bundle_place(n);
    // Ten messages go to a bundle, counted from 1: messages 1 to 10 are in file 1, 20 is still in
    // file 2 and 21 starts file 3.
    const unsigned file = single ? n : (n % 10 == 0 ? n / 10 : n / 10 + 1);
    const bool there = single ? singles.count(file) > 0
                              : bundles.count(file) > 0 && slots_of(file).count(place.slot) > 0;
    if (!there)
      out.push_back({Severity::Error, "message-no-text", ctl_path, 0, static_cast<long>(i),
                     "message " + std::to_string(n) + " has no text (" +
                         dos::join(gtmsgs, place.file) +
                         (single ? std::string(")") : ", slot " + std::to_string(place.slot) + ")"),
                     "renumber the area (Messages, Delete and Renumber)"});
  }
  // Texts of messages after the last record.
  if (single) {
    // upper_bound starts at the first number above the last: with 42 as the last, 42 itself is
    // passed over and 43 is told.
    for (auto it = singles.upper_bound(last); it != singles.end(); ++it)
      out.push_back(
          {Severity::Warning, "message-past-last", dos::join(gtmsgs, it->second), 0, -1,
           "a message text past the last record of MESSAGE.CTL (" + std::to_string(last) + ")",
           "remove it, or renumber the area"});
  } else {
    // With no record, or a final number of 0, file 0 and slot -1 lie below every text, so any
    // bundle from 1 up is past the end.
    const unsigned last_file = last == 0 ? 0 : (last % 10 == 0 ? last / 10 : last / 10 + 1);
    const int last_slot = last == 0 ? -1 : netmail::bundle_place(last).slot;
    for (const auto& [file, name] : bundles) {
      if (file < last_file) continue;
      // A higher-numbered bundle is past the end as a whole and is not opened. The last message's
      // own bundle has to be looked into: with 23 as the last that is file 3, told only if it
      // holds a slot above that of message 23.
      bool past = file > last_file;
      if (!past)
        for (int s : slots_of(file)) past = past || s > last_slot;
      if (past)
        out.push_back(
            {Severity::Warning, "message-past-last", dos::join(gtmsgs, name), 0, -1,
             "message texts past the last record of MESSAGE.CTL (" + std::to_string(last) + ")",
             "remove them, or renumber the area"});
    }
  }
}

}  // namespace

void check_message_bases(const BoardPlaces& at, std::vector<Finding>& out) {
  std::string bytes;
  if (!dos::read_all(at.Mpath, bytes)) {
    out.push_back({Severity::Error, "no-gtmdir", at.Mpath, 0, -1, "GTMDIR.BBS cannot be read",
                   "give the board its list of message areas"});
    return;
  }
  std::string dir, name;
  std::set<std::string> seen;
  for (const NumberedLine& l : numbered_lines(bytes)) {
    if (!parse_area_line(l.text, dir, name)) continue;
    // Told for each line that names such a directory, before duplicates are dropped. It cannot be
    // left to check_message_area, which returns without a finding when MESSAGE.CTL cannot be read.
    if (on_unmapped_drive(dir)) {
      out.push_back({Severity::Error, "drive-not-mapped", at.Mpath, l.number, -1,
                     "the message area directory " + dir + " is on a drive ORVDRIVES does not map",
                     "map its drive in ORVDRIVES"});
      continue;
    }
    // Upper case makes one key of a directory listed twice in different case, so its findings are
    // not doubled.
    if (seen.insert(dos::ascii_upper(dir)).second) check_message_area(dir, out);
  }
}

void check_users(const BoardPlaces& at, std::vector<Finding>& out) {
  std::string bytes;
  if (at.user_ctl.empty() || !dos::read_all(at.user_ctl, bytes)) return;
  const size_t whole = bytes.size() / kUserRecordSize;
  // Records count from 0, so the number of whole records is also the index of the partial one:
  // after 10 whole records, 0 to 9, it is record 10.
  if (const size_t tail = bytes.size() % kUserRecordSize; tail != 0)
    out.push_back({Severity::Error, "user-partial-record", at.user_ctl, 0, static_cast<long>(whole),
                   "the file ends in a partial record of " + std::to_string(tail) + " bytes",
                   "restore USER.CTL from a backup, or let the host's SYSOP.EXE pack it"});
  std::map<std::string, size_t> first;
  for (size_t n = 1; n < whole; ++n) {  // record 0 is the host's, never a caller
    UserRecord r{};
    std::copy_n(bytes.data() + n * kUserRecordSize, kUserRecordSize, r.begin());
    if (r[0] != 0) continue;  // deleted
    const std::string key = dos::ascii_upper(dos::trim(record_name(r)));
    if (key.empty()) continue;
    // emplace leaves an entry that is there already, so later records are told against the first:
    // with one name in records 3, 7 and 9, both 7 and 9 point to 3.
    auto [it, added] = first.emplace(key, n);
    if (!added)
      out.push_back({Severity::Warning, "user-same-name", at.user_ctl, 0, static_cast<long>(n),
                     "the caller " + std::string(dos::trim(record_name(r))) +
                         " has a record already (" + std::to_string(it->second) + ")",
                     "delete one of the two in Users, Scan"});
  }
}

}  // namespace orv::check
