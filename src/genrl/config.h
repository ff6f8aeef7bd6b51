// The settings file ORV.CNF in the host's directory: the key table `ORV` that ties each
// three-letter key to its setting and buffer size, get_config (load) and conf_save (write).
// Lines are "key=value"; a line's key matches the first row whose key is a prefix of it.
#pragma once
#include <array>
#include <cstddef>
#include <string>
#include <string_view>

#include "dos/replace.h"

namespace orv {

struct KeyRow {
  const char* key;     // "RRS", ..., "UXP9"
  std::string* value;  // the setting
  std::size_t size;    // buffer size: the value holds at most size - 1 characters
};

constexpr std::size_t kKeyRows = 74;
// The key table, in the order conf_save writes the file.
extern const std::array<KeyRow, kKeyRows> ORV;

// "%s\orv.cnf" from GTPath.
std::string config_file();

// Loads the settings, or runs the configuration menu when there is no settings file;
// then getPaths. Called at start-up and whenever the configuration menu is left.
void get_config();
// Asks "Please Confirm - Save Data" and, on Y, writes every setting to the file. A file
// that cannot be written is reported and the old one is left whole.
void conf_save();

// The pieces, for the program and its tests.
// Reads settings from a file into the table's buffers; false when it cannot be opened.
bool read_settings(std::string_view path);
// Applies one line of the file (without its line end) to the table.
void apply_setting_line(std::string_view line);
// Writes every row ("%s=%s", leading blanks of each value removed in place).
dos::ReplaceResult write_settings(std::string_view path);

}  // namespace orv
