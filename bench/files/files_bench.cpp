// File-area benchmarks, each beside its baseline in the same run:
//   ValidateArea        scan + read + match + rewrite of an area of 20,000 files and a
//                       listing of 20,000 entries, against ReadAndList (reading the same
//                       listing and listing the same directory);
//   MatchIndexed        the matching alone, against MatchPlainScan (the table scanned for
//                       every entry);
//   ColouriseArea       FILES.CBS of a 50 MB FILES.BBS, against CopyListing (the same bytes
//                       copied to a file through the same safe replacement).
// The area lives in a temporary directory made once for the run.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "dos/fileops.h"
#include "dos/find.h"
#include "dos/replace.h"
#include "dos/textfile.h"
#include "files/colour.h"
#include "files/listing.h"
#include "files/size_date.h"
#include "files/validate_area.h"

namespace {

constexpr int kFiles = 20000;
constexpr int kEntries = 20000;

std::string file_name(int i) {
  char buf[16];
  snprintf(buf, sizeof buf, "F%07d.ZIP", i);
  return buf;
}

struct Area {
  std::string dir;
  std::string listing;  // FILES.BBS bytes
  std::string big;      // directory of the 50 MB listing
  Area() {
    std::string tmpl = (std::filesystem::temp_directory_path() / "orvbenchXXXXXX").string();
    if (!mkdtemp(tmpl.data())) std::abort();
    dir = tmpl + "/AREA";
    big = tmpl + "/BIG";
    std::filesystem::create_directories(dir);
    std::filesystem::create_directories(big);
    // Files 0..19999 exist; the listing names 1000..20999 (1000 new files, 1000 offline),
    // in sections of 500 under a heading each, every third entry with continuation text.
    for (int i = 0; i < kFiles; ++i) std::ofstream(dir + "/" + file_name(i)) << i;
    std::string text;
    for (int i = 0; i < kEntries; ++i) {
      if (i % 500 == 0) text += "\r\n Section " + std::to_string(i / 500) + "\r\n\r\n";
      orv::fbbs_entry e{file_name(i + 1000),
                        orv::size_text(i),
                        "01-02-93",
                        "01-01-93",
                        ' ',
                        "A file of the benchmark area",
                        "",
                        ""};
      text += orv::entry_line(e) + "\r\n";
      if (i % 3 == 0) text += std::string(23, ' ') + "| more words about the file\r\n";
    }
    listing = text;
    std::string b;
    b.reserve(50u << 20);
    while (b.size() < (50u << 20)) b += text;
    std::ofstream(big + "/FILES.BBS", std::ios::binary) << b;
  }
  ~Area() {
    std::error_code ec;
    std::filesystem::remove_all(std::filesystem::path(dir).parent_path(), ec);
  }
  void reset_listing() const { std::ofstream(dir + "/FILES.BBS", std::ios::binary) << listing; }
};

const Area& area() {
  static Area a;
  return a;
}

orv::ValidateOptions options() {
  orv::ValidateOptions o;
  o.placement = 'E';
  o.vSort = 1;
  o.run_time.tm_year = 126;
  o.run_time.tm_mon = 11;
  o.run_time.tm_mday = 22;
  return o;
}

void ValidateArea(benchmark::State& state) {
  const Area& a = area();
  orv::FbbsWriteOptions wo{24, "V1.12", {}};
  for (auto _ : state) {
    state.PauseTiming();
    a.reset_listing();
    state.ResumeTiming();
    orv::AreaResult r = orv::validate_area(a.dir, options(), wo);
    if (!r || r->counts.matched != kFiles - 1000) state.SkipWithError("validation failed");
  }
}

void ReadAndList(benchmark::State& state) {
  const Area& a = area();
  a.reset_listing();
  for (auto _ : state) {
    std::string bytes;
    dos::read_all(a.dir + "\\files.bbs", bytes);
    dos::FindResult r = dos::find_files(a.dir + "\\*.*");
    benchmark::DoNotOptimize(bytes.data());
    benchmark::DoNotOptimize(r.entries.data());
  }
}

template <bool Indexed>
void Match(benchmark::State& state) {
  const Area& a = area();
  orv::FbbsListing model = orv::parse_fbbs(a.listing);
  orv::DirTable table = orv::scan_area(a.dir);
  for (auto _ : state) {
    state.PauseTiming();
    orv::FbbsListing l = model;
    state.ResumeTiming();
    orv::ValidateCounts n = Indexed ? orv::validate_listing(l, table.rows, options())
                                    : orv::validate_listing_plain(l, table.rows, options());
    benchmark::DoNotOptimize(n);
  }
}

void ColouriseArea(benchmark::State& state) {
  const Area& a = area();
  orv::ColourSet c{orv::colour_sequence(" 3", " 0"), orv::colour_sequence("14", " 0"),
                   orv::colour_sequence(" 1", " 0"), orv::colour_sequence("12", " 0"),
                   orv::colour_sequence(" 6", " 0"), orv::colour_sequence("15", " 0"),
                   orv::colour_sequence(" 2", " 0")};
  for (auto _ : state) {
    orv::ColouriseResult r = orv::colourise_area(a.big, c);
    if (!r) state.SkipWithError("colourisation failed");
  }
  state.SetBytesProcessed(state.iterations() *
                          static_cast<int64_t>(std::filesystem::file_size(a.big + "/FILES.BBS")));
}

void CopyListing(benchmark::State& state) {
  const Area& a = area();
  for (auto _ : state) {
    std::string bytes;
    dos::read_all(a.big + "\\files.bbs", bytes);
    dos::ReplaceResult r = dos::replace_file_bytes(a.big + "\\files.cpy", bytes);
    if (!r) state.SkipWithError("copy failed");
  }
  state.SetBytesProcessed(state.iterations() *
                          static_cast<int64_t>(std::filesystem::file_size(a.big + "/FILES.BBS")));
}

BENCHMARK(ReadAndList)->Unit(benchmark::kMillisecond);
BENCHMARK(ValidateArea)->Unit(benchmark::kMillisecond);
BENCHMARK_TEMPLATE(Match, true)->Name("MatchIndexed")->Unit(benchmark::kMillisecond);
BENCHMARK_TEMPLATE(Match, false)
    ->Name("MatchPlainScan")
    ->Unit(benchmark::kMillisecond)
    ->Iterations(2);
BENCHMARK(CopyListing)->Unit(benchmark::kMillisecond);
BENCHMARK(ColouriseArea)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
