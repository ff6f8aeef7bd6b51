// Edit GCONSOL and Tidy GCONSOL.
#include "net/gconsol_commands.h"

#include <unistd.h>

#include <chrono>
#include <optional>

#include "child/edit.h"
#include "dos/fileops.h"
#include "dos/replace.h"
#include "dos/tempfile.h"
#include "dos/textfile.h"
#include "kit/input.h"
#include "kit/session.h"
#include "main/dialogs.h"
#include "main/exit.h"
#include "main/paths.h"
#include "main/settings.h"
#include "net/gconsol.h"
#include "net/section_file.h"
#include "net/section_ui.h"

namespace orv {
namespace {

void gconsol_not_found() { error_msg(" GCONSOL not found\n Check MailDrive in Configuration"); }

// A temporary file that is removed when it goes, and by an ending signal; path() is empty
// when none could be made. keep() leaves it for the sysop.
class EditFile {
 public:
  EditFile() : temp_(dos::TempFile::create()) {
    if (temp_) temp_->close();
  }
  std::string path() const { return temp_ ? temp_->path() : std::string(); }
  std::string keep() {
    const std::string kept = path();
    if (temp_) temp_->keep();
    temp_.reset();
    return kept;
  }

 private:
  std::optional<dos::TempFile> temp_;
};

// Asks, for edited text with lines that do not fit, whether to edit again: 'Y', 'N', or 0
// for Esc.
char ask_edit_again(const GconsolText& read) {
  kit::Window w = open_question({2, 8, 7, 72, kit::Border::Single, 0x3F, 0x3F});
  w.printf("\n %d line%s of the edit would be lost, the first:", read.bad,
           read.bad == 1 ? "" : "s");
  w.printf("\n %.60s", read.first_bad.c_str());
  return close_yes_no(w, "\n Edit again", 'N');
}

}  // namespace

std::string gconsol_path() {
  const std::string& drive = settings().MailDrive;
  return std::string(1, drive.empty() ? '?' : drive[0]) + ":\\mailout\\gconsol.ctl";
}

void edit_gconsol() {
  const std::string path = gconsol_path();
  std::string bytes;
  if (!dos::read_all(path, bytes)) return gconsol_not_found();
  // A file that could not be replaced is refused before the sysop types an edit for it.
  if (const std::string why = dos::replace_refusal(path); !why.empty()) {
    error_msg("\n GCONSOL.CTL left as it was, not edited:\n %s", why.c_str());
    return;
  }

  EditFile edit;
  dos::TextWriter out(edit.path());
  if (edit.path().empty() || !out.write(gconsol_edit_text(parse_gconsol(bytes))) || !out.close()) {
    error_msg("\n Cannot write the edit file in %s", dos::temp_dir().c_str());
    return;
  }
  for (bool first = true;; first = false) {
    // Nothing to read back after a first edit that changed nothing, or one not written.
    const EditResult edited =
        do_edit(settings().EditPath, edit.path(), EditAs::DosText, "the text of GCONSOL.CTL");
    if (edited == EditResult::NotWritten) return;
    if (first && edited == EditResult::Unchanged) return say_done("GCONSOL.CTL: nothing changed");
    std::string text;
    if (!dos::read_all(edit.path(), text)) {
      error_msg("\n The edited text cannot be read back:\n GCONSOL.CTL left as it was");
      return;
    }
    GconsolText read = parse_gconsol_edit(text);
    if (read.bad > 0) {
      char again = ask_edit_again(read);
      if (again == 'Y') continue;
      if (again != 'N') return;  // Esc: the file stays as it was
    }
    // The host may have changed the file meanwhile: its records are not overwritten.
    if (std::string now; !dos::read_all(path, now) || now != bytes) {
      error_msg(
          "\n GCONSOL.CTL changed while it was edited: left as it\n was. The edit is kept in "
          "%.100s",
          edit.keep().c_str());
      return;
    }
    // A write that fails (a full disk) keeps the edit for another try.
    if (dos::ReplaceResult r = dos::replace_file_bytes(path, gconsol_bytes(read.records)); !r) {
      error_msg("\n GCONSOL.CTL left as it was:\n %s\n The edit is kept in %.100s",
                r.error().c_str(), edit.keep().c_str());
    } else {
      const size_t n = read.records.size();
      say_done("GCONSOL.CTL written: " + std::to_string(n) + " record" + (n == 1 ? "" : "s"));
    }
    return;
  }
}

namespace {

// Tidy GCONSOL's window (rows 8-17, columns 15-65): each record's line as it is checked, a
// dropped one left standing, and the count at the end until a key is pressed.
class TidyScreenReport : public CommandReport {
 public:
  void begin(std::string_view title, const std::string&, const std::string&) override {
    w_ = kit::Window::open({8, 15, 17, 65, kit::Border::Double, 0x7F, 0x7F}, add_shadow);
    if (!w_) error_exit(exit_code::Kit);
    w_.title(title, kit::TitlePos::Left, 0x7F);
    kit::Session::current().refresh();
  }
  // Each record's line goes into the window; the terminal is brought up to date at most
  // every 40 ms, so that a file of many thousand records is not a screen update each (the
  // window always holds the lines, and the count at the end is shown at once).
  void note(std::string_view text) override {
    w_.puts(std::string(text));
    const auto now = std::chrono::steady_clock::now();
    if (now - shown_ < std::chrono::milliseconds(40)) return;
    kit::Session::current().refresh();
    shown_ = now;
  }

