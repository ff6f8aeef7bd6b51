// The command report in the progress window.
#include "areas/screen_report.h"

#include <string>

#include "areas/progress.h"
#include "kit/session.h"
#include "main/dialogs.h"

namespace orv {

void ScreenReport::begin(std::string_view title, const std::string& name, const std::string& dir) {
  window_ = open_progress(title, name, dir);
}

void ScreenReport::note(std::string_view text) {
  // A remark that comes while no window is open is dropped.
  if (!window_) return;
  window_.puts(std::string(text));
  kit::Session::current().refresh();
}

void ScreenReport::show_end(const ItemResult& result) {
  // The box comes before the close, so the area stays named behind it. Passed as an argument, an
  // error holding a percent sign is shown literally.
  if (result.failed()) error_msg("\n %s", result.error.c_str());
  window_.close();
  kit::Session::current().refresh();
}

}  // namespace orv
