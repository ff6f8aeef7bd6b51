// Safe replacement of a host file: the new content goes to a temporary file in the target's
// own directory, is flushed to disk, takes the target's permission bits, and is renamed over
// the target. On any failure the target stays byte for byte as it was and the temporary
// file is removed. A read-only target is refused, as DOS refuses to overwrite one.
// Before the rename, the target's present content is kept as a backup copy (backup.h) when
// the new content differs; a copy that cannot be made stops the replacement.
// While a ReplacePreview is alive, replacements compute their new content and change nothing.
// The temporary file is hidden and no 8.3 name (".FILES.BBS.orv" and six characters), so
// that neither the host nor a validation takes it for a file of the area; an ending signal
// removes it, and one left behind by a run that was killed is removed when the same target
// is next replaced.
#pragma once
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "dos/tempfile.h"
#include "dos/textfile.h"

namespace dos {

// A success, or a failure with its reason: ok() is read from the failure, so the two cannot
// disagree.
class ReplaceResult {
 public:
  // What failed, for callers that act on it.
  enum class Failure {
    None,
    NoDrive,     // the target's drive is not mapped
    CreateTemp,  // no temporary file could be made in the target's directory
    Abandoned,   // the producer gave up
    Source,      // the source file could not be read
    Write,       // writing the new content failed (disk full, I/O error)
    Sync,        // flushing it to the disk failed
    Rename,      // it could not be put in place of the target
    ReadOnly,    // the target is read-only (its owner may not write it): left alone
    Backup,      // the backup copy of the present content could not be made
    Busy,        // another ORV holds the board lock (dos/board_lock.h)
    BrokenLink,  // the target is a symbolic link to nothing (gone, or a loop): left alone
  };
  ReplaceResult() = default;  // success
  ReplaceResult(Failure failure, std::string error) : failure_(failure), error_(std::move(error)) {}

  bool ok() const { return failure_ == Failure::None; }
  // On success: whether the file's content differs from what it held before (a new file
  // counts as changed). In a preview, whether it would.
  bool changed() const { return changed_; }
  void set_changed(bool changed) { changed_ = changed; }
  explicit operator bool() const { return ok(); }
  Failure failure() const { return failure_; }
  // What failed, for the sysop ("cannot write C:\GT\FILES.BBS: ..."); empty on success.
  const std::string& error() const { return error_; }

 private:
  Failure failure_ = Failure::None;
  std::string error_;
  bool changed_ = true;
};

// Writes the file through `produce`, which writes text (DOS text mode) to the writer and
// returns false to abandon (a failed write of the writer is reported as Write, whatever
// `produce` returns). Target is a DOS path; a symbolic link stays and its file is replaced.
ReplaceResult replace_text_file(std::string_view target,
                                const std::function<bool(TextWriter&)>& produce);
// Replaces the target with raw bytes.
ReplaceResult replace_file_bytes(std::string_view target, std::string_view bytes);
// Replaces the target with a copy of a file already written (a Linux path), which stays.
// With ForNewFile, a target that does not exist is made with the source's mode (and owner,
// where the process may give files away), as restore puts back a kept copy.
enum class SourceMode { Ignored, ForNewFile };
ReplaceResult replace_from_file(std::string_view target, const std::string& source_linux,
                                SourceMode source_mode = SourceMode::Ignored);

// A replacement seen by a preview instead of being made.
struct PendingChange {
  std::string target;                 // the DOS path the command gave
  std::string linux_path;             // where it resolves
  std::optional<std::string> before;  // the present content; nullopt when there is no file
  std::string after;                  // the content the replacement would write
  bool removes = false;               // the file would be deleted (`after` stays empty)
  bool changes() const { return removes ? before.has_value() : !before || *before != after; }
};

// Turns every replacement made while it lives (on this thread of control: the program has
// one) into a PendingChange: nothing is written, no temporary file is made beside a target,
// and each replacement reports success unless it would fail before writing (a missing drive,
// a read-only target). A file replaced twice holds its first `before` and its last `after`.
// Meanwhile a path that resolves to a replaced file (dos::resolve, so read_all, exists,
// RecordFile and the rest) reads what the preview holds for it, a file of its own in TMP, as
// in a real run it would read the file written: a second message numbers itself after the
// first, a second step builds on the first.
class ReplacePreview {
 public:
  ReplacePreview();
  ~ReplacePreview();
  ReplacePreview(const ReplacePreview&) = delete;
  ReplacePreview& operator=(const ReplacePreview&) = delete;

  const std::vector<PendingChange>& changes() const { return changes_; }
  // Only the changes whose content differs.
  std::vector<PendingChange> differing() const;
  // `shown` (when given) holds the change's `after`, read in place of the file from now on.
  void record(PendingChange change, std::optional<TempFile> shown = std::nullopt);
  // While a preview is alive: records that the file at the Linux path would be deleted
  // (nothing is removed); success when it is there to delete.
  static ReplaceResult record_removal(std::string_view target, const std::string& linux_path);
  // The file read in place of the Linux path `linux_path`, if the preview holds one.
  std::optional<std::string> shown_path(const std::string& linux_path) const;
  // Whether a preview is alive now (replacements then change nothing).
  static bool active();

 private:
  std::vector<PendingChange> changes_;
  std::vector<std::optional<TempFile>> shown_;  // beside changes_, one for each
  ReplacePreview* outer_ = nullptr;
};

// Writes the previewed content of a change for real (with its backup), or deletes the file
// it would delete (its backup copy kept first); the same result as the step it stands for.
ReplaceResult apply_change(const PendingChange& change);

// Why `target` could not be replaced now, or an empty text when it could: its drive must be
// mapped, the file there and not read-only, its directory writable. Touches nothing.
std::string replace_refusal(std::string_view target);

// Tests make writing fail for real: after `bytes` more bytes every write fails (of the
// text writer and of the replacement functions). A negative value switches it off.
void inject_write_failure_after(long bytes);

}  // namespace dos
