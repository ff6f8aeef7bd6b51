// Where the host's files are: the host's directory and its GT.CNF, and the table paths
// derived from them and the settings. A host file is looked for first in GTPath, then under
// the same name in CbsBbs (dos/host_lookup.h). Paths are DOS strings joined by dos::join.
#pragma once
#include <string>
#include <string_view>

#include "main/gtcnf.h"
#include "main/settings.h"

namespace orv {

struct HostPaths {
  std::string GTPath;  // value of GTPATH: the host's directory
  std::string GT_cnf;  // "%s\gt.cnf" from GTPath
  GtCnf cnf;           // the entries GT.CNF gave at start-up, kept to derive the rest again
  std::string CbsBbs;  // BB entry of GT.CNF, else GTPath: second place for host files
  std::string DDbase;  // DD entry of GT.CNF, empty if none
  // Full paths of the routing, consolidation, distribution, inbound, outbound and
  // call-window section files, of GTMDIR.BBS and of ECHOLIST.BBS.
  std::string Rpath, Cpath, Dpath, Ipath, Opath, Wpath, Mpath, Epath;
};

// The locations for the host directory `gt_path`, the entries of its GT.CNF and the
// settings: CbsBbs and DDbase without blanks at either end (CbsBbs falls back to GTPath),
// each table where host_file finds it. Touches nothing; only tests files for existence.
HostPaths make_host_paths(std::string_view gt_path, const GtCnf& cnf, const Settings& s);

// The locations the program runs with: set at start-up, derived again by getPaths.
HostPaths& host_paths();

// The host file `name`: in GTPath when it exists there, else in CbsBbs (whether or not it
// exists). Blanks around the name are dropped.
std::string host_file(const HostPaths& at, std::string_view name);
std::string host_file(std::string_view name);  // in host_paths()
// Derives host_paths() again from its GTPath and GT.CNF entries and the current settings.
void getPaths();

}  // namespace orv
