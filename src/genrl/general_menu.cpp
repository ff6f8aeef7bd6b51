// The General pull-down's entries.
#include "genrl/general_menu.h"

#include "genrl/configure.h"
#include "genrl/general_commands.h"
#include "help/categories.h"
#include "main/board_lock.h"

namespace orv {

// Builds the pull-down anew on each call, tying a label, a letter and a help category to a
// command, which changing_board wraps where host files may be edited.
std::vector<kit::MenuEntry> general_menu() {
  // The ten letters all differ: C belongs to Edit CONSOL and S to Dos Shell, so Configure has f
  // and Edit SCHEDULE has H.
  return {{"Configure", 'f', help::GenConfigure, changing_board(configure)},
          {"Dos Shell", 'S', help::GenDosShell, os_shell},
          {"Edit any File", 'E', help::GenEditAnyFile, changing_board(ed_file)},
          {"Edit ROUTING", 'R', help::EditHostFile, changing_board(ed_routing)},
          {"Edit CONSOL", 'C', help::EditHostFile, changing_board(ed_consol)},
          {"Edit DISTRIB", 'D', help::EditHostFile, changing_board(ed_distrib)},
          {"Edit INBOUND", 'I', help::EditHostFile, changing_board(ed_inbound)},
          {"Edit OUTBOUND", 'O', help::EditHostFile, changing_board(ed_outbound)},
          {"Edit WINDOWS", 'W', help::EditHostFile, changing_board(ed_windows)},
          {"Edit SCHEDULE", 'H', help::EditHostFile, changing_board(ed_schedule)}};
}

}  // namespace orv
