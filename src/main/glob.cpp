// The start-up values and flags, and the helpers for setting values.
#include "main/glob.h"

#include "main/paths.h"

namespace orv {

std::string MyPath, MyHelpPath, EDayStrt;
int sysopMenu = 0;
int messageMenu = 0;
bool ignoreDV = false;

void reset_locations() {
  MyPath.clear();
  MyHelpPath.clear();
  EDayStrt.clear();
  host_paths() = {};
  sysopMenu = 0;
  messageMenu = 0;
  ignoreDV = false;
}

std::string cut_to(std::string_view value, std::size_t size) {
  std::size_t max = size == 0 ? 0 : size - 1;
  return std::string(value.substr(0, max));
}

}  // namespace orv
