// The change set: staged versions beside their targets, a journal of the renames, and the
// recovery of a journal left by a run that did not finish. The same steps put a change in
// place or back, in the process and at the next start, so both end alike.
#include "dos/change_set.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <climits>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <optional>

#include "dos/ascii.h"
#include "dos/backup.h"
#include "dos/board_lock.h"
#include "dos/fileops.h"
#include "dos/handles.h"
#include "dos/path.h"
#include "dos/signals.h"
#include "dos/tempfile.h"

namespace dos {
namespace {

using Failure = ReplaceResult::Failure;

constexpr std::string_view kHeader = "ORVJNL 1";
constexpr std::string_view kEnd = "END";

// One change of one file, as the journal names it.
struct Step {
  enum class Kind { Replace, New, Remove };
  Kind kind = Kind::Replace;
  std::string target;  // Linux path
  std::string staged;  // the new version (Replace, New)
  std::string kept;    // the present bytes kept beside the target; empty when none
};

// A staged change in the process: its step, and the open staged file (locked, removed when
// it goes unless kept).
struct Staged {
  Step step;
  std::string given;  // the DOS path the command gave
  std::optional<TempFile> temp;
};

// The outermost open change set's state.
struct OpenSet {
  std::vector<Staged> staged;
  std::optional<BoardChange> lock;
  std::string journal_file;  // empty: no journal on this board
  UniqueFd journal;
  std::vector<std::string> journal_names;  // the S and K names written, for taking back
};

OpenSet* open_set = nullptr;

// ---- Fault injection for tests --------------------------------------------------------

int fault_step = 0;
int fault_signal = 0;  // 0: the step fails
int step_count = 0;
bool fault_reached = false;

// Counts a step; true when it is to fail (errno EIO). A signal that ends the process does
// not come back.
bool fault_here() {
  ++step_count;
  if (fault_step == 0 || step_count != fault_step) return false;
  fault_reached = true;
  if (fault_signal != 0) ::raise(fault_signal);
  errno = EIO;
  return true;
}

// ---- What an ending signal removes ----------------------------------------------------

// The journal of a change not yet complete and the kept bytes made for it: an ending signal
// removes them (the staged files are temporary files, which their own step removes). Once
// the journal is complete they stay, and the next start finishes the change with them.
constexpr int kSignalPaths = 32;
char signal_path[kSignalPaths][PATH_MAX];
volatile sig_atomic_t signal_used[kSignalPaths];

void remove_on_signal(int) {
  for (int i = 0; i < kSignalPaths; ++i)
    if (signal_used[i]) ::unlink(signal_path[i]);
}

void remove_on_ending_signal(const std::string& path) {
  if (path.size() >= PATH_MAX) return;
  add_ending_signal_step(EndingPhase::Files, remove_on_signal);
  for (int i = 0; i < kSignalPaths; ++i) {
    if (signal_used[i]) continue;
    std::memcpy(signal_path[i], path.c_str(), path.size() + 1);
    signal_used[i] = 1;
    return;
  }
}

void keep_on_ending_signal() {
  for (int i = 0; i < kSignalPaths; ++i) signal_used[i] = 0;
}

// ---- Paths and small file operations ---------------------------------------------------

std::string dir_of(const std::string& path) {
  size_t slash = path.find_last_of('/');
  if (slash == std::string::npos) return ".";
  return slash == 0 ? "/" : path.substr(0, slash);
}

std::string base_of(const std::string& path) {
  size_t slash = path.find_last_of('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

void sync_dir(const std::string& dir) {
  if (UniqueFd fd(::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC)); fd) ::fsync(fd.get());
}

bool present(const std::string& path) {
  struct stat st {};
  return ::lstat(path.c_str(), &st) == 0;
}

std::string errno_text(int e) { return std::strerror(e); }

// The hidden name a file of `target` takes beside it: ".NAME.orv" and six characters.
std::string hidden_prefix(const std::string& target) {
  return "." + base_of(target).substr(0, 200) + ".orv";
}

// Whether `path` may be a staged or kept file of `target`: in its directory, under its
// hidden naming. A journal naming anything else is not followed there.
bool beside(const std::string& path, const std::string& target) {
  if (path.empty() || dir_of(path) != dir_of(target)) return false;
  const std::string prefix = hidden_prefix(target);
  const std::string name = base_of(path);
  return name.size() == prefix.size() + 6 && name.starts_with(prefix);
}

// Journal lines hold Linux paths with '%', tab, CR and LF as %XX.
std::string encode(std::string_view path) {
  std::string out;
  for (char c : path) {
    if (c == '%' || c == '\t' || c == '\r' || c == '\n') {
      char buf[4];
      std::snprintf(buf, sizeof buf, "%%%02X", static_cast<unsigned char>(c));
      out += buf;
    } else {
      out += c;
    }
  }
  return out;
}

std::optional<std::string> decode(std::string_view text) {
  std::string out;
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] != '%') {
      out += text[i];
      continue;
    }
    if (i + 2 >= text.size() || !std::isxdigit(static_cast<unsigned char>(text[i + 1])) ||
        !std::isxdigit(static_cast<unsigned char>(text[i + 2])))
      return std::nullopt;
    out += static_cast<char>(std::stoi(std::string(text.substr(i + 1, 2)), nullptr, 16));
    i += 2;
  }
  return out;
}

