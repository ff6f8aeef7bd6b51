// The plain form of a progress window's remark, for a line of output.
#include "main/command_report.h"

#include "dos/ascii.h"

namespace orv {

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
