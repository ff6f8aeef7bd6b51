// Files/Colourise: FILES.CBS for one or all file areas, in the colours of the settings.
#pragma once
#include <string>

#include "files/colour.h"

namespace orv {

// The command: runs the area picker with "ALL FILE AREAS".
void colourise();
// The area action: builds the area's FILES.CBS; 0, or -1 when the area has no FILES.BBS.
int do_colourise(const std::string& dir, const std::string& name);

// The sequences of the colour settings CNF/CNB, CSF/CSB, CUF/CUB, CDF/CDB, COF/COB,
// CTF/CTB and CHF/CHB.
ColourSet colour_set_from_settings();

}  // namespace orv
