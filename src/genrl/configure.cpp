// The configuration menu: a vertical menu of the six dialogs and "Save Data". Leaving it
// reloads ORV.CNF; without a settings file the menu is shown again, so a first run cannot
// go on before the settings are saved (or the program is quit).
#include "genrl/configure.h"

#include <algorithm>

#include "dos/fileops.h"
#include "genrl/config.h"
#include "help/categories.h"
#include "kit/menu.h"
#include "kit/session.h"
#include "main/dialogs.h"
#include "main/exit.h"
#include "main/paths.h"

namespace orv {
namespace {

kit::Menu configure_menu() {
  const std::vector<kit::MenuEntry> entries = {
      {"File Paths", 'F', help::ConfFilePaths, conf_fpath},
      {"Colourisation", 'C', help::ConfColours, conf_colour},
      {"Message Base", 'M', help::ConfMessageBase, conf_msgs},
      {"Execute Menu", 'E', help::ConfExecuteMenu, conf_exec},
      {"Board Address", 'B', help::ConfBoardAddress, conf_netnode},
      {"Other options", 'O', help::ConfOptions, conf_options},
      {"Save Data", 'S', help::ConfSaveData, conf_save}};
  constexpr int kBarWidth = 13;
  kit::WindowSpec place = kit::menu_window(3, 53, static_cast<int>(entries.size()), kBarWidth);
  place.border = kit::Border::Double;
  place.battr = 0x1F;
  place.wattr = 0x10;
  return kit::vertical_menu(place, {0x1E, 0x1F, 0x71}, kBarWidth, entries, add_shadow);
}

// Under the menu, while the settings could not be loaded: a line on a first run says what
// to do; a settings file that is there but cannot be read is named with the reason.
kit::Window settings_hint() {
  std::string text;
  if (!dos::exists(config_file())) {
    text = " No ORV.CNF yet: fill in the dialogs, then choose Save Data";
  } else {
    const std::string why = settings_read_problem();
    if (why.empty()) return {};
    text = wrap_words(" ORV.CNF cannot be read: " + why, 61);
  }
  const int lines = 1 + static_cast<int>(std::count(text.begin(), text.end(), '\n'));
  kit::Window w =
      kit::Window::open({13, 14, 14 + lines, 77, kit::Border::Single, 0x1E, 0x1F}, add_shadow);
  if (!w) error_exit(exit_code::Kit);
  w.puts(text);
  return w;
}

}  // namespace

void configure() {
  // Its questions and boxes outside the menu (the save question, a failed save) have the
  // Configure topic; on a first run no menu entry's category stands behind them.
  kit::CategoryScope help(help::GenConfigure);
  for (;;) {
    kit::Window hint = settings_hint();
    // Built afresh each time, so that the bar starts on "File Paths" again.
    kit::Menu menu = configure_menu();
    if (kit::run_menu(menu).end == kit::MenuEnd::Failure) error_exit(exit_code::Kit);
    // Changes that were not saved are not dropped without a word.
    if (dialog_confirmed() && settings_differ_from_loaded()) {
      char answer = ask("\n Save the changed settings");
      if (answer == 0) continue;  // Esc: back to the menu
      if (answer == 'Y' && !save_settings()) continue;
    }
    hint.close();
    // Left: reload. Settings the file does not hold keep their values in memory.
    if (read_settings(config_file())) {
      dialog_confirmed() = false;
      getPaths();
      return;
    }
  }
}

}  // namespace orv
