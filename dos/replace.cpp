// Safe replacement: write beside the target, fsync, copy the permission bits, rename over.
// The target is touched only by the final rename, so every earlier failure leaves it whole.
#include "dos/replace.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>

#include "dos/ascii.h"
#include "dos/backup.h"
#include "dos/board_lock.h"
#include "dos/change_set.h"
#include "dos/fileops.h"
#include "dos/handles.h"
#include "dos/path.h"
#include "dos/tempfile.h"
#include "dos/write_fault.h"

namespace dos {
namespace {

using Failure = ReplaceResult::Failure;

// The innermost preview alive, if any.
ReplacePreview* active_preview = nullptr;

ReplaceResult fail(Failure f, std::string_view target, const std::string& why) {
  return ReplaceResult(f, "cannot write " + full_path(target) + ": " + why);
}

std::string errno_text(int e) { return std::strerror(e); }

// Why the temporary file failed. A preview writes it in TMP, not beside the target, and says
// so: the disk of the target itself may have room.
std::string temp_failure(int e) {
  if (!active_preview) return errno_text(e);
  return "its preview copy in " + temp_dir() + ": " + errno_text(e);
}

// Where the new content is written and where it goes in the end.
struct Plan {
  std::string given;             // the DOS path the caller gave
  std::string target;            // Linux path renamed over (a symbolic link's destination)
  std::optional<TempFile> temp;  // beside it, locked while it is written
  mode_t mode = 0644;
  bool had_owner = false;  // the target existed: its owner and group are kept
  uid_t uid = 0;
  gid_t gid = 0;
};

// The temporary file of a replacement is hidden and no 8.3 name, so that neither the host
// nor a validation takes it for a file of the area: ".FILES.BBS.orv" and six characters.
std::string temp_prefix(const std::string& target_name) {
  return "." + target_name.substr(0, 200) + ".orv";
}

// Removes the temporary files of the same target that an earlier run left behind (it was
// killed while writing). A file whose writer is still at work is locked and stays.
void remove_stale_temps(const std::string& dir, const std::string& prefix) {
  DIR* d = ::opendir(dir.c_str());
  if (!d) return;
  while (dirent* e = ::readdir(d)) {
    std::string_view name = e->d_name;
    if (name.size() != prefix.size() + 6 || !name.starts_with(prefix)) continue;
    std::string path = dir + "/" + std::string(name);
    UniqueFd fd(::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK));
    if (!fd) continue;
    struct stat st {};
    if (::fstat(fd.get(), &st) == 0 && S_ISREG(st.st_mode) &&
        ::flock(fd.get(), LOCK_EX | LOCK_NB) == 0)
      ::unlink(path.c_str());
  }
  ::closedir(d);
}

mode_t default_mode() {
  mode_t mask = ::umask(0);
  ::umask(mask);
  return 0666 & ~mask;
}

ReplaceResult plan(std::string_view target, Plan& p) {
  auto linux_path = resolve_in_place(target);
  if (!linux_path) return fail(Failure::NoDrive, target, "drive not present");
  p.given = std::string(target);
  p.target = *linux_path;
  struct stat st {};
  if (::lstat(p.target.c_str(), &st) == 0 && S_ISLNK(st.st_mode)) {
    // Replace the file the link points to, and keep the link. A link whose destination is
    // gone (an unmounted share, say) or that goes round in a loop is left alone: a new file
    // in its place would end the link, and the real file would no longer be reached.
    char* real = ::realpath(p.target.c_str(), nullptr);
    if (!real) {
      const int e = errno;
      std::string dest(PATH_MAX, '\0');
      const ssize_t n = ::readlink(p.target.c_str(), dest.data(), dest.size());
      dest.resize(n > 0 ? static_cast<size_t>(n) : 0);
      return fail(Failure::BrokenLink, target,
                  "it is a symbolic link to " + dest + ": " + errno_text(e));
    }
    p.target = real;
    std::free(real);
  }
  if (::stat(p.target.c_str(), &st) == 0) {
    // The read-only attribute of the DOS view (see find.h): a rename would get past it.
    if (S_ISREG(st.st_mode) && !(st.st_mode & S_IWUSR))
      return fail(Failure::ReadOnly, target, "the file is read-only");
    p.mode = st.st_mode & 07777;
    p.had_owner = true;
    p.uid = st.st_uid;
    p.gid = st.st_gid;
  } else {
    p.mode = default_mode();
  }
  size_t slash = p.target.find_last_of('/');
  std::string dir = slash == 0 ? "/" : p.target.substr(0, slash);
  // A preview leaves the target's directory alone, its modification time included.
  if (active_preview) {
    p.temp = TempFile::create();
  } else {
    std::string prefix = temp_prefix(p.target.substr(slash + 1));
    // The staged and kept files of an unfinished change look the same: they stay until the
    // change is completed.
    if (!journal_pending()) remove_stale_temps(dir, prefix);
    p.temp = TempFile::create_in(dir, prefix);
  }
  if (!p.temp) return fail(Failure::CreateTemp, target, temp_failure(errno));
  if (!active_preview)
    if (std::optional<ReplaceResult> noted = detail::note_staging_file(p.given, p.temp->path());
        noted && !*noted)
      return *noted;
  // The lock tells a later run that this file is being written, not left behind.
  ::flock(p.temp->fd(), LOCK_EX);
  return {};
}

// Writes all bytes to fd through the write-failure injection.
bool write_fd(int fd, std::string_view bytes) {
  size_t allowed = detail::write_allowance(bytes.size());
  size_t done = 0;
  while (done < allowed) {
    ssize_t n = ::write(fd, bytes.data() + done, allowed - done);
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    done += static_cast<size_t>(n);
  }
  if (allowed < bytes.size()) {
    errno = ENOSPC;
    return false;
  }
  return true;
}

// Whether the Linux path is a file directly in the temporary directory.
bool in_temp_dir(const std::string& path) {
  const size_t slash = path.find_last_of('/');
  return slash != std::string::npos && path.substr(0, slash == 0 ? 1 : slash) == temp_dir();
}

// Hands the finished temporary file to the preview instead of putting it in place.
ReplaceResult preview(std::string_view target, Plan& p) {
  PendingChange c;
  c.target = p.given;
  c.linux_path = p.target;
  bool read = read_all(p.temp->path(), c.after);
  int e = errno;
  if (!read) return fail(Failure::Write, target, temp_failure(e));
  std::string before;
  if (read_all(p.target, before)) c.before = std::move(before);
  ReplaceResult r;
  r.set_changed(c.changes());
  // The finished temporary file in TMP stays as what later reads of the target see.
  std::optional<TempFile> shown = std::move(p.temp);
  p.temp.reset();
  shown->close();
  active_preview->record(std::move(c), std::move(shown));
  return r;
}

// Puts the finished temporary file in place, under the board lock: a command that holds it
// already only counts; one that does not cannot replace a file while another ORV changes
// the board. The temporary file goes with the plan unless it was put in place.
ReplaceResult finish(std::string_view target, Plan& p) {
  if (active_preview) return preview(target, p);
  const std::string& temp = p.temp->path();
  // The owner can be kept only with the right to give files away (root); otherwise the
  // new file is the user's own, as any file the user writes.
  if (p.had_owner) {
    int ignored = ::chown(temp.c_str(), p.uid, p.gid);
    (void)ignored;
  }
  if (::fchmod(p.temp->fd(), p.mode) != 0) return fail(Failure::Rename, target, errno_text(errno));
  // An open change set takes the finished file as its new version (change_set.h).
  if (ReplaceResult staged; detail::stage_replacement(p.given, p.target, *p.temp, staged))
    return staged;
  BoardChange change;
  if (!change)
    return ReplaceResult(Failure::Busy,
                         "cannot write " + full_path(target) + ": " + change.error());
  if (journal_pending())
    return ReplaceResult(Failure::Busy, "cannot write " + full_path(target) +
                                            ": an unfinished change is recorded in " +
                                            journal_path() + "; start ORV again to complete it");
  // Only host files are kept: a work file of the program's own in TMP (an edit being put
  // back into it) is none.
  const bool same = same_file_content(p.target, temp) || in_temp_dir(p.target);
  const BackupResult b = same ? BackupResult{} : back_up(p.target, BackupKind::BeforeRename);
  if (!b.ok())
    return ReplaceResult(Failure::Backup, "cannot write " + full_path(target) + ": " + b.error);
  if (detail::replacement_fault() || ::rename(temp.c_str(), p.target.c_str()) != 0) {
    const int e = errno;
    // A copy that is the file itself would change with a later write of the file in place.
    if (b.linked) ::unlink(b.copy.c_str());
    return fail(Failure::Rename, target, errno_text(e));
  }
  p.temp->keep();
  // The rename itself reaches the disk with the directory.
  size_t slash = p.target.find_last_of('/');
  std::string dir = slash == 0 ? "/" : p.target.substr(0, slash);
  if (UniqueFd dfd(::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC)); dfd)
    ::fsync(dfd.get());
  ReplaceResult r;
  r.set_changed(!same);
  return r;
}

