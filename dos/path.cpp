// DOS paths over Linux: the drive map, the current drive and one current directory per
// drive, and the resolution of DOS path strings to Linux paths, component by component
// and without regard to case.
#include "dos/path.h"

#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <cstdlib>
#include <ctime>
#include <unordered_map>
#include <vector>

#include "dos/ascii.h"

namespace dos {
namespace {

using Components = std::vector<std::string>;

struct DriveState {
  bool initialised = false;
  std::array<std::optional<std::string>, 26> root;  // Linux directory of each mapped drive
  std::array<Components, 26> cwd;                   // current directory, as on-disk names
  int current = -1;
  std::string base;                   // the real working directory, used when no drive is current
  std::vector<std::string> problems;  // the entries of the map that could not be read
};

DriveState& state() {
  static DriveState s;
  if (!s.initialised) {
    s.initialised = true;
    const char* spec = std::getenv("ORVDRIVES");
    std::string cwd;
    if (char* c = ::getcwd(nullptr, 0)) {
      cwd = c;
      std::free(c);
    }
    init_drives(spec ? spec : "", cwd.empty() ? "/" : cwd);
  }
  return s;
}

bool is_sep(char c) { return c == '\\' || c == '/'; }

// What is wrong with one entry of the drive map ("C=/srv/bbs/c"), nullptr when nothing is.
const char* drive_entry_problem(std::string_view entry) {
  size_t eq = entry.find('=');
  if (eq == std::string_view::npos) return "no \"=\" between the drive letter and its directory";
  if (eq == 0) return "no drive letter before \"=\"";
  if (eq != 1 || !std::isalpha(static_cast<unsigned char>(entry[0])))
    return "the drive is one letter, A to Z";
  if (entry.size() == 2) return "no directory after \"=\"";
  if (entry[2] != '/') return "the directory is not a full Linux path (beginning with \"/\")";
  return nullptr;
}

Components split_components(std::string_view s) {
  Components out;
  size_t i = 0;
  while (i < s.size()) {
    while (i < s.size() && is_sep(s[i])) ++i;
    size_t j = i;
    while (j < s.size() && !is_sep(s[j])) ++j;
    if (j > i) out.emplace_back(s.substr(i, j - i));
    i = j;
  }
  return out;
}

// Applies "." and ".." lexically; ".." at the top stays at the top.
void push_component(Components& c, const std::string& part) {
  if (part == ".") return;
  if (part == "..") {
    if (!c.empty()) c.pop_back();
    return;
  }
  c.push_back(part);
}

// Whether the Linux path `p` is `root` or lies below it.
bool inside(const std::string& p, const std::string& root) {
  if (p == root || root == "/") return true;
  return p.size() > root.size() && p.compare(0, root.size(), root) == 0 && p[root.size()] == '/';
}

std::string strip_trailing_slashes(std::string p) {
  while (p.size() > 1 && p.back() == '/') p.pop_back();
  return p;
}

enum class Kind { Linux, Drive, Base };

// A DOS path taken apart: where it starts and the components below that point.
struct Parsed {
  Kind kind = Kind::Base;
  int drive = -1;
  Components parts;  // below the drive root, "/" or the base directory
  bool absolute = false;
  bool valid = true;  // false when it names an absent drive
};

Parsed parse(std::string_view path) {
  DriveState& s = state();
  Parsed p;
  std::string_view rest = path;
  if (!rest.empty() && rest[0] == '/') {
    p.kind = Kind::Linux;
    p.absolute = true;
  } else {
    int drive = -1;
    if (rest.size() >= 2 && rest[1] == ':' && std::isalpha(static_cast<unsigned char>(rest[0]))) {
      drive = ascii_upper(rest[0]) - 'A';
      rest.remove_prefix(2);
    } else {
      drive = s.current;
    }
    bool absolute = !rest.empty() && is_sep(rest[0]);
    if (drive < 0) {
      // No drive is current: "\X" has no root to start at, relative paths use the base.
      if (absolute) p.valid = false;
      p.kind = Kind::Base;
    } else {
      p.kind = Kind::Drive;
      p.drive = drive;
      p.absolute = absolute;
      if (!s.root[drive])
        p.valid = false;
      else if (!absolute)
        p.parts = s.cwd[drive];
    }
  }
  if (p.kind == Kind::Base) {
    p.parts = split_components(s.base);
    p.kind = Kind::Linux;
  }
  for (const std::string& c : split_components(rest)) push_component(p.parts, c);
  return p;
}

struct Resolved {
  std::string linux_path;
  Components names;  // the components as found on disk (or as given below a missing one)
};

Resolved resolve_parts(const std::string& start, const Components& parts) {
  Resolved r;
  r.linux_path = start;
  bool present = true;  // whether the directory reached so far exists
  for (const std::string& part : parts) {
    std::string name = part;
    if (present) {
      if (auto found = find_entry(r.linux_path, part))
        name = *found;
      else
        present = false;
    }
    if (r.linux_path.empty() || r.linux_path.back() != '/') r.linux_path += '/';
    r.linux_path += name;
    r.names.push_back(name);
  }
  return r;
}

std::string start_of(const Parsed& p) {
  if (p.kind == Kind::Drive) return *state().root[p.drive];
  return "/";
}

std::string join_dos(const Components& c) {
  std::string out;
  for (const std::string& part : c) {
    if (!out.empty()) out += '\\';
    out += part;
  }
  return out;
}

// The names of a directory by their case-folded form, each with the smallest of the
// names that fold to it (so the choice among names that differ only in case does not depend
// on the order the directory lists them in). Listings are kept while the directory is
// unchanged: same inode and modification time. A directory changed less than two seconds
// before it was read is not kept, since a change within the file system's timestamp
// granularity would not show in its modification time.
struct Listing {
  dev_t dev = 0;
  ino_t ino = 0;
  struct timespec mtime {};
  std::unordered_map<std::string, std::string> smallest;
};

const Listing* listing_of(const std::string& dir) {
  static std::unordered_map<std::string, Listing> cache;
  static Listing scratch;  // a listing too fresh to keep
  constexpr size_t kMaxDirs = 64;
  struct stat st {};
  if (::stat(dir.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) return nullptr;
  auto hit = cache.find(dir);
  if (hit != cache.end()) {
    const Listing& l = hit->second;
    if (l.dev == st.st_dev && l.ino == st.st_ino && l.mtime.tv_sec == st.st_mtim.tv_sec &&
        l.mtime.tv_nsec == st.st_mtim.tv_nsec)
      return &l;
    cache.erase(hit);
  }
  DIR* d = ::opendir(dir.c_str());
  if (!d) return nullptr;
  Listing l;
  l.dev = st.st_dev;
  l.ino = st.st_ino;
  l.mtime = st.st_mtim;
  while (dirent* e = ::readdir(d)) {
    std::string n = e->d_name;
    auto [it, fresh] = l.smallest.emplace(ascii_lower(n), n);
    if (!fresh && n < it->second) it->second = n;
  }
  ::closedir(d);
  struct timespec now {};
  ::clock_gettime(CLOCK_REALTIME, &now);
  if (now.tv_sec - st.st_mtim.tv_sec < 2) {
    scratch = std::move(l);
    return &scratch;
  }
  if (cache.size() >= kMaxDirs) cache.clear();
  return &cache.emplace(dir, std::move(l)).first->second;
}

}  // namespace

std::string join(std::string_view dir, std::string_view name) {
  std::string out;
  out.reserve(dir.size() + 1 + name.size());
  out += dir;
  out += '\\';
  out += name;
  return out;
}

PathParts split_path(std::string_view path) {
  PathParts out;
  std::string_view rest = path;
  if (rest.size() >= 2 && rest[1] == ':' && std::isalpha(static_cast<unsigned char>(rest[0]))) {
    out.drive = std::string(rest.substr(0, 2));
    rest.remove_prefix(2);
  }
  size_t last_sep = rest.find_last_of("\\/");
  if (last_sep != std::string_view::npos) {
    out.dir = std::string(rest.substr(0, last_sep + 1));
    rest.remove_prefix(last_sep + 1);
  }
  size_t dot = rest.find_last_of('.');
  if (rest == "." || rest == ".." || dot == std::string_view::npos) {
    out.name = std::string(rest);
  } else {
    out.name = std::string(rest.substr(0, dot));
    out.ext = std::string(rest.substr(dot));
  }
  return out;
}

void init_drives(std::string_view spec, const std::string& cwd) {
  DriveState& s = state();
  s.root.fill(std::nullopt);
  for (Components& c : s.cwd) c.clear();
  s.current = -1;
  s.base = strip_trailing_slashes(cwd.empty() ? std::string("/") : cwd);

  s.problems.clear();
  size_t i = 0;
  int number = 0;
  while (i <= spec.size()) {
    size_t j = spec.find(';', i);
    if (j == std::string_view::npos) j = spec.size();
    std::string_view entry = spec.substr(i, j - i);
    i = j + 1;
    while (!entry.empty() && std::isspace(static_cast<unsigned char>(entry.front())))
      entry.remove_prefix(1);
    while (!entry.empty() && std::isspace(static_cast<unsigned char>(entry.back())))
      entry.remove_suffix(1);
    if (entry.empty()) continue;  // ";;" or a closing ";"
    ++number;
    if (const char* why = drive_entry_problem(entry)) {
      s.problems.push_back("entry " + std::to_string(number) + " \"" + std::string(entry) +
                           "\": " + why);
      continue;
    }
    std::string dir(entry.substr(2));
    s.root[ascii_upper(entry[0]) - 'A'] = strip_trailing_slashes(dir);
  }

  // The current drive is the one whose directory holds the working directory (the
  // deepest such mapping when several do). A mapping through a symbolic link also holds
  // the working directory getcwd reports below the link's target.
  size_t best = 0, prefix = 0;
  for (int d = 0; d < 26; ++d) {
    if (!s.root[d]) continue;
    std::vector<std::string> forms{*s.root[d]};
    if (char* real = ::realpath(s.root[d]->c_str(), nullptr)) {
      if (forms[0] != real) forms.emplace_back(real);
      std::free(real);
    }
    for (const std::string& root : forms) {
      if (!inside(s.base, root)) continue;
      if (s.current < 0 || root.size() > best) {
        s.current = d;
        best = root.size();
        prefix = root == "/" ? 0 : root.size();
      }
    }
  }
  if (s.current >= 0) s.cwd[s.current] = split_components(std::string_view(s.base).substr(prefix));
}

void init_drives_from_env() {
  const char* spec = std::getenv("ORVDRIVES");
  std::string cwd = "/";
  if (char* c = ::getcwd(nullptr, 0)) {
    cwd = c;
    std::free(c);
  }
  init_drives(spec ? spec : "", cwd);
}

const std::vector<std::string>& drive_map_problems() { return state().problems; }

bool drive_mapped(int drive) { return drive >= 0 && drive < 26 && state().root[drive].has_value(); }

std::string unmapped_drive(std::string_view path) {
  if (path.size() < 2 || path[1] != ':' || !std::isalpha(static_cast<unsigned char>(path[0])))
    return {};
  const char letter = static_cast<char>(std::toupper(static_cast<unsigned char>(path[0])));
  if (drive_mapped(letter - 'A')) return {};
  return std::string("drive ") + letter + ": is not mapped (ORVDRIVES)";
}

std::optional<std::string> drive_root(int drive) {
  if (!drive_mapped(drive)) return std::nullopt;
  return state().root[drive];
}

int current_drive() { return state().current; }

bool set_current_drive(int drive) {
  if (!drive_mapped(drive)) return false;
  state().current = drive;
  return true;
}

int drive_count() {
  for (int d = 25; d >= 0; --d)
    if (drive_mapped(d)) return d + 1;
  return 0;
}

std::string dos_view(const std::string& linux_path) {
  std::string best;
  size_t best_root = 0;
  for (int d = 0; d < drive_count(); ++d) {
    std::optional<std::string> root = drive_root(d);
    if (!root) continue;
    std::string r = *root;
    while (r.size() > 1 && r.back() == '/') r.pop_back();
    if (linux_path.size() <= r.size() || linux_path.compare(0, r.size(), r) != 0 ||
        linux_path[r.size()] != '/' || (!best.empty() && r.size() <= best_root))
      continue;
    std::string rest = linux_path.substr(r.size());
    for (char& c : rest)
      if (c == '/') c = '\\';
    best = std::string(1, static_cast<char>('A' + d)) + ":" + rest;
    best_root = r.size();
  }
  return best.empty() ? linux_path : best;
}

std::optional<std::string> current_dir(int drive) {
  if (!drive_mapped(drive)) return std::nullopt;
  return join_dos(state().cwd[drive]);
}

bool change_dir(std::string_view path) {
  DriveState& s = state();
  Parsed p = parse(path);
  if (!p.valid) return false;
  Resolved r = resolve_parts(start_of(p), p.parts);
  struct stat st {};
  if (::stat(r.linux_path.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) return false;
  if (p.kind == Kind::Drive) {
    s.cwd[p.drive] = r.names;
    return true;
  }
  // A Linux path: it sets the current directory of the drive that holds it, or the base
  // directory when no drive is current.
  for (int d = 0; d < 26; ++d) {
    if (!s.root[d]) continue;
    const std::string& root = *s.root[d];
    if (inside(r.linux_path, root)) {
      s.cwd[d] =
          split_components(std::string_view(r.linux_path).substr(root == "/" ? 0 : root.size()));
      return true;
    }
  }
  if (s.current >= 0) return false;
  s.base = r.linux_path;
  return true;
}

namespace {
detail::ResolveOverlay resolve_overlay = nullptr;
detail::ResolveOverlay preview_overlay = nullptr;
}  // namespace

void detail::set_resolve_overlay(ResolveOverlay overlay) { resolve_overlay = overlay; }
void detail::set_preview_overlay(ResolveOverlay overlay) { preview_overlay = overlay; }

std::optional<std::string> resolve_in_place(std::string_view path) {
  Parsed p = parse(path);
  if (!p.valid) return std::nullopt;
  return resolve_parts(start_of(p), p.parts).linux_path;
}

std::optional<std::string> resolve(std::string_view path) {
  std::optional<std::string> linux_path = resolve_in_place(path);
  if (linux_path && preview_overlay)
    if (std::optional<std::string> shown = preview_overlay(*linux_path)) return shown;
  if (linux_path && resolve_overlay)
    if (std::optional<std::string> staged = resolve_overlay(*linux_path)) return staged;
  return linux_path;
}

std::string full_path(std::string_view path) {
  if (!path.empty() && path[0] == '/') return std::string(path);
  Parsed p = parse(path);
  if (p.kind == Kind::Drive) {
    std::string out;
    out += char('A' + p.drive);
    out += ":\\";
    out += join_dos(p.parts);
    return out;
  }
  std::string out = "/";
  for (const std::string& c : p.parts) {
    if (out.back() != '/') out += '/';
    out += c;
  }
  return out;
}

std::optional<std::string> find_entry(const std::string& linux_dir, std::string_view name) {
  std::string dir = linux_dir.empty() ? std::string("/") : linux_dir;
  if (name.empty()) return std::nullopt;
  if (name == "." || name == "..") return std::string(name);
  std::string exact = dir;
  if (exact.back() != '/') exact += '/';
  exact += name;
  struct stat st {};
  if (::lstat(exact.c_str(), &st) == 0) return std::string(name);
  const Listing* listing = listing_of(dir);
  if (!listing) return std::nullopt;
  auto it = listing->smallest.find(ascii_lower(name));
  if (it == listing->smallest.end()) return std::nullopt;
  return it->second;
}

}  // namespace dos
