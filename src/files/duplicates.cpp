// Finding duplicate uploads.
#include "files/duplicates.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <optional>
#include <unordered_map>

#include "dos/ascii.h"
#include "dos/path.h"
#include "files/listing.h"
#include "files/size_date.h"
#include "files/validate_area.h"

namespace orv {

namespace {

// Finds files that stand in several areas under one name, and files whose contents share a size
// and a CRC-32, and renders the groups as text or CSV. find_duplicates gathers the directory rows
// of the areas into one vector, then groups positions in that vector by name, and afterwards by
// size and CRC. The CRC cache goes in and is replaced on the way out; parse_crc_cache and
// crc_cache_text turn it from and into text between runs. Both reports look areas up by number, so
// they need the same area vector, in the same order, as find_duplicates was given.
constexpr std::array<uint32_t, 256> make_crc_table() {
  std::array<uint32_t, 256> t{};
  for (uint32_t i = 0; i < 256; ++i) {
    uint32_t c = i;
    // Eight steps push one byte through the polynomial, lowest bit first. For i = 128 the first
    // seven steps only shift, down to 1, and the eighth gives 0xEDB88320.
    for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
    t[i] = c;
  }
  return t;
}
constexpr std::array<uint32_t, 256> kCrcTable = make_crc_table();

constexpr std::string_view kCacheHead = "ORVCRC 1";

std::string escaped(std::string_view path) {
  std::string out;
  for (char c : path) {
    // '%' is escaped as well, so that unescaped can take each '%' as the start of a code: "a%b"
    // becomes "a%25b". A raw LF would end the cache line in the middle of the path.
    if (c == '%' || c == '\r' || c == '\n') {
      char buf[4];
      // The cast keeps a byte of 0x80 or more from being sign-extended, which would print more
      // than two digits; buf holds exactly '%', two digits and the NUL.
      std::snprintf(buf, sizeof buf, "%%%02X", static_cast<unsigned char>(c));
      out += buf;
    } else {
      out.push_back(c);
    }
  }
  return out;
}

std::optional<std::string> unescaped(std::string_view text) {
  std::string out;
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] != '%') {
      out.push_back(text[i]);
      continue;
    }
    // Both digits must be there: a text ending in "%2" is refused as a whole rather than giving a
    // wrong path.
    if (i + 2 >= text.size()) return std::nullopt;
    unsigned v = 0;
    if (std::sscanf(std::string(text.substr(i + 1, 2)).c_str(), "%2x", &v) != 1)
      return std::nullopt;
    out.push_back(static_cast<char>(v));
    i += 2;
  }
  return out;
}

// The CRC-32 of the file's bytes, read once from the start; nullopt with errno on failure.
std::optional<uint32_t> crc_of_file(const std::string& path) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return std::nullopt;
  std::vector<char> buf(1 << 16);
  uint32_t crc = 0;
  for (;;) {
    const ssize_t n = ::read(fd, buf.data(), buf.size());
    if (n < 0) {
      // A read interrupted by a signal has taken no bytes, so it is simply tried again.
      if (errno == EINTR) continue;
      // close may change errno, and the caller turns errno into the problem's text, so it is saved
      // across the call.
      const int e = errno;
      ::close(fd);
      errno = e;
      return std::nullopt;
    }
    if (n == 0) break;
    crc = crc32_update(crc, std::string_view(buf.data(), static_cast<size_t>(n)));
  }
  ::close(fd);
  return crc;
}

}  // namespace

uint32_t crc32_update(uint32_t crc, std::string_view bytes) {
  // The inversion here undoes the one made on return, which is what lets a file be summed block by
  // block. Start with 0; no bytes at all leave crc as it was, so an empty file has CRC 0.
  crc = ~crc;
  for (char ch : bytes) crc = kCrcTable[(crc ^ static_cast<unsigned char>(ch)) & 0xFF] ^ (crc >> 8);
  return ~crc;
}

