// Listing and putting back backup copies.
#include "app/restore.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstring>
#include <string>
#include <vector>

#include "app/batch.h"
#include "app/batch_report.h"
#include "dos/ascii.h"
#include "dos/backup.h"
#include "dos/cp437.h"
#include "dos/fileops.h"
#include "dos/number.h"
#include "dos/path.h"
#include "dos/replace.h"
#include "main/text_diff.h"

namespace orv {
namespace {

void list(std::FILE* out, const std::vector<dos::BackupCopy>& copies) {
  std::string shown;
  int n = 0;
  for (const dos::BackupCopy& c : copies) {
    if (c.original != shown) {
      std::fprintf(out, "%s\n", c.original.c_str());
      shown = c.original;
      n = 0;
    }
    std::fprintf(out, "  %2d  %s  %llu bytes\n", ++n, c.stamp.c_str(),
                 static_cast<unsigned long long>(c.size));
  }
}

// The copies of the file at `linux_path`: those of that very name, else, as DOS names
// match without regard to case, those of the first name kept that matches it so (the file
// itself may be gone, so the host's directory cannot tell its case).
std::vector<dos::BackupCopy> copies_of(const dos::BackupPolicy& policy,
                                       const std::string& linux_path) {
  std::vector<dos::BackupCopy> copies = dos::list_backups(policy, linux_path);
  if (!copies.empty()) return copies;
  for (dos::BackupCopy& c : dos::list_backups(policy)) {
    if (!copies.empty() && c.original != copies.front().original) break;
    if (copies.empty() && !dos::iequal(c.original, linux_path)) continue;
    copies.push_back(std::move(c));
  }
  return copies;
}

// Whether the operand after FILE names a file of its own (a kept edit) rather than a copy:
// a path holds a slash.
bool names_a_file(const BatchArgs& a) {
  return a.operands.size() == 2 && a.operands[1].find('/') != std::string::npos;
}

// Puts the bytes of `source` (such as an edit kept when it could not be written) in place
// of `target`, or with --dry-run shows the diff.
int put_file_back(const BatchArgs& a, const std::string& target, const std::string& source,
                  std::FILE* out, std::FILE* err) {
  std::string then;
  if (!dos::read_all(source, then)) {
    print_error(err, "restore: cannot read " + source);
    return batch_status::SomeFailed;
  }
  if (a.dry_run) {
    std::string now;
    std::optional<std::string> before;
    if (dos::read_all(target, now)) before = now;
    std::fputs(dos::cp437_to_utf8(unified_diff(target, before, then)).c_str(), out);
    return batch_status::Done;
  }
  if (dos::ReplaceResult r = dos::replace_file_bytes(target, then); !r) {
    print_error(err, "restore: " + r.error());
    return batch_status::SomeFailed;
  }
  if (!a.quiet) std::fprintf(out, "%s: put in place from %s\n", target.c_str(), source.c_str());
  return batch_status::Done;
}

// Makes the directories missing above the Linux path `target` (a directory deleted with its
// files, such as an echo's, whose copies are being put back); the reason when one cannot be.
std::string make_parents(const std::string& target) {
  std::vector<std::string> missing;
  for (size_t slash = target.find_last_of('/'); slash != std::string::npos && slash > 0;
       slash = target.find_last_of('/', slash - 1)) {
    std::string dir = target.substr(0, slash);
    struct stat st {};
    if (::stat(dir.c_str(), &st) == 0) break;
    missing.push_back(std::move(dir));
  }
  for (auto it = missing.rbegin(); it != missing.rend(); ++it)
    if (::mkdir(it->c_str(), 0777) != 0 && errno != EEXIST)
      return "cannot make the directory " + *it + ": " + std::strerror(errno);
  return {};
}

}  // namespace

int restore_command(const BatchArgs& a, std::FILE* out, std::FILE* err) {
  if (names_a_file(a)) {
    std::optional<std::string> target = dos::resolve(a.operands[0]);
    if (!target) {
      print_error(err, "restore: " + a.operands[0] + ": its drive is not mapped (ORVDRIVES)");
      return batch_status::SomeFailed;
    }
    return put_file_back(a, *target, a.operands[1], out, err);
  }
  const dos::BackupPolicy& policy = dos::backup_policy();
  if (!policy.enabled) {
    print_error(err, "restore: backups are off (ORVBACKUP=off)");
    return batch_status::SomeFailed;
  }
  if (!policy.error.empty()) {
    print_error(err, "restore: " + policy.error);
    return batch_status::SomeFailed;
  }
  if (a.operands.empty()) {
    std::vector<dos::BackupCopy> all = dos::list_backups(policy);
    if (all.empty())
      std::fprintf(out, "No backup copies in %s\n", policy.dir.c_str());
    else
      list(out, all);
    return batch_status::Done;
  }
  const std::string& file = a.operands[0];
  std::optional<std::string> linux_path = dos::resolve(file);
  if (!linux_path) {
    print_error(err, "restore: " + file + ": its drive is not mapped (ORVDRIVES)");
    return batch_status::SomeFailed;
  }
  std::vector<dos::BackupCopy> copies = copies_of(policy, *linux_path);
  if (copies.empty()) {
    print_error(err, "restore: no backup copies of " + *linux_path + " in " + policy.dir);
    return batch_status::SomeFailed;
  }
  // The copies are put back under the name they were kept for.
  const std::string target = copies.front().original;
  if (a.operands.size() == 1) {
    list(out, copies);
    return batch_status::Done;
  }
  const std::string& which = a.operands[1];
  // A copy by its place in the list (1 the newest) or by its stamp.
  const dos::BackupCopy* copy = nullptr;
  const dos::NumberRule kPlace{1, static_cast<int64_t>(copies.size())};
  if (const dos::NumberRead n = dos::read_number(which, kPlace); n.ok() && n.end == which.size())
    copy = &copies[static_cast<size_t>(n.value - 1)];
  for (const dos::BackupCopy& c : copies)
    if (c.stamp == which) copy = &c;
  if (!copy) {
    print_error(err,
                "restore: " + target + " has no copy " + which + " (see ORV restore " + file + ")");
    return batch_status::Usage;
  }
  if (a.dry_run) {
    std::string now, then;
    std::optional<std::string> before;
    if (dos::read_all(target, now)) before = now;
    if (!dos::read_all(copy->copy, then)) {
      print_error(err, "restore: cannot read " + copy->copy);
      return batch_status::SomeFailed;
    }
    std::fputs(dos::cp437_to_utf8(unified_diff(target, before, then)).c_str(), out);
    return batch_status::Done;
  }
  // A file that is gone comes back with the copy's mode: USER.CTL kept 0600 stays private;
  // the directory it stood in comes back with it.
  if (std::string why = make_parents(target); !why.empty()) {
    print_error(err, "restore: " + why);
    return batch_status::SomeFailed;
  }
  dos::ReplaceResult r = dos::replace_from_file(target, copy->copy, dos::SourceMode::ForNewFile);
  if (!r) {
    print_error(err, "restore: " + r.error());
    return batch_status::SomeFailed;
  }
  if (!a.quiet)
    std::fprintf(out, "%s: put back the copy of %s\n", target.c_str(), copy->stamp.c_str());
  return batch_status::Done;
}

}  // namespace orv
