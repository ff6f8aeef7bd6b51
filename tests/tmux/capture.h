// A captured tmux pane read back as the PC screen it shows: the code-page-437 byte and the PC
// attribute (high nibble background, low nibble foreground, 0x80 blink) of each cell of the
// top-left 80x25, from capture-pane -p -e -N output. Rows and columns from 0.
#pragma once
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace e2e {

inline constexpr int kRows = 25, kCols = 80;

// A cell position on the screen.
struct At {
  int row = 0, col = 0;
  bool operator==(const At&) const = default;
};

// `len` cells of one row from `col` on: a part of the screen a comparison leaves out.
struct Span {
  int row = 0, col = 0, len = 0;
  bool holds(At at) const { return at.row == row && at.col >= col && at.col < col + len; }
};

// The clock of the status line (row 23, columns 71-79), which shows the real time.
inline constexpr Span kClock{23, 71, 9};

struct Captured {
  std::array<std::string, kRows> text;                 // code page 437, kCols bytes a row
  std::array<std::array<uint8_t, kCols>, kRows> attr;  // PC attributes

  // A row's text without its trailing blanks.
  std::string row_trimmed(int row) const;
  // Where `cp437` first stands within one row (rows top down), if anywhere.
  std::optional<At> find(const std::string& cp437) const;
  bool contains(const std::string& cp437) const { return find(cp437).has_value(); }
  // The attribute of the first cell of `cp437` where it first stands; nullopt when it is not
  // on the screen.
  std::optional<uint8_t> attr_of(const std::string& cp437) const;
  // The screen as UTF-8 rows with row numbers, for failure messages.
  std::string dump() const;
};

// The bytes of the UTF-8 sequence that `lead` begins (1 for ASCII and stray bytes).
size_t utf8_length(unsigned char lead);
// A UTF-8 text as code points, one for each cell it takes on the terminal.
std::u32string code_points(std::string_view utf8);

// Turns capture-pane -p -e -N output (UTF-8 with SGR sequences) into cells. The terminal's
// colour numbers become PC ones; bold makes a foreground bright; underline, hidden and
// reverse read back as the monochrome attributes 0x01, 0x00 and 0x70.
Captured parse_capture(const std::string& output);

// The cells where two screens differ, in text or attribute, outside `ignore`. A blank is
// compared by its background only: a terminal may erase with the background alone.
std::vector<At> differences(const Captured& a, const Captured& b,
                            const std::vector<Span>& ignore = {});

}  // namespace e2e
