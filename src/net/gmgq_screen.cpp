// The waiting GM/GQ batch: shown, sent at once, or cancelled (its file removed as one change,
// a backup copy kept).
#include "net/gmgq_screen.h"

#include <algorithm>
#include <string>

#include "dos/change_set.h"
#include "kit/session.h"
#include "kit/window.h"
#include "main/dialogs.h"
#include "net/gmgq.h"
#include "net/netmail.h"

namespace orv {

void gmgq_requests() {
  const std::string path = gmgq_path();
  const std::optional<netmail::WaitingBatch> batch = netmail::read_batch(path);
  if (!batch) {
    file_notice("\n No GM/GQ requests are waiting.");
    return;
  }
  constexpr size_t kShown = 12;
  const size_t shown = std::min(batch->requests.size(), kShown);
  const int rows = static_cast<int>(shown) + (batch->requests.size() > kShown ? 1 : 0);
  kit::Window w =
      kit::Window::open({4, 10, 10 + rows, 70, kit::Border::Single, 0x3F, 0x3F}, add_shadow);
  if (!w) return;
  w.title("[ GM/GQ Requests ]", kit::TitlePos::Left, 0x3F);
  std::string text = "\n Waiting for hub " + batch->hub + " in " + path + ":";
  for (size_t i = 0; i < shown; ++i) text += "\n   " + batch->requests[i];
  if (batch->requests.size() > kShown)
    text += "\n   and " + std::to_string(batch->requests.size() - kShown) + " more";
  text += "\n\n S=Send now  C=Cancel the batch  Esc=Leave ";
  w.puts(text);
  const char a = read_answer(w, "SsCc", 0);
  w.close();
  kit::Session::current().refresh();
  if (a == 'S' || a == 's') {
    if (send_gmgq(path)) file_notice("\n The GM/GQ requests went to " + batch->hub + ".");
    return;
  }
  if (a != 'C' && a != 'c') return;
  const size_t n = batch->requests.size();
  if (ask("\n Cancel the batch: its " + std::to_string(n) + (n == 1 ? " request" : " requests") +
          " for " + batch->hub + " are not sent") != 'Y')
    return;
  dos::ChangeSet change;
  if (dos::ReplaceResult r = change.stage_removal(path); !r) {
    error_msg("\n The batch was NOT cancelled:\n %s", r.error().c_str());
    return;
  }
  if (show_failed_change(change.commit())) return;
  file_notice("\n The batch for " + batch->hub + " was cancelled\n (a backup copy was kept).");
}

}  // namespace orv
