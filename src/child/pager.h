// The pager of the file viewer: its command, and how a line of a colour screen reaches it.
#pragma once
#include <string>
#include <string_view>
#include <vector>

namespace orv {

// How a file is shown: as plain text, or as a colour screen whose colour sequences reach the
// terminal.
enum class ViewAs { Plain, Colour };

// The pager's words: PAGER's, else "more". For a colour screen "less" gets -R (colour
// sequences passed through) unless it has it, and without PAGER "less -R" is taken when
// less is found along PATH.
std::vector<std::string> pager_command(ViewAs as);

// A line of a colour screen for the pager: its colour sequences (ESC [ ... m) kept, every
// other escape sequence (cursor moves, screen clears) dropped, since a pager cannot place
// text by them.
std::string colour_line_for_pager(std::string_view line);

}  // namespace orv
