// The items of a command report, and the plain form of a progress window's remark.
#include "main/command_report.h"

#include "dos/ascii.h"

namespace orv {

void CommandReport::left_as_it_was(size_t first, std::string_view file, const std::string& why) {
  for (size_t i = first; i < results_.size(); ++i) {
    ItemResult& r = results_[i];
    if (r.failed() || !dos::iequal(r.file, file)) continue;
    r.status = ItemResult::Status::Failed;
    r.changed = false;
    r.error = why;
  }
}

std::string plain_text(std::string_view window_text) {
  std::string out;
  for (char c : window_text) {
    if (c == '\a') continue;
    if (c == '\n') {
      if (!out.empty() && out.back() != ' ') out += ' ';
      continue;
    }
    out += c;
  }
  // "\n Sorry" reads " Sorry" once the break is gone; runs of blanks become one.
  std::string squeezed;
  for (char c : dos::trim(out)) {
    if (c == ' ' && !squeezed.empty() && squeezed.back() == ' ') continue;
    squeezed += c;
  }
  return squeezed;
}

}  // namespace orv
