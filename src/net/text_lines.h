// A DOS text file held in memory, as lines: CR LF (or LF) ends a line, Ctrl-Z ends the
// text. Lines are whole whatever their length; each says whether a line end closed it, so
// that a rewrite gives back a last line without one as it was.
#pragma once
#include <string>
#include <string_view>
#include <vector>

namespace orv {

struct TextLine {
  std::string_view text;  // without its line end
  bool ended = false;     // a line end followed it
};

// The lines of DOS text bytes. Text that ends with a line end has no empty line after it.
std::vector<TextLine> split_text_lines(std::string_view bytes);

// Appends a line and, when `ended`, CR LF.
void append_text_line(std::string& out, std::string_view text, bool ended = true);

// Whether `text` occurs in `line`, compared without regard to case (ASCII letters). An
// empty text occurs in every line.
bool contains_nocase(std::string_view line, std::string_view text);

}  // namespace orv
