// The board lock over flock(2), counted within the process.
#include "dos/board_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <thread>

#include "dos/clock.h"
#include "dos/handles.h"

namespace dos {

namespace {

constexpr int kDefaultWaitMs = 5000;
constexpr auto kPoll = std::chrono::milliseconds(50);

// The lock file's descriptor while the process holds the lock, and how many hold it.
UniqueFd lock_fd;
int holders = 0;

constexpr size_t kCommandMax = 100;

// This process's command line: the program's name without its directory, then its
// arguments, separated by blanks.
std::string own_command() {
  std::ifstream in("/proc/self/cmdline", std::ios::binary);
  const std::string raw((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  std::string out;
  size_t start = 0;
  for (bool first = true; start < raw.size(); first = false) {
    size_t end = raw.find('\0', start);
    if (end == std::string::npos) end = raw.size();
    std::string word = raw.substr(start, end - start);
    if (const size_t slash = word.find_last_of('/'); first && slash != std::string::npos)
      word.erase(0, slash + 1);
    out += (first ? "" : " ") + word;
    start = end + 1;
  }
  return out;
}

// Names this process in the lock file it holds: the new text first, then the file cut to it,
// so that a reader never sees an empty file that was not.
void name_holder(int fd) {
  const std::string text = lock_holder_text(::getpid(), own_command(), now());
  if (::pwrite(fd, text.data(), text.size(), 0) == static_cast<ssize_t>(text.size()))
    if (::ftruncate(fd, static_cast<off_t>(text.size())) != 0) return;  // names it, with a tail
}

// What the lock file of another holder says, at most a few hundred bytes.
std::string holder_of(int fd) {
  char buf[512];
  const ssize_t n = ::pread(fd, buf, sizeof buf, 0);
  return n > 0 ? lock_holder_said(std::string_view(buf, static_cast<size_t>(n))) : std::string();
}

}  // namespace

std::string lock_holder_text(long pid, const std::string& command, std::time_t since) {
  std::tm t{};
  ::localtime_r(&since, &t);
  char when[32];
  std::strftime(when, sizeof when, "%Y-%m-%d %H:%M:%S", &t);
  return "pid=" + std::to_string(pid) + "\ncommand=" + command.substr(0, kCommandMax) +
         "\nsince=" + when + "\n";
}

std::string lock_holder_said(std::string_view file_text) {
  std::string pid, command, since;
  size_t start = 0;
  while (start < file_text.size()) {
    size_t end = file_text.find('\n', start);
    if (end == std::string_view::npos) end = file_text.size();
    const std::string_view line = file_text.substr(start, end - start);
    start = end + 1;
    const size_t eq = line.find('=');
    if (eq == std::string_view::npos) continue;
    const std::string_view key = line.substr(0, eq);
    std::string value;
    for (char c : line.substr(eq + 1))
      if (c >= ' ' && c <= '~' && value.size() < kCommandMax) value += c;
    if (key == "pid" && !value.empty() &&
        value.find_first_not_of("0123456789") == std::string::npos && value.size() <= 10)
      pid = value;
    else if (key == "command")
      command = value;
    else if (key == "since" && value.size() <= 19)
      since = value;
  }
  if (pid.empty()) return {};
  std::string out = " (process " + pid;
  if (!command.empty()) out += ", " + command;
  if (!since.empty()) out += ", since " + since;
  return out + ")";
}

BoardLockConfig& board_lock_config() {
  static BoardLockConfig config;
  return config;
}

int board_lock_wait_ms(const char* seconds) {
  if (!seconds || !*seconds) return kDefaultWaitMs;
  char* end = nullptr;
  double s = std::strtod(seconds, &end);
  if (end == seconds || *end != '\0' || !(s >= 0 && s <= 60)) return kDefaultWaitMs;
  return static_cast<int>(s * 1000);
}

BoardChange::BoardChange() {
  const BoardLockConfig& config = board_lock_config();
  if (config.file.empty()) {
    held_ = true;
    return;
  }
  if (holders > 0) {
    ++holders;
    held_ = counted_ = true;
    return;
  }
  // Never through a link: whoever may write the host directory could point one anywhere,
  // and an ORV run as root would make that file.
  UniqueFd fd(
      ::open(config.file.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK, 0644));
  struct stat st {};
  if (!fd && errno == ELOOP) {
    error_ = "cannot open the board lock " + config.file + ": it is a symbolic link";
    return;
  }
  if (!fd) {
    error_ = "cannot open the board lock " + config.file + ": " + std::strerror(errno);
    return;
  }
  if (::fstat(fd.get(), &st) != 0 || !S_ISREG(st.st_mode)) {
    error_ = "cannot open the board lock " + config.file + ": it is not a regular file";
    return;
  }
  bool got = ::flock(fd.get(), LOCK_EX | LOCK_NB) == 0;
  // With no wait (ORVLOCKWAIT=0) the refusal comes at once, without a notice of waiting.
  if (!got && errno == EWOULDBLOCK && config.wait_ms > 0) {
    if (config.waiting) config.waiting();
    const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(config.wait_ms);
    while (!got && std::chrono::steady_clock::now() < until) {
      std::this_thread::sleep_for(kPoll);
      got = ::flock(fd.get(), LOCK_EX | LOCK_NB) == 0;
    }
    if (config.waited) config.waited();
  }
  if (!got) {
    error_ = std::string(kBoardBusy) + holder_of(fd.get());
    return;
  }
  name_holder(fd.get());
  lock_fd = std::move(fd);
  holders = 1;
  held_ = counted_ = true;
}

BoardChange::~BoardChange() {
  if (!counted_) return;
  if (--holders > 0) return;
  // Nobody holds it now: the file names no one (emptied while still held).
  if (::ftruncate(lock_fd.get(), 0) != 0) {
    // The names stay; they are read only while someone holds the lock, who writes their own.
  }
  lock_fd.close();
}

}  // namespace dos
