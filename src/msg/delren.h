// The command lines of the host's message tool DELREN, as argument vectors: one word to an
// argument, so that an area directory reaches DELREN as one argument however it is spelled.
#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "dos/spawn.h"

namespace orv {

// The program word for DELREN: the host directory's copy of `word` ("delren.exe" for
// deleting, "DELREN" for renumbering) when the host directory holds it, else `word` alone,
// for the search along PATH.
std::string delren_program(std::string_view host_dir, std::string_view word);

// The decimal value of a form number as DELREN gets it: blanks skipped, the digits up to
// the first other character (none give 0).
long form_value(std::string_view text);

// True when `text` is one number: digits with blanks only before or after them. A blank
// between digits would end the number there for DELREN ("1 000" is 1), or split it into two
// words of the renumbering command.
bool whole_number(std::string_view text);

// Deleting: <program> /D <dir> <retain> /D<age, at least 4 digits> [/RX]. `received` is the
// third form field: "Y" (either case) appends /RX.
std::vector<std::string> delete_command(const std::string& program, const std::string& dir,
                                        std::string_view retain, std::string_view age,
                                        std::string_view received);

// Renumbering: <program> /R <dir> followed by the starting number's text as typed (leading
// zeros kept; the blanks that pad the field make no word).
std::vector<std::string> renumber_command(const std::string& program, const std::string& dir,
                                          std::string_view start);

// Runs one DELREN command line without the screen, as Delete and Renumber run it: on the
// host directory `host_dir` (in its directory part), without the DOS emulator's window (it
// needs no keyboard), its output shown or discarded.
dos::SpawnResult run_delren(const std::vector<std::string>& argv, std::string_view host_dir,
                            bool show_output);

// What a DELREN run that did not end well comes to, for the sysop ("<DELREN> could not be
// found", "ended with errorlevel 3"); empty for a run that ended with errorlevel 0.
std::string delren_problem(const dos::SpawnResult& r, const std::string& word);

}  // namespace orv
