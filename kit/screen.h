// The in-memory PC text screen: 80x25 cells, each a code-page-437 byte and a PC attribute
// (high nibble background, low nibble foreground, 0x80 blink). Rows and columns from 0.
#pragma once
#include <array>
#include <cstdint>
#include <string>

namespace kit {

constexpr int kRows = 25;
constexpr int kCols = 80;

struct Cell {
  uint8_t ch = ' ';
  uint8_t attr = 0x07;
  bool operator==(const Cell&) const = default;
};

class Screen {
 public:
  using Cells = std::array<Cell, kRows * kCols>;

  // Cells outside the screen are ignored on writes and read as a blank in 0x07.
  Cell get(int row, int col) const;
  void put(int row, int col, uint8_t ch, uint8_t attr);
  void put_attr(int row, int col, uint8_t attr);
  void fill(int srow, int scol, int erow, int ecol, uint8_t ch, uint8_t attr);

  // Whole-screen save and restore.
  Cells save() const { return cells_; }
  void restore(const Cells& cells);

  // The text of one row (cp437 bytes), columns [scol, ecol].
  std::string row_text(int row, int scol = 0, int ecol = kCols - 1) const;

  const Cells& cells() const { return cells_; }
  // Grows with every write that changes a cell (writing a cell as it is leaves it alone):
  // equal values mean an unchanged screen. The backends do not use it; they compare cells.
  uint64_t generation() const { return generation_; }

 private:
  Cells cells_{};
  uint64_t generation_ = 0;
};

}  // namespace kit
