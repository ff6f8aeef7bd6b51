// Temporary files: unique names with the prefix "orv" made by mkstemp, in the directory
// named by TMP when that is an existing directory, else the system's temporary directory.
#pragma once
#include <optional>
#include <string>

namespace dos {

// Creates an empty temporary file and returns its Linux path, nullopt on failure.
std::optional<std::string> make_temp_file();
// The directory temporary files go to.
std::string temp_dir();

}  // namespace dos
