// The General pull-down's entries.
#include "genrl/general_menu.h"

#include "genrl/configure.h"
#include "genrl/shell.h"
#include "help/categories.h"

namespace orv {

std::vector<kit::MenuEntry> general_menu() {
  return {{"Configure", 'f', help::GenConfigure, configure},
          {"Dos Shell", 'S', help::GenDosShell, os_shell},
          {"Edit any File", 'E', help::GenEditAnyFile, ed_file},
          {"Edit ROUTING", 'R', help::EditHostFile, ed_routing},
          {"Edit CONSOL", 'C', help::EditHostFile, ed_consol},
          {"Edit DISTRIB", 'D', help::EditHostFile, ed_distrib},
          {"Edit INBOUND", 'I', help::EditHostFile, ed_inbound},
          {"Edit OUTBOUND", 'O', help::EditHostFile, ed_outbound},
          {"Edit WINDOWS", 'W', help::EditHostFile, ed_windows},
          {"Edit SCHEDULE", 'H', help::EditHostFile, ed_schedule}};
}

}  // namespace orv
