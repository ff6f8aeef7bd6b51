// A batch command as one entry of the command table (batch_commands.cpp): its word, its
// operands, its options, its lines of the usage text, whether it changes the board (and so
// takes the board lock) and the function that runs it. The parser, the usage text, the lock
// and the dispatch all read the table; nothing else names a command.
#pragma once
#include <cstdio>
#include <span>
#include <string>
#include <string_view>

namespace orv {

struct BatchArgs;

// One of the words an option's value may be, and what it stands for.
struct BatchChoice {
  std::string_view word;
  int value;
};

// An option of one command: "--name" alone (a flag), "--name=WORD" with a word of `choices`
// (matched without regard to case), or "--name=VALUE" with any text, named `value_name` in
// the usage (the command reads it, and refuses it in its `finish`).
struct BatchOption {
  std::string_view name;
  std::span<const BatchChoice> choices = {};
  std::string_view value_name = {};

  bool takes_value() const { return !choices.empty() || !value_name.empty(); }
};

// When a command changes the board's files (a dry run never does).
enum class BatchChanges {
  Board,                 // always
  Nothing,               // never: it only reads and prints
  BoardWithAllOperands,  // only when given its most operands (restore FILE N; alone it lists)
  BoardWithOption,  // only when given its `changing_option` (check --fix, users --mark-deleted)
};

struct BatchCommand {
  std::string_view word;
  std::string_view alias = {};  // another spelling taken for it ("colorize")
  int min_operands = 0, max_operands = 0;
  std::string_view operands = {};  // the operands as the usage shows them ("AREA...")
  std::string_view too_few = {};   // told for too few operands; empty: "too few arguments"
  std::span<const BatchOption> options = {};
  std::string_view summary = {};  // its description in the usage, lines split by '\n'
  BatchChanges changes = BatchChanges::Board;
  std::string_view changing_option = {};  // for BoardWithOption
  bool needs_settings = true;             // false: runs even when ORV.CNF cannot be read (restore)
  int (*run)(const BatchArgs& args, std::FILE* out, std::FILE* err) = nullptr;
  // After parsing: rules across its options and their typed values in BatchArgs; false
  // with the reason in `error` refuses the command line (status 2) before anything runs.
  bool (*finish)(BatchArgs& args, std::string& error) = nullptr;
};

using BatchTable = std::span<const BatchCommand>;

// The program's commands.
BatchTable batch_commands();

// The entry named `word` (its word or its alias, lower case), or null.
const BatchCommand* find_batch_command(BatchTable table, std::string_view word);

// Whether a run of `cmd` with `args` changes the board, so takes the lock.
bool changes_board(const BatchCommand& cmd, const BatchArgs& args);

}  // namespace orv
