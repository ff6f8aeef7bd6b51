// A benchmark's temporary directory: "orvbenchXXXXXX" in the system's temporary directory,
// made when it is constructed (the run aborts when it cannot be) and removed with all it
// holds when it goes, so that no run leaves a fixture behind.
#pragma once
#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>

class BenchDir {
 public:
  BenchDir() {
    std::string tmpl = (std::filesystem::temp_directory_path() / "orvbenchXXXXXX").string();
    if (!::mkdtemp(tmpl.data())) std::abort();
    path_ = tmpl;
  }
  ~BenchDir() {
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
  }
  BenchDir(const BenchDir&) = delete;
  BenchDir& operator=(const BenchDir&) = delete;
  const std::string& path() const { return path_; }

 private:
  std::string path_;
};
