// The working copy: made, read back, put in place, removed.
#include "dos/working_copy.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <filesystem>

#include "dos/fileops.h"
#include "dos/handles.h"
#include "dos/path.h"
#include "dos/tempfile.h"

namespace dos {
namespace {

// Writes a new file of the private directory; false when any byte did not get there.
bool write_copy(const std::string& path, std::string_view bytes) {
  UniqueFd fd(::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600));
  if (fd.get() < 0) return false;
  while (!bytes.empty()) {
    ssize_t n = ::write(fd.get(), bytes.data(), bytes.size());
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    bytes.remove_prefix(static_cast<size_t>(n));
  }
  return fd.close();
}

}  // namespace

std::optional<WorkingCopy> WorkingCopy::make(std::string_view target, std::string& error) {
  WorkingCopy copy;
  copy.target_ = std::string(target);
  std::optional<std::string> linux_target = resolve(target);
  if (!linux_target) {
    error = "its drive is not mapped (ORVDRIVES)";
    return std::nullopt;
  }
  copy.existed_ = exists(target);
  if (copy.existed_ && (is_directory(target) || !read_all(target, copy.original_))) {
    error = "it cannot be read";
    return std::nullopt;
  }
  std::optional<std::string> dir = make_temp_dir();
  if (!dir) {
    error = "no working copy can be made in " + temp_dir();
    return std::nullopt;
  }
  copy.dir_ = *dir;
  std::string name = std::filesystem::path(*linux_target).filename().string();
  copy.path_ = copy.dir_ + "/" + (name.empty() ? std::string("EDIT.TXT") : name);
  copy.text_ = to_linux_text(copy.original_);
  if (copy.existed_) {
    if (!write_copy(copy.path_, copy.text_.utf8)) {
      error = "its working copy cannot be written in " + copy.dir_;
      return std::nullopt;
    }
  }
  return copy;
}

WorkingCopy::WorkingCopy(WorkingCopy&& other) noexcept
    : target_(std::move(other.target_)),
      dir_(std::move(other.dir_)),
      path_(std::move(other.path_)),
      original_(std::move(other.original_)),
      existed_(other.existed_),
      text_(std::move(other.text_)),
      keep_(other.keep_) {
  other.dir_.clear();
}

WorkingCopy::~WorkingCopy() {
  if (dir_.empty() || keep_) return;
  std::error_code ec;
  std::filesystem::remove_all(dir_, ec);
}

WorkingCopy::Edit WorkingCopy::read_back() const {
  Edit edit;
  std::error_code ec;
  if (!std::filesystem::exists(path_, ec)) {
    // Nothing saved: unchanged, unless the editor removed a copy that was there.
    if (existed_) edit.state = Edit::State::Unreadable;
    return edit;
  }
  std::string bytes;
  if (!read_all(path_, bytes)) {
    edit.state = Edit::State::Unreadable;
    return edit;
  }
  if (bytes == text_.utf8) return edit;
  edit.text = to_dos_text(text_, bytes);
  if (existed_ && edit.text.bytes == original_) return edit;
  edit.state = Edit::State::Changed;
  return edit;
}

std::optional<std::string> WorkingCopy::keep_dos_form(const DosText& text,
                                                      std::string_view note_name,
                                                      std::string_view note) {
  keep_ = true;
  // The DOS form goes in beside the UTF-8 copy first, which it then replaces: a failure
  // leaves the edit in one form or the other, never lost.
  const std::string dos_form = path_ + ".dos";
  if (!write_copy(dos_form, text.bytes) || ::rename(dos_form.c_str(), path_.c_str()) != 0) {
    ::unlink(dos_form.c_str());
    return std::nullopt;
  }
  write_copy(dir_ + "/" + std::string(note_name), note);
  return path_;
}

ReplaceResult WorkingCopy::put_back(const DosText& text) const {
  // Another program (the host) may have written the file during the edit: its change is
  // not replaced unseen; the edit stays in the copy.
  std::string now;
  const bool there = exists(target_) && read_all(target_, now);
  if (there != existed_ || (there && now != original_))
    return ReplaceResult(ReplaceResult::Failure::Abandoned,
                         "cannot write " + full_path(target_) +
                             ": it changed while it was edited, file left as it was");
  return replace_file_bytes(target_, text.bytes);
}

}  // namespace dos