bool write_all(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    ssize_t n = ::write(fd, bytes.data(), bytes.size());
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    bytes.remove_prefix(static_cast<size_t>(n));
  }
  return true;
}

// A rename that does not overwrite: a new file never replaces one that appeared meanwhile.
bool rename_new(const std::string& from, const std::string& to) {
  if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) return true;
  if (errno != EINVAL && errno != ENOSYS) return false;
  // A file system without it: a link fails where a file exists.
  if (::link(from.c_str(), to.c_str()) != 0) return false;
  ::unlink(from.c_str());
  return true;
}

// Keeps the present bytes of `target` beside it: a hard link, else a copy flushed to disk.
std::optional<std::string> keep_present(const std::string& target, std::string& error) {
  const std::string dir = dir_of(target);
  const std::string prefix = hidden_prefix(target);
  for (int attempt = 0; attempt < 8; ++attempt) {
    std::optional<TempFile> name = TempFile::create_in(dir, prefix);
    if (!name) {
      error = "cannot keep " + target + ": " + errno_text(errno);
      return std::nullopt;
    }
    std::string path = name->path();
    name.reset();  // the name is free again; a link does not follow what another may plant
    if (::link(target.c_str(), path.c_str()) == 0) return path;
    if (errno == EEXIST) continue;
    break;  // no hard links here (a FAT disk, say): a copy
  }
  std::optional<TempFile> copy = TempFile::create_in(dir, prefix);
  std::string bytes;
  if (!copy || !read_all(target, bytes) || !write_all(copy->fd(), bytes) ||
      ::fsync(copy->fd()) != 0) {
    error = "cannot keep " + target + ": " + errno_text(errno);
    return std::nullopt;
  }
  std::string path = copy->path();
  copy->keep();
  return path;
}

// Whether the step has been done: its staged file is gone (renamed), or its file removed.
bool done(const Step& s) {
  if (s.kind == Step::Kind::Remove) return !present(s.target);
  return !present(s.staged);
}

// Does one step that is not done yet; false (errno set) when it fails.
bool do_step(const Step& s) {
  if (done(s)) return true;
  switch (s.kind) {
    case Step::Kind::Replace:
      return ::rename(s.staged.c_str(), s.target.c_str()) == 0;
    case Step::Kind::New:
      return rename_new(s.staged, s.target);
    case Step::Kind::Remove:
      return ::unlink(s.target.c_str()) == 0;
  }
  return false;
}

// Takes one step back to the old state: the kept bytes go back in place, a new file goes.
bool undo_step(const Step& s) {
  switch (s.kind) {
    case Step::Kind::Replace:
      if (present(s.staged)) ::unlink(s.staged.c_str());
      if (s.kept.empty()) return true;
      return !present(s.kept) || ::rename(s.kept.c_str(), s.target.c_str()) == 0;
    case Step::Kind::New:
      if (present(s.staged)) return ::unlink(s.staged.c_str()) == 0;
      return !present(s.target) || ::unlink(s.target.c_str()) == 0;
    case Step::Kind::Remove:
      if (present(s.target)) return true;
      return ::rename(s.kept.c_str(), s.target.c_str()) == 0;
  }
  return false;
}

