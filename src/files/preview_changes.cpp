// The preview of a pick's changes on the screen.
#include "files/preview_changes.h"

#include <string>
#include <vector>

#include "child/view.h"
#include "dos/replace.h"
#include "kit/input.h"
#include "kit/session.h"
#include "main/dialogs.h"
#include "main/text_diff.h"

namespace orv {

// Lets the sysop see what a run would write before it is written. Both preview functions run the
// action under a ReplacePreview, collect the files that differ, page their diff and ask. They part
// at the end: preview_pick writes the collected changes itself, while preview_confirmed only
// answers and leaves the writing to its caller.
std::optional<bool> preview_question() {
  const int answer = ask("\n Preview changes first");
  if (answer == 0) return std::nullopt;
  return answer == 'Y';
}

int preview_pick(const std::function<int()>& run_pick, CommandReport& report) {
  // The report may already hold earlier picks; only results from this index on belong to this one.
  const size_t first = report.results().size();
  std::vector<dos::PendingChange> changes;
  int result = 0;
  {
    dos::ReplacePreview preview;
    result = run_pick();
    // Must be read while the preview object lives; the block ends before apply_change is called
    // below.
    changes = preview.differing();
  }
  if (changes.empty()) {
    kit::Window w = orvMessage("\n No file would change.");
    kit::wait_key(91);
    return result;
  }
  auto none_written = [&](const std::string& why) {
    for (const dos::PendingChange& c : changes) report.left_as_it_was(first, c.target, why);
  };
  // The diff goes to the pager as a file of its own, which the viewer converts like any.
  if (!view_text(diff_of_changes(changes))) {
    error_msg("\n The changes cannot be shown: nothing was written");
    none_written("the changes could not be shown");
    return result;
  }
  if (!write_changes_wanted(changes.size())) {
    none_written("not written after the preview");
    return result;
  }
  for (const dos::PendingChange& c : changes) {
    dos::ReplaceResult r = dos::apply_change(c);
    // One failed file does not stop the others; it is marked with its own error and the loop goes
    // on.
    if (r) continue;
    error_msg("\n %s was left as it was:\n %.160s", c.target.c_str(), r.error().c_str());
    report.left_as_it_was(first, c.target, r.error());
  }
  kit::Session::current().refresh();
  return result;
}

bool preview_confirmed(const std::function<bool()>& run) {
  std::vector<dos::PendingChange> changes;
  {
    dos::ReplacePreview preview;
    if (!run()) return false;
    changes = preview.differing();
  }
  if (changes.empty()) {
    kit::Window w = orvMessage("\n No file would change.");
    kit::wait_key(91);
    return false;
  }
  if (!view_text(diff_of_changes(changes))) {
    error_msg("\n The changes cannot be shown: nothing was written");
    return false;
  }
  return write_changes_wanted(changes.size());
}

AreaPickWrap preview_wrap(bool preview, CommandReport& report) {
  if (!preview) return {};
  // The wrapper holds the report by reference, so the report must outlive it.
  return [&report](const std::function<int()>& run_pick) { return preview_pick(run_pick, report); };
}

}  // namespace orv
