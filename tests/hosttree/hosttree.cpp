// The board builder: the directory tree, the host's text files (CR LF, code page 437) and
// its record files, all consistent with each other: every echo in the routing tables has its
// distribution line, message area, offers and consolidation records; every area in the area
// lists exists.
#include "hosttree.h"

#include <sys/stat.h>
#include <utime.h>

#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <fstream>
#include <sstream>
#include <stdexcept>

#include "records.h"
#include "upload_archive.h"

namespace fs = std::filesystem;

namespace hosttree {

namespace {

// The last byte, E1, shows as ß in code page 437. It stays a single byte, as the host's files are
// not UTF-8. Both forms of the bulletin print this text.
const std::string kVersion = "V1.12\xE1";

// The attribute lets the compiler check the arguments of each call against its format string.
std::string fmt(const char* f, ...) __attribute__((format(printf, 1, 2)));
std::string fmt(const char* f, ...) {
  // Formats twice: the first pass only measures, the second writes into a string of that size. The
  // first pass uses up `ap`, so the second needs its own copy. A formatting error gives an empty
  // string.
  va_list ap;
  va_start(ap, f);
  va_list ap2;
  va_copy(ap2, ap);
  int n = vsnprintf(nullptr, 0, f, ap);
  va_end(ap);
  std::string s(size_t(n > 0 ? n : 0), '\0');
  // The length passed includes the closing NUL, which lands on the string's own terminator.
  vsnprintf(s.data(), s.size() + 1, f, ap2);
  va_end(ap2);
  return s;
}

// Replaces an existing file and changes no bytes. The directory must already exist. The stream is
// tested after close, so an error that appears only when buffered data is flushed is thrown too.
void write_file(const fs::path& p, const std::string& bytes) {
  std::ofstream out(p, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), std::streamsize(bytes.size()));
  out.close();
  if (!out) throw std::runtime_error("cannot write " + p.string());
}

// Text lines with DOS line ends.
std::string crlf(const std::vector<std::string>& lines) {
  // The last line gets its CR LF as well, and an empty element makes a blank line.
  std::string s;
  for (const auto& l : lines) s += l + "\r\n";
  return s;
}

// Creates missing parents and accepts a directory that is already there. Returning the path lets
// callers create and name a directory in one step.
fs::path make_dir(const fs::path& p) {
  std::error_code ec;
  fs::create_directories(p, ec);
  if (ec) throw std::runtime_error("cannot create " + p.string() + ": " + ec.message());
  return p;
}

// Calendar values as people write them: a full year, and months from 1.
struct Date {
  int year, month, day;
};

// Sets the file's modification time to noon local time of the date, so that the local
// date the program reads back is that date whatever the time zone.
void set_date(const fs::path& p, Date d) {
  std::tm tm{};
  // Converts to the C library's counting: 24 December 2003 becomes year 103 and month 11.
  tm.tm_year = d.year - 1900;
  tm.tm_mon = d.month - 1;
  tm.tm_mday = d.day;
  tm.tm_hour = 12;
  // Lets mktime work out whether summer time applies on that date; a fixed value could shift the
  // hour.
  tm.tm_isdst = -1;
  std::time_t t = std::mktime(&tm);
  // Access time and modification time, in that order, both set to the same moment.
  struct utimbuf times {
    t, t
  };
  if (utime(p.c_str(), &times) != 0) throw std::runtime_error("cannot date " + p.string());
}

// Month first and two-digit year, as in the listings: 24 December 2003 gives "12-24-03".
std::string date_text(Date d) { return fmt("%02d-%02d-%02d", d.month, d.day, d.year % 100); }

// Puts in one comma, which suits sizes below a million: 999 stays "999", 1234 becomes "1,234". The
// %03ld keeps the zeros, so 45002 gives "45,002" and not "45,2".
std::string size_text(long size) {
  if (size <= 999) return fmt("%ld", size);
  return fmt("%ld,%03ld", size / 1000, size % 1000);
}

// A FILES.BBS entry line in the host's columns: name 1-12, size 14-21, upload date 24-31,
// file date 34-41, offline mark 42, description from 44.
std::string entry_line(const std::string& name, const std::string& size, const std::string& ul,
                       const std::string& fd, char flag, const std::string& desc) {
  // Each width comes with an equal precision, so a long value is cut instead of pushing later
  // columns to the right. The flag follows the file date directly: 12 + 1 + 8 + 2 + 8 + 2 + 8 puts
  // it in column 42.
  return fmt("%-12.12s %8.8s  %8.8s  %8.8s%c %s", name.c_str(), size.c_str(), ul.c_str(),
             fd.c_str(), flag, desc.c_str());
}

// A continuation line as the host writes it: the bar in column 24.
std::string more_line(const std::string& text) {
  // Twenty-three blanks put the bar in column 24, under the upload date. Empty text leaves the bar
  // alone, with no blank after it.
  return std::string(23, ' ') + "|" + (text.empty() ? "" : " " + text);
}

// A file of `size` bytes of readable filler, dated `date`.
void make_data_file(const fs::path& p, long size, Date date) {
  // Whole copies of the filler overshoot, and the resize then cuts to the exact size, which the
  // listings and tests compare.
  std::string bytes;
  bytes.reserve(size_t(size));
  const std::string fill = "Orvane test board data. ";
  while (long(bytes.size()) < size) bytes += fill;
  bytes.resize(size_t(size));
  write_file(p, bytes);
  // Dated last, because writing the file sets its modification time to now.
  set_date(p, date);
}

// Upper-case DOS form of a directory below drive C.
std::string dos_c(const std::string& rel) { return "C:\\" + rel; }

// ANSI colour for a PC colour number, as the host's colour files use it (black background).
std::string ansi(int colour) {
  // PC colours hold blue in bit 0 and red in bit 2; ANSI has them the other way round, so the
  // table swaps 1 with 4 and 3 with 6. Bit 3 means bright: 14 is bright 6, which maps to 3 and
  // gives ESC[1;33;40m.
  static const int map[8] = {0, 4, 2, 6, 1, 5, 3, 7};
  return fmt("\x1b[%s%d;40m", (colour & 8) ? "1;" : "", 30 + map[colour & 7]);
}

// A display screen in its two forms: plain .BBS and colour .CBS.
void make_screen(const fs::path& dir, const std::string& base, const std::string& title,
                 const std::vector<std::string>& body) {
  // The plain form underlines the title with as many "=" as it has characters.
  std::vector<std::string> plain;
  plain.push_back("");
  plain.push_back("  " + title);
  plain.push_back("  " + std::string(title.size(), '='));
  plain.push_back("");
  for (const auto& l : body) plain.push_back("  " + l);
  write_file(dir / (base + ".BBS"), crlf(plain));

  std::vector<std::string> colour;
  // Resets the colours and clears the screen before drawing.
  colour.push_back("\x1b[0m\x1b[2J");
  // The box is made of code page 437 double-line characters. Its top and bottom are two longer
  // than the title, because the title row has a blank on each side. Colour sequences take no room
  // on the screen and do not count.
  colour.push_back(ansi(1) + "\xC9" + std::string(title.size() + 2, '\xCD') + "\xBB");
  colour.push_back(ansi(1) + "\xBA " + ansi(14) + title + ansi(1) + " \xBA");
  colour.push_back(ansi(1) + "\xC8" + std::string(title.size() + 2, '\xCD') + "\xBC");
  for (const auto& l : body) colour.push_back(ansi(15) + "  " + l);
  colour.push_back("\x1b[0m");
  write_file(dir / (base + ".CBS"), crlf(colour));
}

// --- file areas ---------------------------------------------------------------------------

void make_utils_area(const fs::path& dir) {
  // On disk: three listed files, one file the listing does not know yet.
  const Date arc{1993, 3, 5}, fix{1994, 11, 20}, edit{2001, 6, 30};
  // These sizes and dates are compared with the listing by the tests. 999 is the largest size
  // written without a comma.
  make_data_file(dir / "ARCTOOL.ZIP", 1234, arc);
  make_data_file(dir / "DISKFIX.ZIP", 23456, fix);
  make_data_file(dir / "EDITPLUS.ZIP", 999, edit);
  // Holds a FILE_ID.DIZ, so there is a description to be found for a file the listing lacks. It
  // must stay out of the lines below.
  write_file(dir / "NEWTOOL.ZIP",
             zip_of_size({{"NEWTOOL.EXE", "MZ tool"}, {"FILE_ID.DIZ", kNewToolDiz}}, 4321));
  set_date(dir / "NEWTOOL.ZIP", {2002, 2, 2});
  // The layout is relied on by position: ARCTOOL.ZIP has to be the sixth line, and the listing has
  // to have exactly three continuation lines.
  std::vector<std::string> l = {
      "",
      " " + std::string(37, '\xC4'),
      "  Utilities and Tools - archivers and disk tools",
      " Filename       Size  U/L Date  FileDate  Description",
      "",
      entry_line("ARCTOOL.ZIP", size_text(1234), "03-06-93", date_text(arc), ' ',
                 "Archive maker and lister, v2.1"),
      // Its size has changed since it was listed.
      entry_line("DISKFIX.ZIP", size_text(19870), "11-21-94", date_text(fix), ' ',
                 "Disk checker: finds lost clusters"),
      more_line("and cross-linked files; repairs the"),
      more_line("directory tree when asked to."),
      // Offline: the file has been moved off the board.
      entry_line("OLDSCAN.ZIP", size_text(45002), "01-10-92", "12-30-91", '*',
                 "Virus scanner (superseded)"),
      "",
      "  Editors",
      "",
      entry_line("EDITPLUS.ZIP", size_text(999), "07-01-01", date_text(edit), ' ',
                 "Small text editor"),
      more_line("Handles files up to 64K; mouse support."),
      // Listed, but its file is gone from the directory.
      entry_line("GONE.ZIP", size_text(12000), "05-05-95", "05-01-95", ' ', "Line editor for DOS"),
  };
  write_file(dir / "FILES.BBS", crlf(l));
}

void make_games_area(const fs::path& dir) {
  // The dates lie on both sides of 2000, which a comparison of two-digit years alone would put in
  // the wrong order.
  const Date chess{1995, 1, 15}, tetra{1992, 8, 8}, maze{2003, 12, 24};
  make_data_file(dir / "CHESS.ZIP", 5000, chess);
  make_data_file(dir / "TETRA.ZIP", 777, tetra);  // listed as offline: it came back
  make_data_file(dir / "MAZE.ZIP", 2048, maze);
  make_data_file(dir / "FILES.BAK", 120, {1999, 9, 9});  // never a file of the area
  make_dir(dir / "SAVES");                               // subdirectories are not files
  // Covers cases the utilities listing lacks: an offline mark on a file that is present, an upload
  // date equal to the file date, and a continuation line with no text.
  std::vector<std::string> l = {
      "",
      "  Games",
      " =====",
      "",
      entry_line("CHESS.ZIP", size_text(5000), "01-16-95", date_text(chess), ' ',
                 "Chess against the computer"),
      entry_line("TETRA.ZIP", size_text(777), "08-09-92", date_text(tetra), '*', "Falling blocks"),
      entry_line("MAZE.ZIP", size_text(2048), date_text(maze), date_text(maze), ' ',
                 "3D maze walker"),
      more_line(""),
  };
  write_file(dir / "FILES.BBS", crlf(l));
}

void make_texts_area(const fs::path& dir) {
  // No listing yet: validation makes one.
  make_data_file(dir / "README.TXT", 300, {1996, 4, 1});
  // With no FILES.BBS written here, the area's `listing` flag in make_board has to be false.
  make_data_file(dir / "FAQ.TXT", 1500, {1997, 7, 7});
}

void make_uploads_area(const fs::path& dir) {
  // An empty directory with a listing: every entry is offline.
  std::vector<std::string> l = {
      "",
      "  New Uploads - checked by the sysop before they move on",
      "",
      entry_line("UPLOAD1.ZIP", "3,100", "02-14-98", "02-10-98", ' ', "Uploaded by: Sysop"),
  };
  write_file(dir / "FILES.BBS", crlf(l));
}

// --- message areas ------------------------------------------------------------------------

struct MsgSpec {
  std::string rel;  // below drive C
  std::string name;
  // The marker put before the path in GTMDIR.BBS: '~' netmail, '^' echo, '$' the sysop's area,
  // blank for none.
  char kind;    // '~', '^', '$' or ' '
  bool single;  // one .MSG file per message, else ten to a .MES file
  int count;
  std::string to;
  // Used when `kind` is '~'; the other areas pass 0.
  uint16_t net, node;  // destination for netmail
};

std::string message_text(const MsgSpec& a, int n) {
  // Both storage styles take their text from here, so a message reads the same in either. The
  // empty last element ends it with a blank line.
  return crlf({fmt("Message %d of the %s area.", n, a.name.c_str()),
               "This board is built for testing the sysop's tools.", ""});
}

// Writes one control record per message and then the texts, both numbered 1 to `count` in the same
// order. Readers match them by that number, so the two parts must use the same count.
void make_message_area(const fs::path& dir, const MsgSpec& a) {
  make_dir(dir / "GTMSGS");
  std::string ctl;
  static const char* subjects[] = {"Welcome",         "Node list update", "Re: Welcome",
                                   "Weekly schedule", "Echo feed",        "Question"};
  for (int n = 1; n <= a.count; ++n) {
    MessageHeader h;
    h.number = uint16_t(n);
    // Senders alternate and the six subjects repeat: message 7 has the subject of message 1.
    h.from = n % 2 ? "The Sysop" : "Anna Kowalski";
    h.to = a.to;
    h.subject = subjects[(n - 1) % 6];
    // Blank-padded, unlike the user records: message 1 has " 3- 2-93" and " 9: 7". The remainders
    // keep day, hour and minute in range for larger counts.
    h.date = fmt("%2d-%2d-%02d", 3, n % 28 + 1, 93);
    h.time = fmt("%2d:%2d", (8 + n) % 24, (n * 7) % 60);
    // Runs from 1 to 7 with the message number; it is not worked out from the date.
    h.weekday = uint8_t(n % 7 + 1);
    h.byte115 = 0x20;
    // Differs from message to message, so a record that loses or swaps this word can be noticed.
    h.word122 = uint16_t(0x0100 + n);
    h.netmail = a.kind == '~';
    if (h.netmail) {
      h.dest_net = a.net;
      // Spreads the mail over three nodes: from 401, messages 1, 2 and 3 go to 402, 403 and 401.
      h.dest_node = uint16_t(a.node + (n % 3));
    }
    ctl += message_record(h);
  }
  write_file(dir / "MESSAGE.CTL", ctl);
  if (a.single) {
    for (int n = 1; n <= a.count; ++n)
      write_file(dir / "GTMSGS" / fmt("%05d.MSG", n), message_text(a, n));
  } else {
    // Continues while the file's first message exists. Twelve messages make two bundles, of ten
    // and two; exactly ten make one, with no empty second file.
    for (int file = 1; (file - 1) * 10 < a.count; ++file) {
      std::string bundle;
      for (int slot = 0; slot < 10; ++slot) {
        // Turns file and slot into the message number: file 2, slot 1 is message 12. The marker
        // holds the slot, not the number.
        int n = (file - 1) * 10 + slot + 1;
        if (n > a.count) break;
        bundle += fmt("\x18SOM%d\r\n", slot) + message_text(a, n);
      }
      write_file(dir / "GTMSGS" / fmt("%05d.MES", file), bundle);
    }
  }
}

// --- tables of the host directory ---------------------------------------------------------

struct Echo {
  // Seven characters, such as E01/001. The listing columns and the tests that cut the reference
  // out of a line depend on this length.
  const char* ref;
  const char* desc;      // echo list description
  // Must begin with a digit to be written; see bag_field.
  const char* bag;       // Retain Bag Days or ""
  const char* dir;       // below drive C, or "SKIP"
  const char* dist;      // distribution text (no blanks)
  const char* password;  // or ""
  // Chooses the form of the routing line: with a hub the line names it, without one the line
  // carries `crc`, which must then be filled.
  const char* hub;       // feeding hub, or "" when sponsored here
  const char* crc;       // eight hex digits when sponsored here
};

// The echoes on the system.
const Echo kEchoes[] = {
    {"E01/001", "Pascal Programming", "7", "ECHO\\E01001", "PASCAL_PROGRAMMING", "", "250/401", ""},
    {"E01/002", "C Language", "", "SKIP", "", "", "250/401", ""},
    {"E02/005", "BBS Sysops", "14", "ECHO\\E02005", "BBS_SYSOPS", "SECRET", "250/402", ""},
    {"E03/001", "Local Net Chat", "", "ECHO\\E03001", "LOCAL_NET_CHAT", "", "", "1A2B3C4D"},
};

// "7" gives ",7 " and "14" gives ",14". Text that does not begin with a digit, the empty one
// included, gives four blanks.
std::string bag_field(const std::string& bag) {
  if (!bag.empty() && bag[0] >= '0' && bag[0] <= '9') return fmt(",%-2.2s", bag.c_str());
  return "    ";
}

// One loop over the echo table writes both the routing and the distribution lines, so an echo
// cannot be in one file and missing from the other. ROUTING.BBS and DISTRIB.BBS each close with
// END.
void make_section_files(const fs::path& gt, const fs::path& bb) {
  std::vector<std::string> routing = {
      "; Routing instructions of the Orvane test board, net 250",
      "ROUTING INSTRUCTIONS",
  };
  std::vector<std::string> distrib = {"; Where each echo is stored", "MESSAGE DISTRIBUTION"};
  for (const auto& e : kEchoes) {
    // A fed echo names its hub: "ACCEPT     E01/001 -> 250/401". A sponsored one shows its digits
    // in two halves: "1A2B3C4D" becomes "$1A2B-3C4D".
    if (*e.hub)
      routing.push_back(fmt("   ACCEPT     %s -> %s", e.ref, e.hub));
    else
      routing.push_back(fmt("   ACCEPT     %s    $%4.4s-%4.4s", e.ref, e.crc, e.crc + 4));
    std::string dir = e.dir;
    std::string bag = bag_field(e.bag);
    // Three forms of line: SKIP with no directory, a directory with text and password as in
    // "C:\ECHO\E02005 , BBS_SYSOPS(SECRET)", and the same without the password.
    if (dir == "SKIP")
      distrib.push_back(fmt("   %s%s -> SKIP", e.ref, bag.c_str()));
    else if (*e.password)
      distrib.push_back(fmt("   %s%s -> %s , %s(%s)", e.ref, bag.c_str(), dos_c(dir).c_str(),
                            e.dist, e.password));
    else
      distrib.push_back(fmt("   %s%s -> %s , %s", e.ref, bag.c_str(), dos_c(dir).c_str(), e.dist));
  }
  routing.push_back("END");
  distrib.push_back("END");
  write_file(gt / "ROUTING.BBS", crlf(routing));
  write_file(gt / "DISTRIB.BBS", crlf(distrib));
  write_file(gt / "CONSOL.BBS",
             crlf({"BAG CONSOLIDATION", "    250/401,ZQ", "    250/402,ZQ", "END"}));
  // The two lists name different hubs, so a program that mixes them up gives a visibly different
  // result.
  write_file(gt / "INBOUND.BBS", crlf({"INBOUND NODES", "    250/402", "END"}));
  write_file(gt / "OUTBOUND.BBS", crlf({"OUTBOUND NODES", "    250/401", "END"}));
  // The call windows live only in the BB directory.
  write_file(bb / "WINDOWS.BBS",
             crlf({"CALL WINDOWS", "    250/403 0200 0400", "    250/401 0100 0130", "END"}));
}

void make_echolist(const fs::path& gt) {
  struct Listed {
    const char* ref;
    const char* desc;
    const char* origin;
  };
  // Deliberately out of order, in upper case, and with echoes the board does not carry, such as
  // E01/003 and E02/001, beside the ones it does.
  static const Listed list[] = {
      {"E05/010", "WEATHER WATCH", "250/402 DAILY"},
      {"E01/001", "PASCAL PROGRAMMING", "250/401 DAILY"},
      {"E01/003", "ASSEMBLY LANGUAGE", "250/401 DAILY"},
      {"E01/002", "C LANGUAGE", "250/401 WEEKLY"},
      {"E02/001", "HARDWARE HELP", "250/403 DAILY"},
      {"E02/005", "BBS SYSOPS", "250/402 DAILY"},
      {"E03/001", "LOCAL NET CHAT", "250/400 DAILY"},
      {"E04/002", "AMATEUR RADIO", "250/403 WEEKLY"},
  };
  std::vector<std::string> l = {
      "Echo list of zone 250 - echoes available from the hubs",
      "Ref      Description                   Source  Feed",
      "-------  ----------------------------  ------- ------",
  };
  // The fixed widths put the origin at column 40, so even the shortest of these lines has 52
  // characters and clears the limit of 50.
  for (const auto& e : list) l.push_back(fmt("%-7s  %-29s %s", e.ref, e.desc, e.origin));
  l.push_back("E09/999  TOO SHORT");  // under 50 characters: no echo line
  write_file(gt / "ECHOLIST.BBS", crlf(l));
}

void make_mail_drive(const fs::path& m) {
  // The directories come first, since write_file does not create them.
  fs::path in = make_dir(m / "MAILIN");
  fs::path filein = make_dir(in / "FILEIN");
  fs::path out = make_dir(m / "MAILOUT");
  // Bags received for two echoes.
  make_data_file(in / fmt("F%04d001.E01", kBoardEchoDay), 600, {2026, 1, 10});
  // Three days behind the first bag, in its name as well as in its file date, and in step with the
  // E02/005 consolidation record below.
  make_data_file(in / fmt("F%04d005.E02", kBoardEchoDay - 3), 400, {2026, 1, 7});
  // The hubs' offers: day counts for E01/001 of 2, 9 and 12; E04/002 sponsored by 250/403;
  // E05/010 offered by one hub only; E02/001 by 250/404 (2 days) and 250/403 (6 days).
  const int16_t d = 4600;
  const EcoOffer h401[] = {{1, 1, d - 2}, {1, 3, d - 3}, {4, 2, d - 4}, {1, 2, d - 1}};
  const EcoOffer h402[] = {{1, 1, d - 9}, {1, 3, d - 10}, {2, 5, d - 1}, {5, 10, d - 5}};
  // E04/002 here has a day five ahead of the header, so its age comes out negative, at -5.
  const EcoOffer h403[] = {{1, 3, d - 12}, {1, 1, d - 12}, {4, 2, d + 5}, {2, 1, d - 6}};
  // The last argument is the number of offers and has to match the array's length.
  write_file(filein / "250-401.ECO", eco_file(d, h401, 4));
  write_file(filein / "250-402.ECO", eco_file(d, h402, 4));
  write_file(filein / "250-403.ECO", eco_file(d, h403, 4));
  // A hub the board has no node line for yet offers E02/001 sooner than 250/403 does.
  const EcoOffer h404[] = {{2, 1, d - 2}};
  write_file(filein / "250-404.ECO", eco_file(d, h404, 1));
  // Consolidation records: two of distributed echoes, one of an echo no longer distributed
  // (E01/009), two with the special values, and one of a distributed echo for a node that is
  // not in BAG CONSOLIDATION (250/403; the tidy keeps it).
  std::string g;
  // Net, node, group, number and value. The tests read the first record by position, so it has to
  // stay first.
  g += gconsol_record(250, 401, 1, 1, kBoardEchoDay);
  g += gconsol_record(250, 401, 1, 2, kBoardEchoDay);
  g += gconsol_record(250, 402, 2, 5, kBoardEchoDay - 3);
  g += gconsol_record(250, 401, 1, 9, 4500);
  g += gconsol_record(250, 402, 1, 1, 9999);
  g += gconsol_record(250, 402, 2, 5, 32767);
  g += gconsol_record(250, 403, 1, 2, kBoardEchoDay);
  write_file(out / "GCONSOL.CTL", g);
}

void make_users(const fs::path& gt) {
  // The position in this vector is the record number in USER.CTL, and the tests look up records 1
  // to 6 by it. A new user belongs at the end, and needs a matching entry in `towns`.
  std::vector<User> users(7);
  users[0].name = "The Sysop";
  users[0].access = 'Z';
  users[1].name = "Anna Kowalski";
  users[2].name = "Bert Miller";
  users[3].name = "Carl de Vries";
  users[3].deleted = true;
  users[4].name = "Dora Ng";
  users[4].banned = true;
  users[5].name = "Emil Strand";
  users[5].expert = true;
  users[6].name = "Frida Okafor";
  // Indexed by user, so it needs as many entries as there are users. The last one is empty because
  // that user's town is replaced after the loop.
  static const char* towns[] = {"Test Board",
                                "Gdansk, Poland",
                                "Leeds, England",
                                "Utrecht",
                                "Singapore",
                                "Bergen, Norway",
                                ""};
  for (size_t i = 0; i < users.size(); ++i) {
    User& u = users[i];
    int n = int(i);
    // The remainders keep months within 1 to 12 and days within 1 to 28, valid in any month. User
    // 1 gets "02-04-93" and "19:11", zero-padded, so the separators stay at fixed places.
    u.first_date = fmt("%02d-%02d-%02d", n % 12 + 1, n * 3 % 28 + 1, 92 + n % 3);
    u.first_time = fmt("%02d:%02d", (18 + n) % 24, n * 11 % 60);
    u.last_date = fmt("%02d-%02d-%02d", (n + 5) % 12 + 1, n * 5 % 28 + 1, 94);
    u.last_time = fmt("%02d:%02d", (20 + n) % 24, n * 13 % 60);
    // The numbers below grow with the user by different steps, so that a field read from the wrong
    // offset or record shows another value. User 0 has zeros in several of them.
    u.credits = uint16_t(100 * n);
    u.charges = uint16_t(7 * n);
    u.times_called = int16_t(3 + n * 4);
    u.spare70 = uint8_t(0x40 + n);
    u.from = towns[i];
    u.phone = fmt("555-01%02d", n);
    u.password = fmt("PW%dSECRET", n);
    // Keeps the 'Z' given to the first user; the others cycle through A to D, so user 1 gets B and
    // user 4 gets A.
    if (!u.access) u.access = char('A' + n % 4);
    u.total_calls = int16_t(10 + n * 9);
    u.total_time = int16_t(60 * n + 15);
    u.protocol = "ZXYK"[n % 4];
    u.screen_length = int16_t(n % 2 ? 25 : 24);
    u.upload_kb = int16_t(120 * n);
    u.upload_files = int16_t(n);
    u.download_kb = int16_t(340 * n);
    u.download_files = int16_t(2 * n);
    u.caller_no = 1000 + n * 37;
  }
  // A record whose from field fills all 31 bytes, without a terminator.
  users[6].from = "Rotterdam, the Netherlands, EU!";
  users[6].raw_from = true;
  users[6].access = 0;  // no access level
  // Larger than 65535, so a reader that takes only 16 bits gets 4464 instead.
  users[2].caller_no = 70000;
  std::string file;
  for (const auto& u : users) file += user_record(u);
  write_file(gt / "USER.CTL", file);
}

// The bulletin list in the layout the program writes for a new bulletin.
void make_bulletins(const fs::path& gt) {
  // The plain and the colour form are built from the same date, time, subject and text, so they
  // cannot drift apart.
  const std::string date = "March 5, 1993", time = "20:15:00";
  const std::string subject = "Welcome to the test board";
  const std::vector<std::string> text = {"This board exists to try the sysop's tools on.",
                                         "Please leave a message for the sysop."};
  // Fixed-width fields keep the right edge straight: the date and the time both end in column 76
  // (60 + 16, and 12 + 40 + 16 + 8). A longer subject is cut at 40 characters.
  std::vector<std::string> plain = {
      "",
      "",
      "== Orvane " + kVersion + " " + std::string(60, '='),
      std::string(60, ' ') + fmt("%16.16s", date.c_str()),
      fmt("   SUBJECT: %40.40s                %s", subject.c_str(), time.c_str()),
      std::string(79, '-'),
      ""};
  for (const auto& t : text) plain.push_back(t);
  write_file(gt / "GTBULLET.BBS", crlf(plain));

  // The same numbers stand in ORV.CNF as CBB 1, CBS 14, CBD 2, CBT 2, CBX 15 and CBH 3. Change
  // them together, or the bulletin no longer matches the board's settings.
  const std::string outline = ansi(1), subj = ansi(14), dat = ansi(2), tim = ansi(2),
                    txt = ansi(15), head = ansi(3);
  // Same columns as the plain form; the colour sequences take no room on the screen. The rule's
  // line ends with a reset, after which each text line sets its own colour.
  std::vector<std::string> colour = {
      "\x1b[0m",
      "",
      outline + "\xCD\xCD " + head + "Orvane " + kVersion + " " + outline + std::string(60, '\xCD'),
      std::string(60, ' ') + dat + fmt("%16.16s", date.c_str()),
      "   " + head + "SUBJECT: " + subj + fmt("%40.40s", subject.c_str()) + std::string(16, ' ') +
          tim + time,
      outline + std::string(79, '\xC4') + "\x1b[0m",
      ""};
  for (const auto& t : text) colour.push_back(txt + t);
  write_file(gt / "GTBULLET.CBS", crlf(colour));
}

// Screens are spread over several directories, so a program has to search more than one. The
// board's directories and the local area must exist before this is called.
void make_screens(const Board& b, const fs::path& local_area) {
  make_screen(b.gt, "GTWELCOM", "Welcome to the Orvane Test Board",
              {"Callers: 1 line, 24 hours.", "Sysop: The Sysop"});
  make_screen(b.gt, "GTSYSID", "System identification", {"Net 250, node 400"});
  make_screen(b.gt, "GTMENU", "Main menu",
              {"[F] Files   [M] Messages   [B] Bulletins   [G] Goodbye"});
  make_screen(b.gt, "BULLET1", "Bulletin 1: Board rules", {"Be kind.", "No commercial posts."});
  make_screen(b.bb, "GTBYE", "Goodbye", {"Thanks for calling - call again soon."});
  make_screen(b.bb, "QUEST1", "Questionnaire 1", {"How did you hear about this board?"});
  make_screen(local_area, "MBULLET1", "Local area bulletin", {"The local area is for chat."});
  // A screen the host names by its variant alone, in the DD directory.
  write_file(b.dd / "7", crlf({"", "  Display file 7 (plain)"}));
  write_file(b.dd / "7.CBS", crlf({ansi(14) + "  Display file 7 (colour)\x1b[0m"}));
}

// ORV.CNF as the program writes it: every key in table order, values without leading blanks,
// with the trailing blanks of their dialog fields.
std::string orv_cnf(const Options& o) {
  std::vector<std::string> l;
  // Cuts to `limit` first, then pads to `width`. An empty value is not padded, so its line ends at
  // the "=". "nano" with width 24 gets 20 blanks. A value longer than `width` is kept whole up to
  // `limit`.
  auto put = [&](const std::string& key, std::string value, size_t width = 0, size_t limit = 64) {
    if (value.size() > limit) value.resize(limit);
    if (!value.empty() && value.size() < width) value.resize(width, ' ');
    l.push_back(key + "=" + value);
  };
  put("RRS", "ROUTING.BBS", 12);
  put("RCS", "CONSOL.BBS", 12);
  put("RDS", "DISTRIB.BBS", 12);
  put("RIS", "INBOUND.BBS", 12);
  put("ROS", "OUTBOUND.BBS", 12);
  put("RWS", "WINDOWS.BBS", 12);
  put("REP", o.editor, 24);
  put("RMP", o.mmr, 24);
  put("RAE", o.ansi_editor, 24);
  put("RMD", "M");
  put("RHB", "250/401");
  // Values are written without padding or leading zeros: "3", not "03".
  static const char* colours[][2] = {
      {"CNF", "3"},  {"CNB", "0"}, {"CSF", "14"}, {"CSB", "0"},  {"CUF", "1"},  {"CUB", "0"},
      {"CDF", "12"}, {"CDB", "0"}, {"COF", "6"},  {"COB", "0"},  {"CPF", "4"},  {"CPB", "0"},
      {"CHF", "2"},  {"CHB", "0"}, {"CTF", "15"}, {"CTB", "0"},  {"CSC", "24"}, {"CBB", "1"},
      {"CBS", "14"}, {"CBD", "2"}, {"CBT", "2"},  {"CBX", "15"}, {"CBH", "3"}};
  for (const auto& c : colours) put(c[0], c[1]);
  put("RNN", "250/400");
  put("MMA", "00028");
  put("MMM", "01000");
  put("MRX", "N");
  put("MMS", "00001");
  // One digit in a field of two, so the line ends in a blank: "OBD=7 ".
  put("OBD", "7", 2);
  put("OAL", "10");
  put("OGL", "Y");
  put("ODS", "0");
  put("OER", "C:\\ECHO", 32);
  // Ten slots are written whatever the options hold, because readers find the later keys by
  // position. Unused slots get the name EMPTYITEM with an empty key and command, and entries past
  // the tenth are left out.
  for (size_t n = 0; n < 10; ++n) {
    std::string d = std::to_string(n);
    if (n < o.exec.size()) {
      // Width and limit are both 9, so names are exactly nine characters: "Nodelist" gets one
      // blank, longer names are cut.
      put("UXN" + d, o.exec[n].name, 9, 9);
      put("UXK" + d, o.exec[n].key, 1, 1);
      put("UXP" + d, o.exec[n].command, 64);
    } else {
      put("UXN" + d, "EMPTYITEM");
      put("UXK" + d, "");
      put("UXP" + d, "");
    }
  }
  // Off is written as an empty value, not as "N".
  put("ODZ", o.diz ? "Y" : "");
  put("OUE", o.edit_utf8);
  put("RDE", o.dos_emulator);
  put("OXH", "");
  put("OFA", "");
  put("OFC", "");
  return crlf(l);
}

// Inside single quotes the shell changes nothing, but an apostrophe would end the text. Each one
// closes the quotes, adds an escaped apostrophe and opens them again: it's becomes 'it'\''s'.
std::string shell_quote(const std::string& s) {
  std::string q = "'";
  for (char c : s) {
    if (c == '\'')
      q += "'\\''";
    else
      q += c;
  }
  return q + "'";
}

}  // namespace

