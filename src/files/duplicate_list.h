// Duplicate uploads of the board: the file areas of GTDIR.BBS looked through with the CRC
// cache beside ORV.CNF (ORV.CRC), on the screen (Files/Duplicates, a list to scroll) and in
// batch (`ORV duplicates`).
#pragma once
#include <string>
#include <vector>

#include "dos/result.h"
#include "files/duplicates.h"

namespace orv {

struct BoardDuplicates {
  std::vector<DupArea> areas;
  DuplicatesFound found;
  std::string cache_error;  // the cache could not be written (the result stands)
};

// Where the CRC cache is: ORV.CRC in the host's directory.
std::string crc_cache_path();

// Looks through every file area; the cache is read first and, unless `keep_cache` is false,
// written back afterwards (never a host file: no backup, no board lock).
dos::Result<BoardDuplicates, std::string> board_duplicates(bool keep_cache = true);

// Files/Duplicates: the groups in a list to scroll, or a line that there are none.
void duplicates();

}  // namespace orv
