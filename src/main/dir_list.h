// The list of chosen area directories: an area choice empties it, then its action
// save_dir_list_item appends each chosen area's directory, in the order chosen. One list for
// the whole program; the command that fills it reads it and empties it again.
#pragma once
#include <string>
#include <vector>

namespace orv {

// The directories chosen, oldest first.
std::vector<std::string>& dir_list();
// The number of entries of dir_list.
inline int dir_count() { return static_cast<int>(dir_list().size()); }

// Empties dir_list.
void init_dir_list();

// The area action of the area picker: appends `dir` (the area's name is not used) and
// returns -1, which ends the picker after this choice (after every area when all are chosen).
int save_dir_list_item(const std::string& dir, const std::string& name);

}  // namespace orv
