// The board check's batch command and menu entry over the check module.
#include "app/board_check_command.h"

#include <ctime>

#include "app/batch.h"
#include "app/batch_args.h"
#include "app/batch_report.h"
#include "bull/bull_files.h"
#include "check/board_check.h"
#include "check/board_fix.h"
#include "check/check_screen.h"
#include "dos/ascii.h"
#include "dos/cp437.h"
#include "dos/path.h"
#include "files/colourise.h"
#include "genrl/config.h"
#include "main/paths.h"
#include "main/settings.h"
#include "main/text_diff.h"
#include "net/gconsol_commands.h"
#include "net/netmail.h"

namespace orv {

// Collects the host's paths and the settings into one BoardPlaces value and hands it to the check
// module, for a batch command or a screen. Both entries build that value afresh when called, so
// they work with the paths and settings of that moment. The batch command checks first, repairs on
// request, then prints the findings that remain, and those decide its status.
check::BoardPlaces board_places() {
  const HostPaths& h = host_paths();
  check::BoardPlaces at;
  at.GTPath = h.GTPath;
  at.CbsBbs = h.CbsBbs;
  at.DDbase = h.DDbase;
  at.bb_entry = h.cnf.bb;
  at.Rpath = h.Rpath;
  at.Cpath = h.Cpath;
  at.Dpath = h.Dpath;
  at.Ipath = h.Ipath;
  at.Opath = h.Opath;
  at.Wpath = h.Wpath;
  at.Mpath = h.Mpath;
  at.gtdir = host_file("GTDIR.BBS");
  at.gconsol = dos::ascii_upper(gconsol_path());  // as the DOS view names it
  at.user_ctl = dos::join(h.GTPath, "USER.CTL");
  at.orv_cnf = config_file();
  at.gmgq = gmgq_path();
  if (std::optional<BullPaths> b = find_bulletin_list(h.GTPath, h.CbsBbs)) {
    at.bullet_bbs = b->bbs;
    at.bullet_cbs = b->cbs;
  }
  for (const KeyRow& row : ORV) at.known_keys.emplace_back(row.key);
  at.colours = colour_set_from_settings();
  at.acc_lvl = settings().DefAccLvl;
  at.now = std::time(nullptr);
  return at;
}

int check_command(const BatchArgs& a, std::FILE* out, std::FILE* err) {
  const check::BoardPlaces at = board_places();
  const bool json = a.choice("format", 0) == 1;
  std::vector<check::Finding> findings = check::check_board(at);
  if (a.option("fix")) {
    std::vector<dos::PendingChange> changes;
    std::optional<check::FixResult> fixed;
    if (a.dry_run) {
      // The preview must stand while fix_board runs, and its changes are copied out before the
      // block ends and destroys it.
      dos::ReplacePreview preview;
      fixed = check::fix_board(at, findings);
      changes = preview.differing();
    } else {
      fixed = check::fix_board(at, findings);
    }
    // Both branches have filled the optional, so this tests the repair's own result inside it.
    if (!*fixed) {
      print_error(err, "check: " + fixed->error().text);
      return batch_status::SomeFailed;
    }
    if (a.dry_run) {
      check::readable_changes(at, changes);
      std::fputs(dos::cp437_to_utf8(diff_of_changes(changes)).c_str(), out);
      // Nothing was mended, so a second check would repeat every finding. Dropping the fixable
      // ones gives what a real run should leave: of two fixable findings and one other, one is
      // reported.
      std::vector<check::Finding> left;
      for (check::Finding& f : findings)
        if (!f.fixable) left.push_back(std::move(f));
      findings = std::move(left);
    } else {
      if (!a.quiet && !json)
        for (const std::string& path : (*fixed)->written)
          std::fprintf(out, "%s: mended\n", dos::cp437_to_utf8(path).c_str());
      // Checks again instead of trusting the repair, so a finding it did not cure is still
      // reported.
      findings = check::check_board(at);
    }
  }
  if (json) {
    std::fputs(check::findings_json(findings).c_str(), out);
  } else {
    for (const check::Finding& f : findings)
      std::fprintf(out, "%s\n", dos::cp437_to_utf8(check::finding_line(f)).c_str());
  }
  // Output is buffered, so a full disk may show only here; a clean board whose report was lost
  // still fails.
  if (std::fflush(out) != 0) return batch_status::SomeFailed;
  return findings.empty() ? batch_status::Done : batch_status::SomeFailed;
}

void check_board_entry() { check::check_board_screen(board_places()); }

}  // namespace orv
