// The screen-file chooser: the sysop names a display file by a known name from a list, by a
// path typed by hand, or by browsing a drive, and gets its full DOS path. The screen
// commands and the bulletin commands use it, each with its own list.
#pragma once
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "dispfile/select_path.h"  // kFilePicker, kEnterPath

namespace orv {

// The file chosen, and the message areas chosen with it.
struct FileChoice {
  std::string path;
  // For a name of a message area's file ("M"): the directories of the areas chosen (every
  // one of them through "ALL MESSAGE AREAS"), in the order chosen, as GTMDIR.BBS gives them;
  // `path` is the file in the first. Empty for any other file.
  std::vector<std::string> areas;
  bool operator==(const FileChoice&) const = default;
};

// Runs the chooser over `list` for files with the extension `ext` ("bbs" or "cbs") and
// returns the file chosen, or nullopt when the sysop gave up (Esc in the list or in the
// drive list, or in the message-area choice). Help category 58 is in force meanwhile. An "M"
// name offers all message areas at once only when `all_areas`.
std::optional<FileChoice> get_select(const std::vector<std::string>& list, std::string_view ext,
                                     bool all_areas = false);

}  // namespace orv
