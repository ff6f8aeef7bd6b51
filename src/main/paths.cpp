// Host file locations: GTPath first, CbsBbs second; the table paths derived from settings.
#include "main/paths.h"

#include "dos/ascii.h"
#include "dos/dos_emulator.h"
#include "dos/host_lookup.h"
#include "dos/path.h"
#include "main/glob.h"

namespace orv {

std::string host_file(const HostPaths& at, std::string_view name) {
  return dos::host_file_in(at.GTPath, at.CbsBbs, dos::trim(name));
}

std::string host_file(std::string_view name) { return host_file(host_paths(), name); }

HostPaths make_host_paths(std::string_view gt_path, const GtCnf& cnf, const Settings& s) {
  HostPaths p;
  p.GTPath = gt_path;
  p.GT_cnf = dos::join(p.GTPath, "gt.cnf");
  p.cnf = cnf;
  // Both name directories: a trailing blank means nothing to DOS, but would name another
  // directory here.
  std::string bb(dos::trim(cnf.bb));
  p.CbsBbs = bb.empty() ? p.GTPath : bb;
  p.DDbase = dos::trim(cnf.dd);
  p.Rpath = host_file(p, s.Routing);
  p.Cpath = host_file(p, s.Consol);
  p.Opath = host_file(p, s.Outbound);
  p.Ipath = host_file(p, s.Inbound);
  p.Dpath = host_file(p, s.Distrib);
  p.Wpath = host_file(p, s.Windows);
  p.Mpath = host_file(p, "gtmdir.bbs");
  p.Epath = host_file(p, "echolist.bbs");
  return p;
}

HostPaths& host_paths() {
  static HostPaths current;
  return current;
}

void getPaths() {
  HostPaths& p = host_paths();
  p = make_host_paths(p.GTPath, p.cnf, settings());
  dos::set_dos_emulator_setting(settings().DosEmu);
}

}  // namespace orv
