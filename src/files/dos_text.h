// DOS text held in memory: the lines of a file's raw bytes as text mode reads them (CR LF
// ends a line, Ctrl-Z ends the text), and "\n" text turned back into CR LF for writing.
// Whole lines of any length, so no line is ever split.
#pragma once
#include <string>
#include <string_view>
#include <vector>

namespace orv {

// The lines of DOS text bytes, without their line ends. A last line without a line end
// is a line; text that ends with a line end has no empty line after it.
std::vector<std::string_view> dos_text_lines(std::string_view bytes);

// Calls fn(line) for each of those lines, without collecting them.
template <class Fn>
void for_each_dos_line(std::string_view bytes, Fn&& fn) {
  if (auto z = bytes.find('\x1a'); z != std::string_view::npos) bytes = bytes.substr(0, z);
  size_t pos = 0;
  while (pos < bytes.size()) {
    size_t nl = bytes.find('\n', pos);
    size_t end = nl == std::string_view::npos ? bytes.size() : nl;
    size_t cut = end;
    if (nl != std::string_view::npos && cut > pos && bytes[cut - 1] == '\r') --cut;
    fn(bytes.substr(pos, cut - pos));
    if (nl == std::string_view::npos) break;
    pos = nl + 1;
  }
}

// Appends text to out with every "\n" written as CR LF.
void append_crlf(std::string& out, std::string_view text);

}  // namespace orv
