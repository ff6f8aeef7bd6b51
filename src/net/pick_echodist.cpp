// The distribution list in the text-line picker (rows from 4, centred, double line). Echo
// passwords are shown as "*", as the add form shows them as blanks.
#include "net/pick_echodist.h"

#include <algorithm>

#include "dos/fileops.h"
#include "main/dialogs.h"
#include "main/exit.h"
#include "net/echo_list.h"
#include "net/section_file.h"
#include "net/section_ui.h"
#include "net/table_lines.h"
#include "pktxt/orvpicktxt.h"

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
  int w = 0;
  for (const std::string& l : lines) {
    items.push_back(hide_password(l).substr(0, kWidest));
    w = std::max(w, static_cast<int>(items.back().size()));
  }
  const int scol = (79 - w) / 2;
  TextPicker picker;
  int flags = kPickCloseOnEnd;
  int chosen = picker.orvpicktxt(4, scol, list_window_erow(items.size()), scol + w + 2,
                                 kPickDoubleLine, 0x7E, 0x7F, 0x1F, items, add_shadow, flags);
  if (chosen < 0) {
    if (picker.error() != kPickEsc) error_exit(exit_code::Kit);
    return -1;
  }
  echoref = lines[static_cast<size_t>(chosen)].substr(0, 7);
  return 0;
}

}  // namespace orv
