// USER.CTL record access over POSIX calls on the file's Linux path.
#include "user/user_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <functional>
#include <limits>
#include <vector>

#include "dos/ascii.h"
#include "dos/backup.h"
#include "dos/fileops.h"
#include "dos/handles.h"
#include "dos/path.h"

namespace orv {

namespace {

// Records read at once by the name search (about 176 KB).
constexpr int kBlockRecords = 1024;

std::string reason(std::string_view path, const char* what) {
  return std::string(path) + "\n " + what + ": " + dos::file_error_text(errno);
}

// Opens the file; on failure `io` says why.
int open_user_file(std::string_view path, int flags, UserIo& io) {
  std::optional<std::string> linux_path = dos::resolve(path);
  if (!linux_path) {
    io.error = std::string(path) + "\n is on a drive that is not mapped";
    return -1;
  }
  // A regular file only, and not written while read-only (see dos/fileops.h). A directory or
  // a special file in its place is there but cannot be read as records.
  dos::UniqueFd fd = dos::open_regular(*linux_path, flags);
  if (!fd)
    io.error =
        reason(path, errno == EISDIR || errno == ENXIO ? "cannot be read" : "cannot be opened");
  return fd.release();
}

// The size of the open file (a regular one: see open_user_file); -1 (errno set) when it
// cannot be had.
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

constexpr std::size_t kNameMax = 30;

bool name_holds(const unsigned char* p, std::string_view text) {
  return field_holds(p, kNameMax, text);
}

// A quick test that rules out most names at once: the 32 bytes from the name's start are
// compared with the first two characters of the text, 16 at a time, within the positions
// where the text fits in the field. Only a name it cannot rule out goes to name_holds. `p`
// must have 33 bytes readable (a record has room behind its name).
class NameFilter {
 public:
  explicit NameFilter(std::string_view text) : text_(text) {
    for (std::size_t half = 0; half < 2; ++half) {
      for (std::size_t i = 0; i < kLanes; ++i) {
        std::size_t pos = half * kLanes + i;
        window_[half][i] = text.size() <= kNameMax && pos + text.size() <= kNameMax ? 0xFF : 0;
      }
    }
    for (std::size_t i = 0; i < kLanes; ++i) {
      first_[i] = text.empty() ? 0 : static_cast<unsigned char>(text[0]);
      second_[i] = text.size() > 1 ? static_cast<unsigned char>(text[1]) : 0;
    }
  }
  bool holds(const unsigned char* p) const {
    uint64_t any = 0;
    for (std::size_t half = 0; half < 2; ++half) {
      Lanes here, next;
      std::memcpy(&here, p + half * kLanes, sizeof here);
      std::memcpy(&next, p + half * kLanes + 1, sizeof next);
      Lanes hit = Lanes(upper(here) == first_) & window_[half];
      if (text_.size() > 1) hit &= Lanes(upper(next) == second_);
      uint64_t words[2];
      std::memcpy(words, &hit, sizeof hit);
      any |= words[0] | words[1];
    }
    return any != 0 && name_holds(p, text_);
  }

 private:
  static constexpr std::size_t kLanes = 16;
  using Lanes = unsigned char __attribute__((vector_size(kLanes)));
  static Lanes upper(Lanes v) { return v - (Lanes((v >= 'a') & (v <= 'z')) & 0x20); }

