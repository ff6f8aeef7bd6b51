// Files/Edit FILES.BBS and Files/Edit GTDIR.BBS: the host's listing of an area, or its
// list of file areas, in the sysop's text editor.
#pragma once
#include <string>

namespace orv {

// The command: the area picker on the file areas, one at a time.
void ed_files_bbs();
// The area action: "<dir>\files.bbs" in the text editor, then the area is colourised; 0.
int files_bbs_edit(const std::string& dir, const std::string& name);
// GTDIR.BBS (GTPath, else CbsBbs) in the text editor.
void ed_gtdir();

}  // namespace orv
