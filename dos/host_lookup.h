// Where the host finds a file of its own: in its home directory (GTPath) first, then under
// the same name in its second directory (CbsBbs, the BB entry of GT.CNF). Names are taken as
// given (no blanks dropped); the directories are DOS paths.
#pragma once
#include <optional>
#include <string>
#include <string_view>

namespace dos {

// What counts as being there: any entry of that name, or only a file (a directory of that
// name is passed over).
enum class Seek { Entry, File };

// The directory of the two that holds `name`: `gt_path` when it is there, else `cbs_bbs`
// when it is there; nullopt when it is in neither.
std::optional<std::string_view> host_dir_of(std::string_view gt_path, std::string_view cbs_bbs,
                                            std::string_view name, Seek what = Seek::Entry);

// "gt_path\name" when it is there, else "cbs_bbs\name" whether or not it is: where the host
// reads the file, or makes it.
std::string host_file_in(std::string_view gt_path, std::string_view cbs_bbs, std::string_view name);

}  // namespace dos
