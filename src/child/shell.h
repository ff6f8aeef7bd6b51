// Child programs and editors: shell (the normal way: terminal handed over, screen, drive and
// directory restored), the editor calls with their working copies, and the file viewer.
#pragma once
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "child/pager.h"

namespace orv {

// Runs `command` (a program word and its arguments, separated by blanks). With `path`, the
// child runs on that path's drive, in its directory part ("C:\BBS\GT" runs in C:\BBS).
// With ORVPAUSE set, "Press ENTER to continue" waits for a line after the child (or after
// a start that failed). A start that fails is reported in an error box naming the program
// word, once the screen is back.
void shell(std::string_view command, std::optional<std::string_view> path = std::nullopt);
// Where a child's standard output and standard error go: to the terminal, or to the null
// device (the child's own streams only; the pause prompt still shows).
enum class ChildOutput { Shown, Discarded };
// Whether a DOS program gets the DOS emulator's window (and the keyboard), or runs without
// one (headless), as a tool that needs no keyboard can, also without a display.
enum class ChildWindow { Window, Headless };
// The same with the words already split: a word may hold blanks (a Linux path). `params` are
// data words (paths, names from the board's files): under "COMMAND /C" they reach the
// interpreter as "$1", "$2"... and never inside its command text (dos::command_with_data
// builds both from a command and its data); for other programs they are the last arguments.
void shell_words(const std::vector<std::string>& words,
                 std::optional<std::string_view> path = std::nullopt,
                 ChildOutput output = ChildOutput::Shown,
                 const std::vector<std::string>& params = {},
                 ChildWindow window = ChildWindow::Window);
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
// directory is reported; nothing is started then.
EditResult do_edit(const std::string& editor, std::string_view file, EditAs as = EditAs::DosText);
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
// Shows a text file page by page through the pager, then "-- EOF --" on row 23 until a
// key is pressed. Nothing happens without a path; a missing file gets a short notice. A
// colour screen keeps its colour sequences (see genrl/pager.h).
void do_view(std::optional<std::string_view> path, ViewAs as = ViewAs::Plain);

// How a key is awaited while the terminal is handed over (the pager's last page stays on
// the real screen). The program's start-up sets it for a real terminal; without one the
// wait goes through the kit after the terminal is taken back.
void set_handed_over_key_wait(std::function<void()> wait);

}  // namespace orv
