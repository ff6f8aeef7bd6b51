// Child programs. spawn takes an argument vector (never a shell string) and finds the
// program as DOS does, through the drive map and without regard to case: a word with a
// directory part only there; a bare word along PATH (absolute entries only, never the
// current directory); a word without extension matches NAME, then NAME.COM, then NAME.EXE;
// a word NAME.COM, NAME.EXE or NAME.BAT also matches a Linux program or script NAME in the
// same directory. The word COMMAND (with or without .COM) is the command interpreter
// (COMSPEC, else SHELL, else /bin/sh), and its "/C" becomes "-c" with the rest of the line
// as one argument. A .BAT file without a "#!" line runs under /bin/sh.
// The child runs in the working directory given, else in the current DOS drive and
// directory; the program's own drive and directories are never changed by a run.
#pragma once
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace dos {

struct SpawnOptions {
  std::optional<std::string> workdir;  // DOS path; the child runs there
  bool null_stdout = false;            // child's standard output to /dev/null
  bool null_stderr = false;
  std::optional<std::string> stdin_file;  // Linux path fed to the child's standard input
  // Called right before the child starts and right after it ended (the window kit hands
  // the terminal over and takes it back). Not called when the program is not found or
  // cannot be run at all.
  std::function<void()> before, after;
};

struct SpawnResult {
  enum class Status { Ran, NotFound, NotExecutable, NoMemory, Failed } status = Status::Ran;
  int exit_code = 0;    // for Ran: the child's exit status (128 + signal when killed)
  std::string detail;   // for Failed (and the others): what went wrong
  std::string program;  // the Linux path that was run, when one was found
};

// Splits a command line at blanks; runs of blanks make no empty words.
std::vector<std::string> split_words(std::string_view line);

// The Linux path of the program a word names, nullopt when not found.
std::optional<std::string> find_program(const std::string& word);

// Runs argv[0] with the rest as arguments and waits for it.
SpawnResult spawn(const std::vector<std::string>& argv, const SpawnOptions& options = {});

// Whether a word names the command interpreter: COMMAND or COMMAND.COM, in any case, with
// or without a directory.
bool is_interpreter_word(std::string_view word);

// The command interpreter's path (COMSPEC, else SHELL, else /bin/sh).
std::string command_interpreter();

// The DOS directory a child started "on" `path` runs in: the path's directory part without
// its closing "\", on the path's drive (or the current one); when that leaves nothing (a
// bare name, or a file in the root) the drive's current directory. "C:\GT\GTMDIR.BBS"
// gives "C:\GT", "C:\BBS\GT" gives "C:\BBS", "D:\X.TXT" gives D's current directory.
std::string child_dir(std::string_view path);

}  // namespace dos
