// The repairs of the board check with one safe answer, staged together and put in place as
// one change.
#include "check/board_fix.h"

#include <map>
#include <set>

#include "check/area_files.h"
#include "check/table_text.h"
#include "dos/ascii.h"
#include "dos/fileops.h"
#include "dos/path.h"
#include "dos/replace.h"
#include "dos/textfile.h"
#include "files/colour.h"
#include "net/echo_tables.h"
#include "net/gconsol.h"
#include "net/section_file.h"
#include "net/table_lines.h"

namespace orv::check {
namespace {

constexpr std::string_view kListingName = "\\FILES.BBS", kColourName = "\\FILES.CBS";

// The area directory of a FILES.BBS or FILES.CBS path the check named.
std::string area_of(std::string_view path, std::string_view name) {
  return std::string(path.substr(0, path.size() - name.size()));
}

// The listing with column 42 of each of `lines` (from 1) set to the offline mark, every other
// byte as it was.
std::string mark_offline(std::string_view bytes, const std::set<int>& lines) {
  constexpr size_t kFlagColumn = 41;  // column 42, from 0
  std::string out;
  out.reserve(bytes.size() + lines.size());
  size_t pos = 0;
  int n = 0;
  const size_t stop = std::min(bytes.find(dos::kCtrlZ), bytes.size());
  while (pos < stop) {
    size_t nl = bytes.find('\n', pos);
    size_t end = nl == std::string_view::npos || nl > stop ? stop : nl;
    size_t text_end =
        end > pos && end < bytes.size() && bytes[end] == '\n' && bytes[end - 1] == '\r' ? end - 1
                                                                                        : end;
    std::string line(bytes.substr(pos, text_end - pos));
    if (lines.count(++n)) {
      if (line.size() <= kFlagColumn) line.resize(kFlagColumn + 1, ' ');
      line[kFlagColumn] = '*';
    }
    out += line;
    out += bytes.substr(text_end, end - text_end);  // a CR before the LF
    if (end == stop) break;
    out += '\n';
    pos = end + 1;
  }
  out += bytes.substr(stop);  // the end mark and what DOS never reads after it
  return out;
}

// The text with `lines` appended, each ended by CR LF; a last line without its end gets
// one first, and a Ctrl-Z end mark stays at the end.
std::string append_lines(std::string_view bytes, const std::vector<std::string>& lines) {
  const size_t stop = std::min(bytes.find(dos::kCtrlZ), bytes.size());
  std::string out(bytes.substr(0, stop));
  if (!out.empty() && out.back() != '\n') out += "\r\n";
  for (const std::string& l : lines) dos::append_crlf(out, l + "\n");
  if (stop < bytes.size()) out += dos::kCtrlZ;
  return out;
}

struct Staging {
  std::vector<std::string> written;
  std::optional<FixError> failed;
  void put(const std::string& target, std::string_view bytes) {
    if (failed) return;
    dos::ReplaceResult r = dos::replace_file_bytes(target, bytes);
    if (!r) {
      failed = FixError{r.error().empty() ? "cannot write " + target : r.error()};
      return;
    }
    written.push_back(target);
  }
};

void fix_gconsol(const BoardPlaces& at, Staging& s) {
  std::string bytes, distrib;
  if (!dos::read_all(at.gconsol, bytes)) return;
  if (!dos::read_all(at.Dpath, distrib)) distrib.clear();
  const DistributedEchoes distributed(section_lines(distrib, kDistributionSection));
  std::vector<GconsolRecord> kept;
  for (const GconsolRecord& r : parse_gconsol(bytes))
    if (!tidy_drops(r, distributed)) kept.push_back(r);
  s.put(at.gconsol, gconsol_bytes(kept));
}

void fix_gtmdir(const BoardPlaces& at, const std::set<int>& distrib_lines, Staging& s) {
  std::string distrib, gtmdir;
  if (!dos::read_all(at.Dpath, distrib) || !dos::read_all(at.Mpath, gtmdir)) return;
  std::vector<std::string> add;
  std::set<std::string> dirs;
  for (const NumberedLine& l : numbered_lines(distrib)) {
    if (!distrib_lines.count(l.number)) continue;
    std::optional<DistributionFields> f = distribution_fields(l.text);
    if (!f || !dirs.insert(dos::ascii_upper(f->dir)).second) continue;
    std::string desc = f->text;
    for (char& c : desc)
      if (c == '_') c = ' ';  // the distribution text has underscores for blanks
    add.push_back(gtmdir_line(dos::trim(at.acc_lvl), f->dir, desc));
  }
  if (!add.empty()) s.put(at.Mpath, append_lines(gtmdir, add));
}

}  // namespace

FixResult fix_board(const BoardPlaces& at, const std::vector<Finding>& findings) {
  bool gconsol = false;
  std::set<int> gtmdir_lines;
  // Per area directory: the listing lines to mark offline, and whether to colourise.
  std::map<std::string, std::set<int>> offline;
  std::set<std::string> colour;
  int mended = 0;
  for (const Finding& f : findings) {
    if (!f.fixable) continue;
    ++mended;
    if (f.kind == "gconsol-tidy" || f.kind == "gconsol-short-tail") {
      gconsol = true;
    } else if (f.kind == "echo-no-gtmdir") {
      gtmdir_lines.insert(f.line);
    } else if (f.kind == "entry-gone") {
      const std::string dir = area_of(f.file, kListingName);
      offline[dir].insert(f.line);
      colour.insert(dir);  // the colour copy follows the listing
    } else if (f.kind == "cbs-out-of-step") {
      colour.insert(area_of(f.file, kColourName));
    } else {
      --mended;
    }
  }

  dos::ChangeSet change;
  Staging s;
  if (gconsol) fix_gconsol(at, s);
  if (!gtmdir_lines.empty()) fix_gtmdir(at, gtmdir_lines, s);
  for (const std::string& dir : colour) {
    const std::string bbs = dos::join(dir, "FILES.BBS");
    std::string listing;
    if (!dos::read_all(bbs, listing)) continue;
    // The listing first, so that its colour copy is written after it.
    if (auto it = offline.find(dir); it != offline.end()) {
      // Only lines whose file is still gone: the listing may have changed since the check.
      std::set<int> lines;
      for (const GoneEntry& g : gone_entries(listing, scan_area(dir)))
        if (it->second.count(g.line) && !g.present && !g.offline && g.dos_name)
          lines.insert(g.line);
      if (!lines.empty()) {
        listing = mark_offline(listing, lines);
        s.put(bbs, listing);
      }
    }
    s.put(dos::join(dir, "FILES.CBS"), colourise_text(listing, at.colours));
  }
  if (s.failed) return dos::Failed{*s.failed};
  dos::ChangeOutcome outcome = change.commit();
  if (!outcome.ok())
    return dos::Failed{FixError{outcome.error + " (" + outcome.state_text() + ")", outcome.state}};
  return BoardFixed{std::move(s.written), mended};
}

void readable_changes(const BoardPlaces& at, std::vector<dos::PendingChange>& changes) {
  for (dos::PendingChange& c : changes)
    if (c.target == at.gconsol) {
      if (c.before) c.before = gconsol_edit_text(parse_gconsol(*c.before));
      c.after = gconsol_edit_text(parse_gconsol(c.after));
    }
}

}  // namespace orv::check