CrcCache parse_crc_cache(std::string_view text) {
  CrcCache cache;
  size_t pos = text.find('\n');
  if (pos == std::string_view::npos || text.substr(0, pos) != kCacheHead) return cache;
  // pos stands on the line end before the line to read, and the increment steps over it; each pass
  // leaves pos on the next line end before any continue.
  while (++pos < text.size()) {
    size_t end = text.find('\n', pos);
    if (end == std::string_view::npos) break;  // a last line without its end was cut short
    const std::string line(text.substr(pos, end - pos));
    pos = end;
    unsigned crc = 0;
    unsigned long long size = 0;
    long long mtime = 0;
    int used = 0;
    // %n is not counted in sscanf's result, hence 3. The blank before it skips the separator, so
    // used is where the path starts: 14 in "0000abcd 12 5 /x". A line with nothing after the
    // numbers is passed over.
    if (std::sscanf(line.c_str(), "%8x %llu %lld %n", &crc, &size, &mtime, &used) != 3 ||
        used <= 0 || static_cast<size_t>(used) >= line.size())
      continue;
    std::optional<std::string> path = unescaped(std::string_view(line).substr(used));
    if (!path || path->empty() || path->front() != '/') continue;
    // When a path occurs twice, the later line wins.
    cache.files[*path] = {size, mtime, crc};
  }
  return cache;
}

std::string crc_cache_text(const CrcCache& cache) {
  std::string out(kCacheHead);
  out.push_back('\n');
  // Enough for the widest numbers: 8 + 1 + 20 + 1 + 20 + 1 characters and the NUL make 52. The
  // path has no such bound and is appended separately.
  char buf[64];
  for (const auto& [path, k] : cache.files) {
    std::snprintf(buf, sizeof buf, "%08x %llu %lld ", static_cast<unsigned>(k.crc),
                  static_cast<unsigned long long>(k.size), static_cast<long long>(k.mtime_ns));
    out += buf;
    out += escaped(path);
    out.push_back('\n');
  }
  return out;
}

DuplicatesFound find_duplicates(const std::vector<DupArea>& areas, CrcCache& cache) {
  DuplicatesFound found;
  std::vector<DupFile> seen;  // every file of every area
  for (size_t a = 0; a < areas.size(); ++a) {
    std::unordered_map<std::string, std::string> uploaded;  // by upper-case name
    for (const FbbsSection& s : parse_fbbs(areas[a].listing).sections)
      for (const fbbs_entry& e : s.entries)
        if (e.kept.empty()) uploaded.emplace(dos::ascii_upper(dos::trim(e.name)), e.ul_date);
    const std::string dir(dos::trim(areas[a].dir));
    if (std::string why = dos::unmapped_drive(dir); !why.empty())
      found.problems.push_back("cannot read " + dir + ": " + why);
    DirTable t = scan_area(dir);
    for (DirRow& row : t.rows) {
      DupFile f;
      f.area = a;
      f.size = row.size;
      // The date is looked up before row.name is moved away on the next line.
      if (auto u = uploaded.find(row.name); u != uploaded.end()) f.uploaded = u->second;
      f.name = std::move(row.name);
      seen.push_back(std::move(f));
    }
  }

  // The same name in several areas (an area holds a name once).
  std::map<std::string, std::vector<size_t>> by_name;
  // The groups hold positions in seen, which no longer changes from here on. The ordered map is
  // what puts the groups in name order.
  for (size_t i = 0; i < seen.size(); ++i) by_name[seen[i].name].push_back(i);
  for (const auto& [name, at] : by_name) {
    if (at.size() < 2) continue;
    DuplicateGroup g;
    for (size_t i : at) g.files.push_back(seen[i]);
    found.groups.push_back(std::move(g));
  }

  // The same content: only sizes that two files share are read.
  std::map<uint32_t, std::vector<size_t>> by_size;
  // Files of different sizes cannot have the same content, so a size held by one file alone costs
  // no read.
  for (size_t i = 0; i < seen.size(); ++i) by_size[seen[i].size].push_back(i);
  CrcCache kept;
  for (const auto& [size, at] : by_size) {
    if (at.size() < 2) continue;
    std::map<uint32_t, std::vector<size_t>> by_crc;
    for (size_t i : at) {
      // Looked up only for a file that may have to be read: each lookup reads its directory.
      const std::string path =
          dos::resolve(dos::join(dos::trim(areas[seen[i].area].dir), seen[i].name)).value_or("");
      struct stat st {};
      if (path.empty() || ::stat(path.c_str(), &st) != 0) {
        found.problems.push_back("cannot read " + dos::join(areas[seen[i].area].dir, seen[i].name) +
                                 ": " + std::strerror(errno));
        continue;
      }
      // Seconds are widened to 64 bits before the multiplication: 2 s and 5 ns give 2000000005.
      // Keeping the nanoseconds tells apart two changes within one second.
      const int64_t mtime = int64_t{st.st_mtim.tv_sec} * 1000000000 + st.st_mtim.tv_nsec;
      const uint64_t bytes = static_cast<uint64_t>(st.st_size);
      std::optional<uint32_t> crc;
      // A cached CRC counts only while both size and modification time still match; otherwise the
      // file is read again.
      if (auto k = cache.files.find(path);
          k != cache.files.end() && k->second.size == bytes && k->second.mtime_ns == mtime) {
        crc = k->second.crc;
        ++found.cached;
      } else {
        crc = crc_of_file(path);
        // An unreadable file is reported and left out of the groups and of the new cache, while
        // the others of its size are still compared.
        if (!crc) {
          found.problems.push_back("cannot read " +
                                   dos::join(areas[seen[i].area].dir, seen[i].name) + ": " +
                                   std::strerror(errno));
          continue;
        }
        ++found.read;
      }
      kept.files[path] = {bytes, mtime, *crc};
      by_crc[*crc].push_back(i);
    }
    for (const auto& [crc, same] : by_crc) {
      if (same.size() < 2) continue;
      // Copies under one name are told as that name's group already. (A lambda takes the
      // group by a name of its own: clang 14 cannot capture a structured binding.)
      const std::string& first_name = seen[same.front()].name;
      // A.ZIP in two areas with equal content makes no group here. If B.ZIP has that content too,
      // the group is made and lists all three files, both copies of A.ZIP included.
      const bool one_name = std::all_of(same.begin(), same.end(),
                                        [&](size_t i) { return seen[i].name == first_name; });
      if (one_name) continue;
      DuplicateGroup g;
      g.kind = DuplicateGroup::Kind::SameContent;
      g.crc = crc;
      for (size_t i : same) g.files.push_back(seen[i]);
      found.groups.push_back(std::move(g));
    }
  }
  // Replacing the whole cache drops paths that are gone, and also files whose size is no longer
  // shared; such a file is read anew if its size is shared again later.
  cache = std::move(kept);
  return found;
}

