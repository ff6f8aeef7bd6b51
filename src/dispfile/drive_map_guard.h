// Whether a DOS path names a file inside the drive map: its directory, with every symbolic
// link and ".." followed, lies under the Linux directory of a mapped drive or of one of the
// host's own directories. Deleting stays inside these.
#pragma once
#include <string>
#include <string_view>
#include <vector>

namespace orv {

bool within_drive_map(std::string_view path, const std::vector<std::string>& host_dirs = {});

}  // namespace orv
