// The area action that collects the chosen areas' directories.
#include "areas/chosen_areas.h"

namespace orv {

std::function<int(const std::string& dir, const std::string& name)> save_dir_list_item(
    std::vector<std::string>& dirs) {
  return [&dirs](const std::string& dir, const std::string& /*name*/) {
    dirs.push_back(dir);
    return -1;
  };
}

}  // namespace orv
