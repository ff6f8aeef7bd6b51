// What the batch tests share: a board of the host-tree builder made the program's board as
// its start-up would make it, and a batch command run in the test's process with what it
// printed on each stream.
#pragma once
#include <gtest/gtest.h>

#include <cstdio>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "app/batch.h"
#include "dos/path.h"
#include "genrl/config.h"
#include "hosttree.h"
#include "main/gtcnf.h"
#include "main/paths.h"
#include "main/settings.h"

namespace orvtest {

// What a batch command printed, and its exit status.
struct Printed {
  int status = -1;
  std::string out, err;
};

// Points the program at `b`: its drives, GT.CNF, ORV.CNF and the tables' paths.
inline void use_board(const hosttree::Board& b) {
  dos::init_drives(b.orvdrives, b.root.string());
  orv::host_paths() = orv::make_host_paths("C:\\GT", {}, orv::settings());
  orv::host_paths() =
      orv::make_host_paths("C:\\GT", *orv::read_gt_cnf(orv::host_paths().GT_cnf), {});
  ASSERT_TRUE(orv::read_settings(orv::config_file()));
  orv::getPaths();
}

// Runs the command line `words` (after "ORV") as the batch dispatcher does.
inline Printed run_batch(const std::vector<std::string>& words) {
  std::string error;
  std::optional<orv::BatchArgs> a = orv::parse_batch_args(words, error);
  EXPECT_TRUE(a) << error;
  if (!a) return {};
  std::FILE* out = std::tmpfile();
  std::FILE* err = std::tmpfile();
  Printed p;
  p.status = orv::run_batch_command(*a, out, err);
  for (auto [f, s] : {std::pair{out, &p.out}, std::pair{err, &p.err}}) {
    std::rewind(f);
    char buf[4096];
    for (size_t n; (n = std::fread(buf, 1, sizeof buf, f)) > 0;) s->append(buf, n);
    std::fclose(f);
  }
  return p;
}

}  // namespace orvtest
