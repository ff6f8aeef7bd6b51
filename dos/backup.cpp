// Backup copies: made through a temporary file in the copy's directory and linked to their
// final name (never over another copy), flushed to the disk; pruned per file by stamp.
#include "dos/backup.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <map>
#include <system_error>
#include <unordered_map>

#include "dos/ascii.h"
#include "dos/clock.h"
#include "dos/fileops.h"
#include "dos/handles.h"
#include "dos/number.h"
#include "dos/path.h"
#include "dos/tempfile.h"

namespace dos {
namespace {

namespace fs = std::filesystem;

BackupPolicy& policy_store() {
  static BackupPolicy p;
  return p;
}

std::string env(const char* name) {
  const char* v = std::getenv(name);
  return v ? v : "";
}

// "YYYYMMDD-HHMMSS" with an optional "-NN": the part after the copy name's last "~".
bool parse_stamp(std::string_view s, int& sequence) {
  auto digits = [&](size_t from, size_t n) {
    if (s.size() < from + n) return false;
    for (size_t i = from; i < from + n; ++i)
      if (s[i] < '0' || s[i] > '9') return false;
    return true;
  };
  if (!digits(0, 8) || s.size() < 15 || s[8] != '-' || !digits(9, 6)) return false;
  if (s.size() == 15) {
    sequence = 0;
    return true;
  }
  if (s.size() != 18 || s[15] != '-' || !digits(16, 2)) return false;
  sequence = (s[16] - '0') * 10 + (s[17] - '0');
  return true;
}

// Writes all of `bytes` to `fd`; false with errno set when a write failed.
bool write_all(int fd, std::string_view bytes) {
  for (size_t done = 0; done < bytes.size();) {
    ssize_t w = ::write(fd, bytes.data() + done, bytes.size() - done);
    if (w < 0 && errno == EINTR) continue;
    if (w < 0) return false;
    done += static_cast<size_t>(w);
  }
  return true;
}

// The directory below the backup directory that mirrors the original's directory.
fs::path mirror_dir(const BackupPolicy& p, const fs::path& original) {
  return fs::path(p.dir) / original.parent_path().relative_path();
}

// A copy's place among the copies of its file: its stamp's second (YYYYMMDDhhmmss as one
// number), then its sequence.
struct CopyOrder {
  uint64_t second = 0;
  int sequence = 0;
  auto operator<=>(const CopyOrder&) const = default;
};

// The second of a stamp already read by parse_stamp.
uint64_t stamp_second(std::string_view stamp) {
  uint64_t v = 0;
  for (size_t i = 0; i < 15; ++i)
    if (i != 8) v = v * 10 + static_cast<uint64_t>(stamp[i] - '0');
  return v;
}

struct KeptCopy {
  CopyOrder order;
  std::string name;  // the copy's file name in its directory: the file's, "~", the stamp
  size_t tilde = 0;  // where the stamp begins, less one
  uint64_t size = 0;
  std::string_view stamp() const { return std::string_view(name).substr(tilde + 1); }
};

bool older(const KeptCopy& a, const KeptCopy& b) { return a.order < b.order; }

// One directory below the backup directory, read once: the copies it holds, by the name of
// the file they came from, oldest first.
struct MirrorDir {
  std::unordered_map<std::string, std::vector<KeptCopy>> files;
  uint64_t bytes = 0;        // the size of every copy together
  struct timespec mtime {};  // the directory's modification time when it was last read
};

// The copy of the directory entry `name`, when it is one ("FILES.BBS~20261224-021500"):
// the name of its file, and the copy.
std::optional<std::pair<std::string_view, KeptCopy>> copy_entry(std::string_view name) {
  const size_t tilde = name.rfind('~');
  int seq = 0;
  if (tilde == std::string_view::npos || tilde == 0) return std::nullopt;
  const std::string_view stamp = name.substr(tilde + 1);
  if (!parse_stamp(stamp, seq)) return std::nullopt;
  KeptCopy c{{stamp_second(stamp), seq}, std::string(name), tilde, 0};
  return std::pair{name.substr(0, tilde), std::move(c)};
}

// Reads the directory once: every copy with its size (regular files only), and the names of
// its subdirectories when `subdirs` is given. False when it cannot be opened.
bool read_mirror(const std::string& dir, MirrorDir& out, std::vector<std::string>* subdirs) {
  out = MirrorDir{};
  DIR* d = ::opendir(dir.c_str());
  if (!d) return false;
  const int fd = ::dirfd(d);
  struct stat st {};
  if (::fstat(fd, &st) == 0) out.mtime = st.st_mtim;
  while (const struct dirent* e = ::readdir(d)) {
    const std::string_view name = e->d_name;
    if (name == "." || name == "..") continue;
    std::optional<std::pair<std::string_view, KeptCopy>> c = copy_entry(name);
    if (!c && !subdirs) continue;
    if (::fstatat(fd, e->d_name, &st, AT_SYMLINK_NOFOLLOW) != 0) continue;
    if (S_ISDIR(st.st_mode)) {
      if (subdirs) subdirs->push_back(dir + "/" + std::string(name));
      continue;
    }
    if (!c || !S_ISREG(st.st_mode)) continue;
    c->second.size = static_cast<uint64_t>(st.st_size);
    out.bytes += c->second.size;
    std::string file(c->first);
    out.files[std::move(file)].push_back(std::move(c->second));
  }
  ::closedir(d);
  for (auto& [name, copies] : out.files) std::sort(copies.begin(), copies.end(), older);
  return true;
}

// Every directory below the backup directory that holds copies, each read once.
std::map<std::string, MirrorDir> read_tree(const std::string& root) {
  std::map<std::string, MirrorDir> dirs;
  std::vector<std::string> pending{root};
  while (!pending.empty()) {
    const std::string dir = std::move(pending.back());
    pending.pop_back();
    MirrorDir m;
    if (read_mirror(dir, m, &pending) && !m.files.empty()) dirs.emplace(dir, std::move(m));
  }
  return dirs;
}

// What a run knows of its backup directory, so that each directory is read once however
// many files of it are backed up: a directory is read again only when its modification
// time is no longer the one seen after this run's own last change (another program
// changed it). The whole tree is read on the first need of the total size.
struct BackupIndex {
  std::string root;
  std::map<std::string, MirrorDir> dirs;
  bool whole = false;  // every directory of the tree is in `dirs`
  uint64_t total = 0;  // the bytes of the copies in `dirs`
};

BackupIndex& index_store() {
  static BackupIndex i;
  return i;
}

BackupIndex& index_for(const BackupPolicy& p) {
  BackupIndex& i = index_store();
  if (i.root != p.dir) i = BackupIndex{p.dir, {}, false, 0};
  return i;
}

bool same_time(const struct timespec& a, const struct timespec& b) {
  return a.tv_sec == b.tv_sec && a.tv_nsec == b.tv_nsec;
}

// The directory as it is now, read again when someone else changed it.
MirrorDir& current_dir(BackupIndex& i, const std::string& dir) {
  auto it = i.dirs.find(dir);
  struct stat st {};
  const bool there = ::stat(dir.c_str(), &st) == 0;
  if (it != i.dirs.end() && there && same_time(st.st_mtim, it->second.mtime)) return it->second;
  if (it != i.dirs.end()) i.total -= it->second.bytes;
  MirrorDir& m = i.dirs[dir];
  read_mirror(dir, m, nullptr);
  i.total += m.bytes;
  return m;
}

// Takes note of this run's own change of the directory: its new time is no news.
void changed_by_us(MirrorDir& m, const std::string& dir) {
  struct stat st {};
  if (::stat(dir.c_str(), &st) == 0) m.mtime = st.st_mtim;
}

void remove_copy(BackupIndex& i, MirrorDir& m, const std::string& dir, const std::string& file,
                 size_t at) {
  std::vector<KeptCopy>& copies = m.files[file];
  ::unlink((dir + "/" + copies[at].name).c_str());
  m.bytes -= copies[at].size;
  i.total -= copies[at].size;
  copies.erase(copies.begin() + static_cast<std::ptrdiff_t>(at));
  if (copies.empty()) m.files.erase(file);
}

// Reads the whole tree, once a run, for its total size.
void read_whole(BackupIndex& i) {
  if (i.whole) return;
  i.dirs = read_tree(i.root);
  i.total = 0;
  for (const auto& [dir, m] : i.dirs) i.total += m.bytes;
  i.whole = true;
}

// Removes the oldest copies of the whole directory, never the newest of a file, until the
// copies take at most nine tenths of `max` (so that a full directory is not pruned again
// at every copy).
void prune_to_size(BackupIndex& i, uint64_t max) {
  if (i.total <= max) return;
  struct Candidate {
    CopyOrder order;
    const std::string *dir, *file, *name;
  };
  std::vector<Candidate> old;
  for (const auto& [dir, m] : i.dirs)
    for (const auto& [file, copies] : m.files)
      for (size_t k = 0; k + 1 < copies.size(); ++k)
        old.push_back({copies[k].order, &dir, &file, &copies[k].name});
  std::sort(old.begin(), old.end(), [](const Candidate& a, const Candidate& b) {
    return a.order != b.order ? a.order < b.order : *a.name < *b.name;
  });
  // What is removed, named by value: removing a copy moves the others.
  std::vector<std::pair<std::string, std::string>> gone;  // directory, copy name
  uint64_t left = i.total;
  for (const Candidate& c : old) {
    if (left <= max - max / 10) break;
    for (const KeptCopy& k : i.dirs[*c.dir].files[*c.file])
      if (&k.name == c.name) left -= k.size;
    gone.push_back({*c.dir, *c.name});
  }
  std::map<std::string, bool> touched;
  for (const auto& [dir, name] : gone) {
    MirrorDir& m = i.dirs[dir];
    const std::string file = name.substr(0, name.rfind('~'));
    std::vector<KeptCopy>& copies = m.files[file];
    for (size_t k = 0; k < copies.size(); ++k)
      if (copies[k].name == name) {
        remove_copy(i, m, dir, file, k);
        touched[dir] = true;
        break;
      }
  }
  for (const auto& [dir, yes] : touched) changed_by_us(i.dirs[dir], dir);
}

std::string why(const std::string& what, int e) { return what + ": " + std::strerror(e); }

}  // namespace

BackupPolicy backup_policy_from_env() {
  BackupPolicy p;
  std::string dir = env("ORVBACKUP");
  if (dir == "off" || dir == "OFF") return p;
  p.enabled = true;
  if (dir.empty()) {
    std::string state = env("XDG_STATE_HOME");
    // XDG_STATE_HOME counts only as an absolute path; a relative one is passed over for HOME.
    if (state.empty() || state[0] != '/') {
      std::string home = env("HOME");
      if (home.empty()) {
        p.error = "no backup directory: HOME is not set (set ORVBACKUP, or ORVBACKUP=off)";
        return p;
      }
      state = home + "/.local/state";
    }
    dir = state + "/orvane/backup";
  } else if (dir.size() >= 2 && dir[1] == ':' && ascii_upper(dir[0]) >= 'A' &&
             ascii_upper(dir[0]) <= 'Z') {
    // A DOS path, as GTPATH may be given: its Linux place through the drive map, never a
    // directory of that odd name below the working directory.
    std::optional<std::string> linux_dir = resolve(dir);
    if (!linux_dir) {
      p.error =
          "ORVBACKUP=" + dir + ": drive " + dir.substr(0, 2) + " is not in the drive map ORVDRIVES";
      return p;
    }
    dir = *linux_dir;
  }
  if (dir[0] != '/') {
    std::error_code ec;
    fs::path abs = fs::absolute(dir, ec);
    if (!ec) dir = abs.string();
  }
  p.dir = dir;
  std::string keep = env("ORVBACKUPKEEP");
  if (!keep.empty()) {
    constexpr NumberRule kCopies{1, 100000};
    const NumberRead n = read_number(keep, kCopies);
    if (!n.ok() || n.end != keep.size()) {
      p.error = "ORVBACKUPKEEP=" + keep + " is not a number of copies from 1";
      return p;
    }
    p.keep = static_cast<int>(n.value);
  }
  std::string max = env("ORVBACKUPMAX");
  if (!max.empty()) {
    char* end = nullptr;
    errno = 0;
    unsigned long long n = std::strtoull(max.c_str(), &end, 10);
    int shift = 0;
    if (*end == 'K' || *end == 'k') shift = 10;
    if (*end == 'M' || *end == 'm') shift = 20;
    if (*end == 'G' || *end == 'g') shift = 30;
    if (shift) ++end;
    if (errno != 0 || end == max.c_str() || *end != '\0' || max[0] == '-' || n < 1 ||
        n > (~0ULL >> shift)) {
      p.error = "ORVBACKUPMAX=" + max + " is not a size from 1 (bytes, or with K, M or G)";
      return p;
    }
    p.max_bytes = static_cast<uint64_t>(n) << shift;
  }
  return p;
}

const BackupPolicy& backup_policy() { return policy_store(); }
void set_backup_policy(BackupPolicy policy) {
  policy_store() = std::move(policy);
  index_store() = BackupIndex{};
}
void init_backup_from_env() { set_backup_policy(backup_policy_from_env()); }

std::string backup_stamp(std::time_t when, int sequence) {
  std::tm tm{};
  localtime_r(&when, &tm);
  char buf[32];
  std::strftime(buf, sizeof buf, "%Y%m%d-%H%M%S", &tm);
  std::string s = buf;
  if (sequence > 0) {
    char seq[8];
    std::snprintf(seq, sizeof seq, "-%02d", sequence % 100);
    s += seq;
  }
  return s;
}

BackupResult back_up(const std::string& linux_path, BackupKind kind) {
  BackupResult r;
  const BackupPolicy& p = backup_policy();
  if (!p.enabled) return r;
  struct stat st {};
  if (::stat(linux_path.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return r;
  if (!p.error.empty()) {
    r.error = "no backup copy can be made: " + p.error;
    return r;
  }

  const fs::path original = fs::path(linux_path).lexically_normal();
  const std::string dir = mirror_dir(p, original).string();
  std::error_code ec;
  fs::create_directories(dir, ec);
  if (ec) {
    r.error = "no backup copy can be made in " + p.dir + ": " + ec.message();
    return r;
  }
  // Copies may hold the user file: only their owner reads them.
  ::chmod(p.dir.c_str(), 0700);
  BackupIndex& index = index_for(p);
  read_whole(index);
  MirrorDir& m = current_dir(index, dir);
  const std::string file = original.filename().string();

  // After the copies already made in this second, even where older ones were pruned, so
  // that the newest copy always sorts last.
  const std::time_t when = now();
  const uint64_t second = stamp_second(backup_stamp(when, 0));
  int first = 0;
  if (auto f = m.files.find(file); f != m.files.end())
    for (const KeptCopy& c : f->second)
      if (c.order.second == second) first = std::max(first, c.order.sequence + 1);
  // Links `source` under the first free name of the copy; errno tells why not.
  auto link_numbered = [&](const std::string& source) -> std::string {
    for (int seq = first; seq < 100; ++seq) {
      std::string name = dir + "/" + file + "~" + backup_stamp(when, seq);
      if (::link(source.c_str(), name.c_str()) == 0) return name;
      if (errno != EEXIST) return "";
    }
    errno = EEXIST;
    return "";
  };

  // A file about to be renamed over keeps its old content in its own inode: that inode
  // becomes the copy, with no byte copied, where the backup directory is on the same file
  // system and the file has no other name (a write through that name would change the
  // copy). Otherwise, and for a file about to be written in place, the bytes are copied.
  if (kind == BackupKind::BeforeRename && st.st_nlink == 1) {
    r.copy = link_numbered(linux_path);
    r.linked = !r.copy.empty();
  }
  if (r.copy.empty()) {
    std::string present;
    if (!read_all(linux_path, present)) {
      r.error = why("no backup copy: cannot read " + linux_path, errno);
      return r;
    }
    auto temp = make_temp_file_in(dir);
    if (!temp) {
      r.error = why("no backup copy can be made in " + dir, errno);
      return r;
    }
    auto fail = [&](int e) {
      ::unlink(temp->c_str());
      r.error = why("no backup copy can be made in " + dir, e);
      return r;
    };
    {
      UniqueFd fd(::open(temp->c_str(), O_WRONLY | O_TRUNC | O_CLOEXEC));
      if (!fd || !write_all(fd.get(), present) || ::fsync(fd.get()) != 0) return fail(errno);
      // The copy keeps the original's modification time: the listing shows when it was made.
      struct timespec times[2] = {st.st_atim, st.st_mtim};
      ::futimens(fd.get(), times);
      if (!fd.close()) return fail(errno);
    }
    r.copy = link_numbered(*temp);
    if (r.copy.empty()) return fail(errno);
    ::unlink(temp->c_str());
  }
  if (UniqueFd dfd(::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC)); dfd)
    ::fsync(dfd.get());

  // The new copy in the index, then the file's oldest beyond the number kept.
  std::vector<KeptCopy>& copies = m.files[file];
  std::optional<std::pair<std::string_view, KeptCopy>> made =
      copy_entry(std::string_view(r.copy).substr(dir.size() + 1));
  made->second.size = static_cast<uint64_t>(st.st_size);
  m.bytes += made->second.size;
  index.total += made->second.size;
  copies.insert(std::upper_bound(copies.begin(), copies.end(), made->second, older),
                std::move(made->second));
  while (copies.size() > static_cast<size_t>(p.keep)) remove_copy(index, m, dir, file, 0);
  changed_by_us(m, dir);
  prune_to_size(index, p.max_bytes);
  return r;
}

BackupResult back_up_dos(std::string_view path) {
  auto linux_path = resolve_in_place(path);
  if (!linux_path) return {};
  return back_up(*linux_path);
}

std::vector<BackupCopy> list_backups(const BackupPolicy& policy,
                                     const std::optional<std::string>& original) {
  std::vector<BackupCopy> out;
  if (policy.dir.empty()) return out;
  // The original's directory of a directory of copies ("/srv/bbs/c/GT").
  auto original_dir = [&](const std::string& dir) {
    return (fs::path("/") / fs::path(dir).lexically_relative(policy.dir))
        .lexically_normal()
        .string();
  };
  auto add_newest_first = [&](const std::string& dir, const std::string& from_dir,
                              std::string_view file, const std::vector<KeptCopy>& copies) {
    const std::string from =
        from_dir + (from_dir.empty() || from_dir.back() != '/' ? "/" : "") + std::string(file);
    for (auto c = copies.rbegin(); c != copies.rend(); ++c)
      out.push_back({from, dir + "/" + c->name, std::string(c->stamp()), c->size});
  };
  if (original) {
    const fs::path o = fs::path(*original).lexically_normal();
    const std::string dir = mirror_dir(policy, o).string();
    MirrorDir m;
    read_mirror(dir, m, nullptr);
    if (auto f = m.files.find(o.filename().string()); f != m.files.end())
      add_newest_first(dir, original_dir(dir), f->first, f->second);
    return out;
  }
  // Every original that has copies, in path order: each directory read once.
  struct File {
    std::string key;  // its path, for the order
    const std::string* dir;
    const std::string* from_dir;
    const std::vector<KeptCopy>* copies;
  };
  std::vector<File> files;
  const std::map<std::string, MirrorDir> tree = read_tree(policy.dir);
  std::vector<std::string> from_dirs;
  from_dirs.reserve(tree.size());
  for (const auto& [dir, m] : tree) {
    from_dirs.push_back(original_dir(dir));
    // Path order compares component by component: the same as comparing the texts with the
    // separator below every other character.
    std::string key = from_dirs.back() + "/";
    std::replace(key.begin(), key.end(), '/', '\1');
    for (const auto& [file, copies] : m.files)
      files.push_back({key + file, &dir, &from_dirs.back(), &copies});
  }
  std::sort(files.begin(), files.end(), [](const File& a, const File& b) { return a.key < b.key; });
  for (const File& f : files)
    add_newest_first(*f.dir, *f.from_dir, std::string_view(f.key).substr(f.from_dir->size() + 1),
                     *f.copies);
  return out;
}

}  // namespace dos
