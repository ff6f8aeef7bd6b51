// The kit sampler's windows and key loop.
#include "term/sampler_app.h"

#include <cstdio>
#include <ctime>
#include <string>

#include "kit/input.h"
#include "kit/keys.h"
#include "kit/window.h"

namespace term {

namespace {

using kit::Border;
using kit::Window;

void shadow(Window& w) { w.shadow(); }

void draw_colours(Window& w) {
  for (int bg = 0; bg < 8; ++bg) {
    for (int fg = 0; fg < 16; ++fg) {
      const uint8_t a = static_cast<uint8_t>(bg << 4 | fg);
      w.put_cell(bg, 1 + fg * 2, fg < 10 ? '0' + fg : 'A' + fg - 10, a);
      w.put_cell(bg, 2 + fg * 2, 0xFE, a);
    }
  }
  w.print_at(8, 1, 0x9F, "blinking");
  w.print_at(8, 10, 0x1F, "bright");
  w.print_at(8, 17, 0x17, "normal");
}

void draw_characters(Window& w) {
  w.puts(" \xDA\xC4\xC2\xC4\xBF \xC9\xCD\xCB\xCD\xBB \xD5\xCD\xD1\xCD\xB8 \xD6\xC4\xD2\xC4\xB7\n");
  w.puts(" \xC3\xC4\xC5\xC4\xB4 \xCC\xCD\xCE\xCD\xB9 \xC6\xCD\xD8\xCD\xB5 \xC7\xC4\xD7\xC4\xB6\n");
  w.puts(" \xC0\xC4\xC1\xC4\xD9 \xC8\xCD\xCA\xCD\xBC \xD4\xCD\xCF\xCD\xBE \xD3\xC4\xD0\xC4\xBD\n");
  w.puts(" \xB0\xB0\xB1\xB1\xB2\xB2\xDB\xDB \xDC\xDC\xDF\xDF\xDD\xDE\n");
  // Arrows and symbols include 0x1B, which puts() would take for ESC: written as cells.
  w.print_at(w.row(), 0, w.attr(), " \x18\x19\x1A\x1B \x1E\x1F\x10\x11 \x01\x02\x03\x04\x05\x06 \x0E\x0F");
  w.puts("\n");
  w.puts(" \xE0\xE1\xE2\xE3\xE4\xE5\xE6 \x9B\x9C\x9D \x80\x81\x82\x83\x84 \xF8\xFB\xFD");
}

struct Sampler {
  kit::Session& session;
  std::function<void()> run_child;
  bool asking = false;
  bool quit = false;

  void confirm_quit() {
    if (asking) return;  // Alt-X while the question is open
    asking = true;
    Window w = Window::open({9, 26, 13, 65, Border::Single, 0x6F, 0x6F}, shadow);
    w.puts("\n Quit the sampler, are you sure? \x1b" "AnY\b");
    kit::clear_typeahead();
    session.show_cursor(true);
    for (;;) {
      const kit::Key k = kit::get_key();
      const uint8_t c = kit::key_char(k);
      if (c == 'y' || c == 'Y' || k == kit::keys::Enter) quit = true;
      if (quit || c == 'n' || c == 'N' || k == kit::keys::Esc) break;
    }
    session.show_cursor(false);
    asking = false;
  }

  void help() {
    Window w = Window::open({4, 20, 9, 59, Border::Double, 0x4E, 0x4F}, shadow);
    w.title("[ Help ]", kit::TitlePos::Centre, 0x4E);
    w.puts("\n Keys are echoed in the Keys window.\n S runs a child; Alt-X quits.");
    kit::clear_typeahead();
    kit::get_key();
  }
};

}  // namespace

int run_sampler(kit::Session& session, const std::function<void()>& run_child) {
  Sampler sampler{session, run_child};
  session.hot_keys[kit::keys::AltX] = [&] { sampler.confirm_quit(); };
  session.hot_keys[kit::keys::F1] = [&] { sampler.help(); };
  session.show_cursor(false);

  Window back = Window::open({0, 0, 23, 79, Border::None, 0x17, 0x17});
  if (!back) return 1;
  for (int r = 0; r < back.rows(); ++r) back.print_at(r, 0, 0x17, std::string(80, '\xB1'));
  Window status = Window::open({23, 0, 23, 79, Border::None, 0x1F, 0x1F});
  status.print_at(0, 1, 0x1F, "Kit sampler  [F1]=Help  Alt-X=Quit");
  session.idle_hook = [] {
    const std::time_t t = std::time(nullptr);
    std::tm tm{};
    localtime_r(&t, &tm);
    char buf[16];
    std::snprintf(buf, sizeof buf, "%02d:%02d:%02d", tm.tm_hour, tm.tm_min, tm.tm_sec);
    kit::print_screen(23, 71, 0x1F, buf);
  };

  Window colours = Window::open({1, 1, 11, 36, Border::Double, 0x1B, 0x17}, shadow);
  colours.title("[ Colours ]", kit::TitlePos::Left, 0x1E);
  draw_colours(colours);
  Window chars = Window::open({1, 41, 9, 76, Border::Single, 0x5C, 0x5B}, shadow);
  chars.title("[ Characters ]", kit::TitlePos::Centre, 0x5F);
  draw_characters(chars);
  Window keys = Window::open({13, 8, 21, 71, Border::Single, 0x3F, 0x3F}, shadow);
  keys.title("[ Keys ]", kit::TitlePos::Left, 0x3F);
  keys.message(" S=Child program  F1=Help  Alt-X=Quit ", 2, 0x3E);
  keys.puts(" Press keys; each is shown with its PC code.");

  while (!sampler.quit) {
    auto ev = kit::get_event();
    if (!ev || sampler.quit) continue;
    if (ev->kind == kit::InputEvent::Kind::Mouse) {
      const kit::MouseStatus m = kit::mouse_status();
      keys.printf("\n Mouse row %2d col %2d  left %d right %d  releases %d/%d", m.row, m.col,
                  m.left, m.right, m.left_releases, m.right_releases);
      continue;
    }
    const kit::Key k = ev->key;
    if (k == kit::keys::None) continue;
    const uint8_t ch = kit::key_char(k);
    keys.printf("\n Key %04X  scan %02X  char ", k, kit::key_scan(k));
    if (ch >= 0x20) {
      keys.puts("\x1b" "A\x3E");
      keys.putc(ch);  // shown as code page 437
      keys.puts("\x1b" "A\x3F");
    } else {
      keys.printf("%02X", ch);
    }
    if ((ch == 's' || ch == 'S') && sampler.run_child) {
      session.suspend();
      sampler.run_child();
      session.resume();
    }
  }
  session.hot_keys.clear();
  session.idle_hook = nullptr;
  return 0;
}

}  // namespace term
