// Field templates: parsing into input positions and literal cells, and character checks.
#include "kit/template.h"

#include <cstring>

namespace kit {

namespace {

bool printable(uint8_t ch) { return ch >= 0x20 && ch != 0x7F; }
bool is_digit(uint8_t ch) { return ch >= '0' && ch <= '9'; }
bool is_letter(uint8_t ch) { return (ch >= 'A' && ch <= 'Z') || (ch >= 'a' && ch <= 'z'); }

}  // namespace

bool template_char_accepts(char templ, uint8_t ch) {
  if (!printable(ch)) return false;
  switch (templ) {
    case '*':
      return true;
    case '%':
      return ch == ' ' || is_digit(ch);
    case 'F':
      // strchr also finds the string's own terminating zero, but a ch of 0 never gets here because
      // the printable test has already refused it.
      return std::strchr("*?:;,=+<>|/[]\"", ch) == nullptr;
    case 'H':
      return is_digit(ch) || (ch >= 'A' && ch <= 'F') || (ch >= 'a' && ch <= 'f');
    case 'Y':
      return ch == 'Y' || ch == 'N' || ch == 'y' || ch == 'n';
    case 'A':
      return ch == ' ' || is_letter(ch);
    default:
      return true;
  }
}

// A quote opens literal text that runs to the next quote of the same kind, so the other kind can
// be shown inside it; without a closing quote the rest of the text is literal. HH':'A gives the
// inputs HHA, four cells and the cell offsets 0, 1 and 3.
Template::Template(std::string_view text) {
  char quote = 0;
  for (char c : text) {
    if (quote != 0) {
      if (c == quote) {
        quote = 0;
      } else {
        cells_.push_back(c);
      }
    } else if (c == '\'' || c == '"') {
      quote = c;
    } else {
      // The offset is taken before the cell is added, so it is the index of the zero pushed next.
      cell_of_.push_back(static_cast<int>(cells_.size()));
      cells_.push_back('\0');
      inputs_.push_back(c);
    }
  }
}

bool Template::accepts(int pos, uint8_t ch) const {
  if (pos < 0 || pos >= width()) return false;
  return template_char_accepts(input(pos), ch);
}

int Template::first_mismatch(const std::string& text, bool blanks_ok) const {
  // An empty or all-blank text passes here even where the template refuses blanks, as H does.
  if (text.find_first_not_of(' ') == std::string::npos) return -1;
  for (int pos = 0; pos < width(); ++pos) {
    // A text shorter than the template is checked as if padded with blanks, and characters beyond
    // width() are not looked at. With HHHH and blanks_ok false, "12" returns 2.
    uint8_t ch = pos < static_cast<int>(text.size())
                     ? static_cast<uint8_t>(text[static_cast<size_t>(pos)])
                     : ' ';
    if (blanks_ok && ch == ' ') continue;
    if (!accepts(pos, ch)) return pos;
  }
  return -1;
}

}  // namespace kit
