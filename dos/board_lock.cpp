// The board lock over flock(2), counted within the process.
#include "dos/board_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <thread>

#include "dos/handles.h"

namespace dos {

namespace {

constexpr int kDefaultWaitMs = 5000;
constexpr auto kPoll = std::chrono::milliseconds(50);

// The lock file's descriptor while the process holds the lock, and how many hold it.
UniqueFd lock_fd;
int holders = 0;

}  // namespace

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
  UniqueFd fd(::open(config.file.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644));
  if (!fd) {
    error_ = "cannot open the board lock " + config.file + ": " + std::strerror(errno);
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
    error_ = std::string(kBoardBusy);
    return;
  }
  lock_fd = std::move(fd);
  holders = 1;
  held_ = counted_ = true;
}

BoardChange::~BoardChange() {
  if (!counted_) return;
  if (--holders == 0) lock_fd.close();
}

}  // namespace dos
