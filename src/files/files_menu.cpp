// The Files pull-down's entries.
#include "files/files_menu.h"

#include "help/categories.h"
#include "main/board_lock.h"

namespace orv {

std::vector<kit::MenuEntry> files_menu() {
  return {{"Validate", 'V', help::FilesValidate, changing_board(validate)},
          {"Colourise", 'C', help::FilesColourise, changing_board(colourise)},
          {"Edit FILES.BBS", 'F', help::EditHostFile, changing_board(ed_files_bbs)},
          {"Edit GTDIR.BBS", 'G', help::EditHostFile, changing_board(ed_gtdir)},
          // Duplicates only reads the board (its CRC cache is ORV's own file).
          {"Duplicates", 'D', help::FilesDuplicates, duplicates},
          {"All-Files List", 'A', help::FilesAllList, changing_board(all_files_list)}};
}

}  // namespace orv
