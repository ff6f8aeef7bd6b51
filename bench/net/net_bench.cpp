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
//                       starts with the same writes still being flushed. The delete then
//                       tidies GCONSOL.CTL (two records for each echo), as the command does,
//                       and its baseline copies that file through safe replacement too;
//   AddEchoJournal      the add with the board's journal (ORV.JNL written, flushed and
//                       removed), against AddEchoOneByOne (the same three table updates
//                       made one by one, each its own safe replacement, without a journal);
//                       AddEcho itself stages its tables as one change on a board without a
//                       board lock, so without the journal file;
//   TidyGconsol/N        Tidy GCONSOL of N records (four nodes for each of N/4 distributed
//                       echoes, one in ten records dropped), against ReadThreeAndCopy/N
//                       (GCONSOL.CTL and the two section files read, the tidied records
//                       written through safe replacement).
// The files live in a temporary directory made once for the run and removed at its end.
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
#include "dos/board_lock.h"
#include "dos/change_set.h"
#include "dos/fileops.h"
#include "dos/path.h"
#include "dos/replace.h"
#include "dos/textfile.h"
#include "main/command_report.h"
#include "main/paths.h"
#include "main/settings.h"
#include "net/echo_list.h"
#include "net/echo_tables.h"
#include "net/gconsol.h"
#include "net/gconsol_commands.h"
#include "net/section_file.h"
#include "net/table_lines.h"

namespace {

constexpr int kEchoes = 5000;

std::string ref(int i) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "E%02d/%03d", i / 1000, i % 1000);
  return buf;
}

struct Tables {
  BenchDir tmp;
  std::string dir = tmp.path(), distrib, echolist, copy;
  std::string distrib_bytes;
  Tables() {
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
    benchmark::DoNotOptimize(dos::split_text_lines(a).size() + dos::split_text_lines(b).size());
  }
}

