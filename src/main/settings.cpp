// The program's current settings.
#include "main/settings.h"

namespace orv {

bool exec_in_use(const UserExecRec& rec) { return rec.name != kEmptyItem; }

Settings& settings() {
  static Settings current;
  return current;
}

}  // namespace orv
