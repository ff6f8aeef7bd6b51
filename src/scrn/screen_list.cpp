// The list of the Screens commands.
#include "scrn/screen_list.h"

#include "dispfile/select_path.h"

namespace orv {

// Hands out the chooser's choices by reference to one shared vector, which del_scr, view_scr,
// edit_scr and ansi_edit_scr pass on, so a changed entry or order shows in all four.
const std::vector<std::string>& screen_list() {
  // A local static is built on the first call and lives until the program ends, so the returned
  // reference stays valid and later calls build nothing. The two leading entries are constants
  // taken from the path chooser's header.
  static const std::vector<std::string> list = {std::string(kFilePicker),
                                                std::string(kEnterPath),
                                                "bulletX",
                                                "MbulletX",
                                                "gtbmenu",
                                                "gtbye",
                                                "gtbyeX",
                                                "gtddir",
                                                "gtdir",
                                                "gtdoors",
                                                "gthelp",
                                                "gtmdir",
                                                "gtmenu",
                                                "gtnewusr",
                                                "gtqmenu",
                                                "gtsysid",
                                                "gtwelcom",
                                                "pquestX",
                                                "protocol",
                                                "questX"};
  return list;
}

}  // namespace orv
