// Choosing an echo from the MESSAGE DISTRIBUTION section for the delete command.
#pragma once
#include <string>
#include <string_view>

namespace orv {

// Shows the distribution list of the file `path`. -1 when the sysop leaves the list (or
// the section holds no echo, which an error box says); otherwise 0 with `echoref` set to
// the first 7 characters of the chosen line.
int pick_echodist(std::string_view path, std::string& echoref);

}  // namespace orv
