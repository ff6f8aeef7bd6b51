// Descriptions of new files from the FILE_ID.DIZ an upload carries: the archive is read
// with libarchive (ZIP, LZH, RAR, 7Z, CAB, TAR and TAR compressed with gzip, bzip2 or xz),
// the DIZ text is cleaned (control characters and ANSI sequences dropped, code page 437
// kept) and laid out as an entry's description and continuation text. ARJ has no reader
// there: an ARJ upload, like any archive that cannot be read, gives no description.
#pragma once
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace orv {

// A FILE_ID.DIZ larger than this is not a description.
inline constexpr std::size_t kDizMaxBytes = 16 * 1024;
// Lines an entry may take in the listing: the entry line and its continuation lines.
inline constexpr int kDizMaxLines = 10;

// Why no FILE_ID.DIZ text came out of an archive.
enum class DizFailure { None, Unreadable, NotFound, Huge, Binary };

struct DizRead {
  DizFailure failure = DizFailure::None;
  std::string text;  // the FILE_ID.DIZ's bytes when failure is None
};

// The FILE_ID.DIZ at the root of the archive (its name without regard to case), from the
// archive file at a Linux path or from archive bytes in memory.
DizRead read_file_id_diz(const std::string& linux_path);
DizRead file_id_diz_in(std::string_view archive);

// Whether DIZ bytes are binary rather than text: a NUL, or many control characters other
// than tab, line ends, form feed, ESC and Ctrl-Z.
bool diz_is_binary(std::string_view diz);

struct DizDescription {
  std::string desc;  // the entry line's description
  std::string more;  // continuation text: words each followed by one space
};

// DIZ bytes as code page 437: a UTF-8 byte-order mark dropped, and text that is well-formed
// UTF-8 with characters beyond ASCII (or that starts with the mark) converted from UTF-8
// ("?" for a character code page 437 lacks); other text is taken as code page 437 already.
std::string diz_as_cp437(std::string_view diz);

// The description a DIZ text gives an entry whose continuation lines start at `start_col`:
// the text is taken as code page 437 (diz_as_cp437) and ends at a Ctrl-Z; each line loses ANSI
// sequences and control characters (a tab counts as a blank) and blank lines are dropped; the first
// line is the description (the words that do not fit the entry line start the continuation text),
// the others follow as continuation text, cut so that the entry takes at most kDizMaxLines lines
// when written. nullopt when no text is left.
std::optional<DizDescription> diz_description(std::string_view diz, int start_col);

}  // namespace orv
