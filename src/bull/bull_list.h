// The bulletins inside a bulletin file: each block that Add wrote, with the text after it,
// in the order stored (newest first), in the plain file and in its colour twin alike; and
// the same lines with one bulletin taken out or moved. Lines are code page 437 text
// without line ends.
#pragma once
#include <cstddef>
#include <string>
#include <vector>

#include "bull/bull_block.h"

namespace orv {

// One bulletin: its heading and its lines, from its block to the next block or the end of
// the file. Lines before the first block belong to no bulletin and stay where they are.
struct BulletinSpan {
  BullHeading heading;
  size_t first = 0, end = 0;  // lines [first, end)
};

std::vector<BulletinSpan> plain_bulletins(const std::vector<std::string>& lines);
std::vector<BulletinSpan> colour_bulletins(const std::vector<std::string>& lines);

// Whether two lists hold the same bulletins in the same order (subject, date, time and
// version of each heading): a colour twin that matches its plain file.
bool same_bulletins(const std::vector<BulletinSpan>& a, const std::vector<BulletinSpan>& b);

// What is done to one bulletin.
enum class BulletinEdit { Delete, MoveUp, MoveDown };

// Whether `edit` can be done to bulletin `i` of `count` (the first moves no higher, the last
// no lower).
bool edit_possible(BulletinEdit edit, size_t i, size_t count);

// `lines` with `edit` done to bulletin `i` of `spans` (the bulletins of `lines`): its lines
// taken out, or swapped whole with the bulletin above or below it. Every other line stays
// as it was. `edit` must be possible.
std::vector<std::string> edited_lines(const std::vector<std::string>& lines,
                                      const std::vector<BulletinSpan>& spans, size_t i,
                                      BulletinEdit edit);

// The subject as shown in a list: without the blanks that align it in its field.
std::string shown_subject(const BullHeading& h);

}  // namespace orv
