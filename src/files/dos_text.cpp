// DOS text in memory: splitting raw bytes into lines and writing CR LF line ends.
#include "files/dos_text.h"

#include <cstring>

namespace orv {

std::vector<std::string_view> dos_text_lines(std::string_view bytes) {
  if (auto z = bytes.find('\x1a'); z != std::string_view::npos) bytes = bytes.substr(0, z);
  std::vector<std::string_view> lines;
  size_t pos = 0;
  while (pos < bytes.size()) {
    size_t nl = bytes.find('\n', pos);
    size_t end = nl == std::string_view::npos ? bytes.size() : nl;
    size_t cut = end;
    if (nl != std::string_view::npos && cut > pos && bytes[cut - 1] == '\r') --cut;
    lines.push_back(bytes.substr(pos, cut - pos));
    if (nl == std::string_view::npos) break;
    pos = nl + 1;
  }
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
