// execUserExec: the chosen record's command, ".bat" ones wrapped in "COMMAND /C".
#include "app/exec_menu.h"

#include <algorithm>
#include <cctype>

#include "dos/spawn.h"
#include "genrl/shell.h"
#include "main/dialogs.h"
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
  std::string line = exec_command_line(UserExec[exec_chosen].command);
  if (line.empty()) {
    error_msg("\n No command is set for this entry.\n Set it in General, Configure, Execute Menu.");
    return;
  }
  const std::string prefix = "COMMAND /C ";
  if (line.rfind(prefix, 0) == 0) {
    // The interpreter is a Linux shell: it gets the batch file by its Linux path.
    std::vector<std::string> words = dos::split_words(line.substr(prefix.size()));
    std::optional<std::string> batch = dos::find_program(words.at(0));
    if (!batch) {
      error_msg("\n <%s> could not be found", words[0].c_str());
      return;
    }
    line = prefix + *batch;
    for (size_t i = 1; i < words.size(); ++i) line += " " + words[i];
  }
  shell(line);
}

}  // namespace orv
