// links: dos
// The numbers of the environment from outside: any text as ORVLOCKWAIT and ORVBACKUPKEEP. The
// lock's wait is always within 0 to 60 seconds; the copies kept are a whole number from 1, or
// the setting is refused with its reason.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "dos/backup.h"
#include "dos/board_lock.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string text(reinterpret_cast<const char*>(data), size);
  text = text.substr(0, text.find('\0'));
  const int wait = dos::board_lock_wait_ms(text.c_str());
  if (wait < 0 || wait > 60000) std::abort();
  ::setenv("ORVBACKUP", "/tmp/orvfuzz-not-made", 1);
  ::setenv("ORVBACKUPKEEP", text.c_str(), 1);
  const dos::BackupPolicy p = dos::backup_policy_from_env();
  if (p.error.empty() && p.keep < 1) std::abort();
  return 0;
}
