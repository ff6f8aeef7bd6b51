// Files/Colourise: FILES.CBS for one or all file areas, in the colours of the settings.
#pragma once
#include <string>
#include <vector>

#include "files/colour.h"
#include "main/command_report.h"

namespace orv {

// The command: asks "Preview changes first", then runs the area picker with "ALL FILE AREAS".
void colourise();
// The area picker with "ALL FILE AREAS", colourising each chosen area; with `preview`, each
// pick's changes are shown first and written only when the sysop says so. The outcome of
// every area colourised.
std::vector<ItemResult> colourise_areas(bool preview = false);
// One area's FILES.CBS in `colours`, told through `report` (which keeps the result too).
ItemResult colourise_one(const std::string& dir, const std::string& name, const ColourSet& colours,
                         CommandReport& report);
// The area action: builds the area's FILES.CBS; 0, or -1 when the area has no FILES.BBS.
int do_colourise(const std::string& dir, const std::string& name);

// The sequences of the colour settings CNF/CNB, CSF/CSB, CUF/CUB, CDF/CDB, COF/COB,
// CTF/CTB and CHF/CHB.
ColourSet colour_set_from_settings();

}  // namespace orv
