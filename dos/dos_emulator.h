// Running a DOS program through a DOS emulator (dosbox, or another that takes its options).
// The emulator gets a private configuration of its own (no sound, fastest cycles, no
// waiting on errors; never the sysop's configuration file), every drive of the drive map
// mounted at its letter, and a generated batch file on a private drive of its own that goes
// to the working drive and directory, runs the command line with its redirections inside
// DOS and writes the errorlevel to a file, from which it comes back as the child's status.
// A headless run has no window (and no keyboard); a run with a window needs a display.
#pragma once
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "dos/spawn.h"

namespace dos {

// The emulator command set by the program's own setting ("DOS Emulator"); empty for the
// default.
void set_dos_emulator_setting(std::string command);
// The emulator command in force: ORVDOSEMU when set and not empty, else the setting, else
// "dosbox". "none" (in any case) means DOS programs are not run.
std::string dos_emulator_command();
bool dos_emulator_none(std::string_view command);

// What a run inside the emulator is made of, before anything is started: the mounts, the
// batch file's lines, and the words of the command line as DOS gets them. Tests read it; a
// dry run prints `command_line`.
struct DosRun {
  struct Mount {
    char letter;
    std::string linux_dir;
  };
  std::vector<Mount> mounts;  // the drive map's drives, then the extra ones
  char private_letter = 0;    // the drive of the batch file and the errorlevel file
  std::string drive_and_dir;  // "C:\GT": where the program runs
  std::string command_line;   // "C:\GT\DELREN.EXE /D C:\GT\MSGS\ONE 1000 /D0028"
  std::string error;          // why it cannot run; the rest is empty then
};

// Plans the run of the DOS program found at the Linux path `program` for `argv` (argv[0]
// the program word as given): the program by its DOS path, the other words as given
// (a word that is the Linux path of an existing file or directory goes in its DOS form),
// in the working directory of `options` (else the current drive and directory). A
// directory that is on no mapped drive, or whose DOS path would not be one of 8.3 names,
// gets a free letter of its own. Words DOS would read otherwise (a blank, "<", ">", "|",
// a quote, a control character) and lines longer than DOS takes (126 characters after the
// program) are refused.
DosRun plan_dos_run(const std::string& program, const std::vector<std::string>& argv,
                    const SpawnOptions& options);

// How the batch file runs the command: its output discarded ("> NUL") or captured in
// OUTPUT.TXT on the private drive, and whether DOS's "pause" keeps the emulator's window
// after it (ORVPAUSE for a run with a window, whose screen would close at once).
struct DosBatch {
  bool discard_output = false;
  bool capture = false;
  bool pause = false;
};
// The batch file of a planned run, CR LF lines: drive and directory, the command with its
// redirection, and the errorlevel written to LEVEL.TXT on the private drive.
std::string dos_batch_text(const DosRun& run, const DosBatch& how);

// Runs the DOS program through the emulator: the status is the program's errorlevel; a
// program the emulator cannot run here (no emulator set, the emulator not installed, no
// display for a run with a window) gives NeedsEmulator with the reason in `detail`.
SpawnResult run_dos_program(const std::string& program, const std::vector<std::string>& argv,
                            const SpawnOptions& options);

}  // namespace dos
