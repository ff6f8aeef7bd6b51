// Edit GCONSOL and Tidy GCONSOL.
#include "net/gconsol_commands.h"

#include <unistd.h>

#include "dos/fileops.h"
#include "dos/replace.h"
#include "dos/tempfile.h"
#include "dos/textfile.h"
#include "genrl/shell.h"
#include "kit/input.h"
#include "kit/session.h"
#include "main/dialogs.h"
#include "main/exit.h"
#include "main/settings.h"
#include "net/gconsol.h"
#include "net/section_file.h"
#include "net/section_ui.h"

namespace orv {
namespace {

void gconsol_not_found() { error_msg(" GCONSOL not found\n Check MailDrive in Configuration"); }

// A temporary file that is removed when it goes.
struct EditFile {
  std::string path;
  ~EditFile() {
    if (!path.empty()) ::unlink(path.c_str());
  }
};

// Asks, for edited text with lines that do not fit, whether to edit again: 'Y', 'N', or 0
// for Esc.
char ask_edit_again(const GconsolText& read) {
  kit::Window w = kit::Window::open({2, 8, 7, 72, kit::Border::Single, 0x3F, 0x3F}, add_shadow);
  if (!w) error_exit(exit_code::Kit);
  w.printf("\n %d line%s of the edit would be lost, the first:", read.bad,
           read.bad == 1 ? "" : "s");
  w.printf("\n %.60s", read.first_bad.c_str());
  w.puts(
      "\n Edit again? \x1b"
      "A>N\x08");
  char answer = read_answer(w, "YyNn", 'N');
  w.close();
  kit::Session::current().refresh();
  return answer == 'y' ? 'Y' : answer == 'n' ? 'N' : answer;
}

bool replaced(const std::string& path, const std::vector<GconsolRecord>& records) {
  dos::ReplaceResult r = dos::replace_file_bytes(path, gconsol_bytes(records));
  if (!r) error_msg("\n GCONSOL.CTL left as it was:\n %s", r.error().c_str());
  return r.ok();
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

  EditFile edit;
  if (auto temp = dos::make_temp_file()) edit.path = *temp;
  dos::TextWriter out(edit.path);
  if (edit.path.empty() || !out.write(gconsol_edit_text(parse_gconsol(bytes))) || !out.close()) {
    error_msg("\n Cannot write the edit file in %s", dos::temp_dir().c_str());
    return;
  }
  for (;;) {
    do_edit(settings().EditPath, edit.path);
    std::string text;
    if (!dos::read_all(edit.path, text)) {
      error_msg("\n The edited text cannot be read back:\n GCONSOL.CTL left as it was");
      return;
    }
    GconsolText read = parse_gconsol_edit(text);
    if (read.bad > 0) {
      char again = ask_edit_again(read);
      if (again == 'Y') continue;
      if (again != 'N') return;  // Esc: the file stays as it was
    }
    replaced(path, read.records);
    return;
  }
}

void tidy_gconsol() {
  const std::string path = gconsol_path();
  std::string bytes;
  if (!dos::read_all(path, bytes)) return gconsol_not_found();

  kit::Window w = kit::Window::open({8, 15, 17, 65, kit::Border::Double, 0x7F, 0x7F}, add_shadow);
  if (!w) error_exit(exit_code::Kit);
  w.title("[ Tidy GCONSOL ]", kit::TitlePos::Left, 0x7F);
  kit::Session& s = kit::Session::current();
  w.puts(" Building BAG CONSOLIDATION entries\n");
  s.refresh();
  std::optional<std::vector<std::string>> consol =
      section_list(kConsolidationSection, settings().Consol);
  w.puts(" Building MESSAGE DISTRIBUTION entries\n");
  s.refresh();
  std::optional<std::vector<std::string>> dist =
      section_list(kDistributionSection, settings().Distrib);
  if (!consol || consol->empty() || !dist || dist->empty()) return;

  w.puts(" Verifying GCONSOL\n");
  const std::vector<GconsolRecord> records = parse_gconsol(bytes);
  std::vector<GconsolRecord> kept;
  for (const GconsolRecord& r : records) {
    w.printf("%s from %s ... ", gconsol_echo(r).c_str(), gconsol_node(r).c_str());
    if (tidy_drops(r, *dist)) {
      w.puts(" Dropped\n");
    } else {
      w.puts("\r");
      kept.push_back(r);
    }
    s.refresh();
  }
  if (!replaced(path, kept)) return;
  // The dropped records stay on the screen until the sysop has read them.
  w.clear_eol();
  w.printf(" %zu of %zu records dropped\n Any key to continue ...", records.size() - kept.size(),
           records.size());
  s.refresh();
  kit::clear_typeahead();
  kit::wait_key(182);
}

}  // namespace orv
