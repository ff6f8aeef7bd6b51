// Reading section files with the sysop told of a missing file; showing failed updates.
#include "net/section_ui.h"

#include <algorithm>

#include "dos/ascii.h"
#include "dos/fileops.h"
#include "kit/input.h"
#include "kit/session.h"
#include "main/dialogs.h"
#include "main/exit.h"
#include "main/paths.h"
#include "pktxt/orvpicktxt.h"

namespace orv {

std::optional<std::string> section_file(std::string_view section, std::string_view filename) {
  std::string bytes;
  if (dos::read_all(host_file(filename), bytes)) return bytes;
  error_msg("\n Cannot locate file for %.*s", int(section.size()), section.data());
  return std::nullopt;
}

bool update_shown(const UpdateResult& r) {
  if (!r.ok()) error_msg("\n %s", r.error.c_str());
  return r.ok();
}

bool show_failed_update(kit::Window& w, const TablesOutcome& o) {
  if (o.ok()) return false;
  std::string done;
  for (const std::string& t : o.updated) done += (done.empty() ? "" : ", ") + t;
  const std::string summary = "Updated: " + (done.empty() ? std::string("none") : done) +
                              "\n NOT updated: " + o.failed + " and after";
  w.printf("\n %s", summary.c_str());
  kit::Session::current().refresh();
  // The error box covers the progress window: it carries the summary too.
  error_msg("\n %s\n %s", o.error.c_str(), summary.c_str());
  return true;
}

bool refusals_shown(const std::vector<std::string>& refusals) {
  if (refusals.empty()) return false;
  std::string all;
  for (const std::string& r : refusals) all += "\n " + r;
  error_msg("\n Nothing was changed:%.200s", all.c_str());
  return true;
}

void say_notes(const TablesOutcome& o) {
  for (const std::string& n : o.notes) {
    // The message window holds 49 columns: a note breaks between its words.
    // The window grows to hold the note with its prompt.
    kit::clear_typeahead();
    kit::Window msg = orvMessage("%s\n Any key to continue ...",
                                 wrap_words("\n " + n.substr(0, 200), 48).c_str());
    kit::wait_key(182);
  }
}

void message_and_wait(const std::string& text) {
  // Keys typed before the message shows are dropped; one pressed once it shows goes on.
  kit::clear_typeahead();
  orvMessageC("%s\n Any key to continue ...", text.c_str());
  kit::wait_key(182);
}

int list_window_erow(size_t count) { return static_cast<int>(std::min<size_t>(count + 5, 20)); }

int pick_from_list(const std::vector<std::string>& items, int scol, int ecol) {
  TextPicker picker;
  int flags = kPickCloseOnEnd;
  const int chosen = picker.orvpicktxt(4, scol, list_window_erow(items.size()), ecol,
                                       kPickDoubleLine, 0x7E, 0x7F, 0x1F, items, add_shadow, flags);
  if (chosen < 0 && picker.error() != kPickEsc) error_exit(exit_code::Kit);
  return chosen < 0 ? -1 : chosen;
}

int widest(const std::vector<std::string>& items) {
  int w = 0;
  for (const std::string& item : items) w = std::max(w, static_cast<int>(item.size()));
  return w;
}

}  // namespace orv
