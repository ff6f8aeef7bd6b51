// The batch commands over the same code as the menu commands.
#include "app/batch.h"

#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <optional>

#include "app/batch_report.h"
#include "areas/area_list.h"
#include "dos/ascii.h"
#include "dos/board_lock.h"
#include "dos/cp437.h"
#include "dos/number.h"
#include "dos/path.h"
#include "dos/replace.h"
#include "dos/signals.h"
#include "dos/textfile.h"
#include "files/colourise.h"
#include "files/validate.h"
#include "genrl/config.h"
#include "main/exit.h"
#include "main/glob.h"
#include "main/gtcnf.h"
#include "main/paths.h"
#include "main/settings.h"
#include "main/text_diff.h"
#include "net/gconsol.h"
#include "net/gconsol_commands.h"
#include "net/gmgq.h"
#include "net/netmail.h"

namespace orv {
namespace {

BatchOutput output_for(const BatchArgs& a, std::FILE* out, std::FILE* err) {
  BatchOutput o;
  o.out = out;
  o.err = err;
  o.quiet = a.quiet;
  o.dry_run = a.dry_run;
  o.progress_bar = ::isatty(::fileno(err)) == 1;
  return o;
}

}  // namespace

std::optional<std::vector<size_t>> chosen_areas(const AreaTable& t,
                                                const std::vector<std::string>& operands,
                                                std::string_view what, std::string_view list,
                                                std::FILE* err, int& status) {
  std::vector<bool> chosen(t.size(), false);
  for (const std::string& op : operands) {
    std::string_view word = dos::trim(op);
    if (dos::iequal(word, "ALL")) {
      chosen.assign(t.size(), true);
      continue;
    }
    // An area by its number in the list: digits alone, from 1.
    const dos::NumberRule kPlace{1, static_cast<int64_t>(t.size()), dos::Beyond::Clamp, false};
    const dos::NumberRead n = dos::read_number(word, kPlace);
    if (n.digits == word.size() && !word.empty()) {
      if (n.in_bounds) {
        chosen[static_cast<size_t>(n.value - 1)] = true;
        continue;
      }
    } else {
      // The directory as the list gives it, or any path that leads to the same place.
      std::optional<std::string> where = dos::resolve(word);
      bool found = false;
      for (size_t i = 0; i < t.size(); ++i) {
        std::string_view dir = dos::trim(t.dirs[i]);
        if (dos::iequal(dir, word) || (where && dos::resolve(dir) == where)) {
          chosen[i] = true;
          found = true;
        }
      }
      if (found) continue;
    }
    print_error(err, "no " + std::string(what) + " " + op + " in " + std::string(list) +
                         ": give ALL, a number from 1 to " + std::to_string(t.size()) +
                         " or an area's directory");
    status = batch_status::Usage;
    return std::nullopt;
  }
  std::vector<size_t> out;
  for (size_t i = 0; i < chosen.size(); ++i)
    if (chosen[i]) out.push_back(i);
  return out;
}

int with_dry_run(const BatchArgs& a, std::FILE* out, const std::function<int()>& work,
                 const std::function<std::string(const std::string&)>& readable) {
  if (!a.dry_run) return work();
  std::vector<dos::PendingChange> changes;
  int status = 0;
  {
    dos::ReplacePreview preview;
    status = work();
    changes = preview.differing();
  }
  if (readable)
    for (dos::PendingChange& c : changes) {
      if (c.before) c.before = readable(*c.before);
      c.after = readable(c.after);
    }
  std::string diff = dos::cp437_to_utf8(diff_of_changes(changes));
  std::fputs(diff.c_str(), out);
  std::fflush(out);
  return status;
}

std::string host_table_not_found(std::string_view name) {
  const HostPaths& h = host_paths();
  std::string where = dos::full_path(h.GTPath);
  if (!h.CbsBbs.empty() && !dos::iequal(h.CbsBbs, h.GTPath))
    where += " or " + dos::full_path(h.CbsBbs);
  return std::string(name) + " cannot be found in " + dos::cp437_to_utf8(where);
}

namespace {

using AreaRun =
    std::function<void(const std::string& dir, const std::string& name, CommandReport& report)>;

int area_command(const BatchArgs& a, std::FILE* out, std::FILE* err, const AreaRun& run) {
  std::optional<AreaTable> t = read_area_list(host_file("gtdir.bbs"), false, false);
  if (!t) {
    print_error(err, a.command + ": " + host_table_not_found("GTDIR.BBS"));
    return batch_status::SomeFailed;
  }
  // As on the screen: a list without areas is told, not passed over as work done.
  if (t->size() == 0) {
    print_error(err, a.command + ": GTDIR.BBS holds no areas");
    return batch_status::SomeFailed;
  }
  int status = batch_status::Done;
  std::optional<std::vector<size_t>> areas =
      chosen_areas(*t, a.operands, "file area", "GTDIR.BBS", err, status);
  if (!areas) return status;
  return with_dry_run(a, out, [&] {
    BatchReport report(output_for(a, out, err), a.command, areas->size());
    for (size_t i : *areas) run(t->dirs[i], t->names[i], report);
    return report.any_failed() ? batch_status::SomeFailed : batch_status::Done;
  });
}

}  // namespace

int validate_command(const BatchArgs& a, std::FILE* out, std::FILE* err) {
  ValidateChoice choice;
  choice.vSort = a.vSort;
  choice.NewFiles = a.NewFiles;
  choice.remove_missing = a.option("remove-missing") != nullptr;
  return area_command(a, out, err,
                      [&](const std::string& dir, const std::string& name, CommandReport& r) {
                        validate_one(dir, name, choice, r);
                      });
}

int colourise_command(const BatchArgs& a, std::FILE* out, std::FILE* err) {
  const ColourSet colours = colour_set_from_settings();
  return area_command(a, out, err,
                      [&](const std::string& dir, const std::string& name, CommandReport& r) {
                        colourise_one(dir, name, colours, r);
                      });
}

int tidy_command(const BatchArgs& a, std::FILE* out, std::FILE* err) {
  return with_dry_run(
      a, out,
      [&] {
        BatchReport report(output_for(a, out, err), a.command, 1);
        tidy_gconsol_with(report);
        return report.any_failed() ? batch_status::SomeFailed : batch_status::Done;
      },
      // The records are shown in the text form Edit GCONSOL gives them.
      [](const std::string& bytes) { return gconsol_edit_text(parse_gconsol(bytes)); });
}

int send_requests_command(const BatchArgs& a, std::FILE* out, std::FILE* err) {
  const std::string path = gmgq_path();
  netmail::NetmailHost host{host_paths().GTPath, host_paths().CbsBbs, Version, {}};
  netmail::BatchEnv env{netmail::plain_sender(host), Version, settings().IssueGL == "Y"};
  std::optional<netmail::MsgSource> seen;
  if (a.dry_run) {
    // The message is made and checked as for sending, then held back: the batch stays
    // where it is. A message that could not be written is the dry run's failure.
    env.send = [&seen, &host](const netmail::MsgSource& s) {
      if (netmail::SendResult r = netmail::check_netmail(host, s); !r.ok()) return r;
      seen = s;
      netmail::SendResult held;
      held.error = "held back by the dry run";
      return held;
    };
  }
  netmail::SendResult r = netmail::send_gmgq(env, path);
  if (seen) {
    std::string text;
    for (const std::string& line : seen->text) dos::append_text_line(text, line);
    std::string name = "netmail to " + seen->to_name + " " + seen->address + ": " + seen->subject;
    std::fputs(dos::cp437_to_utf8(unified_diff(name, std::nullopt, text)).c_str(), out);
    std::fflush(out);
    return batch_status::Done;
  }
  if (!r.ok()) {
    print_error(err, a.command + ": " + r.error);
    return batch_status::SomeFailed;
  }
  if (r.sent && !a.quiet)
    std::fprintf(out, "%s: sent as message %u (%s)\n", dos::cp437_to_utf8(path).c_str(),
                 static_cast<unsigned>(r.number), dos::cp437_to_utf8(r.text_file).c_str());
  return batch_status::Done;
}

int run_batch_command(const BatchArgs& a, std::FILE* out, std::FILE* err) {
  const BatchCommand* cmd = find_batch_command(batch_commands(), a.command);
  if (!cmd) {
    print_error(err, "unknown command " + a.command);
    return batch_status::Usage;
  }
  // One ORV at a time changes a board: a command that writes holds the lock from before it
  // reads the tables it rewrites; a dry run and a command that only reads change nothing.
  std::optional<dos::BoardChange> change;
  if (changes_board(*cmd, a)) {
    // The wait shows on standard error, before the refusal that may follow it.
    dos::board_lock_config().waiting = [err, command = a.command] {
      print_error(err,
                  command + ": the board is in use by another Orvane: waiting for it to finish");
    };
    change.emplace();
    if (!*change) {
      print_error(err, a.command + ": " + change->error());
      return batch_status::SomeFailed;
    }
  }
  int status = cmd->run(a, out, err);
  // What was printed is the result (a dry run's diff, the list of copies): output that
  // could not be written is a failure, not success.
  if (std::fflush(out) != 0 || std::ferror(out)) {
    print_error(err, a.command + ": the output cannot be written: " + std::strerror(errno));
    if (status == batch_status::Done) status = batch_status::SomeFailed;
  }
  return status;
}

int run_batch(const std::vector<std::string>& args) {
  std::string error;
  std::optional<BatchArgs> a = parse_batch_args(args, error);
  if (!a) {
    print_error(stderr, error);
    // A word that is no command may be a mistyped switch: the switches' syntax, then the hint.
    if (usage_shows_switches(args))
      std::fprintf(stderr, "\n%s\n\n%s\n", error_text(exit_code::Syntax).c_str(), kUsageHint);
    else
      std::fprintf(stderr, "%s\n", kUsageHint);
    return batch_status::Usage;
  }
  if (a->help) {
    std::fputs(batch_usage().c_str(), stdout);
    return batch_status::Done;
  }
  if (a->version) {
    std::printf("Orvane %s\n", dos::cp437_to_utf8(Version).c_str());
    return batch_status::Done;
  }
  // Start-up failures (4, 5) are told on standard error; there is no screen to give back.
  set_exit_printer([](const std::string& text) { print_error_lines(stderr, text); });
  // An ending signal (SIGTERM from cron or a shutdown) removes the temporary files being
  // written, as it does under the screen, instead of leaving them beside the host's files.
  dos::catch_ending_signals();
  if (const std::string recovered = init_host_locations(); !recovered.empty())
    print_error(stderr, recovered);
  if (!read_settings(config_file())) {
    // Start values in place of settings that are there would rewrite host files wrongly
    // (FILES.CBS in other colours): only a missing file means them. A command that needs
    // no settings (restore, which may be what puts a good ORV.CNF back) still runs.
    const BatchCommand* cmd = find_batch_command(batch_commands(), a->command);
    if (const std::string why = settings_read_problem(); why.empty()) {
      print_error(stderr, "no settings file " + config_file() + ": the start values are used");
    } else if (cmd && !cmd->needs_settings) {
      print_error(stderr, config_file() + " cannot be read: " + why);
    } else {
      print_error(stderr, config_file() + " cannot be read: " + why + "; nothing was done");
      return batch_status::SomeFailed;
    }
  }
  getPaths();
  return run_batch_command(*a, stdout, stderr);
}

}  // namespace orv
