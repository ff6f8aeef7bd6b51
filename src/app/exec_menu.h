// The Execute menu's command: runs the UserExec record of the chosen entry through shell,
// batch files through the command interpreter ("COMMAND /C %s").
#pragma once
#include <string>

namespace orv {

// The index of the record the chosen Execute entry stands for (set by the entry).
extern int exec_chosen;
// The command line an Execute record runs as.
std::string exec_command_line(const std::string& command);
void execUserExec();

}  // namespace orv
