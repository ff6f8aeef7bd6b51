// The settings file ORV.CNF in the host's directory: the key table `ORV` that ties each
// three-letter key to its setting and buffer size, get_config (load) and conf_save (write).
// Lines are "key=value"; a line's key matches the first row whose key is a prefix of it.
#pragma once
#include <array>
#include <cstddef>
#include <string>
#include <string_view>

#include "dos/replace.h"
#include "main/settings.h"

namespace orv {

struct KeyRow {
  const char* key;                   // "RRS", ..., "UXP9"
  std::string& (*field)(Settings&);  // the row's member of a Settings
  std::size_t size;                  // buffer size: the value holds at most size - 1 characters
  std::string& in(Settings& s) const { return field(s); }
};

constexpr std::size_t kKeyRows = 80;
// The key table, in the order conf_save writes the file.
extern const std::array<KeyRow, kKeyRows> ORV;

// "%s\orv.cnf" from GTPath.
std::string config_file();

// Loads settings(), or runs the configuration menu when there is no settings file;
// then getPaths. Called at start-up and whenever the configuration menu is left.
void get_config();
// Asks "Please Confirm - Save Data" and, on Y, writes every setting to the file and says
// "Settings saved". A file that cannot be written is reported and the old one is left whole.
void conf_save();
// Writes every setting to the file as conf_save does, without its question; true when the
// file was written ("Settings saved" is shown), false after the error box.
bool save_settings();
// Whether the settings in memory differ from those last read from the settings file or
// written to it (any setting, trailing blanks aside: a field pads its value), kept in memory
// since: the file is not read again. True when no file was read.
bool settings_differ_from_loaded();
// Why the settings file that is there cannot be read, in words ("Permission denied", "Is a
// directory"); empty when it can be read, or when there is none (a first run).
std::string settings_read_problem();
// Whether a dialog was confirmed since the settings were last loaded or saved.
bool& dialog_confirmed();

// The pieces, for the program and its tests.
// Reads settings from a file over `s`; false when it cannot be opened. Read into the
// program's settings(), the result is also kept as the settings loaded.
bool read_settings(std::string_view path, Settings& s = settings());
// Applies one line of the file (without its line end) to `s`.
void apply_setting_line(std::string_view line, Settings& s = settings());
// Writes every row of `s` ("%s=%s", leading blanks of each value removed in place).
dos::ReplaceResult write_settings(std::string_view path, Settings& s = settings());

}  // namespace orv
