// The bulletin commands of a batch run, over the bulletin files' code of Bulletins, Add and
// Manage.
#include "app/bulletin_commands.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <optional>

#include "app/batch.h"
#include "app/batch_report.h"
#include "bull/bull_files.h"
#include "bull/bull_menu.h"
#include "bull/editor_text.h"
#include "dispfile/select_path.h"
#include "dispfile/twin.h"
#include "dos/ascii.h"
#include "dos/clock.h"
#include "dos/cp437.h"
#include "dos/fileops.h"
#include "main/glob.h"
#include "main/paths.h"

namespace orv {
namespace {

// A text of the command line in code page 437: UTF-8 when it is that, else its own bytes.
std::string dos_text(std::string_view given, size_t& replaced) {
  // Zeroed first, so text that passes through as its own bytes counts no replacements.
  replaced = 0;
  return dos::is_utf8(given) ? dos::utf8_to_cp437(given, replaced) : std::string(given);
}

// The file --list names and its twin, else GTBULLET where the host keeps it; nullopt when
// no list is named and GTBULLET is in neither of the host's directories (`made_here` then
// says where a new one goes).
std::optional<BullPaths> chosen_list(const BatchArgs& a, std::optional<BullPaths>* made_here) {
  // An empty --list counts as none given and falls through to GTBULLET. A named file is returned
  // without a look at whether it exists, and `made_here` stays empty.
  if (const BatchOptionValue* v = a.option("list"); v && !v->text.empty())
    return BullPaths{v->text, new_file_path(cbs_twin(v->text))};
  const HostPaths& h = host_paths();
  std::optional<BullPaths> found = find_bulletin_list(dos::trim(h.GTPath), dos::trim(h.CbsBbs));
  // Listing passes a null `made_here`, since it needs a file that is already there; only adding
  // can use a place for a new one.
  if (!found && made_here) *made_here = bulletin_list_in(dos::trim(h.CbsBbs));
  return found;
}

// The bytes of TEXTFILE, or of standard input for none or "-".
bool read_input(const BatchArgs& a, std::string& bytes, std::string& error) {
  if (a.operands.empty() || a.operands[0] == "-") {
    char buf[65536];
    // A read of zero bytes ends the loop at the end of input and on an error alike; ferror below
    // tells the two apart.
    for (size_t n; (n = std::fread(buf, 1, sizeof buf, stdin)) > 0;) bytes.append(buf, n);
    if (std::ferror(stdin)) {
      error = "standard input cannot be read";
      return false;
    }
    return true;
  }
  if (dos::is_directory(a.operands[0]) || !dos::read_all(a.operands[0], bytes)) {
    error = a.operands[0] + " cannot be read: " + dos::file_error_text(errno);
    return false;
  }
  return true;
}

// The option's choice index is cast straight to the enum, so the order of the charset choices and
// that of TextCharset's values must be changed together.
TextCharset charset_of(const BatchArgs& a) {
  const BatchOptionValue* v = a.option("charset");
  return !v ? TextCharset::Detect : static_cast<TextCharset>(v->choice);
}

std::string utf8(const std::string& cp437) { return dos::cp437_to_utf8(cp437); }

}  // namespace

// Checks the subject as it will be stored, converted and trimmed, so the limit counts DOS
// characters: forty "é" are 80 bytes of UTF-8 but 40 here, and pass. bulletin_add_command relies
// on this check, as it reads the subject option without testing that it is there.
bool finish_bulletin_add(BatchArgs& a, std::string& error) {
  const BatchOptionValue* s = a.option("subject");
  if (!s) {
    error = "bulletin-add: give the bulletin's --subject";
    return false;
  }
  size_t replaced = 0;
  const std::string subject(dos::trim(dos_text(s->text, replaced)));
  if (subject.empty()) {
    error = "--subject: the subject may not be blank";
    return false;
  }
  // The unsigned type matters: with a signed char, codes from 0x80 up, such as "é" (0x82), would
  // be negative and count as control characters.
  for (unsigned char c : subject)
    if (c < 0x20 || c == 0x7F) {
      error = "--subject: the subject holds a control character";
      return false;
    }
  if (subject.size() > 40) {
    error = "--subject: at most 40 characters (" + std::to_string(subject.size()) + " given)";
    return false;
  }
  return true;
}

// Settles the subject, the target and the whole text before add_bulletin is called, so unreadable
// or blank input ends the command with neither bulletin file touched.
int bulletin_add_command(const BatchArgs& a, std::FILE* out, std::FILE* err) {
  size_t subject_replaced = 0;
  const std::string subject =
      std::string(dos::trim(dos_text(a.option("subject")->text, subject_replaced)));
  std::optional<BullPaths> made_here;
  std::optional<BullPaths> paths = chosen_list(a, &made_here);
  // Must be noted before the next line fills `paths`, or the report could not tell a new file from
  // a found one.
  const bool made = !paths;
  if (!paths) paths = made_here;
  std::string bytes, error;
  if (!read_input(a, bytes, error)) {
    print_error(err, a.command + ": " + error + "; no bulletin was added");
    return batch_status::SomeFailed;
  }
  const EditorText text = read_text_input(bytes, charset_of(a));
  // Only blanks, or nothing: a script's report that printed nothing is no bulletin.
  if (std::all_of(text.lines.begin(), text.lines.end(),
                  [](const std::string& l) { return dos::trim(l, " \t").empty(); })) {
    print_error(err, a.command + ": the text is empty: no bulletin was added");
    return batch_status::SomeFailed;
  }
  // One count covers text and subject: two replaced in the text and one in the subject give "3
  // characters have". It is a warning only, and the bulletin is still added.
  if (const size_t n = text.replaced + subject_replaced; n > 0)
    print_error(err, a.command + ": " + std::to_string(n) +
                         (n == 1 ? " character has" : " characters have") +
                         " no DOS form: each became \"?\"");
  const BullColours colours = bull_colours_from_settings();
  // One reading of the clock serves both date and time, so a run at midnight cannot pair one day's
  // date with the next day's time.
  const std::tm now = dos::local_now();
  const BulletinLines lines =
      bulletin_lines({Version, bull_date(now), subject, bull_time(now)}, text.lines, colours);
  return with_dry_run(a, out, [&] {
    const BullWriteResult r = add_bulletin(*paths, lines.plain, lines.colour, colours);
    if (r.outcome == BullWriteResult::Outcome::Unchanged) {
      print_error(err, a.command + ": no bulletin was added; both files are as they were: " +
                           utf8(r.error));
      return batch_status::SomeFailed;
    }
    // Unlike the outcome above, the bulletin is not lost here: the change is still to be
    // completed, so a script that simply runs the command again could post it twice.
    if (r.outcome == BullWriteResult::Outcome::TwinsDiffer) {
      print_error(err, a.command + ": " + utf8(r.error) +
                           "; the change of both files is completed by the next start of ORV");
      return batch_status::SomeFailed;
    }
    // On a dry run nothing has been added, so this line would be untrue.
    if (!a.quiet && !a.dry_run)
      std::fprintf(out, "%s: bulletin \"%s\" added on top (%zu line%s of text)%s, and to %s\n",
                   utf8(paths->bbs).c_str(), utf8(subject).c_str(), text.lines.size(),
                   text.lines.size() == 1 ? "" : "s", made ? ", a new file" : "",
                   utf8(paths->cbs).c_str());
    return batch_status::Done;
  });
}

// Only a list that cannot be found or read fails the command. A colour twin that is missing or
// differs is reported on `err` after the listing, and an empty list prints no lines and succeeds.
int bulletin_list_command(const BatchArgs& a, std::FILE* out, std::FILE* err) {
  const std::optional<BullPaths> paths = chosen_list(a, nullptr);
  if (!paths) {
    print_error(err, a.command + ": GTBULLET.BBS cannot be found");
    return batch_status::SomeFailed;
  }
  dos::Result<BulletinTwins, std::string> t = read_bulletin_twins(*paths);
  if (!t) {
    print_error(err, a.command + ": " + utf8(t.error()));
    return batch_status::SomeFailed;
  }
  size_t n = 0;
  for (const BulletinSpan& b : t->bulletins)
    std::fprintf(out, "%4zu  %-18s  %-8s  %s\n", ++n, utf8(b.heading.date).c_str(),
                 utf8(b.heading.time).c_str(), utf8(shown_subject(b.heading)).c_str());
  // Told, not failed: the list is the plain file's; Manage or Colourise mends the twin.
  if (!t->colour_exists)
    print_error(err, a.command + ": " + utf8(paths->cbs) + " does not exist");
  else if (!t->twins_match())
    print_error(err, a.command + ": " + utf8(paths->cbs) + " holds other bulletins than " +
                         utf8(paths->bbs));
  return batch_status::Done;
}

}  // namespace orv
