// The command line: every argument begins with "-" or "/" and each following character is
// one switch (m, b, c, d, either case); the last of conflicting switches wins.
#pragma once
#include <optional>
#include <string>
#include <vector>

namespace orv {

struct Switches {
  bool monochrome = false;  // m: force monochrome attributes
  bool bios = false;        // b: write through the BIOS (no meaning here; kept)
  bool snow = false;        // c: CGA snow reduction, only on a CGA (never here)
  bool ignore_dv = false;   // d: give up no time slices
};

// The switches of `args` (without the program name), nullopt on a syntax error.
std::optional<Switches> parse_switches(const std::vector<std::string>& args,
                                       bool cga_adapter = false);

// Applies the switches (monochrome to the kit's session, -d to ignoreDV); error_exit(2) on
// anything it does not know.
Switches parse_cmd_line(int argc, char** argv);

}  // namespace orv
