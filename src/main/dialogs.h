// The shared dialog routines every command talks to the sysop through: the message window,
// the Y/N question, the error box, the "not implemented" handler, the shadow hook, and the
// frame of data-entry dialogs with their closing question. Positions are screen rows and
// columns from 0, border included. A window that cannot be opened ends the program with
// error_exit(1).
#pragma once
#include <cstdarg>
#include <string>
#include <string_view>

#include "dos/change_set.h"
#include "kit/window.h"

namespace orv {

// Gives the window just opened a shadow (attribute 0x07); the open hook of every menu and
// of the help window.
void add_shadow(kit::Window& w);

// Opens the message window (rows 2-6, columns 10-60, single line, 0x3F, shadow) and writes
// the formatted text (at most 255 characters). The window stays open as long as the
// returned handle lives; the caller closes it.
[[nodiscard]] kit::Window orvMessage(const char* fmt, ...) __attribute__((format(printf, 1, 2)));
// Writes further formatted text into the window that is open.
void orvMessageC(const char* fmt, ...) __attribute__((format(printf, 1, 2)));

// Reads a one-key answer at the cursor of the open question window `w`, with the cursor
// shown and type-ahead discarded: a key among `letters` is echoed and returned as typed,
// Enter returns `on_enter` (not echoed), Esc returns 0; other keys are ignored. The cursor's
// visibility is put back afterwards.
char read_answer(kit::Window& w, std::string_view letters, char on_enter);

// The Y/N question (default N): returns 'Y', 'N', or 0 for Esc. Questions start with
// "\n " by convention and are at most 75 characters long.
char ask(std::string_view question);
// A preview's closing question, "Write these changes (N files)": true on Y.
bool write_changes_wanted(size_t files);
// A path as shown inside a question of at most 75 characters: whole when it fits in
// `room` characters, else its end after "...".
std::string path_for_question(std::string_view path, size_t room);

// Opens a question window at `place` with a shadow (error_exit(1) when it cannot open).
[[nodiscard]] kit::Window open_question(const kit::WindowSpec& place);
// Ends the question written into the open window `w`: writes `prompt`, "? " and the answer
// field showing `on_enter` ('Y' or 'N'), reads the answer (Enter takes `on_enter`; Esc is
// ignored unless `esc_answers`), closes the window and puts the screen back. Returns 'Y',
// 'N', or 0 for Esc.
char close_yes_no(kit::Window& w, std::string_view prompt, char on_enter, bool esc_answers = true);

// When a change of several files (dos/change_set.h) could not be put in place: its reason
// and the state the board is in ("Nothing was changed"), in the error box, and true.
bool show_failed_change(const dos::ChangeOutcome& o);

// The error box (rows 6-12, columns 22-77, 0x4F, "[ Error ]"): the text wrapped at word
// boundaries, "Any key to continue ..." and the bell; returns on a key or after about ten
// seconds.
void error_msg(const char* fmt, ...) __attribute__((format(printf, 1, 2)));
void verror_msg(const char* fmt, va_list ap);
// The same for a system call that failed with `err`: the system's reason follows the text,
// in words ("No such file or directory").
void sys_error_msg(int err, const char* fmt, ...) __attribute__((format(printf, 2, 3)));

// Breaks the lines of a box text that are longer than `width` at their last blank within
// it (a word longer than the line is cut); a continued line starts with one blank, as the
// box texts do. Control codes (ESC and the two bytes after it, the bell) take no room.
std::string wrap_words(std::string_view text, int width);

// The notice window (rows 9-13, columns 10-70, single line, 0x3F, shadow) holding `text`
// until a key or 91 ticks (about five seconds).
void file_notice(std::string_view text);
// "\n File <path>\n does not exist ... " and the bell, in the notice window.
void missing_file(std::string_view path);

// One line of what a command did ("C:\GT\ROUTING.BBS written", "... nothing changed"), in
// a window of one row (rows 20-22, centred, 0x3F, shadow) until a key is pressed or about
// four seconds (73 ticks) pass. The key is not taken: it goes on to the menu.
void say_done(std::string_view line);

// The handler of a command that is not available.
void do_nothing();

// The frame of a data-entry dialog: double-line border and text in 0x1B with shadow, the
// title (such as "[ Options ]") at the left of the top border, " [Esc]=Quit " in the bottom
// border `quit_offset` columns right of the left edge, help category help::DataEntry pushed.
// Closing (or destroying) it pops the category, hides the cursor and closes the window.
struct DialogFrame {
  int srow = 0, scol = 0, erow = 0, ecol = 0;
  std::string_view title{};
  int quit_offset = 29;
};

class DataDialog {
 public:
  DataDialog(int srow, int scol, int erow, int ecol, std::string_view title, int quit_offset = 29);
  explicit DataDialog(const DialogFrame& f)
      : DataDialog(f.srow, f.scol, f.erow, f.ecol, f.title, f.quit_offset) {}
  ~DataDialog();
  DataDialog(const DataDialog&) = delete;
  DataDialog& operator=(const DataDialog&) = delete;

  kit::Window& window() { return window_; }
  void close();

 private:
  kit::Window window_;
  bool open_ = false;
};

// The closing question of data-entry dialogs: "\n Is this information correct", true on Y.
bool info_correct();

// Attributes of the data-entry dialogs.
namespace dialog_attr {
constexpr unsigned char Frame = 0x1B;
constexpr unsigned char Heading = 0x12;
constexpr unsigned char Label = 0x1F;
constexpr unsigned char Field = 0x1E;
constexpr unsigned char Edit = 0x7F;
// The fields of the bulletin and message forms, light green on grey.
constexpr unsigned char GreyField = 0x7A;
}  // namespace dialog_attr

}  // namespace orv
