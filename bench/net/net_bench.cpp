// Echomail table benchmarks, each beside its baseline in the same run:
//   RemoveFromSection   file_update mode 2 of one echo from a MESSAGE DISTRIBUTION section
//                       of 5,000 echoes (a file of about 10,000 lines), against
//                       CopyThroughReplacement (the same file copied through safe
//                       replacement);
//   EchoListReadSortMark the echo list of 5,000 echoes read, sorted and marked against a
//                       distribution section of 5,000 lines, against ReadBothFiles (the
//                       two files read and split into lines).
// The files live in a temporary directory made once for the run.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "dos/fileops.h"
#include "dos/replace.h"
#include "net/echo_list.h"
#include "net/section_file.h"
#include "net/text_lines.h"

namespace {

constexpr int kEchoes = 5000;

std::string ref(int i) {
  char buf[8];
  std::snprintf(buf, sizeof buf, "E%02d/%03d", i / 1000, i % 1000);
  return buf;
}

struct Tables {
  std::string dir, distrib, echolist, copy;
  std::string distrib_bytes;
  Tables() {
    std::string tmpl = (std::filesystem::temp_directory_path() / "orvbenchXXXXXX").string();
    if (!mkdtemp(tmpl.data())) std::abort();
    dir = tmpl;
    distrib = dir + "/DISTRIB.BBS";
    echolist = dir + "/ECHOLIST.BBS";
    copy = dir + "/COPY.BBS";
    // 5,000 comment lines about the echoes, then the section of 5,000 echoes.
    std::string d;
    for (int i = 0; i < kEchoes; ++i)
      d += "; " + ref(i) + " kept for the bench, stored in C:\\ECHO\r\n";
    d += "MESSAGE DISTRIBUTION\r\n";
    for (int i = 0; i < kEchoes; ++i)
      d += "   " + ref(i) + ",7  -> C:\\ECHO\\E" + ref(i).substr(1, 2) + ref(i).substr(4) +
           " , ECHO_NUMBER_" + std::to_string(i) + "\r\n";
    d += "END\r\n";
    distrib_bytes = d;
    std::ofstream(distrib, std::ios::binary) << d;
    std::ofstream(copy, std::ios::binary) << d;
    // The echo list in reverse order.
    std::string e = "Echo list of the bench\r\n";
    for (int i = kEchoes - 1; i >= 0; --i) {
      std::string desc = "BENCH ECHO NUMBER " + std::to_string(i);
      desc.resize(29, ' ');
      e += ref(i) + "  " + desc + " 250/401 DAILY\r\n";
    }
    std::ofstream(echolist, std::ios::binary) << e;
  }
  ~Tables() {
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
  }
};

const Tables& tables() {
  static Tables t;
  return t;
}

void CopyThroughReplacement(benchmark::State& state) {
  const Tables& t = tables();
  for (auto _ : state) {
    dos::ReplaceResult r = dos::replace_from_file(t.copy, t.distrib);
    if (!r) state.SkipWithError(r.error().c_str());
  }
}

void RemoveFromSection(benchmark::State& state) {
  const Tables& t = tables();
  int i = 0;
  for (auto _ : state) {
    orv::UpdateResult r = orv::file_update(t.distrib, orv::UpdateMode::Remove,
                                           orv::kDistributionSection, ref(i % kEchoes));
    if (!r.ok() || !r.match) state.SkipWithError("nothing removed");
    // Put the echo back, flushed to the disk as the removal's file was, so that the next
    // removal's flush has no one else's data to write.
    state.PauseTiming();
    if (!dos::replace_file_bytes(t.distrib, t.distrib_bytes)) state.SkipWithError("restore");
    state.ResumeTiming();
    i += 977;
  }
}

void ReadBothFiles(benchmark::State& state) {
  const Tables& t = tables();
  for (auto _ : state) {
    std::string a, b;
    if (!dos::read_all(t.echolist, a) || !dos::read_all(t.distrib, b)) state.SkipWithError("read");
    benchmark::DoNotOptimize(orv::split_text_lines(a).size() + orv::split_text_lines(b).size());
  }
}

void EchoListReadSortMark(benchmark::State& state) {
  const Tables& t = tables();
  for (auto _ : state) {
    std::string bytes;
    if (!dos::read_all(t.echolist, bytes)) state.SkipWithError("read");
    orv::EchoList list = orv::parse_echolist(bytes);
    std::string dist;
    if (!dos::read_all(t.distrib, dist)) state.SkipWithError("read");
    orv::mark_echoes(list, orv::section_lines(dist, orv::kDistributionSection));
    if (list.items.size() != kEchoes + 1 || !list.marked(0)) state.SkipWithError("list");
    benchmark::DoNotOptimize(list.items.data());
  }
}

}  // namespace

BENCHMARK(CopyThroughReplacement)->Unit(benchmark::kMillisecond);
BENCHMARK(RemoveFromSection)->Unit(benchmark::kMillisecond);
BENCHMARK(ReadBothFiles)->Unit(benchmark::kMillisecond);
BENCHMARK(EchoListReadSortMark)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
