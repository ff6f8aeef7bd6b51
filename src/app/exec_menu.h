// The Execute menu's command: runs the UserExec record of the chosen entry through shell,
// batch files through the command interpreter ("COMMAND /C %s").
#pragma once
#include <optional>
#include <string>
#include <vector>

#include "dos/spawn.h"
#include "kit/menu.h"

namespace orv {

// The command line an Execute record runs as.
std::string exec_command_line(const std::string& command);
// The words and parameters shell is given for a command line: a "COMMAND /C" line keeps the
// interpreter and its switch, its program becomes "$1" with the program's Linux path as the
// parameter, and the rest of the line follows as it stands. nullopt, after an error box
// naming the program word, when that program cannot be found or run.
std::optional<dos::Command> exec_words(const std::string& line);
// The Execute pull-down's entries: one for each record in use, in record order, labelled
// with its name and chosen by its key; each runs its own record.
std::vector<kit::MenuEntry> execute_menu();
// Runs Execute record `exec_chosen` (0-9; the entry chosen gives its own index).
void execUserExec(int exec_chosen);

}  // namespace orv
