// links: orv_genrl orv_main
// The two settings readers on any bytes: the host's GT.CNF (BB and DD entries) and ORV.CNF
// (the key table). Whatever the file holds, every value fits its buffer, holds no line feed
// or NUL and begins with no blank; a file saved from those values reads back the same.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "genrl/config.h"
#include "main/gtcnf.h"
#include "main/settings.h"

namespace {

// A directory of its own, removed when the fuzzer ends (kept in a plain array, which
// outlives every exit handler).
char scratch[] = "/tmp/orvfuzzXXXXXX";

std::string scratch_dir() {
  static const bool made = [] {
    if (!mkdtemp(scratch)) std::abort();
    std::atexit([] {
      std::error_code ec;
      std::filesystem::remove_all(scratch, ec);
    });
    return true;
  }();
  (void)made;
  return scratch;
}

void write_bytes(const std::string& path, const uint8_t* data, size_t size) {
  FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) std::abort();
  if (size && std::fwrite(data, 1, size, f) != size) std::abort();
  std::fclose(f);
}

// A value as the readers may leave it: within its size, one line, no leading blank.
void check_value(std::string_view v, std::size_t size) {
  if (v.size() > size - 1) std::abort();
  if (v.find('\n') != std::string_view::npos) std::abort();
  if (v.find('\0') != std::string_view::npos) std::abort();
  if (!v.empty() && v.front() == ' ') std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string in = scratch_dir() + "/in.cnf";
  const std::string out = scratch_dir() + "/out.cnf";
  write_bytes(in, data, size);

  // Every piece split as the host splits it: the key holds no "=", the value no line feed.
  std::string raw(reinterpret_cast<const char*>(data), size);
  std::string key, value;
  for (size_t at = 0; at <= raw.size();) {
    size_t nl = raw.find('\n', at);
    std::string_view piece =
        std::string_view(raw).substr(at, nl == std::string::npos ? nl : nl - at + 1);
    if (orv::split_setting_line(piece, key, value)) {
      if (key.find('=') != std::string::npos || key.find('\0') != std::string::npos) std::abort();
      if (value.empty() || value.find('\n') != std::string::npos) std::abort();
    }
    if (nl == std::string::npos) break;
    at = nl + 1;
  }

  // GT.CNF.
  auto gt = orv::read_gt_cnf(in);
  if (!gt) std::abort();
  check_value(gt->bb, 65);
  check_value(gt->dd, 65);

  // ORV.CNF: read over the start values.
  orv::settings() = {};
  if (!orv::read_settings(in)) std::abort();
  for (const orv::KeyRow& row : orv::ORV) {
    // A start value (" 3") may begin with a blank; one read from the file may not.
    if (row.in(orv::settings()).size() > row.size - 1) std::abort();
    if (row.in(orv::settings()).find('\n') != std::string::npos) std::abort();
  }

  // Saved and read back over the start values: the same settings, except those written
  // empty, which leave the start value.
  if (!orv::write_settings(out)) std::abort();
  std::vector<std::string> saved;
  for (const orv::KeyRow& row : orv::ORV) {
    check_value(row.in(orv::settings()), row.size);
    saved.push_back(row.in(orv::settings()));
  }
  orv::settings() = {};
  std::vector<std::string> start;
  for (const orv::KeyRow& row : orv::ORV) start.push_back(row.in(orv::settings()));
  if (!orv::read_settings(out)) std::abort();
  for (size_t i = 0; i < orv::ORV.size(); ++i) {
    const std::string& expected = saved[i].empty() ? start[i] : saved[i];
    if (orv::ORV[i].in(orv::settings()) != expected) std::abort();
  }
  return 0;
}