void ReadBothFilesAsLines(benchmark::State& state) {
  const Tables& t = tables();
  for (auto _ : state) {
    std::string a, b;
    if (!dos::read_all(t.echolist, a) || !dos::read_all(t.distrib, b)) state.SkipWithError("read");
    std::vector<std::string> lines;
    for (const std::string* bytes : {&a, &b})
      for (const dos::TextLine& l : dos::split_text_lines(*bytes)) lines.emplace_back(l.text);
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

// A report that shows nothing, as a batch run's shows nothing per record.
class QuietReport : public orv::CommandReport {
 public:
  void begin(std::string_view, const std::string&, const std::string&) override {}
  void note(std::string_view) override {}
  bool shows_notes() const override { return false; }

 protected:
  void show_end(const orv::ItemResult&) override {}
};

// GCONSOL.CTL of `records` for the echoes ref(0) .. ref(echoes - 1), `per_echo` nodes each;
// with `dropped`, every tenth record holds 9999.
std::string gconsol_of(int echoes, int per_echo, bool dropped) {
  std::vector<orv::GconsolRecord> recs;
  for (int i = 0; i < echoes; ++i)
    for (int n = 0; n < per_echo; ++n) {
      const uint16_t value = dropped && recs.size() % 10 == 9 ? 9999 : 4593;
      recs.push_back({250, static_cast<uint16_t>(401 + n), static_cast<uint16_t>(i / 1000),
                      static_cast<uint16_t>(i % 1000), value});
    }
  return orv::gconsol_bytes(recs);
}

// The program's settings for a board at `dir`: its section files there by name, GCONSOL.CTL
// under drive M (`dir`/M).
void use_board(const std::string& dir) {
  dos::init_drives("M=" + dir + "/M", dir);
  orv::settings().MailDrive = "M";
  orv::settings().Consol = "CONSOL.BBS";
  orv::settings().Distrib = "DISTRIB.BBS";
  orv::host_paths().GTPath = dir;
  orv::host_paths().CbsBbs = dir;
}

// Tables of 5,000 echoes fed by two hubs, and GTMDIR.BBS with an area for each, and
// GCONSOL.CTL with two records for each echo.
struct Board {
  orv::EchoTablePaths at;
  std::string routing, distrib, gtmdir, gconsol;  // the starting bytes
  std::string dir, copy_dir, gconsol_path;
  Board() {
    dir = tables().dir + "/BOARD";
    copy_dir = tables().dir + "/COPIES";
    gconsol_path = dir + "/M/MAILOUT/GCONSOL.CTL";
    std::filesystem::create_directories(dir + "/M/MAILOUT");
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
    gconsol = gconsol_of(kEchoes, 2, false);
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
    // GCONSOL.CTL less echo 0's records, as the tidy after its removal leaves it.
    std::ofstream(copy_dir + "/GCONSOL.CTL", std::ios::binary)
        << gconsol.substr(2 * orv::kGconsolRecordSize);
  }
  // The four rewritten files back as they were, flushed (see RemoveFromSection).
  bool reset() const {
    return dos::replace_file_bytes(at.routing, routing).ok() &&
           dos::replace_file_bytes(at.distrib, distrib).ok() &&
           dos::replace_file_bytes(at.gtmdir, gtmdir).ok() &&
           dos::replace_file_bytes(gconsol_path, gconsol).ok();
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
    if (!dos::replace_from_file(b.gconsol_path, b.copy_dir + "/GCONSOL.CTL").changed())
      state.SkipWithError("copy");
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

// The add with the board's journal (ORV.JNL beside the board lock: the change's list
// written and flushed, the present versions kept as links, the journal removed), against
// AddEchoOneByOne: the same three table updates made one by one, each a safe replacement
// of its own, as the add was made before its tables became one change.
void AddEchoJournal(benchmark::State& state) {
  const Board& b = board();
  orv::NewEcho e{"E99/999", "250/401", "7",   "",   "C:\\ECHO\\E99999", "Bench echo", "BENCH_ECHO",
                 "",        "10",      false, false};
  auto quiet = [](std::string_view) {};
  dos::board_lock_config().file = b.dir + "/ORV.LCK";
  for (auto _ : state) {
    orv::HubPlace place = orv::hub_place(b.at, e.hub);
    if (!orv::add_refusals(b.at, e, place, true).empty()) state.SkipWithError("refused");
    orv::TablesOutcome o = orv::add_echo_entries(b.at, e, place, true, quiet);
    if (o.updated.size() != 3 || dos::journal_pending()) state.SkipWithError("not added");
    state.PauseTiming();
    if (!b.reset()) state.SkipWithError("reset");
    state.ResumeTiming();
  }
  dos::board_lock_config().file.clear();
}

void AddEchoOneByOne(benchmark::State& state) {
  const Board& b = board();
  const orv::NewEcho e{"E99/999",    "250/401",    "7", "",   "C:\\ECHO\\E99999",
                       "Bench echo", "BENCH_ECHO", "",  "10", false,
                       false};
  using orv::UpdateMode;
  for (auto _ : state) {
    orv::HubPlace place = orv::hub_place(b.at, e.hub);
    if (!orv::add_refusals(b.at, e, place, true).empty()) state.SkipWithError("refused");
    const bool added =
        orv::file_update(b.at.routing, UpdateMode::Add, orv::kRoutingSection,
                         orv::routing_line(e.ref, e.hub))
            .ok() &&
        orv::file_update(
            b.at.distrib, UpdateMode::Add, orv::kDistributionSection,
            orv::distribution_line(e.ref, orv::bag_field(e.bag), e.dir, e.dist_txt, e.password))
            .ok() &&
        orv::file_update(b.at.gtmdir, UpdateMode::Add, std::nullopt,
                         orv::gtmdir_line(e.acc_lvl, e.dir, e.mdir_txt))
            .ok() &&
        orv::file_update(b.at.consol, UpdateMode::Find, orv::kConsolidationSection, e.hub).match;
    if (!added) state.SkipWithError("not added");
    state.PauseTiming();
    if (!b.reset()) state.SkipWithError("reset");
    state.ResumeTiming();
  }
}

void DeleteEcho(benchmark::State& state) {
  const Board& b = board();
  use_board(b.dir);
  auto quiet = [](std::string_view) {};
  int i = 0;
  for (auto _ : state) {
    orv::EchoRemoval r = orv::remove_echo_entries(b.at, ref(i % kEchoes), quiet);
    if (r.updated.size() != 3 || r.hub_dropped) state.SkipWithError("not removed");
    QuietReport report;
    if (!orv::tidy_gconsol_with(report).changed) state.SkipWithError("not tidied");
    state.PauseTiming();
    if (!b.reset()) state.SkipWithError("reset");
    state.ResumeTiming();
    i += 977;
  }
}

// A board of `records` GCONSOL records (see TidyGconsol), one directory for each size.
struct TidyBoard {
  std::string dir, gconsol_path, consol, distrib, gconsol, tidied;
  explicit TidyBoard(int records) {
    dir = tables().dir + "/TIDY" + std::to_string(records);
    gconsol_path = dir + "/M/MAILOUT/GCONSOL.CTL";
    consol = dir + "/CONSOL.BBS";
    distrib = dir + "/DISTRIB.BBS";
    std::filesystem::create_directories(dir + "/M/MAILOUT");
    const int echoes = records / 4;
    std::string d = "MESSAGE DISTRIBUTION\r\n";
    for (int i = 0; i < echoes; ++i) {
      const std::string r = ref(i);
      d += orv::distribution_line(r, ",7 ", "C:\\ECHO\\E" + r.substr(1, 2) + r.substr(4),
                                  "ECHO_" + std::to_string(i), "") +
           "\r\n";
    }
    d += "END\r\n";
    std::ofstream(distrib, std::ios::binary) << d;
    std::ofstream(consol, std::ios::binary) << "BAG CONSOLIDATION\r\n    250/401,ZQ\r\n"
                                               "    250/402,ZQ\r\n    250/403,ZQ\r\n"
                                               "    250/404,ZQ\r\nEND\r\n";
    gconsol = gconsol_of(echoes, 4, true);
    tidied = orv::gconsol_bytes([&] {
      std::vector<orv::GconsolRecord> kept;
      for (const orv::GconsolRecord& r : orv::parse_gconsol(gconsol))
        if (r.value != 9999) kept.push_back(r);
      return kept;
    }());
    reset();
  }
  bool reset() const { return dos::replace_file_bytes(gconsol_path, gconsol).ok(); }
};

const TidyBoard& tidy_board(int records) {
  static std::map<int, std::unique_ptr<TidyBoard>> boards;
  std::unique_ptr<TidyBoard>& b = boards[records];
  if (!b) b = std::make_unique<TidyBoard>(records);
  return *b;
}

void ReadThreeAndCopy(benchmark::State& state) {
  const TidyBoard& b = tidy_board(static_cast<int>(state.range(0)));
  for (auto _ : state) {
    std::string g, c, d;
    if (!dos::read_all(b.gconsol_path, g) || !dos::read_all(b.consol, c) ||
        !dos::read_all(b.distrib, d))
      state.SkipWithError("read");
    benchmark::DoNotOptimize(dos::split_text_lines(c).size() + dos::split_text_lines(d).size());
    if (!dos::replace_file_bytes(b.gconsol_path, b.tidied).changed()) state.SkipWithError("copy");
    state.PauseTiming();
    if (!b.reset()) state.SkipWithError("reset");
    state.ResumeTiming();
  }
}

void TidyGconsol(benchmark::State& state) {
  const TidyBoard& b = tidy_board(static_cast<int>(state.range(0)));
  use_board(b.dir);
  for (auto _ : state) {
    QuietReport report;
    orv::ItemResult r = orv::tidy_gconsol_with(report);
    if (!r.changed) state.SkipWithError(r.error.empty() ? "nothing dropped" : r.error.c_str());
    state.PauseTiming();
    if (!b.reset()) state.SkipWithError("reset");
    state.ResumeTiming();
  }
}

}  // namespace

BENCHMARK(ReadThreeAndCopy)->Arg(2000)->Arg(20000)->Arg(200000)->Unit(benchmark::kMillisecond);
BENCHMARK(TidyGconsol)->Arg(2000)->Arg(20000)->Arg(200000)->Unit(benchmark::kMillisecond);
BENCHMARK(ThreeReplacements)->Unit(benchmark::kMillisecond);
BENCHMARK(AddEcho)->Unit(benchmark::kMillisecond);
BENCHMARK(AddEchoOneByOne)->Unit(benchmark::kMillisecond);
BENCHMARK(AddEchoJournal)->Unit(benchmark::kMillisecond);
BENCHMARK(DeleteEcho)->Unit(benchmark::kMillisecond);
BENCHMARK(CopyThroughReplacement)->Unit(benchmark::kMillisecond);
BENCHMARK(RemoveFromSection)->Unit(benchmark::kMillisecond);
BENCHMARK(ReadBothFiles)->Unit(benchmark::kMillisecond);
BENCHMARK(ReadBothFilesAsLines)->Unit(benchmark::kMillisecond);
BENCHMARK(EchoListReadSortMark)->Unit(benchmark::kMillisecond);
BENCHMARK(EchoListAndPickerLines)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
