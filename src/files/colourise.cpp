// Files/Colourise on the screen.
#include "files/colourise.h"

#include "areas/progress.h"
#include "areas/sel_file_area.h"
#include "dos/ascii.h"
#include "kit/session.h"
#include "main/dialogs.h"
#include "main/glob.h"
#include "main/settings.h"

namespace orv {

ColourSet colour_set_from_settings() {
  const Settings& s = settings();
  return {colour_sequence(s.CNF, s.CNB), colour_sequence(s.CSF, s.CSB),
          colour_sequence(s.CUF, s.CUB), colour_sequence(s.CDF, s.CDB),
          colour_sequence(s.COF, s.COB), colour_sequence(s.CTF, s.CTB),
          colour_sequence(s.CHF, s.CHB)};
}

int do_colourise(const std::string& dir, const std::string& name) {
  ColourSet colours = colour_set_from_settings();
  kit::Window w = open_progress("[ Colourising ]", name, dir);
  ColouriseResult r = colourise_area(dos::trim(dir), colours);
  int result = 0;
  if (!r.found) {
    error_msg("\n FILES.BBS not found");
    result = -1;
  } else if (!r.ok) {
    error_msg("\n FILES.CBS of %s was left as it was:\n %s", name.c_str(), r.error.c_str());
  }
  w.close();
  kit::Session::current().refresh();
  return result;
}

void colourise() { sel_file_area(do_colourise, kAreaAll); }

}  // namespace orv
