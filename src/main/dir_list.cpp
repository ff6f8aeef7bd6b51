// The list of chosen area directories.
#include "main/dir_list.h"

namespace orv {

std::vector<std::string>& dir_list() {
  static std::vector<std::string> list;
  return list;
}

void init_dir_list() { dir_list().clear(); }

int save_dir_list_item(const std::string& dir, const std::string& /*name*/) {
  dir_list().push_back(dir);
  return -1;
}

}  // namespace orv
