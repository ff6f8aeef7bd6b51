// The case-blind containment test the tables rely on, anchored on its rarest character.
#include "net/contains_nocase.h"

#include <cstring>

#include "dos/ascii.h"

namespace orv {
namespace {

bool is_letter(char c) { return dos::ascii_upper(c) != dos::ascii_lower(c); }
bool is_mark(char c) { return !is_letter(c) && !(c >= '0' && c <= '9') && c != ' '; }

// Equal without regard to case, compared from the end: texts in the tables share their
// beginnings (E01/..., C:\ECHO\E01...) far more often than their ends.
bool iequal_from_end(const char* a, std::string_view b) {
  for (size_t i = b.size(); i-- > 0;)
    if (dos::ascii_upper(a[i]) != dos::ascii_upper(b[i])) return false;
  return true;
}

// The place of the character a search for `text` looks for first.
size_t anchor_of(std::string_view text) {
  size_t mark = 0, other = 0;
  while (mark < text.size() && !is_mark(text[mark])) ++mark;
  if (mark < text.size()) return mark;
  while (other < text.size() && is_letter(text[other])) ++other;
  return other < text.size() ? other : 0;
}

}  // namespace

bool contains_nocase(std::string_view line, std::string_view text) {
  if (text.empty()) return true;
  if (text.size() > line.size()) return false;
  // The search is anchored on one character of the text, found with memchr: its first mark
  // (no letter, digit or blank: the rarest in the tables' lines, and of one case), else its
  // first character that is no letter, else its first letter in either case. Each case
  // keeps its next place, so that no byte is scanned twice for it.
  const size_t anchor = anchor_of(text);
  const char lo = dos::ascii_lower(text[anchor]);
  const char up = dos::ascii_upper(text[anchor]);
  const char* const first = line.data() + anchor;
  const char* const stop = first + (line.size() - text.size()) + 1;  // last place + 1
  auto next = [&](const char* from, char c) {
    return from < stop
               ? static_cast<const char*>(std::memchr(from, c, static_cast<size_t>(stop - from)))
               : nullptr;
  };
  const char* at_lo = next(first, lo);
  const char* at_up = lo == up ? nullptr : next(first, up);
  while (at_lo || at_up) {
    const bool take_lo = at_lo && (!at_up || at_lo < at_up);
    const char* hit = take_lo ? at_lo : at_up;
    if (iequal_from_end(hit - anchor, text)) return true;
    if (take_lo)
      at_lo = next(hit + 1, lo);
    else
      at_up = next(hit + 1, up);
  }
  return false;
}

}  // namespace orv
