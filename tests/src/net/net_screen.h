// What the net screen tests share: a key for a character, and whether a captured screen
// shows a text anywhere.
#pragma once
#include <string>

#include "kit/keys.h"
#include "kit/screen.h"

namespace nettest {

inline kit::Key ch(char c) { return kit::key_for_char(static_cast<uint8_t>(c)); }

inline bool shows(const kit::Screen& s, const std::string& t) {
  for (int r = 0; r < kit::kRows; ++r)
    if (s.row_text(r, 0, kit::kCols - 1).find(t) != std::string::npos) return true;
  return false;
}

}  // namespace nettest
