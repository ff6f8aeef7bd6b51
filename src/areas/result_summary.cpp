// The summary window: the text-line picker over one line per area, in one column.
#include "areas/result_summary.h"

#include <algorithm>

#include "dos/ascii.h"
#include "kit/session.h"
#include "main/dialogs.h"
#include "pktxt/orvpicktxt.h"

namespace orv {
namespace {

// Rows 3 to 21 and columns 1 to 78: up to 17 areas at a time, lines of 76 characters.
constexpr int kTop = 3, kBottom = 21, kLeft = 1, kRight = 78;
constexpr size_t kLine = kRight - kLeft - 1;

}  // namespace

std::string summary_line(const ItemResult& result, size_t name_width) {
  std::string name(dos::trim(result.name));
  name.resize(name_width, ' ');
  std::string what;
  if (result.failed()) {
    // Only the first line of the error fits a one-line entry; without a line break, find gives
    // npos and substr takes the whole text.
    std::string why = result.error.substr(0, result.error.find('\n'));
    what = "left as it was: " + why;
  } else {
    what = result.summary.empty() ? std::string("done") : result.summary;
    // An unchanged area keeps its own summary: "12 matched" becomes "12 matched (unchanged)", and
    // an empty one "done (unchanged)".
    if (!result.changed) what += " (unchanged)";
  }
  std::string line = " " + name + " " + what;
  // With the widest name column, 40, and the two blanks around it, 34 of the 76 characters are
  // left for the outcome.
  if (line.size() > kLine) line.resize(kLine);
  return line;
}

std::vector<std::string> summary_lines(const std::vector<ItemResult>& results) {
  size_t width = 20;
  for (const ItemResult& r : results) width = std::max(width, dos::trim(r.name).size());
  // The column is never narrower than 20, and one long name cannot push the outcomes beyond 40.
  width = std::min<size_t>(width, 40);
  std::vector<std::string> lines;
  lines.reserve(results.size());
  for (const ItemResult& r : results) lines.push_back(summary_line(r, width));
  return lines;
}

void show_summary(std::string_view title, const std::vector<ItemResult>& results) {
  if (results.empty()) return;
  std::vector<std::string> lines = summary_lines(results);
  // The borders take two rows: 3 areas give rows 3 to 7, and 17 reach row 21, where the window
  // stops growing.
  const int bottom = std::min(kBottom, kTop + static_cast<int>(lines.size()) + 1);
  std::string heading(title);
  TextPicker picker;
  int flags = kPickCloseOnEnd;
  picker.orvpicktxt(
      kTop, kLeft, bottom, kRight, kPickDoubleLine, 0x1F, 0x1F, 0x71, lines,
      [&](kit::Window& w) {
        add_shadow(w);
        w.title(heading, kit::TitlePos::Centre, 0x1E);
        w.message(" [Enter]=Continue ", 2, 0x1E);
      },
      flags);
  kit::Session::current().refresh();
}

}  // namespace orv
