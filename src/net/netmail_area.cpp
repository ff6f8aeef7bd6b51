// GTMDIR.BBS lookup and the netmail area's line.
#include "net/netmail_area.h"

#include "dos/host_lookup.h"
#include "dos/path.h"

namespace orv::netmail {

// Locates GTMDIR.BBS, then extracts the netmail directory from lines the caller has read from it
// in between.
std::optional<std::string> find_gtmdir(std::string_view gtpath, std::string_view cbsbbs) {
  if (auto dir = dos::host_dir_of(gtpath, cbsbbs, "gtmdir.bbs", dos::Seek::File))
    return dos::join(*dir, "gtmdir.bbs");
  return std::nullopt;
}

std::optional<std::string> netmail_dir_in(const std::vector<std::string_view>& lines) {
  for (std::string_view line : lines) {
    std::size_t tilde = line.find('~');
    if (tilde == std::string_view::npos) continue;
    std::size_t start = tilde + 1;
    // A tilde at the line's end stops the search; later lines are not tried.
    if (start >= line.size()) return std::nullopt;
    // Searching from start + 1 keeps a blank right after the tilde: "~ NET x" gives " NET".
    std::size_t end = line.find_first_of(" \t", start + 1);
    if (end == std::string_view::npos) end = line.size();
    return std::string(line.substr(start, end - start));
  }
  return std::nullopt;
}

}  // namespace orv::netmail
