// The host's configuration file GT.CNF: the two entries the program needs (BB, the second
// directory for host files; DD, the directory of display-screen variants), and the line
// splitting it shares with ORV.CNF.
#pragma once
#include <optional>
#include <string>
#include <string_view>

namespace orv {

// Splits one line piece as the host's files are split: the key is the text before the
// first "=" (leading "=" skipped), the value the rest up to the line feed. False when the
// line has no value (nothing after the "=", or no "=" at all). A NUL byte ends the line.
bool split_setting_line(std::string_view piece, std::string& key, std::string& value);

struct GtCnf {
  std::string bb;  // BB entry, leading blanks removed, at most 64 characters; empty if none
  std::string dd;  // DD entry, the same
};
// Reads GT.CNF (pieces of 127 characters); nullopt when it cannot be opened.
std::optional<GtCnf> read_gt_cnf(std::string_view path);

// Start-up: host_paths() made from GTPATH (error_exit(4) when unset) and its GT.CNF
// (error_exit(5) when it cannot be opened, or when the drive map it is found through could
// not be read), EDayStrt, and the board lock's file in GTPATH. Then a change that a crash
// left unfinished (dos/change_set.h) is completed or taken back; returns the line that says
// so, empty when there was none.
std::string init_host_locations();

// Why the host's configuration file `gt_cnf` (a DOS path) cannot be opened, in lines for
// the exit text: the entries of ORVDRIVES that could not be read, or the path's drive that
// is not in ORVDRIVES, or the Linux path tried and the system's reason.
std::string gt_cnf_failure(const std::string& gt_cnf);

}  // namespace orv
