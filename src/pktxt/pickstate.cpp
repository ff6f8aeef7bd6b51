// Layout arithmetic of the text-line picker. All divisions truncate; indexes from 0.
#include "pktxt/pickstate.h"

#include <algorithm>

namespace orv {

void make_layout(PickState& s) {
  s.last = s.count - 1;
  // Width 10 in 40 columns gives 38 / 12 = 3 columns, spare 10, gap 2 and margin 1. The minimum of
  // 1 also keeps cols usable as a divisor.
  s.cols = std::max(1, (s.inner_width - 2) / (s.width + 2));
  s.spare = s.inner_width - s.cols * s.width;
  s.gap = s.spare / (s.cols + 1);
  s.margin = (s.spare % (s.cols + 1)) / 2;
  s.perpage = s.rows * s.cols;
  s.current = 0;
  s.first = 0;
  // An empty list gets lastshown -1, equal to last.
  s.lastshown = s.perpage > s.count ? s.last : s.perpage - 1;
}

int row_start(const PickState& s, int i) { return (i / s.cols) * s.cols; }

int row_end(const PickState& s, int i) { return std::min((i / s.cols + 1) * s.cols - 1, s.last); }

int page_end(const PickState& s, int f) { return std::min(f + s.perpage - 1, s.last); }

int page_start(const PickState& s, int l) {
  // With 3 columns and 6 cells a page, l = 9 gives 9 - 6 + 3 = 6; l = 2 would give -3 and is held
  // at 0.
  return std::max(0, row_start(s, l) - s.perpage + s.cols);
}

bool on_page(const PickState& s, int i) { return i >= s.first && i <= s.lastshown; }

int cell_row(const PickState& s, int i) { return (i - s.first) / s.cols; }

int cell_col(const PickState& s, int i) {
  return s.margin + s.gap + (i % s.cols) * (s.width + s.gap);
}

}  // namespace orv
