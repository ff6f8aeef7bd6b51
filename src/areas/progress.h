// The progress window of the area actions: rows 17-22, columns 5-75 of the screen, with
// the area's name and directory; further lines go below them.
#pragma once
#include <string>
#include <string_view>

#include "kit/window.h"

namespace orv {

// Opens the window titled `title` ("[ Validating ]") and shows the area; a window that
// cannot be opened ends the program with error_exit(1).
kit::Window open_progress(std::string_view title, const std::string& name, const std::string& dir);

}  // namespace orv
