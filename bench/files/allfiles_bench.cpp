// The all-files list against its baseline in the same run:
//   AllFilesList/N     every listing of 50 file areas of N entries each (every third with a
//                      continuation line, one in ten uploaded today) read, the list and its
//                      colour twin made and written as one change, as ORV allfiles does;
//   AllFilesHtml/N     the same listings read and the web pages (an index and one page per
//                      area) made and written as one change, as ORV allfiles --html does;
//   ReadEveryListing/N every listing read once: the cost of looking at the areas at all.
//                      The aim for the list is at most twice this;
//   ReadAndWrite/N     every listing read once and the list's bytes (made before the run)
//                      written as the same change: the reading and writing the list cannot
//                      do without, so what AllFilesList adds to it is the making of the list.
// The areas live in a temporary directory made once for each size, removed at the end.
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
#include "dos/change_set.h"
#include "dos/fileops.h"
#include "dos/host_date.h"
#include "dos/replace.h"
#include "files/all_files.h"
#include "files/all_files_html.h"
#include "files/colour.h"

namespace {

namespace fs = std::filesystem;

constexpr int kAreas = 50;

struct Board {
  BenchDir tmp;
  std::string root = tmp.path();
  std::vector<orv::AllFilesArea> areas;  // directories and names; listings read by each run
  explicit Board(int files) {
    fs::create_directories(root + "/DD");
    for (int a = 0; a < kAreas; ++a) {
      const std::string dir = root + "/AREA" + std::to_string(a);
      fs::create_directories(dir);
      std::string text = "\r\n  Area " + std::to_string(a) + "\r\n\r\n";
      for (int i = 0; i < files; ++i) {
        char line[160];
        std::snprintf(line, sizeof line, "F%06d.ZIP   %8s  %8s  01-01-93  A file of the area\r\n",
                      i, "12,345", i % 10 == 0 ? "12-24-26" : "01-02-93");
        text += line;
        if (i % 3 == 0) text += std::string(23, ' ') + "| more words about the file\r\n";
      }
      std::ofstream(dir + "/FILES.BBS", std::ios::binary) << text;
      areas.push_back({"Area " + std::to_string(a), dir, {}, false});
    }
  }
};

const Board& board(int files) {
  static std::map<int, std::unique_ptr<Board>> boards;
  std::unique_ptr<Board>& b = boards[files];
  if (!b) b = std::make_unique<Board>(files);
  return *b;
}

orv::AllFilesOptions options() {
  orv::AllFilesOptions o;
  o.date = "12-24-26";
  o.today = *dos::date_days(o.date);
  o.version = "V1.12";
  return o;
}

// The board's areas with their listings read.
std::vector<orv::AllFilesArea> read_areas(const Board& b) {
  std::vector<orv::AllFilesArea> areas = b.areas;
  for (orv::AllFilesArea& a : areas) a.listed = dos::read_all(a.dir + "/FILES.BBS", a.listing);
  return areas;
}

void AllFilesList(benchmark::State& state) {
  const Board& b = board(static_cast<int>(state.range(0)));
  const orv::ColourSet colours{"\x1b[36;40m", "\x1b[1;33;40m", "\x1b[34;40m", "\x1b[1;31;40m",
                               "\x1b[33;40m", "\x1b[1;37;40m", "\x1b[32;40m"};
  for (auto _ : state) {
    const std::vector<orv::AllFilesArea> areas = read_areas(b);
    const orv::AllFilesBytes bytes = orv::all_files_bytes(areas, options(), colours);
    dos::ChangeSet change;
    if (!dos::replace_file_bytes(b.root + "/DD/ALLFILES.BBS", bytes.plain) ||
        !dos::replace_file_bytes(b.root + "/DD/ALLFILES.CBS", bytes.colour) ||
        !change.commit().ok())
      state.SkipWithError("the list was not written");
  }
  state.SetItemsProcessed(state.iterations() * kAreas * state.range(0));
}

void AllFilesHtml(benchmark::State& state) {
  const Board& b = board(static_cast<int>(state.range(0)));
  const std::string www = b.root + "/WWW";
  fs::create_directories(www);
  for (auto _ : state) {
    const std::vector<orv::AllFilesArea> areas = read_areas(b);
    dos::ChangeSet change;
    for (const orv::HtmlPage& p : orv::all_files_html(areas, options()))
      if (!dos::replace_file_bytes(www + "/" + p.name, p.text))
        state.SkipWithError("a page was not written");
    if (!change.commit().ok()) state.SkipWithError("the pages were not written");
  }
  state.SetItemsProcessed(state.iterations() * kAreas * state.range(0));
}

void ReadEveryListing(benchmark::State& state) {
  const Board& b = board(static_cast<int>(state.range(0)));
  for (auto _ : state) {
    const std::vector<orv::AllFilesArea> areas = read_areas(b);
    benchmark::DoNotOptimize(areas.data());
  }
  state.SetItemsProcessed(state.iterations() * kAreas * state.range(0));
}

void ReadAndWrite(benchmark::State& state) {
  const Board& b = board(static_cast<int>(state.range(0)));
  const orv::ColourSet colours{"\x1b[36;40m", "\x1b[1;33;40m", "\x1b[34;40m", "\x1b[1;31;40m",
                               "\x1b[33;40m", "\x1b[1;37;40m", "\x1b[32;40m"};
  const orv::AllFilesBytes bytes = orv::all_files_bytes(read_areas(b), options(), colours);
  for (auto _ : state) {
    const std::vector<orv::AllFilesArea> areas = read_areas(b);
    benchmark::DoNotOptimize(areas.data());
    dos::ChangeSet change;
    if (!dos::replace_file_bytes(b.root + "/DD/COPY.BBS", bytes.plain) ||
        !dos::replace_file_bytes(b.root + "/DD/COPY.CBS", bytes.colour) || !change.commit().ok())
      state.SkipWithError("the bytes were not written");
  }
  state.SetItemsProcessed(state.iterations() * kAreas * state.range(0));
}

BENCHMARK(AllFilesList)->Arg(200)->Arg(2000)->Unit(benchmark::kMillisecond);
BENCHMARK(AllFilesHtml)->Arg(200)->Arg(2000)->Unit(benchmark::kMillisecond);
BENCHMARK(ReadEveryListing)->Arg(200)->Arg(2000)->Unit(benchmark::kMillisecond);
BENCHMARK(ReadAndWrite)->Arg(200)->Arg(2000)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
