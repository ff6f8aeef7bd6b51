// Appends that can be taken back whole: the file's length before the append is remembered
// (and whether it was created), so that a message is never left half written. While a
// change set is open (dos/change_set.h) an append is staged with it as the file's whole new
// version, and is put in place, or not, with the rest of the change. A DOS text
// file loses its Ctrl-Z end mark before the append, so that the new text is not hidden
// behind it; taking back puts the mark back.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>

namespace orv::netmail {

enum class AppendTo {
  existing,  // the file must exist
  fresh,     // the file must not exist yet: it is created, never overwritten
  any,       // created when missing
};

// How a file stood before an append.
struct AppendMark {
  std::string path;
  bool created = false;       // the append created it: taking back removes it
  uint64_t length = 0;        // its length before, without a dropped end mark
  bool had_eof_mark = false;  // a Ctrl-Z ended it and was dropped
  bool staged = false;        // the append is part of an open change set (dos/change_set.h)
  std::string before;         // then: the file's content before it
};

// Appends `bytes` to the DOS path `path`, flushed to the disk; `text` drops a Ctrl-Z that
// ends the file first. Returns the reason for the sysop when it failed (after putting the
// file back as it was), else an empty text; `mark` tells how to take the append back.
std::string append_bytes(std::string_view path, std::string_view bytes, AppendTo where, bool text,
                         AppendMark& mark);

// Takes back an append that succeeded; the reason when that failed, else an empty text.
std::string take_back(const AppendMark& mark);

// "<what> <path>: <the system's reason for errno>".
std::string os_error(std::string_view what, std::string_view path, int error);

}  // namespace orv::netmail
