// The kit sampler's windows and key loop.
#include "term/sampler_app.h"

#include <cstdio>
#include <ctime>
#include <string>

#include "kit/filepick.h"
#include "kit/form.h"
#include "kit/input.h"
#include "kit/keys.h"
#include "kit/menu.h"
#include "kit/window.h"

namespace term {

namespace {

using kit::Border;
using kit::Window;

// A plain function, so that the same shadow can be handed to Window::open, to the pull-down menus
// and to the file picker as their hook.
void shadow(Window& w) { w.shadow(); }

// One row for each background and two cells for each foreground: its hex digit and a small block.
// Background 1 with foreground 14 gives attribute 0x1E, drawn as "E" at row 1, column 29, with the
// block in column 30.
void draw_colours(Window& w) {
  for (int bg = 0; bg < 8; ++bg) {
    for (int fg = 0; fg < 16; ++fg) {
      const uint8_t a = static_cast<uint8_t>(bg << 4 | fg);
      w.put_cell(bg, 1 + fg * 2, fg < 10 ? '0' + fg : 'A' + fg - 10, a);
      w.put_cell(bg, 2 + fg * 2, 0xFE, a);
    }
  }
  // The attribute 0x9F is 0x1F with the top bit set, which is the blink bit of a PC text
  // attribute.
  w.print_at(8, 1, 0x9F, "blinking");
  w.print_at(8, 10, 0x1F, "bright");
  w.print_at(8, 17, 0x17, "normal");
}

void draw_characters(Window& w) {
  // These three lines are the tops, middles and bottoms of four small boxes side by side: single
  // lines, double lines, double across with single down, and single across with double down.
  w.puts(" \xDA\xC4\xC2\xC4\xBF \xC9\xCD\xCB\xCD\xBB \xD5\xCD\xD1\xCD\xB8 \xD6\xC4\xD2\xC4\xB7\n");
  w.puts(" \xC3\xC4\xC5\xC4\xB4 \xCC\xCD\xCE\xCD\xB9 \xC6\xCD\xD8\xCD\xB5 \xC7\xC4\xD7\xC4\xB6\n");
  w.puts(" \xC0\xC4\xC1\xC4\xD9 \xC8\xCD\xCA\xCD\xBC \xD4\xCD\xCF\xCD\xBE \xD3\xC4\xD0\xC4\xBD\n");
  w.puts(" \xB0\xB0\xB1\xB1\xB2\xB2\xDB\xDB \xDC\xDC\xDF\xDF\xDD\xDE\n");
  // Arrows and symbols include 0x1B, which puts() would take for ESC: written as cells.
  w.print_at(w.row(), 0, w.attr(),
             " \x18\x19\x1A\x1B \x1E\x1F\x10\x11 \x01\x02\x03\x04\x05\x06 \x0E\x0F");
  w.puts("\n");
  w.puts(" \xE0\xE1\xE2\xE3\xE4\xE5\xE6 \x9B\x9C\x9D \x80\x81\x82\x83\x84 \xF8\xFB\xFD");
}

// The bar menu of the M key: three bar entries with pull-downs whose entries return values.
std::shared_ptr<kit::Menu> pulldown(int srow, int scol, int width,
                                    std::initializer_list<kit::MenuItem> items) {
  auto m = std::make_shared<kit::Menu>();
  // The frame takes two rows and two columns beyond the entries. The File menu, at row 1 and
  // column 1 with three entries of width 8, covers rows 1 to 5 and columns 1 to 12, which leaves
  // three rows of ten columns inside.
  m->window = {
      srow, scol, srow + static_cast<int>(items.size()) + 1, scol + width + 3, Border::Single,
      0x70, 0x70};
  m->colours = {0x70, 0x74, 0x1F};
  m->bar_width = width;
  m->open_hook = shadow;
  for (const kit::MenuItem& it : items) m->add(it);
  return m;
}

// `count` is View/Count's command: it runs with the menu still open.
kit::Menu sampler_menu(const std::function<void()>& count) {
  kit::Menu bar;
  bar.kind = kit::Menu::Kind::Bar;
  bar.window = {0, 0, 0, 79, Border::None, 0x70, 0x70};
  bar.colours = {0x70, 0x74, 0x1F};
  // The returned values must differ across all three pull-downs, because label_of() finds the
  // chosen entry by its value alone and stops at the first match.
  bar.add({.label = " File ",
           .letter = 'F',
           .col = 1,
           .pulldown = pulldown(1, 1, 8,
                                {{.label = " Open", .letter = 'O', .value = 11},
                                 {.label = " Save", .letter = 'S', .value = 12},
                                 {.label = " Exit", .letter = 'x', .value = 13}})});
  bar.add({.label = " Edit ",
           .letter = 'E',
           .col = 8,
           .pulldown = pulldown(1, 8, 8,
                                {{.label = " Copy", .letter = 'C', .value = 21},
                                 {.label = " Paste", .letter = 'P', .value = 22}})});
  bar.add({.label = " View ",
           .letter = 'V',
           .col = 15,
           .pulldown = pulldown(1, 15, 8,
                                {{.label = " Zoom", .letter = 'Z', .value = 31},
                                 {.label = " Grid", .letter = 'G', .value = 32},
                                 {.label = " Count", .letter = 'C', .command = count}})});
  return bar;
}

// The label (without its leading blank) of the pull-down entry holding `value`.
std::string label_of(const kit::Menu& bar, int value) {
  // Expects a pull-down under every bar entry, as sampler_menu() builds them, and labels that
  // begin with a blank. Entries with a command, such as Count, are passed over, since they are
  // given no value of their own that could be looked up.
  for (const kit::MenuItem& b : bar.items)
    for (const kit::MenuItem& it : b.pulldown->items)
      if (!it.command && it.value == value) return it.label.substr(1);
  return "?";
}

// What the hot keys and the key loop share. Alt-X may be pressed during any wait for input, so
// confirm_quit() only sets `quit`, and the loop in run_sampler() ends when it next looks at it.
struct Sampler {
  kit::Session& session;
  std::function<void()> run_child;
  std::string pick_mask;
  bool asking = false;
  bool quit = false;

