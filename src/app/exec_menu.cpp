// execUserExec: the chosen record's command, ".bat" ones wrapped in "COMMAND /C".
#include "app/exec_menu.h"

#include <algorithm>
#include <cctype>

#include "genrl/shell.h"
#include "main/glob.h"

namespace orv {

int exec_chosen = 0;

std::string exec_command_line(const std::string& command) {
  std::string cmd = trimmed(command);
  std::string lower = cmd;
  std::transform(lower.begin(), lower.end(), lower.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  if (lower.find(".bat") != std::string::npos) return "COMMAND /C " + cmd;
  return cmd;
}

void execUserExec() {
  if (exec_chosen < 0 || exec_chosen >= kUserExecCount) return;
  shell(exec_command_line(UserExec[exec_chosen].command));
}

}  // namespace orv
