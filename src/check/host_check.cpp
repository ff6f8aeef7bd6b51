// The host's places and ORV's own files: GT.CNF's BB and DD directories, the drive map,
// the keys of ORV.CNF and a GM/GQ request batch left waiting.
#include "check/area_files.h"
#include "check/board_check.h"
#include "check/table_text.h"
#include "dos/ascii.h"
#include "dos/fileops.h"
#include "dos/path.h"

namespace orv::check {

namespace {

// Gives at most one finding for a directory. The drive is tested first, so that an unmapped one is
// reported as such and not as a missing directory.
void host_directory(std::string_view gtcnf, std::string_view entry, std::string_view dir,
                    std::vector<Finding>& out) {
  const std::string what = "the " + std::string(entry) + " directory " + std::string(dir);
  if (on_unmapped_drive(dir))
    out.push_back({Severity::Error, "drive-not-mapped", std::string(gtcnf), 0, -1,
                   what + " is on a drive ORVDRIVES does not map", "map its drive in ORVDRIVES"});
  else if (!dos::is_directory(dir))
    out.push_back({Severity::Error, "host-dir-missing", std::string(gtcnf), 0, -1,
                   what + " does not exist", "make it, or correct its entry in GT.CNF"});
}

void settings_keys(const BoardPlaces& at, std::vector<Finding>& out) {
  std::string bytes;
  if (at.orv_cnf.empty() || !dos::read_all(at.orv_cnf, bytes)) return;
  for (const NumberedLine& l : numbered_lines(bytes)) {
    // Only the text before a NUL byte counts; a line without one is taken whole, since find then
    // returns npos.
    std::string_view line = l.text.substr(0, l.text.find('\0'));
    // Leading equals signs are passed over, and the key runs to the next one: "==KEY=1" gives KEY.
    // A line of nothing but equals signs holds no key and is skipped.
    const size_t start = line.find_first_not_of('=');
    if (start == std::string_view::npos) continue;
    const size_t eq = line.find('=', start);
    if (eq == std::string_view::npos) continue;  // no setting: the reader passes over it
    const std::string_view key = line.substr(start, eq - start);
    bool known = false;
    // A known key need only be the beginning of the key found, so one followed by blanks before
    // its equals sign is accepted. With an empty table every setting would be reported.
    for (const std::string& k : at.known_keys) known = known || key.starts_with(k);
    if (!known)
      out.push_back({Severity::Warning, "settings-unknown-key", at.orv_cnf, l.number, -1,
                     "the key " + std::string(key) + " is no setting of this program",
                     "remove the line, unless a newer copy of the program wrote it"});
  }
}

}  // namespace

void check_host(const BoardPlaces& at, std::vector<Finding>& out) {
  const std::string gtcnf = dos::join(at.GTPath, "GT.CNF");
  if (!at.bb_entry.empty()) host_directory(gtcnf, "BB", at.bb_entry, out);
  if (!at.DDbase.empty()) host_directory(gtcnf, "DD", at.DDbase, out);
  // The finding names ORV.CNF as its file, not GCONSOL.CTL. A path without a drive letter and
  // colon passes this test.
  if (!at.gconsol.empty() && on_unmapped_drive(at.gconsol))
    out.push_back({Severity::Error, "drive-not-mapped", at.orv_cnf, 0, -1,
                   "the mail drive of " + at.gconsol + " is not mapped by ORVDRIVES",
                   "map the mail drive in ORVDRIVES"});
  for (const std::string& problem : dos::drive_map_problems())
    out.push_back({Severity::Error, "drive-map", "ORVDRIVES", 0, -1, problem, "correct ORVDRIVES"});
  settings_keys(at, out);
  // A batch that cannot be seen gives no time and so no finding. The age counts from at.now, not
  // from the clock, which lets tests fix it. It must exceed 86400 seconds, one day, and is told in
  // whole days: 200000 seconds are reported as 2.
  if (std::optional<struct timespec> t = modified_at(at.gmgq); t && at.now - t->tv_sec > 86400)
    out.push_back({Severity::Warning, "requests-waiting", at.gmgq, 0, -1,
                   "GM/GQ requests have waited for more than a day (" +
                       std::to_string((at.now - t->tv_sec) / 86400) + " days)",
                   "send them: ORV send-requests"});
}

}  // namespace orv::check
