// Reading, sorting and marking the echo list; reading the distribution list.
#include "net/echo_list.h"

#include <algorithm>

#include "dos/ascii.h"
#include "net/section_file.h"
#include "net/table_lines.h"
#include "net/text_lines.h"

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

}  // namespace

bool is_echo_line(std::string_view text, bool ended) {
  return text.size() + (ended ? 1 : 0) >= 50 && text[3] == '/';
}

int echocomp(std::string_view a, std::string_view b) {
  uint64_t ka = ref_key(a), kb = ref_key(b);
  return ka < kb ? -1 : ka > kb ? 1 : 0;
}

EchoList parse_echolist(std::string_view bytes) {
  EchoList list;
  struct Found {
    uint64_t key;
    std::string_view text;
  };
  std::vector<Found> found;
  found.reserve(bytes.size() / 64 + 1);
  for_each_line(bytes, [&](const TextLine& l) {
    if (!is_echo_line(l.text, l.ended)) return;
    if (!is_echo_ref(l.text.substr(0, 7))) {
      ++list.passed_over;
      return;
    }
    std::string_view t = dos::trim(l.text.substr(0, 38));
    found.push_back({ref_key(t), t});
  });
  // By reference; lines of the same reference keep their order in the file.
  std::sort(found.begin(), found.end(), [](const Found& a, const Found& b) {
    return a.key != b.key ? a.key < b.key : a.text.data() < b.text.data();
  });
  list.items.reserve(found.size() + 1);
  list.keys.reserve(found.size());
  for (const Found& f : found) {
    std::string item;
    item.reserve(f.text.size() + 1);
    item += ' ';
    item += f.text;
    list.items.push_back(std::move(item));
    list.keys.push_back(f.key);
  }
  return list;
}

void mark_echo(EchoList& list, std::string_view line, size_t& hint) {
  const uint64_t k = ref_key(line);
  const std::vector<uint64_t>& keys = list.keys;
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
  for (; at < keys.size() && keys[at] == k; ++at) list.items[at + 1][0] = '*';
}

ChosenEcho chosen_echo(std::string_view text) {
  ChosenEcho c;
  c.ref = std::string(text.substr(0, 7));
  c.mdirtxt = std::string(text.substr(0, 38));
  std::string d = text.size() > 9 ? std::string(text.substr(9, 29)) : std::string();
  d.erase(d.find_last_not_of(' ') + 1);
  c.disttxt = d;
  return c;
}

std::vector<std::string> parse_distribution_list(std::string_view bytes) {
  std::vector<std::string> list;
  bool inside = false;
  for (const TextLine& l : split_text_lines(bytes)) {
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
