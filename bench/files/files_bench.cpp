// File-area benchmarks, each beside its baseline in the same run:
//   ValidateArea/N      scan + read + match + rewrite of an area of N files and a listing of
//                       N entries (one in twenty new, one in twenty offline), against
//                       ReadAndList/N (reading the same listing and listing the same
//                       directory); ValidateAreaBackedUp/N the same keeping the backup copy
//                       of FILES.BBS in a backup directory on the same file system;
//   MatchIndexed/N      the matching alone, of N entries against N rows (items/s: entries),
//                       against MatchFloor/N (every entry visited and given the size of the
//                       row in its place, without finding it: the memory the listing itself
//                       takes) and MatchPlainScan (the table scanned for every entry);
//   ColouriseArea       FILES.CBS of a 50 MB FILES.BBS, against CopyListing (the same bytes
//                       copied to a file through the same safe replacement).
// The areas live in a temporary directory made once for the run and removed at its end.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <string>

#include "bench_dir.h"
#include "dos/backup.h"
#include "dos/fileops.h"
#include "dos/find.h"
#include "dos/replace.h"
#include "dos/textfile.h"
#include "files/colour.h"
#include "files/listing.h"
#include "files/size_date.h"
#include "files/validate_area.h"

namespace {

namespace fs = std::filesystem;

// 8.3 names of four to seven digits, as an area's names differ in length.
std::string file_name(int i) {
  char buf[32];
  snprintf(buf, sizeof buf, "F%0*d.ZIP", 4 + i % 4, i);
  return buf;
}

// The run's temporary directory, removed when the run ends.
const std::string& scratch() {
  static BenchDir s;
  return s.path();
}

// The listing of entries first .. first + n - 1, in sections of 500 under a heading each,
// every third entry with continuation text.
std::string listing_of(int first, int n) {
  std::string text;
  for (int i = 0; i < n; ++i) {
    if (i % 500 == 0) text += "\r\n Section " + std::to_string(i / 500) + "\r\n\r\n";
    orv::fbbs_entry e{file_name(first + i),
                      orv::size_text(static_cast<uint32_t>(first + i)),
                      "01-02-93",
                      "01-01-93",
                      ' ',
                      "A file of the benchmark area",
                      "",
                      ""};
    text += orv::entry_line(e) + "\r\n";
    if (i % 3 == 0) text += std::string(23, ' ') + "| more words about the file\r\n";
  }
  return text;
}

// An area of `files` files 0 .. files - 1 and a listing of as many entries, files / 20 on:
// one in twenty files new, one in twenty entries offline.
struct Area {
  std::string dir, backup;
  std::string listing;  // FILES.BBS bytes
  int files;
  explicit Area(int n) : files(n) {
    dir = scratch() + "/AREA" + std::to_string(n);
    backup = scratch() + "/BACKUP" + std::to_string(n);
    fs::create_directories(dir);
    for (int i = 0; i < n; ++i) std::ofstream(dir + "/" + file_name(i)) << i;
    listing = listing_of(n / 20, n);
  }
  void reset_listing() const { std::ofstream(dir + "/FILES.BBS", std::ios::binary) << listing; }
  int matched() const { return files - files / 20; }
};

const Area& area(int files) {
  static std::map<int, std::unique_ptr<Area>> areas;
  std::unique_ptr<Area>& a = areas[files];
  if (!a) a = std::make_unique<Area>(files);
  return *a;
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

template <bool BackedUp>
void Validate(benchmark::State& state) {
  const Area& a = area(static_cast<int>(state.range(0)));
  orv::FbbsWriteOptions wo{24, "V1.12", {}};
  if (BackedUp) dos::set_backup_policy({true, a.backup, 10, ""});
  for (auto _ : state) {
    state.PauseTiming();
    a.reset_listing();
    state.ResumeTiming();
    orv::AreaResult r = orv::validate_area(a.dir, options(), wo);
    if (!r || r->counts.matched != a.matched()) state.SkipWithError("validation failed");
  }
  dos::set_backup_policy({});
}

void ReadAndList(benchmark::State& state) {
  const Area& a = area(static_cast<int>(state.range(0)));
  a.reset_listing();
  for (auto _ : state) {
    std::string bytes;
    dos::read_all(a.dir + "\\files.bbs", bytes);
    dos::FindResult r = dos::find_files(a.dir + "\\*.*");
    benchmark::DoNotOptimize(bytes.data());
    benchmark::DoNotOptimize(r.entries.data());
  }
}

// N rows and a listing of N entries as the areas have them, without a directory.
struct MatchCase {
  orv::FbbsListing model;
  std::vector<orv::DirRow> rows;
  explicit MatchCase(int n) {
    model = orv::parse_fbbs(listing_of(n / 20, n));
    for (int i = 0; i < n; ++i)
      rows.push_back({file_name(i), static_cast<uint32_t>(i), "01-01-93"});
  }
};

const MatchCase& match_case(int n) {
  static std::map<int, std::unique_ptr<MatchCase>> cases;
  std::unique_ptr<MatchCase>& c = cases[n];
  if (!c) c = std::make_unique<MatchCase>(n);
  return *c;
}

template <bool Indexed>
void Match(benchmark::State& state) {
  const MatchCase& c = match_case(static_cast<int>(state.range(0)));
  orv::ValidateOptions o = options();
  o.vSort = 0;  // the matching alone
  for (auto _ : state) {
    // The copies are made and dropped untimed; the table is handed over as validation
    // hands over the one it scanned.
    state.PauseTiming();
    auto l = std::make_unique<orv::FbbsListing>(c.model);
    std::vector<orv::DirRow> rows = c.rows;
    state.ResumeTiming();
    orv::ValidateCounts n = Indexed ? orv::validate_listing(*l, std::move(rows), o)
                                    : orv::validate_listing_plain(*l, std::move(rows), o);
    benchmark::DoNotOptimize(n);
    state.PauseTiming();
    l.reset();
    state.ResumeTiming();
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
}

// The floor under the matching: every entry visited and given the size of the row in the
// same place, as the matching does once it has found the row, without finding it.
void MatchFloor(benchmark::State& state) {
  const MatchCase& c = match_case(static_cast<int>(state.range(0)));
  for (auto _ : state) {
    state.PauseTiming();
    auto l = std::make_unique<orv::FbbsListing>(c.model);
    std::vector<orv::DirRow> rows = c.rows;
    state.ResumeTiming();
    size_t i = 0;
    for (orv::FbbsSection& s : l->sections)
      for (orv::fbbs_entry& e : s.entries) {
        const orv::DirRow& row = rows[i++ % rows.size()];
        e.kept.clear();
        benchmark::DoNotOptimize(e.name.compare(0, row.name.size(), row.name));
        e.size = orv::size_text(row.size);
      }
    benchmark::DoNotOptimize(i);
    state.PauseTiming();
    l.reset();
    state.ResumeTiming();
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
}

// The 50 MB listing for the colourisation.
const std::string& big() {
  static const std::string dir = [] {
    std::string d = scratch() + "/BIG";
    fs::create_directories(d);
    const std::string text = listing_of(1000, 20000);
    std::string b;
    b.reserve(50u << 20);
    while (b.size() < (50u << 20)) b += text;
    std::ofstream(d + "/FILES.BBS", std::ios::binary) << b;
    return d;
  }();
  return dir;
}

void ColouriseArea(benchmark::State& state) {
  const std::string& dir = big();
  orv::ColourSet c{orv::colour_sequence(" 3", " 0"), orv::colour_sequence("14", " 0"),
                   orv::colour_sequence(" 1", " 0"), orv::colour_sequence("12", " 0"),
                   orv::colour_sequence(" 6", " 0"), orv::colour_sequence("15", " 0"),
                   orv::colour_sequence(" 2", " 0")};
  for (auto _ : state) {
    orv::ColouriseResult r = orv::colourise_area(dir, c);
    if (!r) state.SkipWithError("colourisation failed");
  }
  state.SetBytesProcessed(state.iterations() *
                          static_cast<int64_t>(fs::file_size(dir + "/FILES.BBS")));
}

void CopyListing(benchmark::State& state) {
  const std::string& dir = big();
  for (auto _ : state) {
    std::string bytes;
    dos::read_all(dir + "\\files.bbs", bytes);
    dos::ReplaceResult r = dos::replace_file_bytes(dir + "\\files.cpy", bytes);
    if (!r) state.SkipWithError("copy failed");
  }
  state.SetBytesProcessed(state.iterations() *
                          static_cast<int64_t>(fs::file_size(dir + "/FILES.BBS")));
}

BENCHMARK(ReadAndList)->Arg(2000)->Arg(20000)->Arg(200000)->Unit(benchmark::kMillisecond);
BENCHMARK_TEMPLATE(Validate, false)
    ->Name("ValidateArea")
    ->Arg(2000)
    ->Arg(20000)
    ->Arg(200000)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_TEMPLATE(Validate, true)
    ->Name("ValidateAreaBackedUp")
    ->Arg(2000)
    ->Arg(20000)
    ->Arg(200000)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(MatchFloor)
    ->Arg(2000)
    ->Arg(20000)
    ->Arg(200000)
    ->Arg(400000)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_TEMPLATE(Match, true)
    ->Name("MatchIndexed")
    ->Arg(2000)
    ->Arg(20000)
    ->Arg(200000)
    ->Arg(400000)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_TEMPLATE(Match, false)
    ->Name("MatchPlainScan")
    ->Arg(2000)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(2);
BENCHMARK(CopyListing)->Unit(benchmark::kMillisecond);
BENCHMARK(ColouriseArea)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
