// The board check against its baseline in the same run:
//   CheckBoard/N    check_board on a board of 50 file areas of N files each (FILES.BBS of N
//                   entries, FILES.CBS in step), 5,000 echoes fed by ten hubs, each with its
//                   GTMDIR.BBS line and a message area of two messages, GCONSOL.CTL of two
//                   records for each echo and USER.CTL of 1,000 callers; a board with no
//                   finding, so every table is read to its end;
//   ReadEveryTable/N every file the check reads read once, and every directory it lists
//                   listed once (the areas' files, the message texts): the cost of looking
//                   at the board at all. The aim is at most twice the baseline.
// The board lives in a temporary directory made once for each size, removed at the end.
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
#include "check/board_check.h"
#include "dos/fileops.h"
#include "dos/find.h"
#include "dos/path.h"

namespace {

namespace fs = std::filesystem;

constexpr int kAreas = 50, kEchoes = 5000, kHubs = 10, kUsers = 1000;

void put(const fs::path& p, const std::string& bytes) {
  std::ofstream(p, std::ios::binary) << bytes;
}

std::string le16(unsigned v) { return {char(v & 0xFF), char(v >> 8 & 0xFF)}; }

std::string fmt(const char* f, int a, int b = 0) {
  char buf[128];
  std::snprintf(buf, sizeof buf, f, a, b);
  return buf;
}

struct Board {
  BenchDir tmp;
  fs::path root{tmp.path()};
  orv::check::BoardPlaces at;
  std::vector<std::string> files, dirs;  // what the baseline reads and lists