namespace {

std::string crc_hex(uint32_t crc) {
  char buf[16];
  std::snprintf(buf, sizeof buf, "%08X", static_cast<unsigned>(crc));
  return buf;
}

// A field with a comma, quote or line end is put in quotes and its own quotes are doubled: a"b
// becomes "a""b". Other fields go out unchanged.
std::string csv_field(std::string_view s) {
  if (s.find_first_of(",\"\r\n") == std::string_view::npos) return std::string(s);
  std::string q = "\"";
  for (char c : s) {
    if (c == '"') q.push_back('"');
    q.push_back(c);
  }
  return q + "\"";
}

}  // namespace

std::string duplicates_text(const std::vector<DupArea>& areas, const DuplicatesFound& found) {
  std::string out;
  for (const DuplicateGroup& g : found.groups) {
    // front() relies on a group never being empty; find_duplicates makes groups of two files or
    // more.
    if (g.kind == DuplicateGroup::Kind::SameName)
      out += g.files.front().name + " in " + std::to_string(g.files.size()) + " areas:\n";
    else
      out += "The same " + size_text(g.files.front().size) + " bytes (CRC-32 " + crc_hex(g.crc) +
             ") in " + std::to_string(g.files.size()) + " files:\n";
    for (const DupFile& f : g.files) {
      const DupArea& a = areas[f.area];
      const std::string uploaded(dos::trim(f.uploaded));
      out += "  " + dos::join(dos::trim(a.dir), f.name) + "  " + size_text(f.size) + "  " +
             (uploaded.empty() ? "unlisted" : uploaded) + "  " + std::string(dos::trim(a.name)) +
             "\n";
    }
  }
  return out;
}

std::string duplicates_csv(const std::vector<DupArea>& areas, const DuplicatesFound& found) {
  std::string out = "kind,group,name,size,crc32,uploaded,area,directory\r\n";
  int number = 0;
  for (const DuplicateGroup& g : found.groups) {
    // Numbers start at 1 and run on from the name groups into the content groups, so the number
    // alone tells which records belong together.
    ++number;
    for (const DupFile& f : g.files) {
      const DupArea& a = areas[f.area];
      out += std::string(g.kind == DuplicateGroup::Kind::SameName ? "name" : "content") + "," +
             std::to_string(number) + "," + csv_field(f.name) + "," + std::to_string(f.size) + "," +
             (g.kind == DuplicateGroup::Kind::SameContent ? crc_hex(g.crc) : "") + "," +
             csv_field(dos::trim(f.uploaded)) + "," + csv_field(dos::trim(a.name)) + "," +
             csv_field(dos::trim(a.dir)) + "\r\n";
    }
  }
  return out;
}

}  // namespace orv
