// do_edit and its users: the editor on a DOS text file itself or on its UTF-8 working copy,
// and the host tables in the text editor.
#include "child/edit.h"

#include <fcntl.h>

#include <cerrno>

#include "child/shell.h"
#include "dos/ascii.h"
#include "dos/cp437.h"
#include "dos/fileops.h"
#include "dos/path.h"
#include "dos/spawn.h"
#include "dos/working_copy.h"
#include "kit/window.h"
#include "main/dialogs.h"
#include "main/paths.h"
#include "main/settings.h"

namespace orv {
namespace {

// Why an editor given the file itself could not save it, or empty: the file is not
// writable for this user (open_regular's refusal of a read-only file, also for root).
std::string write_refusal(const std::string& file, const std::string& linux_file) {
  if (dos::open_regular(linux_file, O_WRONLY)) return {};
  const int e = errno;
  return dos::full_path(file) + ": " +
         (e == EACCES ? "the file is read-only" : dos::file_error_text(e));
}

// Starts the editor on `linux_file`, in the directory of the DOS path `file`.
EditResult run_editor(const std::vector<std::string>& words, const std::string& linux_file,
                      const std::string& file) {
  dos::Command c = dos::command_with_data(words, {linux_file});
  shell_words(c.words, file, ChildOutput::Shown, c.params);
  return EditResult::Done;
}

// Asks what to do with an edit holding characters without a DOS form: 'Y' edit again, 'N'
// write them as "?", 0 (Esc) leave the file as it was.
char ask_edit_again(const dos::DosText& text) {
  kit::Window w = open_question({2, 8, 8, 72, kit::Border::Single, 0x3F, 0x3F});
  const bool one = text.unmappable == 1;
  w.printf("\n %zu character%s of the edit %s no DOS form (code page 437),", text.unmappable,
           one ? "" : "s", one ? "has" : "have");
  w.printf("\n the first in line %zu. N writes %s as \"?\", Esc leaves the", text.first_unmappable,
           one ? "it" : "each");
  return close_yes_no(w, "\n file as it was.\n Edit again", 'Y');
}

// The note kept beside an edit that could not be put in place.
constexpr const char* kPutBackNote = "HOW-TO-PUT-IT-BACK.txt";

// Keeps an edit that could not be put in place of `file` in the file's own form, with a
// note of how to put it back, and says where, for the error box.
std::string keep_edit(dos::WorkingCopy& copy, const dos::DosText& text, const std::string& file,
                      const std::string& why) {
  const std::string target = dos::full_path(file);
  const std::string linux_target = dos::resolve(file).value_or(target);
  const std::string kept_at = copy.path();
  const std::string note = dos::cp437_to_utf8(
      "Your edit of " + target + " (" + linux_target + ")\nwas not written:\n  " + why +
      "\n\nThe file beside this note holds the edit as it would have been "
      "written,\nin the file's own form (code page 437, its line ends).\n"
      "Once the cause is mended, put it in place with\n  ORV restore " +
      linux_target + " " + kept_at +
      "\n(which keeps the present file as a backup copy first), or copy it "
      "over\nthe file as it is.\n");
  if (std::optional<std::string> kept = copy.keep_dos_form(text, kPutBackNote, note))
    return "The edit is kept in the file's own form in " + *kept + "; " + kPutBackNote +
           " beside it says how to put it back (ORV restore).";
  return "The edit is kept (as UTF-8 text) in " + kept_at;
}

// The editor on a UTF-8 working copy of the DOS text file `file`; what it changed goes back
// as DOS text. An edit that cannot be put in place stays in its copy for the sysop.
EditResult edit_working_copy(const std::vector<std::string>& words, const std::string& file,
                             const std::string& named) {
  std::string error;
  std::optional<dos::WorkingCopy> copy = dos::WorkingCopy::make(file, error);
  if (!copy) {
    error_msg("\n %s\n cannot be edited: %.120s", named.c_str(), error.c_str());
    return EditResult::NotWritten;
  }
  using State = dos::WorkingCopy::Edit::State;
  for (;;) {
    run_editor(words, copy->path(), file);
    const dos::WorkingCopy::Edit e = copy->read_back();
    if (e.state == State::Unchanged) return EditResult::Unchanged;
    if (e.state == State::Unreadable) {
      error_msg("\n The edited copy of %s\n cannot be read back: the file is as it was",
                named.c_str());
      return EditResult::NotWritten;
    }
    if (e.text.unmappable > 0) {
      const char again = ask_edit_again(e.text);
      if (again == 'Y') continue;
      if (again != 'N') return EditResult::NotWritten;
    }
    const dos::ReplaceResult r = copy->put_back(e.text);
    if (r) return EditResult::Written;
    // The reason names the file; the sysop can put the edit in place later.
    error_msg("\n %s\n %s", r.error().c_str(), keep_edit(*copy, e.text, file, r.error()).c_str());
    return EditResult::NotWritten;
  }
}

}  // namespace

void editor_not_set(const std::string& editor) {
  const char* which = &editor == &settings().AnsiiEdit ? "ANSI editor (\"ANSII Editor:\")"
                                                       : "text editor (\"Editor:\")";
  error_msg("\n No %s is set.\n Set it in General, Configure, File Paths.", which);
}

bool editors_use_utf8() {
  const std::string& v = settings().EditUtf8;
  if (v.starts_with('Y') || v.starts_with('y')) return true;
  if (v.starts_with('N') || v.starts_with('n')) return false;
  return dos::utf8_locale();
}

EditResult do_edit(const std::string& editor, std::string_view file, EditAs as,
                   std::string_view shown) {
  std::string cmd(dos::trim(editor));
  if (cmd.empty()) {
    editor_not_set(editor);
    return EditResult::NotWritten;
  }
  std::string f(dos::trim(file));
  const std::string named = shown.empty() ? "<" + f + ">" : std::string(shown);
  // The editor is a Linux program: it is given the file by its Linux path, as one word
  // whatever blanks the directories above the drive's root hold.
  std::optional<std::string> linux_file = dos::resolve(f);
  if (!linux_file) {
    // A Linux editor would make a file of that DOS name in its own directory.
    error_msg("\n %s\n is on a drive that is not mapped (ORVDRIVES)", named.c_str());
    return EditResult::NotWritten;
  }
  // A file that cannot be written is refused before the sysop types an edit for it.
  if (dos::exists(f)) {
    const bool copy = as == EditAs::DosText && editors_use_utf8();
    const std::string why = copy ? dos::replace_refusal(f) : write_refusal(f, *linux_file);
    if (!why.empty()) {
      error_msg("\n %s\n It was not opened in the editor.", why.c_str());
      return EditResult::NotWritten;
    }
  }
  const std::vector<std::string> words = dos::split_words(cmd);
  if (as == EditAs::EditorText || !editors_use_utf8()) return run_editor(words, *linux_file, f);
  return edit_working_copy(words, f, named);
}

EditResult edit_and_say(const std::string& editor, std::string_view file) {
  const std::string f(dos::trim(file));
  std::string before, after;
  const bool was = dos::read_all(f, before);
  const EditResult r = do_edit(editor, f);
  if (r == EditResult::NotWritten) return r;
  // The editor that had the file itself may have saved it or not: its bytes tell.
  const bool is = dos::read_all(f, after);
  const bool changed =
      r == EditResult::Written || (r == EditResult::Done && (was != is || before != after));
  say_done(path_for_question(dos::full_path(f), 56) + (changed ? " written" : ": nothing changed"));
  return r;
}

EditResult edit(std::string_view name) {
  return edit_and_say(settings().EditPath, host_file(dos::ascii_upper(name)));
}

}  // namespace orv
