// The area action that collects the areas the sysop chose: each chosen area's directory goes
// into a list the caller owns, in the order chosen.
#pragma once
#include <functional>
#include <string>
#include <vector>

namespace orv {

// The action for the area picker: appends the area's directory to `dirs` (its name is not
// used) and returns -1, which ends the picker after this choice (after every area when all
// are chosen). `dirs` must outlive the pick.
std::function<int(const std::string& dir, const std::string& name)> save_dir_list_item(
    std::vector<std::string>& dirs);

}  // namespace orv
