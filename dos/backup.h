// Backups of the host files the program rewrites: before a file is replaced, its present
// content is kept as a dated copy in a backup directory outside the board, at the file's own
// path below it ("<backup>/srv/bbs/c/GT/FILES.BBS~20261224-021500"), so the copy names the
// file it came from. The last few copies of each file are kept; older ones are removed, and
// the oldest of all when the copies together grow past a size (the newest copy of each file
// stays). Safe replacement (replace.h) keeps the copy itself, so every command that replaces
// its file the usual way gets one: the old file itself becomes the copy (a second name made
// before the rename) where the backup directory is on the same file system. A command that
// writes records in place calls back_up first, which always copies the bytes.
#pragma once
#include <cstdint>
#include <ctime>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace dos {

inline constexpr uint64_t kDefaultBackupMax = uint64_t{1} << 30;  // 1 GiB

struct BackupPolicy {
  bool enabled = false;
  std::string dir;    // Linux directory that holds the copies
  int keep = 10;      // copies kept of each file
  std::string error;  // a setting that cannot be used: every backup fails with this reason
  // The size the copies may take together; past it the oldest are removed (down to nine
  // tenths of it, so that a full directory is not pruned at every copy), never the newest
  // copy of a file.
  uint64_t max_bytes = kDefaultBackupMax;
};

// The policy of the environment: ORVBACKUP names the directory ("off" for none); without
// it, "orvane/backup" under XDG_STATE_HOME, else under ~/.local/state. ORVBACKUPKEEP is the
// number of copies kept of each file (default 10; it must be a whole number from 1).
// ORVBACKUPMAX is the size of all copies together, in bytes or with K, M or G (1024s;
// default 1G; it must be at least 1).
BackupPolicy backup_policy_from_env();
// The policy in force. Until it is set, backups are off (tests set their own).
const BackupPolicy& backup_policy();
void set_backup_policy(BackupPolicy policy);
// Sets the policy from the environment (the program's start-up).
void init_backup_from_env();

struct BackupResult {
  std::string error;    // why no copy could be made; empty on success
  std::string copy;     // the copy made (Linux path); empty when none was needed
  bool linked = false;  // the copy is a second name of the file itself (BeforeRename)
  bool ok() const { return error.empty(); }
};

// What happens to the file after its backup. BeforeRename: a new file is renamed over it,
// or it is removed, so the file itself may become the copy (its old content stays in it).
// InPlace: it is written where it is, so its bytes are copied.
enum class BackupKind { BeforeRename, InPlace };

// Keeps the present content of the file at the Linux path `linux_path` as a new copy and
// prunes the older ones. Nothing is done when backups are off or the file does not exist.
// Each directory of copies is read once a run, and again only when another program changed
// it.
BackupResult back_up(const std::string& linux_path, BackupKind kind = BackupKind::InPlace);
// The same for a DOS path.
BackupResult back_up_dos(std::string_view path);

// One kept copy.
struct BackupCopy {
  std::string original;  // the Linux path of the file it came from
  std::string copy;      // the Linux path of the copy
  std::string stamp;     // "20261224-021500" (with "-02" ... when several fell in one second)
  uint64_t size = 0;
};

// The copies in the policy's directory, grouped by original file (in path order), the
// newest first within each; with `original`, only that file's copies.
std::vector<BackupCopy> list_backups(const BackupPolicy& policy,
                                     const std::optional<std::string>& original = std::nullopt);

// The copy name's stamp for a time and a sequence number (0: the first in that second).
std::string backup_stamp(std::time_t when, int sequence);

}  // namespace dos
