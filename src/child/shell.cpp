// shell: the terminal is handed to the child and taken back; the screen comes back exactly.
#include "child/shell.h"

#include <cstdio>
#include <cstdlib>

#include "child/hand_over.h"
#include "dos/fileops.h"
#include "dos/path.h"
#include "dos/spawn.h"
#include "kit/input.h"
#include "kit/session.h"
#include "main/dialogs.h"

namespace orv {
namespace {

// After the child: ORVPAUSE keeps its last screen until Enter.
void pause_if_asked() {
  // Only the presence of ORVPAUSE counts; an empty value pauses too.
  if (!std::getenv("ORVPAUSE")) return;
  std::fputs("\nPress ENTER to continue", stdout);
  std::fflush(stdout);
  int c;
  do {
    c = std::getchar();
  } while (c != '\n' && c != EOF);
  // End of input ends the wait as well; its mark on the stream is cleared so that it does not
  // stick for later reads of stdin.
  std::clearerr(stdin);
}

}  // namespace

// The function object is made on the first call and shared by reference: set_handed_over_key_wait
// assigns through it, and do_view calls what it finds there.
std::function<void()>& handed_over_wait() {
  static std::function<void()> fn;
  return fn;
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
    // A path whose directory does not exist leaves workdir unset instead of being passed on.
    if (dos::is_directory(workdir)) options.workdir = workdir;
  }
  HandOver hand(s);
  bool paused = false;
  options.before = [&] { hand.give(); };
  // The pause comes before the terminal is taken back, while the child's last screen still shows.
  // The paused flag keeps the prompt from coming a second time once spawn has returned.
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
  // Does nothing when the after hook has taken the terminal back already; it matters when that
  // hook did not run.
  hand.take_back();

  // Drives count from 0, so drive 2 becomes 'C', and a saved directory BBS\GT is set again as
  // C:\BBS\GT.
  if (drive >= 0) {
    dos::set_current_drive(drive);
    if (dir) dos::change_dir(std::string(1, char('A' + drive)) + ":\\" + *dir);
  }
  s.screen().restore(saved);
  s.show_cursor(false);
  if (mouse_was) kit::mouse_show(true);
  s.refresh();
  // Comes last, since restoring the saved cells would otherwise wipe the error box. An empty
  // command has no first word to name, so it is told with an empty one.
  report_start_failure(r, words.empty() ? std::string() : words[0]);
}

}  // namespace orv
