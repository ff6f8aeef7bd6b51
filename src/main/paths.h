// Where the host's files are: a host file is looked for first in GTPath, then under the
// same name in CbsBbs. Paths are DOS strings built as "%s\%s".
#pragma once
#include <string>
#include <string_view>

namespace orv {

// "dir\name".
std::string dos_join(std::string_view dir, std::string_view name);
// The host file `name`: in GTPath when it exists there, else in CbsBbs (whether or not it
// exists). Blanks around the name are dropped.
std::string host_file(std::string_view name);
// Fills Rpath .. Wpath, Mpath and Epath from the settings. Only tests for existence.
void getPaths();

}  // namespace orv
