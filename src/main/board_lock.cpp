// The board lock's file, wait and screen notices, and commands run under it.
#include "main/board_lock.h"

#include <cstdlib>
#include <optional>
#include <string>

#include "dos/board_lock.h"
#include "dos/path.h"
#include "kit/session.h"
#include "main/dialogs.h"
#include "main/paths.h"

namespace orv {

// Fills the shared lock configuration with its file and wait time, adds hooks that show and remove
// a waiting window, and runs menu commands while a dos::BoardChange is held.
void init_board_lock() {
  dos::BoardLockConfig& config = dos::board_lock_config();
  std::optional<std::string> file = dos::resolve(dos::join(host_paths().GTPath, "ORV.LCK"));
  config.file = file ? *file : std::string();
  config.wait_ms = dos::board_lock_wait_ms(std::getenv("ORVLOCKWAIT"));
}

void show_board_lock_waits() {
  // Static because the hooks run after this function has returned and, capturing nothing, share
  // the window through it.
  static std::optional<kit::Window> notice;
  dos::BoardLockConfig& config = dos::board_lock_config();
  config.waiting = [] {
    notice.emplace(
        orvMessage("\n The board is in use by another Orvane:\n waiting for it to finish ..."));
    kit::Session::current().refresh();
  };
  config.waited = [] {
    notice.reset();
    kit::Session::current().refresh();
  };
}

void BoardCommand::operator()() const {
  // Stays in scope until command() returns, so everything the command reads and writes falls
  // within one hold.
  dos::BoardChange change;
  if (!change) {
    error_msg("\n %s", change.error().c_str());
    return;
  }
  command();
}

}  // namespace orv
