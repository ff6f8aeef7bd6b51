// Files/Validate on the screen.
#include "files/validate.h"

#include <cstdio>
#include <limits>

#include "areas/result_summary.h"
#include "areas/screen_report.h"
#include "areas/sel_file_area.h"
#include "dos/ascii.h"
#include "dos/clock.h"
#include "dos/number.h"
#include "dos/path.h"
#include "files/listing_sort.h"
#include "files/preview_changes.h"
#include "files/validate_area.h"
#include "help/categories.h"
#include "kit/input.h"
#include "kit/menu.h"
#include "kit/session.h"
#include "main/dialogs.h"
#include "main/exit.h"
#include "main/glob.h"
#include "main/settings.h"

namespace orv {

// Runs the validate command from its questions to its summary. The answers gather in one
// ValidateChoice, which the area picker's action hands to validate_one for each area; that scans
// the directory, has the listing rewritten and files an ItemResult in the shared report. A sort
// value of -1 means the command was left, and validate checks it before going on.
int sort_menu() {
  kit::Menu menu = kit::vertical_menu(
      {3, 30, 8, 48, kit::Border::Double, 0x17, 0x1f}, {0x1e, 0x1b, 0x71}, 14,
      {{.label = "Do Not Sort", .letter = 'N', .help = help::SortNone, .value = kSortNone},
       {.label = "Alpha Sort", .letter = 'A', .help = help::SortAlpha, .value = kSortAlpha},
       {.label = "U/L Date Sort", .letter = 'U', .help = help::SortUlDate, .value = kSortUlDate},
       {.label = "File Date Sort",
        .letter = 'F',
        .help = help::SortFileDate,
        .value = kSortFileDate}},
      add_shadow);
  kit::MenuResult r = kit::run_menu(menu);
  if (r.end == kit::MenuEnd::Failure) error_exit(exit_code::Kit);
  // Leaving the menu needs a value of its own, since 0 is the valid choice "Do Not Sort".
  return r.end == kit::MenuEnd::Chosen ? r.value : -1;
}

char placement_question() {
  kit::Window w = kit::Window::open({2, 10, 6, 50, kit::Border::Single, 0x3f, 0x3f}, add_shadow);
  if (!w) error_exit(exit_code::Kit);
  // The text is split after \x1b because the "A" that follows would be read as another hex digit
  // of the escape.
  w.puts(
      " Add new files to First section,\n Last section or at the End (F/L/E)? \x1b"
      "A>E\x08");
  const char answer = read_answer(w, "FfLlEe", 'E');
  w.close();
  kit::Session::current().refresh();
  return answer;
}

std::string validate_summary(const AreaValidated& r) {
  const ValidateCounts& c = r.counts;
  // The matched count is given even when 0, the others only when they are not: 12 matched and 1
  // offline give "12 matched, 1 offline". Entries counted as back are among the matched too.
  std::string s = std::to_string(c.matched) + " matched";
  if (c.added) s += ", " + std::to_string(c.added) + " new";
  if (c.offline) s += ", " + std::to_string(c.offline) + " offline";
  if (c.removed) s += ", " + std::to_string(c.removed) + " removed";
  if (c.returned) s += ", " + std::to_string(c.returned) + " back";
  if (c.resized) s += ", " + std::to_string(c.resized) + " resized";
  if (r.skipped + r.twins) s += ", " + std::to_string(r.skipped + r.twins) + " passed over";
  if (r.no_files) s += ", no files";
  return s;
}

// Each way out passes through report.end, so every begin is closed and failed areas are reported
// as well. Errors are put into the item, not returned separately.
ItemResult validate_one(const std::string& dir, const std::string& name,
                        const ValidateChoice& choice, CommandReport& report) {
  ValidateOptions opt;
  opt.run_time = dos::local_now();
  opt.placement = choice.NewFiles;
  opt.vSort = choice.vSort;
  opt.remove_missing = choice.remove_missing;
  opt.diz = dos::iequal(dos::trim(settings().DizDesc), "Y");
  FbbsWriteOptions wo;
  constexpr dos::NumberRule kColumnSetting{std::numeric_limits<int>::min(),
                                           std::numeric_limits<int>::max()};
  wo.start_col = static_cast<int>(dos::read_number(settings().CSC, kColumnSetting).value);
  wo.version = Version;

  ItemResult item;
  item.name = name;
  item.dir = dir;
  // The trimmed path is used for all file access, while item.dir keeps the text as it was given.
  std::string target(dos::trim(dir));
  item.file = dos::join(target, "FILES.BBS");
  auto note = [&](std::string text) {
    report.note(text);
    item.notes.push_back(plain_text(text));
  };
  report.begin("[ Validating ]", name, dir);
  DirTable table = scan_area(target);
  if (!table.dir_found) {
    item.status = ItemResult::Status::Failed;
    item.error = "Directory " + target + " not found";
    if (std::string why = dos::unmapped_drive(target); !why.empty()) item.error += ": " + why;
    report.end(item);
    return item;
  }
  // An empty area is not an error: validation goes on, so that entries whose files are gone are
  // still marked offline or removed.
  if (table.rows.empty()) note("\n No Files Found in this area ...\a");
  char buf[96];
  if (table.skipped > 0) {
    std::snprintf(buf, sizeof buf, "\n %d name%s passed over (not DOS 8.3 names)", table.skipped,
                  table.skipped == 1 ? "" : "s");
    note(buf);
  }
  if (table.twins > 0) {
    std::snprintf(buf, sizeof buf, "\n %d name%s passed over (same name in another case)",
                  table.twins, table.twins == 1 ? "" : "s");
    note(buf);
  }
  // The table is moved away here, so the notes that read its counts have to come before. The
  // result carries its own copy of the skipped and twin counts for the summary.
  AreaResult r = validate_scanned_area(target, std::move(table), opt, wo);
  if (r) {
    item.changed = r->changed;
    item.summary = validate_summary(*r);
  } else {
    item.status = ItemResult::Status::Failed;
    item.error = "FILES.BBS of " + name + " was left as it was:\n " + r.error().text;
  }
  report.end(item);
  return item;
}

// Returns 0 even when the area failed; the failure is told only through the report.
int do_validate(const std::string& dir, const std::string& name, const ValidateChoice& choice) {
  ScreenReport report;
  validate_one(dir, name, choice, report);
  return 0;
}

ValidateChoice validate_questions() {
  ValidateChoice c;
  c.vSort = sort_menu();
  // The test for > 0 keeps the question away from "Do Not Sort" and from -1. Upload date with Y
  // becomes 2 | 0x80 = 0x82; any other answer, Esc included, leaves the order ascending.
  if (c.vSort > 0 && ask("\n Sort into Descending order") == 'Y') c.vSort |= kSortDescending;
  if (c.vSort == -1) return c;
  // Esc here gives 0 and does not leave the command: the areas are validated without adding new
  // files, except where a listing has no entries, which is treated as 'E'.
  c.NewFiles = placement_question();
  return c;
}

std::vector<ItemResult> validate_areas(const ValidateChoice& choice, bool preview) {
  ScreenReport report;
  // One report serves all picks, and both the action and the preview wrapper refer to it, so it is
  // declared before the picker runs and read after it returns.
  sel_file_area(
      [&](const std::string& dir, const std::string& name) {
        validate_one(dir, name, choice, report);
        return 0;
      },
      kAreaAll, preview_wrap(preview, report));
  return report.results();
}

void validate() {
  ValidateChoice choice = validate_questions();
  if (choice.vSort == -1) return;
  const std::optional<bool> preview = preview_question();
  // No value means Esc, which leaves the command before any area is touched; N is a value and goes
  // on without a preview.
  if (!preview) return;
  show_summary("[ Validated ]", validate_areas(choice, *preview));
}

}  // namespace orv
