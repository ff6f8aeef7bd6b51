// The in-memory 80x25 PC text screen; rows and columns from 0, whole screen.
#include "kit/screen.h"

#include <algorithm>

namespace kit {

namespace {
// Keeps the cells in one row-major array, so row 2, column 5 is index 2 * 80 + 5 = 165. Cell
// writes go through put, which skips a cell that already matches; put_attr and fill build on it,
// so generation_ moves only on real changes.
bool inside(int row, int col) { return row >= 0 && row < kRows && col >= 0 && col < kCols; }
}  // namespace

Cell Screen::get(int row, int col) const {
  if (!inside(row, col)) return Cell{};
  return cells_[row * kCols + col];
}

void Screen::put(int row, int col, uint8_t ch, uint8_t attr) {
  if (!inside(row, col)) return;
  Cell& c = cells_[row * kCols + col];
  if (c.ch == ch && c.attr == attr) return;
  c = Cell{ch, attr};
  ++generation_;
}

void Screen::put_attr(int row, int col, uint8_t attr) {
  if (!inside(row, col)) return;
  put(row, col, cells_[row * kCols + col].ch, attr);
}

void Screen::fill(int srow, int scol, int erow, int ecol, uint8_t ch, uint8_t attr) {
  // A rectangle wholly outside the screen becomes an inverted range here, and the loops then write
  // nothing.
  srow = std::max(srow, 0);
  scol = std::max(scol, 0);
  erow = std::min(erow, kRows - 1);
  ecol = std::min(ecol, kCols - 1);
  for (int r = srow; r <= erow; ++r)
    for (int c = scol; c <= ecol; ++c) put(r, c, ch, attr);
}

void Screen::restore(const Cells& cells) {
  if (cells == cells_) return;
  cells_ = cells;
  // Counts as one step, however many cells differ.
  ++generation_;
}

std::string Screen::row_text(int row, int scol, int ecol) const {
  std::string text;
  scol = std::max(scol, 0);
  ecol = std::min(ecol, kCols - 1);
  if (row < 0 || row >= kRows) return text;
  for (int c = scol; c <= ecol; ++c) text.push_back(static_cast<char>(cells_[row * kCols + c].ch));
  return text;
}

}  // namespace kit
