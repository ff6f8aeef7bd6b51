// The drive-map test for deletions.
#include "dispfile/drive_map_guard.h"

#include <filesystem>
#include <optional>

#include "dos/path.h"

namespace orv {
namespace {

namespace fs = std::filesystem;

// Resolves the links and dot segments in the file's directory and in each root, then asks whether
// the components of a root begin those of the directory. A path that cannot be resolved matches
// nothing, so the answer in doubt is false.
std::optional<fs::path> canonical_dir(const std::string& linux_path) {
  std::error_code ec;
  fs::path p = fs::weakly_canonical(fs::path(linux_path), ec);
  if (ec) return std::nullopt;
  return p;
}

// Compares whole components, so /srv/bb does not hold /srv/bbs, while a directory counts as under
// itself.
bool under(const fs::path& p, const fs::path& root) {
  auto r = root.begin(), q = p.begin();
  for (; r != root.end(); ++r, ++q) {
    if (r->empty()) continue;  // a closing separator
    if (q == p.end() || *q != *r) return false;
  }
  return true;
}

}  // namespace

bool within_drive_map(std::string_view path, const std::vector<std::string>& host_dirs) {
  std::optional<std::string> linux_path = dos::resolve(path);
  if (!linux_path) return false;
  fs::path file(*linux_path);
  // Only the parent is resolved: a last name that is itself a link is judged by where the link
  // lies.
  std::optional<fs::path> dir = canonical_dir(file.parent_path().string());
  if (!dir || file.filename().empty() || file.filename() == "." || file.filename() == "..")
    return false;
  std::vector<std::string> roots;
  for (int d = 0; d < 26; ++d)
    if (auto root = dos::drive_root(d)) roots.push_back(*root);
  for (const std::string& h : host_dirs)
    if (h.find_first_not_of(' ') != std::string::npos)
      if (auto root = dos::resolve(h)) roots.push_back(*root);
  for (const std::string& root : roots)
    if (auto r = canonical_dir(root); r && under(*dir, *r)) return true;
  return false;
}

}  // namespace orv
