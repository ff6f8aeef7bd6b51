// DOS text in memory: splitting raw bytes into lines and writing CR LF line ends.
#include "files/dos_text.h"

#include <cstring>

namespace orv {

std::vector<std::string_view> dos_text_lines(std::string_view bytes) {
  std::vector<std::string_view> lines;
  for_each_dos_line(bytes, [&](std::string_view line) { lines.push_back(line); });
  return lines;
}

void append_crlf(std::string& out, std::string_view text) {
  out.reserve(out.size() + text.size() + text.size() / 32);
  size_t pos = 0;
  while (pos < text.size()) {
    size_t nl = text.find('\n', pos);
    if (nl == std::string_view::npos) {
      out.append(text.substr(pos));
      break;
    }
    out.append(text.substr(pos, nl - pos));
    out.append("\r\n");
    pos = nl + 1;
  }
}

}  // namespace orv