void sync_dirs(const std::vector<Step>& steps) {
  std::vector<std::string> dirs;
  for (const Step& s : steps)
    if (std::find(dirs.begin(), dirs.end(), dir_of(s.target)) == dirs.end())
      dirs.push_back(dir_of(s.target));
  for (const std::string& d : dirs) sync_dir(d);
}

// The end of a change either way: the journal goes, then the kept bytes and what is left
// of the staged files.
void close_journal(const std::string& journal, const std::vector<Step>& steps) {
  sync_dirs(steps);
  if (!journal.empty()) {
    ::unlink(journal.c_str());
    sync_dir(dir_of(journal));
  }
  for (const Step& s : steps) {
    if (!s.kept.empty() && present(s.kept)) ::unlink(s.kept.c_str());
    if (!s.staged.empty() && present(s.staged)) ::unlink(s.staged.c_str());
  }
}

enum class Settled { New, Old, Neither };

// Finishes every step or puts all back, as `prefer_old` says which to try first; the
// journal stays when neither can be reached.
Settled settle(const std::vector<Step>& steps, const std::string& journal, bool prefer_old,
               std::string& error) {
  auto forward = [&] {
    for (const Step& s : steps)
      if (!do_step(s)) {
        if (error.empty()) error = "cannot put " + s.target + " in place: " + errno_text(errno);
        return false;
      }
    return true;
  };
  auto back = [&] {
    bool all = true;
    for (auto it = steps.rbegin(); it != steps.rend(); ++it)
      if (!undo_step(*it)) {
        if (error.empty()) error = "cannot put back " + it->target + ": " + errno_text(errno);
        all = false;
      }
    return all;
  };
  Settled settled = Settled::Neither;
  if (prefer_old)
    settled = back() ? Settled::Old : forward() ? Settled::New : Settled::Neither;
  else
    settled = forward() ? Settled::New : back() ? Settled::Old : Settled::Neither;
  if (settled != Settled::Neither) close_journal(journal, steps);
  return settled;
}

std::string step_line(const Step& s) {
  switch (s.kind) {
    case Step::Kind::Replace:
      return "R " + encode(s.target) + "\t" + encode(s.staged) + "\t" +
             (s.kept.empty() ? std::string("-") : encode(s.kept)) + "\n";
    case Step::Kind::New:
      return "N " + encode(s.target) + "\t" + encode(s.staged) + "\n";
    case Step::Kind::Remove:
      return "D " + encode(s.target) + "\t" + encode(s.kept) + "\n";
  }
  return {};
}

// ---- The open set ----------------------------------------------------------------------

Staged* find_staged(const std::string& target) {
  if (!open_set) return nullptr;
  for (Staged& s : open_set->staged)
    if (s.step.target == target) return &s;
  return nullptr;
}

std::optional<std::string> overlay(const std::string& linux_path) {
  Staged* s = find_staged(linux_path);
  if (!s && open_set) {
    // A new file may be named in another case before it exists.
    for (Staged& n : open_set->staged)
      if (n.step.kind == Step::Kind::New && iequal(n.step.target, linux_path)) s = &n;
  }
  if (!s) return std::nullopt;
  // A file removed with the change: a path that names no file and can be made none.
  if (s->step.kind == Step::Kind::Remove) return s->step.target + "/";
  return s->step.staged;
}

ReplaceResult refuse(Failure f, std::string_view target, const std::string& why) {
  return ReplaceResult(f, "cannot write " + full_path(target) + ": " + why);
}

