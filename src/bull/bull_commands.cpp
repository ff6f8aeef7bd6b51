// The Bulletins commands that choose a file: Delete, Colourise, View, Edit, ANSI Edit.
#include "bull/bull_files.h"
#include "bull/bull_menu.h"
#include "dispfile/get_select.h"
#include "dispfile/notices.h"
#include "dispfile/select_path.h"
#include "dispfile/twin.h"
#include "dispfile/view_edit.h"
#include "dos/ascii.h"
#include "dos/backup.h"
#include "dos/change_set.h"
#include "dos/fileops.h"
#include "dos/path.h"
#include "main/dialogs.h"
#include "main/settings.h"

namespace orv {
namespace {

// Runs `each` on the chosen path, or, when message areas were chosen, on the file of that
// name in every chosen area in the order chosen.
void for_each_chosen(bool all_areas, void (*each)(std::string_view)) {
  const std::optional<FileChoice> chosen = get_select(bulletin_list(), "bbs", all_areas);
  if (!chosen) return;
  if (chosen->areas.empty()) {
    each(chosen->path);
    return;
  }
  const std::string& path = chosen->path;
  const size_t sep = path.find_last_of("\\/");
  const std::string name = sep == std::string::npos ? path : path.substr(sep + 1);
  for (const std::string& dir : chosen->areas) each(dos::join(dos::trim(dir), name));
}

// Whether to replace a colour file that is there: its own colours, boxes and screen codes
// give way to the flat bulletin colours, which the question says, with how to get it back.
char ask_replace_twin(const std::string& twin) {
  kit::Window w = open_question({2, 3, 8, 76, kit::Border::Single, 0x3F, 0x3F});
  w.puts("\n Its own colours, boxes and screen codes are lost: every line gets");
  if (dos::backup_policy().enabled)
    w.puts("\n the bulletin colours. A backup copy keeps the file as it is now");
  else
    w.puts("\n the bulletin colours. Backups are off (ORVBACKUP=off): it cannot");
  w.puts(dos::backup_policy().enabled ? "\n (ORV restore puts it back)." : "\n be restored.");
  return close_yes_no(w, "\n Replace <" + path_for_question(twin, 56) + ">", 'N');
}

}  // namespace

const std::vector<std::string>& bulletin_list() {
  static const std::vector<std::string> list = {std::string(kFilePicker),
                                                std::string(kEnterPath),
                                                "X",
                                                "bulletX",
                                                "MbulletX",
                                                "gtbullet",
                                                "gtwelcom",
                                                "gtsysid"};
  return list;
}

BullColours bull_colours_from_settings() {
  // Filled by position: the order must follow the fields of BullColours, which are outline,
  // subject, date, time, text, heading.
  const Settings& s = settings();
  return {bull_sequence(s.CBB), bull_sequence(s.CBS), bull_sequence(s.CBD),
          bull_sequence(s.CBT), bull_sequence(s.CBX), bull_sequence(s.CBH)};
}

void do_del_bull(std::string_view path) {
  // The bulletin and its colour twin go as one change.
  dos::ChangeSet change;
  delete_file_asked(path);
  delete_file_asked(cbs_twin(path));
  show_failed_change(change.commit());
}

void del_bull() { for_each_chosen(true, do_del_bull); }

void do_colour_bull(std::string_view path) {
  if (!dos::exists(path) || dos::is_directory(path)) {
    missing_file(path);
    return;
  }
  const std::string twin = new_file_path(cbs_twin(path));
  if (dos::exists(twin) && ask_replace_twin(twin) != 'Y') {
    say_done(path_for_question(twin, 50) + " left as it was");
    return;
  }
  BullWriteResult r = colour_bulletin_file(path, twin, bull_colours_from_settings());
  if (!r) {
    error_msg("\n %.60s was left as it was:\n %.150s", twin.c_str(), r.error.c_str());
    return;
  }
  const std::string shown = path_for_question(twin, 44);
  say_done(r.changed ? shown + " written: " + std::to_string(r.lines) + " line" +
                           (r.lines == 1 ? "" : "s")
                     : shown + " held that already: nothing changed");
}

void colour_bull() { for_each_chosen(false, do_colour_bull); }

void view_bull() { view_file(get_select(bulletin_list(), "bbs")); }

void edit_bull() { edit_chosen(bulletin_list(), "bbs", settings().EditPath); }
void ansi_edit_bull() { edit_chosen(bulletin_list(), "cbs", settings().AnsiiEdit); }

}  // namespace orv
