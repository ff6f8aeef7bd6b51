// links: dos
// The names of the backup directory as restore reads them: any file name there. A name that
// is taken for a copy names its original by the name before its "~" and carries the stamp
// after it, of the form the copies are made with.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>

#include "dos/backup.h"

namespace fs = std::filesystem;

namespace {

char scratch[] = "/tmp/orvfuzzXXXXXX";

const std::string& dir() {
  static const std::string d = [] {
    if (!mkdtemp(scratch)) std::abort();
    std::atexit([] {
      std::error_code ec;
      fs::remove_all(scratch, ec);
    });
    return std::string(scratch);
  }();
  return d;
}

bool stamp_form(std::string_view s) {
  auto digits = [&](size_t from, size_t n) {
    for (size_t i = from; i < from + n; ++i)
      if (i >= s.size() || s[i] < '0' || s[i] > '9') return false;
    return true;
  };
  if (s.size() < 15 || !digits(0, 8) || s[8] != '-' || !digits(9, 6)) return false;
  return s.size() == 15 || (s.size() > 16 && s[15] == '-' && digits(16, s.size() - 16));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string name(reinterpret_cast<const char*>(data), std::min<size_t>(size, 200));
  if (name.empty() || name == "." || name == ".." || name.find('/') != std::string::npos ||
      name.find('\0') != std::string::npos)
    return 0;
  const fs::path backups = fs::path(dir()) / "backups";
  fs::remove_all(backups);
  fs::create_directories(backups / "srv");
  std::ofstream(backups / "srv" / name) << "x";
  dos::BackupPolicy policy;
  policy.enabled = true;
  policy.dir = backups.string();
  for (const dos::BackupCopy& c : dos::list_backups(policy)) {
    if (c.copy != (backups / "srv" / name).string()) std::abort();
    if (!stamp_form(c.stamp)) std::abort();
    if (c.original + "~" + c.stamp != "/srv/" + name) std::abort();
  }
  return 0;
}
