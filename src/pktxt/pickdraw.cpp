// Drawing the picker's cells and pages and scrolling its window by one row.
#include "pktxt/pickdraw.h"

#include "kit/input.h"

namespace orv {
namespace {

// The mouse pointer is hidden while anything is drawn.
class PointerHidden {
 public:
  explicit PointerHidden(bool mouse) : mouse_(mouse) {
    if (mouse_) kit::mouse_show(false);
  }
  ~PointerHidden() {
    if (mouse_) kit::mouse_show(true);
  }
  PointerHidden(const PointerHidden&) = delete;
  PointerHidden& operator=(const PointerHidden&) = delete;

 private:
  bool mouse_;
};

void put_cell(PickRun& r, int i, bool highlighted) {
  const PickState& s = r.s;
  // The bound is the page's capacity, not lastshown: cells past the last item must still be drawn,
  // as blanks, to wipe what stood there.
  if (i < s.first || i >= s.first + s.perpage) return;
  std::string text;
  if (i >= 0 && i <= s.last) text = r.items[static_cast<size_t>(i)];
  text.resize(static_cast<size_t>(s.width), ' ');
  const int attr = highlighted ? s.current_attr : s.item_attr;
  r.win.print_at(cell_row(s, i), cell_col(s, i), static_cast<uint8_t>(attr), text);
}

void put_row(PickRun& r, int start, bool highlight_current) {
  for (int i = start; i < start + r.s.cols; ++i)
    put_cell(r, i, highlight_current && i == r.s.current);
}

}  // namespace

void draw_item(PickRun& r, int i, bool highlighted) {
  PointerHidden hidden(r.mouse);
  put_cell(r, i, highlighted);
}

void draw_current(PickRun& r, bool highlighted) { draw_item(r, r.s.current, highlighted); }

void draw_row(PickRun& r, int start, bool highlight_current) {
  PointerHidden hidden(r.mouse);
  put_row(r, start, highlight_current);
}

void draw_page(PickRun& r) {
  // Snow reduction waits for the vertical retrace on a colour adapter; a terminal has none.
  PointerHidden hidden(r.mouse);
  for (int row = 0; row < r.s.rows; ++row) put_row(r, r.s.first + row * r.s.cols, true);
}

void scroll_up(PickRun& r, int mode) {
  PickState& s = r.s;
  if (s.first == 0) return;
  // Must come before first changes, because put_cell works out the cell's place from first.
  if (mode >= 1) draw_current(r, false);
  s.first -= s.cols;
  // With 10 items in 3 columns and 2 rows, the page 6..9 becomes 3..8: 9 - 3 is 6, whose row ends
  // at 8.
  s.lastshown = row_end(s, s.lastshown - s.cols);
  if (mode >= 2) s.current -= s.cols;
  // Starts after draw_current, which hides and shows the pointer by itself.
  PointerHidden hidden(r.mouse);
  // A one-row page has no other row to keep; put_row redraws it whole.
  if (s.rows > 1) r.win.scroll_down(1);
  put_row(r, s.first, mode != 3);
}

void scroll_down(PickRun& r, int mode) {
  PickState& s = r.s;
  if (s.lastshown == s.last) return;
  if (mode >= 1) draw_current(r, false);
  s.first += s.cols;
  // While lastshown is below last it ends a full row, so lastshown + 1 opens the next one.
  s.lastshown = row_end(s, s.lastshown + 1);
  // The current item stays put when the cell below it is past the list's end: from 8 of 0..9 in 3
  // columns, 11 does not exist.
  if (mode >= 2 && s.current + s.cols <= s.lastshown) s.current += s.cols;
  PointerHidden hidden(r.mouse);
  if (s.rows > 1) r.win.scroll_up(1);
  put_row(r, row_start(s, s.lastshown), mode != 3);
}

}  // namespace orv
