// The bytes the board builder writes: line ends, record sizes and field offsets, listing
// columns and file dates, and the consistency between the host's tables.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdint>
#include <ctime>
#include <fstream>
#include <sstream>

#include "dosprog.h"
#include "hosttree.h"

namespace fs = std::filesystem;

namespace {

// Binary mode keeps CR LF pairs as they are on disk. A file that cannot be opened reads as an
// empty string, so a caller that must tell the two apart checks for emptiness or existence first.
std::string slurp(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

// The lines of a CR LF text file, without their line ends.
std::vector<std::string> lines_of(const fs::path& p) {
  // Only text closed by CR LF counts: "a\r\nb" gives the single line "a". A bare LF does not split
  // and stays inside its line.
  std::string s = slurp(p);
  std::vector<std::string> out;
  size_t start = 0;
  for (size_t at; (at = s.find("\r\n", start)) != std::string::npos; start = at + 2)
    out.push_back(s.substr(start, at - start));
  return out;
}

// Low byte first. The uint8_t casts keep bytes of 0x80 and up from being sign-extended: FA 00
// gives 250, and 91 01 gives 401. Both bytes must lie inside `s`.
unsigned u16(const std::string& s, size_t at) {
  return unsigned(uint8_t(s[at])) | unsigned(uint8_t(s[at + 1])) << 8;
}

// Two little-endian words, the low one first: 70000 is stored as the words 4464 and 1, and 4464 +
// 65536 gives it back.
uint32_t u32(const std::string& s, size_t at) {
  return u16(s, at) | uint32_t(u16(s, at + 2)) << 16;
}

// A NUL-closed text field, at most `max` characters.
std::string text_at(const std::string& s, size_t at, size_t max) {
  // Stops at `max` characters when there is no NUL, so a full field does not run into its
  // neighbour. The caller picks an offset inside a complete record.
  std::string t;
  for (size_t i = 0; i < max && s[at + i] != '\0'; ++i) t += s[at + i];
  return t;
}

// The Linux path of a DOS path with a drive letter, through the board's drive map.
fs::path linux_path(const hosttree::Board& b, const std::string& dos) {
  // A drive letter other than C or M maps to a path that should not exist, so the existence checks
  // fail instead of looking in a wrong place.
  fs::path p = dos[0] == 'C' ? b.drive_c : dos[0] == 'M' ? b.drive_m : fs::path("/nonexistent");
  std::string part;
  // Starts behind the three characters of "C:\" and runs one step past the end, so that the last
  // part is flushed as well. "C:\ECHO\E01001" becomes drive_c/ECHO/E01001. Letter case is kept,
  // which matters on Linux.
  for (size_t i = 3; i <= dos.size(); ++i) {
    if (i == dos.size() || dos[i] == '\\') {
      if (!part.empty()) p /= part;
      part.clear();
    } else {
      part += dos[i];
    }
  }
  return p;
}

// Uses local time because the builder dates its files at noon local time. A file that cannot be
// read gives "missing", which matches no date and shows up plainly in the failure text.
std::string local_date(const fs::path& p) {
  struct stat st {};
  if (stat(p.c_str(), &st) != 0) return "missing";
  std::tm tm{};
  localtime_r(&st.st_mtime, &tm);
  char buf[48];
  // tm_year counts from 1900, so 2003 is 103 and prints as "03".
  snprintf(buf, sizeof buf, "%02d-%02d-%02d", tm.tm_mon + 1, tm.tm_mday, tm.tm_year % 100);
  return buf;
}

// Each test gets a board of its own, built in SetUp and deleted in TearDown, so a test may change
// files without touching the others.
class BoardTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Test name and process number together keep test programs that run at the same time out of
    // each other's directories.
    dir_ = fs::path(::testing::TempDir()) /
           ("hosttree_" +
            std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()) + "_" +
            std::to_string(::getpid()));
    // Leftovers of a crashed run with the same process number would otherwise mix with the new
    // tree.
    fs::remove_all(dir_);
    hosttree::Options o;
    // A known editor name gives the REP line of ORV.CNF a value the settings test can compare.
    o.editor = "nano";
    board_ = hosttree::make_board(dir_, o);
  }
  void TearDown() override { fs::remove_all(dir_); }
  fs::path dir_;
  hosttree::Board board_;
};

