// Echomail table benchmarks, each beside its baseline in the same run:
//   RemoveFromSection   file_update mode 2 of one echo from a MESSAGE DISTRIBUTION section
//                       of 5,000 echoes (a file of about 10,000 lines), against
//                       CopyThroughReplacement (the same file less one echo copied
//                       through safe replacement, the whole file put back untimed);
//   EchoListReadSortMark the echo list of 5,000 echoes read, sorted and marked against a
//                       distribution section of 5,000 lines, against ReadBothFiles (the
//                       two files read and split into lines) and ReadBothFilesAsLines (the
//                       same with every line copied into a string of its own, as a list of
//                       lines holds them); EchoListAndPickerLines adds the lines the
//                       picker shows (a string for each echo) to the echo list;
//   AddEcho, DeleteEcho  an echo added to (removed from) tables of 5,000 echoes and a
//                       GTMDIR.BBS of 5,000 areas: routing, distribution and GTMDIR.BBS
//                       rewritten, the node tables looked up; against ThreeReplacements
//                       (those three files less one echo's line copied through safe
//                       replacement: changes, as the add's and delete's are). All three put
//                       the files back between iterations, untimed, so that each timed run
//                       starts with the same writes still being flushed.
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
#include "net/echo_tables.h"
#include "net/section_file.h"
#include "net/table_lines.h"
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
    const size_t first_echo = d.size();
    for (int i = 0; i < kEchoes; ++i)
      d += "   " + ref(i) + ",7  -> C:\\ECHO\\E" + ref(i).substr(1, 2) + ref(i).substr(4) +
           " , ECHO_NUMBER_" + std::to_string(i) + "\r\n";
    d += "END\r\n";
    distrib_bytes = d;
    std::ofstream(distrib, std::ios::binary) << d;
    // The copy is the file less its first echo, as a removal leaves it: a replacement that
    // changes the file, as the removal's does.
    std::ofstream(copy, std::ios::binary)
        << d.erase(first_echo, d.find('\n', first_echo) + 1 - first_echo);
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
    dos::ReplaceResult r = dos::replace_from_file(t.distrib, t.copy);
    if (!r || !r.changed()) state.SkipWithError(r ? "unchanged" : r.error().c_str());
    // The whole file back, as the removal's bench puts it back.
    state.PauseTiming();
    if (!dos::replace_file_bytes(t.distrib, t.distrib_bytes)) state.SkipWithError("restore");
    state.ResumeTiming();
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

void ReadBothFilesAsLines(benchmark::State& state) {
  const Tables& t = tables();
  for (auto _ : state) {
    std::string a, b;
    if (!dos::read_all(t.echolist, a) || !dos::read_all(t.distrib, b)) state.SkipWithError("read");
    std::vector<std::string> lines;
    for (const std::string* bytes : {&a, &b})
      for (const orv::TextLine& l : orv::split_text_lines(*bytes)) lines.emplace_back(l.text);
    benchmark::DoNotOptimize(lines.data());
  }
}

// The echo list of the two files, sorted and marked.
orv::EchoList read_sorted_marked(benchmark::State& state) {
  const Tables& t = tables();
  std::string bytes;
  if (!dos::read_all(t.echolist, bytes)) state.SkipWithError("read");
  orv::EchoList list = orv::parse_echolist(bytes);
  std::string dist;
  if (!dos::read_all(t.distrib, dist)) state.SkipWithError("read");
  orv::mark_echoes(list, orv::section_lines(dist, orv::kDistributionSection));
  if (list.size() != kEchoes || !list.marked(0)) state.SkipWithError("list");
  return list;
}

void EchoListReadSortMark(benchmark::State& state) {
  for (auto _ : state) {
    orv::EchoList list = read_sorted_marked(state);
    benchmark::DoNotOptimize(list.marks.data());
  }
}

// The same, and the lines the picker shows made from it (a string for each echo).
void EchoListAndPickerLines(benchmark::State& state) {
  for (auto _ : state) {
    std::vector<std::string> lines = read_sorted_marked(state).picker_lines();
    benchmark::DoNotOptimize(lines.data());
  }
}

