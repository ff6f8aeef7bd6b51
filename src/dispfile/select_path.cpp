// Screen-list entries to paths.
#include "dispfile/select_path.h"

#include "dos/ascii.h"
#include "dos/fileops.h"
#include "dos/host_lookup.h"
#include "dos/path.h"

namespace orv {
namespace {

// "name.ext", or the name alone without an extension.
std::string file_name(std::string_view name, std::string_view ext) {
  std::string n(name);
  if (!ext.empty()) {
    n += '.';
    n += ext;
  }
  return n;
}

bool is_cbs(std::string_view ext) { return dos::iequal(ext, "cbs"); }

}  // namespace

bool is_variable(std::string_view entry) { return entry.find('X') != std::string_view::npos; }

bool in_message_area(std::string_view entry) {
  return is_variable(entry) && entry.find('M') != std::string_view::npos;
}

// The entry "MENUXA" with the variant " 2 " gives "MENU2". Without an "X" the search gives npos,
// substr keeps the whole entry and the variant is appended to it.
std::string variant_name(std::string_view entry, std::string_view variant) {
  std::string name(entry.substr(0, entry.find('X')));
  name += dos::trim(variant);
  return name;
}

std::string host_screen_path(std::string_view name, std::string_view ext, const ScreenDirs& d) {
  return dos::host_file_in(d.gt_path, d.cbs_bbs, file_name(name, ext));
}

std::string variable_path(std::string_view entry, std::string_view variant, std::string_view ext,
                          const ScreenDirs& d, std::string_view area_dir) {
  std::string name = variant_name(entry, variant);
  // The variant is the whole name here, and an empty extension adds no dot: the variant "12" gives
  // 12 for "bbs" but 12.cbs for "cbs".
  if (entry == "X")
    return dos::join(d.dd_base, file_name(name, is_cbs(ext) ? ext : std::string_view()));
  if (in_message_area(entry)) return dos::join(area_dir, file_name(name, ext));
  return host_screen_path(name, ext, d);
}

std::string new_file_path(std::string_view path) {
  std::string p(path);
  if (dos::exists(p)) return p;
  // Only what follows the last separator or drive colon is raised, so a new C:\gt\menu1.bbs
  // becomes C:\gt\MENU1.BBS and the directories keep their spelling. Without a separator the whole
  // string is the name.
  const size_t name = p.find_last_of("\\/:");
  for (size_t i = name == std::string::npos ? 0 : name + 1; i < p.size(); ++i)
    p[i] = dos::ascii_upper(p[i]);
  return p;
}

}  // namespace orv