// Checks both directions: no LF without a CR before it and no CR without an LF after it. The list
// mixes files from several builder functions and directories.
TEST_F(BoardTest, TextFilesHaveOnlyDosLineEnds) {
  const fs::path& gt = board_.gt;
  const fs::path files[] = {gt / "GT.CNF",
                            gt / "ORV.CNF",
                            gt / "GTDIR.BBS",
                            gt / "GTMDIR.BBS",
                            gt / "ROUTING.BBS",
                            gt / "CONSOL.BBS",
                            gt / "DISTRIB.BBS",
                            gt / "INBOUND.BBS",
                            gt / "OUTBOUND.BBS",
                            board_.bb / "WINDOWS.BBS",
                            gt / "ECHOLIST.BBS",
                            gt / "LAGMSG.ORV",
                            gt / "GTBULLET.BBS",
                            gt / "GTBULLET.CBS",
                            gt / "GTWELCOM.CBS",
                            board_.file_areas[0].dir / "FILES.BBS",
                            board_.netmail / "GTMSGS" / "00001.MSG"};
  for (const auto& f : files) {
    std::string s = slurp(f);
    // Must come before the substr below: with an empty string, size() - 2 wraps round and substr
    // throws.
    ASSERT_FALSE(s.empty()) << f;
    EXPECT_EQ(s.substr(s.size() - 2), "\r\n") << f;
    for (size_t i = 0; i < s.size(); ++i) {
      if (s[i] == '\n') {
        ASSERT_TRUE(i > 0 && s[i - 1] == '\r') << f << " byte " << i;
      }
      if (s[i] == '\r') {
        ASSERT_TRUE(i + 1 < s.size() && s[i + 1] == '\n') << f << " byte " << i;
      }
    }
  }
}

// The order of the lines is part of the format, so keys are compared by position: 44 fixed keys,
// ten groups of three, then six more make the 80 lines.
TEST_F(BoardTest, SettingsFileHoldsEveryKeyInTableOrderWithFieldBlanks) {
  std::vector<std::string> keys = {"RRS", "RCS", "RDS", "RIS", "ROS", "RWS", "REP", "RMP", "RAE",
                                   "RMD", "RHB", "CNF", "CNB", "CSF", "CSB", "CUF", "CUB", "CDF",
                                   "CDB", "COF", "COB", "CPF", "CPB", "CHF", "CHB", "CTF", "CTB",
                                   "CSC", "CBB", "CBS", "CBD", "CBT", "CBX", "CBH", "RNN", "MMA",
                                   "MMM", "MRX", "MMS", "OBD", "OAL", "OGL", "ODS", "OER"};
  for (int n = 0; n < 10; ++n)
    for (const char* k : {"UXN", "UXK", "UXP"}) keys.push_back(k + std::to_string(n));
  keys.push_back("ODZ");
  keys.push_back("OUE");
  keys.push_back("RDE");
  keys.push_back("OXH");
  keys.push_back("OFA");
  keys.push_back("OFC");
  auto lines = lines_of(board_.gt / "ORV.CNF");
  // An assertion rather than an expectation, because the loops below index `lines` up to 79.
  ASSERT_EQ(lines.size(), 80u);
  for (size_t i = 0; i < keys.size(); ++i)
    EXPECT_EQ(lines[i].substr(0, lines[i].find('=')), keys[i]) << "line " << i;
  // Line numbers count from 0. Blanks fill a value to its field width: "nano" takes 20 to reach
  // 24, and "C:\ECHO" takes 25 to reach 32. An empty value gets none.
  struct {
    size_t line;
    std::string text;
  } cases[] = {
      {0, "RRS=ROUTING.BBS "},                 // 12-character field
      {6, "REP=nano" + std::string(20, ' ')},  // the editor, 24-character field
      {7, "RMP="},                             // empty setting: key and "=" alone
      {11, "CNF=3"},                           // no leading blank
      {43, "OER=C:\\ECHO" + std::string(25, ' ')},
      {44, "UXN0=Nodelist "},
      {47, "UXN1=EMPTYITEM"},
  };
  for (const auto& c : cases) EXPECT_EQ(lines[c.line], c.text);
}

