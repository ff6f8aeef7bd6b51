// The area picker over the host's area lists.
#include "areas/sel_file_area.h"

#include <algorithm>

#include "areas/area_list.h"
#include "help/categories.h"
#include "kit/session.h"
#include "main/dialogs.h"
#include "main/exit.h"
#include "main/paths.h"
#include "pktxt/orvpicktxt.h"

namespace orv {

namespace {

// The picker's window starts in column 4 and must end by column 79, the last of the
// screen: a name is shown in at most the 74 columns between its borders.
constexpr size_t kWidestShown = 74;
// ... and in at least 23, so that the window holds "[Select]" in its top border and
// " [Esc]=Quit " in its bottom one, however short the names.
constexpr size_t kNarrowestShown = 23;

std::vector<std::string> shown_names(const std::vector<std::string>& names) {
  std::vector<std::string> shown = names;
  for (std::string& n : shown)
    if (n.size() > kWidestShown) n.resize(kWidestShown);
  // Every name padded to one width: the picker keeps them in one column.
  size_t width = kNarrowestShown;
  for (const std::string& n : shown) width = std::max(width, n.size());
  for (std::string& n : shown) n.resize(width, ' ');
  return shown;
}

}  // namespace

int sel_file_area(const AreaAction& action, int flags, const AreaPickWrap& wrap) {
  const bool messages = flags & kAreaMessages;
  const bool with_all = flags & kAreaAll;
  const char* list_name = messages ? "GTMDIR.BBS" : "GTDIR.BBS";
  std::optional<AreaTable> areas =
      read_area_list(host_file(messages ? "gtmdir.bbs" : "gtdir.bbs"), with_all, messages);
  if (!areas) {
    error_msg("\n %s cannot be found", list_name);
    return -1;
  }
  if (areas->size() == 0) {
    error_msg("\n %s holds no areas", list_name);
    return -1;
  }

  const int n = static_cast<int>(areas->size());
  int top = 4, bottom = 20;
  // A short list is centred with one row per area: 5 areas give rows 9 to 15. With 15 the result
  // is 4 to 20, the same as the fixed frame for longer lists.
  if (n <= 15) {
    top = (24 - n) / 2;
    bottom = top + n + 1;
  }
  kit::CategoryScope help(with_all ? help::AreaPickAll : help::AreaPickOne);
  const std::vector<std::string> shown = shown_names(areas->names);

  TextPicker picker;
  int pick_flags = 0;
  int chosen = -1;
  for (;;) {
    int i = picker.orvpicktxt(top, 4, bottom, -1, kPickDoubleLine, 0x7e, 0x7f, 0x1f, shown,
                              add_shadow, pick_flags);
    if (i < 0) {
      if (picker.error() != kPickEsc) {
        picker.close(pick_flags);
        error_exit(exit_code::Kit);
      }
      // Esc gives -1 even when earlier picks have already run their actions.
      chosen = -1;
      break;
    }
    chosen = i;
    auto run_pick = [&] {
      int result = 0;
      // Entry 0 stands for the others and is not passed to the action itself. At least one area
      // follows it, and only the last one's result counts: a -1 from an earlier area does not stop
      // the loop.
      if (with_all && i == 0) {
        for (int a = 1; a < n; ++a) result = action(areas->dirs[a], areas->names[a]);
      } else {
        result = action(areas->dirs[i], areas->names[i]);
      }
      return result;
    };
    // The lambda refers to locals of this pass, so a wrapper must call it before returning and not
    // keep it.
    int result = wrap ? wrap(run_pick) : run_pick();
    if (result == -1) break;
  }
  picker.close(pick_flags);
  kit::Session::current().refresh();
  return chosen;
}

}  // namespace orv
