// Field templates of forms: one character per input position, and text in single or double
// quotes that is shown in the field but neither typed nor stored ("HHHH'-'HHHH" has eight
// input positions and shows nine cells; "A':'" has one and shows two).
//
// Template characters:  *  any printable character, blank included
//                       %  digit or blank
//                       F  any file-name character: all printable but *?:;,=+<>|/[]"
//                       H  hexadecimal digit
//                       Y  Y, N, y or n
//                       A  letter or blank
// Any other template character accepts any printable character.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace kit {

class Template {
 public:
  Template() = default;
  explicit Template(std::string_view text);

  // Number of input positions (the field's buffer width).
  int width() const { return static_cast<int>(inputs_.size()); }
  // Number of screen cells the field takes (input positions and literal text).
  int cells() const { return static_cast<int>(cells_.size()); }
  // The template character of an input position.
  char input(int pos) const { return inputs_[static_cast<size_t>(pos)]; }
  // The cell offset where an input position is shown.
  int cell_of(int pos) const { return cell_of_[static_cast<size_t>(pos)]; }
  // Per cell: the literal character shown there, or 0 for an input position.
  const std::string& cell_literals() const { return cells_; }

  // Whether the character may stand at input position `pos`.
  bool accepts(int pos, uint8_t ch) const;
  // The first input position of `text` (width() characters) that does not match, or -1.
  // A text of blanks only always matches; with `blanks_ok` blanks match everywhere.
  int first_mismatch(const std::string& text, bool blanks_ok) const;

 private:
  std::string inputs_;
  std::vector<int> cell_of_;
  std::string cells_;
};

// Whether one template character accepts a character.
bool template_char_accepts(char templ, uint8_t ch);

}  // namespace kit
