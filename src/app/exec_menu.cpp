// execUserExec: the chosen record's command, ".bat" ones wrapped in "COMMAND /C".
#include "app/exec_menu.h"

#include <unistd.h>

#include "child/shell.h"
#include "dos/ascii.h"
#include "dos/dos_program.h"
#include "dos/path.h"
#include "dos/spawn.h"
#include "help/categories.h"
#include "main/dialogs.h"
#include "main/glob.h"
#include "main/settings.h"

namespace orv {

std::string exec_command_line(const std::string& command) {
  std::string cmd(dos::trim(command));
  if (dos::ascii_lower(cmd).find(".bat") != std::string::npos) return "COMMAND /C " + cmd;
  return cmd;
}

std::optional<dos::Command> exec_words(const std::string& line) {
  std::vector<std::string> words = dos::split_words(line);
  if (words.size() < 3 || !dos::is_interpreter_word(words[0]) || !dos::iequal(words[1], "/C"))
    return dos::Command{words, {}};
  // "COMMAND /C COMMAND /C X.BAT" is one call of the interpreter, as on DOS.
  size_t first = 2;
  while (words.size() > first + 2 && dos::is_interpreter_word(words[first]) &&
         dos::iequal(words[first + 1], "/C"))
    first += 2;
  // The interpreter is a Linux shell: it gets the program by its Linux path as "$1", the
  // path never inside its command text.
  const std::string& word = words[first];
  std::optional<std::string> program = dos::find_program(word);
  if (!program) {
    error_msg("\n <%s> could not be found", word.c_str());
    return std::nullopt;
  }
  // A DOS batch file is run by the DOS emulator's own interpreter.
  if (dos::is_dos_program(*program))
    return dos::Command{
        std::vector<std::string>(words.begin() + static_cast<long>(first), words.end()), {}};
  if (::access(program->c_str(), X_OK) != 0) {
    error_msg("\n <%s> is not an executable", word.c_str());
    return std::nullopt;
  }
  dos::Command c = dos::command_with_data({words[0], words[1]}, {*program});
  for (size_t i = first + 1; i < words.size(); ++i) c.words.push_back(words[i]);
  return c;
}

std::vector<kit::MenuEntry> execute_menu() {
  std::vector<kit::MenuEntry> entries;
  for (int n = 0; n < kUserExecCount; ++n) {
    const UserExecRec& rec = settings().UserExec[n];
    if (!exec_in_use(rec)) continue;
    entries.push_back({.label = rec.name,
                       .letter = rec.key.empty() ? '\0' : rec.key[0],
                       .help = help::Execute,
                       .command = [n] { execUserExec(n); },
                       .value = n});
  }
  return entries;
}

void execUserExec(int exec_chosen) {
  if (exec_chosen < 0 || exec_chosen >= kUserExecCount) return;
  std::string line = exec_command_line(settings().UserExec[exec_chosen].command);
  if (line.empty()) {
    error_msg("\n No command is set for this entry.\n Set it in General, Configure, Execute Menu.");
    return;
  }
  // Entries marked to run without a window (their digits in ExecHeadless).
  const bool headless =
      settings().ExecHeadless.find(static_cast<char>('0' + exec_chosen)) != std::string::npos;
  if (std::optional<dos::Command> c = exec_words(line))
    shell_words(c->words, std::nullopt, ChildOutput::Shown, c->params,
                headless ? ChildWindow::Headless : ChildWindow::Window);
}

}  // namespace orv
