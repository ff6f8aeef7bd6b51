// UTF-8 editor text to code page 437 lines.
#include "bull/editor_text.h"

#include "dos/cp437.h"

namespace orv {

EditorText read_editor_text(std::string_view utf8) {
  EditorText out;
  // Dropped before the split, or the mark would be converted as part of the first line.
  if (utf8.starts_with("\xEF\xBB\xBF")) utf8.remove_prefix(3);
  while (!utf8.empty()) {
    size_t end = utf8.find('\n');
    std::string_view line = utf8.substr(0, end);
    // Without a further LF the rest of the text is the line, and emptying the view ends the loop.
    // "a\n" gives one line, "a\n\nb" three.
    utf8.remove_prefix(end == std::string_view::npos ? utf8.size() : end + 1);
    if (line.ends_with('\r')) line.remove_suffix(1);
    size_t replaced = 0;
    out.lines.push_back(dos::utf8_to_cp437(line, replaced));
    out.replaced += replaced;
  }
  return out;
}

EditorText read_text_input(std::string_view bytes, TextCharset charset, TextCharset* taken) {
  // Settles Detect first, so `taken` reports the character set really used.
  if (charset == TextCharset::Detect)
    charset = dos::is_utf8(bytes) ? TextCharset::Utf8 : TextCharset::Cp437;
  if (taken) *taken = charset;
  if (charset == TextCharset::Utf8) return read_editor_text(bytes);
  EditorText out;
  // Cut before the split, so nothing after the Ctrl-Z becomes a line; without one, the whole text
  // stays. The UTF-8 path does not look for it.
  bytes = bytes.substr(0, bytes.find('\x1a'));
  while (!bytes.empty()) {
    const size_t end = bytes.find('\n');
    std::string_view line = bytes.substr(0, end);
    bytes.remove_prefix(end == std::string_view::npos ? bytes.size() : end + 1);
    if (line.ends_with('\r')) line.remove_suffix(1);
    out.lines.emplace_back(line);
  }
  return out;
}

}  // namespace orv