// What every staging needs first: the board lock, and the journal begun with the staged
// file's name (none for a removal), before its content is written.
ReplaceResult begin_staging(std::string_view given, const std::string& name) {
  OpenSet& set = *open_set;
  if (!set.lock) set.lock.emplace();
  if (!*set.lock) return refuse(Failure::Busy, given, set.lock->error());
  if (!set.journal_file.empty() && !set.journal) {
    set.journal.reset(::open(set.journal_file.c_str(),
                             O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600));
    if (!set.journal) {
      const int e = errno;
      if (e == EEXIST)
        return refuse(Failure::Busy, given,
                      "an unfinished change is recorded in " + set.journal_file +
                          "; start ORV again to complete it");
      return refuse(Failure::Write, given,
                    "cannot make " + set.journal_file + ": " + errno_text(e));
    }
    remove_on_ending_signal(set.journal_file);
    if (!write_all(set.journal.get(), std::string(kHeader) + "\n"))
      return refuse(Failure::Write, given, set.journal_file + ": " + errno_text(errno));
  }
  if (name.empty()) return {};
  if (set.journal && !write_all(set.journal.get(), "S " + encode(name) + "\n"))
    return refuse(Failure::Write, given, set.journal_file + ": " + errno_text(errno));
  set.journal_names.push_back(name);
  return {};
}

// Ends an open set that is not committed: everything staged goes.
void drop(std::unique_ptr<OpenSet> set) {
  keep_on_ending_signal();
  for (Staged& s : set->staged) s.temp.reset();
  for (const std::string& name : set->journal_names)
    if (present(name)) ::unlink(name.c_str());
  if (set->journal) {
    set->journal.close();
    ::unlink(set->journal_file.c_str());
  }
}

std::unique_ptr<OpenSet>& owned_set() {
  static std::unique_ptr<OpenSet> owned;
  return owned;
}

}  // namespace

std::string ChangeOutcome::state_text() const {
  switch (state) {
    case State::Old:
      return "nothing was changed";
    case State::New:
      return "every change was made";
    case State::Pending:
      return "the change is unfinished: the next start of ORV completes it";
  }
  return {};
}

bool change_set_open() { return open_set != nullptr; }

std::string journal_path() {
  const std::string& lock = board_lock_config().file;
  if (lock.empty()) return {};
  return dir_of(lock) + "/ORV.JNL";
}

bool journal_pending() {
  const std::string path = journal_path();
  return !path.empty() && present(path);
}

ChangeSet::ChangeSet() {
  if (open_set) {
    joined_ = true;
    return;
  }
  owned_set() = std::make_unique<OpenSet>();
  open_set = owned_set().get();
  open_set->journal_file = journal_path();
  detail::set_resolve_overlay(overlay);
  open_ = true;
}

ChangeSet::~ChangeSet() {
  if (!open_) return;
  open_set = nullptr;
  detail::set_resolve_overlay(nullptr);
  drop(std::move(owned_set()));
}

bool ChangeSet::empty() const {
  return (!open_ && !joined_) || !open_set || open_set->staged.empty();
}

ReplaceResult ChangeSet::stage_bytes(std::string_view target, std::string_view bytes) {
  return replace_file_bytes(target, bytes);
}

ReplaceResult ChangeSet::stage_append(std::string_view target, std::string_view bytes) {
  std::string content;
  if (exists(target) && !read_all(target, content))
    return refuse(Failure::Source, target, errno_text(errno));
  content += bytes;
  return stage_bytes(target, content);
}

ReplaceResult ChangeSet::stage_new_file(std::string_view target, std::string_view bytes) {
  if (exists(target)) return refuse(Failure::Abandoned, target, "the file already exists");
  ReplaceResult r = stage_bytes(target, bytes);
  if (!r || !open_set) return r;
  if (std::optional<std::string> linux_path = resolve_in_place(target))
    if (Staged* s = find_staged(*linux_path)) s->step.kind = Step::Kind::New;
  return r;
}

