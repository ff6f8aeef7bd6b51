// Validation of one file area without the screen: the directory table from the area's
// directory, matching the listing's entries against it (offline marks, returned files,
// refreshed sizes), new entries placed as the sysop chose, sorting, and the rewrite of
// FILES.BBS through safe replacement.
#pragma once
#include <cstdint>
#include <ctime>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "dos/find.h"
#include "dos/result.h"
#include "files/listing.h"

namespace orv {

// One file of the area's directory.
struct DirRow {
  std::string name;  // DOS form, upper case
  uint32_t size = 0;
  std::string date;  // MM-DD-YY of the last modification
};

struct DirTable {
  std::vector<DirRow> rows;  // in the order the directory listing returns them
  int skipped = 0;           // names passed over because they are not DOS 8.3 names
  int twins = 0;             // names passed over behind the same name in another case
  bool dir_found = true;     // the area's directory exists
};

// The files of "<dir>\*.*" with the normal attribute (read-only and archived included),
// except FILES.BBS, FILES.CBS and FILES.BAK.
DirTable scan_area(std::string_view dir);
// The same table from directory entries already listed (for tests and benchmarks).
DirTable make_dir_table(const std::vector<dos::FindEntry>& entries, int skipped = 0);

// Where new files go: 'F' end of the first section, 'L' end of the last, 'E' a new section
// after the last; anything else (0: the question was left) leaves them out.
struct ValidateOptions {
  char placement = 'E';  // the answer as given; upper case is taken
  int vSort = 0;
  std::tm run_time{};
  bool diz = false;  // new entries take their description from the upload's FILE_ID.DIZ
  // Entries whose file is gone are dropped instead of marked offline (those marked offline
  // before too); a line that names no file stays.
  bool remove_missing = false;
};

struct ValidateCounts {
  int matched = 0, returned = 0, added = 0;
  int offline = 0;    // entries marked offline by this run (not those offline before)
  int resized = 0;    // entries listed before whose size changed
  int described = 0;  // new entries described by their FILE_ID.DIZ
  int removed = 0;    // entries dropped because their file is gone (remove_missing)
};

// Gives a new entry made for a file of the directory its description; returns whether it
// did (the entry keeps "Uploaded by: Sysop" otherwise).
using DescribeNew = std::function<bool(const DirRow&, fbbs_entry&)>;

// Brings the listing in line with the directory table (whose rows are used up). An empty
// listing (no entries) gets its new files in a new section whatever the placement says.
ValidateCounts validate_listing(FbbsListing& listing, std::vector<DirRow> rows,
                                const ValidateOptions& opt, const DescribeNew& describe = {});

// The same matching done the plain way, by scanning the remaining rows for every entry;
// kept as the reference the indexed matching is measured and checked against.
ValidateCounts validate_listing_plain(FbbsListing& listing, std::vector<DirRow> rows,
                                      const ValidateOptions& opt);

// A validation done: FILES.BBS in line with the area's files.
struct AreaValidated {
  bool changed = false;  // FILES.BBS got other content (or would, in a preview)
  bool no_files = false;
  int skipped = 0;
  int twins = 0;  // names passed over behind the same name in another case
  ValidateCounts counts;
};
// A validation that left the listing as it was.
struct AreaError {
  enum class Failure {
    NoDirectory,  // no such directory: nothing was written
    Unreadable,   // the listing is there but cannot be read
    NotWritten,   // the rewrite failed
  };
  Failure failure;
  std::string text;  // what failed
};
using AreaResult = dos::Result<AreaValidated, AreaError>;

// Describes a new entry from the FILE_ID.DIZ of the file "<dir>\<name>" when it is an archive
// that holds a readable one, laid out for continuation lines at `start_col`.
DescribeNew diz_describer(std::string_view dir, int start_col);

// Validates the area in `dir` with its directory table already scanned: reads "<dir>\files.bbs",
// matches, places, sorts and rewrites the listing; with `diz` set, new entries are described
// from their FILE_ID.DIZ. When the listing is there but cannot be read,
// or the rewrite fails, the old listing stays as it was.
AreaResult validate_scanned_area(std::string_view dir, DirTable table, const ValidateOptions& opt,
                                 const FbbsWriteOptions& write_opt);
// The same with the scan of the area's directory.
AreaResult validate_area(std::string_view dir, const ValidateOptions& opt,
                         const FbbsWriteOptions& write_opt);

}  // namespace orv
