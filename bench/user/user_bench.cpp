// User-file benchmarks, each beside its baseline in the same run:
//   FindUserLastRecord    the name search from record 1 up to the last record the file
//                         holds (as the user scan counts them), for the name in the last of
//                         50,000 records, against ReadFileOnce (the same file read once, in
//                         the search's block size);
//   FindUserRecordByRecord the same search with one open, seek, read and close per record,
//                         for comparison.
// The file lives in a temporary directory made once for the run (warm in the page cache) and
// removed at its end.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "dos/ascii.h"
#include "user/user_file.h"
#include "user_ctl_fixture.h"

namespace {

constexpr int kRecords = 50000;
constexpr int kLast = kRecords - 1;

// Names "Caller Number n", and "Last Caller" in the last record.
std::string user_ctl_bytes() {
  std::string bytes(static_cast<size_t>(kRecords) * orv::kUserRecordSize, '\0');
  for (int n = 0; n < kRecords; ++n) {
    std::string name = n == kLast ? "Last Caller" : "Caller Number " + std::to_string(n);
    std::memcpy(&bytes[static_cast<size_t>(n) * orv::kUserRecordSize + 1], name.data(),
                name.size());
  }
  return bytes;
}

using UserFile = UserCtlFile;

const UserFile& user_file() {
  static UserFile f(user_ctl_bytes());
  return f;
}

void FindUserLastRecord(benchmark::State& state) {
  const UserFile& f = user_file();
  int max_user = 0;
  if (!orv::count_users(f.dos_path, max_user).ok() || max_user != kLast)
    state.SkipWithError("the last record is not counted");
  for (auto _ : state) {
    int found = -1;
    orv::UserIo io = orv::find_user_record(f.dos_path, 1, max_user, "last caller", found);
    if (!io.ok() || found != kLast) state.SkipWithError("not found");
    benchmark::DoNotOptimize(found);
  }
  state.SetBytesProcessed(state.iterations() * kRecords * int64_t(orv::kUserRecordSize));
}
BENCHMARK(FindUserLastRecord)->Unit(benchmark::kMillisecond);

void ReadFileOnce(benchmark::State& state) {
  read_user_ctl_once(state, user_file());
  state.SetBytesProcessed(state.iterations() * kRecords * int64_t(orv::kUserRecordSize));
}
BENCHMARK(ReadFileOnce)->Unit(benchmark::kMillisecond);

void FindUserRecordByRecord(benchmark::State& state) {
  const UserFile& f = user_file();
  const std::string wanted = "LAST CALLER";
  for (auto _ : state) {
    int found = -1;
    orv::UserRecord r{};
    for (int n = 2; n <= kLast && found < 0; ++n) {
      if (!orv::read_record(r, n, f.dos_path).ok()) break;
      if (dos::ascii_upper(orv::record_name(r)).find(wanted) != std::string::npos) found = n;
    }
    if (found != kLast) state.SkipWithError("not found");
    benchmark::DoNotOptimize(found);
  }
}
BENCHMARK(FindUserRecordByRecord)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
