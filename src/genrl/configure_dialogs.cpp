// The six configuration dialogs. Each is a table of headings, labels and fields over the
// setting buffers, run through one routine with the confirmation pattern.
#include <string>
#include <string_view>
#include <vector>

#include "child/edit.h"
#include "dos/ascii.h"
#include "dos/find.h"
#include "genrl/config.h"
#include "genrl/configure.h"
#include "help/categories.h"
#include "kit/form.h"
#include "main/dialog_form.h"
#include "main/dialogs.h"
#include "main/settings.h"

namespace orv {
namespace {

using kit::Conversion;

// Each dialog is a DialogForm; frames are screen rows and columns, border included, with
// where " [Esc]=Quit " starts in the bottom border.
using ConfDialog = DialogForm;

DialogText heading(int row, int col, const char* text) {
  return DialogText::Heading(row, col, text);
}
DialogText label(int row, int col, const char* text) { return DialogText::Label(row, col, text); }

// A start-mode-1 field without validator.
kit::FieldSpec field(int row, int col, std::string& setting, const char* templ, Conversion conv,
                     int help) {
  return kit::FieldSpec{.row = row,
                        .col = col,
                        .buffer = &setting,
                        .templ = templ,
                        .conversion = conv,
                        .mode = 1,
                        .help = help};
}

void run_conf_dialog(const ConfDialog& d) {
  if (run_dialog_form(d) == kit::FormResult::Accepted) dialog_confirmed() = true;
}

const std::string k12F(12, 'F');
const std::string k24Any(24, '*');
const std::string k22Any(22, '*');

// The all-files list and its colour twin: window rows of their fields in File Paths.
constexpr int kAllFilesRow = 15, kAllFilesCbsRow = 16, kNameCol = 20;

std::string all_files_name(const std::string& text, const char* fallback) {
  std::string_view v = dos::trim(text);
  return std::string(v.empty() ? fallback : v);
}

// A name the all-files list is written under: empty (the default name) or a DOS 8.3 name.
int dos_name_fld(const std::string& text) {
  std::string_view v = dos::trim(text);
  if (v.empty() || dos::is_dos_name(v)) return 0;
  error_msg("%s", "\n The list needs a DOS 8.3 name\n (up to 8 characters, a dot and 3)");
  return 1;
}

// The colour twin: an 8.3 name that is not the plain list's (the defaults count).
int all_files_cbs_fld(const std::string& text) {
  if (dos_name_fld(text) != 0) return 1;
  const std::string plain = all_files_name(kit::field_text(kAllFilesRow, kNameCol), "ALLFILES.BBS");
  if (!dos::iequal(plain, all_files_name(text, "ALLFILES.CBS"))) return 0;
  error_msg("%s", "\n The colour list needs a name\n of its own, not the plain list's");
  return 1;
}

ConfDialog fpath_dialog() {
  Settings& s = settings();
  // The window grew by two rows for the all-files names below the utility paths.
  ConfDialog d{{4, 8, 22, 49, "[ File Path Data ]"}};
  d.texts = {
      heading(0, 1, "Filenames for ROUTING.BBS sections:"),
      label(1, 3, "Routing:"),
      label(2, 3, "Consolidation:"),
      label(3, 3, "Distribution:"),
      label(4, 3, "Inbound:"),
      label(5, 3, "Outbound:"),
      label(6, 3, "Windows:"),
      heading(8, 1, "Utility Paths:"),
      label(9, 3, "Editor:"),
      label(10, 3, "ANSII Editor:"),
      label(11, 3, "MMR:"),
      label(12, 3, "Mail Drive:"),
      label(13, 3, "Default Echo Source (HUB):"),
      label(14, 3, "DOS Emulator:"),
      label(kAllFilesRow, 3, "All-Files List:"),
      label(kAllFilesCbsRow, 3, "All-Files CBS:"),
  };
  const char* f12 = k12F.c_str();
  const char* any24 = k24Any.c_str();
  d.fields = {
      field(1, 20, s.Routing, f12, Conversion::Upper, help::Routing),
      field(2, 20, s.Consol, f12, Conversion::Upper, help::Consol),
      field(3, 20, s.Distrib, f12, Conversion::Upper, help::Distrib),
      field(4, 20, s.Inbound, f12, Conversion::Upper, help::Inbound),
      field(5, 20, s.Outbound, f12, Conversion::Upper, help::Outbound),
      field(6, 20, s.Windows, f12, Conversion::Upper, help::Windows),
      field(9, 15, s.EditPath, any24, Conversion::None, help::EditPath),
      field(10, 15, s.AnsiiEdit, any24, Conversion::None, help::AnsiiEdit),
      field(11, 15, s.MMRPath, any24, Conversion::None, help::MMRPath),
      field(12, 15, s.MailDrive, "A':'", Conversion::Upper, help::MailDrive),
      field(13, 30, s.Hub, "*******", Conversion::None, help::Hub),
      field(14, 17, s.DosEmu, k22Any.c_str(), Conversion::None, help::DosEmu),
      field(kAllFilesRow, kNameCol, s.AllFilesBbs, f12, Conversion::Upper, help::AllFilesBbs),
      field(kAllFilesCbsRow, kNameCol, s.AllFilesCbs, f12, Conversion::Upper, help::AllFilesCbs),
  };
  d.fields[12].validator = dos_name_fld;
  d.fields[13].validator = all_files_cbs_fld;
  return d;
}

ConfDialog colour_dialog() {
  Settings& s = settings();
  ConfDialog d{{4, 8, 21, 50, "[ Colourisation Data ]"}};
  d.texts = {heading(0, 1, "Colourisation of files.cbs:"), heading(1, 13, "FG   BG")};
  struct Pair {
    int row;
    const char* text;
    std::string* fg;
    std::string* bg;
  };
  const Pair pairs[] = {
      {2, "Filename:", &s.CNF, &s.CNB}, {3, "Filesize:", &s.CSF, &s.CSB},
      {4, "U/L Date:", &s.CUF, &s.CUB}, {5, "Filedate:", &s.CDF, &s.CDB},
      {6, "Offline:", &s.COF, &s.COB},  {7, "U/L By:", &s.CPF, &s.CPB},
      {8, "Desc.:", &s.CTF, &s.CTB},    {9, "Headings:", &s.CHF, &s.CHB},
  };
  for (const Pair& p : pairs) {
    d.texts.push_back(label(p.row, 3, p.text));
    d.fields.push_back(field(p.row, 13, *p.fg, "%%", Conversion::None, help::Colour));
    d.fields.push_back(field(p.row, 18, *p.bg, "%%", Conversion::None, help::Colour));
    if (p.fg == &s.CTF) {  // the description row also holds the continuation column
      d.texts.push_back(label(8, 21, "Starting Col:"));
      d.fields.push_back(field(8, 35, s.CSC, "%%", Conversion::None, help::CSC));
    }
  }
  d.texts.push_back(heading(11, 1, "Colourisation of \"gtbullet.cbs\""));
  d.texts.push_back(heading(12, 1, " (on black background):"));
  struct Bullet {
    int row;
    const char* left;
    std::string* lset;
    const char* right;
    std::string* rset;
  };
  const Bullet bullets[] = {
      {13, "Outline:", &s.CBB, "Subject:", &s.CBS},
      {14, "Date:", &s.CBD, "Time:", &s.CBT},
      {15, "Text:", &s.CBX, "Heading:", &s.CBH},
  };
  for (const Bullet& b : bullets) {
    d.texts.push_back(label(b.row, 3, b.left));
    d.texts.push_back(label(b.row, 20, b.right));
    d.fields.push_back(field(b.row, 13, *b.lset, "%%", Conversion::None, help::Colour));
    d.fields.push_back(field(b.row, 30, *b.rset, "%%", Conversion::None, help::Colour));
  }
  return d;
}

ConfDialog msgs_dialog() {
  Settings& s = settings();
  ConfDialog d{{10, 8, 17, 50, "[ Message Menu Default Data ]"}};
  d.texts = {
      heading(0, 1, "Delete Message Defaults:"),
      label(1, 3, "Maximum Age:"),
      label(2, 3, "Maximum Number:"),
      label(3, 3, "Delete Received:"),
      heading(4, 1, "Renumber Message Defaults:"),
      label(5, 3, "Starting Number:"),
  };
  d.fields = {
      field(1, 20, s.MaxAge, "%%%%%", Conversion::None, help::MaxAge),
      field(2, 20, s.MaxMsgs, "%%%%%", Conversion::None, help::MaxMsgs),
      field(3, 20, s.DelRx, "Y", Conversion::Upper, help::DelRx),
      field(5, 20, s.MsgStart, "%%%%%", Conversion::None, help::MsgStart),
  };
  return d;
}

const std::string k9Any(9, '*');
const std::string k64Any(64, '*');

// Rows 1 to 10 hold the ten records below the heading, and the command field runs to
// window column 76: the window is one row taller and one column wider than rows 6-17,
// columns 0-77, whose interior ends a row and a column short of them.
ConfDialog exec_dialog() {
  Settings& s = settings();
  ConfDialog d{{6, 0, 18, 78, "[ Execute Menu Data ]", 63}};
  d.texts = {heading(0, 1, "Item    Key Command")};
  for (int n = 0; n < kUserExecCount; ++n) {
    UserExecRec& rec = s.UserExec[static_cast<size_t>(n)];
    kit::FieldSpec name =
        field(n + 1, 1, rec.name, k9Any.c_str(), Conversion::None, help::ExecName);
    // A free entry's placeholder name goes as soon as a name is typed over it.
    if (!exec_in_use(rec)) name.mode = 2;
    d.fields.push_back(name);
    d.fields.push_back(field(n + 1, 11, rec.key, "*", Conversion::None, help::ExecKey));
    d.fields.push_back(
        field(n + 1, 13, rec.command, k64Any.c_str(), Conversion::None, help::ExecCommand));
  }
  return d;
}

ConfDialog netnode_dialog() {
  Settings& s = settings();
  ConfDialog d{{15, 8, 20, 60, "[ Board Address ]"}};
  d.texts = {label(2, 1, "Net/Node of board:")};
  d.fields = {field(2, 20, s.myNetNode, "*******", Conversion::None, help::myNetNode)};
  return d;
}

const std::string k32Any(32, '*');

ConfDialog options_dialog() {
  Settings& s = settings();
  // Rows 0 to 4 hold the echo options; the rows below them the options added since (the
  // window grew by a row for the eighth).
  ConfDialog d{{13, 8, 22, 70, "[ Options ]"}};
  d.texts = {
      label(0, 1, "Default Access:"),         label(1, 1, "Issue GL Requests:"),
      label(2, 1, "Directory Name Style:"),   label(3, 1, "Echo Root Directory:"),
      label(4, 1, "Retain Bag Days:"),        label(5, 1, "Desc. from FILE_ID.DIZ:"),
      label(6, 1, "Edit DOS Text as UTF-8:"), label(7, 1, "Execute w/o Window:"),
  };
  d.fields = {
      field(0, 25, s.DefAccLvl, "**", Conversion::None, help::DefAccLvl),
      field(1, 25, s.IssueGL, "Y", Conversion::Upper, help::IssueGL),
      field(2, 25, s.DnStyle, "%", Conversion::Numeric, help::DnStyle),
      field(3, 25, s.EchoRootDir, k32Any.c_str(), Conversion::Upper, help::EchoRootDir),
      field(4, 25, s.defEchoBag, "%%", Conversion::None, help::RetainBagDays),
      field(5, 25, s.DizDesc, "Y", Conversion::Upper, help::DizDesc),
      field(6, 25, s.EditUtf8, "Y", Conversion::Upper, help::EditUtf8),
      field(7, 25, s.ExecHeadless, "%%%%%%%%%%", Conversion::None, help::ExecHeadless),
  };
  d.fields[0].before = disp_style;  // the first field: the sample shows as the dialog opens
  d.fields[2].after = disp_style;
  d.fields[3].after = disp_style;
  return d;
}

}  // namespace

void conf_fpath() { run_conf_dialog(fpath_dialog()); }
void conf_colour() { run_conf_dialog(colour_dialog()); }
void conf_msgs() { run_conf_dialog(msgs_dialog()); }
void conf_exec() { run_conf_dialog(exec_dialog()); }
void conf_netnode() { run_conf_dialog(netnode_dialog()); }

void conf_options() {
  std::string& style = settings().DnStyle;
  if (style.empty()) style.assign(1, '0');
  // The field shows what the editors do now. Left as shown, an empty setting stays empty
  // (it follows the locale, and nothing differs from ORV.CNF); a value typed in holds
  // whatever the locale.
  std::string& utf8 = settings().EditUtf8;
  const bool follows_locale = utf8.empty();
  if (follows_locale) utf8.assign(1, editors_use_utf8() ? 'Y' : 'N');
  const std::string shown = utf8;
  run_conf_dialog(options_dialog());
  if (follows_locale && utf8 == shown) utf8.clear();
}

}  // namespace orv
