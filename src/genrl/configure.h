// The configuration menu and its six dialogs. Every dialog edits the setting buffers of
// settings() in memory; nothing reaches ORV.CNF before "Save Data" (conf_save) or the
// question "Save the changed settings?" asked when the menu is left with settings that
// differ from those it loaded (kept in memory); leaving reloads the file, so changes not
// saved are dropped.
//
// Each dialog follows the confirmation pattern of the data-entry dialogs: its fields show the
// settings cut or blank-padded to the field width (start mode 1), the form is read, and
// after acceptance "Is this information correct" is asked; anything but Y reads the form
// again with the values just typed, Esc leaves it with the buffers as they were when the
// fields were defined.
#pragma once
#include <optional>
#include <string>
#include <string_view>

namespace orv {

// The configuration menu (rows 3-11, columns 53-69). Leaving it with changed settings asks
// whether to save them (Y saves, N keeps the file as it is, Esc stays in the menu); then
// the settings file is reloaded and the paths recomputed. As long as there is no settings
// file the menu comes back, with a line under it that says what to do.
void configure();

// The dialogs, run from the configuration menu.
void conf_fpath();    // "[ File Path Data ]"
void conf_colour();   // "[ Colourisation Data ]"
void conf_msgs();     // "[ Message Menu Default Data ]"
void conf_exec();     // "[ Execute Menu Data ]"
void conf_netnode();  // "[ Board Address ]": the board's own net/node
void conf_options();  // "[ Options ]"

// Form hook of the Options dialog: shows at row 2, column 28 the sample echo directory
// name made from the Echo Root Directory and Directory Name Style fields.
void disp_style();
// The sample directory name for a root and a style character ('0' to '3'), or nullopt
// for any other style.
std::optional<std::string> dir_style_sample(std::string_view root, char style);

}  // namespace orv
