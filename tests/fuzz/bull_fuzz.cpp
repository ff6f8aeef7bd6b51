// links: orv_bull_core
// Bulletin text from outside (an editor's file, a plain bulletin list): any bytes read as
// editor text give lines without line ends; colourising any lines keeps their number; and a
// plain block made from any heading texts colourises into the colour block of the same.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "bull/bull_block.h"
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
  return 0;
}
