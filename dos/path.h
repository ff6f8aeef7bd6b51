// DOS paths over Linux. Paths inside the program are DOS strings ("C:\GT\GTMDIR.BBS",
// "\" or "/" separating); drive letters map to Linux directories through ORVDRIVES
// ("C=/srv/bbs/c;D=/srv/bbs/d"). A path beginning with "/" is a Linux absolute path; one
// beginning with "\" starts at the root of the current drive; others are relative to the
// current drive and its current directory, kept as DOS keeps them (one per drive).
// Each component resolves to the existing entry matching it without regard to case (an
// exact match first); a component that does not exist keeps the case it was given.
#pragma once
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace dos {

struct PathParts {
  std::string drive;  // "C:" or empty
  std::string dir;    // "\GT\" (with its closing separator) or empty
  std::string name;   // "GTMDIR": the last component always counts as the file name
  std::string ext;    // ".BBS" or empty
};
PathParts split_path(std::string_view path);
// "dir\name": the one way a directory and a name in it make a path. Nothing is added or
// dropped (a directory that ends in a separator keeps it).
std::string join(std::string_view dir, std::string_view name);

// Sets up the drive map from a map text like ORVDRIVES and the real working directory: the
// current drive and directory become those whose mapping holds `cwd`; without one,
// relative paths resolve against `cwd`. An entry that cannot be read (no "=", no letter,
// no directory, a directory that is not a full Linux path) is left out and reported by
// drive_map_problems.
void init_drives(std::string_view spec, const std::string& cwd);
// The same from the environment (ORVDRIVES, getcwd).
void init_drives_from_env();
// What was wrong with the map last set up, one text per entry that was left out, naming
// it by its number and its text: entry 2 "C=": no directory after "=".
const std::vector<std::string>& drive_map_problems();

// Drives are numbered 0 = A. Unmapped drives are absent.
bool drive_mapped(int drive);
// "drive X: is not mapped (ORVDRIVES)" when `path` names a drive the map leaves out; empty
// otherwise (a mapped drive, or no drive letter).
std::string unmapped_drive(std::string_view path);
std::optional<std::string> drive_root(int drive);  // its Linux directory
int current_drive();                               // -1 when none is current
bool set_current_drive(int drive);                 // false for an absent drive
int drive_count();                                 // highest mapped letter (C mapped: 3)
// A Linux path as the DOS view names it (C:\GT\ROUTING.BBS), through the drive that holds
// it (the deepest, when one drive's directory lies in another's); the path itself when no
// drive holds it.
std::string dos_view(const std::string& linux_path);

// The current directory of a drive in DOS form, without drive or leading "\" ("GT\SUB",
// "" for the root), as DOS getcurdir gives it.
std::optional<std::string> current_dir(int drive);
// Changes the current directory of the drive the path names (or the current drive);
// false when it does not exist.
bool change_dir(std::string_view path);

// The Linux path for a DOS path, nullopt when its drive is absent. While a change set is
// open (change_set.h), a file it staged resolves to its staged version.
std::optional<std::string> resolve(std::string_view path);
// The Linux path of the file itself, whatever a change set staged for it.
std::optional<std::string> resolve_in_place(std::string_view path);
// The DOS form of a full path: drive, root and current directory filled in ("C:\GT\X.BBS").
// A Linux absolute path is returned with its separators as given.
std::string full_path(std::string_view path);

// The name of the entry of the Linux directory `linux_dir` that matches `name` without
// regard to case (the exact name first), nullopt when there is none.
std::optional<std::string> find_entry(const std::string& linux_dir, std::string_view name);

namespace detail {
// The change set's view of a resolved Linux path: what to open instead, or nullopt for
// the path itself. Null when no change set is open.
using ResolveOverlay = std::optional<std::string> (*)(const std::string& linux_path);
void set_resolve_overlay(ResolveOverlay overlay);
// The same for a replacement preview (replace.h): what it would have written, read in place
// of the file, so that a command previewed step by step builds on its own earlier steps. It
// is asked before the change set's.
void set_preview_overlay(ResolveOverlay overlay);
}  // namespace detail

}  // namespace dos
