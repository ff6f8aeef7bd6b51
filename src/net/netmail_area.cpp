// GTMDIR.BBS lookup and the netmail area's line.
#include "net/netmail_area.h"

#include "dos/fileops.h"

namespace orv::netmail {

// Two independent steps toward the netmail directory: one probes the disk for GTMDIR.BBS, the
// other works purely on lines the caller has already read and split.
std::optional<std::string> find_gtmdir(std::string_view gtpath, std::string_view cbsbbs) {
  for (std::string_view dir : {gtpath, cbsbbs}) {
    std::string path = std::string(dir) + "\\gtmdir.bbs";
    if (dos::exists(path) && !dos::is_directory(path)) return path;
  }
  return std::nullopt;
}

std::optional<std::string> netmail_dir_in(const std::vector<std::string_view>& lines) {
  for (std::string_view line : lines) {
    std::size_t tilde = line.find('~');
    if (tilde == std::string_view::npos) continue;
    std::size_t start = tilde + 1;
    if (start >= line.size()) return std::nullopt;
    // Searching from the second character keeps a blank right after the tilde: "~ AB C" yields "
    // AB".
    std::size_t end = line.find_first_of(" \t", start + 1);
    if (end == std::string_view::npos) end = line.size();
    return std::string(line.substr(start, end - start));
  }
  return std::nullopt;
}

}  // namespace orv::netmail
