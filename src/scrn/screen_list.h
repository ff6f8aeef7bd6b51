// The display files the Screens commands offer in the screen-file chooser.
#pragma once
#include <string>
#include <vector>

namespace orv {

// The chooser's two first entries (file picker, path typed by hand), then the host's screen
// names without extension: an upper-case "X" marks a variable name, an "M" in one a message
// area's file.
const std::vector<std::string>& screen_list();

}  // namespace orv
