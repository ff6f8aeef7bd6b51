// The preview of an echo change on the screen.
#include "net/echo_preview.h"

#include <string>
#include <vector>

#include "child/view.h"
#include "dos/ascii.h"
#include "dos/replace.h"
#include "kit/input.h"
#include "kit/session.h"
#include "main/dialogs.h"
#include "main/text_diff.h"
#include "net/message_ctl.h"

namespace orv {
namespace {

// MESSAGE.CTL as lines, one per record: its number, addressee and subject.
std::string ctl_lines(std::string_view bytes) {
  std::string out;
  // A field with no zero byte is taken at its full size, since find then gives npos and substr
  // stops at the end.
  auto field = [](std::string_view r, size_t at, size_t size) {
    std::string_view f = r.substr(at, size);
    return std::string(f.substr(0, f.find('\0')));
  };
  // Only whole records are listed; a shorter tail is left out.
  for (size_t at = 0; at + netmail::kRecordSize <= bytes.size(); at += netmail::kRecordSize) {
    std::string_view r = bytes.substr(at, netmail::kRecordSize);
    out += "message " + std::to_string(netmail::record_number(r)) + " to " + field(r, 34, 31) +
           ": " + field(r, 65, 31) + "\r\n";
  }
  return out;
}

bool is_ctl(std::string_view target) {
  // 11 is the length of MESSAGE.CTL; the size is tested first because the subtraction would wrap
  // on a shorter path.
  return target.size() >= 11 && dos::iequal(target.substr(target.size() - 11), "MESSAGE.CTL");
}

}  // namespace

bool info_correct_or_preview(bool& preview) {
  const std::string question = "\n Is this information correct (P = preview first)";
  const int len = static_cast<int>(question.size());
  // Centred on 80 columns: the question counts 49 with its line feed, so left is 31 / 2 - 2 = 13
  // and the right edge 66.
  const int left = (80 - len) / 2 - 2;
  kit::Window w = open_question({2, left, 6, left + len + 4, kit::Border::Single, 0x3F, 0x3F});
  w.puts(question);
  const char field[] = {'?', ' ', '\x1b', 'A', '>', 'N', '\x08', '\0'};
  w.puts(field);
  const char a = read_answer(w, "YyNnPp", 'N');
  w.close();
  kit::Session::current().refresh();
  preview = a == 'P' || a == 'p';
  // P also gives true, so the caller has to look at `preview` before it acts on the answer.
  return preview || a == 'Y' || a == 'y';
}

bool previewed_and_wanted(const std::function<void()>& change) {
  std::vector<dos::PendingChange> changes;
  {
    // Lives in its own block: it must exist before change() runs, and be gone before the caller
    // makes the change for real.
    dos::ReplacePreview preview;
    change();
    changes = preview.differing();
  }
  kit::Session::current().refresh();
  if (changes.empty()) {
    kit::Window w = orvMessage("\n No file would change.");
    kit::wait_key(91);
    return false;
  }
  for (dos::PendingChange& c : changes)
    if (is_ctl(c.target)) {
      // Both sides become text, so that the diff compares records line by line; an absent `before`
      // stays absent.
      if (c.before) c.before = ctl_lines(*c.before);
      c.after = ctl_lines(c.after);
    }
  // The diff goes to the pager as a file of its own, which the viewer converts like any.
  if (!view_text(diff_of_changes(changes))) {
    error_msg("\n The changes cannot be shown: nothing was written");
    return false;
  }
  return write_changes_wanted(changes.size());
}

}  // namespace orv
