// shell and its users: the editors with their working copies, and the pager view.
// The terminal is handed to the child and taken back; the screen comes back exactly.
#include "child/shell.h"

#include <fcntl.h>
#include <langinfo.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>

#include "dos/ascii.h"
#include "dos/cp437.h"
#include "dos/fileops.h"
#include "dos/handles.h"
#include "dos/path.h"
#include "dos/spawn.h"
#include "dos/tempfile.h"
#include "dos/textfile.h"
#include "dos/working_copy.h"
#include "kit/input.h"
#include "kit/session.h"
#include "kit/window.h"
#include "main/dialogs.h"
#include "main/exit.h"
#include "main/glob.h"
#include "main/paths.h"
#include "main/settings.h"

namespace orv {
namespace {

std::function<void()>& handed_over_wait() {
  static std::function<void()> fn;
  return fn;
}

// The rows of the real terminal (24 when it cannot tell): a taller one shows more of a
// pager's last page.
int terminal_rows() {
  struct winsize ws {};
  if (::ioctl(STDOUT_FILENO, TIOCGWINSZ, &ws) == 0 && ws.ws_row > 0) return ws.ws_row;
  return 24;
}

// Text for the real terminal in its character set: UTF-8, or the 8-bit set of the sysop's
// locale, which the terminal backend keeps as the program's LC_CTYPE.
std::string for_terminal(std::string_view cp437) {
  const std::string codeset = nl_langinfo(CODESET);
  if (codeset == "UTF-8" || codeset == "ANSI_X3.4-1968") return dos::cp437_to_utf8(cp437);
  return dos::cp437_to_charset(cp437, codeset);
}

// After the child: ORVPAUSE keeps its last screen until Enter.
void pause_if_asked() {
  if (!std::getenv("ORVPAUSE")) return;
  std::fputs("\nPress ENTER to continue", stdout);
  std::fflush(stdout);
  int c;
  do {
    c = std::getchar();
  } while (c != '\n' && c != EOF);
  std::clearerr(stdin);
}

void report_start_failure(const dos::SpawnResult& r, const std::string& word) {
  using Status = dos::SpawnResult::Status;
  switch (r.status) {
    case Status::Ran:
      return;
    case Status::NotFound:
      error_msg("\n <%s> could not be found", word.c_str());
      return;
    case Status::NotExecutable:
      error_msg("\n <%s> is not an executable", word.c_str());
      return;
    case Status::NoMemory:
      error_msg("\n Insufficient memory to run <%s>", word.c_str());
      return;
    case Status::Failed:
      error_msg("\n <%s> could not be started:\n %.150s", word.c_str(), r.detail.c_str());
      return;
    case Status::NeedsEmulator:
      error_msg("\n %.200s", r.detail.c_str());
      return;
  }
}

// The terminal handed to a child and taken back, whatever happens in between.
class HandOver {
 public:
  explicit HandOver(kit::Session& s) : s_(s) {}
  ~HandOver() { take_back(); }
  void give() {
    if (given_) return;
    given_ = true;
    s_.terminal().suspend();
  }
  void take_back() {
    if (!given_) return;
    given_ = false;
    s_.terminal().resume();
  }

