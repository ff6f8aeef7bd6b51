// The pager's command and the colour lines it is given.
#include "child/pager.h"

#include <cstdlib>

#include "dos/ascii.h"
#include "dos/spawn.h"

namespace orv {
namespace {

// Whether a program word names less (a Linux or DOS path, in any case).
bool is_less(const std::string& word) {
  size_t sep = word.find_last_of("/\\");
  return dos::iequal(std::string_view(word).substr(sep == std::string::npos ? 0 : sep + 1), "less");
}

bool has_raw_option(const std::vector<std::string>& words) {
  for (size_t i = 1; i < words.size(); ++i)
    if (words[i] == "-R" || words[i] == "-r" || words[i] == "--RAW-CONTROL-CHARS") return true;
  return false;
}

}  // namespace

std::vector<std::string> pager_command(ViewAs as) {
  const char* env = std::getenv("PAGER");
  std::vector<std::string> words = dos::split_words(env ? env : "");
  if (words.empty()) {
    if (as == ViewAs::Colour && dos::find_program("less")) return {"less", "-R"};
    return {"more"};
  }
  if (as == ViewAs::Colour && is_less(words[0]) && !has_raw_option(words))
    words.insert(words.begin() + 1, "-R");
  return words;
}

std::string colour_line_for_pager(std::string_view line) {
  std::string out;
  out.reserve(line.size());
  for (size_t i = 0; i < line.size(); ++i) {
    if (line[i] != '\x1b') {
      out.push_back(line[i]);
      continue;
    }
    if (i + 1 >= line.size() || line[i + 1] != '[') continue;  // a lone ESC
    size_t end = i + 2;
    while (end < line.size() && !(line[end] >= 0x40 && line[end] <= 0x7E)) ++end;
    if (end >= line.size()) break;  // cut off at the end of the line
    if (line[end] == 'm') out.append(line.substr(i, end - i + 1));
    i = end;
  }
  return out;
}

}  // namespace orv
