// A working copy of a DOS text file for a Linux editor: the file's text as UTF-8 with LF
// line ends, under the file's own name in a private temporary directory. What the editor
// leaves there is turned back into DOS text (code page 437, the file's own line ends) and,
// only when it differs, put in place of the file through safe replacement. A file that does
// not exist gets no copy file: the editor starts on a new file, and nothing saved is nothing
// written.
#pragma once
#include <optional>
#include <string>
#include <string_view>

#include "dos/linux_text.h"
#include "dos/replace.h"

namespace dos {

class WorkingCopy {
 public:
  // The copy of `target` (a DOS path). nullopt, with the reason in `error`, when the file
  // cannot be read or the copy cannot be written.
  static std::optional<WorkingCopy> make(std::string_view target, std::string& error);
  ~WorkingCopy();
  WorkingCopy(WorkingCopy&& other) noexcept;
  WorkingCopy& operator=(WorkingCopy&&) = delete;
  WorkingCopy(const WorkingCopy&) = delete;
  WorkingCopy& operator=(const WorkingCopy&) = delete;

  // The Linux path the editor is given.
  const std::string& path() const { return path_; }

  // What the editor left in the copy.
  struct Edit {
    enum class State { Unchanged, Changed, Unreadable };
    State state = State::Unchanged;
    DosText text;  // the new content, for Changed
  };
  Edit read_back() const;
  // Puts the new content in place of the target; refused, the target left alone, when the
  // target no longer holds what the copy was made from (changed, made or removed meanwhile).
  ReplaceResult put_back(const DosText& text) const;
  // Leaves the copy on the disk when this object goes (an edit that could not be put in
  // place stays for the sysop).
  void keep() { keep_ = true; }
  // Keeps an edit that could not be put in place in the target's own form: the copy under
  // the target's name then holds `text` as it would have been written (code page 437, the
  // file's line ends), so that it can be put over the target as it is, and `note` is
  // written beside it as `note_name`. The copy stays when this object goes. Returns the
  // kept file's Linux path, or nullopt (the UTF-8 copy kept as it was) when it could not
  // be written.
  std::optional<std::string> keep_dos_form(const DosText& text, std::string_view note_name,
                                           std::string_view note);

 private:
  WorkingCopy() = default;
  std::string target_;    // the DOS path
  std::string dir_;       // the private directory
  std::string path_;      // the copy in it
  std::string original_;  // the target's bytes
  bool existed_ = false;
  LinuxText text_;
  bool keep_ = false;
};

}  // namespace dos
