// Plain and colour twins of display files.
#include "dispfile/twin.h"

namespace orv {
namespace {

// Finds the dot of the first matching extension, and each twin function then overwrites the one
// letter after it.
size_t find_ext(std::string_view path, char letter) {
  for (size_t i = 0; i + 4 <= path.size(); ++i) {
    // Setting bit 0x20 turns an ASCII capital into its small letter.
    auto lower = [&](size_t k) { return static_cast<char>(path[i + k] | 0x20); };
    if (path[i] == '.' && lower(1) == letter && lower(2) == 'b' && lower(3) == 's') return i;
  }
  return std::string_view::npos;
}

}  // namespace

std::string cbs_twin(std::string_view path) {
  std::string out(path);
  size_t at = find_ext(path, 'b');
  // The letter written is small whatever stood there: MENU.BBS becomes MENU.cBS.
  if (at == std::string_view::npos)
    out += ".cbs";
  else
    out[at + 1] = 'c';
  return out;
}

std::optional<std::string> bbs_twin(std::string_view path) {
  size_t at = find_ext(path, 'c');
  if (at == std::string_view::npos) return std::nullopt;
  std::string out(path);
  out[at + 1] = 'b';
  return out;
}

}  // namespace orv
