// The hub offers in the text-line picker (rows from 4, columns 40 to 60 or wider).
#include "net/hub_choice.h"

#include <algorithm>

#include "main/dialogs.h"
#include "main/settings.h"
#include "net/section_ui.h"

namespace orv {

// Settles which hub feeds an echo. The scan's offers are kept in the result, skipped files are
// reported first, and then a lone offer is taken without asking while several go to the picker.
// With no offers or a cancelled pick, the caller's hub is untouched.
std::string offers_dir() {
  const std::string& drive = settings().MailDrive;
  return std::string(1, drive.empty() ? '?' : drive[0]) + ":\\mailin\\filein";
}

HubChoice choose_hub(std::string_view echoref, std::string& hub) {
  HubChoice choice;
  OfferScan scan = find_offers(offers_dir(), echoref);
  choice.offers = scan.offers;
  if (scan.passed_over > 0) {
    kit::Window msg = orvMessage("\n %d .ECO file%s passed over: no node in the name",
                                 scan.passed_over, scan.passed_over == 1 ? "" : "s");
    message_and_wait("");
  }
  if (choice.offers.empty()) return choice;
  if (choice.offers.size() == 1) {
    hub = choice.offers[0].node;
    return choice;
  }
  const std::vector<std::string> items = offer_lines(choice.offers);
  const int chosen = pick_from_list(items, 40, std::max(60, 41 + widest(items)));
  if (chosen < 0) return choice;
  hub = choice.offers[static_cast<size_t>(chosen)].node;
  choice.picked = true;
  choice.offer = chosen;
  return choice;
}

}  // namespace orv
