// An echo's entries across the host's tables, as the add and delete commands write and
// remove them: routing, distribution, GTMDIR.BBS (and MMR's copy), inbound or outbound and
// bag consolidation; the bag files of the mail drive that give an echo's starting day; the
// echo's directories. Progress texts go to a callback, so the screens can show them.
#pragma once
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace orv {

// Where the tables are (DOS paths).
struct EchoTablePaths {
  std::string routing, distrib, consol, inbound, outbound, windows;  // section files
  std::string gtmdir;                                                // GTMDIR.BBS
  std::string mmr_gtmdir;  // MMR's copy of GTMDIR.BBS; empty when there is none
  std::string mail_drive;  // the mail drive's letter
};

using Progress = std::function<void(std::string_view text)>;

// How a run of table updates went: the tables updated, in order, and the first failure
// (the steps after it were not run).
struct TablesOutcome {
  std::vector<std::string> updated;  // "ROUTING", "DISTRIB", "GTMDIR", ...
  std::string failed;                // the table whose update failed, empty when none did
  std::string error;                 // why, naming the file
  std::vector<std::string> notes;    // steps skipped, and why, for the sysop
  bool ok() const { return failed.empty(); }
};

// ---- Bag files and echo days ----------------------------------------------------------

// The bag files of an echo in the mail drive's mailin: "f", four digits of the echo day,
// the reference's last three characters, ".", its first three (f2650001.E01).
std::string bag_pattern(std::string_view mail_drive, std::string_view ref);
// The four day digits of the first bag file of the echo found, if any.
std::optional<std::string> bag_file_day(std::string_view mail_drive, std::string_view ref);
// The echo day a bag file's four digits stand for: the latest day, not after `today`,
// whose last four digits they are (echo days have five digits since 2014).
int day_from_bag(std::string_view four, int today);
// The name of the bag file of `day` (its last four digits): "F" %04d last3 "." first3, in
// upper case as the host names its bag files.
std::string bag_file_name(int day, std::string_view ref);

// ---- GTMDIR.BBS -----------------------------------------------------------------------

// "%s ^%s %s": access level, directory, description.
std::string gtmdir_line(std::string_view acc_lvl, std::string_view dir, std::string_view desc);
// Whether an area line names the directory `dir` (its directory field without the marker
// characters equals it, without regard to case).
bool gtmdir_line_names(std::string_view line, std::string_view dir);
// Whether an area line is the echo line of `dir`: it names it and its directory carries the
// echo marker "^". A message area of the same directory without the marker is not an echo's.
bool gtmdir_echo_line(std::string_view line, std::string_view dir);

// ---- Deleting --------------------------------------------------------------------------

struct EchoRemoval : TablesOutcome {
  std::optional<std::string> hub;  // from the echo's routing line; none for a sponsored echo
  std::optional<std::string> dir;  // from its distribution line (a path or SKIP)
  bool hub_dropped = false;        // no other echo used the hub: its node lines went
};
// Removes the echo `ref` from routing, distribution and GTMDIR.BBS (and MMR's copy), and its
// hub from the node tables when no other echo comes from it. The GTMDIR.BBS step is skipped,
// and said, when the echo has no directory. A reference that is not E##/### (in any case)
// changes nothing (failed); one in neither ROUTING nor DISTRIBUTION is said in a note.
// With `keep_hub` (an update that keeps the echo's hub), that hub's node lines stay.
EchoRemoval remove_echo_entries(const EchoTablePaths& at, std::string_view ref,
                                const Progress& progress, std::string_view keep_hub = {});
// What stops the removal of the echo `ref` before it writes: each file it would rewrite
// (the tables holding the echo, and the node tables of a hub no other echo uses) must be
// writable, so that a refusal never leaves the echo half removed. Empty when all can be
// written.
std::vector<std::string> removal_refusals(const EchoTablePaths& at, std::string_view ref,
                                          std::string_view keep_hub = {});
// Whether a ROUTING INSTRUCTIONS line still names the hub: some line that contains it also
// contains " E" (an ACCEPT line, before an echo reference), in any case. Lines after the last
// ACCEPT line that name the hub (a comment, a password line) do not make it unused. Lines
// holding `ignoring` (when not empty) do not count. A file that cannot be read keeps the hub.
bool hub_in_use(std::string_view routing_path, std::string_view hub,
                std::string_view ignoring = {});

// ---- Adding ------------------------------------------------------------------------------

struct NewEcho {
  std::string ref, hub, bag, crc, dir, mdir_txt, dist_txt, password, acc_lvl;
  bool sponsored = false;  // it has a CRC: routed with it, no hub steps
  bool to_mmr = false;     // the GTMDIR.BBS line goes into MMR's copy too
};

// The echo `ref` as its lines stand: hub or CRC from its routing line, bag days, directory,
// distribution text and password from its distribution line, access level and description
// from the GTMDIR.BBS line of its directory. Nullopt when neither section holds it.
std::optional<NewEcho> current_echo(const EchoTablePaths& at, std::string_view ref);
// The form's names of the fields in which `next` differs from `now`, in the form's order.
std::vector<std::string> changed_fields(const NewEcho& now, const NewEcho& next);

// Where the hub already stands.
enum class HubPlace { Windows, Inbound, Outbound, New };
HubPlace hub_place(const EchoTablePaths& at, std::string_view hub);

// What stops the add before it writes: each section it will write must exist in its file,
// and each file it will write must be writable. `new_hub_outbound` says where a new hub
// goes. Empty when all is there.
std::vector<std::string> add_refusals(const EchoTablePaths& at, const NewEcho& e, HubPlace place,
                                      bool new_hub_outbound);

// Writes the echo's lines: routing, distribution, GTMDIR.BBS (and MMR's copy) unless SKIP;
// unless sponsored, a new hub into OUTBOUND or INBOUND NODES and the hub into BAG
// CONSOLIDATION when no line there holds it. Stops at the first failure.
TablesOutcome add_echo_entries(const EchoTablePaths& at, const NewEcho& e, HubPlace place,
                               bool new_hub_outbound, const Progress& progress);

// ---- Directories -------------------------------------------------------------------------

// The default Echo Directory of `ref` under `root` by the name style `style` ("0" E01001,
// "1" E01-001, "2" E01_001, "3" E01\001); `otherwise` for any other style.
std::string default_echo_dir(std::string_view root, std::string_view ref, std::string_view style,
                             std::string_view otherwise);

// A directory something else uses, and what: "message area Local chat", "file area Uploads",
// "the host".
struct DirUser {
  std::string dir, what;
};
// Why the echo directory `dir` must not be deleted, or an empty text: a drive's root, or the
// directory (or one above the directory) of one of `users`.
std::string dir_delete_refusal(std::string_view dir, const std::vector<DirUser>& users);
// The directories of the areas in the area list at `path` (GTMDIR.BBS or GTDIR.BBS), named
// `kind` ("message area", "file area"); none when it cannot be read.
std::vector<DirUser> area_dir_users(std::string_view path, std::string_view kind);
// Deletes the ordinary files directly in `dir` and its gtmsgs, then the directory, by path.
// A symbolic link (`dir` itself, gtmsgs or an entry) is removed as a link, never followed.
// False with the reason when it is not gone.
bool remove_echo_dir(std::string_view dir, std::string& error);
// Makes the echo directory (and every level above it) and its gtmsgs; a directory that
// exists is used as it is. The texts of what could not be made.
std::vector<std::string> make_echo_dirs(std::string_view dir);

}  // namespace orv
