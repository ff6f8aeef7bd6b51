// What the user-file benchmarks share: a USER.CTL of given bytes in a temporary directory
// mapped as drive C: (removed at the end of the run), and the baseline that reads it once in
// the name search's block size.
#pragma once
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <unistd.h>

#include <cstdint>
#include <fstream>
#include <string>
#include <vector>

#include "bench_dir.h"
#include "dos/path.h"
#include "user/user_record.h"

struct UserCtlFile {
  BenchDir dir;
  std::string linux_path;
  std::string dos_path = "C:\\USER.CTL";
  explicit UserCtlFile(const std::string& bytes) {
    const std::string& root = dir.path();
    dos::init_drives("C=" + root, root);
    linux_path = root + "/USER.CTL";
    std::ofstream(linux_path, std::ios::binary) << bytes;
  }
};

// The file read once, 1,024 records at a time, as the search reads it: the floor.
inline void read_user_ctl_once(benchmark::State& state, const UserCtlFile& f) {
  std::vector<char> block(1024 * orv::kUserRecordSize);
  for (auto _ : state) {
    int fd = ::open(f.linux_path.c_str(), O_RDONLY);
    int64_t total = 0;
    for (ssize_t got; (got = ::read(fd, block.data(), block.size())) > 0;) total += got;
    ::close(fd);
    benchmark::DoNotOptimize(total);
  }
}