// Reads USER.CTL by raw offsets, independent of the code that writes the records. The expected
// values come from the users set up in make_users, whose position in the vector is the record
// number.
TEST_F(BoardTest, UserRecordsHaveTheirFieldsAtTheirOffsets) {
  std::string f = slurp(board_.gt / "USER.CTL");
  ASSERT_EQ(f.size() % 176, 0u);
  ASSERT_GE(f.size() / 176, 6u);
  // Each flag is checked in a record where it is set and in one where it is clear: deleted at
  // offset 0 (record 3), banned at 68 (record 4), expert at 69 (record 5).
  struct {
    size_t record;
    size_t offset;
    unsigned value;  // byte value at the offset
  } flags[] = {{3, 0, 1}, {2, 0, 0}, {4, 68, 1}, {2, 68, 0}, {5, 69, 1}, {4, 69, 0}};
  for (const auto& c : flags)
    EXPECT_EQ(uint8_t(f[c.record * 176 + c.offset]), c.value)
        << "record " << c.record << " offset " << c.offset;
  EXPECT_EQ(text_at(f, 176 + 1, 30), "Anna Kowalski");
  // Caller number 70000 needs all 32 bits.
  EXPECT_EQ(u32(f, 2 * 176 + 150), 70000u);
  // The last record's from field fills 31 bytes with no NUL.
  std::string from = f.substr(6 * 176 + 71, 31);
  // Proves that the field has no room left for a terminator, so a reader has to stop at 31 bytes
  // by itself.
  EXPECT_EQ(from.find('\0'), std::string::npos);
  EXPECT_EQ(uint8_t(f[6 * 176 + 134]), 0u);  // no access level
  // Checks that the separators stand where they belong, which catches a field that has moved by a
  // byte: in "02-04-93" the dash is at index 2, in "19:11" the colon.
  for (size_t r = 0; r < f.size() / 176; ++r) {
    const size_t base = r * 176;
    EXPECT_NE(text_at(f, base + 1, 30), "") << "record " << r;
    EXPECT_EQ(text_at(f, base + 32, 8).size(), 8u) << "first-call date of record " << r;
    EXPECT_EQ(f[base + 32 + 2], '-');
    EXPECT_EQ(f[base + 41 + 2], ':') << "first-call time of record " << r;
    EXPECT_EQ(f[base + 56 + 2], ':') << "last-call time of record " << r;
  }
}

// Covers both storage styles, one file per message and ten messages to a bundle, and compares the
// number of texts with the number of 128-byte control records.
TEST_F(BoardTest, MessageControlRecordsNumberTheMessagesInTheirStyle) {
  for (const auto& area : board_.message_areas) {
    std::string ctl = slurp(area.dir / "MESSAGE.CTL");
    ASSERT_FALSE(ctl.empty()) << area.dos_dir;
    ASSERT_EQ(ctl.size() % 128, 0u) << area.dos_dir;
    const size_t count = ctl.size() / 128;
    for (size_t i = 0; i < count; ++i) {
      // Records count from 0 and message numbers from 1, so record 0 must hold number 1.
      EXPECT_EQ(u16(ctl, i * 128 + 1), i + 1) << area.dos_dir;
      EXPECT_EQ(ctl[i * 128 + 96 + 2], '-') << "date field of " << area.dos_dir;
      EXPECT_EQ(ctl[i * 128 + 107 + 2], ':') << "time field of " << area.dos_dir;
      unsigned weekday = uint8_t(ctl[i * 128 + 113]);
      EXPECT_TRUE(weekday >= 1 && weekday <= 7);
    }
    // Every message has its text: its own .MSG file, or a slot of a .MES bundle.
    const fs::path msgs = area.dir / "GTMSGS";
    // The first message's own file decides the style for the whole area.
    bool single = fs::exists(msgs / "00001.MSG");
    for (size_t n = 1; n <= count; ++n) {
      if (single) {
        char name[32];
        snprintf(name, sizeof name, "%05zu.MSG", n);
        EXPECT_TRUE(fs::exists(msgs / name)) << area.dos_dir << " " << name;
      } else {
        char name[32], start[32];
        // Inverts the builder's numbering. Message 10 is the last slot of 00001.MES, and message
        // 11 opens 00002.MES; without the special case for multiples of ten, message 10 would be
        // sought in the second file.
        snprintf(name, sizeof name, "%05zu.MES", n % 10 ? n / 10 + 1 : n / 10);
        // Slots run from 0 to 9 within a bundle: message 12 has slot 1, message 10 has slot 9.
        snprintf(start, sizeof start, "\x18SOM%zu\r\n", n % 10 ? n % 10 - 1 : 9);
        EXPECT_NE(slurp(msgs / name).find(start), std::string::npos)
            << area.dos_dir << " message " << n;
      }
    }
  }
  // The netmail area's records carry the destination and the netmail byte.
  std::string net = slurp(board_.netmail / "MESSAGE.CTL");
  EXPECT_EQ(u16(net, 105), 250u);
  // The builder spreads the destinations over nodes 401 to 403, and the first message goes to 402,
  // so only the lower bound is checked.
  EXPECT_GE(u16(net, 116), 401u);
  EXPECT_EQ(uint8_t(net[118]), 1u);
}