// Tables of 5,000 echoes fed by two hubs, and GTMDIR.BBS with an area for each.
struct Board {
  orv::EchoTablePaths at;
  std::string routing, distrib, gtmdir;  // the starting bytes
  std::string copy_dir;
  Board() {
    const std::string dir = tables().dir + "/BOARD";
    copy_dir = tables().dir + "/COPIES";
    std::filesystem::create_directories(dir);
    std::filesystem::create_directories(copy_dir);
    auto path = [&](const char* n) { return dir + "/" + n; };
    at = {path("ROUTING.BBS"),
          path("DISTRIB.BBS"),
          path("CONSOL.BBS"),
          path("INBOUND.BBS"),
          path("OUTBOUND.BBS"),
          path("WINDOWS.BBS"),
          path("GTMDIR.BBS"),
          "",
          "Q"};
    routing = "ROUTING INSTRUCTIONS\r\n";
    distrib = "MESSAGE DISTRIBUTION\r\n";
    gtmdir = " Message areas\r\n";
    for (int i = 0; i < kEchoes; ++i) {
      const std::string r = ref(i), d = "C:\\ECHO\\E" + r.substr(1, 2) + r.substr(4);
      routing += orv::routing_line(r, i % 2 ? "250/401" : "250/402") + "\r\n";
      distrib += orv::distribution_line(r, ",7 ", d, "ECHO_" + std::to_string(i), "") + "\r\n";
      gtmdir += orv::gtmdir_line("10", d, "Echo number " + std::to_string(i)) + "\r\n";
    }
    routing += "END\r\n";
    distrib += "END\r\n";
    std::ofstream(at.consol, std::ios::binary)
        << "BAG CONSOLIDATION\r\n    250/401,ZQ\r\n    250/402,ZQ\r\nEND\r\n";
    std::ofstream(at.inbound, std::ios::binary) << "INBOUND NODES\r\n    250/402\r\nEND\r\n";
    std::ofstream(at.outbound, std::ios::binary) << "OUTBOUND NODES\r\n    250/401\r\nEND\r\n";
    std::ofstream(at.windows, std::ios::binary)
        << "CALL WINDOWS\r\n    250/403 0200 0400\r\nEND\r\n";
    reset();
    // The copies are the three files less echo 0's line, as its removal leaves them: each
    // replacement changes its file, as the add's and the delete's do.
    for (const std::string* bytes : {&routing, &distrib, &gtmdir}) {
      std::string less = *bytes;
      const size_t second = less.find('\n') + 1;
      less.erase(second, less.find('\n', second) + 1 - second);
      const std::string name = bytes == &routing   ? "ROUTING.BBS"
                               : bytes == &distrib ? "DISTRIB.BBS"
                                                   : "GTMDIR.BBS";
      std::ofstream(copy_dir + "/" + name, std::ios::binary) << less;
    }
  }
  // The three rewritten files back as they were, flushed (see RemoveFromSection).
  bool reset() const {
    return dos::replace_file_bytes(at.routing, routing).ok() &&
           dos::replace_file_bytes(at.distrib, distrib).ok() &&
           dos::replace_file_bytes(at.gtmdir, gtmdir).ok();
  }
};

const Board& board() {
  static Board b;
  return b;
}

void ThreeReplacements(benchmark::State& state) {
  const Board& b = board();
  for (auto _ : state) {
    for (const std::string* target : {&b.at.routing, &b.at.distrib, &b.at.gtmdir}) {
      std::string name = target->substr(target->rfind('/'));
      dos::ReplaceResult r = dos::replace_from_file(*target, b.copy_dir + name);
      if (!r || !r.changed()) state.SkipWithError("copy");
    }
    state.PauseTiming();
    if (!b.reset()) state.SkipWithError("reset");
    state.ResumeTiming();
  }
}

void AddEcho(benchmark::State& state) {
  const Board& b = board();
  orv::NewEcho e{"E99/999", "250/401", "7",   "",   "C:\\ECHO\\E99999", "Bench echo", "BENCH_ECHO",
                 "",        "10",      false, false};
  auto quiet = [](std::string_view) {};
  for (auto _ : state) {
    orv::HubPlace place = orv::hub_place(b.at, e.hub);
    if (!orv::add_refusals(b.at, e, place, true).empty()) state.SkipWithError("refused");
    orv::TablesOutcome o = orv::add_echo_entries(b.at, e, place, true, quiet);
    if (o.updated.size() != 3) state.SkipWithError("not added");
    state.PauseTiming();
    if (!b.reset()) state.SkipWithError("reset");
    state.ResumeTiming();
  }
}

void DeleteEcho(benchmark::State& state) {
  const Board& b = board();
  auto quiet = [](std::string_view) {};
  int i = 0;
  for (auto _ : state) {
    orv::EchoRemoval r = orv::remove_echo_entries(b.at, ref(i % kEchoes), quiet);
    if (r.updated.size() != 3 || r.hub_dropped) state.SkipWithError("not removed");
    state.PauseTiming();
    if (!b.reset()) state.SkipWithError("reset");
    state.ResumeTiming();
    i += 977;
  }
}

}  // namespace

BENCHMARK(ThreeReplacements)->Unit(benchmark::kMillisecond);
BENCHMARK(AddEcho)->Unit(benchmark::kMillisecond);
BENCHMARK(DeleteEcho)->Unit(benchmark::kMillisecond);
BENCHMARK(CopyThroughReplacement)->Unit(benchmark::kMillisecond);
BENCHMARK(RemoveFromSection)->Unit(benchmark::kMillisecond);
BENCHMARK(ReadBothFiles)->Unit(benchmark::kMillisecond);
BENCHMARK(ReadBothFilesAsLines)->Unit(benchmark::kMillisecond);
BENCHMARK(EchoListReadSortMark)->Unit(benchmark::kMillisecond);
BENCHMARK(EchoListAndPickerLines)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
