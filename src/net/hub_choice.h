// Choosing the hub that feeds a new echo from the hubs' offers (.ECO files in the mail
// drive's mailin\filein): one offer sets the hub; several are shown for a choice, the
// sponsor first, then by fewest days.
#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "net/hub_offers.h"

namespace orv {

struct HubChoice {
  std::vector<HubOffer> offers;  // every offer of the echo, in the order shown
  bool picked = false;           // the hub was chosen from a list of several
  int offer = -1;                // which offer then
};

// Collects the offers of `echoref` and sets `hub` from them: to the only offer, or to the
// one chosen of several (Esc leaves it as it was); without offers it stays. .ECO files
// whose names name no node are not read; the sysop is told how many.
HubChoice choose_hub(std::string_view echoref, std::string& hub);

// "<MailDrive>:\mailin\filein", where the hubs' offers arrive.
std::string offers_dir();

}  // namespace orv
