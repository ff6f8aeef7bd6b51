// Record files over POSIX file descriptors, their paths resolved through the drive map.
#include "dos/record_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "dos/fileops.h"
#include "dos/path.h"
#include "dos/write_fault.h"

namespace dos {

// Nothing is thrown: a failed open leaves fd_ empty and the reason in error_. A later read or
// write on the closed object fails with EBADF, which replaces that first reason, so read
// error_code() before going on.
RecordFile::RecordFile(std::string_view path, Open how) {
  auto p = resolve(path);
  if (!p) {
    fail(ENOENT);
    return;
  }
  int flags = O_RDWR | O_CLOEXEC;
  if (how == Open::New) flags |= O_CREAT | O_EXCL;
  fd_ = open_regular(*p, flags);
  if (!fd_) fail(errno);
}

bool RecordFile::fail(int e) {
  // A zero errno becomes EIO, so a recorded failure can't read as "all went well". Successful
  // calls don't reset error_.
  error_ = e ? e : EIO;
  return false;
}

std::optional<uint64_t> RecordFile::size() {
  struct stat st {};
  if (!fd_ || ::fstat(fd_.get(), &st) != 0) {
    fail(!fd_ ? EBADF : errno);
    return std::nullopt;
  }
  return static_cast<uint64_t>(st.st_size);
}

bool RecordFile::read_at(uint64_t offset, size_t n, std::string& out) {
  if (!fd_) return fail(EBADF);
  std::string buf(n, '\0');
  size_t got = 0;
  while (got < n) {
    // A short read goes on where it stopped: with n = 100 and 60 bytes read, the next call asks
    // for 40 at offset + 60.
    ssize_t r = ::pread(fd_.get(), buf.data() + got, n - got, static_cast<off_t>(offset + got));
    if (r < 0 && errno == EINTR) continue;
    if (r < 0) return fail(errno);
    if (r == 0) return fail(EIO);  // the file ends before the piece asked for
    got += static_cast<size_t>(r);
  }
  out = std::move(buf);
  return true;
}

bool RecordFile::append(std::string_view bytes) {
  if (!fd_) return fail(EBADF);
  // ftruncate doesn't move the descriptor's position. After an append to 500 bytes and a cut to
  // 300, writing without this seek would start at 500 and leave a gap of zeros.
  if (::lseek(fd_.get(), 0, SEEK_END) < 0) return fail(errno);
  size_t allowed = detail::write_allowance(bytes.size());
  size_t done = 0;
  while (done < allowed) {
    ssize_t w = ::write(fd_.get(), bytes.data() + done, allowed - done);
    if (w < 0 && errno == EINTR) continue;
    if (w < 0) return fail(errno);
    done += static_cast<size_t>(w);
  }
  // The allowed part is already in the file here, just as when a real disk fills up half way.
  if (allowed < bytes.size()) return fail(ENOSPC);
  if (::fsync(fd_.get()) != 0) return fail(errno);
  return true;
}

bool RecordFile::truncate(uint64_t length) {
  if (!fd_) return fail(EBADF);
  // No fsync here: the new length is forced to disk only by a later append or overwrite that
  // succeeds.
  if (::ftruncate(fd_.get(), static_cast<off_t>(length)) != 0) return fail(errno);
  return true;
}

bool RecordFile::overwrite(uint64_t offset, std::string_view bytes) {
  auto length = size();
  // size() has already recorded the error.
  if (!length) return false;
  if (offset + bytes.size() > *length) return fail(EINVAL);
  size_t done = 0;
  while (done < bytes.size()) {
    ssize_t w = ::pwrite(fd_.get(), bytes.data() + done, bytes.size() - done,
                         static_cast<off_t>(offset + done));
    if (w < 0 && errno == EINTR) continue;
    if (w < 0) return fail(errno);
    done += static_cast<size_t>(w);
  }
  return ::fsync(fd_.get()) == 0 || fail(errno);
}

}  // namespace dos
