// Parsing of the batch command line: options may stand before or after the command word
// and between operands; "--" ends the options.
#include "app/batch_args.h"

#include <string_view>

#include "dos/ascii.h"
#include "main/cmdline.h"

namespace orv {
namespace {

// A group of the screen program's switches ("-m", "/BD").
bool is_switch_word(const std::string& a) {
  // A lone "-" or "/" is no switch, and neither is a word beginning with "--". A path such as
  // "/srv/files" does count as one, so callers ask only while no command word has been seen.
  return a.size() > 1 && (a[0] == '/' || (a[0] == '-' && a[1] != '-'));
}

// The options every command takes; they are BatchArgs' own fields.
bool* common_flag(BatchArgs& b, std::string_view name) {
  return name == "dry-run"   ? &b.dry_run
         : name == "quiet"   ? &b.quiet
         : name == "help"    ? &b.help
         : name == "version" ? &b.version
                             : nullptr;
}

// A word of the batch options' short forms, alone or bundled ("-n", "-nq"): each letter one
// of the flags. False for any other word, which is then refused as a whole. The flags are
// set only when every letter is known.
bool short_flags(const std::string& a, BatchArgs* b) {
  if (a.size() < 2 || a[0] != '-') return false;
  for (size_t i = 1; i < a.size(); ++i)
    if (a[i] != 'q' && a[i] != 'n') return false;
  if (b)
    for (size_t i = 1; i < a.size(); ++i) (a[i] == 'q' ? b->quiet : b->dry_run) = true;
  return true;
}

const BatchOption* option_of(const BatchCommand& c, std::string_view name) {
  for (const BatchOption& o : c.options)
    if (o.name == name) return &o;
  return nullptr;
}

// The first entry that has the option `name`, for its form before the command is known.
const BatchCommand* owner_of(BatchTable table, std::string_view name) {
  for (const BatchCommand& c : table)
    if (option_of(c, name)) return &c;
  return nullptr;
}

// "a", "a or b", "a, b or c" (`last` between the last two).
template <typename Range, typename Word>
std::string listed(const Range& items, std::string_view last, Word word) {
  std::string out;
  size_t i = 0, n = std::size(items);
  for (const auto& item : items) {
    if (i > 0) out += i + 1 == n ? " " + std::string(last) + " " : ", ";
    out += word(item);
    ++i;
  }
  return out;
}

// An option given to a command that does not take it: the owner's options and its word.
std::string belongs_elsewhere(const BatchCommand& owner) {
  const std::string names =
      listed(owner.options, "and", [](const BatchOption& o) { return "--" + std::string(o.name); });
  return names + (owner.options.size() > 1 ? " belong to " : " belongs to ") +
         std::string(owner.word);
}

}  // namespace

const BatchCommand* find_batch_command(BatchTable table, std::string_view word) {
  for (const BatchCommand& c : table)
    if (word == c.word || (!c.alias.empty() && word == c.alias)) return &c;
  return nullptr;
}

bool changes_board(const BatchCommand& cmd, const BatchArgs& args) {
  if (args.dry_run) return false;
  switch (cmd.changes) {
    case BatchChanges::Board:
      return true;
    case BatchChanges::Nothing:
      return false;
    case BatchChanges::BoardWithAllOperands:
      return static_cast<int>(args.operands.size()) >= cmd.max_operands;
    case BatchChanges::BoardWithOption:
      return args.option(cmd.changing_option) != nullptr;
  }
  return true;
}

const BatchOptionValue* BatchArgs::option(std::string_view name) const {
  auto it = options.find(name);
  return it == options.end() ? nullptr : &it->second;
}

int BatchArgs::choice(std::string_view name, int otherwise) const {
  const BatchOptionValue* v = option(name);
  return v ? v->choice : otherwise;
}

// "-m validate" and "--help" give true. No arguments, or "-n" alone, give false, because "-n" has
// the form of a switch.
bool is_batch_command_line(const std::vector<std::string>& args) {
  for (const std::string& a : args)
    if (!is_switch_word(a)) return true;
  return false;
}

bool usage_shows_switches(const std::vector<std::string>& args, BatchTable table) {
  bool options_ended = false;
  for (const std::string& a : args) {
    if (!options_ended && a == "--") {
      options_ended = true;
      continue;
    }
    if (!options_ended && a.rfind("--", 0) == 0) continue;
    if (!options_ended && is_switch_word(a)) {
      if (!short_flags(a, nullptr) && !parse_switches({a})) return true;
      continue;
    }
    return !find_batch_command(table, dos::ascii_lower(a));
  }
  return true;
}

std::optional<BatchArgs> parse_batch_args(const std::vector<std::string>& args, std::string& error,
                                          BatchTable table) {
  BatchArgs b;
  bool options_ended = false;
  for (std::size_t at = 0; at < args.size(); ++at) {
    const std::string& a = args[at];
    if (!options_ended && a == "--") {
      options_ended = true;
      continue;
    }
    if (!options_ended && a.rfind("--", 0) == 0) {
      std::string name = a.substr(2), value;
      size_t eq = name.find('=');
      bool has_value = eq != std::string::npos;
      if (has_value) {
        value = name.substr(eq + 1);
        name.resize(eq);
      }
      // Its form is known before the command word, which may come after it.
      const BatchCommand* owner = owner_of(table, name);
      bool* flag = common_flag(b, name);
      const bool takes_value = !flag && owner && option_of(*owner, name)->takes_value();
      if (!flag && !owner) {
        error = "unknown option " + a;
        return std::nullopt;
      }
      // A free value may also be the next word ("--find TEXT"), as it is for most tools.
      if (takes_value && !has_value && option_of(*owner, name)->choices.empty() &&
          at + 1 < args.size()) {
        value = args[++at];
        has_value = true;
      }
      if (has_value != takes_value) {
        error = "option --" + name + (takes_value ? " needs a value" : " takes no value");
        return std::nullopt;
      }
      if (flag)
        *flag = true;
      else
        b.options[name] = {value, 0};
      continue;
    }
    // The batch options' short forms, before the command word as after it.
    if (!options_ended && short_flags(a, &b)) continue;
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
    if (b.command.empty())
      b.command = dos::ascii_lower(a);
    else
      b.operands.push_back(a);
  }
  if (b.help || b.version) return b;
  if (b.command.empty()) {
    error = "no command given";
    return std::nullopt;
  }
  const BatchCommand* cmd = find_batch_command(table, b.command);
  if (!cmd) {
    error = "unknown command " + b.command;
    return std::nullopt;
  }
  b.command = std::string(cmd->word);
  const int n = static_cast<int>(b.operands.size());
  if (n < cmd->min_operands) {
    error =
        b.command + ": " + std::string(cmd->too_few.empty() ? "too few arguments" : cmd->too_few);
    return std::nullopt;
  }
  if (n > cmd->max_operands) {
    error = b.command + ": too many arguments";
    return std::nullopt;
  }
  for (const auto& [name, given] : b.options)
    if (!option_of(*cmd, name)) {
      error = belongs_elsewhere(*owner_of(table, name));
      return std::nullopt;
    }
  // Values are checked in the entry's order of its options.
  for (const BatchOption& o : cmd->options) {
    auto it = b.options.find(o.name);
    if (it == b.options.end() || o.choices.empty()) continue;
    BatchOptionValue& given = it->second;
    const BatchChoice* match = nullptr;
    for (const BatchChoice& c : o.choices)
      if (dos::iequal(given.text, c.word)) match = &c;
    if (!match) {
      error = "--" + std::string(o.name) + "=" + given.text + ": give " +
              listed(o.choices, "or", [](const BatchChoice& c) { return std::string(c.word); });
      return std::nullopt;
    }
    given.choice = match->value;
  }
  if (cmd->finish && !cmd->finish(b, error)) return std::nullopt;
  return b;
}

namespace {

// A command's lines of the usage text: its word, options and operands wrapped before the
// width, continued under its first option; its summary from column 22, on the synopsis'
// last line when that leaves room.
std::string usage_of(const BatchCommand& c) {
  constexpr size_t kWidth = 78, kSummaryColumn = 22;
  std::vector<std::string> words;
  for (const BatchOption& o : c.options) {
    std::string w = "[--" + std::string(o.name);
    if (!o.choices.empty())
      for (size_t i = 0; i < o.choices.size(); ++i)
        w += (i == 0 ? "=" : "|") + std::string(o.choices[i].word);
    else if (!o.value_name.empty())
      w += "=" + std::string(o.value_name);
    words.push_back(w + "]");
  }
  if (!c.operands.empty()) words.emplace_back(c.operands);
  std::string text, line = "  " + std::string(c.word);
  const size_t indent = line.size() + 1;
  for (const std::string& w : words) {
    if (line.size() + 1 + w.size() > kWidth) {
      text += line + "\n";
      line = std::string(indent, ' ') + w;
    } else {
      line += " " + w;
    }
  }
  std::string_view summary = c.summary;
  bool first = true;
  while (!summary.empty() || first) {
    const size_t end = summary.find('\n');
    const std::string_view part = summary.substr(0, end);
    if (first && line.size() + 2 <= kSummaryColumn) {
      line.resize(kSummaryColumn, ' ');
      line += part;
    } else {
      text += line + "\n";
      line = std::string(kSummaryColumn, ' ') + std::string(part);
    }
    first = false;
    summary = end == std::string_view::npos ? std::string_view{} : summary.substr(end + 1);
  }
  return text + line + "\n";
}

}  // namespace

std::string batch_usage(BatchTable table) {
  std::string commands;
  for (const BatchCommand& c : table) commands += usage_of(c);
  return "Usage: ORV [-m] [-b] [-c] [-d]              the screen program\n"
         "       ORV <command> [options] [arguments]  one command without the screen\n"
         "\n"
         "Commands:\n" +
         commands +
         "\n"
         "AREA is ALL, an area's number in GTDIR.BBS (1 is the first) or its directory;\n"
         "for the message commands in GTMDIR.BBS (none given: every message area).\n"
         "\n"
         "Options:\n"
         "  -n, --dry-run  change nothing; show what would change as a unified diff\n"
         "                 (the message commands: the DELREN command lines; users:\n"
         "                 the records it would mark)\n"
         "  -q, --quiet    no line for each area or file changed (errors are still shown)\n"
         "  --help         this text\n"
         "  --version      the program's version\n"
         "\n"
         "Validation defaults as on the screen: --sort=none --new=end.\n"
         "Exit status: 0 all done, 1 something failed (the rest was still done), 2 usage,\n"
         "4 GTPATH not set, 5 GT.CNF cannot be read.\n"
         "Environment: GTPATH, ORVDRIVES, TMP, ORVBACKUP (a directory, or off),\n"
         "ORVBACKUPKEEP (copies kept of each file, default 10), ORVBACKUPMAX (the size\n"
         "of all copies together, default 1G), ORVLOCKWAIT (seconds a writing command\n"
         "waits for another Orvane changing the board, default 5),\n"
         "ORVDOSEMU (the DOS emulator DELREN.EXE runs in, default dosbox), ORVSHDOS\n"
         "(DELREN's output shown).\n";
}

}  // namespace orv