ReplaceResult ChangeSet::stage_removal(std::string_view target) {
  std::optional<std::string> linux_path = resolve_in_place(target);
  if (!linux_path) return refuse(Failure::NoDrive, target, "drive not present");
  // A preview (a dry run) only notes the removal.
  if (ReplacePreview::active()) return ReplacePreview::record_removal(target, *linux_path);
  if (!open_set) {
    // The removed file itself is its copy where it can be (no other name stays to change it).
    const BackupResult b = back_up(*linux_path, BackupKind::BeforeRename);
    if (!b.ok()) return refuse(Failure::Backup, target, b.error);
    if (::unlink(linux_path->c_str()) != 0) {
      const int e = errno;
      if (b.linked) ::unlink(b.copy.c_str());
      return refuse(Failure::Rename, target, errno_text(e));
    }
    return {};
  }
  struct stat st {};
  const Staged* staged = find_staged(*linux_path);
  // A file the change itself makes is simply not made.
  const bool made_here =
      staged && (staged->step.kind == Step::Kind::New || !present(staged->step.target));
  if (!made_here && (::lstat(linux_path->c_str(), &st) != 0 ||
                     !(S_ISREG(st.st_mode) || S_ISLNK(st.st_mode)) || !exists(target)))
    return refuse(Failure::Source, target, "not found");
  if (fault_here()) return refuse(Failure::Write, target, errno_text(errno));
  if (ReplaceResult r = begin_staging(target, {}); !r) return r;
  if (Staged* s = find_staged(*linux_path)) {
    if (made_here) {
      std::erase_if(open_set->staged, [&](const Staged& x) { return &x == s; });
      return {};
    }
    s->temp.reset();
    s->step.staged.clear();
    s->step.kind = Step::Kind::Remove;
    return {};
  }
  Staged s;
  s.given = std::string(target);
  s.step.kind = Step::Kind::Remove;
  s.step.target = *linux_path;
  open_set->staged.push_back(std::move(s));
  return {};
}

bool detail::stage_replacement(const std::string& given, const std::string& target, TempFile& temp,
                               ReplaceResult& result) {
  if (!open_set) return false;
  if (fault_here()) {
    result = refuse(Failure::Write, given, errno_text(errno));
    return true;
  }
  Staged* s = find_staged(target);
  const std::string now = s && s->step.kind != Step::Kind::Remove ? s->step.staged : target;
  result = ReplaceResult();
  result.set_changed((s && s->step.kind == Step::Kind::Remove) ||
                     !same_file_content(now, temp.path()));
  if (s) {
    if (s->step.kind == Step::Kind::Remove) s->step.kind = Step::Kind::Replace;
    s->step.staged = temp.path();
    s->temp.emplace(std::move(temp));
    return true;
  }
  Staged n;
  n.given = given;
  n.step.target = target;
  n.step.staged = temp.path();
  n.temp.emplace(std::move(temp));
  open_set->staged.push_back(std::move(n));
  return true;
}

std::optional<ReplaceResult> detail::note_staging_file(const std::string& given,
                                                       const std::string& temp) {
  if (!open_set) return std::nullopt;
  return begin_staging(given, temp);
}

