// The picker's mouse: clicks on cells, a right click as Esc, the scroll arrows held down.
// Screen coordinates, rows and columns from 0.
#pragma once
#include "kit/keys.h"
#include "pktxt/pickdraw.h"

namespace orv {

// The item on the page whose cell holds the screen cell (row, col), or -1.
int item_at(const PickRun& r, int row, int col);

// Watches the mouse until it yields a key or a key is waiting, and returns that key:
// Esc for a right-button release, Enter after a left click on an item (which becomes
// current), else the key read. Holding the left button on an arrow scrolls row by row.
kit::Key watch_mouse(PickRun& r);

}  // namespace orv
