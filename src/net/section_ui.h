// The section files as the echo commands use them on the screen: a section file read
// from the host file named by a setting (GTPath, else CbsBbs), with the sysop told when the
// file cannot be found, and failures of table updates shown in an error box.
#pragma once
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "dos/change_set.h"
#include "kit/window.h"
#include "net/echo_tables.h"
#include "net/section_file.h"

namespace orv {

// The bytes of the host file `filename` (a setting's value such as settings().Distrib)
// that holds `section`; its lines are section_lines(bytes, section). When the file cannot
// be read: "Cannot locate file for <section>" and nullopt.
std::optional<std::string> section_file(std::string_view section, std::string_view filename);

// Shows a failed update (a file that could not be read or written, a missing section) in
// an error box naming the file; true when the update went well.
bool update_shown(const UpdateResult& r);

// When a run of table updates failed: says in the progress window `w` which tables were
// updated and which were not, and shows the error with the same lines in an error box (which
// covers the progress window); false when all went well.
bool show_failed_update(kit::Window& w, const TablesOutcome& o);

// When a command's refusals (each naming a file and why) are not empty: "Nothing was
// changed:" with each of them in an error box, and true.
bool refusals_shown(const std::vector<std::string>& refusals);
// Shows each skipped step's note in the message window, waiting for a key.
void say_notes(const TablesOutcome& o);

// Writes a further line into the message window that is open, then waits for a key or
// about ten seconds: for what the sysop must read before the window goes.
void message_and_wait(const std::string& text);

// The row a list window of `count` entries from row 4 ends on: every entry on its own row
// while they fit, row 20 at most.
int list_window_erow(size_t count);

// The echo commands' list choice: `items` in the text-line picker from row 4 to
// list_window_erow, columns scol to ecol, double line, closed when done. The chosen index,
// or -1 on Esc; a picker that cannot run ends the program.
int pick_from_list(const std::vector<std::string>& items, int scol, int ecol);

// The width of the widest of `items`.
int widest(const std::vector<std::string>& items);

}  // namespace orv
