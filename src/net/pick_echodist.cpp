// The distribution list in the text-line picker (rows from 4, centred, double line). Echo
// passwords are shown as "*", as the add form shows them as blanks.
#include "net/pick_echodist.h"

#include "dos/fileops.h"
#include "main/dialogs.h"
#include "net/echo_list.h"
#include "net/section_file.h"
#include "net/section_ui.h"
#include "net/table_lines.h"

namespace orv {
namespace {

// Lines wider than this are shown cut, so that the window always fits the screen.
constexpr size_t kWidest = 76;

}  // namespace

int pick_echodist(std::string_view path, std::string& echoref) {
  std::string bytes;
  if (!dos::read_all(path, bytes)) {
    error_msg("\n Cannot read %.*s", int(path.size()), path.data());
    return -1;
  }
  const std::vector<std::string> lines = parse_distribution_list(bytes);
  if (lines.empty()) {
    error_msg("\n No echo in the %.*s section", int(kDistributionSection.size()),
              kDistributionSection.data());
    return -1;
  }
  std::vector<std::string> items;
  items.reserve(lines.size());
  for (const std::string& l : lines) items.push_back(hide_password(l).substr(0, kWidest));
  const int w = widest(items);
  const int scol = (79 - w) / 2;
  const int chosen = pick_from_list(items, scol, scol + w + 2);
  if (chosen < 0) return -1;
  echoref = lines[static_cast<size_t>(chosen)].substr(0, 7);
  return 0;
}

}  // namespace orv
