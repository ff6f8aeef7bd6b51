// The all-files list in batch.
#include "app/allfiles_command.h"

#include "app/batch.h"
#include "app/batch_report.h"
#include "dos/cp437.h"
#include "dos/number.h"
#include "files/all_files_list.h"

namespace orv {

namespace {

// Shared by the check in finish_allfiles and the read in new_days_of, so both apply the same
// bounds.
constexpr dos::NumberRule kNewDays{1, 9999, dos::Beyond::Clamp, false};

// Ignores whether the read succeeded, so it relies on finish_allfiles having refused bad text
// before the command runs.
int new_days_of(const BatchArgs& a) {
  const BatchOptionValue* v = a.option("new-days");
  return v ? static_cast<int>(dos::read_number(v->text, kNewDays).value) : kDefaultNewDays;
}

}  // namespace

bool finish_allfiles(BatchArgs& a, std::string& error) {
  if (const BatchOptionValue* v = a.option("new-days")) {
    const dos::NumberRead n = dos::read_number(v->text, kNewDays);
    // The end test refuses trailing text: "30x" begins with a number, but reading stops at 2 of 3
    // characters.
    if (!n.ok() || n.end != v->text.size()) {
      error = "--new-days needs a whole number of days from 1 to 9999, not '" + v->text + "'";
      return false;
    }
  }
  // "--html=" passes the parser as a given value, so the empty text has to be caught here.
  if (const BatchOptionValue* v = a.option("html"); v && v->text.empty()) {
    error = "--html needs the directory of the pages";
    return false;
  }
  return true;
}

int allfiles_command(const BatchArgs& a, std::FILE* out, std::FILE* err) {
  dos::Result<AllFilesSource, std::string> source = read_all_files_areas();
  if (!source) {
    print_error(err, a.command + ": " + source.error());
    return batch_status::SomeFailed;
  }
  // A problem with one area doesn't stop the run; it is kept in the status while the list is still
  // written.
  int status = batch_status::Done;
  for (const std::string& p : source->problems) {
    print_error(err, a.command + ": " + p + "; its area is listed without files");
    status = batch_status::SomeFailed;
  }
  const AllFilesOptions opt = all_files_options(new_days_of(a));
  const BatchOptionValue* html = a.option("html");
  // The pages are UTF-8 already; the diff shows every change in code page 437 made
  // readable, so they go through it in that form and come out as they are.
  std::function<std::string(const std::string&)> readable;
  // Without --html this stays empty, and with_dry_run diffs the list's bytes unconverted.
  if (html) readable = [](const std::string& utf8) { return dos::utf8_to_cp437(utf8); };
  const int work = with_dry_run(
      a, out,
      [&] {
        dos::Result<AllFilesWritten, std::string> w =
            html ? write_all_files_html(*source, opt, html->text)
                 : write_all_files_list(*source, opt);
        if (!w) {
          print_error(err, a.command + ": nothing was written: " + w.error());
          return batch_status::SomeFailed;
        }
        // Unchanged output gets no line, and on a dry run the diff stands in for it.
        if (w->changed && !a.quiet && !a.dry_run)
          std::fprintf(out, "%s: %d areas, %d files\n",
                       dos::cp437_to_utf8(w->files.front()).c_str(), w->areas, w->entries);
        return batch_status::Done;
      },
      readable);
  // A failed write decides the status; otherwise an earlier area problem still makes it 1, even
  // though the files were written.
  return work != batch_status::Done ? work : status;
}

}  // namespace orv
