// The user list over a USER.CTL of 50,000 records, each beside its baselines in the same run:
//   ReadFileOnce      the file read once in the search's block size (the floor);
//   ReadUserList      the file read into the list, as Users, List opens it;
//   SortUserList/<c>  the list sorted by column c (0 number ... 6 flags), the names, towns,
//                     dates and counts in no order; aim: at most 3x ReadUserList;
//   FilterInactive    the filter of callers inactive for a year over the whole list.
// The file lives in a temporary directory made once for the run (warm in the page cache).
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "dos/host_date.h"
#include "user/user_file.h"
#include "user/user_list.h"
#include "user_ctl_fixture.h"

namespace {

constexpr int kRecords = 50000;

// Random callers: names that share long beginnings, towns, dates, counts and flags.
std::string user_ctl_bytes() {
  std::mt19937 random(28);
  std::string bytes(static_cast<size_t>(kRecords) * orv::kUserRecordSize, '\0');
  for (int n = 0; n < kRecords; ++n) {
    unsigned char* r = reinterpret_cast<unsigned char*>(&bytes[size_t(n) * orv::kUserRecordSize]);
    // Names that share long beginnings, as real boards' do.
    const std::string name = "Caller " + std::to_string(random() % 100000) + " Surname";
    const std::string from = "Town " + std::to_string(random() % 500) + ", Country";
    char date[16];
    std::snprintf(date, sizeof date, "%02u-%02u-%02u", unsigned(random() % 12 + 1),
                  unsigned(random() % 28 + 1), unsigned(random() % 100));
    std::memcpy(r + 1, name.data(), name.size());
    std::memcpy(r + 47, date, 8);
    const unsigned times = random() % 30000;
    r[66] = static_cast<unsigned char>(times);
    r[67] = static_cast<unsigned char>(times >> 8);
    r[0] = random() % 10 == 0;
    r[68] = random() % 20 == 0;
    std::memcpy(r + 71, from.data(), from.size());
    r[134] = static_cast<unsigned char>('A' + random() % 26);
  }
  return bytes;
}

using UserFile = UserCtlFile;

const UserFile& user_file() {
  static UserFile f(user_ctl_bytes());
  return f;
}

orv::UserList read_list(benchmark::State& state) {
  auto records = orv::read_user_records(user_file().dos_path);
  if (!records || records->size() != kRecords - 1) {
    state.SkipWithError("the file was not read");
    return orv::UserList({});
  }
  return orv::UserList::of_records(*records);
}

void ReadFileOnce(benchmark::State& state) { read_user_ctl_once(state, user_file()); }
BENCHMARK(ReadFileOnce)->Unit(benchmark::kMillisecond);

void ReadUserList(benchmark::State& state) {
  for (auto _ : state) {
    orv::UserList l = read_list(state);
    benchmark::DoNotOptimize(l.size());
  }
}
BENCHMARK(ReadUserList)->Unit(benchmark::kMillisecond);

void SortUserList(benchmark::State& state) {
  const auto column = static_cast<orv::UserColumn>(state.range(0));
  orv::UserList l = read_list(state);
  bool descending = false;
  for (auto _ : state) {
    // Each pass the other way, so that no pass starts from the order it makes.
    l.sort(column, descending);
    descending = !descending;
    benchmark::DoNotOptimize(l.row(0).number);
  }
}
BENCHMARK(SortUserList)->DenseRange(0, orv::kUserColumns - 1)->Unit(benchmark::kMillisecond);

void FilterInactive(benchmark::State& state) {
  orv::UserList l = read_list(state);
  orv::UserFilter f;
  f.inactive_days = 365;
  f.today = *dos::date_days("01-03-27");
  for (auto _ : state) {
    l.filter(f);
    benchmark::DoNotOptimize(l.size());
  }
}
BENCHMARK(FilterInactive)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
