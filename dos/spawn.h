// Child programs. spawn takes an argument vector (never a shell string) and finds the
// program as DOS does, through the drive map and without regard to case: a word with a
// directory part only there; a bare word along PATH (not the current directory); a word
// without extension also matches NAME.COM then NAME.EXE. The word COMMAND (with or without
// .COM) is the command interpreter (COMSPEC, else SHELL, else /bin/sh), and its "/C" becomes
// "-c" with the rest of the line as one argument.
#pragma once
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace dos {

struct SpawnOptions {
  std::optional<std::string> workdir;  // DOS path; the child runs there
  bool null_stdout = false;            // child's standard output to /dev/null
  bool null_stderr = false;
  std::optional<std::string> stdin_file;  // Linux path fed to the child's standard input
  // Called right before the child starts and right after it ended (the window kit hands
  // the terminal over and takes it back).
  std::function<void()> before, after;
};

struct SpawnResult {
  enum class Status { Ran, NotFound, NotExecutable, NoMemory, Failed } status = Status::Ran;
  int exit_code = 0;   // for Ran: the child's exit status (128 + signal when killed)
  std::string detail;  // for Failed: what went wrong
};

// Splits a command line at blanks; runs of blanks make no empty words.
std::vector<std::string> split_words(std::string_view line);

// The Linux path of the program a word names, nullopt when not found.
std::optional<std::string> find_program(const std::string& word);

// Runs argv[0] with the rest as arguments and waits for it.
SpawnResult spawn(const std::vector<std::string>& argv, const SpawnOptions& options = {});

// The command interpreter's path (COMSPEC, else SHELL, else /bin/sh).
std::string command_interpreter();

}  // namespace dos
