// own_directory and help_file_in.
#include "app/startup.h"

#include <filesystem>
#include <system_error>

#include "dos/path.h"

namespace orv {

std::string own_directory(const std::string& argv0) {
  std::error_code ec;
  std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", ec);
  // Without a readable link, a relative argv0 is taken from the current directory: "bin/orv"
  // started in /opt gives /opt/bin. Both calls report failure through ec instead of throwing.
  if (ec || exe.empty()) exe = std::filesystem::absolute(argv0, ec);
  return exe.parent_path().string();
}

std::string help_file_in(const std::string& dir) {
  std::string name = dos::find_entry(dir, "ORVANE.HLP").value_or("ORVANE.HLP");
  return (std::filesystem::path(dir) / name).string();
}

}  // namespace orv
