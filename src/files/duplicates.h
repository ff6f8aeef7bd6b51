// Duplicate uploads across the file areas: a file name that stands in several areas, and
// files of different names with the same size and content (CRC-32). Only files whose size
// another file shares are read, each once; their CRCs are kept in a cache by path, size and
// modification time, so that a later run reads only the files that are new or changed.
#pragma once
#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace orv {

// The CRC-32 (the polynomial of ZIP and PNG) of bytes, continuing from `crc`.
uint32_t crc32_update(uint32_t crc, std::string_view bytes);

// CRCs known from earlier runs, by the file's Linux path.
struct CrcCache {
  struct Known {
    uint64_t size = 0;
    int64_t mtime_ns = 0;
    uint32_t crc = 0;
    bool operator==(const Known&) const = default;
  };
  std::map<std::string, Known> files;
  bool operator==(const CrcCache&) const = default;
};
// The cache's text: "ORVCRC 1", then one line per file: CRC (8 hex digits), size,
// modification time in nanoseconds, path (with '%', CR and LF written %XX). A line that
// cannot be read is passed over; a text of another kind gives an empty cache.
CrcCache parse_crc_cache(std::string_view text);
std::string crc_cache_text(const CrcCache& cache);

// One file area to look through.
struct DupArea {
  std::string name;     // as GTDIR.BBS names it
  std::string dir;      // its directory (DOS path)
  std::string listing;  // its FILES.BBS, for the upload dates; empty when none
};

// One file of a duplicate group.
struct DupFile {
  size_t area = 0;   // in the areas given
  std::string name;  // DOS name
  uint32_t size = 0;
  std::string uploaded;  // the listing's upload date, empty when the listing lacks the file
};

struct DuplicateGroup {
  enum class Kind { SameName, SameContent };
  Kind kind = Kind::SameName;
  uint32_t crc = 0;  // SameContent: the content's CRC-32
  std::vector<DupFile> files;
};

struct DuplicatesFound {
  std::vector<DuplicateGroup> groups;  // the names first (by name), then the contents (by size)
  std::vector<std::string> problems;   // files that could not be read
  int read = 0, cached = 0;            // files whose CRC was worked out, and taken from the cache
};

// Looks through the areas' directories; `cache` is used and brought up to date (only the
// files looked at stay in it).
DuplicatesFound find_duplicates(const std::vector<DupArea>& areas, CrcCache& cache);

// The groups as text: a line per group, then a line per file (path, size, upload date, the
// area's name); "\n" line ends, code page 437.
std::string duplicates_text(const std::vector<DupArea>& areas, const DuplicatesFound& found);
// The same as CSV: a header line, then one record per file (kind, group, name, size, CRC,
// uploaded, area, directory); CR LF line ends.
std::string duplicates_csv(const std::vector<DupArea>& areas, const DuplicatesFound& found);

}  // namespace orv
