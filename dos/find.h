// Directory search as DOS find-first/find-next: DOS wildcards without regard to case and
// attribute filters. Only names that are valid 8.3 names are visible; they come back in
// upper case. Hidden means a name that begins with a dot: such an entry is visible (with
// the Hidden bit) when Hidden is asked for and the rest of its name is an 8.3 name, which
// is what the pattern is matched against; its name comes back with the dot (".PROFILE").
// Of names that differ only in case one shows: the one path resolution picks for the
// upper-case name. Files are Archive, ReadOnly when the owner may not write them.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace dos {

namespace attr {
constexpr unsigned Normal = 0x00;
constexpr unsigned ReadOnly = 0x01;
constexpr unsigned Hidden = 0x02;
constexpr unsigned System = 0x04;
constexpr unsigned Directory = 0x10;
constexpr unsigned Archive = 0x20;
}  // namespace attr

struct FileTime {  // local time of the last modification (before 1980: 1980-01-01 00:00)
  int year = 1980, month = 1, day = 1;  // month 1-12
  int hour = 0, minute = 0, second = 0;
};

struct FindEntry {
  std::string name;   // DOS form, upper case, at most 12 characters (13 when hidden)
  uint32_t size = 0;  // bytes; larger files show 0xFFFFFFFF
  FileTime time;
  unsigned attrib = 0;  // attr:: bits of the entry
};

// Whether `name` is a valid DOS 8.3 name.
bool is_dos_name(std::string_view name);
// DOS wildcard match ("*.*", "F????001.E01", "*.eco") without regard to case.
bool wild_match(std::string_view pattern, std::string_view name);

struct FindResult {
  std::vector<FindEntry> entries;  // in the order the directory listing returns them
  int skipped = 0;                 // matching names left out because they are not 8.3 names
  int twins = 0;                   // matching names left out behind a case twin that is shown
  bool dir_found = true;           // false when the directory part does not exist
};

// All entries matching "dir\pattern" (a DOS path whose last component is the pattern).
// As DOS: normal files always; hidden, system and directory entries only when their bit is
// in `attrs`. "." and ".." are never returned.
FindResult find_files(std::string_view path_pattern, unsigned attrs = attr::Normal);

// find-first / find-next over a FindResult, for code written in that shape.
class Finder {
 public:
  bool first(std::string_view path_pattern, unsigned attrs = attr::Normal);
  bool next();
  const FindEntry& entry() const { return result_.entries[pos_]; }

 private:
  FindResult result_;
  size_t pos_ = 0;
};

}  // namespace dos
