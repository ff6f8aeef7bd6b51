// Host file locations: GTPath first, CbsBbs second; the table paths derived from settings.
#include "main/paths.h"

#include "dos/fileops.h"
#include "main/glob.h"

namespace orv {

std::string dos_join(std::string_view dir, std::string_view name) {
  std::string out(dir);
  out += '\\';
  out += name;
  return out;
}

std::string host_file(std::string_view name) {
  std::string n = trimmed(name);
  std::string first = dos_join(GTPath, n);
  if (dos::exists(first)) return first;
  return dos_join(CbsBbs, n);
}

void getPaths() {
  Rpath = host_file(Routing);
  Cpath = host_file(Consol);
  Opath = host_file(Outbound);
  Ipath = host_file(Inbound);
  Dpath = host_file(Distrib);
  Wpath = host_file(Windows);
  Mpath = host_file("gtmdir.bbs");
  Epath = host_file("echolist.bbs");
}

}  // namespace orv
