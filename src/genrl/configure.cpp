// The configuration menu: a vertical menu of the six dialogs and "Save Data". Leaving it
// reloads ORV.CNF; without a settings file the menu is shown again, so a first run cannot
// go on before the settings are saved (or the program is quit).
#include "genrl/configure.h"

#include "genrl/config.h"
#include "help/categories.h"
#include "kit/menu.h"
#include "main/dialogs.h"
#include "main/exit.h"
#include "main/paths.h"

namespace orv {
namespace {

kit::Menu configure_menu() {
  return kit::vertical_menu({3, 53, 11, 69, kit::Border::Double, 0x1F, 0x10}, {0x1E, 0x1F, 0x71},
                            13,
                            {{"File Paths", 'F', help::ConfFilePaths, conf_fpath},
                             {"Colourisation", 'C', help::ConfColours, conf_colour},
                             {"Message Base", 'M', help::ConfMessageBase, conf_msgs},
                             {"Execute Menu", 'E', help::ConfExecuteMenu, conf_exec},
                             {"Board Address", 'B', help::ConfBoardAddress, conf_netnode},
                             {"Other options", 'O', help::ConfOptions, conf_options},
                             {"Save Data", 'S', help::ConfSaveData, conf_save}},
                            add_shadow);
}

}  // namespace

void configure() {
  for (;;) {
    // Built afresh each time, so that the bar starts on "File Paths" again.
    kit::Menu menu = configure_menu();
    if (kit::run_menu(menu).end == kit::MenuEnd::Failure) error_exit(exit_code::Kit);
    // Left with Esc: reload. Settings the file does not hold keep their values in memory.
    if (read_settings(config_file())) {
      getPaths();
      return;
    }
  }
}

}  // namespace orv
