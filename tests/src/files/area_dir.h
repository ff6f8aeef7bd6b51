// A scratch file area for the file-area tests: a Linux temporary directory used through
// its absolute path (a DOS path beginning with "/"), removed at the end of the test.
#pragma once
#include <sys/stat.h>
#include <utime.h>

#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <string>

#include "dos/clock.h"
#include "scratch_dir.h"

namespace orv::test {

class AreaDir {
 public:
  AreaDir() = default;
  AreaDir(const AreaDir&) = delete;
  AreaDir& operator=(const AreaDir&) = delete;

  const std::string& path() const { return path_; }
  // Writes a file of `bytes`; with a date, its modification time is that local day at noon.
  void put(const std::string& name, const std::string& bytes, int y = 0, int m = 0,
           int d = 0) const {
    std::ofstream(path_ + "/" + name, std::ios::binary) << bytes;
    if (y) {
      const std::time_t noon = dos::local_time(y, m, d, 12);
      utimbuf times{noon, noon};
      utime((path_ + "/" + name).c_str(), &times);
    }
  }
  std::string get(const std::string& name) const {
    std::ifstream in(path_ + "/" + name, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }
  bool has(const std::string& name) const { return std::filesystem::exists(path_ + "/" + name); }

 private:
  orvtest::ScratchDir dir_;
  std::string path_ = dir_.path().string();
};

}  // namespace orv::test