 protected:
  void show_end(const ItemResult& r) override {
    if (r.failed()) {
      // Without its window (no file to tidy) the box is the one Edit GCONSOL shows.
      if (!w_)
        gconsol_not_found();
      else
        error_msg("\n %s", r.error.c_str());
      return;
    }
    // The dropped records stay on the screen until the sysop has read them.
    w_.clear_eol();
    w_.puts(wrap_words(" " + r.summary, 47) + "\n Any key to continue ...");
    // Keys typed before the count shows are dropped; one pressed once it shows goes on.
    kit::clear_typeahead();
    kit::Session::current().refresh();
    kit::wait_key(182);
  }

 private:
  kit::Window w_;
  std::chrono::steady_clock::time_point shown_{};
};

}  // namespace

ItemResult tidy_gconsol_with(CommandReport& report) {
  ItemResult item;
  item.file = gconsol_path();
  item.name = "GCONSOL.CTL";
  std::string bytes;
  if (!dos::read_all(item.file, bytes)) {
    item.status = ItemResult::Status::Failed;
    item.error = "GCONSOL not found\n Check MailDrive in Configuration";
    report.end(item);
    return item;
  }
  report.begin("[ Tidy GCONSOL ]", item.name, "");
  report.note(" Building BAG CONSOLIDATION entries\n");
  std::optional<std::vector<std::string>> consol =
      build_list(host_file(settings().Consol), kConsolidationSection);
  report.note(" Building MESSAGE DISTRIBUTION entries\n");
  // The distribution lines stay views into the file's bytes: a large board has many.
  std::string dist_bytes;
  const bool dist_read = dos::read_all(host_file(settings().Distrib), dist_bytes);
  for (auto [found, section] : {std::pair{consol.has_value(), kConsolidationSection},
                                std::pair{dist_read, kDistributionSection}}) {
    if (!found) {
      item.status = ItemResult::Status::Failed;
      item.error = "Cannot locate file for " + std::string(section);
      report.end(item);
      return item;
    }
  }
  const std::vector<std::string_view> dist = section_lines(dist_bytes, kDistributionSection);
  if (consol->empty() || dist.empty()) {
    // Without entries in either section nothing can be told apart: the file stays, and the
    // sysop is told why.
    item.notes.push_back("no entries in the consolidation or distribution section");
    const char* empty = !consol->empty() ? "MESSAGE DISTRIBUTION section has"
                        : !dist.empty()
                            ? "BAG CONSOLIDATION section has"
                            : "BAG CONSOLIDATION and MESSAGE DISTRIBUTION sections have";
    const size_t n = parse_gconsol(bytes).size();
    item.summary = "All " + std::to_string(n) + " record" + (n == 1 ? "" : "s") + " kept: the " +
                   empty + " no entries to check them against";
    report.end(item);
    return item;
  }

  report.note(" Verifying GCONSOL\n");
  const std::vector<GconsolRecord> records = parse_gconsol(bytes);
  const DistributedEchoes distributed(dist);
  std::vector<GconsolRecord> kept;
  kept.reserve(records.size());
  const bool shown = report.shows_notes();
  for (const GconsolRecord& r : records) {
    const bool drops = tidy_drops(r, distributed);
    if (!drops) kept.push_back(r);
    if (!drops && !shown) continue;  // the line of a kept record only tells the progress
    const std::string what = gconsol_echo(r) + " from " + gconsol_node(r);
    if (drops) {
      report.note(what + " ...  Dropped\n");
      item.notes.push_back(what + " dropped");
    } else {
      report.note(what + " ... \r");
    }
  }
  dos::ReplaceResult r = dos::replace_file_bytes(item.file, gconsol_bytes(kept));
  if (!r) {
    item.status = ItemResult::Status::Failed;
    item.error = "GCONSOL.CTL left as it was:\n " + r.error();
  }
  item.changed = r.ok() && r.changed();
  item.summary = std::to_string(records.size() - kept.size()) + " of " +
                 std::to_string(records.size()) + " records dropped";
  // A tail too short for a record (a write cut short) goes with the rewrite: said so.
  if (const size_t tail = bytes.size() % kGconsolRecordSize; tail != 0 && r.ok()) {
    const std::string stray = std::to_string(tail) + " stray byte" + (tail == 1 ? "" : "s");
    item.notes.push_back(stray + " after the last whole record dropped");
    item.summary += ", " + stray + " dropped";
  }
  report.end(item);
  return item;
}

void tidy_gconsol() {
  TidyScreenReport report;
  tidy_gconsol_with(report);
}

}  // namespace orv
