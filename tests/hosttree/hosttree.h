// The host-tree builder: makes a complete, consistent bulletin board in a directory, every
// file in the host's own byte format (CR LF text, code page 437, little-endian records).
// Tests, the demo and orv-mkboard use it; Board says where everything is.
//
// Layout under `dir` (drives are Linux directories named through ORVDRIVES):
//   c/            drive C:   c/GT is the host directory C:\GT (GTPATH)
//                            c/GT/BBS is the BB directory, c/GT/DD the DD directory
//                            c/GT/FILES/<AREA> the file areas, c/GT/MSGS/<AREA> message areas
//                            c/ECHO/<E01001> the echo areas (EchoRootDir C:\ECHO, style 0)
//   m/            drive M:   the mail drive: mailin, mailin/filein/*.ECO, mailout/GCONSOL.CTL
//   tmp/          for TMP
//   backup/       for ORVBACKUP (made by the first backup)
//   calls.log     what the stand-ins for SYSOP.EXE, DELREN.EXE and the tools were called with
#pragma once
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

namespace hosttree {

// One Execute-menu record of ORV.CNF (UXNn, UXKn, UXPn).
struct ExecEntry {
  std::string name;     // up to 9 characters
  std::string key;      // selection letter
  std::string command;  // command line, up to 64 characters
};

struct Options {
  bool orv_cnf = true;        // write ORV.CNF; false gives the first run without settings
  bool sysop_exe = true;      // put the SYSOP.EXE stand-in in the host directory
  bool delren_exe = true;     // put the DELREN.EXE stand-in in the host directory
  bool dos_delren = false;    // that stand-in a DOS program (run by the DOS emulator), which
                              // logs each call in C:\GT\DELREN.LOG
  bool mmr_copy = false;      // also write the MMR tool's copy C:\GT\MM\GTMDIR.BBS
  bool gtpath_linux = false;  // GTPATH as the Linux path of the host directory, not C:\GT
  bool diz = false;           // ODZ=Y: new files are described from their FILE_ID.DIZ
  std::string editor;         // REP (EditPath); empty leaves the setting empty
  std::string ansi_editor;    // RAE (AnsiiEdit)
  std::string mmr;            // RMP (MMRPath)
  std::string edit_utf8;      // OUE (EditUtf8): "Y", "N", or empty for the locale's default
  std::string dos_emulator;   // RDE (DosEmu): empty for the default, or "none"
  // The Execute entries in use, records 0, 1, ... (the rest stay EMPTYITEM). The default
  // entry runs the board's NODELIST.EXE stand-in.
  std::vector<ExecEntry> exec = {{"Nodelist", "N", "C:\\GT\\UTIL\\NODELIST.EXE /Q"}};
  // The requests of a GM/GQ batch for the hub 250/401 that an earlier run left waiting in
  // GMGQ.ORV (".GM E01/001,4593", ".GQ E02/001"); none: no batch file.
  std::vector<std::string> gmgq_requests;
};

struct FileArea {
  std::string dos_dir;        // as GTDIR.BBS names it: C:\GT\FILES\UTILS
  std::filesystem::path dir;  // the Linux directory
  std::string name;           // the area's name
  bool has_listing = true;    // whether FILES.BBS exists
};

struct MessageArea {
  std::string dos_dir;  // C:\GT\MSGS\LOCAL, C:\ECHO\E01001
  std::filesystem::path dir;
  std::string name;
  char kind = ' ';  // '~' netmail, '^' echomail, ' ' local
};

struct Board {
  std::filesystem::path root;       // the directory given to make_board
  std::filesystem::path drive_c;    // root/c
  std::filesystem::path drive_m;    // root/m, the mail drive
  std::filesystem::path gt;         // the host directory (C:\GT)
  std::filesystem::path bb;         // the BB directory (C:\GT\BBS)
  std::filesystem::path dd;         // the DD directory (C:\GT\DD)
  std::filesystem::path tmp;        // for TMP
  std::filesystem::path backup;     // for ORVBACKUP: the backup copies, outside the drives
  std::filesystem::path calls_log;  // the stand-ins append one line per call here

  std::string gtpath;     // the value for GTPATH
  std::string orvdrives;  // the value for ORVDRIVES: "C=<root>/c;M=<root>/m"

  std::vector<FileArea> file_areas;        // in GTDIR.BBS order
  std::vector<MessageArea> message_areas;  // in GTMDIR.BBS order
  std::filesystem::path netmail;           // the netmail area's directory

  // GTPATH, ORVDRIVES, TMP and ORVBACKUP for a child process, and PATH with the host directory
  // first (as a DOS board has C:\GT on its PATH, so that a bare DELREN is found).
  std::vector<std::pair<std::string, std::string>> env() const;
  // A file of the host directory by its name as written (gt / name).
  std::filesystem::path host_file(const std::string& name) const { return gt / name; }
};

// Makes the board in `dir` (created when missing; files already there are overwritten).
// Throws std::runtime_error when a file cannot be written.
Board make_board(const std::filesystem::path& dir, const Options& options = {});

// One call recorded by a stand-in program.
struct Call {
  std::string program;            // SYSOP.EXE, DELREN.EXE, NODELIST.EXE, or a tool's label
  std::string cwd;                // the Linux directory it ran in
  std::vector<std::string> args;  // its arguments
};
// The calls recorded in board.calls_log, oldest first (none when the log does not exist).
std::vector<Call> read_calls(const Board& board);

// Writes an executable stand-in program at `path` that appends its label, working directory
// and arguments (tab-separated) to `log` and prints them. With `append_line` set it also
// appends that line (and CR LF) to the file named by its last argument, as an editor saving a
// change would.
void write_stand_in(const std::filesystem::path& path, const std::string& label,
                    const std::filesystem::path& log, const std::string& append_line = "");

// The FILE_ID.DIZ inside the utilities area's NEWTOOL.ZIP (a new file the listing lacks).
inline constexpr const char* kNewToolDiz =
    "\x1b[1;33mNEWTOOL v1.0\x1b[0m - the new tool\r\n"
    "Sorts and packs \x82 file areas\r\n"
    "\r\n"
    "Shareware, (c) 2002\r\n\x1a";

// The echo day the board's bag files, .ECO offers and GCONSOL.CTL values are built around.
inline constexpr int kBoardEchoDay = 4593;

}  // namespace hosttree
