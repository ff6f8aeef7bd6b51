// DOS services over a directory of 5,000 files with lower-case Linux names.
// Resolving upper-case DOS names (every component a case-insensitive search) against the
// baseline of names given in their exact case (one lstat each); directory search against
// a bare readdir+stat of the same directory; code page 437 to UTF-8 against a byte copy.
#include <benchmark/benchmark.h>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <string>
#include <vector>

#include "bench_dir.h"
#include "dos/cp437.h"
#include "dos/fileops.h"
#include "dos/find.h"
#include "dos/path.h"

namespace {

constexpr int kFiles = 5000;

struct Area {
  BenchDir tmp;
  std::string root = tmp.path();
  std::vector<std::string> exact, upper;
  Area() {
    std::filesystem::create_directories(root + "/area");
    for (int i = 0; i < kFiles; ++i) {
      char name[16];
      std::snprintf(name, sizeof name, "f%07d.zip", i);
      std::FILE* f = std::fopen((root + "/area/" + name).c_str(), "w");
      if (f) std::fclose(f);
      std::string up = name;
      for (char& c : up) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
      exact.push_back(std::string("C:\\area\\") + name);
      upper.push_back("C:\\AREA\\" + up);
    }
    // A file area is an old directory: date it an hour back, as one not touched lately.
    struct timespec old[2] = {{::time(nullptr) - 3600, 0}, {::time(nullptr) - 3600, 0}};
    ::utimensat(AT_FDCWD, (root + "/area").c_str(), old, 0);
    dos::init_drives("C=" + root, root);
  }
};

Area& area() {
  static Area a;
  return a;
}

void BM_ExistsExactCase(benchmark::State& state) {  // baseline
  Area& a = area();
  size_t i = 0;
  for (auto _ : state) benchmark::DoNotOptimize(dos::exists(a.exact[i++ % a.exact.size()]));
}
BENCHMARK(BM_ExistsExactCase);

void BM_ExistsUpperCase(benchmark::State& state) {
  Area& a = area();
  size_t i = 0;
  for (auto _ : state) benchmark::DoNotOptimize(dos::exists(a.upper[i++ % a.upper.size()]));
}
BENCHMARK(BM_ExistsUpperCase);

void BM_ReaddirStat(benchmark::State& state) {  // baseline
  Area& a = area();
  std::string dir = a.root + "/area/";
  for (auto _ : state) {
    DIR* d = ::opendir(dir.c_str());
    size_t n = 0;
    while (dirent* e = ::readdir(d)) {
      struct stat st {};
      n += ::stat((dir + e->d_name).c_str(), &st) == 0;
    }
    ::closedir(d);
    benchmark::DoNotOptimize(n);
  }
}
BENCHMARK(BM_ReaddirStat);

void BM_FindFiles(benchmark::State& state) {
  area();
  for (auto _ : state) benchmark::DoNotOptimize(dos::find_files("C:\\AREA\\*.*").entries.size());
}
BENCHMARK(BM_FindFiles);

std::string sample_text() {
  std::string s;
  for (int i = 0; i < 65536; ++i) s.push_back(static_cast<char>(i % 7 == 0 ? 0xC4 : 'a' + i % 26));
  return s;
}

void BM_CopyBytes(benchmark::State& state) {  // baseline
  std::string s = sample_text();
  for (auto _ : state) {
    std::string copy = s;
    benchmark::DoNotOptimize(copy.data());
  }
  state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(s.size()));
}
BENCHMARK(BM_CopyBytes);

void BM_Cp437ToUtf8(benchmark::State& state) {
  std::string s = sample_text();
  for (auto _ : state) benchmark::DoNotOptimize(dos::cp437_to_utf8(s).size());
  state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(s.size()));
}
BENCHMARK(BM_Cp437ToUtf8);

}  // namespace

BENCHMARK_MAIN();
