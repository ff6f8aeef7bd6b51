// The file viewer: a text file or a colour screen through the pager.
#pragma once
#include <optional>
#include <string_view>

#include "child/pager.h"

namespace orv {

// Shows a text file page by page through the pager, then "-- EOF --" on row 23 until a
// key is pressed. Nothing happens without a path; a missing file gets a short notice. A
// colour screen keeps its colour sequences (see child/pager.h).
void do_view(std::optional<std::string_view> path, ViewAs as = ViewAs::Plain);

// Shows `text` (a preview's diff) through the pager as a file of its own, which the viewer
// converts like any; false, with nothing shown, when it cannot be written to a temporary file.
bool view_text(std::string_view text);

}  // namespace orv
