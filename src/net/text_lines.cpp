// Splitting DOS text into whole lines that know their line end, and the case-blind
// containment test the tables rely on.
#include "net/text_lines.h"

#include <algorithm>
#include <cstring>

#include "dos/ascii.h"

namespace orv {

std::vector<TextLine> split_text_lines(std::string_view bytes) {
  std::vector<TextLine> lines;
  lines.reserve(bytes.size() / 40 + 1);
  for_each_line(bytes, [&](const TextLine& l) { lines.push_back(l); });
  return lines;
}

void append_text_line(std::string& out, std::string_view text, bool ended) {
  out.append(text);
  if (ended) out.append("\r\n");
}

bool contains_nocase(std::string_view line, std::string_view text) {
  if (text.empty()) return true;
  if (text.size() > line.size()) return false;
  // Candidates are found by the first character in either case (memchr is fast), then
  // the rest is compared.
  const int lo = dos::ascii_lower(static_cast<unsigned char>(text[0]));
  const int up = dos::ascii_upper(static_cast<unsigned char>(text[0]));
  const char* const begin = line.data();
  const char* const stop = begin + (line.size() - text.size()) + 1;  // last start + 1
  const char* p = begin;
  while (p < stop) {
    size_t n = static_cast<size_t>(stop - p);
    const void* a = std::memchr(p, lo, n);
    const void* b = lo == up ? nullptr : std::memchr(p, up, n);
    const char* hit = static_cast<const char*>(!a ? b : !b ? a : std::min(a, b));
    if (!hit) return false;
    if (dos::iequal(std::string_view(hit, text.size()), text)) return true;
    p = hit + 1;
  }
  return false;
}

}  // namespace orv