 private:
  kit::Session& s_;
  bool given_ = false;
};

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
EditResult edit_working_copy(const std::vector<std::string>& words, const std::string& file) {
  std::string error;
  std::optional<dos::WorkingCopy> copy = dos::WorkingCopy::make(file, error);
  if (!copy) {
    error_msg("\n File <%.60s>\n cannot be edited: %.120s", file.c_str(), error.c_str());
    return EditResult::NotWritten;
  }
  using State = dos::WorkingCopy::Edit::State;
  for (;;) {
    run_editor(words, copy->path(), file);
    const dos::WorkingCopy::Edit e = copy->read_back();
    if (e.state == State::Unchanged) return EditResult::Unchanged;
    if (e.state == State::Unreadable) {
      error_msg("\n The edited copy of <%.60s>\n cannot be read back: the file is as it was",
                file.c_str());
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

void set_handed_over_key_wait(std::function<void()> wait) { handed_over_wait() = std::move(wait); }

void shell(std::string_view command, std::optional<std::string_view> path) {
  shell_words(dos::split_words(command), path);
}

void shell_words(const std::vector<std::string>& words, std::optional<std::string_view> path,
                 ChildOutput output, const std::vector<std::string>& params, ChildWindow window) {
  kit::Session& s = kit::Session::current();
  bool mouse_was = kit::mouse_visible();
  if (mouse_was) kit::mouse_show(false);
  s.show_cursor(true);
  kit::Screen::Cells saved = s.screen().save();
  int drive = dos::current_drive();
  std::optional<std::string> dir = drive >= 0 ? dos::current_dir(drive) : std::nullopt;

  dos::SpawnOptions options;
  options.null_stdout = options.null_stderr = output == ChildOutput::Discarded;
  options.params = params;
  options.headless = window == ChildWindow::Headless;
  if (path) {
    std::string workdir = dos::child_dir(*path);
    if (dos::is_directory(workdir)) options.workdir = workdir;
  }
  HandOver hand(s);
  bool paused = false;
  options.before = [&] { hand.give(); };
  options.after = [&] {
    pause_if_asked();
    paused = true;
    hand.take_back();
  };
  dos::SpawnResult r;
  if (words.empty())
    r.status = dos::SpawnResult::Status::NotFound;
  else
    r = dos::spawn(words, options);
  if (!paused && std::getenv("ORVPAUSE")) {
    // A program that could not be started at all gets the pause as well, on the screen
    // cleared for it; its error box follows once the menu is back.
    hand.give();
    pause_if_asked();
  }
  hand.take_back();

  if (drive >= 0) {
    dos::set_current_drive(drive);
    if (dir) dos::change_dir(std::string(1, char('A' + drive)) + ":\\" + *dir);
  }
  s.screen().restore(saved);
  s.show_cursor(false);
  if (mouse_was) kit::mouse_show(true);
  s.refresh();
  report_start_failure(r, words.empty() ? std::string() : words[0]);
}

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

EditResult do_edit(const std::string& editor, std::string_view file, EditAs as) {
  std::string cmd(dos::trim(editor));
  if (cmd.empty()) {
    editor_not_set(editor);
    return EditResult::NotWritten;
  }
  std::string f(dos::trim(file));
  // The editor is a Linux program: it is given the file by its Linux path, as one word
  // whatever blanks the directories above the drive's root hold.
  std::optional<std::string> linux_file = dos::resolve(f);
  if (!linux_file) {
    // A Linux editor would make a file of that DOS name in its own directory.
    error_msg("\n File <%s>\n is on a drive that is not mapped (ORVDRIVES)", f.c_str());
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
  return edit_working_copy(words, f);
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

void do_view(std::optional<std::string_view> path, ViewAs as) {
  if (!path) return;
  std::string file(*path);
  kit::Session& s = kit::Session::current();
  if (!dos::exists(file) || dos::is_directory(file)) {
    missing_file(file);
    return;
  }
  kit::Window w = kit::Window::open({0, 0, 23, 79, kit::Border::None, 0x0F, 0x0F});
  if (!w) error_exit(exit_code::Kit);
  std::function<void()> hook = std::move(s.idle_hook);
  s.idle_hook = nullptr;
  s.refresh();

  // The pager gets the text as the terminal shows it: DOS line ends and the Ctrl-Z end
  // taken off, code page 437 turned into the terminal's set; line by line, so that a large file
  // never sits in memory whole.
  std::optional<dos::TempFile> temp = dos::TempFile::create();
  bool converted = false;
  dos::TextReader in(file);
  if (temp && in.is_open()) {
    if (dos::UniqueFile f{std::fopen(temp->path().c_str(), "wb")}) {
      converted = true;
      while (auto line = in.read_line()) {
        std::string text =
            for_terminal((as == ViewAs::Colour ? colour_line_for_pager(*line) : *line) + '\n');
        if (std::fwrite(text.data(), 1, text.size(), f.get()) != text.size()) {
          converted = false;
          break;
        }
      }
      converted = (std::fclose(f.release()) == 0) && converted;
    }
  }
  if (!converted) {
    if (!in.is_open())
      error_msg("\n File <%s>\n cannot be read", file.c_str());
    else
      error_msg("\n Cannot prepare <%s> for viewing", file.c_str());
  } else {
    const std::vector<std::string> pager = pager_command(as);
    HandOver hand(s);
    bool waited = false;
    dos::SpawnOptions options;
    options.stdin_file = temp->path();
    options.before = [&] { hand.give(); };
    options.after = [&] {
      // On a real terminal the last page stays visible, "-- EOF --" on its last row.
      if (handed_over_wait()) {
        std::printf("\x1b[%d;1H\x1b[0;1;37;40m-- EOF --\x1b[0m", terminal_rows());
        std::fflush(stdout);
        handed_over_wait()();
        waited = true;
      }
      hand.take_back();
    };
    dos::SpawnResult r = dos::spawn(pager, options);
    hand.take_back();
    temp.reset();
    if (r.status != dos::SpawnResult::Status::Ran) {
      report_start_failure(r, pager[0]);
    } else if (!waited) {
      kit::print_screen(23, 0, 0x0F, "-- EOF --");
      s.refresh();
      kit::get_key();
    }
  }
  w.close();
  s.idle_hook = std::move(hook);
  s.refresh();
}

}  // namespace orv
