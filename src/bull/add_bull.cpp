// add_bull: the "[ New Bulletin Data ]" form, the bulletin text from the text editor, and
// both bulletin lists rewritten with the new bulletin on top.
#include <filesystem>

#include "bull/bull_files.h"
#include "bull/bull_menu.h"
#include "bull/editor_text.h"
#include "dos/ascii.h"
#include "dos/clock.h"
#include "dos/fileops.h"
#include "dos/tempfile.h"
#include "genrl/shell.h"
#include "help/categories.h"
#include "kit/form.h"
#include "kit/input.h"
#include "main/dialogs.h"
#include "main/exit.h"
#include "main/glob.h"
#include "main/paths.h"
#include "main/settings.h"
#include "main/validators.h"
#include "scrn/notices.h"

namespace orv {
namespace {

// The subject, or nullopt after Esc in the form. N or Esc at the confirmation shows the
// form again with the subject as typed.
std::optional<std::string> read_subject() {
  DataDialog dialog(8, 7, 10, 73, "[ New Bulletin Data ]", 53);
  kit::Window& w = dialog.window();
  w.print_at(0, 3, dialog_attr::Label, "Subject:");
  std::string subject;
  kit::Form form(w, 0x7A, 0x7F);
  form.add({.row = 0,
            .col = 13,
            .buffer = &subject,
            .templ = std::string(40, '*'),
            .conversion = kit::Conversion::None,
            .mode = 0,
            .validator = blank_fld,
            .help = help::BullSubject});
  kit::FormResult r = form.read_confirmed([] { return correct_default_yes(6, true); });
  if (r == kit::FormResult::Failure) error_exit(exit_code::Kit);
  if (r == kit::FormResult::Esc) return std::nullopt;
  while (!subject.empty() && subject.back() == ' ') subject.pop_back();
  return subject;
}

// The sysop writes the text in the text editor, into a file of a private directory that
// does not exist before: nullopt when nothing was saved.
std::optional<std::string> text_from_editor() {
  std::optional<std::string> dir = dos::make_temp_dir();
  if (!dir) {
    error_msg("\n No temporary directory can be made in\n %.150s", dos::temp_dir().c_str());
    return std::nullopt;
  }
  const std::string file = *dir + "/BULLETIN.TXT";
  // The text is read back as the editor wrote it (read_editor_text): no working copy.
  do_edit(settings().EditPath, file, EditAs::EditorText);
  std::string bytes;
  bool saved = dos::read_all(file, bytes);
  std::error_code ec;
  std::filesystem::remove_all(*dir, ec);
  if (!saved) return std::nullopt;
  return bytes;
}

void report(const BullWriteResult& r, const BullPaths& paths) {
  using Outcome = BullWriteResult::Outcome;
  if (r.outcome == Outcome::Unchanged)
    error_msg("\n No bulletin was added; both lists are as they were:\n %.150s", r.error.c_str());
  else if (r.outcome == Outcome::TwinsDiffer)
    error_msg("\n Twins differ: bulletin in %.60s only:\n %.100s", paths.bbs.c_str(),
              r.error.c_str());
}

}  // namespace

void add_bull() {
  const BullColours colours = bull_colours_from_settings();
  std::optional<std::string> subject = read_subject();
  if (!subject) return;

  const HostPaths& h = host_paths();
  std::optional<BullPaths> paths = find_bulletin_list(dos::trim(h.GTPath), dos::trim(h.CbsBbs));
  if (!paths) {
    if (ask(" GTBULLET does not exist ... Create") != 'Y') return;
    paths = bulletin_list_in(dos::trim(h.CbsBbs));
  }
  // Told before the text is written, not after.
  if (std::string why = bulletin_list_refusal(*paths); !why.empty()) {
    report({BullWriteResult::Outcome::Unchanged, why}, *paths);
    return;
  }
  std::optional<std::string> bytes = text_from_editor();
  if (!bytes) return;
  EditorText text = read_editor_text(*bytes);

  const std::tm now = dos::local_now();
  const BullHeading heading{Version, bull_date(now), *subject, bull_time(now)};
  std::vector<std::string> plain = plain_block(heading);
  std::vector<std::string> colour = colour_block(heading, colours);
  for (const std::string& line : text.lines) {
    plain.push_back(line);
    colour.push_back(colour_text_line(line, colours));
  }
  BullWriteResult r = add_bulletin(*paths, plain, colour);
  report(r, *paths);
  if (r && text.replaced > 0)
    file_notice("\n " + std::to_string(text.replaced) +
                " character(s) of the text have no DOS form:\n each became \"?\"");
}

}  // namespace orv