std::vector<std::pair<std::string, std::string>> Board::env() const {
  const char* path = std::getenv("PATH");
  return {{"GTPATH", gtpath},
          {"ORVDRIVES", orvdrives},
          {"TMP", tmp.string()},
          {"ORVBACKUP", backup.string()},
          {"PATH", gt.string() + ":" + (path ? path : "/usr/bin:/bin")}};
}

// Writes a shell script that adds one line to `log` per call: label, working directory and
// arguments, separated by tabs, as read_calls expects. The label also goes unquoted into a comment
// of the script, so it must not hold a line break.
void write_stand_in(const fs::path& path, const std::string& label, const fs::path& log,
                    const std::string& append_line) {
  std::string s = "#!/bin/sh\n";
  s += "# Stand-in for " + label + " on the Orvane test board: records how it was called.\n";
  s += "line=" + shell_quote(label) + "\n";
  // The backslash-t put here by C++ is a real tab in the script. pwd -P gives the directory with
  // symbolic links resolved.
  s += "line=\"$line\t$(pwd -P)\"\n";
  s += "for a in \"$@\"; do line=\"$line\t$a\"; done\n";
  // The line is complete before it is written, in one append. printf with %s leaves backslashes in
  // the arguments alone, so DOS paths survive.
  s += "printf '%s\\n' \"$line\" >> " + shell_quote(log.string()) + "\n";
  s += "echo " + shell_quote(label + " stand-in called with:") + " \"$@\"\n";
  if (!append_line.empty()) {
    // The empty loop leaves the last argument in `last`, which is the file an editor is given. The
    // added line ends in CR LF like the rest of the host's text files.
    s += "for last in \"$@\"; do :; done\n";
    s += "[ -n \"$last\" ] && printf '%s\\r\\n' " + shell_quote(append_line) + " >> \"$last\"\n";
  }
  // Reports success even when the test for an argument above it was false.
  s += "exit 0\n";
  write_file(path, s);
  // The execute bits are needed because the script is started directly as a program.
  fs::permissions(path, fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                            fs::perms::others_read | fs::perms::others_exec);
}

