// The progress window of the area actions.
#include "areas/progress.h"

#include "kit/session.h"
#include "main/dialogs.h"
#include "main/exit.h"

namespace orv {

// Opens the shadowed window, writes the area into it and refreshes the screen before returning, so
// the area is visible before the caller starts work. The caller holds the window.
kit::Window open_progress(std::string_view title, const std::string& name, const std::string& dir) {
  kit::Window w = kit::Window::open({17, 5, 22, 75, kit::Border::Double, 0x6f, 0x6f}, add_shadow);
  if (!w) error_exit(exit_code::Kit);
  w.title(title, kit::TitlePos::Centre, 0x6f);
  w.printf("\n      \x1bIArea: \x1bI%s\n \x1bIDirectory: \x1bI%s", name.c_str(), dir.c_str());
  kit::Session::current().refresh();
  return w;
}

}  // namespace orv
