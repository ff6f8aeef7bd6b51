// Safe replacement of a host file: the new content goes to a temporary file in the target's
// own directory, is flushed to disk, takes the target's permission bits, and is renamed over
// the target. On any failure the target stays byte for byte as it was.
#pragma once
#include <functional>
#include <string>
#include <string_view>

#include "dos/textfile.h"

namespace dos {

struct ReplaceResult {
  bool ok = true;
  std::string error;  // what failed, for the sysop ("cannot write C:\GT\FILES.BBS: ...")
  explicit operator bool() const { return ok; }
};

// Writes the file through `produce`, which writes text (DOS text mode) to the writer and
// returns false to abandon. Target is a DOS path.
ReplaceResult replace_text_file(std::string_view target,
                                const std::function<bool(TextWriter&)>& produce);
// Replaces the target with raw bytes.
ReplaceResult replace_file_bytes(std::string_view target, std::string_view bytes);
// Replaces the target with a copy of a file already written (a Linux path), which stays.
ReplaceResult replace_from_file(std::string_view target, const std::string& source_linux);

// Tests make writing fail for real: after `bytes` more bytes every write fails.
// A negative value switches the injection off.
void inject_write_failure_after(long bytes);

}  // namespace dos
