// Files/Colourise on the screen.
#include "files/colourise.h"

#include "areas/result_summary.h"
#include "areas/screen_report.h"
#include "areas/sel_file_area.h"
#include "dos/ascii.h"
#include "dos/path.h"
#include "files/preview_changes.h"
#include "kit/session.h"
#include "main/dialogs.h"
#include "main/glob.h"
#include "main/settings.h"

namespace orv {

// Builds FILES.CBS for chosen areas and reports each outcome. The command asks about a preview,
// then the area picker calls colourise_with for each pick, which takes the colours from the
// settings and hands the work to colourise_one. One ScreenReport lives through the whole picker
// run and collects the results for the summary.
ColourSet colour_set_from_settings() {
  const Settings& s = settings();
  // The values fill ColourSet by position: name, size, upload date, file date, offline mark,
  // description, heading. Reordering the struct's fields without this list would swap colours
  // silently.
  return {colour_sequence(s.CNF, s.CNB), colour_sequence(s.CSF, s.CSB),
          colour_sequence(s.CUF, s.CUB), colour_sequence(s.CDF, s.CDB),
          colour_sequence(s.COF, s.COB), colour_sequence(s.CTF, s.CTB),
          colour_sequence(s.CHF, s.CHB)};
}

namespace {
// The failure of an area without a listing, which ends the area picker.
constexpr std::string_view kNoListing = "FILES.BBS not found";
}  // namespace

ItemResult colourise_one(const std::string& dir, const std::string& name, const ColourSet& colours,
                         CommandReport& report) {
  ItemResult item;
  item.name = name;
  item.dir = dir;
  // The trimmed copy is used for the file paths, while the report and the item keep `dir` as it
  // was given.
  std::string target(dos::trim(dir));
  item.file = dos::join(target, "FILES.CBS");
  report.begin("[ Colourising ]", name, dir);
  ColouriseResult r = colourise_area(target, colours);
  if (r) {
    item.changed = r->changed;
    // Gives "1 line", but "0 lines" and "2 lines".
    item.summary = std::to_string(r->lines) + " line" + (r->lines == 1 ? "" : "s");
  } else if (r.error().failure == ColouriseError::Failure::NoListing) {
    item.status = ItemResult::Status::Failed;
    item.error = kNoListing;
  } else {
    item.status = ItemResult::Status::Failed;
    item.error = "FILES.CBS of " + name + " was left as it was:\n " + r.error().text;
  }
  report.end(item);
  return item;
}

namespace {

int colourise_with(const std::string& dir, const std::string& name, CommandReport& report) {
  ItemResult r = colourise_one(dir, name, colour_set_from_settings(), report);
  // The failure kind is recognised by its text, so kNoListing must stay the exact error set in
  // colourise_one. A failed write returns 0, so it does not end the picker as a missing listing
  // does.
  return r.failed() && r.error == kNoListing ? -1 : 0;
}

}  // namespace

int do_colourise(const std::string& dir, const std::string& name) {
  ScreenReport report;
  return colourise_with(dir, name, report);
}

std::vector<ItemResult> colourise_areas(bool preview) {
  ScreenReport report;
  sel_file_area([&](const std::string& dir,
                    const std::string& name) { return colourise_with(dir, name, report); },
                kAreaAll, preview_wrap(preview, report));
  return report.results();
}

void colourise() {
  const std::optional<bool> preview = preview_question();
  if (!preview) return;
  show_summary("[ Colourised ]", colourise_areas(*preview));
}

}  // namespace orv
