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

// Appends text to out with every "\n" written as CR LF.
void append_crlf(std::string& out, std::string_view text);

}  // namespace orv