ChangeOutcome ChangeSet::commit() {
  ChangeOutcome out;
  if (!open_) return out;
  open_ = false;
  open_set = nullptr;
  detail::set_resolve_overlay(nullptr);
  std::unique_ptr<OpenSet> set = std::move(owned_set());
  for (const Staged& s : set->staged) out.targets.push_back(full_path(s.given));
  std::vector<std::string> linked_backups;
  auto drop_linked_backups = [&] {
    for (const std::string& copy : linked_backups) ::unlink(copy.c_str());
  };
  auto fail_old = [&](const std::string& why) {
    drop_linked_backups();
    for (Staged& s : set->staged)
      if (!s.step.kept.empty()) set->journal_names.push_back(s.step.kept);
    drop(std::move(set));
    out.state = ChangeOutcome::State::Old;
    out.error = why;
    return out;
  };
  if (set->staged.empty()) {
    drop(std::move(set));
    return out;
  }
  // 1. The backup copies and the present bytes of each file that changes.
  for (Staged& s : set->staged) {
    if (fault_here())
      return fail_old("cannot keep " + full_path(s.given) + ": " + errno_text(errno));
    const bool there = present(s.step.target);
    if (s.step.kind == Step::Kind::New && there)
      return fail_old("cannot write " + full_path(s.given) + ": the file already exists");
    if (s.step.kind == Step::Kind::Remove && !there)
      return fail_old("cannot remove " + full_path(s.given) + ": not found");
    if (!there) {  // a file made by the change: taking it back removes it
      s.step.kind = Step::Kind::New;
      continue;
    }
    // The backup copy may be a second name of the present file (it is renamed over or
    // removed, never written in place); taken back, the file is the live one again, so
    // such a copy goes with it.
    if (s.step.kind == Step::Kind::Remove || !same_file_content(s.step.target, s.step.staged)) {
      // A link that goes is kept as a copy of what it names (a second name of the link
      // would be a link in the backup directory).
      struct stat ls {};
      const bool link = ::lstat(s.step.target.c_str(), &ls) == 0 && S_ISLNK(ls.st_mode);
      BackupResult b =
          back_up(s.step.target, link ? BackupKind::InPlace : BackupKind::BeforeRename);
      if (!b.ok()) return fail_old("cannot write " + full_path(s.given) + ": " + b.error);
      if (b.linked) linked_backups.push_back(b.copy);
    }
    std::string why;
    std::optional<std::string> kept = keep_present(s.step.target, why);
    if (!kept) return fail_old(why);
    s.step.kept = *kept;
    remove_on_ending_signal(*kept);
    if (set->journal && !write_all(set->journal.get(), "K " + encode(*kept) + "\n"))
      return fail_old(set->journal_file + ": " + errno_text(errno));
  }
  // 2. The journal's list and end, on the disk. From here the staged files are no longer
  // removed by an ending signal: the next start finishes the change with them.
  std::vector<Step> steps;
  std::string list;
  for (Staged& s : set->staged) {
    steps.push_back(s.step);
    list += step_line(s.step);
  }
  if (fault_here()) return fail_old(set->journal_file + ": " + errno_text(errno));
  if (set->journal) {
    if (!write_all(set->journal.get(), list) || ::fsync(set->journal.get()) != 0)
      return fail_old(set->journal_file + ": " + errno_text(errno));
    for (Staged& s : set->staged)
      if (s.temp) s.temp->keep();
    keep_on_ending_signal();
    if (!write_all(set->journal.get(), std::string(kEnd) + "\n") ||
        ::fsync(set->journal.get()) != 0 || !set->journal.close()) {
      const std::string why = set->journal_file + ": " + errno_text(errno);
      for (Staged& s : set->staged)
        if (!s.step.staged.empty()) set->journal_names.push_back(s.step.staged);
      return fail_old(why);
    }
    sync_dir(dir_of(set->journal_file));
  } else {
    for (Staged& s : set->staged)
      if (s.temp) s.temp->keep();
    keep_on_ending_signal();
  }
  // 3. The renames and removals, in order; a failure puts back what was done.
  for (const Step& s : steps) {
    if (!fault_here() && do_step(s)) continue;
    std::string why = "cannot put " + s.target + " in place: " + errno_text(errno);
    std::string more;
    Settled settled = settle(steps, set->journal_file, true, more);
    if (settled == Settled::Old) drop_linked_backups();
    out.error = why;
    out.state = settled == Settled::Old   ? ChangeOutcome::State::Old
                : settled == Settled::New ? ChangeOutcome::State::New
                                          : ChangeOutcome::State::Pending;
    return out;
  }
  // 4. The end: the journal goes, then the kept bytes.
  // A journal that cannot be removed names only steps that are done: the next start removes
  // it, and the change stands.
  if (fault_here()) {
    out.error = "cannot remove " + set->journal_file + ": " + errno_text(errno);
    return out;
  }
  close_journal(set->journal_file, steps);
  return out;
}

