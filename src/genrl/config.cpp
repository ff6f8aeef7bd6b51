// ORV.CNF: the key table, loading (prefix-matched keys, cut values) and saving (every row,
// in table order, through safe replacement).
#include "genrl/config.h"

#include <cerrno>
#include <cstring>

#include "dos/textfile.h"
#include "genrl/configure.h"
#include "main/dialogs.h"
#include "main/glob.h"
#include "main/gtcnf.h"
#include "main/paths.h"

namespace orv {

// The three rows of Execute record n.
// clang-format off
#define ORV_EXEC_ROWS(n)                                   \
  KeyRow{"UXN" #n, &UserExec[n].name, size::ExecName},     \
  KeyRow{"UXK" #n, &UserExec[n].key, size::ExecKey},       \
  KeyRow{"UXP" #n, &UserExec[n].command, size::Command}
// clang-format on

const std::array<KeyRow, kKeyRows> ORV = {{
    {"RRS", &Routing, size::FileName},
    {"RCS", &Consol, size::FileName},
    {"RDS", &Distrib, size::FileName},
    {"RIS", &Inbound, size::FileName},
    {"ROS", &Outbound, size::FileName},
    {"RWS", &Windows, size::FileName},
    {"REP", &EditPath, size::Command},
    {"RMP", &MMRPath, size::Command},
    {"RAE", &AnsiiEdit, size::Command},
    {"RMD", &MailDrive, size::Drive},
    {"RHB", &Hub, size::NetNode},
    {"CNF", &CNF, size::Colour},
    {"CNB", &CNB, size::Colour},
    {"CSF", &CSF, size::Colour},
    {"CSB", &CSB, size::Colour},
    {"CUF", &CUF, size::Colour},
    {"CUB", &CUB, size::Colour},
    {"CDF", &CDF, size::Colour},
    {"CDB", &CDB, size::Colour},
    {"COF", &COF, size::Colour},
    {"COB", &COB, size::Colour},
    {"CPF", &CPF, size::Colour},
    {"CPB", &CPB, size::Colour},
    {"CHF", &CHF, size::Colour},
    {"CHB", &CHB, size::Colour},
    {"CTF", &CTF, size::Colour},
    {"CTB", &CTB, size::Colour},
    {"CSC", &CSC, size::Colour},
    {"CBB", &CBB, size::Colour},
    {"CBS", &CBS, size::Colour},
    {"CBD", &CBD, size::Colour},
    {"CBT", &CBT, size::Colour},
    {"CBX", &CBX, size::Colour},
    {"CBH", &CBH, size::Colour},
    {"RNN", &myNetNode, size::NetNode},
    {"MMA", &MaxAge, size::Number},
    {"MMM", &MaxMsgs, size::Number},
    {"MRX", &DelRx, size::YesNo},
    {"MMS", &MsgStart, size::Number},
    {"OBD", &defEchoBag, size::Short},
    {"OAL", &DefAccLvl, size::Short},
    {"OGL", &IssueGL, size::YesNo},
    {"ODS", &DnStyle, size::YesNo},
    {"OER", &EchoRootDir, size::RootDir},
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
}};

#undef ORV_EXEC_ROWS

std::string config_file() { return dos_join(GTPath, "orv.cnf"); }

void apply_setting_line(std::string_view line) {
  std::string key, value;
  if (!split_setting_line(line, key, value)) return;
  for (const KeyRow& row : ORV) {
    size_t n = std::strlen(row.key);
    if (std::string_view(key).substr(0, n) == row.key) {
      *row.value = cut_to(strip_leading(value), row.size);
      return;
    }
  }
}

bool read_settings(std::string_view path) {
  dos::TextReader in(path);
  if (!in.is_open()) return false;
  while (auto piece = in.read_piece(128)) apply_setting_line(*piece);
  return true;
}

dos::ReplaceResult write_settings(std::string_view path) {
  return dos::replace_text_file(path, [](dos::TextWriter& out) {
    for (const KeyRow& row : ORV) {
      *row.value = strip_leading(*row.value);
      if (!out.printf("%s=%s\n", row.key, row.value->c_str())) return false;
    }
    return true;
  });
}

void get_config() {
  if (!read_settings(config_file())) configure();
  getPaths();
}

void conf_save() {
  if (ask("\n Please Confirm - Save Data") != 'Y') return;
  std::string path = config_file();
  dos::ReplaceResult r = write_settings(path);
  if (!r) {
    // The old file is untouched; say what failed.
    std::string reason = r.error.empty() ? std::string(std::strerror(errno)) : r.error;
    error_msg("\n Settings NOT saved: %s\n %.160s", path.c_str(), reason.c_str());
  }
}

}  // namespace orv
