// Child programs. spawn takes an argument vector (never a shell string) and finds the
// program as DOS does, through the drive map and without regard to case: a word with a
// directory part only there; a bare word along PATH (absolute entries only, never the
// current directory); a word without extension matches NAME, then NAME.COM, then NAME.EXE;
// a word NAME.COM, NAME.EXE or NAME.BAT also matches a Linux program or script NAME in the
// same directory. The word COMMAND (with or without .COM) is the command interpreter
// (COMSPEC, else SHELL, else /bin/sh), and its "/C" becomes "-c" with the rest of the line
// as one argument. A DOS program (an MZ executable, a .COM or .BAT that is no ELF program
// and no "#!" script: dos/dos_program.h) runs through the DOS emulator.
// The child runs in the working directory given, else in the current DOS drive and
// directory; the program's own drive and directories are never changed by a run.
// Job control: the child runs in a process group of its own, which has the terminal's
// foreground while it runs (when the program has it). A child that stops (Ctrl-Z in it, or
// SIGTSTP sent to the program, which passes it on) stops the program too, as a job of the
// shell that started it; when the program is continued the child gets the terminal back and
// continues. Where nothing could continue a stopped program (no terminal, or no shell with
// job control above it), the child is continued at once. A signal that ends the program
// while a child runs is passed on to the child's group, which is given two seconds to end
// and is then killed, and the terminal's foreground comes back to the program.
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
  // Words that are data (paths, names read from the board's files): they follow argv as the
  // last arguments of a program; under "COMMAND /C" they are the interpreter's positional
  // parameters "$1", "$2"... after the command text, which refers to them and never holds
  // them. Build them with command_with_data.
  std::vector<std::string> params;
  // Called right before the child starts and right after it ended (the window kit hands
  // the terminal over and takes it back). Not called when the program is not found or
  // cannot be run at all.
  std::function<void()> before, after;
  // Variables set for the child ("NAME=value"), over the program's own environment.
  std::vector<std::string> env;
  // A Linux path: the child's standard output and standard error go to that file.
  std::optional<std::string> output_file;
  // For a DOS program (run through the DOS emulator, dos/dos_emulator.h): it needs no
  // keyboard and runs without the emulator's window, so without a display too.
  bool headless = false;
};

struct SpawnResult {
  // NeedsEmulator: a DOS program that cannot be run here (no DOS emulator set, the emulator
  // not installed, no display for its window); `detail` says which, naming the program.
  enum class Status { Ran, NotFound, NotExecutable, NoMemory, Failed, NeedsEmulator };
  Status status = Status::Ran;
  int exit_code = 0;    // for Ran: the child's exit status (128 + signal when killed); for a
                        // DOS program its errorlevel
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

// The command interpreter's path: COMSPEC, else SHELL, else /bin/sh. A name without a
// directory part is found along PATH (never in the current directory); one that names no
// executable program is passed over.
std::string command_interpreter();

// A command line from the settings (an editor with its switches) and the data words it is
// run on (the file): the words and parameters for spawn. Under "COMMAND /C ..." the text
// gets "$1"... in place of the data, which travels in `params`; otherwise the data words are
// the last arguments.
struct Command {
  std::vector<std::string> words;
  std::vector<std::string> params;
};
Command command_with_data(std::vector<std::string> words, const std::vector<std::string>& data);

// The DOS directory a child started "on" `path` runs in: the path's directory part without
// its closing "\", on the path's drive (or the current one); when that leaves nothing (a
// bare name, or a file in the root) the drive's current directory. "C:\GT\GTMDIR.BBS"
// gives "C:\GT", "C:\BBS\GT" gives "C:\BBS", "D:\X.TXT" gives D's current directory.
std::string child_dir(std::string_view path);

}  // namespace dos
