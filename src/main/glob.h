// The few values the start-up leaves for the rest of the program (the settings are in
// main/settings.h, the host locations in main/paths.h), and helpers for setting values.
#pragma once
#include <cstddef>
#include <string>
#include <string_view>

namespace orv {

extern std::string MyPath;      // the program's own path
extern std::string MyHelpPath;  // ORVANE.HLP beside the program
extern std::string EDayStrt;    // today's echo day as decimal text

// Whether the host's SYSOP.EXE / DELREN.EXE were found (set by the title window).
extern int sysopMenu;
extern int messageMenu;
// The -d switch: the idle hook gives up no time slices.
extern bool ignoreDV;

// The version text: "V1.12" and the code-page-437 character 0xE1.
inline const std::string Version = "V1.12\xE1";

// Resets the values above and host_paths() to their empty start-up state (tests).
void reset_locations();

// ---- Helpers for setting values ------------------------------------------------------

// `value` cut to at most size - 1 characters.
std::string cut_to(std::string_view value, std::size_t size);

}  // namespace orv
