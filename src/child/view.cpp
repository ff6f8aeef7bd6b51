// do_view: a text file through the pager, in the terminal's character set.
#include "child/view.h"

#include <langinfo.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <cstdio>

#include "child/hand_over.h"
#include "dos/cp437.h"
#include "dos/fileops.h"
#include "dos/handles.h"
#include "dos/spawn.h"
#include "dos/tempfile.h"
#include "dos/textfile.h"
#include "kit/input.h"
#include "kit/session.h"
#include "kit/window.h"
#include "main/dialogs.h"
#include "main/exit.h"

namespace orv {
namespace {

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

}  // namespace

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

bool view_text(std::string_view text) {
  std::optional<dos::TempFile> temp = dos::TempFile::create();
  if (!temp) return false;
  bool written = false;
  if (dos::UniqueFile f{std::fopen(temp->path().c_str(), "wb")}) {
    written = std::fwrite(text.data(), 1, text.size(), f.get()) == text.size();
    written = std::fclose(f.release()) == 0 && written;
  }
  if (written) do_view(temp->path());
  return written;
}

}  // namespace orv