  void confirm_quit() {
    if (asking) return;  // Alt-X while the question is open
    asking = true;
    Window w = Window::open({9, 26, 13, 65, Border::Single, 0x6F, 0x6F}, shadow);
    w.puts(
        "\n Quit the sampler, are you sure? \x1b"
        "AnY\b");
    // Keys typed before the question appeared must not answer it.
    kit::clear_typeahead();
    session.show_cursor(true);
    for (;;) {
      const kit::Key k = kit::get_key();
      const uint8_t c = kit::key_char(k);
      // Y or Enter means yes, N or Esc means no; after any other key the question stays open.
      if (c == 'y' || c == 'Y' || k == kit::keys::Enter) quit = true;
      if (quit || c == 'n' || c == 'N' || k == kit::keys::Esc) break;
    }
    session.show_cursor(false);
    asking = false;
  }

  void help() {
    Window w = Window::open({4, 20, 9, 59, Border::Double, 0x4E, 0x4F}, shadow);
    w.title("[ Help ]", kit::TitlePos::Centre, 0x4E);
    w.puts(
        "\n Keys are echoed in the Keys window.\n S runs a child; Alt-X quits.\n M menu, F form, P "
        "file picker.");
    kit::clear_typeahead();
    kit::get_key();
  }

  // M: the bar menu; the chosen entry's label, or Esc, goes to the Keys window, and so does
  // each run of View/Count (numbered within this run of the menu).
  void menu(Window& keys) {
    int counted = 0;
    // The command writes to the Keys window and raises the counter through references, so both
    // must live until run_menu() returns.
    kit::Menu bar = sampler_menu([&] { keys.printf("\n Menu: counted %d", ++counted); });
    const kit::MenuResult r = kit::run_menu(bar);
    if (r.end == kit::MenuEnd::Chosen) {
      keys.printf("\n Menu: %s", label_of(bar, r.value).c_str());
    } else if (r.end == kit::MenuEnd::Esc) {
      keys.puts("\n Menu: Esc");
    } else {
      keys.printf("\n Menu failed: %s", session.error_text().c_str());
    }
  }

