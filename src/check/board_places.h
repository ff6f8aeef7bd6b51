// Where the board check finds the host's files, and the settings it judges them by. The
// program fills it from its start-up (the host's paths, ORV.CNF and its key table); tests
// and benchmarks fill it for a board they made. Paths are DOS paths.
#pragma once
#include <ctime>
#include <string>
#include <vector>

#include "files/colour.h"

namespace orv::check {

struct BoardPlaces {
  std::string GTPath, CbsBbs, DDbase;
  std::string bb_entry;  // the BB entry of GT.CNF as given; empty when it has none
  // The section files, GTMDIR.BBS and GTDIR.BBS.
  std::string Rpath, Cpath, Dpath, Ipath, Opath, Wpath, Mpath, gtdir;
  std::string gconsol;  // GCONSOL.CTL on the mail drive
  std::string user_ctl, orv_cnf, gmgq;
  std::string bullet_bbs, bullet_cbs;   // GTBULLET.BBS and its colour twin
  std::vector<std::string> known_keys;  // the keys of ORV.CNF's key table
  ColourSet colours;                    // FILES.CBS as Colourise writes it
  std::string acc_lvl;                  // the access level of a new echo (DefAccLvl)
  std::time_t now = 0;                  // what "waiting for more than a day" counts from
};

}  // namespace orv::check
