// confirm_quit, guarded against its own Alt-X.
#include "main/quit.h"

#include "kit/input.h"
#include "kit/session.h"
#include "kit/window.h"
#include "main/dialogs.h"
#include "main/exit.h"

namespace orv {
namespace {
bool asking = false;
}

void confirm_quit() {
  if (asking) return;
  asking = true;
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
  kit::Session& s = kit::Session::current();
  bool was_visible = s.cursor_visible();
  kit::clear_typeahead();
  bool quit = false;
  for (;;) {
    w.place_cursor();
    s.show_cursor(true);
    s.refresh();
    kit::Key k = kit::get_key();
    if (k == kit::keys::Esc) break;
    if (k == kit::keys::Enter) {
      quit = true;
      break;
    }
    uint8_t c = kit::key_char(k);
    if (c == 'Y' || c == 'y' || c == 'N' || c == 'n') {
      w.putc(c);
      quit = (c == 'Y' || c == 'y');
      break;
    }
  }
  if (quit) normal_exit();
  w.close();
  s.show_cursor(was_visible);
  kit::mouse_show(mouse_was);
  s.refresh();
}

}  // namespace orv
