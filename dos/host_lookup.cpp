// GTPath first, then CbsBbs.
#include "dos/host_lookup.h"

#include "dos/fileops.h"
#include "dos/path.h"

namespace dos {

// The view returned is one of the two directory arguments, so it lasts only as long as the
// caller's text.
std::optional<std::string_view> host_dir_of(std::string_view gt_path, std::string_view cbs_bbs,
                                            std::string_view name, Seek what) {
  for (std::string_view dir : {gt_path, cbs_bbs}) {
    const std::string path = join(dir, name);
    if (exists(path) && (what == Seek::Entry || !is_directory(path))) return dir;
  }
  return std::nullopt;
}

std::string host_file_in(std::string_view gt_path, std::string_view cbs_bbs,
                         std::string_view name) {
  // The default Seek::Entry applies, so even a directory of that name in gt_path wins over
  // cbs_bbs.
  return join(host_dir_of(gt_path, cbs_bbs, name).value_or(cbs_bbs), name);
}

}  // namespace dos
