// The text-line picker's layout and position record, and the arithmetic on it. Indexes count
// items from 0; rows and columns are window-relative, inside the border, from 0.
#pragma once
#include <cstdint>

namespace orv {

// One record shared by every picker call; it survives between calls for the persistent mode.
// Fields are plain ints: counts beyond 32767 items would overflow a 16-bit record.
struct PickState {
  int count = 0;         // number of items
  int last = -1;         // count - 1
  int current = 0;       // the highlighted item
  int first = 0;         // first item on the page, always the first of a row
  int lastshown = -1;    // last item on the page
  int cols = 1;          // number of columns
  int perpage = 0;       // rows * cols
  int width = 0;         // longest item: the width of every cell
  int inner_width = 0;   // columns inside the border
  int rows = 0;          // rows inside the border
  int spare = 0;         // inner_width - cols * width
  int gap = 0;           // spare / (cols + 1): blank columns between cells
  int margin = 0;        // (spare % (cols + 1)) / 2: extra blank columns before the first cell
  int item_attr = 0;     // attribute of an item
  int current_attr = 0;  // attribute of the current item
  int arrows = 0;        // 1 when the mouse scroll arrows are on the border
};

// Sets cols, spare, gap, margin and perpage from count, width, inner_width and rows, and puts
// the page at the top: current = first = 0, lastshown the end of the first page.
void make_layout(PickState& s);

// Derived positions (all divisions truncate).
int row_start(const PickState& s, int i);   // first item of i's row
int row_end(const PickState& s, int i);     // last item of i's row (or the list's last)
int page_end(const PickState& s, int f);    // last item of a page starting at f
int page_start(const PickState& s, int l);  // first item of the page whose bottom row holds l
bool on_page(const PickState& s, int i);    // first <= i <= lastshown

// Where item i's cell lies on the page: window row and its first column.
int cell_row(const PickState& s, int i);
int cell_col(const PickState& s, int i);

}  // namespace orv
