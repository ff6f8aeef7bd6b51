// The command line of a batch run: "ORV [switches] <command> [options] [operands]". The
// screen program's switches (-m, -b, -c, -d, "/" or "-", letters grouped) stay as they were;
// a word that is not a switch names a command, a word beginning with "--" is an option.
// What each command takes comes from its entry in the command table (batch_command.h).
#pragma once
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "app/batch_command.h"

namespace orv {

// A command option as given: its text ("" for a flag) and, for a word of its choices, the
// value the table gives that word.
struct BatchOptionValue {
  std::string text;
  int choice = 0;
};

struct BatchArgs {
  std::string command;  // the entry's word (an alias is given as it)
  bool dry_run = false;
  bool quiet = false;
  bool help = false;
  bool version = false;
  // Validate's options as it takes them, set by its entry's `finish`:
  int vSort = 0;        // --sort: none (0), name (1), upload (2), date (3); --descending 0x80
  char NewFiles = 'E';  // --new: end 'E', first 'F', last 'L', none 0
  std::vector<std::string> operands;
  // The command's own options that were given, by name.
  std::map<std::string, BatchOptionValue, std::less<>> options;

  // The option `name` if given, else null.
  const BatchOptionValue* option(std::string_view name) const;
  // The choice given for the option `name` (--format=csv: its place among the option's
  // choices), else `otherwise`.
  int choice(std::string_view name, int otherwise) const;
};

// True when the arguments (without the program name) ask for a batch run rather than the
// screen program: a command word or an option beginning with "--".
bool is_batch_command_line(const std::vector<std::string>& args);

// The batch run the arguments ask for, or nullopt with the reason in `error`.
std::optional<BatchArgs> parse_batch_args(const std::vector<std::string>& args, std::string& error,
                                          BatchTable table = batch_commands());

// Whether a usage error of these arguments is worth the screen program's switch syntax: when
// they name no batch command (a mistyped switch or command word) or hold a switch that is no
// switch. An error in a command's own options or operands shows only the hint.
bool usage_shows_switches(const std::vector<std::string>& args,
                          BatchTable table = batch_commands());

// The help text of the batch run (--help), its commands as their entries describe them, and
// the short form a usage error ends with.
std::string batch_usage(BatchTable table = batch_commands());
inline constexpr const char* kUsageHint = "Try 'ORV --help' for the command-line form.";

}  // namespace orv
