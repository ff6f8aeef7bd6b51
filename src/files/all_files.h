// The all-files list: every file area's entries under the area's heading in one text for
// callers (code page 437, the lines of each FILES.BBS as they stand), and its colour twin.
// A file uploaded in the last few days is marked new.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "files/colour.h"

namespace orv {

// One file area as the list shows it.
struct AllFilesArea {
  std::string name;     // as GTDIR.BBS names it
  std::string dir;      // its directory (DOS path)
  std::string listing;  // the bytes of its FILES.BBS; empty when it has none
  bool listed = false;  // it has a FILES.BBS
};

struct AllFilesOptions {
  int64_t today = 0;    // the run's day, counted as dos::date_days counts
  int new_days = 7;     // an upload less than this many days before today is new
  std::string date;     // the run's date as the host writes it (MM-DD-YY), for the heading
  std::string version;  // the program's version text
};

// The mark put before a new file's description.
inline constexpr std::string_view kNewMark = "[NEW] ";
// How many days old an upload date of a listing is new for: none of the default's.
inline constexpr int kDefaultNewDays = 7;

// Whether an entry line's upload date (columns 24-31) is a date less than `new_days` days
// before `today` (a date after today is new too; a text that is no date never is).
bool is_new_upload(std::string_view entry_line, int64_t today, int new_days);

// The entries of one listing as the list shows them: its entry lines and continuation lines
// as they stand, the mark at the description (column 44) of each new file; header and blank
// lines are left out. Counts the entry lines and the new ones.
void all_files_entries(std::string& out, std::string_view listing, const AllFilesOptions& opt,
                       int& files, int& fresh);

// The whole list ("\n" line ends): its heading, then each area's heading and its entries.
std::string all_files_text(const std::vector<AllFilesArea>& areas, const AllFilesOptions& opt);

// The plain list and its colour twin as written (CR LF line ends).
struct AllFilesBytes {
  std::string plain, colour;
};
AllFilesBytes all_files_bytes(const std::vector<AllFilesArea>& areas, const AllFilesOptions& opt,
                              const ColourSet& colours);

}  // namespace orv
