// Drawing and row scrolling of the text-line picker, on its open window. Window-relative
// rows and columns inside the border, from 0; item indexes from 0.
#pragma once
#include <string>
#include <vector>

#include "kit/window.h"
#include "pktxt/pickstate.h"

namespace orv {

// The picker in use: the shared record, its window and its list.
struct PickRun {
  PickState& s;
  kit::Window& win;
  const std::vector<std::string>& items;
  bool mouse = false;      // mouse support: the pointer is hidden while drawing
  std::string typed = {};  // the letters typed one after another, for type-to-find
};

// Item i's cell (blanks past the last item), highlighted or plain. Cells off the page are
// not drawn.
void draw_item(PickRun& r, int i, bool highlighted);
void draw_current(PickRun& r, bool highlighted);
// The cells of the row starting at item `start`; the current item highlighted when asked.
void draw_row(PickRun& r, int start, bool highlight_current);
// The whole page, row by row from first.
void draw_page(PickRun& r);

// Scrolling by one row. Mode 0: the highlight is left alone; 1: the current item is drawn
// plain first and the new row highlights it; 2: as 1, and the current item moves with the
// page; 3: as 2, but nothing is highlighted afterwards.
void scroll_up(PickRun& r, int mode);
void scroll_down(PickRun& r, int mode);

}  // namespace orv
