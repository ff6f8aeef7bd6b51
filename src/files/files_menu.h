// The Files menu's commands, one function each, for the main menu.
#pragma once
#include "files/colourise.h"
#include "files/files_bbs_edit.h"
#include "files/validate.h"

// Files/Validate:        orv::validate()
// Files/Colourise:       orv::colourise()
// Files/Edit FILES.BBS:  orv::ed_files_bbs()
// Files/Edit GTDIR.BBS:  orv::ed_gtdir()
