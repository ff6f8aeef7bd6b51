// Child programs: the DOS-style program search over the drive map, the mapping of
// COMMAND /C to the Linux interpreter, fork/exec with the child's own working directory,
// redirections and process group, and the wait that follows the child's stops as a shell's
// job control does. Errors of the exec come back to the parent through a pipe.
#include "dos/spawn.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <termios.h>
#include <time.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

#include "dos/ascii.h"
#include "dos/dos_emulator.h"
#include "dos/dos_program.h"
#include "dos/fileops.h"
#include "dos/handles.h"
#include "dos/path.h"
#include "dos/signals.h"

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

// The program a word names, the interpreter word aside: only in its directory part when it
// has one, else along PATH.
std::optional<std::string> search(const std::string& word) {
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

// The child that runs, for the ending-signal step (its pid is its process group).
struct Running {
  volatile sig_atomic_t pid = 0;
  volatile sig_atomic_t tty = -1;
};
Running running;
volatile sig_atomic_t stop_asked = 0;  // SIGTSTP reached the program while a child ran

void note_stop_asked(int) { stop_asked = 1; }
void note_child(int) {}

// Gives the terminal's foreground to a process group; SIGTTOU is held back meanwhile, so a
// program in the background may take it back from its own child.
void set_foreground(int tty, pid_t group) {
  sigset_t ttou, old;
  sigemptyset(&ttou);
  sigaddset(&ttou, SIGTTOU);
  ::sigprocmask(SIG_BLOCK, &ttou, &old);
  ::tcsetpgrp(tty, group);
  ::sigprocmask(SIG_SETMASK, &old, nullptr);
}

void sleep_ms(long ms) {
  struct timespec ts {
    0, ms * 1000000L
  };
  while (::nanosleep(&ts, &ts) != 0 && errno == EINTR) {
  }
}

// The ending-signal step: the signal goes on to the child's group (the faults of the program
// itself as SIGTERM), which gets two seconds to end before it is killed; then the terminal
// comes back to the program.
void end_child_on_signal(int sig) {
  const pid_t pid = running.pid;
  if (pid <= 0) return;
  const int saved = errno;
  const bool fault = sig == SIGSEGV || sig == SIGBUS || sig == SIGFPE || sig == SIGILL ||
                     sig == SIGABRT || sig == SIGTRAP || sig == SIGSYS || sig == SIGXCPU ||
                     sig == SIGXFSZ;
  ::kill(-pid, fault ? SIGTERM : sig);
  ::kill(-pid, SIGCONT);  // a stopped child would not see it
  bool ended = false;
  for (int i = 0; i < 200 && !ended; ++i) {
    if (::waitpid(pid, nullptr, WNOHANG) == pid)
      ended = true;
    else
      sleep_ms(10);
  }
  ::kill(-pid, SIGKILL);  // whatever of the group is left
  if (!ended) ::waitpid(pid, nullptr, 0);
  running.pid = 0;
  if (running.tty >= 0) set_foreground(running.tty, ::getpgrp());
  errno = saved;
}

// SIGCHLD and SIGTSTP handled and held back for the time of a child (SIGTTOU held as well,
// for the child's taking of the terminal); the program's own handling comes back after.
class WaitSignals {
 public:
  WaitSignals() {
    add_ending_signal_step(EndingPhase::Children, end_child_on_signal);
    struct sigaction sa {};
    sigemptyset(&sa.sa_mask);
    sa.sa_handler = note_child;
    sa.sa_flags = 0;  // no SA_NOCLDSTOP: the child's stops are wanted too
    ::sigaction(SIGCHLD, &sa, &old_chld_);
    sa.sa_handler = note_stop_asked;
    ::sigaction(SIGTSTP, &sa, &old_tstp_);
    stop_asked = 0;
    sigset_t held;
    sigemptyset(&held);
    for (int sig : {SIGCHLD, SIGTSTP, SIGTTOU}) sigaddset(&held, sig);
    ::sigprocmask(SIG_BLOCK, &held, &old_mask_);
    wait_mask_ = old_mask_;
    for (int sig : {SIGCHLD, SIGTSTP}) sigdelset(&wait_mask_, sig);
    sigaddset(&wait_mask_, SIGTTOU);
  }
  ~WaitSignals() { release(); }
  WaitSignals(const WaitSignals&) = delete;
  WaitSignals& operator=(const WaitSignals&) = delete;
  const sigset_t* wait_mask() const { return &wait_mask_; }
  void release() {
    if (released_) return;
    released_ = true;
    ::sigaction(SIGCHLD, &old_chld_, nullptr);
    ::sigaction(SIGTSTP, &old_tstp_, nullptr);
    // A SIGTSTP that came while the child ran has been passed on; it must not now stop the
    // program through the terminal's own handling.
    sigset_t pending;
    sigpending(&pending);
    if (sigismember(&pending, SIGTSTP)) {
      struct sigaction ign {
      }, prev{};
      ign.sa_handler = SIG_IGN;
      ::sigaction(SIGTSTP, &ign, &prev);
      ::sigaction(SIGTSTP, &prev, nullptr);
    }
    ::sigprocmask(SIG_SETMASK, &old_mask_, nullptr);
  }

 private:
  struct sigaction old_chld_ {};
  struct sigaction old_tstp_ {};
  sigset_t old_mask_{};
  sigset_t wait_mask_{};
  bool released_ = false;
};

// The child stopped. With the terminal, the program stops too and lets the shell above it
// take the terminal; when it is continued in the foreground the child gets the terminal
// again. In a process group no shell watches (an orphaned one) the kernel does not stop the
// program, and the child simply continues. Without a terminal nothing could continue it.
void stop_with_child(pid_t pid, int tty, bool& own_terminal) {
  if (tty >= 0 && own_terminal) {
    // The child's terminal modes come back with it, as a shell gives a job its own.
    termios modes{};
    const bool have_modes = ::tcgetattr(tty, &modes) == 0;
    if (::tcgetpgrp(tty) == pid) set_foreground(tty, ::getpgrp());
    struct sigaction dfl {
    }, prev{};
    dfl.sa_handler = SIG_DFL;
    sigemptyset(&dfl.sa_mask);
    ::sigaction(SIGTSTP, &dfl, &prev);
    sigset_t tstp;
    sigemptyset(&tstp);
    sigaddset(&tstp, SIGTSTP);
    ::kill(::getpid(), SIGTSTP);
    ::sigprocmask(SIG_UNBLOCK, &tstp, nullptr);  // stops here until continued
    ::sigprocmask(SIG_BLOCK, &tstp, nullptr);
    ::sigaction(SIGTSTP, &prev, nullptr);
    own_terminal = ::tcgetpgrp(tty) == ::getpgrp();
    if (own_terminal) {
      if (have_modes) ::tcsetattr(tty, TCSADRAIN, &modes);
      set_foreground(tty, pid);
    }
  }
  ::kill(-pid, SIGCONT);
}

// Waits until the child has ended and returns its wait status, following its stops. A
// SIGTSTP sent to the program goes on to the child's group; a child that does not stop for
// it within a second is stopped with SIGSTOP.
int wait_for_child(pid_t pid, int tty, const sigset_t* wait_mask) {
  bool own_terminal = tty >= 0;
  int wstatus = 0;
  for (;;) {
    pid_t w = ::waitpid(pid, &wstatus, WNOHANG | WUNTRACED);
    if (w == pid) {
      if (!WIFSTOPPED(wstatus)) break;
      stop_with_child(pid, tty, own_terminal);
      continue;
    }
    if (w < 0 && errno != EINTR) break;  // no such child any more
    if (stop_asked) {
      stop_asked = 0;
      ::kill(-pid, SIGTSTP);
      sigset_t chld;
      sigemptyset(&chld);
      sigaddset(&chld, SIGCHLD);
      struct timespec second {
        1, 0
      };
      if (::sigtimedwait(&chld, nullptr, &second) < 0 && errno == EAGAIN) ::kill(-pid, SIGSTOP);
      continue;
    }
    ::sigsuspend(wait_mask);
  }
  if (own_terminal) set_foreground(tty, ::getpgrp());
  return wstatus;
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
  for (const char* var : {"COMSPEC", "SHELL"}) {
    // Searched as a program (COMSPEC=COMMAND.COM names a file, not the interpreter again).
    const char* v = std::getenv(var);
    if (!v || !*v) continue;
    if (auto p = search(v); p && is_executable_file(*p)) return *p;
  }
  return "/bin/sh";
}

std::optional<std::string> find_program(const std::string& word) {
  if (word.empty()) return std::nullopt;
  if (is_interpreter_word(word)) return command_interpreter();
  return search(word);
}

Command command_with_data(std::vector<std::string> words, const std::vector<std::string>& data) {
  Command c;
  if (words.size() >= 2 && is_interpreter_word(words[0]) && iequal(words[1], "/C")) {
    for (size_t i = 1; i <= data.size(); ++i) words.push_back("\"$" + std::to_string(i) + "\"");
    c.params = data;
  } else {
    words.insert(words.end(), data.begin(), data.end());
  }
  c.words = std::move(words);
  return c;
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
  if (is_dos_program(*program)) return run_dos_program(*program, argv, options);
  if (!is_executable_file(*program)) {
    result.status = Status::NotExecutable;
    result.detail = *program + ": not an executable";
    return result;
  }

  std::vector<std::string> args{*program};
  if (is_interpreter_word(argv[0]) && argv.size() > 1 && iequal(argv[1], "/C")) {
    args.push_back("-c");
    args.push_back(join(argv, 2));
    if (!options.params.empty()) args.push_back(*program);  // "$0" of the command text
  } else {
    args.insert(args.end(), argv.begin() + 1, argv.end());
  }
  args.insert(args.end(), options.params.begin(), options.params.end());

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
    in_fd = open_regular(*options.stdin_file, O_RDONLY);
    if (in_fd.get() < 0) {
      result.status = Status::Failed;
      result.detail = *options.stdin_file + ": " + file_error_text(errno);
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
  // The environment: the program's own, with the variables asked for set over it.
  std::vector<std::string> env_strings;
  for (char** e = environ; *e; ++e) {
    std::string_view entry = *e;
    std::string_view name = entry.substr(0, entry.find('='));
    bool replaced = false;
    for (const std::string& v : options.env)
      if (std::string_view(v).substr(0, v.find('=')) == name) replaced = true;
    if (!replaced) env_strings.emplace_back(entry);
  }
  env_strings.insert(env_strings.end(), options.env.begin(), options.env.end());
  std::vector<char*> exec_env = c_argv(env_strings);
  UniqueFd out_fd;
  if (options.output_file) {
    out_fd.reset(::open(options.output_file->c_str(),
                        O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NOFOLLOW, 0600));
    if (out_fd.get() < 0) {
      result.status = Status::Failed;
      result.detail = *options.output_file + ": " + file_error_text(errno);
      return result;
    }
  }

  int pipefd[2];
  if (::pipe2(pipefd, O_CLOEXEC) != 0) {
    result.status = errno == EMFILE || errno == ENFILE ? Status::Failed : Status::NoMemory;
    result.detail = std::string("pipe: ") + std::strerror(errno);
    return result;
  }
  UniqueFd rd(pipefd[0]), wr(pipefd[1]);

  // The terminal whose foreground the child gets: the program's, when it has it.
  const int tty = ::isatty(0) && ::tcgetpgrp(0) == ::getpgrp() ? 0 : -1;
  // While the child runs its stops and ends are waited for with SIGCHLD and SIGTSTP held
  // back except inside the wait itself, so that none slips past between two looks.
  WaitSignals held;

  if (options.before) options.before();
  pid_t pid = ::fork();
  if (pid == 0) {
    // The child: its own process group with the terminal, default signal handling (the
    // program itself ignores some signals), its directory, its standard handles, then the
    // program. SIGTTOU is still held back here, so taking the terminal cannot stop it.
    ::setpgid(0, 0);
    if (tty >= 0) ::tcsetpgrp(tty, ::getpid());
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
    if (out_fd.get() >= 0 && (::dup2(out_fd.get(), 1) < 0 || ::dup2(out_fd.get(), 2) < 0))
      child_fail(wr.get(), 2, errno);
    ::execve(exec_argv[0], exec_argv.data(), exec_env.data());
    child_fail(wr.get(), 3, errno);
  }
  int fork_errno = errno;
  wr.reset();
  if (pid < 0) {
    held.release();
    if (options.after) options.after();
    result.status =
        fork_errno == ENOMEM || fork_errno == EAGAIN ? Status::NoMemory : Status::Failed;
    result.detail = std::string("fork: ") + std::strerror(fork_errno);
    return result;
  }
  // The same in the parent, whichever of the two runs first.
  ::setpgid(pid, pid);
  if (tty >= 0) ::tcsetpgrp(tty, pid);
  running.tty = tty;
  running.pid = pid;

  ChildError ce{0, 0};
  ssize_t got;
  do {
    got = ::read(rd.get(), &ce, sizeof ce);
  } while (got < 0 && errno == EINTR);
  int wstatus = wait_for_child(pid, tty, held.wait_mask());
  running.pid = 0;
  held.release();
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
