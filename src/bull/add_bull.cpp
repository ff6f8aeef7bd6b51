// add_bull: the "[ New Bulletin Data ]" form, the bulletin text from the text editor, and
// both bulletin lists rewritten with the new bulletin on top.
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>

#include "bull/bull_files.h"
#include "bull/bull_menu.h"
#include "bull/editor_text.h"
#include "child/edit.h"
#include "dispfile/notices.h"
#include "dos/ascii.h"
#include "dos/clock.h"
#include "dos/fileops.h"
#include "dos/tempfile.h"
#include "help/categories.h"
#include "kit/form.h"
#include "kit/input.h"
#include "main/dialog_form.h"
#include "main/dialogs.h"
#include "main/exit.h"
#include "main/glob.h"
#include "main/paths.h"
#include "main/settings.h"
#include "main/validators.h"

namespace orv {
namespace {

// The subject, or nullopt after Esc in the form. N or Esc at the confirmation shows the
// form again with the subject as typed.
std::optional<std::string> read_subject() {
  std::string subject;
  DialogForm form{{8, 7, 10, 73, "[ New Bulletin Data ]", 53}};
  form.texts = {DialogText::Label(0, 3, "Subject:")};
  form.fields = {{.row = 0,
                  .col = 13,
                  .buffer = &subject,
                  .templ = std::string(40, '*'),
                  .conversion = kit::Conversion::None,
                  .mode = 0,
                  .validator = blank_fld,
                  .help = help::BullSubject}};
  form.field_attr = dialog_attr::GreyField;
  form.confirm = [] { return correct_default_yes(6, true); };
  if (run_dialog_form(form) == kit::FormResult::Esc) return std::nullopt;
  while (!subject.empty() && subject.back() == ' ') subject.pop_back();
  return subject;
}

// The file the sysop wrote the text into, in a private directory of its own that goes
// with this object.
class EditorFile {
 public:
  explicit EditorFile(std::string dir) : dir_(std::move(dir)), file_(dir_ + "/BULLETIN.TXT") {}
  EditorFile(const EditorFile&) = delete;
  EditorFile& operator=(const EditorFile&) = delete;
  ~EditorFile() {
    if (kept_) return;
    std::error_code ec;
    std::filesystem::remove_all(dir_, ec);
  }
  const std::string& file() const { return file_; }
  // Keeps the text for the sysop to use again: as BULLnnnn.TXT in the temporary directory
  // (the first number free; a link, so nothing is written, which a full disk would refuse)
  // with the private directory gone, else where the editor wrote it. Returns its path.
  std::string keep() {
    std::string tmp = dos::temp_dir();
    if (tmp.empty() || tmp.back() != '/') tmp += '/';
    // Private, as the working copies are: TMP may be shared, and the text is the sysop's.
    ::chmod(file_.c_str(), 0600);
    for (int n = 1; n <= 9999; ++n) {
      std::string number = std::to_string(n);
      const std::string to = tmp + "BULL" + std::string(4 - number.size(), '0') + number + ".TXT";
      if (::link(file_.c_str(), to.c_str()) == 0) return to;  // the directory goes
      if (errno != EEXIST) break;
    }
    kept_ = true;
    return file_;
  }

 private:
  std::string dir_, file_;
  bool kept_ = false;
};

// The sysop writes the text in the text editor, into a file of a private directory that
// does not exist before. Returns false, with the directory gone, when nothing was saved.
bool text_from_editor(std::optional<EditorFile>& editor_file, std::string& bytes) {
  std::optional<std::string> dir = dos::make_temp_dir();
  if (!dir) {
    error_msg("\n No temporary directory can be made in\n %.150s", dos::temp_dir().c_str());
    return false;
  }
  editor_file.emplace(*dir);
  // The text is read back as the editor wrote it (read_editor_text): no working copy.
  do_edit(settings().EditPath, editor_file->file(), EditAs::EditorText);
  if (dos::read_all(editor_file->file(), bytes)) return true;
  editor_file.reset();
  return false;
}

// The error box of a write that failed; `kept` names the file that still holds the text
// (empty: none).
void report(const BullWriteResult& r, const BullPaths& paths, const std::string& kept = {}) {
  using Outcome = BullWriteResult::Outcome;
  // Five rows hold the heading, a reason of two lines and the file (no blank row first).
  if (r.outcome == Outcome::Unchanged && !kept.empty())
    error_msg(" No bulletin was added; both lists are as they were:\n %.100s\n Text kept in %.120s",
              r.error.c_str(), kept.c_str());
  else if (r.outcome == Outcome::Unchanged)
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
  std::optional<EditorFile> editor_file;
  std::string bytes;
  if (!text_from_editor(editor_file, bytes)) {
    say_done("No text was saved in the editor: no bulletin was added");
    return;
  }
  EditorText text = read_editor_text(bytes);

  const std::tm now = dos::local_now();
  const BullHeading heading{Version, bull_date(now), *subject, bull_time(now)};
  const BulletinLines lines = bulletin_lines(heading, text.lines, colours);
  BullWriteResult r = add_bulletin(*paths, lines.plain, lines.colour, colours);
  // Neither list took the text: it is kept, so that it need not be typed again.
  if (r.outcome == BullWriteResult::Outcome::Unchanged) {
    report(r, *paths, editor_file->keep());
    return;
  }
  report(r, *paths);
  if (r && text.replaced > 0)
    file_notice("\n " + std::to_string(text.replaced) +
                " character(s) of the text have no DOS form:\n each became \"?\"");
  if (r)
    say_done("Bulletin added on top of " + path_for_question(paths->bbs, 30) + " and its .CBS");
}

}  // namespace orv
