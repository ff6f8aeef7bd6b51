// links: orv_bull_core
// Bulletin text from outside (an editor's file, a plain bulletin list): any bytes read as
// editor text give lines without line ends; colourising any lines keeps their number; a
// plain block made from any heading texts colourises into the colour block of the same; the
// bulletins found in any lines follow one another within them, and deleting or moving one
// keeps every other line; a heading without control characters reads back the same from
// its colour block as from its plain one.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "bull/bull_block.h"
#include "bull/bull_list.h"
#include "bull/editor_text.h"

namespace {

// A heading text taken from the input: no NUL and no line end, at most `max` bytes.
std::string piece(std::string_view& bytes, size_t max) {
  std::string out;
  while (!bytes.empty() && out.size() < max) {
    char c = bytes.front();
    bytes.remove_prefix(1);
    if (c == '|') break;
    if (c != '\0' && c != '\n' && c != '\r') out.push_back(c);
  }
  return out;
}

bool has_control(const orv::BullHeading& h) {
  for (const std::string* s : {&h.version, &h.date, &h.subject, &h.time})
    for (unsigned char c : *s)
      if (c < 0x20 || c == 0x7F) return true;
  return false;
}

// The bulletins of `lines` lie in order inside them, and each possible edit keeps the lines
// outside the bulletins it touches.
void check_bulletins(const std::vector<std::string>& lines) {
  const std::vector<orv::BulletinSpan> spans = orv::plain_bulletins(lines);
  size_t at = 0;
  for (const orv::BulletinSpan& b : spans) {
    if (b.first < at || b.end <= b.first || b.end > lines.size()) std::abort();
    at = b.end;
  }
  if (!spans.empty() && spans.back().end != lines.size()) std::abort();
  for (size_t i = 0; i < spans.size() && i < 4; ++i)
    for (orv::BulletinEdit e :
         {orv::BulletinEdit::Delete, orv::BulletinEdit::MoveUp, orv::BulletinEdit::MoveDown}) {
      if (!orv::edit_possible(e, i, spans.size())) continue;
      const size_t size = orv::edited_lines(lines, spans, i, e).size();
      const size_t expected = e == orv::BulletinEdit::Delete
                                  ? lines.size() - (spans[i].end - spans[i].first)
                                  : lines.size();
      if (size != expected) std::abort();
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string_view bytes(reinterpret_cast<const char*>(data), size);
  const orv::BullColours colours = {"<O>", "<S>", "<D>", "<T>", "<X>", "<H>"};

  orv::EditorText text = orv::read_editor_text(bytes);
  for (const std::string& line : text.lines)
    if (line.find('\n') != std::string::npos) std::abort();
  if (orv::colourise_bulletin(text.lines, colours).size() != text.lines.size()) std::abort();

  std::string_view rest = bytes;
  orv::BullHeading h;
  h.version = piece(rest, 20);
  h.date = piece(rest, 30);
  h.subject = piece(rest, 60);
  h.time = piece(rest, 20);
  std::vector<std::string> plain = orv::plain_block(h);
  if (orv::colourise_bulletin(plain, colours) != orv::colour_block(h, colours)) std::abort();

  const orv::BullColours sequences = {orv::bull_sequence(" 1"), orv::bull_sequence("14"),
                                      orv::bull_sequence(" 2"), orv::bull_sequence(" 2"),
                                      orv::bull_sequence("15"), orv::bull_sequence(" 3")};
  if (!has_control(h))
    if (const std::optional<orv::BullHeading> read = orv::plain_heading_at(plain, 0))
      if (orv::colour_heading_at(orv::colour_block(h, sequences), 0) != read) std::abort();

  // The editor's lines with the block among them, as a bulletin file.
  std::vector<std::string> file = text.lines;
  file.insert(file.begin() + static_cast<std::ptrdiff_t>(file.size() / 2), plain.begin(),
              plain.end());
  check_bulletins(file);
  return 0;
}
