// The all-files list of the board: read from every file area of GTDIR.BBS, written as the
// plain list and its colour twin into the host's display directory (the names of ORV.CNF,
// keys OFA and OFC), or as web pages into a directory. Each write is one change: every file
// is put in place, or none. Files/All-Files List on the screen, `ORV allfiles` in batch.
#pragma once
#include <string>
#include <vector>

#include "dos/result.h"
#include "files/all_files.h"

namespace orv {

// The areas of GTDIR.BBS with their listings.
struct AllFilesSource {
  std::vector<AllFilesArea> areas;
  std::vector<std::string> problems;  // listings that are there but cannot be read
};
dos::Result<AllFilesSource, std::string> read_all_files_areas();

// The options for a run now: today's date, `new_days`, the version.
AllFilesOptions all_files_options(int new_days = kDefaultNewDays);

// The DOS paths of the plain list and its twin: the display directory (DD of GT.CNF) and
// the names of the settings, or why there are none.
struct AllFilesTargets {
  std::string plain, colour;
};
dos::Result<AllFilesTargets, std::string> all_files_targets();

// What a write did.
struct AllFilesWritten {
  std::vector<std::string> files;  // the files written (or that a preview would write)
  bool changed = false;            // any of them got other content
  int areas = 0, entries = 0;
};

// The plain list and its colour twin as one change.
dos::Result<AllFilesWritten, std::string> write_all_files_list(const AllFilesSource& source,
                                                               const AllFilesOptions& opt);
// The web pages into `dir` (made when missing, its parent must exist) as one change.
dos::Result<AllFilesWritten, std::string> write_all_files_html(const AllFilesSource& source,
                                                               const AllFilesOptions& opt,
                                                               const std::string& dir);

// Files/All-Files List: writes the plain list and its twin and says so.
void all_files_list();

}  // namespace orv
