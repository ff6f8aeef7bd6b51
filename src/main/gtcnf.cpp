// GT.CNF: BB and DD entries; GTPATH and the host locations at start-up.
#include "main/gtcnf.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

#include "dos/ascii.h"
#include "dos/change_set.h"
#include "dos/fileops.h"
#include "dos/path.h"
#include "dos/textfile.h"
#include "main/board_lock.h"
#include "main/echoday.h"
#include "main/exit.h"
#include "main/glob.h"
#include "main/paths.h"

namespace orv {

bool split_setting_line(std::string_view piece, std::string& key, std::string& value) {
  // The line ends at a NUL byte, as any C string does: nothing behind it reaches a setting.
  piece = piece.substr(0, piece.find('\0'));
  size_t start = piece.find_first_not_of('=');
  if (start == std::string_view::npos) return false;
  size_t eq = piece.find('=', start);
  if (eq == std::string_view::npos) return false;
  key.assign(piece.substr(start, eq - start));
  std::string_view rest = piece.substr(eq + 1);
  // The value runs to the line feed; a value that is only line feeds is no value.
  size_t vstart = rest.find_first_not_of('\n');
  if (vstart == std::string_view::npos) return false;
  rest = rest.substr(vstart);
  value.assign(rest.substr(0, rest.find('\n')));
  return true;
}

std::optional<GtCnf> read_gt_cnf(std::string_view path) {
  dos::TextReader in(path);
  if (!in.is_open()) return std::nullopt;
  GtCnf cnf;
  std::string key, value;
  while (auto piece = in.read_piece(128)) {
    if (!split_setting_line(*piece, key, value)) continue;
    std::string_view k(key);
    if (k.substr(0, 2) == "BB")
      cnf.bb = cut_to(dos::trim_left(value), 65);
    else if (k.substr(0, 2) == "DD")
      cnf.dd = cut_to(dos::trim_left(value), 65);
  }
  return cnf;
}

std::string init_host_locations() {
  const char* gt = std::getenv("GTPATH");
  if (!gt) error_exit(exit_code::NoGtPath);
  HostPaths& paths = host_paths();
  paths = make_host_paths(gt, {}, settings());  // GT_cnf names the file should it fail
  // A map that cannot be read is the wrong map: no host file is looked for through it.
  std::optional<GtCnf> cnf;
  if (dos::drive_map_problems().empty()) cnf = read_gt_cnf(paths.GT_cnf);
  if (!cnf) error_exit(exit_code::NoGtCnf);
  paths = make_host_paths(gt, *cnf, settings());
  EDayStrt = std::to_string(get_echo_day());
  init_board_lock();
  // A change that a crash interrupted is completed or taken back before any table is read.
  return dos::recover_journal();
}

std::string gt_cnf_failure(const std::string& gt_cnf) {
  const std::vector<std::string>& problems = dos::drive_map_problems();
  if (!problems.empty()) {
    std::string text = "The drive map ORVDRIVES cannot be read:";
    for (const std::string& p : problems) text += "\n  " + p;
    return text;
  }
  std::optional<std::string> linux_path = dos::resolve(gt_cnf);
  if (!linux_path) {
    dos::PathParts parts = dos::split_path(gt_cnf);
    if (parts.drive.empty()) return "No drive of the drive map ORVDRIVES is current";
    return "Drive " + parts.drive + " is not in the drive map ORVDRIVES";
  }
  const dos::UniqueFd fd = dos::open_regular(*linux_path, O_RDONLY);
  const std::string why = !fd ? dos::file_error_text(errno) : "it cannot be read";
  return "Tried " + *linux_path + ": " + why;
}

}  // namespace orv