// Reads the consolidation records and the hubs' offers word by word, so a change of byte order or
// record size in the writers fails here.
TEST_F(BoardTest, MailDriveRecordsAreLittleEndianWords) {
  std::string g = slurp(board_.drive_m / "MAILOUT" / "GCONSOL.CTL");
  ASSERT_EQ(g.size() % 10, 0u);
  ASSERT_GE(g.size(), 50u);
  // net, node, group, number, value of the first record
  const unsigned first[] = {250, 401, 1, 1, unsigned(hosttree::kBoardEchoDay)};
  for (size_t i = 0; i < 5; ++i) EXPECT_EQ(u16(g, 2 * i), first[i]) << "word " << i;
  // The last word of a record is normally a day number; 9999 and 32767 are the special values, and
  // at least one has to be on the board.
  bool special = false;
  for (size_t r = 0; r < g.size() / 10; ++r)
    special = special || u16(g, r * 10 + 8) == 9999 || u16(g, r * 10 + 8) == 32767;
  EXPECT_TRUE(special);

  // .ECO offers: a 6-byte header with the day, then group, number, day records. The three
  // hubs offer E01/001 at 2, 9 and 12 days.
  struct {
    const char* file;
    int days;
  } offers[] = {{"250-401.ECO", 2}, {"250-402.ECO", 9}, {"250-403.ECO", 12}};
  for (const auto& o : offers) {
    std::string e = slurp(board_.drive_m / "MAILIN" / "FILEIN" / o.file);
    ASSERT_EQ(e.size() % 6, 0u) << o.file;
    // The header's first word is the file's own day. An offer's age is that day less the offer's:
    // 4600 - 4598 gives 2 for 250-401.ECO. The start value -1000 remains when the echo is not
    // offered and equals none of the expected ages.
    int d = int16_t(u16(e, 0)), found = -1000;
    // Starts behind the 6-byte header, and takes whole 6-byte records.
    for (size_t at = 6; at + 6 <= e.size(); at += 6)
      if (u16(e, at) == 1 && u16(e, at + 2) == 1) found = d - int16_t(u16(e, at + 4));
    EXPECT_EQ(found, o.days) << o.file;
  }
  char bag[16];
  // The bag name carries the day in four digits, then the echo number, with the group in the
  // extension: E01/001 ends in 001.E01.
  snprintf(bag, sizeof bag, "F%04d001.E01", hosttree::kBoardEchoDay);
  EXPECT_TRUE(fs::exists(board_.drive_m / "MAILIN" / bag));
}

