// Parsing capture-pane output into cells: SGR sequences into PC attributes, UTF-8 glyphs back
// into the code-page-437 bytes the backend draws them for.
#include "tmux/capture.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <string_view>

#include "dos/cp437.h"

namespace e2e {

namespace {

// Terminal colour numbers (red = 1, blue = 4) to PC ones (blue = 1, red = 4).
constexpr uint8_t kTermToPc[8] = {0, 4, 2, 6, 1, 5, 3, 7};

// Text attributes as the SGR codes seen so far leave them. Colours keep the terminal's numbers,
// with 8 added for the bright ones, and are translated when a cell is stored.
struct Sgr {
  int fg = -1, bg = -1;  // -1: default
  bool bold = false, blink = false, reverse = false;
  bool underline = false, hidden = false;  // the monochrome attributes 0x01 and 0x00
  // Folds the state into one byte, step by step: bold brightens 0-7, underline replaces the colour
  // by 1 but keeps brightness, hidden takes the background's colour, and reverse swaps at the end.
  // Bold underline on default colours goes 7, 15, 9 and gives 0x09. Only three background bits
  // fit, because the top bit is blink.
  uint8_t pc() const {
    int f = fg < 0 ? 7 : (kTermToPc[fg & 7] | (fg & 8));
    int b = bg < 0 ? 0 : kTermToPc[bg & 7];
    if (bold && f < 8) f |= 8;
    if (underline) f = (f & 8) | 1;
    if (hidden) f = b;
    if (reverse) std::swap(f, b);
    return static_cast<uint8_t>((blink ? 0x80 : 0) | (b & 7) << 4 | (f & 0x0F));
  }
};

// Changes the state in place, one code after another, so "0;31" first resets and then sets red. An
// empty list is a full reset, and unlisted codes are ignored.
void apply_sgr(Sgr& s, const std::vector<int>& p) {
  if (p.empty()) {
    s = Sgr{};
    return;
  }
  for (size_t i = 0; i < p.size(); ++i) {
    const int v = p[i];
    if (v == 0)
      s = Sgr{};
    else if (v == 1)
      s.bold = true;
    else if (v == 4)
      s.underline = true;
    else if (v == 5)
      s.blink = true;
    else if (v == 7)
      s.reverse = true;
    else if (v == 8)
      s.hidden = true;
    else if (v == 24)
      s.underline = false;
    else if (v == 22)
      s.bold = false;
    else if (v == 25)
      s.blink = false;
    else if (v == 27)
      s.reverse = false;
    else if (v == 28)
      s.hidden = false;
    else if (v >= 30 && v <= 37)
      s.fg = v - 30;
    else if (v == 39)
      s.fg = -1;
    else if (v >= 40 && v <= 47)
      s.bg = v - 40;
    else if (v == 49)
      s.bg = -1;
    else if (v >= 90 && v <= 97)
      s.fg = v - 90 + 8;
    else if (v >= 100 && v <= 107)
      s.bg = v - 100 + 8;
    else if ((v == 38 || v == 48) && i + 2 < p.size() && p[i + 1] == 5) {
      (v == 38 ? s.fg : s.bg) = p[i + 2];
      // The two arguments of the indexed colour form are used up here and must not be read as
      // attributes.
      i += 2;
    }
  }
}

// The code-page-437 byte a terminal glyph stands for (the backend draws byte b as
// cp437_glyph(b)), or '?'.
uint8_t byte_of_glyph(char32_t g) {
  // Built once, on first use, by inverting the byte-to-glyph function. Going from 255 down, a
  // lower byte overwrites a higher one with the same glyph, and the space is set last so that a
  // blank cell reads as 0x20.
  static const std::map<char32_t, uint8_t> table = [] {
    std::map<char32_t, uint8_t> t;
    for (int b = 255; b >= 0; --b)
      t[dos::cp437_glyph(static_cast<unsigned char>(b))] = static_cast<uint8_t>(b);
    t[U' '] = ' ';
    return t;
  }();
  auto it = table.find(g);
  return it == table.end() ? '?' : it->second;
}

// Needs at least one byte, since s[0] is read unchecked. Each continuation byte adds six bits: C3
// A9 gives 3 and 0x29, hence U+00E9.
char32_t decode_utf8(std::string_view s) {
  const unsigned char c = static_cast<unsigned char>(s[0]);
  if (c < 0x80 || s.size() < 2) return c;
  char32_t v = s.size() == 2 ? (c & 0x1F) : s.size() == 3 ? (c & 0x0F) : (c & 0x07);
  for (size_t i = 1; i < s.size(); ++i) v = (v << 6) | (static_cast<unsigned char>(s[i]) & 0x3F);
  return v;
}

}  // namespace

// Judges by the lead byte alone. Callers cap the result by the bytes left, as the text may end in
// mid-sequence.
size_t utf8_length(unsigned char lead) {
  if (lead >= 0xF0) return 4;
  if (lead >= 0xE0) return 3;
  if (lead >= 0xC0) return 2;
  return 1;
}

std::u32string code_points(std::string_view utf8) {
  std::u32string out;
  for (size_t i = 0; i < utf8.size();) {
    const size_t n = std::min(utf8_length(static_cast<unsigned char>(utf8[i])), utf8.size() - i);
    out.push_back(decode_utf8(utf8.substr(i, n)));
    i += n;
  }
  return out;
}

// Works on a copy, so the stored row keeps its full width. The row must be 0 to 24, as it is not
// checked.
std::string Captured::row_trimmed(int row) const {
  std::string t = text[static_cast<size_t>(row)];
  while (!t.empty() && t.back() == ' ') t.pop_back();
  return t;
}

std::optional<At> Captured::find(const std::string& cp437) const {
  for (int row = 0; row < kRows; ++row) {
    // One byte is one cell, so the offset in the string is also the screen column.
    const size_t col = text[static_cast<size_t>(row)].find(cp437);
    if (col != std::string::npos) return At{row, static_cast<int>(col)};
  }
  return std::nullopt;
}

// Reports just the first cell's attribute, so a colour change later in the text goes unnoticed.
std::optional<uint8_t> Captured::attr_of(const std::string& cp437) const {
  const auto at = find(cp437);
  if (!at) return std::nullopt;
  return attr[static_cast<size_t>(at->row)][static_cast<size_t>(at->col)];
}

std::string Captured::dump() const {
  std::string s;
  for (int row = 0; row < kRows; ++row) {
    char num[16];
    std::snprintf(num, sizeof num, "%2d|", row);
    // Trimming comes before the conversion, while a byte is still a cell. The bar after the number
    // shows where column 0 begins.
    s += num + dos::cp437_to_utf8(row_trimmed(row)) + "\n";
  }
  return s;
}

Captured parse_capture(const std::string& output) {
  Captured cap;
  // Starts from an empty screen, so short rows and missing ones still have every cell filled.
  for (auto& row : cap.text) row.assign(kCols, ' ');
  for (auto& row : cap.attr) row.fill(0x07);
  // Lives across rows: a colour set on one line holds on the next until a code changes it.
  Sgr sgr;
  int row = 0, col = 0;
  size_t i = 0;
  while (i < output.size() && row < kRows) {
    const unsigned char c = static_cast<unsigned char>(output[i]);
    if (c == '\n') {
      ++row;
      col = 0;
      ++i;
      continue;
    }
    if (c == 0x1B && i + 1 < output.size() && output[i + 1] == '[') {
      size_t j = i + 2;
      std::vector<int> params;
      std::string num;
      // Reads the parameters up to the final letter. ESC[;1m yields 0 and 1, a reset followed by
      // bold.
      while (j < output.size() && !(output[j] >= 0x40 && output[j] <= 0x7E)) {
        if (output[j] == ';') {
          params.push_back(num.empty() ? 0 : std::atoi(num.c_str()));
          num.clear();
        } else {
          num.push_back(output[j]);
        }
        ++j;
      }
      if (!num.empty() || !params.empty())
        params.push_back(num.empty() ? 0 : std::atoi(num.c_str()));
      // Anything but m is dropped after being read, so it neither colours nor occupies a cell.
      if (j < output.size() && output[j] == 'm') apply_sgr(sgr, params);
      i = j + 1;
      continue;
    }
    const size_t len = std::min(utf8_length(c), output.size() - i);
    // Columns past the right edge are still counted and their bytes skipped, but nothing is
    // written outside the arrays.
    if (col < kCols) {
      const auto r = static_cast<size_t>(row), k = static_cast<size_t>(col);
      cap.text[r][k] =
          static_cast<char>(byte_of_glyph(decode_utf8(std::string_view(output).substr(i, len))));
      cap.attr[r][k] = sgr.pc();
    }
    ++col;
    i += len;
  }
  return cap;
}

// Compares cell by cell and returns the positions in reading order. Ignored cells are dropped
// before either screen is looked at.
std::vector<At> differences(const Captured& a, const Captured& b, const std::vector<Span>& ignore) {
  std::vector<At> out;
  for (int row = 0; row < kRows; ++row) {
    for (int col = 0; col < kCols; ++col) {
      const At at{row, col};
      if (std::any_of(ignore.begin(), ignore.end(), [&](const Span& s) { return s.holds(at); }))
        continue;
      const auto r = static_cast<size_t>(row), k = static_cast<size_t>(col);
      const char ch = a.text[r][k];
      // The mask 0x70 leaves out blink and foreground, so blanks with 0x07 and 0x00 match while
      // 0x17 and 0x07 differ. Looking at a's character is enough: if b has another one, the cell
      // differs anyway.
      const uint8_t mask = ch == ' ' ? 0x70 : 0xFF;
      if (ch != b.text[r][k] || (a.attr[r][k] & mask) != (b.attr[r][k] & mask)) out.push_back(at);
    }
  }
  return out;
}

}  // namespace e2e
