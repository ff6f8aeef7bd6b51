// Backup copies: made through a temporary file in the copy's directory and linked to their
// final name (never over another copy), flushed to the disk; pruned per file by stamp.
#include "dos/backup.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <system_error>

#include "dos/ascii.h"
#include "dos/clock.h"
#include "dos/fileops.h"
#include "dos/handles.h"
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

// The copies of one original, oldest first.
std::vector<BackupCopy> copies_of(const BackupPolicy& p, const fs::path& original) {
  std::vector<std::pair<std::pair<std::string, int>, BackupCopy>> found;
  std::error_code ec;
  const std::string prefix = original.filename().string() + "~";
  for (const fs::directory_entry& e : fs::directory_iterator(mirror_dir(p, original), ec)) {
    std::string name = e.path().filename().string();
    if (name.size() <= prefix.size() || name.compare(0, prefix.size(), prefix) != 0) continue;
    int seq = 0;
    std::string stamp = name.substr(prefix.size());
    if (!parse_stamp(stamp, seq) || !e.is_regular_file(ec)) continue;
    BackupCopy c{original.string(), e.path().string(), stamp, e.file_size(ec)};
    found.push_back({{stamp.substr(0, 15), seq}, std::move(c)});
  }
  std::sort(found.begin(), found.end(),
            [](const auto& a, const auto& b) { return a.first < b.first; });
  std::vector<BackupCopy> out;
  for (auto& f : found) out.push_back(std::move(f.second));
  return out;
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
    char* end = nullptr;
    errno = 0;
    long n = std::strtol(keep.c_str(), &end, 10);
    if (errno != 0 || *end != '\0' || n < 1 || n > 100000) {
      p.error = "ORVBACKUPKEEP=" + keep + " is not a number of copies from 1";
      return p;
    }
    p.keep = static_cast<int>(n);
  }
  return p;
}

const BackupPolicy& backup_policy() { return policy_store(); }
void set_backup_policy(BackupPolicy policy) { policy_store() = std::move(policy); }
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

BackupResult back_up(const std::string& linux_path) {
  BackupResult r;
  const BackupPolicy& p = backup_policy();
  if (!p.enabled) return r;
  struct stat st {};
  if (::stat(linux_path.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return r;
  if (!p.error.empty()) {
    r.error = "no backup copy can be made: " + p.error;
    return r;
  }
  std::string present;
  if (!read_all(linux_path, present)) {
    r.error = why("no backup copy: cannot read " + linux_path, errno);
    return r;
  }

  fs::path original = fs::path(linux_path).lexically_normal();
  fs::path dir = mirror_dir(p, original);
  std::error_code ec;
  fs::create_directories(dir, ec);
  if (ec) {
    r.error = "no backup copy can be made in " + p.dir + ": " + ec.message();
    return r;
  }
  // Copies may hold the user file: only their owner reads them.
  ::chmod(p.dir.c_str(), 0700);
  auto temp = make_temp_file_in(dir.string());
  if (!temp) {
    r.error = why("no backup copy can be made in " + dir.string(), errno);
    return r;
  }
  auto fail = [&](int e) {
    ::unlink(temp->c_str());
    r.error = why("no backup copy can be made in " + dir.string(), e);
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
  const std::string base = original.filename().string() + "~";
  const std::time_t when = now();
  // After the copies already made in this second, even where older ones were pruned, so
  // that the newest copy always sorts last.
  int first = 0;
  const std::string second = backup_stamp(when, 0);
  for (const BackupCopy& c : copies_of(p, original)) {
    int seq = 0;
    if (c.stamp.compare(0, 15, second) == 0 && parse_stamp(c.stamp, seq)) first = seq + 1;
  }
  for (int seq = first; seq < 100; ++seq) {
    fs::path name = dir / (base + backup_stamp(when, seq));
    if (::link(temp->c_str(), name.c_str()) == 0) {
      ::unlink(temp->c_str());
      r.copy = name.string();
      break;
    }
    if (errno != EEXIST) return fail(errno);
  }
  if (r.copy.empty()) return fail(EEXIST);
  if (UniqueFd dfd(::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC)); dfd)
    ::fsync(dfd.get());

  std::vector<BackupCopy> all = copies_of(p, original);
  for (size_t i = 0; i + static_cast<size_t>(p.keep) < all.size(); ++i)
    ::unlink(all[i].copy.c_str());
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
  auto add_newest_first = [&](const fs::path& file) {
    std::vector<BackupCopy> c = copies_of(policy, file);
    out.insert(out.end(), c.rbegin(), c.rend());
  };
  if (original) {
    add_newest_first(fs::path(*original).lexically_normal());
    return out;
  }
  // Every original that has copies: the names below the backup directory without stamps.
  std::vector<fs::path> originals;
  std::error_code ec;
  const fs::path root(policy.dir);
  for (auto it = fs::recursive_directory_iterator(root, ec);
       !ec && it != fs::recursive_directory_iterator(); it.increment(ec)) {
    if (!it->is_regular_file(ec)) continue;
    std::string name = it->path().filename().string();
    size_t tilde = name.rfind('~');
    int seq = 0;
    if (tilde == std::string::npos || tilde == 0 || !parse_stamp(name.substr(tilde + 1), seq))
      continue;
    fs::path original_path =
        fs::path("/") / it->path().parent_path().lexically_relative(root) / name.substr(0, tilde);
    originals.push_back(original_path.lexically_normal());
  }
  std::sort(originals.begin(), originals.end());
  originals.erase(std::unique(originals.begin(), originals.end()), originals.end());
  for (const fs::path& f : originals) add_newest_first(f);
  return out;
}

}  // namespace dos
