// The host's area lists GTDIR.BBS (file areas) and GTMDIR.BBS (message areas): one area to
// a line, "<level> <markers><directory> <name>". A line that is empty or begins with a
// space is no area line.
#pragma once
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace orv {

// Two parallel tables in file order.
struct AreaTable {
  std::vector<std::string> dirs;
  std::vector<std::string> names;
  size_t size() const { return dirs.size(); }
};

// The all-areas entry's directory and names.
inline constexpr std::string_view kAllDir = "ALL";
inline constexpr std::string_view kAllFileAreas = "ALL FILE AREAS";
inline constexpr std::string_view kAllMessageAreas = "ALL MESSAGE AREAS";

// One area line: the directory without its leading "^", "$", "~" and "<" markers, and the
// name (the rest of the line, leading blanks removed, trailing ones kept). A line without
// a directory is no area; a line without a name takes the directory as its name.
bool parse_area_line(std::string_view line, std::string& dir, std::string& name);

// The areas of an area list's text. With `with_all`, the all-areas entry comes first
// (named for file or message areas) once there is at least one area.
AreaTable parse_area_list(std::string_view bytes, bool with_all, bool message_areas);

// Reads the area list at a DOS path; nullopt when it cannot be read.
std::optional<AreaTable> read_area_list(std::string_view path, bool with_all, bool message_areas);

}  // namespace orv
