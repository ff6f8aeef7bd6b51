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

// What a text given to a script's command is written in.
enum class TextCharset {
  Detect = 0,  // UTF-8 when it is whole UTF-8 (plain ASCII is), else code page 437
  Utf8 = 1,
  Cp437 = 2,
};

// A text from a file or standard input, as read_editor_text splits it; in code page 437 it
// is taken byte for byte, and a Ctrl-Z ends it (the DOS end of file). `taken` says which it
// was read as.
EditorText read_text_input(std::string_view bytes, TextCharset charset,
                           TextCharset* taken = nullptr);

}  // namespace orv
