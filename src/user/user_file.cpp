// USER.CTL record access over POSIX calls on the file's Linux path.
#include "user/user_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <vector>

#include "dos/ascii.h"
#include "dos/handles.h"
#include "dos/path.h"

namespace orv {

namespace {

// Records read at once by the name search (about 176 KB).
constexpr int kBlockRecords = 1024;

std::string reason(std::string_view path, const char* what) {
  return std::string(path) + "\n " + what + ": " + std::strerror(errno);
}

// Opens the file; on failure `io` says why.
int open_user_file(std::string_view path, int flags, UserIo& io) {
  std::optional<std::string> linux_path = dos::resolve(path);
  if (!linux_path) {
    io.error = std::string(path) + "\n is on a drive that is not mapped";
    return -1;
  }
  int fd = ::open(linux_path->c_str(), flags | O_CLOEXEC);
  if (fd < 0) io.error = reason(path, "cannot be opened");
  return fd;
}

off_t file_size(int fd) {
  struct stat st {};
  return ::fstat(fd, &st) == 0 ? st.st_size : -1;
}

off_t record_offset(int n) { return static_cast<off_t>(n) * static_cast<off_t>(kUserRecordSize); }

// Reads exactly `size` bytes at `offset`; false on an error or the end of the file.
bool read_at(int fd, unsigned char* buf, std::size_t size, off_t offset) {
  std::size_t done = 0;
  while (done < size) {
    ssize_t got = ::pread(fd, buf + done, size - done, offset + static_cast<off_t>(done));
    if (got < 0 && errno == EINTR) continue;
    if (got <= 0) return false;
    done += static_cast<std::size_t>(got);
  }
  return true;
}

// Whether the name at `p` (up to its NUL, at most 30 characters) holds `text` (upper case,
// not empty). A plain inline loop: names are short, and library calls per name cost more
// than the work. A NUL inside the window never equals a character of `text`.
bool name_holds(const unsigned char* p, std::string_view text) {
  constexpr std::size_t kMax = 30;
  const std::size_t m = text.size();
  if (m > kMax) return false;
  const char first = text[0];
  for (std::size_t i = 0; i + m <= kMax && p[i] != 0; ++i) {
    if (dos::ascii_upper(static_cast<char>(p[i])) != first) continue;
    std::size_t j = 1;
    while (j < m && dos::ascii_upper(static_cast<char>(p[i + j])) == text[j]) ++j;
    if (j == m) return true;
  }
  return false;
}

}  // namespace

UserIo count_users(std::string_view path, int& max_user) {
  UserIo io;
  max_user = 0;
  dos::UniqueFd f(open_user_file(path, O_RDONLY, io));
  if (f.get() < 0) return io;
  off_t size = file_size(f.get());
  if (size < 0) {
    io.error = reason(path, "cannot be read");
    return io;
  }
  off_t records = size / static_cast<off_t>(kUserRecordSize);
  // Record numbers are 16-bit: records past 32767 cannot be reached.
  max_user = static_cast<int>(std::min<off_t>(records, 32768) - 1);
  return io;
}

UserIo read_record(UserRecord& record, int n, std::string_view path) {
  UserIo io;
  dos::UniqueFd f(open_user_file(path, O_RDONLY, io));
  if (f.get() < 0) return io;
  errno = 0;
  if (!read_at(f.get(), record.data(), record.size(), record_offset(n))) {
    if (errno != 0)
      io.error = reason(path, "cannot be read");
    else
      io.error = std::string(path) + "\n holds no record " + std::to_string(n);
  }
  return io;
}

UserIo write_record(const UserRecord& record, int n, std::string_view path) {
  UserIo io;
  if (n < 1) {
    io.error = std::string(path) + "\n record " + std::to_string(n) + " is never written";
    return io;
  }
  dos::UniqueFd f(open_user_file(path, O_WRONLY, io));
  if (f.get() < 0) return io;
  off_t offset = record_offset(n);
  off_t size = file_size(f.get());
  if (size < 0) {
    io.error = reason(path, "cannot be read");
    return io;
  }
  if (size < offset + static_cast<off_t>(kUserRecordSize)) {
    io.error = std::string(path) + "\n no longer holds record " + std::to_string(n) +
               " (the file shrank): nothing was written";
    return io;
  }
  std::size_t done = 0;
  while (done < record.size()) {
    ssize_t put = ::pwrite(f.get(), record.data() + done, record.size() - done,
                           offset + static_cast<off_t>(done));
    if (put < 0 && errno == EINTR) continue;
    if (put <= 0) {
      io.error = reason(path, "cannot be written");
      return io;
    }
    done += static_cast<std::size_t>(put);
  }
  if (!f.close()) io.error = reason(path, "cannot be written");
  return io;
}

UserIo find_user_record(std::string_view path, int start, int max_user, std::string_view text,
                        int& found) {
  UserIo io;
  found = -1;
  dos::UniqueFd f(open_user_file(path, O_RDONLY, io));
  if (f.get() < 0) return io;
  const std::string wanted = dos::ascii_upper(dos::trim(text));
  std::vector<unsigned char> block(static_cast<std::size_t>(kBlockRecords) * kUserRecordSize);

  // Searches records first..last (inclusive); true when found.
  auto search = [&](int first, int last) {
    for (int n = first; n <= last; n += kBlockRecords) {
      int count = std::min(kBlockRecords, last - n + 1);
      ssize_t got = ::pread(f.get(), block.data(),
                            static_cast<std::size_t>(count) * kUserRecordSize, record_offset(n));
      if (got < 0) {
        io.error = reason(path, "cannot be read");
        return false;
      }
      int whole = static_cast<int>(static_cast<std::size_t>(got) / kUserRecordSize);
      for (int i = 0; i < whole; ++i) {
        const unsigned char* name =
            block.data() + static_cast<std::size_t>(i) * kUserRecordSize + 1;
        if (wanted.empty() ? name[0] != 0 : name_holds(name, wanted)) {
          found = n + i;
          return true;
        }
      }
      if (whole < count) return false;  // the file ends here
    }
    return false;
  };
  if (search(start + 1, max_user) || !io.ok()) return io;
  search(1, std::min(start - 1, max_user));
  return io;
}

}  // namespace orv
