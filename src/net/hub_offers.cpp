// Reading the hubs' .ECO files and collecting one echo's offers.
#include "net/hub_offers.h"

#include <algorithm>

#include "dos/fileops.h"
#include "dos/find.h"
#include "dos/le.h"
#include "dos/path.h"
#include "net/table_lines.h"

namespace orv {
namespace {

// Turns a directory of .ECO files into a sorted list of offers for one echo. The file name yields
// the node, the bytes yield a header day and records, and each matching record becomes an offer. A
// bad name is counted, but an unreadable or too short file is skipped silently.
constexpr size_t kEcoWords = 6;  // bytes of the header and of each record

int16_t word_at(std::string_view b, size_t at) {
  return static_cast<int16_t>(
      dos::le::get16(reinterpret_cast<const unsigned char*>(b.data() + at)));
}

bool is_digit(char c) { return c >= '0' && c <= '9'; }

}  // namespace

std::optional<EcoFile> parse_eco(std::string_view bytes) {
  if (bytes.size() < kEcoWords) return std::nullopt;
  EcoFile f;
  f.day = word_at(bytes, 0);
  f.records.reserve(bytes.size() / kEcoWords);
  // With 20 bytes, records start at 6 and 12; the last 2 bytes are ignored.
  for (size_t at = kEcoWords; at + kEcoWords <= bytes.size(); at += kEcoWords)
    f.records.push_back({word_at(bytes, at), word_at(bytes, at + 2), word_at(bytes, at + 4)});
  return f;
}

std::optional<std::string> eco_node(std::string_view name) {
  size_t dot = name.find('.');
  std::string_view stem = name.substr(0, dot);
  if (stem.size() != 7) return std::nullopt;
  // Index 3, the separator, is left out here and tested below; the length check above keeps these
  // indexes in range.
  for (size_t i : {0, 1, 2, 4, 5, 6})
    if (!is_digit(stem[i])) return std::nullopt;
  if (is_digit(stem[3])) return std::nullopt;
  return std::string(stem.substr(0, 3)) + "/" + std::string(stem.substr(4, 3));
}

bool ecocomp(const HubOffer& a, const HubOffer& b) { return a.count < b.count; }

std::string offer_line(const HubOffer& o, size_t count_width) {
  if (o.count < 0) return o.node + " -> Sponsor";
  std::string count = std::to_string(o.count);
  if (count.size() < count_width) count.insert(0, count_width - count.size(), ' ');
  return o.node + " -> " + count + " days";
}

std::vector<std::string> offer_lines(const std::vector<HubOffer>& offers) {
  size_t width = 0;
  for (const HubOffer& o : offers)
    if (o.count >= 0) width = std::max(width, std::to_string(o.count).size());
  std::vector<std::string> lines;
  for (const HubOffer& o : offers) lines.push_back(offer_line(o, width));
  return lines;
}

OfferScan find_offers(std::string_view dir, std::string_view ref) {
  OfferScan scan;
  if (!is_echo_ref(ref)) return scan;
  const int group = echo_group(ref), number = echo_number(ref);
  const std::string base(dir);
  for (const dos::FindEntry& e : dos::find_files(dos::join(base, "*.eco")).entries) {
    std::optional<std::string> node = eco_node(e.name);
    if (!node) {
      ++scan.passed_over;
      continue;
    }
    std::string bytes;
    if (!dos::read_all(dos::join(base, e.name), bytes)) continue;
    std::optional<EcoFile> f = parse_eco(bytes);
    if (!f) continue;
    for (const EcoRecord& r : f->records)
      if (r.group == group && r.number == number) scan.offers.push_back({f->day - r.day, *node});
  }
  std::stable_sort(scan.offers.begin(), scan.offers.end(), ecocomp);
  return scan;
}

}  // namespace orv
