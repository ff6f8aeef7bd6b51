// links: dos
// The drive map and DOS paths from outside: any map text and any path. Setting the map never
// crashes; a path with a drive letter resolves only below that drive's directory (".." at
// its root stays there), and an unmapped drive resolves to nothing.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <string_view>

#include "dos/path.h"

namespace {

// A directory of its own, removed when the fuzzer ends.
char scratch[] = "/tmp/orvfuzzXXXXXX";

const std::string& root() {
  static const std::string r = [] {
    if (!mkdtemp(scratch)) std::abort();
    std::atexit([] {
      std::error_code ec;
      std::filesystem::remove_all(scratch, ec);
    });
    std::filesystem::create_directories(std::string(scratch) + "/c/GT");
    return std::string(scratch) + "/c";
  }();
  return r;
}

}  // namespace

// Input: the length of the map's own entries in one byte, those entries, then the path.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1) return 0;
  const size_t extra = std::min<size_t>(size - 1, data[0]);
  const std::string_view more(reinterpret_cast<const char*>(data) + 1, extra);
  const std::string_view path(reinterpret_cast<const char*>(data) + 1 + extra, size - 1 - extra);
  // Drive C is always the scratch directory; the rest of the map is the fuzzer's, with
  // every letter but C left to it.
  std::string spec;
  for (char c : more) spec += (c == 'C' || c == 'c') ? 'X' : c == '\0' ? ' ' : c;
  spec += ";C=" + root();
  dos::init_drives(spec, root());
  if (path.size() < 2 || path[1] != ':' || !(path[0] == 'C' || path[0] == 'c')) {
    (void)dos::resolve(path);
    (void)dos::full_path(path);
    return 0;
  }
  if (path.find('\0') != std::string_view::npos) return 0;
  const std::optional<std::string> linux_path = dos::resolve(path);
  if (!linux_path) return 0;
  const std::string& r = root();
  if (*linux_path != r && !linux_path->starts_with(r + "/")) std::abort();
  if (linux_path->find("/../") != std::string::npos || linux_path->ends_with("/..")) std::abort();
  return 0;
}
