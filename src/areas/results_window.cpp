// The results window: the text-line picker in a double-lined, shadowed window.
#include "areas/results_window.h"

#include <algorithm>

#include "kit/session.h"
#include "main/dialogs.h"
#include "pktxt/orvpicktxt.h"

namespace orv {
namespace {

// Shows finished result lines in a text picker whose window shrinks to fit a short list; the
// callback adds shadow, title and key hint to the picker's window.
constexpr int kTop = 3, kBottom = 21, kLeft = 1, kRight = 78;

}  // namespace

bool show_results_window(std::string_view title, const std::vector<std::string>& lines) {
  // The extra row is for the bottom border: 5 lines give rows 3 to 9, and from 17 lines on the
  // window stays at row 21.
  const int bottom = std::min(kBottom, kTop + static_cast<int>(lines.size()) + 1);
  const std::string heading(title);
  TextPicker picker;
  int flags = kPickCloseOnEnd;
  const int chosen = picker.orvpicktxt(
      kTop, kLeft, bottom, kRight, kPickDoubleLine, 0x1F, 0x1F, 0x71, lines,
      [&](kit::Window& w) {
        add_shadow(w);
        w.title(heading, kit::TitlePos::Centre, 0x1E);
        w.message(" [Enter]=Continue ", 2, 0x1E);
      },
      flags);
  kit::Session::current().refresh();
  return chosen >= 0;
}

}  // namespace orv
