// Duplicate uploads in batch.
#include "app/duplicates_command.h"

#include "app/batch.h"
#include "app/batch_report.h"
#include "dos/cp437.h"
#include "files/duplicate_list.h"

namespace orv {

// Runs one search for duplicates over the board and prints the result as UTF-8, in text or CSV. A
// search that fails outright prints no list.
int duplicates_command(const BatchArgs& a, std::FILE* out, std::FILE* err) {
  dos::Result<BoardDuplicates, std::string> d = board_duplicates(!a.dry_run);
  if (!d) {
    print_error(err, a.command + ": " + d.error());
    return batch_status::SomeFailed;
  }
  const bool csv = a.choice("format", 0) == 1;
  const std::string text =
      csv ? duplicates_csv(d->areas, d->found) : duplicates_text(d->areas, d->found);
  std::fputs(dos::cp437_to_utf8(text).c_str(), out);
  int status = batch_status::Done;
  // The list is already out by now: problems met on the way, or with the cache, add messages and a
  // failed status without withholding it.
  for (const std::string& p : d->found.problems) {
    print_error(err, a.command + ": " + p);
    status = batch_status::SomeFailed;
  }
  if (!d->cache_error.empty()) {
    print_error(err, a.command + ": " + d->cache_error);
    status = batch_status::SomeFailed;
  }
  return status;
}

}  // namespace orv