std::string recover_journal() {
  const std::string path = journal_path();
  if (path.empty() || !present(path)) return {};
  const std::string cannot = "An unfinished change recorded in " + path + " cannot be completed: ";
  BoardChange lock;
  if (!lock) return cannot + lock.error();
  UniqueFd fd(::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK));
  struct stat st {};
  if (!fd || ::fstat(fd.get(), &st) != 0) return cannot + errno_text(errno);
  if (!S_ISREG(st.st_mode) || st.st_uid != ::geteuid())
    return cannot + "it is not a journal this user wrote; left alone";
  std::string bytes;
  char buf[8192];
  for (ssize_t n; (n = ::read(fd.get(), buf, sizeof buf)) > 0;)
    bytes.append(buf, static_cast<size_t>(n));
  fd.close();

  std::vector<std::string> names;  // S and K lines
  std::vector<Step> steps;
  bool ended = false, sound = bytes.starts_with(std::string(kHeader) + "\n");
  size_t at = 0;
  while (sound && at < bytes.size()) {
    size_t nl = bytes.find('\n', at);
    if (nl == std::string::npos) break;  // a line cut by the crash: the journal has no end
    std::string_view line(bytes.data() + at, nl - at);
    at = nl + 1;
    if (at == kHeader.size() + 1) continue;
    if (line == kEnd) {
      ended = true;
      break;
    }
    if (line.size() < 2 || line[1] != ' ') {
      sound = false;
      break;
    }
    std::vector<std::string> fields;
    std::string_view rest = line.substr(2);
    for (size_t tab; (tab = rest.find('\t')) != std::string_view::npos;
         rest.remove_prefix(tab + 1)) {
      std::optional<std::string> f = decode(rest.substr(0, tab));
      if (!f) sound = false;
      fields.push_back(f.value_or(""));
    }
    std::optional<std::string> last = decode(rest);
    if (!last) sound = false;
    fields.push_back(last.value_or(""));
    const char kind = line[0];
    if ((kind == 'S' || kind == 'K') && fields.size() == 1) {
      names.push_back(fields[0]);
    } else if ((kind == 'R' && fields.size() == 3) || (kind == 'N' && fields.size() == 2)) {
      Step s;
      s.kind = kind == 'R' ? Step::Kind::Replace : Step::Kind::New;
      s.target = fields[0];
      s.staged = fields[1];
      if (kind == 'R' && fields[2] != "-") s.kept = fields[2];
      sound = sound && beside(s.staged, s.target) && (s.kept.empty() || beside(s.kept, s.target));
      steps.push_back(s);
    } else if (kind == 'D' && fields.size() == 2) {
      Step s;
      s.kind = Step::Kind::Remove;
      s.target = fields[0];
      s.kept = fields[1];
      sound = sound && beside(s.kept, s.target);
      steps.push_back(s);
    } else {
      sound = false;
    }
  }
  if (!sound) return cannot + "it is not a journal this program wrote; left alone";

  std::string files;
  for (const Step& s : steps) files += (files.empty() ? "" : ", ") + dos_view(s.target);
  if (!ended) {
    // Nothing had been put in place: the staged and kept files go, each only when it is
    // one of this program's hidden names (a regular file, not a link).
    for (const std::string& n : names) {
      const std::string name = base_of(n);
      struct stat ns {};
      if (name.starts_with(".") && name.find(".orv") != std::string::npos &&
          ::lstat(n.c_str(), &ns) == 0 && S_ISREG(ns.st_mode))
        ::unlink(n.c_str());
    }
    ::unlink(path.c_str());
    sync_dir(dir_of(path));
    return "An unfinished change was taken back: nothing of it had been put in place";
  }
  std::string error;
  switch (settle(steps, path, false, error)) {
    case Settled::New:
      return "An unfinished change was completed: " + files;
    case Settled::Old:
      return "An unfinished change was taken back (" + error + "): " + files;
    case Settled::Neither:
      break;
  }
  return cannot + error;
}

void detail::set_change_fault(int step, bool kill) { set_change_signal(step, kill ? SIGKILL : 0); }

bool detail::replacement_fault() { return !open_set && fault_here(); }

void detail::set_change_signal(int step, int sig) {
  fault_step = step;
  fault_signal = sig;
  step_count = 0;
  fault_reached = false;
}

bool detail::change_fault_reached() { return fault_reached; }

void detail::change_fault_from_env() {
  const char* v = std::getenv("ORV_TEST_CHANGE_FAULT");
  if (!v) return;
  std::string_view s = v;
  const int sig = s.starts_with("kill:") ? SIGKILL : s.starts_with("term:") ? SIGTERM : 0;
  if (sig == 0 && !s.starts_with("fail:")) return;
  const int step = std::atoi(v + 5);
  if (step > 0) set_change_signal(step, sig);
}

}  // namespace dos
