// Adding and removing an echo's entries in the host's tables, its bag files and its
// directories.
#include "net/echo_tables.h"

#include <filesystem>

#include "areas/area_list.h"
#include "dos/ascii.h"
#include "dos/backup.h"
#include "dos/change_set.h"
#include "dos/fileops.h"
#include "dos/find.h"
#include "dos/path.h"
#include "dos/replace.h"
#include "dos/textfile.h"
#include "net/contains_nocase.h"
#include "net/section_file.h"
#include "net/table_lines.h"

namespace orv {
namespace {

// Empty text counts as no digits, so day_from_bag never hands std::stoi an empty string.
bool all_digits(std::string_view s) {
  for (char c : s)
    if (c < '0' || c > '9') return false;
  return !s.empty();
}

// Takes the first character alone, so "C", "C:" and "C:\" all give "C:". An empty setting gives
// "?:".
std::string drive_part(std::string_view mail_drive) {
  return std::string(1, mail_drive.empty() ? '?' : mail_drive[0]) + ":";
}

// Records one table's update in the outcome; false when it failed.
bool record(TablesOutcome& out, const std::string& table, const UpdateResult& r) {
  // A table whose file is absent does not stop the run: it becomes a note and the caller goes on,
  // but the table is not listed as updated.
  if (r.status == UpdateResult::Status::NoFile) {
    out.notes.push_back(r.error + ": " + table + " skipped");
    return true;
  }
  if (!r.ok()) {
    // ok() tests `failed` and not `error`, so the table's name has to be set for the callers to
    // stop.
    out.failed = table;
    out.error = r.error;
    return false;
  }
  out.updated.push_back(table);
  return true;
}

bool found_in(const std::string& path, std::string_view section, std::string_view text) {
  return file_update(path, UpdateMode::Find, section, text).match.has_value();
}

// Why the section cannot be written in the file, or an empty text.
std::string section_refusal(const std::string& path, std::string_view section) {
  // Three checks in order: the file can be read, it holds the section's header, and it can be
  // replaced. The last one's answer is returned as it is, so an empty text means the section can
  // be written.
  std::string bytes;
  if (!dos::read_all(path, bytes)) return dos::full_path(path) + ": not found";
  for (const dos::TextLine& l : dos::split_text_lines(bytes))
    if (is_section_header(l.text, section)) return dos::replace_refusal(path);
  return dos::full_path(path) + ": no " + std::string(section) + " section";
}

// The Linux directory of a DOS path, made absolute and without "." or "..".
std::optional<std::filesystem::path> real_dir(std::string_view dos_path) {
  auto p = dos::resolve(dos_path);
  if (!p) return std::nullopt;
  std::error_code ec;
  // weakly_canonical also accepts a path whose last parts do not exist and resolves symbolic links
  // in the part that does. Two DOS spellings of one directory therefore compare equal in
  // dir_delete_refusal.
  std::filesystem::path r = std::filesystem::weakly_canonical(*p, ec);
  if (ec) return std::nullopt;
  return r;
}

// Whether `a` is `b` or a directory above it.
bool is_at_or_above(const std::filesystem::path& a, const std::filesystem::path& b) {
  auto ai = a.begin(), bi = b.begin();
  // Compares whole path components and not characters: /c/echo is above /c/echo/e01 but not above
  // /c/echo2, which a plain prefix test would accept.
  for (; ai != a.end(); ++ai, ++bi) {
    if (ai->empty()) continue;  // a trailing separator
    if (bi == b.end() || *ai != *bi) return false;
  }
  return true;
}

// Deletes the ordinary files directly in the DOS directory `dir`, and its symbolic links
// (to a directory too) as links; subdirectories stay.
// Removes the files directly in `dir`, each kept in the backup directory first (so that
// restore can put it back); a file whose copy cannot be made stays. The first such failure.
std::string remove_files_in(const std::string& dir) {
  std::string error;
  for (const dos::FindEntry& e :
       dos::find_files(dos::join(dir, "*.*"), dos::attr::Directory).entries) {
    const std::string path = dos::join(dir, e.name);
    // A link is removed without a backup, since what it points to is left alone.
    if (!dos::is_link(path)) {
      if (dos::BackupResult b = dos::back_up_dos(path); !b.ok()) {
        // The first failure is the one reported, but the loop goes on, so the remaining files are
        // still removed.
        if (error.empty()) error = path + " was kept: " + b.error;
        continue;
      }
    }
    dos::remove_file(path);
  }
  return error;
}

}  // namespace

std::string bag_pattern(std::string_view mail_drive, std::string_view ref) {
  return drive_part(mail_drive) + "\\mailin\\f????" + std::string(ref.substr(4, 3)) + "." +
         std::string(ref.substr(0, 3));
}

std::optional<std::string> bag_file_day(std::string_view mail_drive, std::string_view ref) {
  if (ref.size() < 7) return std::nullopt;
  for (const dos::FindEntry& e : dos::find_files(bag_pattern(mail_drive, ref)).entries) {
    // The wildcards match letters too, so a name such as FABCD001.E01 fits the pattern and is
    // passed over here. The answer is the first fit in the order of the search, not the latest
    // day.
    std::string four = e.name.substr(1, 4);
    if (all_digits(four)) return four;
  }
  return std::nullopt;
}

int day_from_bag(std::string_view four, int today) {
  // Text that is not all digits is treated as today, which makes `back` 0 and the result `today`.
  int n = all_digits(four) ? std::stoi(std::string(four)) : today;
  // Days to go back, brought into 0..9999 even when today - n is negative. With today 12650,
  // "2649" gives back 1 and day 12649, while "2651" gives back 9999 and day 2651.
  int back = ((today - n) % 10000 + 10000) % 10000;
  // Going back past day 0 falls back to today: with today 650, "0700" gives back 9950, which would
  // be a negative day.
  return today - back >= 0 ? today - back : today;
}

std::string bag_file_name(int day, std::string_view ref) {
  char digits[8];
  // The double remainder keeps the value in 0..9999, so four digits and the terminator fit the
  // buffer. Day 12650 of E01/001 becomes F2650001.E01.
  std::snprintf(digits, sizeof digits, "%04d", (day % 10000 + 10000) % 10000);
  return "F" + std::string(digits) + std::string(ref.substr(4, 3)) + "." +
         std::string(ref.substr(0, 3));
}

// The "^" written here is the marker gtmdir_echo_line looks for, so a line made without it would
// not be found again by the removal or by current_echo.
std::string gtmdir_line(std::string_view acc_lvl, std::string_view dir, std::string_view desc) {
  return std::string(acc_lvl) + " ^" + std::string(dir) + " " + std::string(desc);
}

bool gtmdir_line_names(std::string_view line, std::string_view dir) {
  // The directory field is a part of the line: a line without the text cannot name it, and
  // is not split into its fields.
  if (dir.empty() || !contains_nocase(line, dir)) return false;
  // The substring test above is just a quick filter. The parsed field must equal `dir` as a whole,
  // so E01001 does not match a line for E010011.
  std::string field, name;
  return parse_area_line(line, field, name) && dos::iequal(field, dir);
}

bool gtmdir_echo_line(std::string_view line, std::string_view dir) {
  if (!gtmdir_line_names(line, dir)) return false;
  // The markers stand between the access level and the directory.
  size_t p = line.find_first_not_of(" \t");
  // Steps over the access level, then over the blanks after it. In "10 $^C:\CHAT Chat", p ends on
  // "$" and the loop finds "^" next. If no blank follows, p becomes npos, which the later searches
  // and the loop's bound both tolerate, and the answer is false.
  p = line.find_first_of(" \t", p);
  p = line.find_first_not_of(" \t", p);
  for (; p < line.size() && std::string_view("^$~<").find(line[p]) != std::string_view::npos; ++p)
    if (line[p] == '^') return true;
  return false;
}

// Callers that still have the echo's own routing line in the file must pass its reference as
// `ignoring`, or that line itself keeps the hub in use.
bool hub_in_use(std::string_view routing_path, std::string_view hub, std::string_view ignoring) {
  std::string bytes;
  if (!dos::read_all(routing_path, bytes)) return true;  // not known: the hub stays
  for (std::string_view line : section_lines(bytes, kRoutingSection))
    if (contains_nocase(line, hub) && contains_nocase(line, " E") &&
        (ignoring.empty() || !contains_nocase(line, ignoring)))
      return true;
  return false;
}

std::vector<std::string> removal_refusals(const EchoTablePaths& at, std::string_view ref,
                                          std::string_view keep_hub) {
  // A dry run of remove_lines: its conditions must stay in step with the ones there, or a removal
  // could meet a file that was never checked here.
  std::vector<std::string> out;
  auto need = [&](const std::string& path) {
    if (std::string why = dos::replace_refusal(path); !why.empty()) out.push_back(why);
  };
  if (!is_echo_ref(dos::ascii_upper(ref))) return out;  // the removal refuses it itself
  // The same searches as the removal makes, without writing.
  const UpdateResult routing = file_update(at.routing, UpdateMode::Find, kRoutingSection, ref);
  if (routing.match) need(at.routing);
  const UpdateResult dist = file_update(at.distrib, UpdateMode::Find, kDistributionSection, ref);
  if (dist.match) need(at.distrib);
  const std::optional<std::string> dir = dist.match ? arrow_field(*dist.match) : std::nullopt;
  if (dir && !dir->empty() && !dos::iequal(*dir, "SKIP")) {
    // Both lists are searched with the predicate the removal uses. A list that cannot be read is
    // passed over, and the first matching line settles the question for its file.
    for (const std::string& path : {at.gtmdir, at.mmr_gtmdir}) {
      std::string bytes;
      if (path.empty() || !dos::read_all(path, bytes)) continue;
      for (const dos::TextLine& l : dos::split_text_lines(bytes))
        if (gtmdir_echo_line(l.text, *dir)) {
          need(path);
          break;
        }
    }
  }
  const std::optional<std::string> hub = routing.match ? arrow_field(*routing.match) : std::nullopt;
  // The echo's routing line still stands at this point, so `ref` is passed to be ignored.
  // remove_lines asks the same question after taking the line out and passes nothing.
  if (hub && netmail::is_node_address(*hub) && *hub != keep_hub &&
      !hub_in_use(at.routing, *hub, ref)) {
    for (const auto& [path, section] :
         {std::pair{at.outbound, kOutboundSection}, std::pair{at.inbound, kInboundSection},
          std::pair{at.consol, kConsolidationSection}})
      if (found_in(path, section, *hub)) need(path);
  }
  return out;
}

namespace {

// Ends a run of table updates made as one change: a failure anywhere takes every table back
// (nothing was updated), and so does a commit that fails. Inside a command's own change the
// commit waits for the command's.
template <class Outcome>
Outcome one_act(Outcome out, dos::ChangeSet& change) {
  // A failed run never reaches the commit. `out` arrives complete, so the table updates have
  // already been made under `change`.
  if (out.ok()) {
    const dos::ChangeOutcome done = change.commit();
    if (done.ok()) return out;
    // `failed` must not be empty, or ok() would report success. When each table was skipped there
    // is no updated name to use, so ROUTING stands in.
    out.failed = out.updated.empty() ? std::string("ROUTING") : out.updated.front();
    out.error = done.error + "; " + done.state_text();
    // The updated list is cleared only when the tables are known to be in their old state;
    // otherwise it is kept so that the caller can name the tables concerned.
    if (done.state != dos::ChangeOutcome::State::Old) return out;
  }
  out.updated.clear();
  return out;
}

// The order matters: the routing line gives the hub and the distribution line gives the directory,
// and both are read from the lines as they are removed. The GTMDIR step needs the directory, and
// the hub test needs the routing line gone.
EchoRemoval remove_lines(const EchoTablePaths& at, std::string_view ref, const Progress& progress,
                         std::string_view keep_hub) {
  EchoRemoval out;
  // The reference is the search text of the removals: anything shorter or looser (an "E", an
  // "ACCEPT") would take other echoes' lines with it.
  if (!is_echo_ref(dos::ascii_upper(ref))) {
    out.failed = "ROUTING";
    out.error = "\"" + std::string(ref) + "\" is no echo reference (E##/###)";
    return out;
  }
  progress("\n ROUTING ...");
  UpdateResult r = file_update(at.routing, UpdateMode::Remove, kRoutingSection, ref);
  if (!record(out, "ROUTING", r)) return out;
  // Kept apart because `r` is overwritten by the DISTRIB step, and the "nothing removed" test
  // needs both answers.
  const bool routed = r.match.has_value();
  if (r.match) {
    std::optional<std::string> hub = arrow_field(*r.match);
    // The hub becomes the search text for the node tables, so a field that is not a node address
    // is noted and not used: loose text could match other hubs' lines.
    if (hub && netmail::is_node_address(*hub))
      out.hub = hub;
    else if (hub)
      out.notes.push_back("hub \"" + *hub + "\" is no node address: node tables left");
  }

  progress(" DISTRIB ...");
  r = file_update(at.distrib, UpdateMode::Remove, kDistributionSection, ref);
  if (!record(out, "DISTRIB", r)) return out;
  if (r.match) out.dir = arrow_field(*r.match);
  // Notes already present mean that a table was skipped or the hub was odd. "Neither in nor in"
  // would then claim too much, so the run goes on.
  if (!routed && !r.match && out.notes.empty()) {
    out.notes.push_back(std::string(ref) + " is neither in " + std::string(kRoutingSection) +
                        " nor in " + std::string(kDistributionSection) + ": nothing removed");
    return out;
  }

  // SKIP marks an echo without a stored directory, so no GTMDIR line is looked for and no note is
  // made. A missing or empty directory does get a note.
  const bool stored = out.dir && !out.dir->empty() && !dos::iequal(*out.dir, "SKIP");
  if (stored) {
    progress(" GTMDIR ...");
    auto names = [&](std::string_view line) { return gtmdir_echo_line(line, *out.dir); };
    if (!record(out, "GTMDIR", file_remove_if(at.gtmdir, names))) return out;
    if (!at.mmr_gtmdir.empty() && !record(out, "MMR GTMDIR", file_remove_if(at.mmr_gtmdir, names)))
      return out;
  } else if (!out.dir || out.dir->empty()) {
    out.notes.push_back("no directory in its distribution line: GTMDIR.BBS left");
  }

  if (out.hub && *out.hub != keep_hub) {
    progress("\n IN/OUTBOUND ...");
    // No reference to ignore is passed, since the ROUTING step has already taken this echo's line
    // out.
    if (!hub_in_use(at.routing, *out.hub)) {
      out.hub_dropped = true;
      if (!record(out, "OUTBOUND",
                  file_update(at.outbound, UpdateMode::Remove, kOutboundSection, *out.hub)) ||
          !record(out, "INBOUND",
                  file_update(at.inbound, UpdateMode::Remove, kInboundSection, *out.hub)))
        return out;
      progress(" CONSOLIDATION ...");
      if (!record(out, "CONSOLIDATION",
                  file_update(at.consol, UpdateMode::Remove, kConsolidationSection, *out.hub)))
        return out;
    }
  }
  return out;
}

}  // namespace

EchoRemoval remove_echo_entries(const EchoTablePaths& at, std::string_view ref,
                                const Progress& progress, std::string_view keep_hub) {
  // The change set has to exist before remove_lines runs, so that the updates belong to it.
  // one_act then commits them together.
  dos::ChangeSet change;
  return one_act(remove_lines(at, ref, progress, keep_hub), change);
}

std::optional<NewEcho> current_echo(const EchoTablePaths& at, std::string_view ref) {
  const UpdateResult routing = file_update(at.routing, UpdateMode::Find, kRoutingSection, ref);
  const UpdateResult dist = file_update(at.distrib, UpdateMode::Find, kDistributionSection, ref);
  // One of the two lines is enough; the fields of the absent one stay empty.
  if (!routing.match && !dist.match) return std::nullopt;
  NewEcho e;
  e.ref = std::string(ref);
  if (routing.match) {
    // The CRC is tried first, so a line that has one is taken as sponsored and its hub stays
    // empty.
    if (auto crc = routing_crc(*routing.match)) {
      e.crc = *crc;
      e.sponsored = true;
    } else if (auto hub = arrow_field(*routing.match)) {
      e.hub = *hub;
    }
  }
  if (std::optional<DistributionFields> f =
          dist.match ? distribution_fields(*dist.match) : std::nullopt) {
    e.bag = f->bag;
    e.dir = f->dir;
    e.dist_txt = f->text;
    e.password = f->password;
  }
  std::string bytes;
  // Without a real directory there is nothing to look up, and the access level and description
  // stay empty.
  if (!e.dir.empty() && !dos::iequal(e.dir, "SKIP") && dos::read_all(at.gtmdir, bytes)) {
    for (const dos::TextLine& l : dos::split_text_lines(bytes)) {
      if (!gtmdir_echo_line(l.text, e.dir)) continue;
      std::string dir, name;
      parse_area_line(l.text, dir, name);
      const std::string_view line = dos::trim(l.text);
      // The access level is the text up to the first blank: "10 ^C:\CHAT Chat" gives "10". It is
      // cut from the line here because parse_area_line yields just the directory and the name.
      e.acc_lvl = std::string(line.substr(0, line.find_first_of(" \t")));
      e.mdir_txt = std::string(dos::trim_right(name));
      break;
    }
  }
  return e;
}

std::vector<std::string> changed_fields(const NewEcho& now, const NewEcho& next) {
  std::vector<std::string> out;
  auto differs = [&](const char* name, std::string_view a, std::string_view b, bool any_case) {
    if (any_case ? !dos::iequal(a, b) : a != b) out.push_back(name);
  };
  // Blanks in the new text are compared as underscores, so "Local chat" entered against a stored
  // "Local_chat" is no change.
  std::string text = next.dist_txt;
  for (char& c : text)
    if (c == ' ') c = '_';
  // With SKIP as the new directory, the description, distribution text, password and access level
  // are not compared, so old values there do not show up as changes.
  const bool stored = !dos::iequal(next.dir, "SKIP");
  differs("Retain Bag Days", now.bag, next.bag, false);
  // A sponsored echo counts as having no hub, and an unsponsored one as having no CRC. Turning a
  // hub echo into a sponsored one therefore reports both fields.
  differs("Hub Reference", now.sponsored ? "" : now.hub, next.sponsored ? "" : next.hub, false);
  differs("Echo CRC", now.crc, next.sponsored ? next.crc : "", true);
  differs("Echo Directory", now.dir, next.dir, true);
  if (stored) differs("Gtmdir.bbs", now.mdir_txt, next.mdir_txt, false);
  if (stored) differs("Distrib Section", now.dist_txt, text, false);
  if (stored) differs("Password", now.password, next.password, false);
  if (stored) differs("Access Level", now.acc_lvl, next.acc_lvl, false);
  return out;
}

// The first table that holds the hub wins, in the order windows, inbound, outbound. Only New makes
// add_lines write a node line.
HubPlace hub_place(const EchoTablePaths& at, std::string_view hub) {
  if (found_in(at.windows, kWindowsSection, hub)) return HubPlace::Windows;
  if (found_in(at.inbound, kInboundSection, hub)) return HubPlace::Inbound;
  if (found_in(at.outbound, kOutboundSection, hub)) return HubPlace::Outbound;
  return HubPlace::New;
}

std::vector<std::string> add_refusals(const EchoTablePaths& at, const NewEcho& e, HubPlace place,
                                      bool new_hub_outbound) {
  std::vector<std::string> out;
  auto need = [&](const std::string& why) {
    if (!why.empty()) out.push_back(why);
  };
  // Collects every refusal instead of stopping at the first, so all the obstacles can be shown
  // together.
  need(section_refusal(at.routing, kRoutingSection));
  need(section_refusal(at.distrib, kDistributionSection));
  if (e.dir != "SKIP") {
    // GTMDIR lines are added without a section, so only the file itself is checked.
    need(dos::replace_refusal(at.gtmdir));
    if (e.to_mmr && !at.mmr_gtmdir.empty()) need(dos::replace_refusal(at.mmr_gtmdir));
  }
  if (!e.sponsored) {
    // Required even when the hub already has a consolidation line, although add_lines writes there
    // only if none is found.
    need(section_refusal(at.consol, kConsolidationSection));
    if (place == HubPlace::New)
      need(new_hub_outbound ? section_refusal(at.outbound, kOutboundSection)
                            : section_refusal(at.inbound, kInboundSection));
  }
  return out;
}

namespace {

// Each step returns on failure with the reason already in `out`; the tables written before it are
// taken back by one_act.
TablesOutcome add_lines(const EchoTablePaths& at, const NewEcho& e, HubPlace place,
                        bool new_hub_outbound, const Progress& progress) {
  TablesOutcome out;
  auto add = [&](const char* table, const std::string& path, std::string_view section,
                 const std::string& line) {
    return record(out, table, file_update(path, UpdateMode::Add, section, line));
  };
  progress("\n ROUTING ...");
  if (!add("ROUTING", at.routing, kRoutingSection,
           e.sponsored ? sponsored_routing_line(e.ref, e.crc) : routing_line(e.ref, e.hub)))
    return out;
  progress(" DISTRIB ...");
  if (!add("DISTRIB", at.distrib, kDistributionSection,
           distribution_line(e.ref, bag_field(e.bag), e.dir, e.dist_txt, e.password)))
    return out;
  if (e.dir != "SKIP") {
    progress(" GTMDIR ...");
    const std::string line = gtmdir_line(e.acc_lvl, e.dir, e.mdir_txt);
    if (!record(out, "GTMDIR", file_update(at.gtmdir, UpdateMode::Add, std::nullopt, line)))
      return out;
    if (e.to_mmr && !at.mmr_gtmdir.empty() &&
        !record(out, "MMR GTMDIR", file_update(at.mmr_gtmdir, UpdateMode::Add, std::nullopt, line)))
      return out;
  }
  // A sponsored echo is routed by its CRC and has no hub, so the node and consolidation steps do
  // not apply.
  if (e.sponsored) return out;
  // This and the next two texts only report progress: the windows table is not written here, and a
  // hub already in a node table gets no second line.
  progress("\n WINDOWS ...");
  if (place == HubPlace::Inbound) progress(" INBOUND ...");
  if (place == HubPlace::Outbound) progress(" OUTBOUND ...");
  if (place == HubPlace::New) {
    progress(new_hub_outbound ? " OUTBOUND ..." : " INBOUND ...");
    bool done = new_hub_outbound ? add("OUTBOUND", at.outbound, kOutboundSection, node_line(e.hub))
                                 : add("INBOUND", at.inbound, kInboundSection, node_line(e.hub));
    if (!done) return out;
  }
  progress(" CONSOL ...");
  // The search avoids a duplicate line when another echo already brought the hub in. As the last
  // step it needs no test of its result, because a failure is recorded in `out`.
  if (!found_in(at.consol, kConsolidationSection, e.hub))
    add("CONSOLIDATION", at.consol, kConsolidationSection, consolidation_line(e.hub));
  return out;
}

}  // namespace

TablesOutcome add_echo_entries(const EchoTablePaths& at, const NewEcho& e, HubPlace place,
                               bool new_hub_outbound, const Progress& progress) {
  // Must be created before add_lines runs, for the same reason as in remove_echo_entries.
  dos::ChangeSet change;
  return one_act(add_lines(at, e, place, new_hub_outbound, progress), change);
}

std::string default_echo_dir(std::string_view root, std::string_view ref, std::string_view style,
                             std::string_view otherwise) {
  static const char* kSep[] = {"", "-", "_", "\\"};
  // The style is used as an index into kSep, so anything but one character from "0" to "3" leaves
  // here.
  if (style.size() != 1 || style[0] < '0' || style[0] > '3') return std::string(otherwise);
  // A root written with its separator ("C:\ECHO\", "D:\") takes no second one.
  while (!root.empty() && (root.back() == '\\' || root.back() == '/')) root.remove_suffix(1);
  std::string r(ref);
  // Padding to seven characters keeps substr(4, 3) from throwing on a short reference. For root
  // "C:\ECHO\", style "1" and E01/001 the result is C:\ECHO\E01-001.
  r.resize(7, ' ');
  return std::string(root) + "\\" + r.substr(0, 3) + kSep[style[0] - '0'] + r.substr(4, 3);
}

std::string dir_delete_refusal(std::string_view dir, const std::vector<DirUser>& users) {
  const std::string name(dir);
  // The comparisons are made on resolved Linux paths, so a link or another spelling of the same
  // directory cannot hide a conflict.
  std::optional<std::filesystem::path> d = real_dir(dir);
  if (!d) return name + ": drive not present";
  // Drive A is 0. A path without a drive letter is judged against the current drive.
  int drive =
      dir.size() >= 2 && dir[1] == ':' ? dos::ascii_upper(dir[0]) - 'A' : dos::current_drive();
  if (auto root = dos::drive_root(drive)) {
    // Directories above the drive's root are refused as well, since a DOS drive may be a directory
    // deep in the Linux tree.
    if (auto r = real_dir(*root); r && is_at_or_above(*d, *r)) return name + " is a drive's root";
  }
  if (*d == d->root_path()) return name + " is a drive's root";
  for (const DirUser& u : users) {
    if (u.dir.empty()) continue;
    std::optional<std::filesystem::path> q = real_dir(u.dir);
    // A user's directory that cannot be resolved does not stop the deletion. Neither does one
    // above `dir`: an area in C:\ECHO leaves C:\ECHO\E01001 free to go.
    if (!q || !is_at_or_above(*d, *q)) continue;
    return *d == *q ? name + " is used by " + u.what
                    : name + " holds " + u.dir + ", used by " + u.what;
  }
  return {};
}

std::vector<DirUser> area_dir_users(std::string_view path, std::string_view kind) {
  std::vector<DirUser> out;
  std::string bytes;
  if (!dos::read_all(path, bytes)) return out;
  std::string dir, name;
  // Lines that do not parse as an area are passed over. `dir` and `name` are reused and hold the
  // values of the line just parsed.
  for (const dos::TextLine& l : dos::split_text_lines(bytes))
    if (parse_area_line(l.text, dir, name))
      out.push_back({dir, std::string(kind) + " " + std::string(dos::trim_right(name))});
  return out;
}

bool remove_echo_dir(std::string_view dir, std::string& error) {
  const std::string d(dir);
  if (dos::is_link(d)) {  // the link goes; what it names is never entered
    if (dos::remove_file(d)) return true;
    error = d + " is a link that cannot be removed";
    return false;
  }
  const std::string msgs = dos::join(d, "GTMSGS");
  std::string kept;
  if (dos::is_link(msgs) || !dos::is_directory(msgs)) {  // a link or file goes at once
    if (dos::exists(msgs) && !dos::is_link(msgs))
      if (dos::BackupResult b = dos::back_up_dos(msgs); !b.ok())
        kept = msgs + " was kept: " + b.error;
    // A file named GTMSGS whose backup failed stays, and the reason is reported at the end if `d`
    // cannot be removed.
    if (kept.empty()) dos::remove_file(msgs);
  } else {
    kept = remove_files_in(msgs);
    // The result is not tested: if GTMSGS remains, removing `d` below fails and the reason comes
    // out there.
    dos::remove_dir(msgs);
  }
  // The files of `d` are removed whatever happened in GTMSGS; the condition decides only whether
  // their failure becomes the reported one.
  if (std::string more = remove_files_in(d); kept.empty()) kept = more;
  // A directory that is already gone counts as removed, even though remove_dir itself fails on it.
  if (dos::remove_dir(d) || !dos::exists(d)) return true;
  error = kept.empty() ? d + " still holds files or directories" : kept;
  return false;
}

std::vector<std::string> make_echo_dirs(std::string_view dir) {
  std::vector<std::string> errors;
  std::string d(dir);
  for (char& c : d)
    if (c == '/') c = '\\';
  // Makes each level above the last. For C:\ECHO\E01\001 the cuts are "C:", skipped as a bare
  // drive, then C:\ECHO and C:\ECHO\E01. Failures are not reported here, because making `d` itself
  // then fails below.
  for (size_t at = d.find('\\'); at != std::string::npos; at = d.find('\\', at + 1)) {
    std::string upper = d.substr(0, at);
    if (!upper.empty() && upper.back() != ':' && !dos::is_directory(upper)) dos::make_dir(upper);
  }
  if (!dos::is_directory(d) && !dos::make_dir(d))
    errors.push_back("Unable to create echo's base directory\n " + d);
  const std::string msgs = dos::join(d, "GTMSGS");  // a new directory: upper case, as DOS names it
  // Tried even when the base directory failed, so the caller can receive both texts.
  if (!dos::is_directory(msgs) && !dos::make_dir(msgs))
    errors.push_back("Unable to create echo's message directory\n " + msgs);
  return errors;
}

}  // namespace orv
