// add-echo and delete-echo: the checks and table steps of Add echo and Delete echo, with the
// questions answered by options.
#include "app/batch_echo.h"

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "app/batch.h"
#include "app/batch_report.h"
#include "dos/ascii.h"
#include "dos/change_set.h"
#include "dos/fileops.h"
#include "dos/path.h"
#include "dos/textfile.h"
#include "main/echoday.h"
#include "main/glob.h"
#include "main/paths.h"
#include "main/settings.h"
#include "net/echo_commands.h"
#include "net/echo_tables.h"
#include "net/gmgq.h"
#include "net/netmail.h"
#include "net/table_lines.h"

namespace orv {
namespace {

// An option given with an empty text yields that empty text, not `otherwise`, so the fallback
// applies only when the option is absent from the command line.
std::string value(const BatchArgs& a, std::string_view name, std::string otherwise = {}) {
  const BatchOptionValue* v = a.option(name);
  return v ? v->text : otherwise;
}

// An empty text is refused, so a text that passes here has at least one digit when std::stol or
// std::stoi reads it.
bool all_digits(std::string_view s) {
  if (s.empty()) return false;
  for (char c : s)
    if (c < '0' || c > '9') return false;
  return true;
}

// Lower-case digits fail and an empty text passes, so the caller upper-cases the text and checks
// its length itself.
bool all_hex(std::string_view s) {
  for (char c : s)
    if (!((c >= '0' && c <= '9') || (c >= 'A' && c <= 'F'))) return false;
  return true;
}

// Why a typed Echo Directory cannot be stored, or an empty text.
std::string dir_refusal(std::string_view d) {
  if (d == "SKIP") return {};
  if (d.size() > 3 && (d.back() == '\\' || d.back() == '/'))
    return "--dir ends in a separator: name the echo's own directory";
  // The drive letter must be a capital, so the text has to be upper-cased before it comes here.
  // Wildcards, blanks, list separators and doubled backslashes are refused as well.
  const bool path = d.size() >= 3 && d[0] >= 'A' && d[0] <= 'Z' && d[1] == ':' &&
                    (d[2] == '\\' || d[2] == '/') &&
                    d.find_first_of("*?;,=+<>|\"[] ") == std::string_view::npos &&
                    d.find("\\\\") == std::string_view::npos;
  return path ? std::string() : "--dir must be a full path (C:\\ECHO\\E01001) or SKIP";
}

netmail::BatchEnv batch_env() {
  netmail::NetmailHost host{host_paths().GTPath, host_paths().CbsBbs, Version, {}};
  return {netmail::plain_sender(host), Version, settings().IssueGL == "Y"};
}

// Says why nothing was changed; the command's status then.
int unchanged(std::FILE* err, const BatchArgs& a, const std::string& why) {
  // The message promises that the board is as it was, so this may be used only on paths that have
  // not reached the commit. Returning the status lets a caller leave with `return unchanged(...)`.
  print_error(err, a.command + ": nothing was changed: " + why);
  return batch_status::SomeFailed;
}

// Prints every reason rather than the first alone, so one run shows all that has to be put right.
// True means that the caller must stop.
bool refused(std::FILE* err, const BatchArgs& a, const std::vector<std::string>& why) {
  for (const std::string& w : why) unchanged(err, a, w);
  return !why.empty();
}

// Completes the command's change: Done, or its error and what became of the change.
int completed(dos::ChangeSet& change, std::FILE* err, const BatchArgs& a) {
  const dos::ChangeOutcome c = change.commit();
  if (c.ok()) return batch_status::Done;
  print_error(err, a.command + ": " + c.error + "; " + c.state_text());
  return batch_status::SomeFailed;
}

// Two names give "A, B"; an empty list gives "no table", so the brackets in the closing message
// are never empty.
std::string joined(const std::vector<std::string>& tables) {
  std::string s;
  for (const std::string& t : tables) s += (s.empty() ? "" : ", ") + t;
  return s.empty() ? "no table" : s;
}

}  // namespace

// Puts the reference, --dir and --crc into the form the run compares and stores, writing them back
// into `a`, then checks the typed values. The operand can be read without a test because the table
// entry asks for exactly one. Only what was typed is checked here; values from the settings or the
// echo's own entry are checked in add_echo_command.
bool finish_add_echo(BatchArgs& a, std::string& error) {
  std::string& ref = a.operands[0];
  ref = dos::ascii_upper(ref);
  if (!is_echo_ref(ref)) {
    error = "the echo reference must be E##/###";
    return false;
  }
  // `ok` is worked out before the call even for an option that was not given; its result is then
  // ignored. The calls are joined by && below, so the first failure ends the chain and its text
  // stays in `error`.
  auto check = [&](std::string_view name, bool ok, const char* why) {
    if (ok || !a.option(name)) return true;
    error = "--" + std::string(name) + " " + why;
    return false;
  };
  // These are copies: "c:/echo/e01001" becomes "C:\ECHO\E01001" here and reaches the run only
  // through the write-back below.
  const std::string crc = dos::ascii_upper(value(a, "crc"));
  std::string dir = dos::ascii_upper(value(a, "dir"));
  for (char& c : dir)
    if (c == '/') c = '\\';
  // The test matters because operator[] would insert a missing key, and the option would then
  // count as given with an empty text.
  if (a.option("dir")) a.options["dir"].text = dir;
  if (a.option("crc")) a.options["crc"].text = crc;
  if (std::string why = a.option("dir") ? dir_refusal(dir) : ""; !why.empty()) {
    error = why;
    return false;
  }
  // For --day, all_digits stands before std::stol so that an absent or non-numeric value never
  // reaches the conversion, which would throw.
  return check("hub", netmail::is_node_address(value(a, "hub")), "must be NNN/NNN") &&
         check("crc", crc.size() == 8 && all_hex(crc), "must be eight hex digits") &&
         check("bag",
               value(a, "bag").empty() ||
                   (all_digits(value(a, "bag")) && value(a, "bag").size() <= 2),
               "must be at most two digits") &&
         check("day",
               all_digits(value(a, "day")) && std::stol(value(a, "day", "0")) <= get_echo_day(),
               "must be an echo day, not after today") &&
         check("access",
               !value(a, "access").empty() && value(a, "access").size() <= 2 &&
                   value(a, "access").find(' ') == std::string::npos,
               "must be one or two characters");
}

// Runs in three stages: build the echo's values and refuse what cannot stand, change the tables
// and queue the requests as one change, then make the directory and bag file. An update removes
// the old entries and adds the new ones within that one change.
int add_echo_command(const BatchArgs& a, std::FILE* out, std::FILE* err) {
  const Settings& s = settings();
  const EchoTablePaths at = echo_table_paths();
  const std::string ref = a.operands[0];
  // Empty when the echo is not on the system. From here on, `now` is what tells an update from an
  // add.
  const std::optional<NewEcho> now = current_echo(at, ref);
  if (now && !a.option("update")) {
    print_error(err, a.command + ": " + ref + " is already on the system: --update changes it");
    return batch_status::SomeFailed;
  }
  // An option not given takes the echo's own value on an update, else the add's default.
  auto from = [&](std::string_view name, const std::string& own, const std::string& fresh) {
    // Both fallbacks are evaluated before the call, which is why each use below tests `now` before
    // reading a field of it.
    return value(a, name, now ? own : fresh);
  };
  NewEcho e;
  e.ref = ref;
  e.crc = from("crc", now ? now->crc : "", "");
  // A CRC is what marks an echo as sponsored here; the hub is then left empty and --hub has no
  // effect.
  e.sponsored = !e.crc.empty();
  e.hub = e.sponsored ? std::string() : from("hub", now ? now->hub : "", s.Hub);
  const std::string default_dir =
      default_echo_dir(dos::trim_right(s.EchoRootDir), ref, s.DnStyle, "");
  e.dir = from("dir", now ? now->dir : "", default_dir);
  e.bag = from("bag", now ? now->bag : "", s.defEchoBag);
  e.mdir_txt = from("desc", now ? now->mdir_txt : "", "");
  e.dist_txt = from("dist", now ? now->dist_txt : "", dos::ascii_upper(e.mdir_txt));
  e.password = from("password", now ? now->password : "", "");
  e.acc_lvl = from("access", now ? now->acc_lvl : "", s.DefAccLvl);
  e.to_mmr = a.choice("mmr", 0) == 1;
  // For a new echo described as "My Echo" without --dist, the text was upper-cased above and
  // becomes "MY_ECHO" here. A --dist given with blanks is changed the same way.
  for (char& c : e.dist_txt)
    if (c == ' ') c = '_';
  if (!e.sponsored && e.hub == s.myNetNode.substr(0, 7)) {
    print_error(err, a.command + ": the echo is sponsored here (--hub is this board): give --crc");
    return batch_status::Usage;
  }
  if (!e.sponsored && !netmail::is_node_address(e.hub)) {
    print_error(err, a.command + ": no hub: give --hub=NNN/NNN (or set the default hub)");
    return batch_status::Usage;
  }
  if (e.sponsored && e.dir == "SKIP") {
    print_error(err, a.command + ": an echo sponsored here cannot SKIP");
    return batch_status::Usage;
  }
  // Checked again because the default directory and the echo's own one did not pass through
  // finish_add_echo. An empty directory gets its own, plainer message.
  if (std::string why = dir_refusal(e.dir); !why.empty() || e.dir.empty()) {
    print_error(err, a.command + ": " + (e.dir.empty() ? "give --dir" : why));
    return batch_status::Usage;
  }
  if (e.dir != "SKIP" && (e.mdir_txt.empty() || e.dist_txt.empty() || e.acc_lvl.empty())) {
    print_error(err, a.command + ": give --desc (and --dist, --access when not the defaults)");
    return batch_status::Usage;
  }
  // Today, unless a bag file of the echo says otherwise (or --day says).
  int day = get_echo_day();
  if (auto four = bag_file_day(s.MailDrive, ref)) day = day_from_bag(*four, day);
  // Set last so that --day wins over the bag file. finish_add_echo has limited it to digits and to
  // a day not after today, so the conversion fits an int.
  if (a.option("day")) day = std::stoi(value(a, "day"));
  // True only for an update that keeps its hub. No GQ or GM request is then queued, and the
  // removal is told which hub stays in use.
  const bool same_hub = now && !e.sponsored && !now->sponsored && now->hub == e.hub;

  // --new-hub counts only for a hub not yet in the tables, where outbound is the default; a known
  // hub keeps the direction it has.
  HubPlace place = e.sponsored ? HubPlace::Windows : hub_place(at, e.hub);
  const bool outbound =
      place == HubPlace::New ? a.choice("new-hub", 1) == 1 : place != HubPlace::Inbound;
  // All refusals, those of the removal included, are gathered before the first change, so an
  // update is not stopped halfway by a reason that could be known beforehand.
  std::vector<std::string> why = add_refusals(at, e, place, outbound);
  if (now)
    for (std::string& w : removal_refusals(at, ref, same_hub ? e.hub : std::string()))
      why.push_back(std::move(w));
  if (refused(err, a, why)) return batch_status::SomeFailed;

  const Progress quiet = [](std::string_view) {};
  // Declared outside the lambda because the closing message needs the names after the change is
  // done.
  std::vector<std::string> tables;
  int status = with_dry_run(a, out, [&] {
    dos::ChangeSet change;
    netmail::GmgqBatch batch;
    const netmail::BatchEnv env = batch_env();
    if (now) {
      EchoRemoval r = remove_echo_entries(at, ref, quiet, same_hub ? e.hub : std::string());
      if (!r.ok()) return unchanged(err, a, r.error);
      // An echo moving from hub 100/200 to 300/400 queues a GQ request to 100/200 here and a GM
      // request to 300/400 below.
      if (r.hub && !same_hub) {
        if (netmail::SendResult q =
                batch.add_request(env, gmgq_path(), *r.hub, netmail::gq_request(ref));
            !q.ok())
          return unchanged(err, a, q.error);
      }
      // The removal may have altered the hub's own lines, so the place found earlier can be out of
      // date. `outbound` is not worked out again and keeps the direction found before the removal.
      if (!e.sponsored && place != HubPlace::Windows) place = hub_place(at, e.hub);
    }
    TablesOutcome o = add_echo_entries(at, e, place, outbound, quiet);
    if (!o.ok()) return unchanged(err, a, o.error);
    tables = o.updated;
    if (!e.sponsored && !same_hub) {
      if (netmail::SendResult q = batch.add_request(env, gmgq_path(), e.hub,
                                                    netmail::gm_request(ref, std::to_string(day)));
          !q.ok())
        return unchanged(err, a, q.error);
    }
    // Must come last: each failure above returns before the commit.
    return completed(change, err, a);
  });
  if (status != batch_status::Done) return status;
  if (e.dir != "SKIP") {
    const std::string bag = std::string(1, s.MailDrive.empty() ? '?' : s.MailDrive[0]) +
                            ":\\mailin\\" + bag_file_name(day, ref);
    if (a.dry_run) {
      // The directory and the empty bag file come after the tables: told, not made.
      if (!dos::is_directory(e.dir))
        std::fprintf(out, "%s: %s would be made\n", a.command.c_str(), e.dir.c_str());
      // The header lines of a diff for a new file, without a hunk because the bag file is empty.
      if (!dos::exists(bag)) std::fprintf(out, "--- /dev/null\n+++ %s\n", bag.c_str());
      return status;
    }
    // The tables stand: what cannot be made now is told, and the run ends as failed.
    for (const std::string& m : make_echo_dirs(e.dir)) {
      print_error(err, a.command + ": " + m);
      status = batch_status::SomeFailed;
    }
    // Closing a writer that was given no lines makes the empty file. The test for an existing one
    // comes first so that a bag file already holding mail is not overwritten.
    if (!dos::exists(bag) && !dos::TextWriter(bag).close()) {
      const std::string unmapped = dos::unmapped_drive(bag);
      print_error(err, a.command + ": cannot write the bag file " + bag + ": " +
                           (unmapped.empty() ? std::strerror(errno) : unmapped));
      status = batch_status::SomeFailed;
    }
  }
  if (a.dry_run) return status;
  // Printed even when a directory or the bag file failed, since the tables were changed all the
  // same; the status carries the failure. The joined texts are temporaries that live until the
  // call ends, so their c_str() may be passed directly.
  if (!a.quiet)
    std::fprintf(out, "%s: %s %s (%s)%s\n", a.command.c_str(), ref.c_str(),
                 now ? "updated" : "added", joined(tables).c_str(),
                 e.sponsored || same_hub ? "" : (", GM request to " + e.hub).c_str());
  return status;
}

// Writes the upper-cased reference back, so the run looks up and prints the same form that
// add-echo stores.
bool finish_delete_echo(BatchArgs& a, std::string& error) {
  a.operands[0] = dos::ascii_upper(a.operands[0]);
  if (is_echo_ref(a.operands[0])) return true;
  error = "the echo reference must be E##/###";
  return false;
}

// The tables and the GQ request go first, as one change. The directory is dealt with only after
// that has succeeded, so a failed commit never costs the echo its files.
int delete_echo_command(const BatchArgs& a, std::FILE* out, std::FILE* err) {
  const EchoTablePaths at = echo_table_paths();
  const std::string ref = a.operands[0];
  if (!current_echo(at, ref)) {
    print_error(err, a.command + ": " + ref + " is not on the system");
    return batch_status::SomeFailed;
  }
  if (refused(err, a, removal_refusals(at, ref))) return batch_status::SomeFailed;
  // Kept outside the lambda: its table names, hub and directory are used after the change.
  EchoRemoval r;
  int status = with_dry_run(a, out, [&] {
    dos::ChangeSet change;
    r = remove_echo_entries(at, ref, [](std::string_view) {});
    if (!r.ok()) return unchanged(err, a, r.error);
    // Without a hub in the removal's result there is nobody to tell, and no request is queued.
    if (r.hub) {
      netmail::GmgqBatch batch;
      if (netmail::SendResult q =
              batch.add_request(batch_env(), gmgq_path(), *r.hub, netmail::gq_request(ref));
          !q.ok())
        return unchanged(err, a, q.error);
    }
    return completed(change, err, a);
  });
  if (status != batch_status::Done) return status;
  if (!a.quiet && !a.dry_run)
    std::fprintf(out, "%s: %s removed (%s)%s\n", a.command.c_str(), ref.c_str(),
                 joined(r.updated).c_str(), r.hub ? (", GQ request to " + *r.hub).c_str() : "");
  const std::string dir = r.dir.value_or("");
  // Only a directory with a drive letter is considered for deletion; an echo stored as SKIP or
  // without a directory ends here as done.
  if (!a.option("delete-dir") || dir.size() < 2 || dir[1] != ':' || dos::iequal(dir, "SKIP"))
    return batch_status::Done;
  const HostPaths& h = host_paths();
  // Collects everything that may still need the directory: message areas, file areas and the
  // host's own paths. In a dry run only the first matching message area is taken out, so a second
  // area sharing the directory still keeps it.
  std::vector<DirUser> users = area_dir_users(at.gtmdir, "message area");
  // A dry run left GTMDIR.BBS as it was: the echo's own line, which the run takes out, does
  // not keep its directory.
  if (a.dry_run && std::find(r.updated.begin(), r.updated.end(), "GTMDIR") != r.updated.end())
    if (auto own = std::find_if(users.begin(), users.end(),
                                [&](const DirUser& u) { return dos::iequal(u.dir, dir); });
        own != users.end())
      users.erase(own);
  for (DirUser& u : area_dir_users(host_file("gtdir.bbs"), "file area")) users.push_back(u);
  for (const std::string& d : {h.GTPath, h.CbsBbs, h.DDbase}) users.push_back({d, "the host"});
  // Here the echo is already out of the tables (except in a dry run), so a refusal keeps the
  // directory but does not undo the removal. Standing before the dry-run branch, it makes a dry
  // run report the same refusal.
  if (std::string why = dir_delete_refusal(dir, users); !why.empty()) {
    print_error(err, a.command + ": the directory stays: " + why);
    return batch_status::SomeFailed;
  }
  if (a.dry_run) {
    std::fprintf(out, "%s: %s would be deleted\n", a.command.c_str(), dir.c_str());
    return batch_status::Done;
  }
  std::string error;
  if (!remove_echo_dir(dir, error)) {
    print_error(err, a.command + ": unable to delete the echo's directory: " + error);
    return batch_status::SomeFailed;
  }
  if (!a.quiet) std::fprintf(out, "%s: %s deleted\n", a.command.c_str(), dir.c_str());
  return batch_status::Done;
}

}  // namespace orv
