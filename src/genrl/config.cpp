// ORV.CNF: the key table, loading (prefix-matched keys, cut values) and saving (every row,
// in table order, through safe replacement).
#include "genrl/config.h"

#include <cerrno>
#include <cstring>
#include <optional>

#include "dos/ascii.h"
#include "dos/fileops.h"
#include "dos/path.h"
#include "dos/textfile.h"
#include "genrl/configure.h"
#include "main/dialogs.h"
#include "main/glob.h"
#include "main/gtcnf.h"
#include "main/paths.h"
#include "main/settings.h"

namespace orv {

namespace {

// The member `m` of a Settings, and the member `m` of its Execute record n.
template <std::string Settings::*m>
std::string& at(Settings& s) {
  return s.*m;
}
// The record number and member are fixed at compile time, which makes each instance a plain
// function that fits KeyRow::field: exec_at<3, &UserExecRec::key> reaches s.UserExec[3].key.
template <std::size_t n, std::string UserExecRec::*m>
std::string& exec_at(Settings& s) {
  return s.UserExec[n].*m;
}

}  // namespace

// The three rows of Execute record n.
// clang-format off
#define ORV_EXEC_ROWS(n)                                                \
  KeyRow{"UXN" #n, exec_at<n, &UserExecRec::name>, size::ExecName},     \
  KeyRow{"UXK" #n, exec_at<n, &UserExecRec::key>, size::ExecKey},       \
  KeyRow{"UXP" #n, exec_at<n, &UserExecRec::command>, size::Command}
// clang-format on

const std::array<KeyRow, kKeyRows> ORV = {{
    {"RRS", at<&Settings::Routing>, size::FileName},
    {"RCS", at<&Settings::Consol>, size::FileName},
    {"RDS", at<&Settings::Distrib>, size::FileName},
    {"RIS", at<&Settings::Inbound>, size::FileName},
    {"ROS", at<&Settings::Outbound>, size::FileName},
    {"RWS", at<&Settings::Windows>, size::FileName},
    {"REP", at<&Settings::EditPath>, size::Command},
    {"RMP", at<&Settings::MMRPath>, size::Command},
    {"RAE", at<&Settings::AnsiiEdit>, size::Command},
    {"RMD", at<&Settings::MailDrive>, size::Drive},
    {"RHB", at<&Settings::Hub>, size::NetNode},
    {"CNF", at<&Settings::CNF>, size::Colour},
    {"CNB", at<&Settings::CNB>, size::Colour},
    {"CSF", at<&Settings::CSF>, size::Colour},
    {"CSB", at<&Settings::CSB>, size::Colour},
    {"CUF", at<&Settings::CUF>, size::Colour},
    {"CUB", at<&Settings::CUB>, size::Colour},
    {"CDF", at<&Settings::CDF>, size::Colour},
    {"CDB", at<&Settings::CDB>, size::Colour},
    {"COF", at<&Settings::COF>, size::Colour},
    {"COB", at<&Settings::COB>, size::Colour},
    {"CPF", at<&Settings::CPF>, size::Colour},
    {"CPB", at<&Settings::CPB>, size::Colour},
    {"CHF", at<&Settings::CHF>, size::Colour},
    {"CHB", at<&Settings::CHB>, size::Colour},
    {"CTF", at<&Settings::CTF>, size::Colour},
    {"CTB", at<&Settings::CTB>, size::Colour},
    {"CSC", at<&Settings::CSC>, size::Colour},
    {"CBB", at<&Settings::CBB>, size::Colour},
    {"CBS", at<&Settings::CBS>, size::Colour},
    {"CBD", at<&Settings::CBD>, size::Colour},
    {"CBT", at<&Settings::CBT>, size::Colour},
    {"CBX", at<&Settings::CBX>, size::Colour},
    {"CBH", at<&Settings::CBH>, size::Colour},
    {"RNN", at<&Settings::myNetNode>, size::NetNode},
    {"MMA", at<&Settings::MaxAge>, size::Number},
    {"MMM", at<&Settings::MaxMsgs>, size::Number},
    {"MRX", at<&Settings::DelRx>, size::YesNo},
    {"MMS", at<&Settings::MsgStart>, size::Number},
    {"OBD", at<&Settings::defEchoBag>, size::Short},
    {"OAL", at<&Settings::DefAccLvl>, size::Short},
    {"OGL", at<&Settings::IssueGL>, size::YesNo},
    {"ODS", at<&Settings::DnStyle>, size::YesNo},
    {"OER", at<&Settings::EchoRootDir>, size::RootDir},
    ORV_EXEC_ROWS(0),
    ORV_EXEC_ROWS(1),
    ORV_EXEC_ROWS(2),
    ORV_EXEC_ROWS(3),
    ORV_EXEC_ROWS(4),
    ORV_EXEC_ROWS(5),
    ORV_EXEC_ROWS(6),
    ORV_EXEC_ROWS(7),
    ORV_EXEC_ROWS(8),
    ORV_EXEC_ROWS(9),
    // Rows added since: after all the old ones, so that an older copy's file is read as it
    // always was, under keys none of the old keys is a prefix of, so that an older copy
    // passes over them (its save drops them, which reads back as the start value).
    {"ODZ", at<&Settings::DizDesc>, size::YesNo},
    {"OUE", at<&Settings::EditUtf8>, size::YesNo},
    {"RDE", at<&Settings::DosEmu>, size::Command},
    {"OXH", at<&Settings::ExecHeadless>, size::ExecSet},
    {"OFA", at<&Settings::AllFilesBbs>, size::FileName},
    {"OFC", at<&Settings::AllFilesCbs>, size::FileName},
}};

#undef ORV_EXEC_ROWS

std::string config_file() { return dos::join(host_paths().GTPath, "ORV.CNF"); }

// The row's key has to be a beginning of the line's key, not the reverse: "RRSX" sets the RRS row,
// while "RR" matches nothing. Lines without a matching row are ignored.
void apply_setting_line(std::string_view line, Settings& s) {
  std::string key, value;
  if (!split_setting_line(line, key, value)) return;
  for (const KeyRow& row : ORV) {
    size_t n = std::strlen(row.key);
    if (std::string_view(key).substr(0, n) == row.key) {
      // Leading blanks are removed before the cut, so that they do not use up room meant for the
      // value.
      row.in(s) = cut_to(dos::trim_left(value), row.size);
      // Stops at the first match, so a line sets one row at most. When a key occurs twice in the
      // file, the later line wins.
      return;
    }
  }
}

namespace {

// The program's settings as last read from the file or written to it; none before a file
// was read, or after a read that found none.
std::optional<Settings>& settings_as_loaded() {
  static std::optional<Settings> loaded;
  return loaded;
}

}  // namespace

bool read_settings(std::string_view path, Settings& s) {
  const bool program_settings = &s == &settings();
  dos::TextReader in(path);
  if (!in.is_open()) {
    if (program_settings) settings_as_loaded().reset();
    return false;
  }
  while (auto piece = in.read_piece(128)) apply_setting_line(*piece, s);
  if (program_settings) settings_as_loaded() = s;
  return true;
}

dos::ReplaceResult write_settings(std::string_view path, Settings& s) {
  return dos::replace_text_file(path, [&s](dos::TextWriter& out) {
    for (const KeyRow& row : ORV) {
      std::string& value = row.in(s);
      // The trimmed text is copied into a new string before the old value is overwritten, since
      // the trimmed view may point into it. The setting in memory changes even if the write then
      // fails.
      value = std::string(dos::trim_left(value));
      if (!out.printf("%s=%s\n", row.key, value.c_str())) return false;
    }
    return true;
  });
}

void get_config() {
  // configure returns only after it has read the file itself, so settings are loaded on both paths
  // before getPaths runs. The menu also appears for a file that exists but cannot be opened.
  if (!read_settings(config_file())) configure();
  getPaths();
}

bool save_settings() {
  std::string path = config_file();
  dos::ReplaceResult r = write_settings(path);
  if (!r) {
    // The old file is untouched; say what failed.
    std::string reason = r.error().empty() ? std::string(std::strerror(errno)) : r.error();
    error_msg("\n Settings NOT saved: %s\n %.160s", path.c_str(), reason.c_str());
    return false;
  }
  settings_as_loaded() = settings();
  dialog_confirmed() = false;
  file_notice("\n Settings saved in " + path);
  return true;
}

std::string settings_read_problem() {
  const std::string path = config_file();
  if (!dos::exists(path)) return {};
  // Cleared so that an error left by an earlier call is not reported as the reason. If the open
  // fails without setting errno, EIO is reported, so the text still names an error.
  errno = 0;
  dos::TextReader in(path);
  if (in.is_open()) return {};
  return dos::file_error_text(errno ? errno : EIO);
}

// The flag is handed out by reference so that callers can set it. It tells that a dialog was
// confirmed, not that a value changed, which is why configure also compares the settings with the
// file.
bool& dialog_confirmed() {
  static bool confirmed = false;
  return confirmed;
}

void conf_save() {
  // Esc or another answer than Y leaves the file alone. The result of the save is not needed here,
  // because save_settings shows its outcome itself.
  if (ask("\n Please Confirm - Save Data") != 'Y') return;
  save_settings();
}

bool settings_differ_from_loaded() {
  if (!settings_as_loaded()) return true;
  Settings loaded = *settings_as_loaded();
  Settings& now = settings();
  for (const KeyRow& row : ORV) {
    auto value = [&](Settings& s) {
      std::string_view v = dos::trim_left(row.in(s));
      while (!v.empty() && v.back() == ' ') v.remove_suffix(1);
      return std::string(v);
    };
    if (value(now) != value(loaded)) return true;
  }
  return false;
}

}  // namespace orv
