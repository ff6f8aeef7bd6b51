// purge-messages and renumber-messages: DELREN's Delete and Renumber over the message areas
// of GTMDIR.BBS (all of them, or those named), with the values as options and their
// defaults from ORV.CNF, for nightly upkeep from cron.
#include <cstdlib>
#include <functional>
#include <optional>

#include "app/batch.h"
#include "app/batch_report.h"
#include "areas/area_list.h"
#include "dos/ascii.h"
#include "dos/cp437.h"
#include "dos/path.h"
#include "dos/spawn.h"
#include "main/paths.h"
#include "main/settings.h"
#include "msg/delren.h"

namespace orv {
namespace {

// The forms' number fields (keep, age, start) hold five digits.
constexpr size_t kFormDigits = 5;

// A value for one of the forms' number fields: one number of at most their five digits.
bool form_number(std::string_view text) {
  return whole_number(text) && dos::trim(text).size() <= kFormDigits;
}

// The value of a number option (its finish checked it), else the setting; empty (with the
// reason in `error`) when the setting is not one number, which DELREN would take for another
// ("1 0" is 1, "" is 0).
std::string number_value(const BatchArgs& a, std::string_view option, const std::string& setting,
                         std::string_view key, std::string& error) {
  if (const BatchOptionValue* v = a.option(option)) return std::string(dos::trim(v->text));
  if (whole_number(setting)) return setting;
  error = "the " + std::string(key) + " setting of ORV.CNF (\"" + setting +
          "\") is no number: set it in Configure, Message Base, or give --" + std::string(option);
  return {};
}

// The command line as it is started: the program as the child-program search finds it
// (`found`, its Linux path, shown in DOS form), then the arguments.
std::string line_of(const std::vector<std::string>& argv, const std::string& found) {
  std::string line = dos::dos_view(found);
  for (size_t i = 1; i < argv.size(); ++i) line += " " + argv[i];
  return dos::cp437_to_utf8(line);
}

// Runs (or on a dry run prints) the command of each chosen message area, in GTMDIR.BBS
// order. A start that fails stops the run: the next areas would fail the same way.
int per_message_area(const BatchArgs& a, std::FILE* out, std::FILE* err,
                     const std::function<std::vector<std::string>(const std::string&)>& command) {
  std::optional<AreaTable> t = read_area_list(host_file("gtmdir.bbs"), false, true);
  if (!t) {
    print_error(err, a.command + ": " + host_table_not_found("GTMDIR.BBS"));
    return batch_status::SomeFailed;
  }
  if (t->size() == 0) {
    print_error(err, a.command + ": GTMDIR.BBS holds no areas");
    return batch_status::SomeFailed;
  }
  int status = batch_status::Done;
  const std::vector<std::string> all = {"ALL"};
  std::optional<std::vector<size_t>> areas = chosen_areas(
      *t, a.operands.empty() ? all : a.operands, "message area", "GTMDIR.BBS", err, status);
  if (!areas) return status;
  const bool show_output = std::getenv("ORVSHDOS") != nullptr;
  for (size_t i : *areas) {
    const std::string dir(dos::trim(t->dirs[i]));
    const std::vector<std::string> argv = command(dir);
    // A dry run finds the program as the run does, and tells what the run would tell when
    // it is not found.
    const std::optional<std::string> found = dos::find_program(argv[0]);
    dos::SpawnResult r;
    if (!found) {
      r.status = dos::SpawnResult::Status::NotFound;
    } else if (a.dry_run) {
      std::fprintf(out, "%s\n", line_of(argv, *found).c_str());
      continue;
    } else {
      std::fflush(out);
      r = run_delren(argv, host_paths().GTPath, show_output);
    }
    if (std::string problem = delren_problem(r, argv[0]); !problem.empty()) {
      print_error(err, a.command + ": " + dos::cp437_to_utf8(dir) + ": " + problem);
      status = batch_status::SomeFailed;
      if (r.status != dos::SpawnResult::Status::Ran) {
        print_error(err, a.command + ": the areas after it were left as they were");
        break;
      }
      continue;
    }
    if (!a.quiet)
      std::fprintf(out, "%s: %s\n", dos::cp437_to_utf8(dir).c_str(), line_of(argv, *found).c_str());
  }
  std::fflush(out);
  return status;
}

}  // namespace

bool finish_purge_messages(BatchArgs& a, std::string& error) {
  for (const char* name : {"keep", "age"})
    if (const BatchOptionValue* v = a.option(name); v && !form_number(v->text)) {
      error =
          "--" + std::string(name) + "=" + v->text + ": give a number (digits only, at most five)";
      return false;
    }
  return true;
}

bool finish_renumber_messages(BatchArgs& a, std::string& error) {
  if (const BatchOptionValue* v = a.option("start"); v && !form_number(v->text)) {
    error = "--start=" + v->text + ": give a number (digits only, at most five)";
    return false;
  }
  return true;
}

int purge_messages_command(const BatchArgs& a, std::FILE* out, std::FILE* err) {
  const Settings& set = settings();
  std::string error;
  const std::string keep = number_value(a, "keep", set.MaxMsgs, "MMM", error);
  const std::string age = error.empty() ? number_value(a, "age", set.MaxAge, "MMA", error) : "";
  if (!error.empty()) {
    print_error(err, a.command + ": " + error);
    return batch_status::Usage;
  }
  std::string received = set.DelRx;
  if (const BatchOptionValue* v = a.option("received")) received = v->choice ? "Y" : "N";
  const std::string program = delren_program(host_paths().GTPath, "delren.exe");
  return per_message_area(a, out, err, [&](const std::string& dir) {
    return delete_command(program, dir, keep, age, received);
  });
}

int renumber_messages_command(const BatchArgs& a, std::FILE* out, std::FILE* err) {
  std::string error;
  const std::string start = number_value(a, "start", settings().MsgStart, "MMS", error);
  if (!error.empty()) {
    print_error(err, a.command + ": " + error);
    return batch_status::Usage;
  }
  const std::string program = delren_program(host_paths().GTPath, "DELREN");
  return per_message_area(
      a, out, err, [&](const std::string& dir) { return renumber_command(program, dir, start); });
}

}  // namespace orv
