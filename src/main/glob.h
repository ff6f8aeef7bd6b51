// The program's global state: the settings of ORV.CNF, the host locations and table paths
// derived at start-up, and the few flags the start-up leaves for the rest of the program.
// Every setting is text of at most size - 1 characters (the sizes below); numbers, colours,
// Y/N answers and drive letters are text too. Values keep the blanks they were given; use
// trimmed() before a value becomes part of a path or a command line.
#pragma once
#include <array>
#include <cstddef>
#include <string>
#include <string_view>

namespace orv {

// ---- Settings (ORV.CNF), in the order of the key table ----------------------------------

// Buffer sizes: a setting holds at most size - 1 characters.
namespace size {
constexpr std::size_t FileName = 13;  // Routing .. Windows
constexpr std::size_t Command = 65;   // EditPath, MMRPath, AnsiiEdit, UserExec command
constexpr std::size_t Drive = 3;      // MailDrive
constexpr std::size_t NetNode = 8;    // Hub, myNetNode
constexpr std::size_t Colour = 3;     // CNF .. CBH
constexpr std::size_t Number = 6;     // MaxAge, MaxMsgs, MsgStart
constexpr std::size_t YesNo = 2;      // DelRx, IssueGL, DnStyle
constexpr std::size_t Short = 3;      // defEchoBag, DefAccLvl
constexpr std::size_t RootDir = 33;   // EchoRootDir
constexpr std::size_t ExecName = 10;  // UserExec name
constexpr std::size_t ExecKey = 2;    // UserExec key
}  // namespace size

// File names of the host's six routing section files.
extern std::string Routing, Consol, Distrib, Inbound, Outbound, Windows;
// Commands of the text editor, the MMR tool and the ANSI editor.
extern std::string EditPath, MMRPath, AnsiiEdit;
// Drive letter of the mail directories (no colon) and the default echo source hub.
extern std::string MailDrive, Hub;
// File-listing colours (foreground/background pairs) and the continued-description column.
extern std::string CNF, CNB, CSF, CSB, CUF, CUB, CDF, CDB, COF, COB, CPF, CPB, CHF, CHB, CTF, CTB,
    CSC;
// Bulletin-list colours.
extern std::string CBB, CBS, CBD, CBT, CBX, CBH;
// The board's own net/node.
extern std::string myNetNode;
// Message-base defaults.
extern std::string MaxAge, MaxMsgs, DelRx, MsgStart;
// Echo defaults and options.
extern std::string defEchoBag, DefAccLvl, IssueGL, DnStyle, EchoRootDir;

// One Execute-menu entry; the name "EMPTYITEM" marks a free one.
struct UserExecRec {
  std::string name = "EMPTYITEM";  // label, at most 9 characters
  std::string key;                 // selection letter
  std::string command;             // command line, at most 64 characters
};
constexpr int kUserExecCount = 10;
extern std::array<UserExecRec, kUserExecCount> UserExec;
inline constexpr std::string_view kEmptyItem = "EMPTYITEM";
// Whether an Execute record is in use (its name is not exactly "EMPTYITEM").
bool exec_in_use(const UserExecRec& rec);

// Puts every setting back to its initial value (start-up state; tests use it).
void reset_settings();

// ---- Host locations and table paths (set at start-up and by getPaths) -------------------

extern std::string MyPath;      // the program's own path
extern std::string MyHelpPath;  // ORVANE.HLP beside the program
extern std::string GTPath;      // value of GTPATH: the host's directory
extern std::string GT_cnf;      // "%s\gt.cnf" from GTPath
extern std::string CbsBbs;      // BB entry of GT.CNF, else GTPath: second place for host files
extern std::string DDbase;      // DD entry of GT.CNF, empty if none
extern std::string EDayStrt;    // today's echo day as decimal text
// Full paths of the routing, consolidation, distribution, inbound, outbound and call-window
// section files, of GTMDIR.BBS and of ECHOLIST.BBS.
extern std::string Rpath, Cpath, Dpath, Ipath, Opath, Wpath, Mpath, Epath;

// Whether the host's SYSOP.EXE / DELREN.EXE were found (set by the title window).
extern int sysopMenu;
extern int messageMenu;
// The -d switch: the idle hook gives up no time slices.
extern bool ignoreDV;

// The version text: "V1.12" and the code-page-437 character 0xE1.
inline const std::string Version = "V1.12\xE1";

// Resets the locations, paths and flags above to their empty start-up state (tests).
void reset_locations();

// ---- Helpers for setting values ------------------------------------------------------

// `value` cut to at most size - 1 characters.
std::string cut_to(std::string_view value, std::size_t size);
// `value` without leading blanks.
std::string strip_leading(std::string_view value);
// `value` without blanks at either end: what reaches the file system or a command line.
std::string trimmed(std::string_view value);

}  // namespace orv
