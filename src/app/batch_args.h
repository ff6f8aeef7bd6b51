// The command line of a batch run: "ORV [switches] <command> [options] [operands]". The
// screen program's switches (-m, -b, -c, -d, "/" or "-", letters grouped) stay as they were;
// a word that is not a switch names a command, a word beginning with "--" is an option.
#pragma once
#include <optional>
#include <string>
#include <vector>

namespace orv {

struct BatchArgs {
  std::string command;  // "validate", "colourise", "tidy-gconsol", "send-requests", "restore"
  bool dry_run = false;
  bool quiet = false;
  bool help = false;
  bool version = false;
  int vSort = 0;        // --sort: none (0), name (1), upload (2), date (3); --descending 0x80
  char NewFiles = 'E';  // --new: end 'E', first 'F', last 'L', none 0
  std::vector<std::string> operands;
};

// True when the arguments (without the program name) ask for a batch run rather than the
// screen program: a command word or an option beginning with "--".
bool is_batch_command_line(const std::vector<std::string>& args);

// The batch run the arguments ask for, or nullopt with the reason in `error`.
std::optional<BatchArgs> parse_batch_args(const std::vector<std::string>& args, std::string& error);

// Whether a usage error of these arguments is worth the screen program's switch syntax: when
// they name no batch command (a mistyped switch or command word) or hold a switch that is no
// switch. An error in a command's own options or operands shows only the hint.
bool usage_shows_switches(const std::vector<std::string>& args);

// The help text of the batch run (--help), and the short form a usage error ends with.
std::string batch_usage();
inline constexpr const char* kUsageHint = "Try 'ORV --help' for the command-line form.";

}  // namespace orv
