// Record access to USER.CTL: record n (from 1; record 0 is never touched) lies at byte
// n * 176. Each call opens the file, transfers, and closes it again, since the host may
// be writing it on other lines. A write only overwrites a record that is there: it never
// extends or truncates the file.
#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "dos/result.h"
#include "user/user_record.h"

namespace orv {

// What a transfer came to: empty `error` when it worked, else the reason for the sysop.
struct UserIo {
  std::string error;
  bool ok() const { return error.empty(); }
};

// The number of the last user record: the whole records of the file minus one (a partial
// record at the end is not counted; below 1 when the file holds no user record).
UserIo count_users(std::string_view path, int& max_user);

// Reads record n into `record`; fails when the file does not hold the whole record.
UserIo read_record(UserRecord& record, int n, std::string_view path);
// The backup copy of USER.CTL a run of writes makes: once, before the first write that
// changes a byte, so that marking a thousand records keeps one copy of the file as it was.
struct UserBackup {
  bool made = false;
};

// Writes `record` over record n; fails, writing nothing, when the record is not (or no
// longer) wholly in the file. The file is backed up first when the record changes (once for
// `backup`, when given).
UserIo write_record(const UserRecord& record, int n, std::string_view path);
UserIo write_record(const UserRecord& record, int n, std::string_view path, UserBackup& backup);

// Sets (`deleted` true, as 1) or clears (as 0) the deleted flag of record n, writing that one
// byte and no other: the record must still be in the file and still hold the caller `name`
// (the host may have given the number to someone else). A flag already so is left as it is
// (`changed` false). The file is backed up once for `backup` before its first change.
UserIo write_deleted_flag(int n, bool deleted, std::string_view name, std::string_view path,
                          UserBackup& backup, bool& changed);

// Every user record (1 to the last whole one) in order, read in the search's blocks: record
// n is element n - 1.
dos::Result<std::vector<UserRecord>, std::string> read_user_records(std::string_view path);

// The name search: from the record after `start` up to `max_user`, then from 1, the first
// record whose name holds `text` (A to Z compared without regard to case; blanks around
// `text` ignored; an empty text matches any name that is not empty). `start` itself is
// never tested. The file is read in large blocks. `found` is -1 when nothing matched.
UserIo find_user_record(std::string_view path, int start, int max_user, std::string_view text,
                        int& found);

}  // namespace orv
