// Directory search as DOS does it: the Linux directory seen through 8.3 names, DOS
// wildcards matched field by field (name 8, extension 3), and the attribute filter.
#include "dos/find.h"

#include <dirent.h>
#include <sys/stat.h>

#include <algorithm>
#include <cctype>
#include <ctime>
#include <map>

#include "dos/ascii.h"
#include "dos/path.h"

namespace dos {
namespace {

// Characters DOS accepts in a file name besides letters and digits (and bytes >= 0x80).
bool dos_name_char(unsigned char c) {
  if (c >= 0x80) return true;
  if (std::isalnum(c)) return true;
  static constexpr std::string_view extra = "!#$%&'()-@^_`{}~";
  return extra.find(static_cast<char>(c)) != std::string_view::npos;
}

// A name and extension in the fixed 8 + 3 form DOS compares, blank padded. A "*" fills the
// rest of its field with "?"; characters beyond a field's width are dropped.
std::string fcb_form(std::string_view s) {
  std::string_view base = s, ext;
  size_t dot = s.find_last_of('.');
  if (dot != std::string_view::npos) {
    base = s.substr(0, dot);
    ext = s.substr(dot + 1);
  }
  std::string out(11, ' ');
  auto fill = [&](std::string_view field, size_t at, size_t width) {
    for (size_t i = 0; i < width && i < field.size(); ++i) {
      if (field[i] == '*') {
        for (size_t j = i; j < width; ++j) out[at + j] = '?';
        return;
      }
      out[at + i] = ascii_upper(field[i]);
    }
  };
  fill(base, 0, 8);
  fill(ext, 8, 3);
  return out;
}

FileTime file_time(std::time_t t) {
  std::tm tm{};
  localtime_r(&t, &tm);
  FileTime ft;
  if (tm.tm_year + 1900 < 1980) return ft;  // DOS dates begin in 1980
  ft.year = tm.tm_year + 1900;
  ft.month = tm.tm_mon + 1;
  ft.day = tm.tm_mday;
  ft.hour = tm.tm_hour;
  ft.minute = tm.tm_min;
  ft.second = tm.tm_sec;
  return ft;
}

}  // namespace

bool is_dos_name(std::string_view name) {
  size_t dot = name.find('.');
  std::string_view base = name.substr(0, dot);
  std::string_view ext = dot == std::string_view::npos ? std::string_view() : name.substr(dot + 1);
  if (base.empty() || base.size() > 8 || ext.size() > 3) return false;
  if (dot != std::string_view::npos && ext.empty()) return false;  // "NAME." is no name
  for (std::string_view part : {base, ext})
    for (char c : part)
      if (!dos_name_char(static_cast<unsigned char>(c))) return false;
  return true;
}

bool wild_match(std::string_view pattern, std::string_view name) {
  if (pattern.empty()) return false;
  std::string p = fcb_form(pattern), n = fcb_form(name);
  for (size_t i = 0; i < 11; ++i)
    if (p[i] != '?' && p[i] != n[i]) return false;
  return true;
}

FindResult find_files(std::string_view path_pattern, unsigned attrs) {
  FindResult result;
  size_t sep = path_pattern.find_last_of("\\/");
  std::string_view dir, pattern = path_pattern;
  if (sep != std::string_view::npos) {
    dir = path_pattern.substr(0, sep + 1);
    pattern = path_pattern.substr(sep + 1);
  } else if (path_pattern.size() >= 2 && path_pattern[1] == ':') {
    dir = path_pattern.substr(0, 2);
    pattern = path_pattern.substr(2);
  }
  auto linux_dir = resolve(dir);
  struct stat dst {};
  if (!linux_dir || ::stat(linux_dir->c_str(), &dst) != 0 || !S_ISDIR(dst.st_mode)) {
    result.dir_found = false;
    return result;
  }
  DIR* d = ::opendir(linux_dir->c_str());
  if (!d) {
    result.dir_found = false;
    return result;
  }
  std::string base = *linux_dir;
  if (base.back() != '/') base += '/';

  // Names that differ only in case show once in the DOS view, as the entry that path
  // resolution picks for the upper-case name: that name itself, else the smallest.
  std::map<std::string, size_t> seen;  // DOS name -> index in entries
  std::vector<std::string> on_disk;    // the Linux name behind each entry
  while (dirent* e = ::readdir(d)) {
    std::string_view n = e->d_name;
    if (n == "." || n == "..") continue;
    bool hidden = n[0] == '.';
    std::string_view dos_part = hidden ? n.substr(1) : n;
    struct stat st {};
    if (::stat((base + std::string(n)).c_str(), &st) != 0) continue;  // dangling link
    bool is_dir = S_ISDIR(st.st_mode);
    if (!is_dir && !S_ISREG(st.st_mode)) continue;  // devices, sockets, pipes
    if (is_dir && !(attrs & attr::Directory)) continue;
    if (hidden && !(attrs & attr::Hidden)) continue;
    if (!wild_match(pattern, dos_part)) continue;
    if (!is_dos_name(dos_part)) {
      ++result.skipped;
      continue;
    }
    FindEntry entry;
    entry.name = (hidden ? "." : "") + ascii_upper(dos_part);
    entry.size = st.st_size > 0xFFFFFFFF ? 0xFFFFFFFFu : static_cast<uint32_t>(st.st_size);
    entry.time = file_time(st.st_mtime);
    entry.attrib = is_dir ? attr::Directory : attr::Archive;
    if (hidden) entry.attrib |= attr::Hidden;
    if (!(st.st_mode & S_IWUSR)) entry.attrib |= attr::ReadOnly;
    auto [it, fresh] = seen.emplace(entry.name, result.entries.size());
    if (fresh) {
      result.entries.push_back(std::move(entry));
      on_disk.emplace_back(n);
      continue;
    }
    ++result.twins;
    std::string& kept = on_disk[it->second];
    bool better = kept != it->first && (n == it->first || n < kept);
    if (better) {
      result.entries[it->second] = std::move(entry);
      kept = std::string(n);
    }
  }
  ::closedir(d);
  return result;
}

bool Finder::first(std::string_view path_pattern, unsigned attrs) {
  result_ = find_files(path_pattern, attrs);
  pos_ = 0;
  return !result_.entries.empty();
}

bool Finder::next() {
  if (pos_ >= result_.entries.size()) return false;
  ++pos_;
  return pos_ < result_.entries.size();
}

}  // namespace dos
