// The screen-file chooser: the sysop names a display file by a known name from a list, by a
// path typed by hand, or by browsing a drive, and gets its full DOS path. The screen
// commands and the bulletin commands use it, each with its own list.
#pragma once
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace orv {

// Every list starts with these two entries; the rest are names without extension, where
// an upper-case "X" marks a variable name and an "M" in one a message area's file.
inline constexpr std::string_view kFilePicker = "FILE PICKER";
inline constexpr std::string_view kEnterPath = "ENTER PATH";

// Runs the chooser over `list` for files with the extension `ext` ("bbs" or "cbs") and
// returns the path chosen, or nullopt when the sysop gave up (Esc in the list or in the
// drive list, or in the message-area choice). Help category 58 is in force meanwhile.
// dir_list is emptied first; an "M" name fills it with the message areas chosen (all of
// them through "ALL MESSAGE AREAS" when `all_areas`), and the path returned is the file in
// the first of them. dir_list is left as filled for the caller.
std::optional<std::string> get_select(const std::vector<std::string>& list, std::string_view ext,
                                      bool all_areas = false);

}  // namespace orv
