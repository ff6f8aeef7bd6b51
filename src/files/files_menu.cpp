// The Files pull-down's entries.
#include "files/files_menu.h"

#include "help/categories.h"

namespace orv {

std::vector<kit::MenuEntry> files_menu() {
  return {{"Validate", 'V', help::FilesValidate, validate},
          {"Colourise", 'C', help::FilesColourise, colourise},
          {"Edit FILES.BBS", 'F', help::EditHostFile, ed_files_bbs},
          {"Edit GTDIR.BBS", 'G', help::EditHostFile, ed_gtdir}};
}

}  // namespace orv