// Indexes here count from 0, so they are one less than the column numbers in the builder's
// comments: the mark of column 42 is l[41].
TEST_F(BoardTest, ListingsUseTheHostColumnsAndTheFilesTheirDates) {
  const auto& utils = board_.file_areas[0];
  auto lines = lines_of(utils.dir / "FILES.BBS");
  // Together the entries cover a file on disk, one marked offline and one listed without a mark
  // though its file is missing.
  struct {
    std::string name;
    bool on_disk;
    char flag;
  } cases[] = {{"ARCTOOL.ZIP", true, ' '},
               {"DISKFIX.ZIP", true, ' '},
               {"OLDSCAN.ZIP", false, '*'},  // offline entry
               {"EDITPLUS.ZIP", true, ' '},
               {"GONE.ZIP", false, ' '}};  // listed, file missing
  for (const auto& c : cases) {
    const std::string* line = nullptr;
    for (const auto& l : lines)
      if (l.compare(0, c.name.size(), c.name) == 0) line = &l;
    ASSERT_NE(line, nullptr) << c.name;
    std::string l = *line;
    // Padding to 80 makes the fixed indexes below valid for short lines too.
    l.resize(80, ' ');
    EXPECT_EQ(l[12], ' ');
    EXPECT_EQ(l.substr(21, 2), "  ") << c.name;
    EXPECT_EQ(l.substr(31, 2), "  ") << c.name;
    EXPECT_EQ(l[41], c.flag) << c.name;
    EXPECT_EQ(l[42], ' ') << c.name;
    EXPECT_EQ(l.substr(23, 8)[2], '-') << c.name;
    const fs::path file = utils.dir / c.name;
    EXPECT_EQ(fs::exists(file), c.on_disk) << c.name;
    if (c.on_disk) {
      // The listed file date must be the date the file really has, which ties entry_line to
      // set_date.
      EXPECT_EQ(l.substr(33, 8), local_date(file)) << c.name;
    }
  }
  // Sizes: right-aligned in columns 14-21; the listed size of ARCTOOL.ZIP matches the file.
  auto arc = lines[5];
  EXPECT_EQ(arc.substr(13, 8), "   1,234");
  EXPECT_EQ(fs::file_size(utils.dir / "ARCTOOL.ZIP"), 1234u);
  // A file that the listing does not know.
  EXPECT_TRUE(fs::exists(utils.dir / "NEWTOOL.ZIP"));
  EXPECT_EQ(slurp(utils.dir / "FILES.BBS").find("NEWTOOL"), std::string::npos);
  // Continuation lines: the bar in column 24; header lines begin with a blank.
  int bars = 0, headers = 0;
  // Three bars: two continuation lines under DISKFIX.ZIP and one under EDITPLUS.ZIP. The rule, the
  // headings and the column titles are the header lines.
  for (const auto& l : lines) {
    if (l.size() > 23 && l.find_first_not_of(' ') == 23 && l[23] == '|') ++bars;
    if (!l.empty() && l[0] == ' ' && l.find('|') == std::string::npos) ++headers;
  }
  EXPECT_EQ(bars, 3);
  EXPECT_GE(headers, 3);
  // The area without a listing, and the files' own dates across the century.
  EXPECT_FALSE(fs::exists(board_.file_areas[2].dir / "FILES.BBS"));
  // One date on each side of 2000, since the year has only two digits.
  EXPECT_EQ(local_date(board_.file_areas[1].dir / "MAZE.ZIP"), "12-24-03");
  EXPECT_EQ(local_date(board_.file_areas[1].dir / "TETRA.ZIP"), "08-08-92");
}

