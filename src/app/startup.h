// Where the program finds its help file: ORVANE.HLP beside its own executable, whatever
// name it was started by.
#pragma once
#include <string>

namespace orv {

// The directory of the running executable (/proc/self/exe), else of `argv0`.
std::string own_directory(const std::string& argv0);
// ORVANE.HLP in `dir`, matched without regard to case (the upper-case name when absent).
std::string help_file_in(const std::string& dir);

}  // namespace orv
