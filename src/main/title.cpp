// open_titl_wind and the search for SYSOP.EXE and DELREN.EXE.
#include "main/title.h"

#include <string>

#include "dos/fileops.h"
#include "dos/path.h"
#include "dos/spawn.h"
#include "help/categories.h"
#include "kit/input.h"
#include "kit/session.h"
#include "kit/window.h"
#include "main/dialogs.h"
#include "main/exit.h"
#include "main/glob.h"
#include "main/paths.h"

namespace orv {
namespace {

// Shows the opening banner and settles which optional menus the program offers. A program found
// along PATH counts at once; the copy in GTPath is looked for only when that search fails. The
// results stay in two shared flags, so the search has to run before anything reads them.
bool host_program(const char* word, const char* in_gt) {
  return dos::find_program(word).has_value() || dos::exists(dos::join(host_paths().GTPath, in_gt));
}

void centred(kit::Window& w, int row, unsigned char attr, const std::string& text) {
  // With 54 columns, a 51-character text starts at (54 - 51) / 2 = 1; a text wider than the window
  // gives a negative column and starts at 0.
  int col = (w.cols() - static_cast<int>(text.size())) / 2;
  w.print_at(row, col < 0 ? 0 : col, attr, text);
}

}  // namespace

void find_host_programs() {
  // Each flag is raised, not assigned: a missing program leaves it as it was, and a second call
  // would raise it again.
  if (host_program("SYSOP.EXE", "sysop.exe")) ++sysopMenu;
  if (host_program("DELREN.EXE", "delren.exe")) ++messageMenu;
}

void open_titl_wind() {
  kit::Session& s = kit::Session::current();
  s.screen_category = help::MainMenu;
  kit::Window w = kit::Window::open({11, 12, 15, 67, kit::Border::Single, 0x5C, 0x5C}, add_shadow);
  if (!w) error_exit(exit_code::Kit);
  centred(w, 0, 0x5F, "Orvane " + Version + "  -  the sysop's maintenance utility");
  centred(w, 1, 0x5B, "file areas, echomail, bulletins, screens and users");
  find_host_programs();
  centred(w, 2, 0x5B, "Any key to continue ...");
  // Keys typed before the window shows are dropped; one pressed once it shows goes on.
  kit::clear_typeahead();
  s.refresh();
  kit::wait_key(182);
  w.close();
  s.refresh();
}

}  // namespace orv