// Follows the names from one table to the next and down to the directories, so an echo or area
// added in one place alone is noticed.
TEST_F(BoardTest, TablesAgreeWithEachOtherAndWithTheTree) {
  // Every area named in the area lists exists where the drive map puts it.
  for (const char* list : {"GTDIR.BBS", "GTMDIR.BBS"}) {
    for (const auto& l : lines_of(board_.gt / list)) {
      // Area lines start with a level number; headings start with a blank.
      if (l.empty() || l[0] == ' ') continue;
      // Skips the level, then separators and marker characters, and reads up to the next blank.
      // Both "10 ~C:\GT\MSGS\NETMAIL Netmail" and the tab-separated UPLOADS line give the bare
      // path.
      size_t dir = l.find_first_of(" \t");
      dir = l.find_first_not_of(" \t^$~<", dir);
      std::string d = l.substr(dir, l.find(' ', dir) - dir);
      EXPECT_TRUE(fs::is_directory(linux_path(board_, d))) << list << ": " << d;
    }
  }
  // Every stored echo of the distribution section is an echomail area of GTMDIR.BBS; every
  // echo distributed has its routing line.
  std::string gtmdir = slurp(board_.gt / "GTMDIR.BBS");
  std::string routing = slurp(board_.gt / "ROUTING.BBS");
  int stored = 0;
  for (const auto& l : lines_of(board_.gt / "DISTRIB.BBS")) {
    // Echo lines have three blanks and then the "E" of the reference, so comment, heading and END
    // lines drop out. The reference is seven characters, such as E01/001.
    if (l.rfind("   E", 0) != 0) continue;
    std::string ref = l.substr(3, 7);
    EXPECT_NE(routing.find("ACCEPT     " + ref), std::string::npos) << ref;
    size_t arrow = l.find("-> ");
    ASSERT_NE(arrow, std::string::npos) << l;
    // The destination ends at a blank or comma. "-> SKIP" has neither; find_first_of then gives
    // npos, the length becomes huge, and substr stops at the end of the line.
    std::string dir = l.substr(arrow + 3, l.find_first_of(" ,", arrow + 3) - arrow - 3);
    // A skipped echo still needs its routing line, checked above, but has no area or directory.
    if (dir == "SKIP") continue;
    ++stored;
    EXPECT_NE(gtmdir.find(" ^" + dir + " "), std::string::npos) << dir;
    EXPECT_TRUE(fs::exists(linux_path(board_, dir) / "GTMSGS")) << dir;
  }
  EXPECT_EQ(stored, 3);
  // The netmail area is the first line with a tilde.
  EXPECT_NE(gtmdir.find("~C:\\GT\\MSGS\\NETMAIL "), std::string::npos);
  EXPECT_EQ(board_.netmail, linux_path(board_, "C:\\GT\\MSGS\\NETMAIL"));
  // GT.CNF names the BB and DD directories that hold the board's second copies.
  std::string cnf = slurp(board_.gt / "GT.CNF");
  // The CR LF on both sides pins the whole line, including the blank after "BB=" that the DD line
  // does not have.
  EXPECT_NE(cnf.find("\r\nBB= C:\\GT\\BBS\r\n"), std::string::npos);
  EXPECT_NE(cnf.find("\r\nDD=C:\\GT\\DD\r\n"), std::string::npos);
  EXPECT_TRUE(fs::exists(board_.bb / "WINDOWS.BBS"));
  // With no copy here, a program has to look in the BB directory to find the call windows.
  EXPECT_FALSE(fs::exists(board_.gt / "WINDOWS.BBS"));
  EXPECT_TRUE(fs::exists(board_.dd / "7.CBS"));
}

