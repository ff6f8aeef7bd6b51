// Runs a program without a shell, for the tmux harness: argument vector in, exit status and
// standard output back.
#pragma once
#include <string>
#include <utility>
#include <vector>

namespace e2e {

struct ProcessResult {
  int status = -1;  // the exit status; -1 when the program did not run or did not exit
  std::string out;  // its standard output
};

// Runs `argv` (argv[0] a path or a name along PATH) with standard input from /dev/null and
// standard error into `err_file` (truncated), or to /dev/null when it is empty, and waits for
// it. A program that leaves a daemon behind must close its standard output in the daemon, as
// the tmux server does.
ProcessResult run_program(const std::vector<std::string>& argv, const std::string& err_file = "");

// How else the program is run.
struct RunOptions {
  std::string err_file;  // where standard error goes (empty: /dev/null)
  std::string in_file;   // what standard input reads (empty: /dev/null)
  // The whole environment (NAME, value); the test's own is not passed on.
  std::vector<std::pair<std::string, std::string>> env;
  bool new_session = false;  // a session of its own: no controlling terminal, as under cron
};
ProcessResult run_program(const std::vector<std::string>& argv, const RunOptions& options);

}  // namespace e2e
