// DOS text (code page 437, CR LF line ends) and the text a Linux editor works on (UTF-8, LF
// line ends), both ways. Every byte survives the trip: control bytes, a Ctrl-Z inside the text
// and a lone CR stay in the text as their control characters, so an edit that changes nothing
// gives back the file byte for byte. The Ctrl-Z end mark of a file is kept out of the editor's
// text and put back at the end: a line the sysop adds at the end must not land after it,
// where DOS programs stop reading.
#pragma once
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace dos {

// How one line ended.
enum class LineEnd : unsigned char { CrLf, Lf, None };

// A file's text for the editor, with what it takes to write it back the file's own way.
struct LinuxText {
  std::string utf8;               // the text, every line end a LF
  std::vector<LineEnd> ends;      // each line's own end, in order (None only for a last line)
  LineEnd style = LineEnd::CrLf;  // the file's usual end: its commoner one, CR LF when even
  std::string end_mark;           // the Ctrl-Z bytes that ended the file, written back last
};

LinuxText to_linux_text(std::string_view dos_bytes);

// Edited text made DOS text again.
struct DosText {
  std::string bytes;
  std::size_t unmappable = 0;        // characters without a code-page-437 form, written as "?"
  std::size_t first_unmappable = 0;  // the line (from 1) of the first of them; 0 for none
};

// `edited` is `from.utf8` after the editor. The lines it left alone at the start and at the
// end keep their own line ends; the lines between them get the file's usual end (a line the
// editor ended where the file had none gets it too), and a CR LF the editor wrote ends a line
// like a LF. A byte-order mark at the start goes.
DosText to_dos_text(const LinuxText& from, std::string_view edited);

// Whether the sysop's locale (LC_ALL, else LC_CTYPE, else LANG, as a child program sees it)
// speaks UTF-8.
bool utf8_locale();
// The same for given values (nullptr or empty: not set).
bool utf8_locale(const char* lc_all, const char* lc_ctype, const char* lang);

}  // namespace dos
