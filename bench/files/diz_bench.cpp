// Validation of an area of 2,000 new ZIP uploads, each with a FILE_ID.DIZ, with the
// descriptions taken from the DIZ files (ValidateWithDiz) against the same run with the
// option off (ValidateWithoutDiz). The listing the validation writes is removed between
// runs (untimed), so every file is new each time; the area goes when the run ends.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "bench_dir.h"
#include "dos/ascii.h"
#include "files/validate_area.h"
#include "upload_archive.h"

namespace {

constexpr int kUploads = 2000;

struct Uploads {
  BenchDir tmp;
  std::string dir = tmp.path();
  Uploads() {
    for (int i = 0; i < kUploads; ++i) {
      std::string n = std::to_string(i);
      std::string diz = "TOOL" + n + " v1.0 - a tool for the board\r\n";
      for (int line = 0; line < 6; ++line)
        diz += "Line " + std::to_string(line) + " of its text\r\n";
      std::string zip = hosttree::archive_bytes(
          hosttree::ArchiveKind::Zip,
          {{"TOOL.EXE", std::string(20000, static_cast<char>('a' + i % 26))},
           {"FILE_ID.DIZ", diz}});
      std::ofstream(dir + "/U" + std::string(6 - n.size(), '0') + n + ".ZIP", std::ios::binary)
          << zip;
    }
  }
  // The listing a validation wrote, under whatever case it has.
  void remove_listing() const {
    std::error_code ec;
    for (const auto& e : std::filesystem::directory_iterator(dir, ec))
      if (dos::iequal(e.path().filename().string(), "FILES.BBS"))
        std::filesystem::remove(e.path(), ec);
  }
};

const Uploads& uploads() {
  static Uploads u;
  return u;
}

void validate(benchmark::State& state, bool diz) {
  const Uploads& u = uploads();
  orv::ValidateOptions opt;
  opt.placement = 'E';
  opt.diz = diz;
  for (auto _ : state) {
    state.PauseTiming();
    u.remove_listing();
    state.ResumeTiming();
    orv::AreaResult r = orv::validate_area(u.dir, opt, orv::FbbsWriteOptions{24, "V", {}});
    if (!r || r->counts.added != kUploads || r->counts.described != (diz ? kUploads : 0))
      state.SkipWithError("validation failed");
  }
  state.SetItemsProcessed(state.iterations() * kUploads);
}

void ValidateWithoutDiz(benchmark::State& state) { validate(state, false); }
void ValidateWithDiz(benchmark::State& state) { validate(state, true); }

BENCHMARK(ValidateWithoutDiz)->Unit(benchmark::kMillisecond);
BENCHMARK(ValidateWithDiz)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
