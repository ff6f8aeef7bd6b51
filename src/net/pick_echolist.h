// Choosing an echo from the host's echo list (ECHOLIST.BBS) for the add command: the echoes
// sorted, those already on the system marked with "*", " NOT IN ECHOLIST" first for typing
// one by hand.
#pragma once
#include <string>
#include <string_view>

namespace orv {

// Shows the echo list of the file `path`. -1 when the sysop leaves the list or declines an
// echo that is on the system; 0 otherwise. A chosen echo sets `echoref` (E01/001),
// `mdirtxt` (reference and description, at most 38 characters) and `disttxt` (the
// description, at most 29); " NOT IN ECHOLIST" changes nothing. Lines whose reference is
// not E##/### are not offered; the sysop is told how many.
int pick_echolist(std::string_view path, std::string& echoref, std::string& mdirtxt,
                  std::string& disttxt);

}  // namespace orv
