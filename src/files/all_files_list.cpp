// Gathering and writing the all-files list.
#include "files/all_files_list.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstring>
#include <filesystem>

#include "areas/area_list.h"
#include "dos/ascii.h"
#include "dos/change_set.h"
#include "dos/clock.h"
#include "dos/fileops.h"
#include "dos/find.h"
#include "dos/host_date.h"
#include "dos/path.h"
#include "dos/replace.h"
#include "files/all_files_html.h"
#include "files/colourise.h"
#include "files/preview_changes.h"
#include "files/size_date.h"
#include "main/dialogs.h"
#include "main/glob.h"
#include "main/paths.h"
#include "main/settings.h"

namespace orv {

namespace {

// Gathers the file areas with their listings, turns them into list bytes or web pages, and writes
// the result as one change. read_all_files_areas fills an AllFilesSource that both writers take by
// const reference, so one gathering can serve a dry run and the real write. Each writer opens a
// ChangeSet, passes its files through write_changed and commits after the last one; a failure on
// the way returns before the commit. all_files_list is the interactive path: it gathers, checks
// the target names, asks about a preview, and uses the same writer for the preview and the write.
std::string name_setting(const std::string& value, std::string_view fallback) {
  std::string_view v = dos::trim(value);
  // A setting of blanks alone counts as unset and gives the fallback.
  return std::string(v.empty() ? fallback : v);
}

// Runs the entry builder over each listing just for its count; the text it makes is dropped.
// `files` is declared outside the loop so that the total carries from area to area, while `fresh`
// starts again at 0 each time.
int count_entries(const AllFilesSource& s, const AllFilesOptions& opt) {
  int files = 0;
  for (const AllFilesArea& a : s.areas) {
    std::string ignored;
    int fresh = 0;
    all_files_entries(ignored, a.listing, opt, files, fresh);
  }
  return files;
}

// Writes `bytes` to `target` unless it holds them already: a run that changes nothing
// leaves the files, their times and the web server's caches alone. False with the reason.
bool write_changed(const std::string& target, const std::string& bytes, AllFilesWritten& w,
                   std::string& error) {
  // Recorded before the comparison, so a file that already holds these bytes is listed too, and
  // files.front() exists after a success.
  w.files.push_back(target);
  if (std::string present; dos::read_all(target, present) && present == bytes) return true;
  dos::ReplaceResult r = dos::replace_file_bytes(target, bytes);
  if (!r) {
    error = r.error().empty() ? "cannot write " + target : r.error();
    return false;
  }
  // Or-ed, so an unchanged second file does not erase the change of the first.
  w.changed = w.changed || r.changed();
  return true;
}

// Puts every staged write in place; the failure's text names the state of the files.
std::optional<std::string> commit(dos::ChangeSet& change) {
  const dos::ChangeOutcome done = change.commit();
  if (done.ok()) return std::nullopt;
  return done.error + " (" + done.state_text() + ")";
}

}  // namespace

dos::Result<AllFilesSource, std::string> read_all_files_areas() {
  std::optional<AreaTable> t = read_area_list(host_file("gtdir.bbs"), false, false);
  if (!t) return dos::Failed{std::string("GTDIR.BBS cannot be found")};
  AllFilesSource s;
  for (size_t i = 0; i < t->size(); ++i) {
    AllFilesArea a;
    a.name = std::string(dos::trim(t->names[i]));
    a.dir = std::string(dos::trim(t->dirs[i]));
    const std::string bbs = dos::join(a.dir, "FILES.BBS");
    a.listed = dos::read_all(bbs, a.listing);
    // A missing FILES.BBS is not a problem: the area is still added, with `listed` false. Only a
    // listing that exists but cannot be read is told.
    if (!a.listed && dos::exists(bbs)) s.problems.push_back("cannot read " + bbs);
    if (std::string why = dos::unmapped_drive(a.dir); !why.empty())
      s.problems.push_back("cannot read " + bbs + ": " + why);
    // `a` is moved from here, so anything that needs its directory or listing has to come before
    // this line.
    s.areas.push_back(std::move(a));
  }
  return s;
}

AllFilesOptions all_files_options(int new_days) {
  const std::tm now = dos::local_now();
  AllFilesOptions o;
  // tm_mon counts from 0 and tm_year from 1900, so the values 0 and 124 become month 1 and year
  // 2024. The day number below is derived from this same text, which keeps the two in step; it is
  // 0 if the text gives no date.
  o.date = date_text(now.tm_mon + 1, now.tm_mday, now.tm_year + 1900);
  o.today = dos::date_days(o.date).value_or(0);
  o.new_days = new_days;
  o.version = Version;
  return o;
}

dos::Result<AllFilesTargets, std::string> all_files_targets() {
  const std::string dd(dos::trim(host_paths().DDbase));
  if (dd.empty())
    return dos::Failed{std::string("GT.CNF names no display directory (DD) for the list")};
  AllFilesTargets t;
  const std::string plain = name_setting(settings().AllFilesBbs, "ALLFILES.BBS");
  const std::string colour = name_setting(settings().AllFilesCbs, "ALLFILES.CBS");
  // Both names are checked before any path is built, each paired with its ORV.CNF key so that the
  // message can say which setting to correct.
  for (const auto& [key, name] : {std::pair{"OFA", plain}, std::pair{"OFC", colour}})
    if (!dos::is_dos_name(name))
      return dos::Failed{std::string(key) + " in ORV.CNF, " + name + ", is no DOS 8.3 file name"};
  // DOS names ignore case, so LIST.BBS and list.bbs are one file; without this check the colour
  // twin would replace the plain list.
  if (dos::iequal(plain, colour))
    return dos::Failed{std::string("OFA and OFC in ORV.CNF name the same file, ") + plain};
  t.plain = dos::join(dd, plain);
  t.colour = dos::join(dd, colour);
  return t;
}

dos::Result<AllFilesWritten, std::string> write_all_files_list(const AllFilesSource& source,
                                                               const AllFilesOptions& opt) {
  dos::Result<AllFilesTargets, std::string> t = all_files_targets();
  if (!t) return dos::Failed{t.error()};
  const AllFilesBytes bytes = all_files_bytes(source.areas, opt, colour_set_from_settings());
  AllFilesWritten w;
  w.areas = static_cast<int>(source.areas.size());
  w.entries = count_entries(source, opt);
  dos::ChangeSet change;
  std::string error;
  // The plain list goes first, which makes it files.front(). If it fails, the twin is not tried
  // and the commit below is not reached.
  if (!write_changed(t->plain, bytes.plain, w, error) ||
      !write_changed(t->colour, bytes.colour, w, error))
    return dos::Failed{error};
  if (std::optional<std::string> failed = commit(change)) return dos::Failed{*failed};
  return w;
}

dos::Result<AllFilesWritten, std::string> write_all_files_html(const AllFilesSource& source,
                                                               const AllFilesOptions& opt,
                                                               const std::string& dir) {
  std::error_code ec;
  const std::filesystem::path where = std::filesystem::absolute(dir, ec);
  if (ec) return dos::Failed{"cannot use " + dir + ": " + ec.message()};
  const bool preview = dos::ReplacePreview::active();
  if (!std::filesystem::is_directory(where)) {
    if (preview) {
      // A dry run makes no directory; its pages show as new files.
    } else if (::mkdir(where.c_str(), 0755) != 0) {
      return dos::Failed{"cannot make the directory " + where.string() + ": " +
                         std::strerror(errno)};
    }
  }
  AllFilesWritten w;
  w.areas = static_cast<int>(source.areas.size());
  w.entries = count_entries(source, opt);
  dos::ChangeSet change;
  std::string error;
  // The first page that fails ends the loop and returns before the commit. Page names are joined
  // to the absolute form of `dir`, so a relative argument is resolved once, at the top.
  for (const HtmlPage& page : all_files_html(source.areas, opt))
    if (!write_changed((where / page.name).string(), page.text, w, error))
      return dos::Failed{error};
  if (std::optional<std::string> failed = commit(change)) return dos::Failed{*failed};
  return w;
}

void all_files_list() {
  dos::Result<AllFilesSource, std::string> source = read_all_files_areas();
  if (!source) {
    error_msg("\n %s", source.error().c_str());
    return;
  }
  for (const std::string& p : source->problems) error_msg("\n %s", p.c_str());
  auto not_written = [](const std::string& why) {
    error_msg("\n The all-files list was not written:\n %s", why.c_str());
  };
  // Settings that name no list are told before the question, which would lead nowhere.
  if (dos::Result<AllFilesTargets, std::string> t = all_files_targets(); !t) {
    not_written(t.error());
    return;
  }
  const std::optional<bool> preview = preview_question();
  if (!preview) return;
  // One set of options serves the preview and the write, so a run that crosses midnight still
  // writes the date that was shown.
  const AllFilesOptions opt = all_files_options();
  // The preview's diff, then the write question; Y writes both files as one change, the
  // content just shown.
  if (*preview && !preview_confirmed([&] {
        dos::Result<AllFilesWritten, std::string> dry = write_all_files_list(*source, opt);
        // A failed dry run tells its reason here and hands back false, which ends the command
        // without a second message.
        if (!dry) not_written(dry.error());
        return dry.has_value();
      }))
    return;
  dos::Result<AllFilesWritten, std::string> w = write_all_files_list(*source, opt);
  if (!w) {
    not_written(w.error());
    return;
  }
  // The message names the plain list even when only its colour twin got new content.
  say_done(w->files.front() + (w->changed ? " written" : ": nothing changed"));
}

}  // namespace orv
