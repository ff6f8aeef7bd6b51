// A DOS text file held in memory, as lines: CR LF (or LF) ends a line, Ctrl-Z ends the
// text. Lines are whole whatever their length; each says whether a line end closed it, so
// that a rewrite gives back a last line without one as it was.
#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "dos/textfile.h"

namespace orv {

struct TextLine {
  std::string_view text;  // without its line end
  bool ended = false;     // a line end followed it
};

// Calls fn(TextLine) for each line of DOS text bytes, in order, without collecting them.
// Text that ends with a line end has no empty line after it.
template <class Fn>
void for_each_line(std::string_view bytes, Fn&& fn) {
  const char* const stop = bytes.data() + bytes.size();
  dos::for_each_text_line(bytes, [&](std::string_view l) {
    // Only the last line can lack its line end: when the text stops right after it.
    const char* after = l.data() + l.size();
    fn(TextLine{l, after < stop && *after != dos::kCtrlZ});
  });
}
// Those lines collected.
std::vector<TextLine> split_text_lines(std::string_view bytes);

// Appends a line and, when `ended`, CR LF.
void append_text_line(std::string& out, std::string_view text, bool ended = true);

// Whether `text` occurs in `line`, compared without regard to case (ASCII letters). An
// empty text occurs in every line.
bool contains_nocase(std::string_view line, std::string_view text);

}  // namespace orv