  std::string_view text_;
  Lanes window_[2]{}, first_{}, second_{};
};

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
  // Every whole record counts, also past 32,767 (a board of 50,000 callers): the scan and
  // the search reach each one by its offset in the file.
  const off_t records = size / static_cast<off_t>(kUserRecordSize);
  max_user = static_cast<int>(std::min<off_t>(records, std::numeric_limits<int>::max()) - 1);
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

namespace {

// Writes `bytes` at `at` within record n, after the checks of every record write: record 0
// is never written, the record must be wholly in the file, and `ready(present)` (the record
// as the file holds it) may refuse with a reason. The file is backed up once for `backup`
// when a byte changes; nothing is written when none would.
UserIo write_in_record(int n, std::size_t at, const unsigned char* bytes, std::size_t size,
                       std::string_view path, UserBackup& backup,
                       const std::function<std::string(const UserRecord&)>& ready, bool& changed) {
  UserIo io;
  changed = false;
  if (n < 1) {
    io.error = std::string(path) + "\n record " + std::to_string(n) + " is never written";
    return io;
  }
  dos::UniqueFd f(open_user_file(path, O_RDWR, io));
  if (f.get() < 0) return io;
  off_t offset = record_offset(n);
  off_t size_now = file_size(f.get());
  if (size_now < 0) {
    io.error = reason(path, "cannot be read");
    return io;
  }
  if (size_now < offset + static_cast<off_t>(kUserRecordSize)) {
    io.error = std::string(path) + "\n no longer holds record " + std::to_string(n) +
               " (the file shrank): nothing was written";
    return io;
  }
  UserRecord present{};
  const bool read = read_at(f.get(), present.data(), present.size(), offset);
  if (read && ready) {
    if (std::string why = ready(present); !why.empty()) {
      io.error = std::string(path) + "\n " + why + ": nothing was written";
      return io;
    }
  }
  if (read && std::memcmp(present.data() + at, bytes, size) == 0) return io;
  // The whole file is kept as a backup copy before a record of it changes.
  if (!backup.made) {
    if (dos::BackupResult b = dos::back_up_dos(path); !b.ok()) {
      io.error = std::string(path) + "\n was not written: " + b.error;
      return io;
    }
    backup.made = true;
  }
  std::size_t done = 0;
  while (done < size) {
    ssize_t put =
        ::pwrite(f.get(), bytes + done, size - done, offset + static_cast<off_t>(at + done));
    if (put < 0 && errno == EINTR) continue;
    if (put <= 0) {
      io.error = reason(path, "cannot be written");
      return io;
    }
    done += static_cast<std::size_t>(put);
  }
  changed = true;
  if (!f.close()) io.error = reason(path, "cannot be written");
  return io;
}

}  // namespace

UserIo write_record(const UserRecord& record, int n, std::string_view path, UserBackup& backup) {
  bool changed = false;
  return write_in_record(n, 0, record.data(), record.size(), path, backup, {}, changed);
}

UserIo write_record(const UserRecord& record, int n, std::string_view path) {
  UserBackup backup;
  return write_record(record, n, path, backup);
}

UserIo write_deleted_flag(int n, bool deleted, std::string_view name, std::string_view path,
                          UserBackup& backup, bool& changed) {
  const std::string wanted(name);
  auto same_caller = [&wanted, n](const UserRecord& present) -> std::string {
    if (record_name(present) == wanted) return {};
    return "record " + std::to_string(n) + " now holds " + std::string(record_name(present));
  };
  auto same_flag = [deleted](const UserRecord& present) { return (present[0] != 0) == deleted; };
  // A flag that reads as wanted (any nonzero byte is set) stays as the host wrote it.
  UserRecord present{};
  if (UserIo io = read_record(present, n, path);
      io.ok() && same_caller(present).empty() && same_flag(present)) {
    changed = false;
    return io;
  }
  const unsigned char flag = deleted ? 1 : 0;
  return write_in_record(n, 0, &flag, 1, path, backup, same_caller, changed);
}

dos::Result<std::vector<UserRecord>, std::string> read_user_records(std::string_view path) {
  UserIo io;
  int max_user = 0;
  if (io = count_users(path, max_user); !io.ok()) return dos::Failed{io.error};
  dos::UniqueFd f(open_user_file(path, O_RDONLY, io));
  if (f.get() < 0) return dos::Failed{io.error};
  static_assert(sizeof(UserRecord) == kUserRecordSize, "records lie side by side in a block");
  std::vector<UserRecord> records(static_cast<std::size_t>(std::max(max_user, 0)));
  for (int n = 1; n <= max_user; n += kBlockRecords) {
    const int count = std::min(kBlockRecords, max_user - n + 1);
    unsigned char* into = records[static_cast<std::size_t>(n - 1)].data();
    errno = 0;
    if (!read_at(f.get(), into, static_cast<std::size_t>(count) * kUserRecordSize,
                 record_offset(n))) {
      if (errno != 0) return dos::Failed{reason(path, "cannot be read")};
      // The host shrank the file meanwhile: what is there is the list.
      std::size_t whole = static_cast<std::size_t>(n - 1);
      while (whole < static_cast<std::size_t>(n - 1) + static_cast<std::size_t>(count) &&
             read_at(f.get(), records[whole].data(), kUserRecordSize,
                     record_offset(static_cast<int>(whole) + 1)))
        ++whole;
      records.resize(whole);
      break;
    }
  }
  return records;
}

UserIo find_user_record(std::string_view path, int start, int max_user, std::string_view text,
                        int& found) {
  UserIo io;
  found = -1;
  dos::UniqueFd f(open_user_file(path, O_RDONLY, io));
  if (f.get() < 0) return io;
  const std::string wanted = dos::ascii_upper(dos::trim(text));
  const NameFilter filter(wanted);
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
        if (wanted.empty() ? name[0] != 0 : filter.holds(name)) {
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
