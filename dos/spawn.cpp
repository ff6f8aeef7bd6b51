// Child programs: the DOS-style program search over the drive map, the mapping of
// COMMAND /C to the Linux interpreter, and fork/exec with the child's own working
// directory and redirections. Errors of the exec come back to the parent through a pipe.
#include "dos/spawn.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

#include "dos/ascii.h"
#include "dos/handles.h"
#include "dos/path.h"

namespace dos {
namespace {

bool is_blank(char c) { return c == ' ' || c == '\t'; }

bool is_regular(const std::string& path) {
  struct stat st {};
  return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

bool is_executable_file(const std::string& path) {
  return is_regular(path) && ::access(path.c_str(), X_OK) == 0;
}

// The directories of PATH as Linux paths. Entries are separated by ";" when there is one
// (a DOS-style PATH), else by ":". Relative entries are left out: they would search the
// current directory.
std::vector<std::string> path_dirs() {
  std::vector<std::string> out;
  const char* env = std::getenv("PATH");
  if (!env) return out;
  std::string_view path = env;
  bool dos_style = path.find(';') != std::string_view::npos ||
                   (path.size() >= 3 && path[1] == ':' && (path[2] == '\\' || path[2] == '/'));
  char sep = dos_style ? ';' : ':';
  size_t i = 0;
  while (i <= path.size()) {
    size_t j = path.find(sep, i);
    if (j == std::string_view::npos) j = path.size();
    std::string_view entry = path.substr(i, j - i);
    i = j + 1;
    bool absolute =
        !entry.empty() &&
        (entry[0] == '/' || entry[0] == '\\' ||
         (entry.size() >= 3 && entry[1] == ':' && (entry[2] == '\\' || entry[2] == '/')));
    if (!absolute) continue;
    if (auto d = resolve(entry)) out.push_back(*d);
  }
  return out;
}

// The file names a program word may stand for, in order of preference.
std::vector<std::string> candidates(const PathParts& p) {
  if (p.ext.empty()) return {p.name, p.name + ".COM", p.name + ".EXE"};
  if (iequal(p.ext, ".COM") || iequal(p.ext, ".EXE") || iequal(p.ext, ".BAT"))
    return {p.name + p.ext, p.name};
  return {p.name + p.ext};
}

std::optional<std::string> find_in(const std::string& dir, const std::vector<std::string>& names) {
  for (const std::string& n : names) {
    if (n.empty()) continue;
    auto entry = find_entry(dir, n);
    if (!entry) continue;
    std::string full = dir;
    if (full.back() != '/') full += '/';
    full += *entry;
    if (is_regular(full)) return full;
  }
  return std::nullopt;
}

std::string join(const std::vector<std::string>& words, size_t from) {
  std::string out;
  for (size_t i = from; i < words.size(); ++i) {
    if (i > from) out += ' ';
    out += words[i];
  }
  return out;
}

// What the child reports through the pipe when it could not start.
struct ChildError {
  int stage;  // 1: working directory, 2: redirection, 3: exec
  int err;
};

[[noreturn]] void child_fail(int fd, int stage, int err) {
  ChildError ce{stage, err};
  ssize_t ignored = ::write(fd, &ce, sizeof ce);
  (void)ignored;
  ::_exit(127);
}

SpawnResult::Status status_of_exec_errno(int e) {
  switch (e) {
    case ENOMEM:
    case E2BIG:
    case EAGAIN:
      return SpawnResult::Status::NoMemory;
    case EACCES:
    case ENOEXEC:
    case EISDIR:
    case EPERM:
    case ELIBBAD:
    case ENOENT:  // a script whose interpreter does not exist
    case ETXTBSY:
      return SpawnResult::Status::NotExecutable;
    default:
      return SpawnResult::Status::Failed;
  }
}

}  // namespace

std::vector<std::string> split_words(std::string_view line) {
  std::vector<std::string> words;
  size_t i = 0;
  while (i < line.size()) {
    while (i < line.size() && is_blank(line[i])) ++i;
    size_t j = i;
    while (j < line.size() && !is_blank(line[j])) ++j;
    if (j > i) words.emplace_back(line.substr(i, j - i));
    i = j;
  }
  return words;
}

std::string command_interpreter() {
  if (const char* c = std::getenv("COMSPEC"); c && *c) {
    if (auto p = resolve(c); p && is_executable_file(*p)) return *p;
  }
  if (const char* s = std::getenv("SHELL"); s && *s && is_executable_file(s)) return s;
  return "/bin/sh";
}

std::optional<std::string> find_program(const std::string& word) {
  if (word.empty()) return std::nullopt;
  if (is_interpreter_word(word)) return command_interpreter();
  PathParts p = split_path(word);
  std::vector<std::string> names = candidates(p);
  if (!p.drive.empty() || !p.dir.empty()) {
    auto dir = resolve(p.drive + p.dir);
    if (!dir) return std::nullopt;
    return find_in(*dir, names);
  }
  for (const std::string& dir : path_dirs())
    if (auto found = find_in(dir, names)) return found;
  return std::nullopt;
}

bool is_interpreter_word(std::string_view word) {
  PathParts p = split_path(word);
  return iequal(p.name, "COMMAND") && (p.ext.empty() || iequal(p.ext, ".COM"));
}

std::string child_dir(std::string_view path) {
  PathParts p = split_path(path);
  std::string dir = p.dir;
  if (!dir.empty()) dir.pop_back();
  return full_path(p.drive + dir);
}

SpawnResult spawn(const std::vector<std::string>& argv, const SpawnOptions& options) {
  using Status = SpawnResult::Status;
  SpawnResult result;
  if (argv.empty() || argv[0].empty()) {
    result.status = Status::NotFound;
    result.detail = "no program named";
    return result;
  }
  auto program = find_program(argv[0]);
  if (!program) {
    result.status = Status::NotFound;
    result.detail = argv[0] + ": not found";
    return result;
  }
  result.program = *program;
  if (!is_executable_file(*program)) {
    result.status = Status::NotExecutable;
    result.detail = *program + ": not an executable";
    return result;
  }

  std::vector<std::string> args{*program};
  if (is_interpreter_word(argv[0]) && argv.size() > 1 && iequal(argv[1], "/C")) {
    args.push_back("-c");
    args.push_back(join(argv, 2));
  } else {
    args.insert(args.end(), argv.begin() + 1, argv.end());
  }
  // A batch file without "#!" is run by the shell.
  std::vector<std::string> sh_args{"/bin/sh"};
  sh_args.insert(sh_args.end(), args.begin(), args.end());
  bool batch = iequal(split_path(*program).ext, ".BAT");

  std::string workdir;
  if (options.workdir) {
    auto w = resolve(*options.workdir);
    struct stat st {};
    if (!w || ::stat(w->c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) {
      result.status = Status::Failed;
      result.detail = "working directory " + full_path(*options.workdir) + " not found";
      return result;
    }
    workdir = *w;
  } else if (auto w = resolve(""); w && ::access(w->c_str(), X_OK) == 0) {
    workdir = *w;
  }

  UniqueFd null_fd, in_fd;
  if (options.null_stdout || options.null_stderr) {
    null_fd.reset(::open("/dev/null", O_WRONLY | O_CLOEXEC));
    if (null_fd.get() < 0) {
      result.status = Status::Failed;
      result.detail = std::string("/dev/null: ") + std::strerror(errno);
      return result;
    }
  }
  if (options.stdin_file) {
    in_fd.reset(::open(options.stdin_file->c_str(), O_RDONLY | O_CLOEXEC));
    if (in_fd.get() < 0) {
      result.status = Status::Failed;
      result.detail = *options.stdin_file + ": " + std::strerror(errno);
      return result;
    }
  }

  // Everything the child needs is prepared before the fork.
  auto c_argv = [](std::vector<std::string>& v) {
    std::vector<char*> out;
    for (std::string& s : v) out.push_back(s.data());
    out.push_back(nullptr);
    return out;
  };
  std::vector<char*> exec_argv = c_argv(args);
  std::vector<char*> sh_argv = c_argv(sh_args);

  int pipefd[2];
  if (::pipe2(pipefd, O_CLOEXEC) != 0) {
    result.status = errno == EMFILE || errno == ENFILE ? Status::Failed : Status::NoMemory;
    result.detail = std::string("pipe: ") + std::strerror(errno);
    return result;
  }
  UniqueFd rd(pipefd[0]), wr(pipefd[1]);

  // A parent that ignores SIGCHLD would have its children reaped by the kernel and could
  // not wait for the exit status.
  struct sigaction old_chld {};
  ::sigaction(SIGCHLD, nullptr, &old_chld);
  bool chld_ignored = old_chld.sa_handler == SIG_IGN;
  if (chld_ignored) {
    struct sigaction dfl {};
    dfl.sa_handler = SIG_DFL;
    ::sigaction(SIGCHLD, &dfl, nullptr);
  }
  struct RestoreChld {
    bool active;
    struct sigaction old;
    ~RestoreChld() {
      if (active) ::sigaction(SIGCHLD, &old, nullptr);
    }
  } restore_chld{chld_ignored, old_chld};

  if (options.before) options.before();
  pid_t pid = ::fork();
  if (pid == 0) {
    // The child: default signal handling (the program itself ignores some signals), its
    // directory, its standard handles, then the program.
    struct sigaction sa {};
    sa.sa_handler = SIG_DFL;
    for (int sig :
         {SIGINT, SIGQUIT, SIGTSTP, SIGTTIN, SIGTTOU, SIGPIPE, SIGHUP, SIGTERM, SIGCHLD, SIGWINCH})
      ::sigaction(sig, &sa, nullptr);
    sigset_t none;
    sigemptyset(&none);
    ::sigprocmask(SIG_SETMASK, &none, nullptr);
    if (!workdir.empty() && ::chdir(workdir.c_str()) != 0) child_fail(wr.get(), 1, errno);
    if (in_fd.get() >= 0 && ::dup2(in_fd.get(), 0) < 0) child_fail(wr.get(), 2, errno);
    if (options.null_stdout && ::dup2(null_fd.get(), 1) < 0) child_fail(wr.get(), 2, errno);
    if (options.null_stderr && ::dup2(null_fd.get(), 2) < 0) child_fail(wr.get(), 2, errno);
    ::execv(exec_argv[0], exec_argv.data());
    if (errno == ENOEXEC && batch) ::execv(sh_argv[0], sh_argv.data());
    child_fail(wr.get(), 3, errno);
  }
  int fork_errno = errno;
  wr.reset();
  if (pid < 0) {
    if (options.after) options.after();
    result.status =
        fork_errno == ENOMEM || fork_errno == EAGAIN ? Status::NoMemory : Status::Failed;
    result.detail = std::string("fork: ") + std::strerror(fork_errno);
    return result;
  }

  ChildError ce{0, 0};
  ssize_t got;
  do {
    got = ::read(rd.get(), &ce, sizeof ce);
  } while (got < 0 && errno == EINTR);
  int wstatus = 0;
  while (::waitpid(pid, &wstatus, 0) < 0 && errno == EINTR) {
  }
  if (options.after) options.after();

  if (got == static_cast<ssize_t>(sizeof ce)) {
    const char* what = ce.stage == 1   ? "cannot change to the working directory"
                       : ce.stage == 2 ? "cannot redirect the standard handles"
                                       : "cannot run the program";
    result.status = ce.stage == 3 ? status_of_exec_errno(ce.err) : Status::Failed;
    result.detail = *program + ": " + what + ": " + std::strerror(ce.err);
    return result;
  }
  result.status = Status::Ran;
  if (WIFEXITED(wstatus))
    result.exit_code = WEXITSTATUS(wstatus);
  else if (WIFSIGNALED(wstatus))
    result.exit_code = 128 + WTERMSIG(wstatus);
  return result;
}

}  // namespace dos
