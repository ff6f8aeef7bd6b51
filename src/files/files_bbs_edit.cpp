// Editing a file area's listing and the list of file areas.
#include "files/files_bbs_edit.h"

#include "areas/sel_file_area.h"
#include "child/edit.h"
#include "dos/ascii.h"
#include "dos/path.h"
#include "files/colourise.h"
#include "main/glob.h"
#include "main/settings.h"

namespace orv {

int files_bbs_edit(const std::string& dir, const std::string& name) {
  edit_and_say(settings().EditPath, dos::join(dos::trim(dir), "FILES.BBS"));
  do_colourise(dir, name);
  return 0;
}

void ed_files_bbs() { sel_file_area(files_bbs_edit, 0); }

void ed_gtdir() { edit("gtdir.bbs"); }

}  // namespace orv