// Runs a program in directory `cwd` with its standard output discarded, and returns its exit code,
// or -1 when it ended by a signal. The directory changes in the child alone, so the test process
// stays where it was.
int run(const fs::path& program, const std::vector<std::string>& args, const fs::path& cwd) {
  pid_t pid = fork();
  if (pid == 0) {
    if (chdir(cwd.c_str()) != 0) _exit(126);
    int devnull = open("/dev/null", O_WRONLY);
    dup2(devnull, 1);
    std::vector<char*> argv;
    std::string p = program.string();
    argv.push_back(p.data());
    // execv takes pointers to non-const characters and a closing null pointer. The strings `p` and
    // `copy` own the text and must live until the call.
    std::vector<std::string> copy = args;
    for (auto& a : copy) argv.push_back(a.data());
    argv.push_back(nullptr);
    execv(p.c_str(), argv.data());
    // Reached only when execv fails. _exit leaves without running the exit handlers or flushing
    // the buffers copied from the test program.
    _exit(127);
  }
  int status = 0;
  waitpid(pid, &status, 0);
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// Blanks and an apostrophe in the arguments check that the script and read_calls hand them back
// unchanged.
TEST_F(BoardTest, StandInsRecordTheirCalls) {
  ASSERT_EQ(
      run(board_.gt / "DELREN.EXE", {"/R", "C:\\GT\\MSGS\\LOCAL", "00001"}, board_.gt / "MSGS"), 0);
  ASSERT_EQ(run(board_.gt / "SYSOP.EXE", {}, board_.gt), 0);
  ASSERT_EQ(run(board_.gt / "UTIL" / "NODELIST.EXE", {"a b", "it's"}, board_.tmp), 0);
  auto calls = hosttree::read_calls(board_);
  ASSERT_EQ(calls.size(), 3u);
  EXPECT_EQ(calls[0].program, "DELREN.EXE");
  // The script logs the physical directory, so the expected path has its symbolic links resolved
  // too.
  EXPECT_EQ(calls[0].cwd, fs::canonical(board_.gt / "MSGS").string());
  EXPECT_EQ(calls[0].args, (std::vector<std::string>{"/R", "C:\\GT\\MSGS\\LOCAL", "00001"}));
  EXPECT_EQ(calls[1].program, "SYSOP.EXE");
  EXPECT_TRUE(calls[1].args.empty());
  EXPECT_EQ(calls[2].args, (std::vector<std::string>{"a b", "it's"}));

  // An editor stand-in adds its line to the file it was given.
  fs::path editor = board_.root / "edit.sh";
  // The label, not the script's file name, is what the log records; the last check relies on that.
  hosttree::write_stand_in(editor, "EDITOR", board_.calls_log, "; edited");
  ASSERT_EQ(run(editor, {(board_.gt / "ROUTING.BBS").string()}, board_.gt), 0);
  auto lines = lines_of(board_.gt / "ROUTING.BBS");
  EXPECT_EQ(lines.back(), "; edited");
  EXPECT_EQ(hosttree::read_calls(board_).back().program, "EDITOR");
}

// Turns options away from the settings used above and checks the files that vanish or appear, and
// then the environment, whose entries are read by position.
TEST(BoardOptions, ChangeWhatTheBoardHolds) {
  fs::path dir =
      fs::path(::testing::TempDir()) / ("hosttree_options_" + std::to_string(::getpid()));
  fs::remove_all(dir);
  hosttree::Options o;
  o.orv_cnf = false;
  o.sysop_exe = false;
  o.delren_exe = false;
  o.mmr_copy = true;
  o.gtpath_linux = true;
  auto b = hosttree::make_board(dir, o);
  EXPECT_FALSE(fs::exists(b.gt / "ORV.CNF"));
  EXPECT_FALSE(fs::exists(b.gt / "SYSOP.EXE"));
  EXPECT_FALSE(fs::exists(b.gt / "DELREN.EXE"));
  EXPECT_EQ(slurp(b.gt / "MM" / "GTMDIR.BBS"), slurp(b.gt / "GTMDIR.BBS"));
  EXPECT_EQ(fs::path(b.gtpath), b.gt);
  auto env = b.env();
  ASSERT_EQ(env.size(), 5u);
  EXPECT_EQ(env[0], std::make_pair(std::string("GTPATH"), b.gt.string()));
  EXPECT_EQ(env[1].second, "C=" + b.drive_c.string() + ";M=" + b.drive_m.string());
  // The backup copies stay outside the drives the board's areas are on.
  EXPECT_EQ(env[3], std::make_pair(std::string("ORVBACKUP"), (dir / "backup").string()));
  EXPECT_EQ(env[4].second.substr(0, b.gt.string().size() + 1), b.gt.string() + ":");
  fs::remove_all(dir);
}

}  // namespace

// The DOS DELREN stand-in the builder writes is what its source assembles to.
TEST(BoardOptions, TheDosDelrenIsItsSourceAssembled) {
  DOSPROG_REQUIRE_TOOLS();
  fs::path dir = fs::path(::testing::TempDir()) / ("hosttree_dos_" + std::to_string(::getpid()));
  fs::remove_all(dir);
  hosttree::Options o;
  o.dos_delren = true;
  auto b = hosttree::make_board(dir, o);
  // The test takes an empty result as success; other text appears in the failure message.
  ASSERT_EQ(dosprog::assemble_file(ORV_DOS_DELREN_SOURCE, (dir / "assembled.exe").string()), "");
  const std::string written = slurp(b.gt / "DELREN.EXE");
  EXPECT_EQ(written.substr(0, 2), "MZ");
  // Byte for byte, so a change to the assembler source needs the table in hosttree.cpp renewed
  // with it.
  EXPECT_EQ(written, slurp(dir / "assembled.exe"));
  fs::remove_all(dir);
}
