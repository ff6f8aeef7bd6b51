// The echomail tables checked against one another: MESSAGE DISTRIBUTION, ROUTING
// INSTRUCTIONS, the node sections, GTMDIR.BBS, the echoes' directories and GCONSOL.CTL.
#include <map>
#include <set>

#include "areas/area_list.h"
#include "check/board_check.h"
#include "check/table_text.h"
#include "dos/ascii.h"
#include "dos/fileops.h"
#include "dos/find.h"
#include "dos/path.h"
#include "net/contains_nocase.h"
#include "net/gconsol.h"
#include "net/node_address.h"
#include "net/section_file.h"
#include "net/table_lines.h"

namespace orv::check {
namespace {

// An echo of MESSAGE DISTRIBUTION. The ref is kept in upper case, as in AcceptLine, so that the
// sets built from both can be compared byte for byte.
struct DistribEcho {
  std::string ref;
  int line = 0;
  DistributionFields fields;
};
struct AcceptLine {
  std::string ref;
  int line = 0;
  std::optional<std::string> hub;  // none for an echo sponsored here
};
struct NodeLine {
  std::string node;
  int line = 0;
};

// An unreadable file counts as an empty one here, and whatever a failed read left in the buffer is
// dropped. A caller that must tell the two apart has to call read_all itself, as is done for
// GTMDIR.BBS.
std::string read_or_empty(std::string_view path) {
  std::string bytes;
  if (!dos::read_all(path, bytes)) bytes.clear();
  return bytes;
}

// Collects the ACCEPT lines of ROUTING INSTRUCTIONS; lines with another first word or without a
// valid echo ref are passed over. The same echo may appear more than once, each time with its own
// line number and hub.
std::vector<AcceptLine> accept_lines(std::string_view routing) {
  std::vector<AcceptLine> out;
  for (const NumberedLine& l : numbered_section(routing, kRoutingSection)) {
    std::string_view rest = dos::trim_left(l.text, " \t");
    if (!dos::iequal(first_word(rest), "ACCEPT")) continue;
    // Six is the length of "ACCEPT", which the test above has just matched in any case, so the
    // substr cannot start past the end.
    std::string_view ref = first_word(rest.substr(6));
    if (!is_echo_ref(ref)) continue;
    out.push_back({dos::ascii_upper(ref), l.number, arrow_field(l.text)});
  }
  return out;
}

// Takes the node that starts each line of a section and skips lines that start with anything else.
// The section name is a parameter because the three node sections are read alike.
std::vector<NodeLine> node_lines(std::string_view bytes, std::string_view section) {
  std::vector<NodeLine> out;
  for (const NumberedLine& l : numbered_section(bytes, section)) {
    std::string_view w = first_word(l.text);
    if (w.size() > 7) w = w.substr(0, 7);  // "250/401,ZQ" in BAG CONSOLIDATION
    if (netmail::is_node_address(w)) out.push_back({std::string(w), l.number});
  }
  return out;
}

// The directories GTMDIR.BBS names (markers left out), in upper case: each echo's is looked
// up once instead of every line being searched for every echo.
std::set<std::string> gtmdir_dirs(std::string_view bytes) {
  std::set<std::string> dirs;
  std::string dir, name;
  for (const NumberedLine& l : numbered_lines(bytes))
    if (parse_area_line(l.text, dir, name)) dirs.insert(dos::ascii_upper(dir));
  return dirs;
}

// `gtmdir_read`: GTMDIR.BBS could be read, so that the repair can add an echo's line to it.
void echo_directory(const BoardPlaces& at, const DistribEcho& e,
                    const std::set<std::string>& gtmdir, bool gtmdir_read,
                    std::vector<Finding>& out) {
  const std::string& dir = e.fields.dir;
  // An unmapped drive ends the checks of this echo: its directory cannot be looked at, and further
  // findings would only follow from this one.
  if (on_unmapped_drive(dir)) {
    out.push_back({Severity::Error, "drive-not-mapped", at.Dpath, e.line, -1,
                   e.ref + "'s directory " + dir + " is on a drive ORVDRIVES does not map",
                   "map its drive in ORVDRIVES"});
    return;
  }
  // This finding does not end the checks, so one echo can lack both its area line and parts of its
  // directory. It is marked fixable only when GTMDIR.BBS was read, because the repair appends to
  // the text it reads there and gives up without it.
  if (!gtmdir.count(dos::ascii_upper(dir)))
    out.push_back({Severity::Error, "echo-no-gtmdir", at.Dpath, e.line, -1,
                   e.ref + " has no message area line for " + dir + " in GTMDIR.BBS",
                   "add its line to GTMDIR.BBS", gtmdir_read});
  // One listing of the directory says whether it, its gtmsgs and its MESSAGE.CTL are there.
  const dos::FindResult found =
      dos::find_files(dos::join(dir, "*.*"), dos::attr::Normal | dos::attr::Directory);
  // The attribute counts as well as the name: a plain file called GTMSGS does not pass for the
  // directory, nor a directory called MESSAGE.CTL for the file.
  bool gtmsgs = false, ctl = false;
  for (const dos::FindEntry& f : found.entries) {
    gtmsgs = gtmsgs || (f.name == "GTMSGS" && (f.attrib & dos::attr::Directory));
    ctl = ctl || (f.name == "MESSAGE.CTL" && !(f.attrib & dos::attr::Directory));
  }
  // Without the directory neither GTMSGS nor MESSAGE.CTL can be there, so the return keeps one
  // missing directory from being told three times.
  if (!found.dir_found) {
    out.push_back({Severity::Error, "echo-no-dir", at.Dpath, e.line, -1,
                   e.ref + "'s directory " + dir + " does not exist",
                   "make it with its gtmsgs directory, or correct the line"});
    return;
  }
  if (!gtmsgs)
    out.push_back({Severity::Error, "echo-no-gtmsgs", at.Dpath, e.line, -1,
                   e.ref + "'s directory " + dir + " has no gtmsgs directory",
                   "make " + dos::join(dir, "GTMSGS")});
  if (!ctl)
    out.push_back({Severity::Warning, "echo-no-message-ctl", at.Dpath, e.line, -1,
                   e.ref + "'s directory " + dir + " has no MESSAGE.CTL",
                   "let the host toss a message into it, or correct the line"});
}

// Checks each whole record of GCONSOL.CTL against the distribution and BAG CONSOLIDATION, then the
// length of the file. An empty path or an unreadable file gives no finding at all.
void gconsol_records(const BoardPlaces& at, std::string_view distrib_bytes,
                     std::string_view consol_bytes, std::vector<Finding>& out) {
  std::string bytes;
  if (at.gconsol.empty() || !dos::read_all(at.gconsol, bytes)) return;
  const DistributedEchoes distributed(section_lines(distrib_bytes, kDistributionSection));
  const std::vector<std::string_view> consol = section_lines(consol_bytes, kConsolidationSection);
  const std::vector<GconsolRecord> records = parse_gconsol(bytes);
  // Records are numbered from 1, as the sysop counts the lines of Edit GCONSOL.
  for (size_t i = 0; i < records.size(); ++i) {
    const GconsolRecord& r = records[i];
    const std::string echo = gconsol_echo(r), node = gconsol_node(r);
    // The same test decides in fix_gconsol which records are left out, so what is reported here is
    // what the repair removes. Change it in one place for both.
    if (tidy_drops(r, distributed)) {
      // This only picks the wording: a record with one of these values is explained by its value,
      // even when its echo is gone from the distribution too.
      const bool special = r.value == 9999 || r.value == 32767;
      out.push_back({Severity::Warning, "gconsol-tidy", at.gconsol, 0, static_cast<long>(i + 1),
                     special ? gconsol_text(r) + " holds the value " + std::to_string(r.value) +
                                   ", which the tidy drops"
                             : gconsol_text(r) + ": " + echo + " is no longer distributed",
                     "tidy GCONSOL.CTL", true});
      // A record that is to be dropped needs no second finding about its node.
      continue;
    }
    // One line that contains the node is enough, wherever in the line it stands. If the section is
    // empty, every record the tidy keeps is reported.
    bool consolidated = false;
    for (std::string_view l : consol) consolidated = consolidated || contains_nocase(l, node);
    if (!consolidated)
      out.push_back({Severity::Warning, "gconsol-node-not-consolidated", at.gconsol, 0,
                     static_cast<long>(i + 1),
                     gconsol_text(r) + ": " + node + " is not in BAG CONSOLIDATION",
                     "add the node to BAG CONSOLIDATION, or drop the record in Edit GCONSOL"});
  }
  // Bytes left over after the last whole record are reported under the next number: three whole
  // records and a part give record 4. The repair writes back only parsed records, which removes
  // the rest.
  if (const size_t tail = bytes.size() % kGconsolRecordSize; tail != 0)
    out.push_back({Severity::Error, "gconsol-short-tail", at.gconsol, 0,
                   static_cast<long>(records.size() + 1),
                   "the file ends in " + std::to_string(tail) + " bytes that are no whole record",
                   "tidy GCONSOL.CTL (it keeps the whole records)", true});
}

}  // namespace

// Reads the tables once into strings that live to the end of the function, which the views taken
// from them rely on. The echoes and ACCEPT lines are gathered first, then compared in both
// directions, then the hubs, and GCONSOL.CTL comes last.
void check_echo_tables(const BoardPlaces& at, std::vector<Finding>& out) {
  const std::string distrib = read_or_empty(at.Dpath), routing = read_or_empty(at.Rpath);
  std::string gtmdir_bytes;
  const bool gtmdir_read = dos::read_all(at.Mpath, gtmdir_bytes);
  const std::string inbound = read_or_empty(at.Ipath), outbound = read_or_empty(at.Opath);
  const std::string windows = read_or_empty(at.Wpath), consol = read_or_empty(at.Cpath);
  const std::set<std::string> gtmdir = gtmdir_dirs(gtmdir_bytes);
  // A section file that cannot be read leaves its sections empty; it is told once, also
  // when several sections share one file.
  std::set<std::string> told_tables;
  // An empty path is no finding. The insert stands last in the condition, so only a path that
  // failed to read is remembered; upper case makes two spellings of one path count as the same.
  for (const std::string* path : {&at.Rpath, &at.Dpath, &at.Cpath, &at.Ipath, &at.Opath, &at.Wpath})
    if (std::string bytes; !path->empty() && !dos::read_all(*path, bytes) &&
                           told_tables.insert(dos::ascii_upper(*path)).second)
      out.push_back({Severity::Error, "table-missing", *path, 0, -1,
                     "the section file cannot be read",
                     "restore it, or correct its name in "
                     "Configure, File Paths"});

  std::vector<DistribEcho> echoes;
  for (const NumberedLine& l : numbered_section(distrib, kDistributionSection)) {
    std::string_view ref = distribution_ref(l.text);
    if (!is_echo_ref(ref)) continue;
    std::optional<DistributionFields> f = distribution_fields(l.text);
    // A line with a valid ref but unreadable fields is left out entirely, so its echo also counts
    // as not distributed below.
    if (!f) continue;
    echoes.push_back({dos::ascii_upper(ref), l.number, std::move(*f)});
  }
  const std::vector<AcceptLine> accepts = accept_lines(routing);

  std::set<std::string> distributed, routed;
  for (const DistribEcho& e : echoes) distributed.insert(e.ref);
  for (const AcceptLine& a : accepts) routed.insert(a.ref);

  for (const DistribEcho& e : echoes) {
    if (!routed.count(e.ref))
      out.push_back({Severity::Error, "echo-no-routing", at.Dpath, e.line, -1,
                     e.ref + " is distributed but has no ACCEPT line in ROUTING INSTRUCTIONS",
                     "add its ACCEPT line, or delete the echo (Netmail, Delete echo)"});
    // A directory given as SKIP names no place on disk, so only the routing of such an echo is
    // checked.
    if (!dos::iequal(e.fields.dir, "SKIP")) echo_directory(at, e, gtmdir, gtmdir_read, out);
  }

  // The hubs the node sections know, and the hubs the ACCEPT lines name.
  std::set<std::string> known;
  // CALL WINDOWS counts here, so a hub that has only a call window is known. The loop at the end
  // leaves that section out, and a node found only there is never reported as feeding nothing.
  for (auto [bytes, section] :
       {std::pair{&inbound, kInboundSection}, std::pair{&outbound, kOutboundSection},
        std::pair{&windows, kWindowsSection}})
    for (const NodeLine& n : node_lines(*bytes, section)) known.insert(n.node);
  std::set<std::string> told, feeding;
  for (const AcceptLine& a : accepts) {
    if (!distributed.count(a.ref))
      out.push_back({Severity::Error, "routing-no-distrib", at.Rpath, a.line, -1,
                     a.ref + " is accepted but has no line in MESSAGE DISTRIBUTION",
                     "add its distribution line, or remove the ACCEPT line"});
    // An echo sponsored here has no hub to look up.
    if (!a.hub) continue;
    // Hubs are noted even when unknown or when their echo is not distributed. The set must be
    // complete before the node sections are gone through below.
    feeding.insert(*a.hub);
    // A hub missing from the sections is told once, at its first ACCEPT line, however many echoes
    // it feeds.
    if (!known.count(*a.hub) && told.insert(*a.hub).second)
      out.push_back({Severity::Error, "hub-not-in-nodes", at.Rpath, a.line, -1,
                     "the hub " + *a.hub + " of " + a.ref +
                         " is in neither INBOUND NODES, OUTBOUND NODES nor CALL WINDOWS",
                     "add the hub to INBOUND or OUTBOUND NODES"});
  }
  // A node that feeds nothing and stands in both sections gets two warnings, one for each line to
  // remove.
  for (auto [path, bytes, section] : {std::tuple{&at.Ipath, &inbound, kInboundSection},
                                      std::tuple{&at.Opath, &outbound, kOutboundSection}})
    for (const NodeLine& n : node_lines(*bytes, section))
      if (!feeding.count(n.node))
        out.push_back({Severity::Warning, "hub-feeds-nothing", *path, n.line, -1,
                       "the node " + n.node + " in " + std::string(section) +
                           " feeds no echo (no ACCEPT line names it)",
                       "remove its line when it is no longer a hub"});
  gconsol_records(at, distrib, consol, out);
}

}  // namespace orv::check
