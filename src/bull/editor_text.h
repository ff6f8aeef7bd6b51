// Text that a Linux editor wrote (UTF-8, LF or CR LF line ends, perhaps a byte-order mark)
// turned into code page 437 lines for the host's DOS files.
#pragma once
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace orv {

struct EditorText {
  std::vector<std::string> lines;  // code page 437, without line ends, each kept whole
  size_t replaced = 0;             // characters without a code-page-437 form, now "?"
};

// Splits at LF (a CR before it is dropped); a last line without LF counts, an LF at the
// very end opens no further line.
EditorText read_editor_text(std::string_view utf8);

}  // namespace orv
