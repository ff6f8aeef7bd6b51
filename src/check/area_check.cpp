// The file areas of GTDIR.BBS checked against their directories: the directory and its
// FILES.BBS, the colour copy FILES.CBS in step, entries of files that are gone, names that
// are not 8.3 names; and the bulletin list against its colour twin.
#include <sys/stat.h>

#include <filesystem>
#include <map>
#include <set>

#include "areas/area_list.h"
#include "check/area_files.h"
#include "check/board_check.h"
#include "check/table_text.h"
#include "dos/ascii.h"
#include "dos/fileops.h"
#include "dos/find.h"
#include "dos/path.h"
#include "files/listing.h"
#include "files/validate_area.h"

namespace orv::check {

// Empty both when the path does not resolve and when stat fails, so a caller sees either case as a
// file that is not there.
std::optional<struct timespec> modified_at(std::string_view path) {
  std::optional<std::string> p = dos::resolve(path);
  struct stat st {};
  if (!p || ::stat(p->c_str(), &st) != 0) return std::nullopt;
  return st.st_mtim;
}

// Nanoseconds count only when the seconds are equal, and equal times are not older.
bool older_than(const struct timespec& a, const struct timespec& b) {
  return a.tv_sec < b.tv_sec || (a.tv_sec == b.tv_sec && a.tv_nsec < b.tv_nsec);
}

// Returns a record for every entry it checks, found or not; the caller filters on the flag.
// Entries whose `kept` is not empty get no record.
std::vector<GoneEntry> gone_entries(std::string_view listing, const DirTable& table) {
  // As validation matches: an entry takes the first file not yet taken whose name begins
  // its name field; one that finds none is gone.
  std::map<std::string, int, std::less<>> left;
  // The longest file name bounds the prefixes tried below, since no longer prefix could match.
  size_t longest = 0;
  for (const DirRow& r : table.rows) {
    ++left[r.name];
    longest = std::max(longest, r.name.size());
  }
  std::vector<GoneEntry> out;
  for (const NumberedLine& l : numbered_lines(listing)) {
    if (line_kind(l.text) != LineKind::Entry) continue;
    fbbs_entry e = parse_entry_line(l.text);
    if (!e.kept.empty()) continue;
    bool found = false;
    // The name field may run on past the file name, so its prefixes are tried from the shortest
    // up. For the field "A.ZIP   " and a file A.ZIP, lengths 1 to 4 miss and 5 matches.
    for (size_t len = 1; len <= std::min(longest, e.name.size()) && !found; ++len) {
      auto it = left.find(std::string_view(e.name).substr(0, len));
      if (it != left.end() && it->second > 0) {
        // A file answers for one entry only: of two entries naming the same single file, the
        // second is recorded as not found.
        --it->second;
        found = true;
      }
    }
    const std::string name(dos::trim(e.name));
    // The trimmed name serves the report and the 8.3 test; the matching above used the field as it
    // stands.
    out.push_back({l.number, name, e.flag == '*', found, dos::is_dos_name(name)});
  }
  return out;
}

namespace {

// Names in the area's directory that DOS cannot show (validation passes over them).
std::vector<std::string> long_names(std::string_view dir) {
  std::vector<std::string> out;
  std::optional<std::string> linux_dir = dos::resolve(dir);
  if (!linux_dir) return out;
  std::error_code ec;
  // With the error code given, a directory that cannot be opened gives no entries instead of
  // throwing.
  for (const auto& entry : std::filesystem::directory_iterator(*linux_dir, ec)) {
    std::string name = entry.path().filename().string();
    // Dot files, subdirectories and other things that are not regular files are not reported.
    if (name.empty() || name[0] == '.' || !entry.is_regular_file(ec)) continue;
    if (!dos::is_dos_name(name)) out.push_back(std::move(name));
  }
  // A directory is listed in no set order; sorting gives the findings a stable one.
  std::sort(out.begin(), out.end());
  return out;
}

// An unmapped drive or a missing directory ends the check at once, as the later findings would all
// follow from it. A missing FILES.BBS does not: the file names are still looked at.
void check_area(const BoardPlaces& at, int line, const std::string& dir,
                std::vector<Finding>& out) {
  if (on_unmapped_drive(dir)) {
    out.push_back({Severity::Error, "drive-not-mapped", at.gtdir, line, -1,
                   "the area directory " + dir + " is on a drive ORVDRIVES does not map",
                   "map its drive in ORVDRIVES"});
    return;
  }
  const DirTable table = scan_area(dir);
  if (!table.dir_found) {
    out.push_back({Severity::Error, "area-no-dir", at.gtdir, line, -1,
                   "the area directory " + dir + " does not exist",
                   "make it, or remove the area's line"});
    return;
  }
  const std::string bbs = dos::join(dir, "FILES.BBS"), cbs = dos::join(dir, "FILES.CBS");
  std::string listing;
  if (!dos::read_all(bbs, listing)) {
    out.push_back({Severity::Error, "area-no-listing", at.gtdir, line, -1,
                   dir + " has no FILES.BBS", "validate the area (Files, Validate)"});
  } else {
    // At most one finding for an entry: a name that is not 8.3 is reported as that, not as gone as
    // well. An entry marked offline may lack its file without a warning.
    for (const GoneEntry& g : gone_entries(listing, table)) {
      if (!g.dos_name)
        out.push_back({Severity::Error, "entry-not-8.3", bbs, g.line, -1,
                       "the entry " + g.name + " is no 8.3 name, so it names no file",
                       "correct the name in the listing"});
      else if (!g.present && !g.offline)
        out.push_back({Severity::Warning, "entry-gone", bbs, g.line, -1,
                       g.name + " is gone but not marked offline",
                       "mark it offline (or validate the area)", true});
    }
    // A missing colour copy is always reported, an existing one only when strictly older, so two
    // files with the same time count as in step.
    std::optional<struct timespec> bbs_time = modified_at(bbs), cbs_time = modified_at(cbs);
    if (!cbs_time || (bbs_time && older_than(*cbs_time, *bbs_time)))
      out.push_back({Severity::Warning, "cbs-out-of-step", cbs, 0, -1,
                     cbs_time ? "FILES.CBS is older than FILES.BBS" : "FILES.CBS is missing",
                     "colourise the area (Files, Colourise)", true});
  }
  // The scan counted the names it passed over; only then are they looked for by name.
  if (table.skipped > 0)
    for (const std::string& name : long_names(dir))
      out.push_back({Severity::Warning, "file-not-8.3", dos::join(dir, name), 0, -1,
                     "the name is no 8.3 name: callers and validation do not see the file",
                     "rename it to an 8.3 name"});
}

// Bulletins in a list: the SUBJECT lines of their headings, colour sequences left out.
int bulletin_count(std::string_view bytes) {
  // Colour sequences are stripped from each line first, so one test serves the plain list and its
  // twin.
  int n = 0;
  for (const NumberedLine& l : numbered_lines(bytes)) {
    std::string plain;
    for (size_t i = 0; i < l.text.size(); ++i) {
      if (l.text[i] == '\x1b' && i + 1 < l.text.size() && l.text[i + 1] == '[') {
        // Looks for the letter that ends the sequence, starting after the bracket. In
        // "\x1b[1;33mHi" it is the m at index 6; the loop's own step then goes on to the H.
        size_t end = l.text.find_first_of("ABCDEFGHJKSTfmnsulh", i + 2);
        // A sequence that never ends drops the rest of the line, but the text before it is still
        // tested.
        if (end == std::string_view::npos) break;
        i = end;
        continue;
      }
      plain += l.text[i];
    }
    if (plain.starts_with("   SUBJECT: ")) ++n;
  }
  return n;
}

}  // namespace

// The two halves are independent: when GTDIR.BBS cannot be read, that is reported and the bulletin
// lists are still compared. Findings are added to `out`, which is not cleared.
void check_file_areas(const BoardPlaces& at, std::vector<Finding>& out) {
  std::string bytes;
  if (!dos::read_all(at.gtdir, bytes)) {
    out.push_back({Severity::Error, "no-gtdir", at.gtdir, 0, -1, "GTDIR.BBS cannot be read",
                   "give the board its list of file areas"});
  } else {
    std::string dir, name;
    std::set<std::string> seen;  // an area listed twice is checked once
    // The set holds upper-case names, so C:\Files and C:\FILES count as one area, reported under
    // the line where it first stands.
    for (const NumberedLine& l : numbered_lines(bytes))
      if (parse_area_line(l.text, dir, name) && seen.insert(dos::ascii_upper(dir)).second)
        check_area(at, l.number, dir, out);
  }
  std::string plain, colour;
  // When either list cannot be read, nothing is reported here. Only the numbers are compared: 3
  // against 2 gives a warning, while equal counts of different bulletins pass.
  if (dos::read_all(at.bullet_bbs, plain) && dos::read_all(at.bullet_cbs, colour)) {
    const int p = bulletin_count(plain), c = bulletin_count(colour);
    if (p != c)
      out.push_back({Severity::Warning, "bulletin-twin-count", at.bullet_cbs, 0, -1,
                     "GTBULLET.BBS holds " + std::to_string(p) + " bulletins, its colour twin " +
                         std::to_string(c),
                     "bring the two in step (Bulletins, Edit and ANSI Edit)"});
  }
}

}  // namespace orv::check
