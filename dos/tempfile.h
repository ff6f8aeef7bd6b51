// Temporary files: unique names with the prefix "orv" made by mkstemp, in the directory
// named by TMP (else TEMP) when that is an existing directory, else /tmp.
#pragma once
#include <optional>
#include <string>

namespace dos {

// Creates an empty temporary file (mode 0600) and returns its Linux path, nullopt on failure.
std::optional<std::string> make_temp_file();
// The same in a given Linux directory.
std::optional<std::string> make_temp_file_in(const std::string& linux_dir);
// Creates an empty private directory (mode 0700) with the prefix "orv" in the temporary
// directory and returns its Linux path: a name inside it is free until someone writes it.
std::optional<std::string> make_temp_dir();
// The directory temporary files go to (a Linux path).
std::string temp_dir();

}  // namespace dos
