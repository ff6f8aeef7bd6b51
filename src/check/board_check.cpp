// The board check as a whole: every part in turn, over the places it is given.
#include "check/board_check.h"

#include "dos/ascii.h"
#include "dos/path.h"

namespace orv::check {

bool on_unmapped_drive(std::string_view path) {
  if (path.size() < 2 || path[1] != ':') return false;
  const char letter = dos::ascii_upper(path[0]);
  return letter < 'A' || letter > 'Z' || !dos::drive_mapped(letter - 'A');
}

std::vector<Finding> check_board(const BoardPlaces& at) {
  std::vector<Finding> out;
  check_host(at, out);
  check_echo_tables(at, out);
  check_file_areas(at, out);
  check_message_bases(at, out);
  check_users(at, out);
  return out;
}

}  // namespace orv::check