// Fills the temporary file through `fill(fd)`, which returns the failure (None when done).
template <class Fill>
ReplaceResult replace_with(std::string_view target, Fill fill,
                           const struct stat* new_file_like = nullptr) {
  Plan p;
  if (ReplaceResult r = plan(target, p); !r) return r;
  if (new_file_like && !p.had_owner) {
    p.mode = new_file_like->st_mode & 07777;
    p.had_owner = true;
    p.uid = new_file_like->st_uid;
    p.gid = new_file_like->st_gid;
  }
  // The descriptor stays open, and the lock with it, until the file is in place.
  int fd = p.temp->fd();
  Failure f = fill(fd);
  int e = errno;
  if (f == Failure::None && ::fsync(fd) != 0) {
    f = Failure::Sync;
    e = errno;
  }
  if (f != Failure::None)
    return fail(f, target, f == Failure::Source ? errno_text(e) : temp_failure(e));
  return finish(target, p);
}

}  // namespace

namespace {
std::optional<std::string> previewed(const std::string& linux_path) {
  return active_preview ? active_preview->shown_path(linux_path) : std::nullopt;
}
}  // namespace

ReplacePreview::ReplacePreview() : outer_(active_preview) {
  active_preview = this;
  detail::set_preview_overlay(previewed);
}
ReplacePreview::~ReplacePreview() {
  active_preview = outer_;
  if (!outer_) detail::set_preview_overlay(nullptr);
}
bool ReplacePreview::active() { return active_preview != nullptr; }

