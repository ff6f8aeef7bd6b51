// Parsing of the batch command line: options may stand before or after the command word
// and between operands; "--" ends the options.
#include "app/batch_args.h"

#include <array>
#include <string_view>

#include "dos/ascii.h"
#include "files/listing_sort.h"
#include "main/cmdline.h"

namespace orv {
namespace {

// Recognises a batch command line and turns it into a BatchArgs or an error text. parse_batch_args
// walks the words once from left to right, then checks command, operand count and option values
// after the loop, since options may stand before the command they belong to. kCommands decides
// which command words exist and how many operands each takes. usage_shows_switches sorts words by
// the same tests in the same order, so a change to how the parser classifies them belongs in both.
// No state is kept between calls.
struct Command {
  std::string_view word;
  int min_operands, max_operands;
};

// 1 << 20 stands for no practical limit on operands. Both spellings need a row because the word is
// looked up before it is normalised.
constexpr std::array<Command, 6> kCommands = {{
    {"validate", 1, 1 << 20},
    {"colourise", 1, 1 << 20},
    {"colorize", 1, 1 << 20},  // the spelling many sysops type
    {"tidy-gconsol", 0, 0},
    {"send-requests", 0, 0},
    {"restore", 0, 2},
}};

// A group of the screen program's switches ("-m", "/BD").
bool is_switch_word(const std::string& a) {
  // A lone "-" or "/" is no switch, and neither is a word beginning with "--". A path such as
  // "/srv/files" does count as one, so callers ask only while no command word has been seen.
  return a.size() > 1 && (a[0] == '/' || (a[0] == '-' && a[1] != '-'));
}

struct Choice {
  std::string_view word;
  int value;
};

bool is_command(std::string_view word) {
  for (const Command& c : kCommands)
    if (word == c.word) return true;
  return false;
}

// Ignores case. Without a match `out` keeps its value, so a default placed there beforehand
// survives.
bool pick(std::string_view value, std::initializer_list<Choice> choices, int& out) {
  for (const Choice& c : choices)
    if (dos::iequal(value, c.word)) {
      out = c.value;
      return true;
    }
  return false;
}

}  // namespace

// "-m validate" and "--help" give true. No arguments, or "-n" alone, give false, because "-n" has
// the form of a switch.
bool is_batch_command_line(const std::vector<std::string>& args) {
  for (const std::string& a : args)
    if (!is_switch_word(a)) return true;
  return false;
}

// The first word that is neither option nor switch settles the answer, and nothing after it is
// looked at: "validate --sort=x" gives false, "validat" gives true. With options alone the loop
// runs out and the answer is true.
bool usage_shows_switches(const std::vector<std::string>& args) {
  bool options_ended = false;
  for (const std::string& a : args) {
    if (!options_ended && a == "--") {
      options_ended = true;
      continue;
    }
    if (!options_ended && a.rfind("--", 0) == 0) continue;
    if (!options_ended && is_switch_word(a)) {
      if (a != "-q" && a != "-n" && !parse_switches({a})) return true;
      continue;
    }
    return !is_command(dos::ascii_lower(a));
  }
  return true;
}

std::optional<BatchArgs> parse_batch_args(const std::vector<std::string>& args,
                                          std::string& error) {
  BatchArgs b;
  bool options_ended = false;
  bool descending = false;
  // Held as optionals so that an option given with its default value still counts as given. A
  // repeated option overwrites the earlier one.
  std::optional<std::string> sort_word, new_word;
  for (const std::string& a : args) {
    if (!options_ended && a == "--") {
      options_ended = true;
      continue;
    }
    if (!options_ended && a.rfind("--", 0) == 0) {
      std::string name = a.substr(2), value;
      // Splits at the first '=', so "--sort=" has a value, an empty one, which is refused later by
      // pick rather than here.
      size_t eq = name.find('=');
      const bool has_value = eq != std::string::npos;
      if (has_value) {
        value = name.substr(eq + 1);
        name.resize(eq);
      }
      // Null means the name is no plain flag. A non-null flag with a value, as in "--quiet=1",
      // falls through to the error branch.
      bool* flag = name == "dry-run"      ? &b.dry_run
                   : name == "quiet"      ? &b.quiet
                   : name == "help"       ? &b.help
                   : name == "version"    ? &b.version
                   : name == "descending" ? &descending
                                          : nullptr;
      if (flag && !has_value) {
        *flag = true;
      } else if ((name == "sort" || name == "new") && has_value) {
        (name == "sort" ? sort_word : new_word) = value;
      } else {
        error = flag                                ? "option --" + name + " takes no value"
                : (name == "sort" || name == "new") ? "option --" + name + " needs a value"
                                                    : "unknown option " + a;
        return std::nullopt;
      }
      continue;
    }
    // The batch options' short forms, before the command word as after it.
    if (!options_ended && (a == "-q" || a == "-n")) {
      (a == "-q" ? b.quiet : b.dry_run) = true;
      continue;
    }
    // Only '-' is refused once the command is known: a word beginning with '/' is then an operand,
    // which lets "validate /srv/files" name a directory. A lone "-" is an operand too.
    if (!b.command.empty() && !options_ended && a.size() > 1 && a[0] == '-') {
      error = "unknown option " + a;
      return std::nullopt;
    }
    if (b.command.empty() && !options_ended && is_switch_word(a)) {
      // The screen program's switches mean nothing without a screen, but stay valid.
      if (!parse_switches({a})) {
        error = "unknown switch " + a;
        return std::nullopt;
      }
      continue;
    }
    // Words after "--" arrive here whatever their form, so "-- validate -x" gives the command
    // validate with operand "-x".
    if (b.command.empty())
      b.command = dos::ascii_lower(a);
    else
      b.operands.push_back(a);
  }
  // Returns before the command is checked, so the caller must look at help and version first:
  // command may be empty or unknown here.
  if (b.help || b.version) return b;
  if (b.command.empty()) {
    error = "no command given";
    return std::nullopt;
  }
  const Command* cmd = nullptr;
  for (const Command& c : kCommands)
    if (b.command == c.word) cmd = &c;
  if (!cmd) {
    error = "unknown command " + b.command;
    return std::nullopt;
  }
  // Done after the lookup, so later tests and the caller meet one spelling only.
  if (b.command == "colorize") b.command = "colourise";
  const int n = static_cast<int>(b.operands.size());
  // Only the commands that take areas have a minimum above 0, which is why the text can speak of
  // areas.
  if (n < cmd->min_operands) {
    error = b.command + ": name the areas (ALL, a number or a directory)";
    return std::nullopt;
  }
  if (n > cmd->max_operands) {
    error = b.command + ": too many arguments";
    return std::nullopt;
  }
  // Even "--sort=none" is refused for other commands, since being given is what counts.
  if ((sort_word || new_word || descending) && b.command != "validate") {
    error = "--sort, --descending and --new belong to validate";
    return std::nullopt;
  }
  if (sort_word && !pick(*sort_word,
                         {{"none", kSortNone},
                          {"name", kSortAlpha},
                          {"upload", kSortUlDate},
                          {"date", kSortFileDate}},
                         b.vSort)) {
    error = "--sort=" + *sort_word + ": give none, name, upload or date";
    return std::nullopt;
  }
  if (descending) {
    // Catches both a missing --sort and an explicit --sort=none.
    if (b.vSort == kSortNone) {
      error = "--descending needs a --sort order";
      return std::nullopt;
    }
    // The direction is a bit on top of the order: date (3) with 0x80 gives 0x83.
    b.vSort |= kSortDescending;
  }
  // An int because pick writes ints; each choice fits the char it is stored in. 'E' stays when
  // --new is absent.
  int placement = 'E';
  if (new_word &&
      !pick(*new_word, {{"end", 'E'}, {"first", 'F'}, {"last", 'L'}, {"none", 0}}, placement)) {
    error = "--new=" + *new_word + ": give end, first, last or none";
    return std::nullopt;
  }
  b.NewFiles = static_cast<char>(placement);
  return b;
}

// The text is written by hand: a new command, option or default must be entered here as well as in
// the parser.
std::string batch_usage() {
  return "Usage: ORV [-m] [-b] [-c] [-d]              the screen program\n"
         "       ORV <command> [options] [arguments]  one command without the screen\n"
         "\n"
         "Commands:\n"
         "  validate [--sort=none|name|upload|date] [--descending]\n"
         "           [--new=end|first|last|none] AREA...\n"
         "                     bring FILES.BBS in line with the files of each area\n"
         "  colourise AREA...   write FILES.CBS, the colour copy of FILES.BBS\n"
         "  tidy-gconsol        drop the GCONSOL.CTL records of echoes no longer distributed\n"
         "  send-requests       send the waiting GM/GQ request batch (GMGQ.ORV)\n"
         "  restore [FILE [N]]  list the backup copies (of FILE), or put copy N back\n"
         "                      (1 is the newest; N may also be a copy's date stamp)\n"
         "\n"
         "AREA is ALL, an area's number in GTDIR.BBS (1 is the first) or its directory.\n"
         "\n"
         "Options:\n"
         "  -n, --dry-run  change nothing; show what would change as a unified diff\n"
         "  -q, --quiet    no line for each area or file changed (errors are still shown)\n"
         "  --help         this text\n"
         "  --version      the program's version\n"
         "\n"
         "Validation defaults as on the screen: --sort=none --new=end.\n"
         "Exit status: 0 all done, 1 something failed (the rest was still done), 2 usage,\n"
         "4 GTPATH not set, 5 GT.CNF cannot be read.\n"
         "Environment: GTPATH, ORVDRIVES, TMP, ORVBACKUP (a directory, or off),\n"
         "ORVBACKUPKEEP (copies kept of each file, default 10), ORVLOCKWAIT (seconds a\n"
         "writing command waits for another Orvane changing the board, default 5).\n";
}

}  // namespace orv
