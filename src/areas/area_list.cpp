// Parsing the area lists.
#include "areas/area_list.h"

#include "dos/fileops.h"
#include "dos/textfile.h"

namespace orv {

namespace {
bool is_sep(char c) { return c == ' ' || c == '\t'; }
}  // namespace

bool parse_area_line(std::string_view line, std::string& dir, std::string& name) {
  if (line.empty() || line.front() == ' ') return false;
  size_t p = 0;
  while (p < line.size() && is_sep(line[p])) ++p;   // a line may begin with a tab
  while (p < line.size() && !is_sep(line[p])) ++p;  // field 1: the access level
  while (p < line.size() && is_sep(line[p])) ++p;
  // Any run of markers is dropped, in any order: "10 ^~C:\UTIL My tools" gives the directory
  // C:\UTIL and the name "My tools".
  while (p < line.size() && (line[p] == '^' || line[p] == '$' || line[p] == '~' || line[p] == '<'))
    ++p;
  size_t d = p;
  while (p < line.size() && !is_sep(line[p])) ++p;
  // A level alone, or markers with a blank after them, ends here. Neither output has been written
  // yet, so the caller's strings keep their old content.
  if (p == d) return false;
  dir.assign(line.substr(d, p - d));
  while (p < line.size() && is_sep(line[p])) ++p;
  name.assign(line.substr(p));
  if (name.empty()) name = dir;
  return true;
}

AreaTable parse_area_list(std::string_view bytes, bool with_all, bool message_areas) {
  AreaTable t;
  std::string dir, name;
  for (std::string_view line : dos::text_lines(bytes)) {
    if (!parse_area_line(line, dir, name)) continue;
    // The first real area brings the all-areas entry with it, so a list without areas stays empty.
    // The sel_file_area loop from index 1 relies on this entry standing at 0.
    if (with_all && t.dirs.empty()) {
      t.dirs.emplace_back(kAllDir);
      t.names.emplace_back(message_areas ? kAllMessageAreas : kAllFileAreas);
    }
    t.dirs.push_back(dir);
    t.names.push_back(name);
  }
  return t;
}

std::optional<AreaTable> read_area_list(std::string_view path, bool with_all, bool message_areas) {
  std::string bytes;
  if (!dos::read_all(path, bytes)) return std::nullopt;
  return parse_area_list(bytes, with_all, message_areas);
}

}  // namespace orv