void ReplacePreview::record(PendingChange change, std::optional<TempFile> shown) {
  for (size_t i = 0; i < changes_.size(); ++i) {
    if (changes_[i].linux_path == change.linux_path) {
      changes_[i].after = std::move(change.after);
      changes_[i].removes = change.removes;
      if (shown || change.removes) shown_[i] = std::move(shown);
      return;
    }
  }
  changes_.push_back(std::move(change));
  shown_.push_back(std::move(shown));
}

ReplaceResult ReplacePreview::record_removal(std::string_view target,
                                             const std::string& linux_path) {
  PendingChange c;
  c.target = std::string(target);
  c.linux_path = linux_path;
  c.removes = true;
  std::string before;
  if (!read_all(linux_path, before)) return fail(Failure::Source, target, "not found");
  c.before = std::move(before);
  active_preview->record(std::move(c));
  ReplaceResult r;
  r.set_changed(true);
  return r;
}

std::optional<std::string> ReplacePreview::shown_path(const std::string& linux_path) const {
  const std::optional<TempFile>* found = nullptr;
  for (size_t i = 0; i < changes_.size() && !found; ++i)
    if (changes_[i].linux_path == linux_path) found = &shown_[i];
  // A new file may be named in another case before it exists.
  for (size_t i = 0; i < changes_.size() && !found; ++i)
    if (!changes_[i].before && iequal(changes_[i].linux_path, linux_path)) found = &shown_[i];
  if (!found || !*found) return std::nullopt;
  return (*found)->path();
}

