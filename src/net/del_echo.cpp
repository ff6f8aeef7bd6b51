// Delete echo and do_delete.
#include <cstdio>
#include <vector>

#include "dos/ascii.h"
#include "dos/backup.h"
#include "dos/change_set.h"
#include "dos/fileops.h"
#include "dos/path.h"
#include "help/categories.h"
#include "kit/form.h"
#include "kit/session.h"
#include "main/dialogs.h"
#include "main/echoday.h"
#include "main/exit.h"
#include "main/glob.h"
#include "main/paths.h"
#include "main/settings.h"
#include "main/validators.h"
#include "net/echo_commands.h"
#include "net/echo_preview.h"
#include "net/gconsol_commands.h"
#include "net/netmail.h"
#include "net/pick_echodist.h"
#include "net/section_ui.h"
#include "net/table_lines.h"

namespace orv {
namespace {

// The delete form: true with EchoRef set when it was confirmed (`preview` when P answered).
bool delete_form(bool& preview) {
  EchoFormValues& v = echo_form();
  DataDialog d(8, 7, 11, 73, "[ Delete Echo Data ]", 53);
  kit::Window& w = d.window();
  w.print_at(0, 1, dialog_attr::Heading, "Echo Details:");
  w.print_at(1, 3, dialog_attr::Label, "Echo Reference:");
  kit::Form form(w, dialog_attr::Field, dialog_attr::Edit);
  form.add({1, 23, &v.EchoRef, "*******", kit::Conversion::Upper, 1,
            [](const std::string& t) { return blank_fld(t) ? 1 : check_echo_ref(t); },
            help::EchoRef});
  preview = false;
  kit::FormResult r = form.read_confirmed([&] { return info_correct_or_preview(preview); });
  d.close();
  v.EchoRef = std::string(dos::trim_right(v.EchoRef));
  if (r == kit::FormResult::Failure) error_exit(exit_code::Kit);
  return r == kit::FormResult::Accepted;
}

}  // namespace

// One instance for the whole run, handed out by reference: what the delete form or its picker
// stores here is also what the add form finds.
EchoFormValues& echo_form() {
  static EchoFormValues values;
  return values;
}

EchoTablePaths echo_table_paths() {
  const HostPaths& h = host_paths();
  EchoTablePaths at{
      h.Rpath, h.Dpath, h.Cpath, h.Ipath, h.Opath, h.Wpath, h.Mpath, "", settings().MailDrive};
  const std::string mmr = dos::join(dos::join(h.GTPath, "mm"), "gtmdir.bbs");
  if (dos::exists(mmr)) at.mmr_gtmdir = mmr;
  return at;
}

int check_echo_ref(const std::string& text) {
  if (is_echo_ref(dos::trim_right(text))) return 0;
  error_msg("\n Echo Reference must be E##/###");
  return 1;
}

bool do_delete(std::string_view echoref, const KeptByUpdate* update) {
  const std::string ref(echoref);
  if (auto four = bag_file_day(settings().MailDrive, ref))
    EDayStrt = std::to_string(day_from_bag(*four, get_echo_day()));

  const EchoTablePaths at = echo_table_paths();
  // Every table the removal rewrites is checked first: a refusal part way would leave the
  // routing line gone, and with it the hub a second try needs.
  const std::string keep_hub = update ? update->hub : std::string();
  if (refusals_shown(removal_refusals(at, ref, keep_hub))) return false;
  kit::Window w = kit::Window::open({6, 33, 10, 77, kit::Border::Single, 0x6F, 0x6F}, add_shadow);
  if (!w) error_exit(exit_code::Kit);
  w.puts("\n Updating Files - Please Wait ...");
  kit::Session::current().refresh();
  // The tables and the GQ request are one change; inside an update, part of the update's.
  dos::ChangeSet change;
  EchoRemoval r = remove_echo_entries(
      at, ref,
      [&](std::string_view t) {
        w.puts(t);
        kit::Session::current().refresh();
      },
      keep_hub);
  if (show_failed_update(w, r)) return false;
  say_notes(r);
  if (r.hub && *r.hub != keep_hub) queue_gq(*r.hub, ref);
  if (show_failed_change(change.commit())) return false;

  const std::string dir = r.dir.value_or("");
  const bool kept = update && (!update->ask_dir || dos::iequal(dir, update->dir));
  if (kept || dir.size() < 2 || dir[1] != ':' || dos::iequal(dir, "SKIP")) return true;
  // A directory another area or the host uses is never offered: its messages or files are
  // not the echo's. The echo's own GTMDIR lines are gone by now.
  const HostPaths& h = host_paths();
  std::vector<DirUser> users = area_dir_users(at.gtmdir, "message area");
  if (!at.mmr_gtmdir.empty())
    for (DirUser& u : area_dir_users(at.mmr_gtmdir, "MMR's message area"))
      users.push_back(std::move(u));
  for (DirUser& u : area_dir_users(host_file("gtdir.bbs"), "file area"))
    users.push_back(std::move(u));
  for (const std::string& d : {h.GTPath, h.CbsBbs, h.DDbase}) users.push_back({d, "the host"});
  if (std::string refusal = dir_delete_refusal(dir, users); !refusal.empty()) {
    TablesOutcome stays;
    stays.notes.push_back("The directory stays: " + refusal);
    say_notes(stays);
    return true;
  }
  // The question holds at most 75 characters: a long directory shows its end.
  // Its files are kept in the backup directory first (when backups are on).
  const std::string question = dos::backup_policy().enabled
                                   ? "\n Delete associated directory (ORV restore undoes it)\n "
                                   : "\n Delete associated directory\n ";
  if (ask(question + path_for_question(dir, 75 - question.size())) == 'Y') {
    std::string error;
    w.puts("\n Removing Directory ...");
    kit::Session::current().refresh();
    if (!remove_echo_dir(dir, error))
      error_msg("\n Unable to delete echo's base directory\n %s",
                error.c_str());  // the path and why
  }
  return true;
}

void del_echo() {
  int count = 0;
  for (;;) {
    std::string& ref = echo_form().EchoRef;
    if (dos::exists(host_paths().Dpath)) {
      if (pick_echodist(host_paths().Dpath, ref) < 0) break;
      ref = dos::ascii_upper(ref);  // the host reads references in any case; the form in one
    }
    bool preview = false;
    if (!delete_form(preview)) break;
    // The preview deletes nothing and offers no directory; N leaves the echo as it is.
    const KeptByUpdate previewing{{}, {}, false};
    if (preview && !previewed_and_wanted([&] { do_delete(ref, &previewing); })) continue;
    do_delete(ref);
    ++count;
  }
  if (count) tidy_gconsol();
  kit::Session::current().show_cursor(false);
}

}  // namespace orv
