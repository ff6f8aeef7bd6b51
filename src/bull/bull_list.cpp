// The bulletins of a bulletin file, found by their blocks, and the file's lines after one
// is taken out or moved.
#include "bull/bull_list.h"

#include <optional>

namespace orv {
namespace {

using HeadingAt = std::optional<BullHeading> (*)(const std::vector<std::string>&, size_t);

// Walks the lines once, asking `heading` at each index whether a block starts there, so the plain
// and colour lists differ only in the function passed in. A file without headings gives an empty
// list.
std::vector<BulletinSpan> bulletins_of(const std::vector<std::string>& lines, HeadingAt heading) {
  std::vector<BulletinSpan> out;
  for (size_t i = 0; i < lines.size();) {
    std::optional<BullHeading> h = heading(lines, i);
    if (!h) {
      ++i;
      continue;
    }
    // The new block closes the span before it, and the last span keeps the end of the file. In 30
    // lines with blocks at 2 and 20 the spans are [2, 20) and [20, 30).
    if (!out.empty()) out.back().end = i;
    out.push_back({std::move(*h), i, lines.size()});
    // Steps over the whole block, so none of its own lines is tried as the start of another.
    i += kBlockLines;
  }
  return out;
}

void append(std::vector<std::string>& out, const std::vector<std::string>& lines, size_t from,
            size_t to) {
  out.insert(out.end(), lines.begin() + static_cast<std::ptrdiff_t>(from),
             lines.begin() + static_cast<std::ptrdiff_t>(to));
}

}  // namespace

std::vector<BulletinSpan> plain_bulletins(const std::vector<std::string>& lines) {
  return bulletins_of(lines, plain_heading_at);
}

std::vector<BulletinSpan> colour_bulletins(const std::vector<std::string>& lines) {
  return bulletins_of(lines, colour_heading_at);
}

// Compares headings by position only; the line ranges and the text under each heading may differ.
bool same_bulletins(const std::vector<BulletinSpan>& a, const std::vector<BulletinSpan>& b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (a[i].heading != b[i].heading) return false;
  return true;
}

bool edit_possible(BulletinEdit edit, size_t i, size_t count) {
  if (i >= count) return false;
  if (edit == BulletinEdit::MoveUp) return i > 0;
  if (edit == BulletinEdit::MoveDown) return i + 1 < count;
  return true;
}

// Indexes `spans` unchecked: call it only where edit_possible holds, and with spans found in these
// same `lines`.
std::vector<std::string> edited_lines(const std::vector<std::string>& lines,
                                      const std::vector<BulletinSpan>& spans, size_t i,
                                      BulletinEdit edit) {
  std::vector<std::string> out;
  out.reserve(lines.size());
  if (edit == BulletinEdit::Delete) {
    append(out, lines, 0, spans[i].first);
    append(out, lines, spans[i].end, lines.size());
    return out;
  }
  // The two bulletins that change places: `upper` stands above `lower`.
  const BulletinSpan& upper = spans[edit == BulletinEdit::MoveUp ? i - 1 : i];
  const BulletinSpan& lower = spans[edit == BulletinEdit::MoveUp ? i : i + 1];
  // Relies on `lower` starting where `upper` ends. With upper [2, 5) and lower [5, 9) of 12 lines,
  // the order becomes 0-1, 5-8, 2-4, 9-11.
  append(out, lines, 0, upper.first);
  append(out, lines, lower.first, lower.end);
  append(out, lines, upper.first, upper.end);
  append(out, lines, lower.end, lines.size());
  return out;
}

// Only the outer blanks go; a subject that is all blanks gives an empty string.
std::string shown_subject(const BullHeading& h) {
  const size_t start = h.subject.find_first_not_of(' ');
  if (start == std::string::npos) return {};
  const size_t end = h.subject.find_last_not_of(' ');
  return h.subject.substr(start, end - start + 1);
}

}  // namespace orv