std::vector<PendingChange> ReplacePreview::differing() const {
  std::vector<PendingChange> out;
  for (const PendingChange& c : changes_)
    if (c.changes()) out.push_back(c);
  return out;
}

ReplaceResult apply_change(const PendingChange& change) {
  std::string now;
  bool there = read_all(change.linux_path, now);
  if (there != change.before.has_value() || (there && now != *change.before))
    return fail(Failure::Abandoned, change.target,
                "it changed since the preview, file left as it was");
  if (!change.removes) return replace_file_bytes(change.target, change.after);
  if (!there) return {};
  if (const BackupResult b = back_up(change.linux_path); !b.ok())
    return fail(Failure::Backup, change.target, b.error);
  if (::unlink(change.linux_path.c_str()) != 0)
    return fail(Failure::Rename, change.target, errno_text(errno));
  ReplaceResult r;
  r.set_changed(true);
  return r;
}

ReplaceResult replace_text_file(std::string_view target,
                                const std::function<bool(TextWriter&)>& produce) {
  Plan p;
  if (ReplaceResult r = plan(target, p); !r) return r;
  TextWriter w(p.temp->path());
  if (!w.is_open()) return fail(Failure::CreateTemp, target, temp_failure(w.error_code()));
  bool produced = produce(w);
  if (!produced && w.ok()) {  // a producer that stops after a failed write reports that
    w.close();
    return fail(Failure::Abandoned, target, "abandoned, file left as it was");
  }
  Failure f = !w.ok() ? Failure::Write : !w.sync() ? Failure::Sync : Failure::None;
  if (!w.close() && f == Failure::None) f = Failure::Write;
  if (f != Failure::None) return fail(f, target, temp_failure(w.error_code()));
  return finish(target, p);
}

std::string replace_refusal(std::string_view target) {
  const std::string name = full_path(target);
  auto linux_path = resolve_in_place(target);
  if (!linux_path) return name + ": drive not present";
  struct stat st {};
  if (::stat(linux_path->c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return name + ": not found";
  if (!(st.st_mode & S_IWUSR)) return name + ": the file is read-only";
  size_t slash = linux_path->find_last_of('/');
  std::string dir = slash == 0 ? "/" : linux_path->substr(0, slash);
  if (::access(dir.c_str(), W_OK) != 0) return name + ": its directory cannot be written";
  return {};
}

ReplaceResult replace_file_bytes(std::string_view target, std::string_view bytes) {
  return replace_with(target,
                      [&](int fd) { return write_fd(fd, bytes) ? Failure::None : Failure::Write; });
}

ReplaceResult replace_from_file(std::string_view target, const std::string& source_linux,
                                SourceMode source_mode) {
  UniqueFd src(::open(source_linux.c_str(), O_RDONLY | O_CLOEXEC));
  if (!src) return fail(Failure::Source, target, source_linux + ": " + errno_text(errno));
  struct stat like {};
  const bool take_mode = source_mode == SourceMode::ForNewFile && ::fstat(src.get(), &like) == 0;
  return replace_with(
      target,
      [&](int fd) {
        char buf[65536];
        for (;;) {
          ssize_t n = ::read(src.get(), buf, sizeof buf);
          if (n < 0 && errno == EINTR) continue;
          if (n < 0) return Failure::Source;
          if (n == 0) return Failure::None;
          if (!write_fd(fd, std::string_view(buf, static_cast<size_t>(n)))) return Failure::Write;
        }
      },
      take_mode ? &like : nullptr);
}

}  // namespace dos
