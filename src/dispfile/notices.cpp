// Notices and questions of the screen-file commands.
#include "dispfile/notices.h"

#include <cerrno>
#include <cstring>

#include "dispfile/drive_map_guard.h"
#include "dos/backup.h"
#include "dos/change_set.h"
#include "dos/fileops.h"
#include "kit/input.h"
#include "kit/session.h"
#include "main/dialogs.h"
#include "main/exit.h"
#include "main/paths.h"

namespace orv {
namespace {

kit::Window open_or_die(const kit::WindowSpec& spec) {
  kit::Window w = kit::Window::open(spec, add_shadow);
  if (!w) error_exit(exit_code::Kit);
  return w;
}

bool is_file(std::string_view path) { return dos::exists(path) && !dos::is_directory(path); }

}  // namespace

void delete_file_asked(std::string_view path) {
  if (!is_file(path)) {
    missing_file(path);
    return;
  }
  const HostPaths& h = host_paths();
  if (!within_drive_map(path, {h.GTPath, h.CbsBbs, h.DDbase})) {
    error_msg("\n <%.150s>\n lies outside the mapped drives: not deleted",
              std::string(path).c_str());
    return;
  }
  // The deleted file is kept in the backup directory first, as a rewritten one is.
  const bool kept = dos::backup_policy().enabled;
  if (ask("\n Delete <" + path_for_question(path, kept ? 36 : 64) + ">" +
          (kept ? " (ORV restore undoes it)" : "")) != 'Y')
    return;
  // With both twins of a command, one change: the removal is made when the command's is.
  dos::ChangeSet change;
  if (dos::ReplaceResult r = change.stage_removal(path); !r) {
    error_msg("\n <%.150s> could not be deleted:\n %s", std::string(path).c_str(),
              r.error().c_str());
    return;
  }
  show_failed_change(change.commit());
}

bool create_asked(std::string_view path) {
  return ask("\n File <" + path_for_question(path, 40) + ">\n does not exist ... Create") == 'Y';
}

bool correct_default_yes(int srow, bool esc_is_no) {
  kit::Window w = open_or_die({srow, 44, srow + 4, 77, kit::Border::Single, 0x3F, 0x3F});
  return close_yes_no(w, "\n Is this information correct", 'Y', esc_is_no) == 'Y';
}

}  // namespace orv
