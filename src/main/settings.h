// The settings of ORV.CNF: one struct whose members carry their start values, and the
// program's current copy of it. Every setting is text of at most size - 1 characters (the
// sizes below); numbers, colours, Y/N answers and drive letters are text too. Values keep
// the blanks they were given; use dos::trim() before a value becomes part of a path or a
// command line.
#pragma once
#include <array>
#include <cstddef>
#include <string>
#include <string_view>

namespace orv {

// Buffer sizes: a setting holds at most size - 1 characters.
namespace size {
constexpr std::size_t FileName = 13;  // Routing .. Windows
constexpr std::size_t Command = 65;   // EditPath, MMRPath, AnsiiEdit, UserExec command
constexpr std::size_t Drive = 3;      // MailDrive
constexpr std::size_t NetNode = 8;    // Hub, myNetNode
constexpr std::size_t Colour = 3;     // CNF .. CBH
constexpr std::size_t Number = 6;     // MaxAge, MaxMsgs, MsgStart
constexpr std::size_t YesNo = 2;      // DelRx, IssueGL, DnStyle, DizDesc
constexpr std::size_t Short = 3;      // defEchoBag, DefAccLvl
constexpr std::size_t RootDir = 33;   // EchoRootDir
constexpr std::size_t ExecName = 10;  // UserExec name
constexpr std::size_t ExecKey = 2;    // UserExec key
constexpr std::size_t ExecSet = 11;   // ExecHeadless: up to ten record digits
}  // namespace size

inline constexpr std::string_view kEmptyItem = "EMPTYITEM";

// One Execute-menu entry; the name "EMPTYITEM" marks a free one.
struct UserExecRec {
  std::string name{kEmptyItem};  // label, at most 9 characters
  std::string key;               // selection letter
  std::string command;           // command line, at most 64 characters
};
constexpr int kUserExecCount = 10;
// Whether an Execute record is in use (its name is not exactly "EMPTYITEM").
bool exec_in_use(const UserExecRec& rec);

// Every setting with its start value, in the order of the key table.
struct Settings {
  // File names of the host's six routing section files.
  std::string Routing, Consol, Distrib, Inbound, Outbound, Windows;
  // Commands of the text editor, the MMR tool and the ANSI editor.
  std::string EditPath, MMRPath, AnsiiEdit;
  // Drive letter of the mail directories (no colon) and the default echo source hub.
  std::string MailDrive, Hub;
  // File-listing colours (foreground/background pairs) and the continued-description column.
  std::string CNF = " 3", CNB = " 0", CSF = "14", CSB = " 0", CUF = " 1", CUB = " 0", CDF = "12",
              CDB = " 0", COF = " 6", COB = " 0", CPF = " 4", CPB = " 0", CHF = " 2", CHB = " 0",
              CTF = "15", CTB = " 0", CSC = "24";
  // Bulletin-list colours.
  std::string CBB = " 1", CBS = "14", CBD = " 2", CBT = " 2", CBX = "15", CBH = " 3";
  // The board's own net/node.
  std::string myNetNode;
  // Message-base defaults.
  std::string MaxAge = "00028", MaxMsgs = "01000", DelRx = "N", MsgStart = "00001";
  // Echo defaults and options.
  std::string defEchoBag, DefAccLvl, IssueGL, DnStyle, EchoRootDir;
  // The ten Execute-menu entries.
  std::array<UserExecRec, kUserExecCount> UserExec{};
  // Settings older copies of the program do not know (their rows follow UXP9 in ORV.CNF).
  // Y: Validate describes new files from the FILE_ID.DIZ inside them.
  std::string DizDesc;
  // Whether the editors get a UTF-8 working copy of a DOS file: Y, N, or empty for the
  // default (Y on a UTF-8 locale).
  std::string EditUtf8;
  // The DOS emulator that runs the host's DOS programs: a command ("dosbox", the default when
  // empty, or another taking its options), or "none".
  std::string DosEmu;
  // The Execute entries (their record digits, "0" to "9") whose DOS programs run without the
  // emulator's window, as tools that need no keyboard.
  std::string ExecHeadless;
  // The all-files list and its colour twin in the host's display directory (8.3 names;
  // empty: ALLFILES.BBS and ALLFILES.CBS).
  std::string AllFilesBbs, AllFilesCbs;
};

// The settings the program runs with. Start-up and the configuration menu load them; a
// fresh value (`settings() = {}`) puts every setting back to its start value.
Settings& settings();

}  // namespace orv
