// Backup copies on a backup directory holding N copies in one directory (N/10 files of a
// board's directory, ten copies each), each beside its baseline in the same run:
//   ListBackups/N         the restore listing of every copy, against ListTree/N (the backup
//                         directory read and every entry's status taken, as ls -lR does);
//   ReplaceWithBackups/N  100 files of that board directory replaced through safe
//                         replacement, each keeping its copy (a new run each time: the
//                         backup directory is read anew), against ReplaceWithoutBackups/N
//                         (the same replacements with backups off).
// The trees live in a temporary directory made once for the run and removed at its end.
#include <benchmark/benchmark.h>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "bench_dir.h"
#include "dos/backup.h"
#include "dos/replace.h"

namespace {

namespace fs = std::filesystem;
constexpr int kReplaced = 100;

std::string file_name(int i) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "F%07d.BBS", i);
  return buf;
}

// The run's temporary directory, removed when the run ends.
const std::string& scratch() {
  static BenchDir s;
  return s.path();
}

struct Tree {
  std::string board, backup;
  dos::BackupPolicy policy;
  explicit Tree(int copies) {
    const std::string root = scratch() + "/T" + std::to_string(copies);
    board = root + "/board";
    backup = root + "/backup";
    fs::create_directories(board);
    const std::string mirror = backup + board;
    fs::create_directories(mirror);
    for (int f = 0; f < copies / 10; ++f) {
      std::ofstream(board + "/" + file_name(f)) << "file " << f << "\r\n";
      for (int c = 0; c < 10; ++c)
        std::ofstream(mirror + "/" + file_name(f) + "~20261224-0215" + std::to_string(10 + c))
            << "copy " << c << "\r\n";
    }
    policy = {true, backup, 10, ""};
  }
};

const Tree& tree(int copies) {
  static std::map<int, std::unique_ptr<Tree>> trees;
  std::unique_ptr<Tree>& t = trees[copies];
  if (!t) t = std::make_unique<Tree>(copies);
  return *t;
}

// Entries read and stat'ed below `dir`.
size_t list_tree(const std::string& dir) {
  size_t n = 0;
  DIR* d = ::opendir(dir.c_str());
  if (!d) return 0;
  while (const dirent* e = ::readdir(d)) {
    const std::string name = e->d_name;
    if (name == "." || name == "..") continue;
    struct stat st {};
    if (::fstatat(::dirfd(d), e->d_name, &st, AT_SYMLINK_NOFOLLOW) != 0) continue;
    ++n;
    if (S_ISDIR(st.st_mode)) n += list_tree(dir + "/" + name);
  }
  ::closedir(d);
  return n;
}

void ListTree(benchmark::State& state) {
  const Tree& t = tree(static_cast<int>(state.range(0)));
  for (auto _ : state)
    if (list_tree(t.backup) < static_cast<size_t>(state.range(0))) state.SkipWithError("listing");
}

void ListBackups(benchmark::State& state) {
  const Tree& t = tree(static_cast<int>(state.range(0)));
  for (auto _ : state)
    if (dos::list_backups(t.policy).size() != static_cast<size_t>(state.range(0)))
      state.SkipWithError("listing");
}

int rounds = 0;  // each replacement changes its file, whichever benchmark makes it

template <bool Backups>
void Replace(benchmark::State& state) {
  const Tree& t = tree(static_cast<int>(state.range(0)));
  int& round = rounds;
  for (auto _ : state) {
    // A new run: nothing known yet of the backup directory.
    dos::set_backup_policy(Backups ? t.policy : dos::BackupPolicy{});
    const std::string text = "round " + std::to_string(++round) + "\r\n";
    for (int f = 0; f < kReplaced; ++f)
      if (!dos::replace_file_bytes(t.board + "/" + file_name(f), text).changed())
        state.SkipWithError("not replaced");
  }
  dos::set_backup_policy({});
}

}  // namespace

BENCHMARK(ListTree)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(ListBackups)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK_TEMPLATE(Replace, false)
    ->Name("ReplaceWithoutBackups")
    ->Arg(1000)
    ->Arg(10000)
    ->Arg(100000)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_TEMPLATE(Replace, true)
    ->Name("ReplaceWithBackups")
    ->Arg(1000)
    ->Arg(10000)
    ->Arg(100000)
    ->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
