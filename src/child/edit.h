// The editors: the sysop's editor command on a file, or on its UTF-8 working copy, and what
// became of the edit; the host tables in the text editor.
#pragma once
#include <string>
#include <string_view>

namespace orv {

// What the file given to an editor holds.
enum class EditAs {
  // A DOS text file (code page 437, CR LF). When editors_use_utf8(), the editor gets a
  // working copy in UTF-8 with LF line ends; a changed copy is written back as DOS text with
  // the file's own line ends through safe replacement, an unchanged one writes nothing.
  // Characters without a DOS form make the sysop choose: edit again, or write them as "?".
  DosText,
  // Text the caller reads itself as the editor wrote it: the editor gets the file as it is.
  EditorText,
};
// What became of an edit.
enum class EditResult {
  Done,        // the editor had the file itself: what it saved is in place
  Unchanged,   // the working copy came back as it went: nothing was written
  Written,     // the changed working copy is in place
  NotWritten,  // nothing was written: not started, refused, failed (the sysop was told) or Esc
};
// Runs the editor command on `file`, in the file's directory, the file (by its Linux path,
// or its working copy's) as last argument.
// An empty editor command (it is set in Configure) or a file on a drive without a Linux
// directory is reported; nothing is started then. The messages name the file "<file>", or
// `shown` when given (the text of GCONSOL.CTL, edited in a temporary file).
EditResult do_edit(const std::string& editor, std::string_view file, EditAs as = EditAs::DosText,
                   std::string_view shown = {});
// The error box for an editor command that is not set: `editor` is settings().AnsiiEdit
// (the ANSI editor) or another (the text editor); it says where to set it.
void editor_not_set(const std::string& editor);
// Whether the editors get UTF-8 working copies: the setting EditUtf8 ("Y" or "N"), else
// whether the sysop's locale is a UTF-8 one.
bool editors_use_utf8();
// Opens the host file `name` (GTPath, else CbsBbs) in the text editor (EditPath). The name
// is taken in upper case: an existing file is found in any case, and one the editor makes
// gets the name the DOS view shows.
EditResult edit(std::string_view name);
// do_edit of a DOS text file, then one line that stays until a key or a few seconds, saying
// whether the file was written or nothing changed (nothing more after a refusal or a failure,
// which said so already). The commands that edit a host file use it.
EditResult edit_and_say(const std::string& editor, std::string_view file);

}  // namespace orv
