// What the check and its repair read of a file area: the entries of a listing matched
// against the area's files as validation matches them, and file times.
#pragma once
#include <ctime>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "files/validate_area.h"

namespace orv::check {

struct GoneEntry {
  int line = 0;          // in FILES.BBS, from 1
  std::string name;      // the entry's name, blanks dropped
  bool offline = false;  // marked offline ('*') already
  bool present = false;  // a file of the area matches it
  bool dos_name = true;  // the name is an 8.3 name
};
// Every file entry of the listing text, with what became of its file.
std::vector<GoneEntry> gone_entries(std::string_view listing, const DirTable& table);

// The last modification of a file, nullopt when it cannot be seen.
std::optional<struct timespec> modified_at(std::string_view path);
bool older_than(const struct timespec& a, const struct timespec& b);

}  // namespace orv::check