  explicit Board(int files_per_area) {
    const fs::path gt = root / "GT";
    fs::create_directories(gt);
    auto host = [&](const char* name) { return (gt / name).string(); };
    std::string gtdir;
    for (int a = 0; a < kAreas; ++a) {
      const fs::path dir = root / "FILES" / fmt("AREA%02d", a);
      fs::create_directories(dir);
      std::string listing = "  Area " + std::to_string(a) + "\r\n\r\n";
      for (int f = 0; f < files_per_area; ++f) {
        const std::string name = fmt("F%02d%05d.ZIP", a, f);
        put(dir / name, "");
        listing += name + "         0  01-01-95  01-01-95  A file of the area\r\n";
      }
      put(dir / "FILES.BBS", listing);
      put(dir / "FILES.CBS", "colour copy, newer than its listing\r\n");
      gtdir += "10 " + dir.string() + " Area " + std::to_string(a) + "\r\n";
      files.push_back((dir / "FILES.BBS").string());
      files.push_back((dir / "FILES.CBS").string());
      dirs.push_back(dir.string());
    }
    put(gt / "GTDIR.BBS", gtdir);

    std::string routing = "ROUTING INSTRUCTIONS\r\n", distrib = "MESSAGE DISTRIBUTION\r\n";
    std::string gtmdir, gconsol, nodes = "INBOUND NODES\r\n", consol = "BAG CONSOLIDATION\r\n";
    for (int h = 0; h < kHubs; ++h) {
      nodes += fmt("    250/%03d\r\n", 400 + h);
      consol += fmt("    250/%03d,ZQ\r\n", 400 + h);
    }
    std::string record(128, '\0');
    for (int e = 0; e < kEchoes; ++e) {
      const std::string ref = fmt("E%02d/%03d", 10 + e / 1000, e % 1000);
      const fs::path dir = root / "ECHO" / fmt("E%05d", e);
      fs::create_directories(dir / "GTMSGS");
      std::string ctl;
      for (int m = 1; m <= 2; ++m) {
        record.replace(1, 2, le16(unsigned(m)));
        ctl += record;
        put(dir / "GTMSGS" / fmt("%05d.MSG", m), "A message\r\n");
      }
      put(dir / "MESSAGE.CTL", ctl);
      routing += "   ACCEPT     " + ref + fmt(" -> 250/%03d\r\n", 400 + e % kHubs);
      distrib += "   " + ref + ",7  -> " + dir.string() + " , ECHO_" + std::to_string(e) + "\r\n";
      gtmdir += "10 ^" + dir.string() + " Echo " + std::to_string(e) + "\r\n";
      for (int h = 0; h < 2; ++h)
        gconsol += le16(250) + le16(unsigned(400 + (e + h) % kHubs)) +
                   le16(unsigned(10 + e / 1000)) + le16(unsigned(e % 1000)) + le16(4593);
      files.push_back((dir / "MESSAGE.CTL").string());
      dirs.push_back((dir / "GTMSGS").string());
    }
    put(gt / "ROUTING.BBS", routing + "END\r\n");
    put(gt / "DISTRIB.BBS", distrib + "END\r\n");
    put(gt / "INBOUND.BBS", nodes + "END\r\n");
    put(gt / "OUTBOUND.BBS", "OUTBOUND NODES\r\nEND\r\n");
    put(gt / "WINDOWS.BBS", "CALL WINDOWS\r\nEND\r\n");
    put(gt / "CONSOL.BBS", consol + "END\r\n");
    put(gt / "GTMDIR.BBS", gtmdir);
    put(gt / "GCONSOL.CTL", gconsol);
    std::string users(176, '\0');
    for (int u = 1; u < kUsers; ++u) {
      std::string r(176, '\0');
      const std::string name = "Caller " + std::to_string(u);
      r.replace(1, name.size(), name);
      users += r;
    }
    put(gt / "USER.CTL", users);
    put(gt / "ORV.CNF", "RRS=ROUTING.BBS\r\nRDS=DISTRIB.BBS\r\n");

    at.GTPath = at.CbsBbs = gt.string();
    at.Rpath = host("ROUTING.BBS");
    at.Dpath = host("DISTRIB.BBS");
    at.Ipath = host("INBOUND.BBS");
    at.Opath = host("OUTBOUND.BBS");
    at.Wpath = host("WINDOWS.BBS");
    at.Cpath = host("CONSOL.BBS");
    at.Mpath = host("GTMDIR.BBS");
    at.gtdir = host("GTDIR.BBS");
    at.gconsol = host("GCONSOL.CTL");
    at.user_ctl = host("USER.CTL");
    at.orv_cnf = host("ORV.CNF");
    at.gmgq = host("GMGQ.ORV");
    at.known_keys = {"RRS", "RDS"};
    at.now = std::time(nullptr);
    for (const char* t :
         {"GTDIR.BBS", "ROUTING.BBS", "DISTRIB.BBS", "INBOUND.BBS", "OUTBOUND.BBS", "WINDOWS.BBS",
          "CONSOL.BBS", "GTMDIR.BBS", "GCONSOL.CTL", "USER.CTL", "ORV.CNF"})
      files.push_back(host(t));
    // The colour copies are newer than their listings.
    const auto later = fs::file_time_type::clock::now() + std::chrono::seconds(10);
    for (int a = 0; a < kAreas; ++a)
      fs::last_write_time(root / "FILES" / fmt("AREA%02d", a) / "FILES.CBS", later);
  }
};

Board& board(int files_per_area) {
  static std::map<int, std::unique_ptr<Board>> boards;
  auto& b = boards[files_per_area];
  if (!b) b = std::make_unique<Board>(files_per_area);
  return *b;
}

void CheckBoard(benchmark::State& state) {
  Board& b = board(static_cast<int>(state.range(0)));
  size_t findings = 0;
  for (auto _ : state) {
    std::vector<orv::check::Finding> f = orv::check::check_board(b.at);
    findings = f.size();
    benchmark::DoNotOptimize(f.data());
  }
  if (findings != 0) state.SkipWithError("the benchmark board is not clean");
}

void ReadEveryTable(benchmark::State& state) {
  Board& b = board(static_cast<int>(state.range(0)));
  for (auto _ : state) {
    size_t bytes = 0;
    std::string content;
    for (const std::string& f : b.files) {
      if (!dos::read_all(f, content)) state.SkipWithError("a table cannot be read");
      bytes += content.size();
    }
    for (const std::string& d : b.dirs)
      bytes += dos::find_files(dos::join(d, "*.*")).entries.size();
    benchmark::DoNotOptimize(bytes);
  }
}

}  // namespace

BENCHMARK(ReadEveryTable)->Arg(200)->Arg(2000)->Unit(benchmark::kMillisecond);
BENCHMARK(CheckBoard)->Arg(200)->Arg(2000)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
