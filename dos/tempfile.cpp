// Temporary files from mkstemp: in TMP, else TEMP, when that names an existing directory (a
// DOS or Linux path), else /tmp. The paths of the TempFiles that exist sit in fixed slots
// that the ending-signal handler walks, so that a signal leaves none of them behind.
#include "dos/tempfile.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <climits>
#include <cstdlib>
#include <cstring>

#include "dos/handles.h"
#include "dos/path.h"
#include "dos/signals.h"

namespace dos {
namespace {

std::optional<std::string> dir_from_env(const char* var) {
  const char* v = std::getenv(var);
  if (!v || !*v) return std::nullopt;
  auto p = resolve(v);
  struct stat st {};
  if (!p || ::stat(p->c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) return std::nullopt;
  return p;
}

// Paths removed on an ending signal. A slot is filled before it is marked used, and marked
// unused before it is reused, so the handler never reads a half-written path.
constexpr int kSlots = 16;
char slot_path[kSlots][PATH_MAX];
volatile sig_atomic_t slot_used[kSlots];

void remove_on_signal(int) {
  for (int i = 0; i < kSlots; ++i)
    if (slot_used[i]) ::unlink(slot_path[i]);
}

int take_slot(const std::string& path) {
  if (path.size() >= PATH_MAX) return -1;
  add_ending_signal_step(EndingPhase::Files, remove_on_signal);
  for (int i = 0; i < kSlots; ++i) {
    if (slot_used[i]) continue;
    std::memcpy(slot_path[i], path.c_str(), path.size() + 1);
    slot_used[i] = 1;
    return i;
  }
  return -1;
}

}  // namespace

std::string temp_dir() {
  for (const char* var : {"TMP", "TEMP"})
    if (auto d = dir_from_env(var)) return *d;
  return "/tmp";
}

std::optional<std::string> make_temp_file_in(const std::string& linux_dir) {
  std::string templ = linux_dir;
  if (templ.empty() || templ.back() != '/') templ += '/';
  templ += "orvXXXXXX";
  UniqueFd fd(::mkstemp(templ.data()));
  if (!fd) return std::nullopt;
  return templ;
}

std::optional<std::string> make_temp_file() { return make_temp_file_in(temp_dir()); }

std::optional<std::string> make_temp_dir() {
  std::string templ = temp_dir();
  if (templ.back() != '/') templ += '/';
  templ += "orvXXXXXX";
  if (!::mkdtemp(templ.data())) return std::nullopt;
  return templ;
}

TempFile::TempFile(std::string path, int fd) : path_(std::move(path)), fd_(fd) {
  slot_ = take_slot(path_);
}

std::optional<TempFile> TempFile::create_in(const std::string& linux_dir,
                                            const std::string& prefix) {
  std::string templ = linux_dir;
  if (templ.empty() || templ.back() != '/') templ += '/';
  templ += prefix + "XXXXXX";
  // Signals wait while the file exists but its path is not yet where the handler looks.
  sigset_t all, old;
  sigfillset(&all);
  ::sigprocmask(SIG_BLOCK, &all, &old);
  int fd = ::mkostemp(templ.data(), O_CLOEXEC);
  int err = errno;
  std::optional<TempFile> made;
  if (fd >= 0) made.emplace(TempFile(templ, fd));
  ::sigprocmask(SIG_SETMASK, &old, nullptr);
  errno = err;
  return made;
}

std::optional<TempFile> TempFile::create() { return create_in(temp_dir()); }

TempFile::TempFile(TempFile&& other) noexcept
    : path_(std::move(other.path_)), fd_(other.fd_), slot_(other.slot_) {
  other.path_.clear();
  other.fd_ = -1;
  other.slot_ = -1;
}

TempFile& TempFile::operator=(TempFile&& other) noexcept {
  if (this != &other) {
    release();
    path_ = std::move(other.path_);
    fd_ = other.fd_;
    slot_ = other.slot_;
    other.path_.clear();
    other.fd_ = -1;
    other.slot_ = -1;
  }
  return *this;
}

TempFile::~TempFile() { release(); }

bool TempFile::close() {
  if (fd_ < 0) return true;
  int fd = fd_;
  fd_ = -1;
  return ::close(fd) == 0;
}

void TempFile::keep() {
  close();
  if (slot_ >= 0) slot_used[slot_] = 0;
  slot_ = -1;
  path_.clear();
}

void TempFile::release() {
  close();
  if (!path_.empty()) ::unlink(path_.c_str());
  if (slot_ >= 0) slot_used[slot_] = 0;
  slot_ = -1;
  path_.clear();
}

}  // namespace dos
