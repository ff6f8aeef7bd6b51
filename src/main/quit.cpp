// confirm_quit, guarded against its own Alt-X.
#include "main/quit.h"

#include "kit/input.h"
#include "kit/session.h"
#include "kit/window.h"
#include "main/dialogs.h"
#include "main/exit.h"

namespace orv {
namespace {
// Holds the quit question open until it is answered, then either ends the program or puts the
// mouse pointer and screen back.
bool asking = false;
}

void confirm_quit() {
  if (asking) return;
  asking = true;
  // Clears the flag even when an exit throws, as a test's process exit does; otherwise the
  // question could not open again.
  struct Reset {
    ~Reset() { asking = false; }
  } reset;
  bool mouse_was = kit::mouse_visible();
  kit::mouse_show(false);
  kit::Window w = kit::Window::open({9, 26, 13, 65, kit::Border::Single, 0x6F, 0x6F}, add_shadow);
  if (!w) error_exit(exit_code::Kit);
  w.puts(
      "\n Quit Orvane, are you sure? \x1b"
      "AnY\x08");
  const char answer = read_answer(w, "YyNn", 'Y');
  const bool quit = answer == 'Y' || answer == 'y';
  if (quit) normal_exit();
  w.close();
  kit::mouse_show(mouse_was);
  kit::Session::current().refresh();
}

}  // namespace orv
