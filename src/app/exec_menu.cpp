// execUserExec: the chosen record's command, ".bat" ones wrapped in "COMMAND /C".
#include "app/exec_menu.h"

#include <unistd.h>

#include <algorithm>
#include <cctype>

#include "dos/path.h"
#include "dos/spawn.h"
#include "genrl/shell.h"
#include "main/dialogs.h"
#include "main/glob.h"
#include "main/settings.h"

namespace orv {
namespace {

bool iequal(std::string_view a, std::string_view b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           return std::toupper(static_cast<unsigned char>(x)) ==
                  std::toupper(static_cast<unsigned char>(y));
         });
}

// COMMAND or COMMAND.COM, with or without a directory: the command interpreter.
bool is_interpreter_word(const std::string& word) {
  dos::PathParts p = dos::split_path(word);
  return iequal(p.name, "COMMAND") && (p.ext.empty() || iequal(p.ext, ".COM"));
}

// A word the Linux interpreter takes as it stands, blanks and all.
std::string sh_quoted(const std::string& s) {
  std::string out = "'";
  for (char c : s) out += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return out + "'";
}

}  // namespace

std::string exec_command_line(const std::string& command) {
  std::string cmd = trimmed(command);
  std::string lower = cmd;
  std::transform(lower.begin(), lower.end(), lower.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  if (lower.find(".bat") != std::string::npos) return "COMMAND /C " + cmd;
  return cmd;
}

std::optional<std::vector<std::string>> exec_words(const std::string& line) {
  std::vector<std::string> words = dos::split_words(line);
  if (words.size() < 3 || !is_interpreter_word(words[0]) || !iequal(words[1], "/C")) return words;
  // "COMMAND /C COMMAND /C X.BAT" is one call of the interpreter, as on DOS.
  size_t first = 2;
  while (words.size() > first + 2 && is_interpreter_word(words[first]) &&
         iequal(words[first + 1], "/C"))
    first += 2;
  // The interpreter is a Linux shell: it gets the program by its Linux path, quoted.
  const std::string& word = words[first];
  std::optional<std::string> program = dos::find_program(word);
  if (!program) {
    error_msg("\n <%s> could not be found", word.c_str());
    return std::nullopt;
  }
  if (::access(program->c_str(), X_OK) != 0) {
    error_msg("\n <%s> is not an executable", word.c_str());
    return std::nullopt;
  }
  std::string rest = sh_quoted(*program);
  for (size_t i = first + 1; i < words.size(); ++i) rest += " " + words[i];
  return std::vector<std::string>{words[0], words[1], rest};
}

void execUserExec(int exec_chosen) {
  if (exec_chosen < 0 || exec_chosen >= kUserExecCount) return;
  std::string line = exec_command_line(settings().UserExec[exec_chosen].command);
  if (line.empty()) {
    error_msg("\n No command is set for this entry.\n Set it in General, Configure, Execute Menu.");
    return;
  }
  if (std::optional<std::vector<std::string>> words = exec_words(line)) shell_words(*words);
}

}  // namespace orv
