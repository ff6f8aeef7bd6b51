// Reading, sorting and marking the echo list; reading the distribution list.
#include "net/echo_list.h"

#include <algorithm>

#include "dos/ascii.h"
#include "dos/textfile.h"
#include "net/contains_nocase.h"
#include "net/section_file.h"

namespace orv {
namespace {

// The first 7 characters after leading blanks, upper case, big-endian in a word so that
// comparing words compares texts (a shorter text, padded with zero bytes, comes first).
uint64_t ref_key(std::string_view s) {
  size_t b = 0;
  while (b < s.size() && s[b] == ' ') ++b;
  const size_t n = std::min<size_t>(7, s.size() - b);
  uint64_t k = 0;
  for (size_t i = 0; i < n; ++i)
    k = (k << 8) | dos::ascii_upper(static_cast<unsigned char>(s[b + i]));
  return k << (8 * (7 - n));
}

// The number (group * 1000 + echo, the digits read as one) of an E##/### reference at the
// start of `s`, the E in either case; -1 when `s` does not start with one. The numbers of
// references are in the order of their texts.
int ref_number(std::string_view s) {
  auto digit = [&](size_t i) { return s[i] >= '0' && s[i] <= '9' ? s[i] - '0' : -1; };
  if (s.size() < 7 || dos::ascii_upper(s[0]) != 'E' || s[3] != '/') return -1;
  const int d1 = digit(1), d2 = digit(2), d4 = digit(4), d5 = digit(5), d6 = digit(6);
  if ((d1 | d2 | d4 | d5 | d6) < 0) return -1;
  return (d1 * 10 + d2) * 1000 + d4 * 100 + d5 * 10 + d6;
}

}  // namespace

bool is_echo_line(std::string_view text, bool ended) {
  return text.size() + (ended ? 1 : 0) >= 50 && text[3] == '/';
}

int echocomp(std::string_view a, std::string_view b) {
  uint64_t ka = ref_key(a), kb = ref_key(b);
  return ka < kb ? -1 : ka > kb ? 1 : 0;
}

std::vector<std::string> EchoList::picker_lines() const {
  std::vector<std::string> lines;
  lines.reserve(size() + 1);
  lines.emplace_back(kNotInEcholist);
  for (size_t i = 0; i < size(); ++i) {
    const std::string_view t = text(i);
    std::string& line = lines.emplace_back(t.size() + 1, marked(i) ? '*' : ' ');
    t.copy(line.data() + 1, t.size());
  }
  return lines;
}

EchoList parse_echolist(std::string_view bytes) {
  EchoList list;
  // The echo texts in file order, and a sort word for each: its reference number above
  // its place in the file, so that sorting the words sorts by reference and keeps lines
  // of the same reference in file order.
  std::vector<std::string_view> found;
  std::vector<uint64_t> order;
  size_t text_bytes = 0;
  // An echo line takes at least 50 bytes with its line end: room for all without growing.
  found.reserve(bytes.size() / 49 + 1);
  order.reserve(bytes.size() / 49 + 1);
  dos::for_each_line(bytes, [&](const dos::TextLine& l) {
    if (!is_echo_line(l.text, l.ended)) return;
    // The reference must be E##/### with a capital E.
    const int number = l.text[0] == 'E' ? ref_number(l.text) : -1;
    if (number < 0) {
      ++list.passed_over;
      return;
    }
    order.push_back(static_cast<uint64_t>(number) << 32 | found.size());
    // The reference starts the line: only trailing blanks go. The list shows what follows
    // the description too (the hub, the feed), as far as the screen holds it.
    found.push_back(dos::trim_right(l.text.substr(0, kEchoShownWidth)));
    text_bytes += found.back().size();
  });
  std::sort(order.begin(), order.end());

  list.texts.reserve(text_bytes);
  list.ends.reserve(order.size());
  list.numbers.reserve(order.size());
  for (uint64_t o : order) {
    list.texts += found[static_cast<uint32_t>(o)];
    list.ends.push_back(list.texts.size());
    list.numbers.push_back(static_cast<uint32_t>(o >> 32));
  }
  list.marks.assign(order.size(), 0);
  return list;
}

void mark_echo(EchoList& list, std::string_view line, size_t& hint) {
  const int number = ref_number(dos::trim_left(line));
  if (number < 0) return;  // no echo has it
  const auto k = static_cast<uint32_t>(number);
  const std::vector<uint32_t>& keys = list.numbers;
  size_t lo = 0, hi = keys.size();
  if (hint < keys.size() && keys[hint] <= k) {
    // Gallop forward from the hint, then search the last step's range.
    lo = hint;
    size_t step = 1;
    while (lo + step < keys.size() && keys[lo + step] < k) {
      lo += step;
      step *= 2;
    }
    hi = std::min(keys.size(), lo + step + 1);
  }
  size_t at = static_cast<size_t>(std::lower_bound(keys.begin() + static_cast<long>(lo),
                                                   keys.begin() + static_cast<long>(hi), k) -
                                  keys.begin());
  hint = at;
  for (; at < keys.size() && keys[at] == k; ++at) list.marks[at] = 1;
}

ChosenEcho chosen_echo(std::string_view text) {
  ChosenEcho c;
  c.ref = std::string(text.substr(0, 7));
  c.mdirtxt = std::string(dos::trim_right(text.substr(0, 38)));
  std::string d = text.size() > 9 ? std::string(text.substr(9, 29)) : std::string();
  d.erase(d.find_last_not_of(' ') + 1);
  c.disttxt = d;
  return c;
}

std::vector<std::string> parse_distribution_list(std::string_view bytes) {
  std::vector<std::string> list;
  bool inside = false;
  for (const dos::TextLine& l : dos::split_text_lines(bytes)) {
    if (!inside) {
      inside =
          (l.text.empty() || l.text[0] != ';') && contains_nocase(l.text, kDistributionSection);
      continue;
    }
    if (endOfSection(l.text)) break;
    std::string_view t = dos::trim(l.text);
    if (!t.empty()) list.emplace_back(t);
  }
  return list;
}

}  // namespace orv
