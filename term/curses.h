// The ncursesw backend: shows the kit's Screen on a real terminal (16 colours or bold,
// blink, code page 437 as Unicode, or in the terminal's own 8-bit character set with line
// drawing from its alternate set), pushes only the cells that changed, reads keys and
// xterm mouse reports through the InputDecoder, follows resizes (80x24 is enough: the
// program draws nothing on row 24; in a larger terminal the screen stands in the middle)
// and hands the terminal to child programs.
// The terminal is put back as it was when the backend ends, exits or dies from a signal.
#pragma once
#include <bitset>
#include <cstdio>
#include <string>

#include "dos/handles.h"
#include "kit/screen.h"
#include "kit/terminal.h"
#include "term/input_decoder.h"

struct screen;  // ncurses' SCREEN

namespace term {

struct CursesOptions {
  FILE* out = nullptr;         // default: stdout
  int in_fd = 0;               // terminal input
  const char* term = nullptr;  // terminal type, default: TERM
  bool mouse = true;           // xterm mouse reporting
  bool signals = true;         // restore the terminal on fatal signals and SIGWINCH handling
};

class CursesTerminal final : public kit::Terminal {
 public:
  explicit CursesTerminal(const CursesOptions& options = {});
  ~CursesTerminal() override;
  CursesTerminal(const CursesTerminal&) = delete;
  CursesTerminal& operator=(const CursesTerminal&) = delete;

  void present(const kit::Screen& screen) override;
  void set_cursor(int row, int col, bool visible) override;
  std::optional<kit::InputEvent> poll(int timeout_ms) override;
  void beep() override;
  bool has_colour() const override { return colour_; }
  void set_monochrome(bool on) override;
  void suspend() override;
  void resume() override;

  // Whether the terminal is at least 80x24 now.
  bool big_enough() const { return !too_small_; }
  // Re-reads the terminal size (as after SIGWINCH) and redraws.
  void handle_resize();
  // Forces the next present() to send every cell.
  void invalidate() { valid_ = false; }

 private:
  // Re-reads the terminal size; false when it is too small (then said on the terminal).
  bool read_size();
  void draw_cell(int row, int col, const kit::Cell& cell);  // at a terminal position
  // What a cell is drawn with: ncurses attributes, colour pair, character.
  struct Look {
    int attrs = 0;
    short pair = 0;
    wchar_t glyph = L' ';
  };
  Look look_of(const kit::Cell& cell);
  // A mouse event's position made a Screen position (outside it: its nearest edge).
  kit::InputEvent on_screen(kit::InputEvent ev) const;
  void draw_too_small();
  bool passes_while_small(const kit::InputEvent& ev) const;
  void flush();
  void mouse_reporting(bool on);
  int attr_of(uint8_t pc, short* pair);
  short pair_index(int fg, int bg) const;

  CursesOptions opt_;
  FILE* out_ = nullptr;
  dos::UniqueFile in_file_;  // closed after the screen is deleted
  ::screen* scr_ = nullptr;
  bool colour_ = false;
  bool bright16_ = false;        // bright foregrounds as colours 8-15
  bool mono_ = false;            // monochrome attributes shown as bold, reverse, underline
  int pair_base_ = 0;            // first colour pair used
  std::bitset<256> pair_ready_;  // the pairs set up so far (attr_of)
  bool active_ = false;          // in curses mode
  bool too_small_ = false;
  bool valid_ = false;  // drawn_ matches the terminal
  kit::Screen wanted_;  // the last screen presented
  kit::Screen drawn_;   // what the terminal shows
  int cur_row_ = 0, cur_col_ = 0;
  int org_row_ = 0, org_col_ = 0;  // where the Screen's top left stands on the terminal
  bool cur_visible_ = false;
  InputDecoder decoder_;
  wchar_t glyphs_[256]{};
  int glyph_attrs_[256]{};  // the alternate character set, for glyphs shown through it
};

}  // namespace term
