// The program runner of the tmux harness: fork, exec along PATH, read standard output to its
// end, wait.
#include "tmux/process.h"

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>

namespace e2e {

// Forwards with an empty `env`, so the program inherits the caller's environment apart from TMUX.
ProcessResult run_program(const std::vector<std::string>& argv, const std::string& err_file) {
  RunOptions o;
  o.err_file = err_file;
  return run_program(argv, o);
}

ProcessResult run_program(const std::vector<std::string>& argv, const RunOptions& options) {
  const std::string& err_file = options.err_file;
  // An empty `env` means inherit the environment, not run with none.
  const bool own_env = !options.env.empty();
  std::vector<std::string> env_strings;
  for (const auto& [name, value] : options.env) env_strings.push_back(name + "=" + value);
  std::vector<char*> envp;
  // The pointers lead into `env_strings`, so they are taken only once it has stopped growing.
  for (auto& e : env_strings) envp.push_back(e.data());
  envp.push_back(nullptr);
  ProcessResult result;
  if (argv.empty()) return result;
  int fds[2];
  if (::pipe(fds) != 0) return result;
  // The argument vector is built before the fork: the child only execs.
  std::vector<std::string> copy = argv;
  std::vector<char*> args;
  for (auto& a : copy) args.push_back(a.data());
  args.push_back(nullptr);
  const pid_t pid = ::fork();
  if (pid < 0) {
    ::close(fds[0]);
    ::close(fds[1]);
    return result;
  }
  // In the child, standard output becomes the pipe; both original pipe descriptors are then
  // closed.
  if (pid == 0) {
    ::dup2(fds[1], 1);
    ::close(fds[0]);
    ::close(fds[1]);
    const int err = err_file.empty() ? ::open("/dev/null", O_WRONLY)
                                     : ::open(err_file.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    if (err >= 0) ::dup2(err, 2);
    const int in =
        ::open(options.in_file.empty() ? "/dev/null" : options.in_file.c_str(), O_RDONLY);
    if (in >= 0) ::dup2(in, 0);
    if (options.new_session) ::setsid();
    // execve does not search PATH, so with an `env` given argv[0] must be a path; execvp below
    // does search.
    if (own_env) {
      ::execve(args[0], args.data(), envp.data());
      ::_exit(127);
    }
    ::unsetenv("TMUX");  // also when the tests themselves run inside tmux
    ::execvp(args[0], args.data());
    ::_exit(127);
  }
  ::close(fds[1]);
  char buf[4096];
  // Reading to the end comes before waitpid: a child with more output than the pipe holds would
  // otherwise block while the parent waited for it.
  for (ssize_t n; (n = ::read(fds[0], buf, sizeof buf)) != 0;) {
    if (n < 0) {
      if (errno == EINTR) continue;
      break;
    }
    result.out.append(buf, static_cast<size_t>(n));
  }
  ::close(fds[0]);
  int status = 0;
  while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
  }
  // `exit 3` gives 3, a failed exec gives 127, and death by a signal gives -1.
  result.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return result;
}

}  // namespace e2e
