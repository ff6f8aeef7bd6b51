// The hubs' offers: each .ECO file received from a hub (in the mail drive's
// mailin\filein) is named for the offering node, "NNN-NNN.ECO" (net, a separator, node),
// and holds 16-bit signed little-endian words: a header of three (the day D first) and
// records of three (echo group, echo number, day). An offer of an echo counts D minus the
// record's day; a negative count marks the echo's sponsor.
#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace orv {

struct EcoRecord {
  int16_t group = 0, number = 0, day = 0;
};
struct EcoFile {
  int16_t day = 0;  // D of the header
  std::vector<EcoRecord> records;
};
// A .ECO file's bytes; nullopt when shorter than its header. A trailing piece shorter than
// a record is ignored.
std::optional<EcoFile> parse_eco(std::string_view bytes);

// The node address a .ECO file name gives ("250-401.ECO" gives 250/401): three digits, a
// separator that is no digit, three digits, then the extension. nullopt for any other name.
std::optional<std::string> eco_node(std::string_view file_name);

struct HubOffer {
  int count = 0;     // days; negative: the sponsor
  std::string node;  // NNN/NNN
};
// The order of offers: smaller count first.
bool ecocomp(const HubOffer& a, const HubOffer& b);
// The picker's line of an offer: "250/401 -> 3 days", or "250/401 -> Sponsor"; the count
// right-aligned in `count_width` columns.
std::string offer_line(const HubOffer& o, size_t count_width = 0);
// The picker's lines of `offers`, their counts right-aligned in one column, so the days of
// every line stand one under the other ("250/401 ->  3 days", "250/403 -> 12 days").
std::vector<std::string> offer_lines(const std::vector<HubOffer>& offers);

struct OfferScan {
  std::vector<HubOffer> offers;  // every offer (no cap), in ecocomp order; equal counts
                                 // keep the order of the directory search
  int passed_over = 0;           // .ECO files whose name names no node
};
// The offers of the echo `ref` (E##/###) in the .ECO files of the DOS directory `dir`.
OfferScan find_offers(std::string_view dir, std::string_view ref);

}  // namespace orv