// Returns the calls in the order they were made, and an empty list when nothing has written a log
// yet. Tabs separate the fields, so arguments to be read back must hold no tabs or line ends.
std::vector<Call> read_calls(const Board& board) {
  std::vector<Call> calls;
  std::ifstream in(board.calls_log);
  std::string line;
  while (std::getline(in, line)) {
    std::vector<std::string> f;
    std::string cur;
    for (char c : line) {
      if (c == '\t') {
        f.push_back(cur);
        cur.clear();
      } else {
        cur += c;
      }
    }
    // The last field has no tab after it, so it is added here. This also means there is at least
    // one field, and f[0] below is valid. A call without arguments has two fields and leaves
    // `args` empty.
    f.push_back(cur);
    Call c;
    c.program = f[0];
    if (f.size() > 1) c.cwd = f[1];
    for (size_t i = 2; i < f.size(); ++i) c.args.push_back(f[i]);
    calls.push_back(c);
  }
  return calls;
}

// The DOS DELREN stand-in, assembled from delren_dos.asm beside this file (a test checks
// that the two agree): it appends "DELREN" and its command tail to C:\GT\DELREN.LOG.
const unsigned char kDosDelren[] = {
    0x4d, 0x5a, 0x20, 0x01, 0x01, 0x00, 0x00, 0x00, 0x02, 0x00, 0x10, 0x00, 0xff, 0xff, 0xf0, 0xff,
    0xfe, 0xff, 0x00, 0x00, 0x00, 0x01, 0xf0, 0xff, 0x1e, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00,
    0xba, 0x5e, 0x01, 0xb8, 0x01, 0x3d, 0xcd, 0x21, 0x73, 0x0b, 0xba, 0x5e, 0x01, 0x31, 0xc9, 0xb4,
    0x3c, 0xcd, 0x21, 0x72, 0x1a, 0x89, 0xc3, 0x53, 0xb8, 0x02, 0x42, 0x31, 0xc9, 0x31, 0xd2, 0xcd,
    0x21, 0x5b, 0xe8, 0x0f, 0x00, 0xb4, 0x3e, 0xcd, 0x21, 0xbb, 0x01, 0x00, 0xe8, 0x05, 0x00, 0xb8,
    0x00, 0x4c, 0xcd, 0x21, 0xba, 0x56, 0x01, 0xb9, 0x06, 0x00, 0xb4, 0x40, 0xcd, 0x21, 0x30, 0xed,
    0x8a, 0x0e, 0x80, 0x00, 0xba, 0x81, 0x00, 0xb4, 0x40, 0xcd, 0x21, 0xba, 0x5c, 0x01, 0xb9, 0x02,
    0x00, 0xb4, 0x40, 0xcd, 0x21, 0xc3, 0x44, 0x45, 0x4c, 0x52, 0x45, 0x4e, 0x0d, 0x0a, 0x43, 0x3a,
    0x5c, 0x47, 0x54, 0x5c, 0x44, 0x45, 0x4c, 0x52, 0x45, 0x4e, 0x2e, 0x4c, 0x4f, 0x47, 0x00, 0x00,
    0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00,
    0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00,
    0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00,
    0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00,
    0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00,
    0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00,
    0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00,
    0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00,
    0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00};

