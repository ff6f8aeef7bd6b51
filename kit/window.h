// Windows on the kit's Screen. A window is given by its first and last row and column on
// the screen, border included; positions inside it are window-relative, from 0, inside
// the border. Every window saves the cells it covers (shadow included) and gives them back
// when it closes; windows close in reverse order (one closed out of order gives back what
// it covered where nothing lies over it, and hands the rest to the windows above). Output goes to a
// window with the control codes below; the innermost open window is the active one.
//
// Control codes in written text:
//   ESC 'A' a   text attribute = a          ESC 'B' a  background (bits 4-6) from a
//   ESC 'F' a   foreground (bits 0-2) from a ESC '+' / ESC '-'  attribute + 1 / - 1
//   ESC 'I'     toggle intensity (0x08)     ESC 'L'    toggle blink (0x80)
//   ESC 'X'     swap foreground/background  ESC 'C' c  to column c   ESC 'R' r  to row r
//   ESC 'D' c n the character c, n times    ESC 'E' 'L'|'S'|'W' clear to end of line,
//               to end of window, whole window
//   0x07 bell  0x08 left (wraps to the line above)  0x09 next tab stop (every 8)
//   0x0A new line at column 0  0x0D column 0. Text wraps at the right edge and scrolls
//   at the bottom. Output to the active window moves the session's text cursor with it.
#pragma once
#include <cstdarg>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "kit/screen.h"
#include "kit/session.h"

namespace kit {

enum class Border { None = 0, Single = 1, Double = 2 };
enum class TitlePos { Left, Centre, Right };

struct WindowSpec {
  int srow = 0, scol = 0, erow = 0, ecol = 0;  // screen position, border included
  Border border = Border::Single;
  uint8_t battr = 0x07;  // border attribute
  uint8_t wattr = 0x07;  // interior and text attribute
};

class Window {
 public:
  // Hook run right after a window is opened (the program passes add_shadow).
  using OpenHook = std::function<void(Window&)>;

  Window();   // an empty handle
  ~Window();  // closes the window if still open
  Window(Window&&) noexcept;
  Window& operator=(Window&&) noexcept;

  // Opens a window on the current session. On failure (does not fit the screen, no
  // session) the handle is empty and the session's error says why.
  static Window open(const WindowSpec& spec, const OpenHook& hook = {});
  bool is_open() const { return impl_ != nullptr; }
  explicit operator bool() const { return is_open(); }
  void close();

  // Decorations.
  void title(std::string_view text, TitlePos pos, uint8_t attr);
  void title_at(std::string_view text, int offset, uint8_t attr);  // offset from left edge
  void message(std::string_view text, int offset, uint8_t attr);   // in the bottom border
  void shadow();  // attribute 0x07, two columns right and one row below; characters kept

  // Geometry: the interior size, and the WindowSpec it was opened with.
  int rows() const;
  int cols() const;
  const WindowSpec& spec() const;

  // Output with control codes, at the window's cursor in the text attribute.
  void puts(std::string_view text);
  void putc(uint8_t ch);
  // printf-style, cut to 255 characters.
  void printf(const char* fmt, ...) __attribute__((format(printf, 2, 3)));
  void vprintf(const char* fmt, va_list ap);
  // Text at a window position in an attribute; no control codes, clipped at the edge.
  void print_at(int row, int col, uint8_t attr, std::string_view text);
  void put_cell(int row, int col, uint8_t ch, uint8_t attr);
  Cell get_cell(int row, int col) const;

  void gotoxy(int row, int col);
  int row() const;
  int col() const;
  void set_attr(uint8_t attr);
  uint8_t attr() const;

  void clear();      // whole window in its interior attribute; cursor to 0,0
  void clear_eol();  // from the cursor to the end of its line
  void clear_eos();  // from the cursor to the end of the window
  void clear_line(int row);
  void scroll_up(int count = 1);    // contents up, blank line at the bottom
  void scroll_down(int count = 1);  // contents down, blank line at the top

  // Put the terminal's text cursor on the window's cursor.
  void place_cursor();

 private:
  std::unique_ptr<WindowImpl> impl_;
};

// The active window (innermost open), or null.
Window* active_window();

// Direct screen output, outside any window.
void print_screen(int row, int col, uint8_t attr, std::string_view text);

}  // namespace kit
