// Users/Sysop: the host's own sysop program.
#include "child/shell.h"
#include "dos/fileops.h"
#include "dos/path.h"
#include "main/paths.h"
#include "user/user_menu.h"

namespace orv {

void call_sysop() {
  std::string program = dos::join(host_paths().GTPath, "sysop.exe");
  if (!dos::exists(program)) program = "sysop.exe";
  // Run directly, without arguments: no command interpreter sees the path.
  shell_words({program});
}

}  // namespace orv