// Builds the tree from the top down: directories, then settings, then the areas with their lists,
// and last the files that refer to them. The Board returned holds the paths as it goes, and later
// steps read them from it. A failed write or directory ends the build with an exception.
Board make_board(const fs::path& dir, const Options& o) {
  Board b;
  // An absolute path stays right when a program runs in another directory. A `dir` with a closing
  // slash keeps an empty last part after normalising, which the next line removes.
  b.root = fs::absolute(make_dir(dir)).lexically_normal();
  if (b.root.has_filename() == false) b.root = b.root.parent_path();
  b.drive_c = make_dir(b.root / "c");
  b.drive_m = make_dir(b.root / "m");
  b.gt = make_dir(b.drive_c / "GT");
  b.bb = make_dir(b.gt / "BBS");
  b.dd = make_dir(b.gt / "DD");
  b.tmp = make_dir(b.root / "tmp");
  b.backup = b.root / "backup";
  b.calls_log = b.root / "calls.log";
  // Both forms name the same directory; the drive map below turns the DOS form into the Linux one.
  b.gtpath = o.gtpath_linux ? b.gt.string() : "C:\\GT";
  b.orvdrives = "C=" + b.drive_c.string() + ";M=" + b.drive_m.string();

  // "BB= " has a blank after the sign and "DD=" has none, so a reader must cope with both. The
  // tests compare these two lines exactly.
  write_file(b.gt / "GT.CNF", crlf({
                                  "; Host configuration of the Orvane test board",
                                  "SYSNAME=Orvane Test Board",
                                  "SYSOP=The Sysop",
                                  "NODE=250/400",
                                  "BB= C:\\GT\\BBS",
                                  "DD=C:\\GT\\DD",
                                  "MAXLINES=1",
                              }));
  if (o.orv_cnf) write_file(b.gt / "ORV.CNF", orv_cnf(o));

  // File areas.
  struct AreaSpec {
    const char* level;
    const char* marker;
    const char* rel;
    const char* name;
    // Fills the area's directory, which must already exist when it is called.
    void (*make)(const fs::path&);
    // Has to agree with what `make` does: true when it writes a FILES.BBS.
    bool listing;
  };
  // The order becomes the order of Board::file_areas, which the tests index: 0 utilities, 1 games,
  // 2 texts.
  static const AreaSpec areas[] = {
      {"10", "", "GT\\FILES\\UTILS", "Utilities and Tools", make_utils_area, true},
      {"10", "", "GT\\FILES\\GAMES", "Games", make_games_area, true},
      {"20", "$", "GT\\FILES\\TEXTS", "Text Files and Documents", make_texts_area, false},
      {"90", "", "GT\\FILES\\UPLOADS", "New Uploads", make_uploads_area, true},
  };
  std::vector<std::string> gtdir = {" File areas of the Orvane test board"};
  for (const auto& a : areas) {
    std::string rel = a.rel;
    fs::path linux_dir = b.drive_c;
    std::string part;
    // Turns "GT\FILES\UTILS" into nested Linux directories below drive C. No backslash follows the
    // last part, so it is added after the loop.
    for (char c : rel) {
      if (c == '\\') {
        linux_dir /= part;
        part.clear();
      } else {
        part += c;
      }
    }
    linux_dir = make_dir(linux_dir / part);
    a.make(linux_dir);
    b.file_areas.push_back({dos_c(rel), linux_dir, a.name, a.listing});
    // One line uses a tab after the level where the others use a blank, so a reader has to accept
    // either.
    gtdir.push_back(std::string(a.level) +
                    (std::string(a.rel) == "GT\\FILES\\UPLOADS" ? "\t" : " ") + a.marker +
                    dos_c(rel) + " " + a.name);
  }
  write_file(b.gt / "GTDIR.BBS", crlf(gtdir));

  // Message areas: netmail, two local ones, and the stored echoes.
  std::vector<MsgSpec> msgs = {
      {"GT\\MSGS\\NETMAIL", "Netmail", '~', true, 3, "Sysop", 250, 401},
      {"GT\\MSGS\\LOCAL", "Local Chat", ' ', false, 12, "All", 0, 0},
      {"GT\\MSGS\\SYSOP", "Sysop Only", '$', true, 1, "The Sysop", 0, 0},
  };
  // Stored echoes come straight from the echo table, so each gets an area to match its
  // distribution line. A skipped echo gets none. E01/001 uses single files and the others bundles,
  // so both styles occur among echoes.
  for (const auto& e : kEchoes)
    if (std::string(e.dir) != "SKIP")
      msgs.push_back({e.dir, e.desc, '^', std::string(e.ref) == "E01/001", 4, "All", 0, 0});
  std::vector<std::string> gtmdir = {" Message areas of the Orvane test board"};
  for (const auto& a : msgs) {
    fs::path linux_dir = b.drive_c;
    std::string part;
    for (char c : a.rel) {
      if (c == '\\') {
        linux_dir /= part;
        part.clear();
      } else {
        part += c;
      }
    }
    linux_dir = make_dir(linux_dir / part);
    make_message_area(linux_dir, a);
    // The '$' is only a mark in the list file; the Board reports such an area as an ordinary one.
    char kind = a.kind == '$' ? ' ' : a.kind;
    b.message_areas.push_back({dos_c(a.rel), linux_dir, a.name, kind});
    if (a.kind == '~') b.netmail = linux_dir;
    // A blank kind adds nothing, so the path follows the level directly: "10 C:\GT\MSGS\LOCAL
    // Local Chat", against "10 ~C:\GT\MSGS\NETMAIL Netmail".
    std::string marker = a.kind == ' ' ? "" : std::string(1, a.kind);
    gtmdir.push_back((a.kind == '~'   ? "10"
                      : a.kind == '$' ? "90"
                                      : "10") +
                     std::string(" ") + marker + dos_c(a.rel) + " " + a.name);
  }
  write_file(b.gt / "GTMDIR.BBS", crlf(gtmdir));
  if (o.mmr_copy) {
    make_dir(b.gt / "MM");
    // Written from the same lines, so the copy equals the original byte for byte.
    write_file(b.gt / "MM" / "GTMDIR.BBS", crlf(gtmdir));
  }

  make_section_files(b.gt, b.bb);
  make_echolist(b.gt);
  make_mail_drive(b.drive_m);
  make_users(b.gt);
  make_bulletins(b.gt);
  // Must follow the loop over the message areas, which fills the entry used here.
  make_screens(b, b.message_areas[1].dir);
  write_file(b.gt / "SCHEDULE.BBS",
             crlf({"; Event schedule of the host", "EVENT 1 02:00 MAIL", "EVENT 2 04:30 MAINT"}));
  write_file(b.gt / "LAGMSG.ORV",
             crlf({"** Sent to nodes that feed an echo later than our new hub does", "Hello,", "",
                   "We now receive this echo from a hub that delivers it sooner.",
                   "Please stop sending it to us - thank you for the feed so far.", "",
                   "The Sysop, Orvane Test Board"}));

  if (!o.gmgq_requests.empty()) {
    // As the program leaves a batch: the opening lines, then each request after a line end.
    std::string batch = crlf({"** Netmail System", "** 250/401", "** GM and GQ Requests"});
    // The opening lines already end in CR LF, so the first request has a blank line above it. The
    // last request has no line end after it.
    for (const std::string& r : o.gmgq_requests) batch += "\r\n" + r;
    write_file(b.gt / "GMGQ.ORV", batch);
  }
  if (o.sysop_exe) write_stand_in(b.gt / "SYSOP.EXE", "SYSOP.EXE", b.calls_log);
  // `dos_delren` counts only together with `delren_exe`. The length is given explicitly because
  // the program contains zero bytes, at which a plain C string would stop.
  if (o.delren_exe && o.dos_delren)
    write_file(b.gt / "DELREN.EXE",
               std::string(reinterpret_cast<const char*>(kDosDelren), sizeof kDosDelren));
  else if (o.delren_exe)
    write_stand_in(b.gt / "DELREN.EXE", "DELREN.EXE", b.calls_log);
  make_dir(b.gt / "UTIL");
  write_stand_in(b.gt / "UTIL" / "NODELIST.EXE", "NODELIST.EXE", b.calls_log);
  return b;
}

}  // namespace hosttree