  // F: a form of three fields (upper-cased letters, upper-cased hex digits, a number); the
  // accepted values, each in brackets at its full width, go to the Keys window.
  void form(Window& keys) {
    // The form writes into these strings through pointers. They are declared outside the block
    // below because they are read after the form and its window are gone.
    std::string name, hex, count;
    kit::FormResult r;
    {
      Window w = Window::open({6, 20, 12, 59, Border::Double, 0x2F, 0x2E}, shadow);
      w.title("[ Form ]", kit::TitlePos::Centre, 0x2F);
      w.print_at(1, 2, 0x2F, "Name:");
      w.print_at(2, 2, 0x2F, "Hex:");
      w.print_at(3, 2, 0x2F, "Count:");
      kit::Form f(w, 0x70, 0x1E);
      f.add({.row = 1,
             .col = 10,
             .buffer = &name,
             .templ = "AAAAAAAA",
             .conversion = kit::Conversion::Upper});
      f.add({.row = 2,
             .col = 10,
             .buffer = &hex,
             .templ = "HH'-'HH",
             .conversion = kit::Conversion::Upper});
      f.add({.row = 3,
             .col = 10,
             .buffer = &count,
             .templ = "%%%",
             .conversion = kit::Conversion::Numeric});
      session.show_cursor(true);
      // The cursor is shown just while the fields are being edited; the rest of the sampler runs
      // with it hidden.
      r = f.read();
      session.show_cursor(false);
    }
    if (r == kit::FormResult::Accepted) {
      keys.printf("\n Form: [%s] [%s] [%s]", name.c_str(), hex.c_str(), count.c_str());
    } else if (r == kit::FormResult::Esc) {
      keys.puts("\n Form: Esc");
    } else {
      keys.printf("\n Form failed: %s", session.error_text().c_str());
    }
  }

  // P: the file picker over the sampler's mask; the chosen path, or Esc, is echoed.
  void pick(Window& keys) {
    kit::FilePickWindow place;
    place.open = shadow;
    const std::optional<std::string> path = kit::pick_file(pick_mask, place);
    // No path means that the picker was left without a choice.
    if (path) {
      keys.puts("\n File: ");
      keys.puts(*path);
    } else {
      keys.puts("\n File: Esc");
    }
  }
};

}  // namespace

int run_sampler(kit::Session& session, const std::function<void()>& run_child) {
  return run_sampler(session, "*.*", run_child);
}

// Sets up the hot keys, the windows and the clock, then echoes events until `quit` is set. The
// windows are opened from back to front, and each echo goes to the Keys window. Returns 1 when the
// background window cannot be opened, otherwise 0 after the loop.
int run_sampler(kit::Session& session, const std::string& pick_mask,
                const std::function<void()>& run_child) {
  Sampler sampler{session, run_child, pick_mask};
  session.hot_keys[kit::keys::AltX] = [&] { sampler.confirm_quit(); };
  session.hot_keys[kit::keys::F1] = [&] { sampler.help(); };
  session.show_cursor(false);

  Window back = Window::open({0, 0, 23, 79, Border::None, 0x17, 0x17});
  if (!back) return 1;
  // Fills the 24 rows with a shaded pattern; the status line is opened afterwards so that it lies
  // over the last of them.
  for (int r = 0; r < back.rows(); ++r) back.print_at(r, 0, 0x17, std::string(80, '\xB1'));
  Window status = Window::open({23, 0, 23, 79, Border::None, 0x1F, 0x1F});
  status.print_at(0, 1, 0x1F, "Kit sampler  [F1]=Help  Alt-X=Quit");
  // Draws the time while the kit is idle. The eight characters of "HH:MM:SS" go to columns 71 to
  // 78 of the status row, to the right of the help text.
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
  keys.message(" S=Child  M=Menu  F=Form  P=Files  F1=Help  Alt-X=Quit ", 2, 0x3E);
  keys.puts(" Press keys; each is shown with its PC code.");

  while (!sampler.quit) {
    auto ev = kit::get_event();
    // A hot key may have set `quit` while get_event() was waiting, so an event that comes back
    // then is dropped and the loop condition ends the loop.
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
    // Codes below 0x20 are shown as two hex digits, because written as characters some of them
    // would act as controls in the window, ESC among them.
    if (ch >= 0x20) {
      // ESC, "A" and a byte switch the window's attribute: 0x3E for the character itself, then
      // back to 0x3F. The literal is split because "A" is a hex digit and would otherwise be read
      // as part of the \x1b escape.
      keys.puts(
          "\x1b"
          "A\x3E");
      keys.putc(ch);  // shown as code page 437
      keys.puts(
          "\x1b"
          "A\x3F");
    } else {
      keys.printf("%02X", ch);
    }
    // Without a child function the S key is just echoed. The terminal is given up before the child
    // runs and taken back after it, as the child reads and writes it directly.
    if ((ch == 's' || ch == 'S') && sampler.run_child) {
      session.suspend();
      sampler.run_child();
      session.resume();
    }
    if (ch == 'm' || ch == 'M') sampler.menu(keys);
    if (ch == 'f' || ch == 'F') sampler.form(keys);
    if (ch == 'p' || ch == 'P') sampler.pick(keys);
  }
  // The hot keys hold a reference to the local `sampler`, which dies at the return, so they are
  // removed first.
  session.hot_keys.clear();
  session.idle_hook = nullptr;
  return 0;
}

}  // namespace term
