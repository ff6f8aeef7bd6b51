// How a command that works through areas or host files tells what it does: the screen shows
// a progress window per item and an error box when one fails; a batch run prints a line per
// item changed and the failures on standard error. Menu and batch run the same command code
// with one or the other. Every item's outcome is kept, for a summary at the end.
#pragma once
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace orv {

// What a command did to one area or host file.
struct ItemResult {
  enum class Status { Done, Failed };
  std::string name;                // the area's name, or the host file's
  std::string dir;                 // the area's directory; empty for a host file
  std::string file;                // the host file the command rewrites ("C:\GT\FILES\A\FILES.BBS")
  Status status = Status::Done;    // Failed: the file was left as it was
  bool changed = false;            // the file got other content (or would, in a preview)
  std::string summary;             // what changed, in a few words ("2 new, 1 offline")
  std::vector<std::string> notes;  // remarks shown during the item ("No Files Found ...")
  std::string error;               // why it failed, for the sysop; lines separated by "\n "
  bool failed() const { return status == Status::Failed; }
};

class CommandReport {
 public:
  virtual ~CommandReport() = default;
  // An item begins; the screen opens its progress window with this title ("[ Validating ]").
  virtual void begin(std::string_view title, const std::string& name, const std::string& dir) = 0;
  // A remark about the item in progress, in the window's own text ("\n No Files Found ...").
  virtual void note(std::string_view text) = 0;
  // False when remarks are not shown as they come (a batch run): a command may then leave
  // out the remarks that only tell its progress, and spare making their text.
  virtual bool shows_notes() const { return true; }
  // The item is over: keeps its result, then shows it (show_end).
  void end(ItemResult result) {
    results_.push_back(std::move(result));
    show_end(results_.back());
  }
  // Every item's outcome so far, in order.
  const std::vector<ItemResult>& results() const { return results_; }
  // The items from number `first` on that rewrite `file` were left as they were after all
  // (a previewed change not written): each becomes a failure for `why`.
  void left_as_it_was(size_t first, std::string_view file, const std::string& why);
  bool any_failed() const {
    for (const ItemResult& r : results_)
      if (r.failed()) return true;
    return false;
  }

 protected:
  virtual void show_end(const ItemResult& result) = 0;

 private:
  std::vector<ItemResult> results_;
};

// A remark's plain text: the window's line breaks, the leading blank and the bell removed.
std::string plain_text(std::string_view window_text);

}  // namespace orv
