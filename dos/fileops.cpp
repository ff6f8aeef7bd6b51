// File operations on DOS paths: each resolves its path through the drive map first, so a
// path on an absent drive simply fails.
#include "dos/fileops.h"

#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "dos/handles.h"
#include "dos/path.h"

namespace dos {
namespace {

bool stat_path(std::string_view path, struct stat& st) {
  auto p = resolve(path);
  return p && ::stat(p->c_str(), &st) == 0;
}

}  // namespace

bool exists(std::string_view path) {
  struct stat st {};
  return stat_path(path, st);
}

bool is_directory(std::string_view path) {
  struct stat st {};
  return stat_path(path, st) && S_ISDIR(st.st_mode);
}

bool is_link(std::string_view path) {
  auto p = resolve(path);
  struct stat st {};
  return p && ::lstat(p->c_str(), &st) == 0 && S_ISLNK(st.st_mode);
}

bool remove_file(std::string_view path) {
  auto p = resolve(path);
  struct stat st {};
  if (!p || ::lstat(p->c_str(), &st) != 0 || S_ISDIR(st.st_mode)) return false;
  return ::unlink(p->c_str()) == 0;
}

namespace {

// The attribute flags of `linux_path` that stop a removal; 0 where the file system keeps none.
long undeletable_flags(const std::string& linux_path) {
  UniqueFd fd(::open(linux_path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOFOLLOW));
  int flags = 0;
  if (!fd || ::ioctl(fd.get(), FS_IOC_GETFLAGS, &flags) != 0) return 0;
  return flags & (FS_IMMUTABLE_FL | FS_APPEND_FL);
}

}  // namespace

std::string removal_refusal(std::string_view path) {
  auto p = resolve(path);
  if (!p) return std::string(path) + ": drive not present";
  const size_t slash = p->find_last_of('/');
  const std::string dir = slash == 0 ? "/" : p->substr(0, slash);
  if (undeletable_flags(*p) != 0)
    return std::string(path) + ": the file is immutable or append-only (chattr)";
  if (undeletable_flags(dir) != 0)
    return std::string(path) + ": its directory is immutable or append-only (chattr)";
  if (::access(dir.c_str(), W_OK) != 0)
    return std::string(path) + ": its directory cannot be written: " + std::strerror(errno);
  return {};
}

bool make_dir(std::string_view path) {
  auto p = resolve(path);
  return p && ::mkdir(p->c_str(), 0777) == 0;
}

bool remove_dir(std::string_view path) {
  auto p = resolve(path);
  return p && ::rmdir(p->c_str()) == 0;
}

bool rename_file(std::string_view from, std::string_view to) {
  auto src = resolve(from);
  auto dst = resolve(to);
  if (!src || !dst) return false;
  struct stat s {
  }, d{};
  if (::lstat(src->c_str(), &s) != 0) return false;
  // As on DOS an existing target is never overwritten; the same entry under another case
  // is a change of case and allowed.
  if (::lstat(dst->c_str(), &d) == 0 && !(s.st_dev == d.st_dev && s.st_ino == d.st_ino))
    return false;
  return ::rename(src->c_str(), dst->c_str()) == 0;
}

UniqueFd open_regular(const std::string& linux_path, int flags, mode_t mode) {
  // Without O_NONBLOCK the open of a named pipe itself waits for the other end. O_TRUNC
  // waits for the checks below, so that a refused file keeps its bytes.
  UniqueFd fd(::open(linux_path.c_str(), (flags & ~O_TRUNC) | O_NONBLOCK | O_CLOEXEC, mode));
  if (!fd) return fd;
  struct stat st {};
  if (::fstat(fd.get(), &st) != 0) return UniqueFd();
  if (!S_ISREG(st.st_mode)) {
    errno = S_ISDIR(st.st_mode) ? EISDIR : ENXIO;
    return UniqueFd();
  }
  // The read-only attribute of the DOS view (see find.h), which root could write past.
  if ((flags & O_ACCMODE) != O_RDONLY && !(st.st_mode & S_IWUSR)) {
    errno = EACCES;
    return UniqueFd();
  }
  if ((flags & O_TRUNC) && ::ftruncate(fd.get(), 0) != 0) return UniqueFd();
  if (!(flags & O_NONBLOCK)) ::fcntl(fd.get(), F_SETFL, ::fcntl(fd.get(), F_GETFL) & ~O_NONBLOCK);
  return fd;
}

UniqueFile fopen_regular(const std::string& linux_path, const char* mode) {
  const std::string_view m = mode;
  int flags = O_RDONLY;
  if (m.starts_with("r+"))
    flags = O_RDWR;
  else if (m.starts_with('w'))
    flags = O_WRONLY | O_CREAT | O_TRUNC;
  else if (m.starts_with('a'))
    flags = O_WRONLY | O_CREAT | O_APPEND;
  UniqueFd fd = open_regular(linux_path, flags);
  if (!fd) return nullptr;
  UniqueFile f(::fdopen(fd.get(), mode));
  if (f) fd.release();
  return f;
}

std::string file_error_text(int e) {
  if (e == ENXIO) return "not a regular file (a named pipe, a device or a socket)";
  return std::strerror(e);
}

bool read_all(std::string_view path, std::string& out) {
  auto p = resolve(path);
  if (!p) return false;
  UniqueFile f = fopen_regular(*p, "rb");
  if (!f) return false;
  struct stat st {};
  if (::fstat(fileno(f.get()), &st) != 0) return false;
  std::string data;
  data.reserve(static_cast<size_t>(st.st_size));
  char buf[65536];
  size_t n;
  while ((n = std::fread(buf, 1, sizeof buf, f.get())) > 0) data.append(buf, n);
  if (std::ferror(f.get())) return false;
  out = std::move(data);
  return true;
}

namespace {

// Reads up to `size` bytes, fewer only at the end of the file; -1 on an error.
ssize_t read_full(int fd, char* buf, size_t size) {
  size_t done = 0;
  while (done < size) {
    ssize_t n = ::read(fd, buf + done, size - done);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return -1;
    if (n == 0) break;
    done += static_cast<size_t>(n);
  }
  return static_cast<ssize_t>(done);
}

// Whether the files at the two Linux paths can be read and hold the same bytes. Regular
// files of different sizes differ; otherwise they are compared a piece at a time, so that
// neither is held in memory whole.
}  // namespace

bool same_file_content(const std::string& a, const std::string& b) {
  UniqueFd fa(::open(a.c_str(), O_RDONLY | O_CLOEXEC));
  UniqueFd fb(::open(b.c_str(), O_RDONLY | O_CLOEXEC));
  struct stat sa {};
  struct stat sb {};
  if (!fa || !fb || ::fstat(fa.get(), &sa) != 0 || ::fstat(fb.get(), &sb) != 0) return false;
  if (S_ISDIR(sa.st_mode) || S_ISDIR(sb.st_mode)) return false;
  if (S_ISREG(sa.st_mode) && S_ISREG(sb.st_mode) && sa.st_size != sb.st_size) return false;
  char pa[16384], pb[16384];
  for (;;) {
    const ssize_t na = read_full(fa.get(), pa, sizeof pa);
    const ssize_t nb = read_full(fb.get(), pb, sizeof pb);
    if (na < 0 || nb < 0 || na != nb) return false;
    if (na == 0) return true;
    if (std::memcmp(pa, pb, static_cast<size_t>(na)) != 0) return false;
  }
}

}  // namespace dos
