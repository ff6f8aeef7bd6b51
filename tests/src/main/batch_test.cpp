// Batch runs in the program's own process on boards of the host-tree builder: each command
// leaves the same bytes as its menu entry on a twin board, the command line's forms and
// errors, exit statuses when an area fails, and the dry run, which changes nothing (bytes and
// modification times) and prints the diff.
#include "app/batch.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <map>

#include "app/batch_report.h"
#include "batch_run.h"
#include "dos/backup.h"
#include "dos/clock.h"
#include "files/colourise.h"
#include "files/validate.h"
#include "genrl/config.h"
#include "hosttree.h"
#include "kit/keys.h"
#include "main/gtcnf.h"
#include "main/orv_fixture.h"
#include "net/gconsol_commands.h"
#include "net/netmail.h"

namespace {

namespace fs = std::filesystem;
namespace keys = kit::keys;
using ::testing::HasSubstr;
using ::testing::Not;

using orvtest::ch;

// Every file below `dir`: its path from there, its bytes and modification time.
struct Seen {
  std::string bytes;
  timespec mtime{};
};
std::map<std::string, Seen> tree(const fs::path& dir) {
  std::map<std::string, Seen> out;
  for (const auto& e : fs::recursive_directory_iterator(dir)) {
    if (!e.is_regular_file()) continue;
    struct stat st {};
    ::stat(e.path().c_str(), &st);
    out[fs::relative(e.path(), dir).string()] = {orvtest::read_file(e.path()), st.st_mtim};
  }
  return out;
}
std::map<std::string, std::string> bytes_of(const fs::path& dir) {
  std::map<std::string, std::string> out;
  for (auto& [name, seen] : tree(dir)) out[name] = seen.bytes;
  return out;
}

using orvtest::Printed;

class BatchTest : public orvtest::OrvTest {
 protected:
  void SetUp() override {
    OrvTest::SetUp();
    screen_board = hosttree::make_board(scratch.path() / "screen");
    batch_board = hosttree::make_board(scratch.path() / "batch");
    // Every run of both boards at one time, so that the "New Files on" headings agree.
    dos::set_now([] { return std::time_t{1798000000}; });
    ::unsetenv("ORVPAUSE");
  }
  void TearDown() override {
    dos::set_now({});
    dos::set_backup_policy({});
    OrvTest::TearDown();
  }
  // Points the program at `b` as its start-up would: drives, GT.CNF, ORV.CNF, table paths.
  void use(const hosttree::Board& b) {
    orv::settings() = {};
    orvtest::use_board(b);
    if (HasFatalFailure()) return;
    orv::reset_gmgq_batch();
  }
  Printed batch(const std::vector<std::string>& words) {
    use(batch_board);
    return orvtest::run_batch(words);
  }

  hosttree::Board screen_board, batch_board;
};

TEST_F(BatchTest, EachCommandWritesTheBytesOfItsMenuEntry) {
  // The screen: Validate (alpha sort, ascending, new files at the end, no preview, all
  // areas), then Colourise of all areas, then Tidy GCONSOL, then sending a waiting batch.
  const std::string gmgq =
      "** Netmail System\r\n** 250/401\r\n** GM and GQ Requests\r\n"
      "\r\n.GM E01/001,4593";
  for (const hosttree::Board* b : {&screen_board, &batch_board})
    orvtest::write_file(b->gt / "GMGQ.ORV", gmgq);
  use(screen_board);
  term.keys({ch('A'), ch('n'), ch('E'), ch('n'), keys::Enter, keys::Esc});
  term.key(keys::Enter);  // the summary
  orv::validate();
  term.keys({ch('n'), keys::Enter, keys::Esc});
  term.key(keys::Enter);  // the summary
  orv::colourise();
  term.key(keys::Enter);  // the count of dropped records
  orv::tidy_gconsol();
  ASSERT_TRUE(orv::send_gmgq(orv::gmgq_path()));
  EXPECT_TRUE(term.script_done());

  Printed v = batch({"validate", "--sort=name", "ALL"});
  EXPECT_EQ(v.status, 0) << v.err;
  Printed c = batch({"colourise", "all"});
  EXPECT_EQ(c.status, 0) << c.err;
  Printed t = batch({"tidy-gconsol"});
  EXPECT_EQ(t.status, 0) << t.err;
  Printed s = batch({"send-requests"});
  EXPECT_EQ(s.status, 0) << s.err;
  EXPECT_EQ(v.err + c.err + t.err + s.err, "");

  EXPECT_EQ(bytes_of(batch_board.gt / "FILES"), bytes_of(screen_board.gt / "FILES"));
  EXPECT_EQ(bytes_of(batch_board.drive_m), bytes_of(screen_board.drive_m));
  EXPECT_EQ(bytes_of(batch_board.netmail), bytes_of(screen_board.netmail));
  EXPECT_FALSE(fs::exists(batch_board.gt / "GMGQ.ORV"));

  // One line per file changed, on standard output.
  EXPECT_THAT(v.out, HasSubstr("C:\\GT\\FILES\\UTILS\\FILES.BBS: "));
  EXPECT_THAT(v.out, HasSubstr(" 1 new, 1 offline, 1 resized\n"));
  EXPECT_THAT(c.out, HasSubstr("C:\\GT\\FILES\\UTILS\\FILES.CBS: "));
  EXPECT_THAT(t.out, HasSubstr("M:\\mailout\\gconsol.ctl: 3 of 7 records dropped"));
  EXPECT_THAT(s.out, HasSubstr("GMGQ.ORV: sent as message"));
  // A second run changes nothing, so it prints nothing.
  EXPECT_EQ(batch({"validate", "--sort=name", "ALL"}).out, "");
}

TEST_F(BatchTest, AFailedAreaLeavesTheOthersDoneAndEndsWithStatusOne) {
  use(batch_board);
  std::string gtdir = orvtest::read_file(batch_board.gt / "GTDIR.BBS");
  orvtest::write_file(batch_board.gt / "GTDIR.BBS", "10 C:\\GT\\FILES\\GONE Gone Area\r\n" + gtdir);
  Printed p = batch({"validate", "ALL"});
  EXPECT_EQ(p.status, 1);
  EXPECT_THAT(p.err, HasSubstr("ORV: validate: Gone Area (C:\\GT\\FILES\\GONE): Directory "
                               "C:\\GT\\FILES\\GONE not found\n"));
  EXPECT_THAT(p.out, HasSubstr("C:\\GT\\FILES\\UTILS\\FILES.BBS:"));

  // Areas by number and by directory (any case, or its Linux path); an unknown one is a
  // usage error before anything is done.
  EXPECT_EQ(batch({"colourise", "2"}).status, 0);  // the Gone Area is number 1 now
  EXPECT_TRUE(fs::exists(batch_board.gt / "FILES" / "UTILS" / "FILES.CBS"));
  EXPECT_FALSE(fs::exists(batch_board.gt / "FILES" / "GAMES" / "FILES.CBS"));
  Printed by_dir = batch(
      {"colourise", "-q", "c:\\gt\\files\\games", (batch_board.gt / "FILES" / "TEXTS").string()});
  EXPECT_EQ(by_dir.status, 0) << by_dir.err;
  EXPECT_EQ(by_dir.out, "");  // --quiet
  EXPECT_TRUE(fs::exists(batch_board.gt / "FILES" / "TEXTS" / "FILES.CBS"));
  Printed unknown = batch({"colourise", "99"});
  EXPECT_EQ(unknown.status, 2);
  EXPECT_THAT(unknown.err, HasSubstr("no file area 99 in GTDIR.BBS"));
  for (const std::string number : {"0", "+2", "99999999999999999999999"}) {
    Printed beyond = batch({"colourise", number});
    EXPECT_EQ(beyond.status, 2) << number;
    EXPECT_THAT(beyond.err, HasSubstr("no file area " + number + " in GTDIR.BBS"));
  }
  EXPECT_EQ(batch({"colourise", "C:\\NOWHERE"}).status, 2);

  // An area list without areas is told, as on the screen, not passed over as done.
  orvtest::write_file(batch_board.gt / "GTDIR.BBS", " File areas of the board\r\n");
  for (const char* command : {"validate", "colourise"}) {
    for (const char* area : {"ALL", "1"}) {
      Printed none = batch({command, area});
      EXPECT_EQ(none.status, 1) << command << " " << area;
      EXPECT_THAT(none.err,
                  HasSubstr(std::string("ORV: ") + command + ": GTDIR.BBS holds no areas\n"));
    }
  }
}

TEST_F(BatchTest, ABackupThatCannotBeMadeStopsTheRewriteAndSaysWhy) {
  orvtest::write_file(scratch.path() / "blocked", "a file, not a directory");
  dos::set_backup_policy({true, (scratch.path() / "blocked" / "backup").string(), 10, ""});
  const auto before = bytes_of(batch_board.gt / "FILES");
  Printed p = batch({"validate", "ALL"});
  EXPECT_EQ(p.status, 1);
  EXPECT_THAT(p.err, HasSubstr("no backup copy can be made in"));
  // Every listing that was there is as it was (an area without one got its first).
  const auto after = bytes_of(batch_board.gt / "FILES");
  for (const auto& [name, bytes] : before) EXPECT_TRUE(after.at(name) == bytes) << name;
  EXPECT_EQ(after.size(), before.size() + 1);
}

TEST_F(BatchTest, DryRunChangesNothingAndPrintsTheDiff) {
  orvtest::write_file(
      batch_board.gt / "GMGQ.ORV",
      "** Netmail System\r\n** 250/401\r\n** GM and GQ Requests\r\n\r\n.GQ E01/009");
  const auto before = tree(batch_board.root);
  dos::set_backup_policy({true, (scratch.path() / "backup").string(), 10, ""});

  Printed v = batch({"validate", "--dry-run", "--new=first", "1"});
  EXPECT_EQ(v.status, 0) << v.err;
  EXPECT_THAT(v.out, HasSubstr("--- C:\\GT\\FILES\\UTILS\\FILES.BBS\n"));
  EXPECT_THAT(v.out, HasSubstr("+NEWTOOL.ZIP     4,321 "));
  EXPECT_THAT(v.out, HasSubstr("-GONE.ZIP       12,000  05-05-95  05-01-95  Line editor"));
  EXPECT_THAT(v.out, Not(HasSubstr("\r")));
  Printed c = batch({"colourise", "-n", "ALL"});
  EXPECT_THAT(c.out, HasSubstr("+++ C:\\GT\\FILES\\UTILS\\FILES.CBS\n"));
  EXPECT_THAT(c.out, HasSubstr("+^[[36;40mARCTOOL.ZIP"));  // colour sequences readable
  Printed t = batch({"tidy-gconsol", "--dry-run"});
  EXPECT_THAT(t.out, HasSubstr("-250/402 E01/001 9999\n"));  // records in their text form
  Printed s = batch({"send-requests", "--dry-run"});
  EXPECT_EQ(s.status, 0) << s.err;
  EXPECT_THAT(s.out, HasSubstr("+.GQ E01/009\n"));

  const auto after = tree(batch_board.root);
  ASSERT_EQ(after.size(), before.size());
  for (const auto& [name, seen] : before) {
    SCOPED_TRACE(name);
    ASSERT_EQ(after.count(name), 1u);
    EXPECT_EQ(after.at(name).bytes, seen.bytes);
    EXPECT_EQ(after.at(name).mtime.tv_sec, seen.mtime.tv_sec);
    EXPECT_EQ(after.at(name).mtime.tv_nsec, seen.mtime.tv_nsec);
  }
  EXPECT_FALSE(fs::exists(scratch.path() / "backup"));

  // The diff is the dry run's result: one that cannot be written is a failure.
  std::string error;
  std::optional<orv::BatchArgs> a = orv::parse_batch_args({"validate", "-n", "1"}, error);
  ASSERT_TRUE(a) << error;
  std::FILE* full = std::fopen("/dev/full", "w");
  ASSERT_NE(full, nullptr);
  std::FILE* err = std::tmpfile();
  EXPECT_EQ(orv::run_batch_command(*a, full, err), 1);
  std::fclose(full);
  std::rewind(err);
  char said[512] = {};
  EXPECT_GT(std::fread(said, 1, sizeof said - 1, err), 0u);
  std::fclose(err);
  EXPECT_THAT(said, HasSubstr("validate: the output cannot be written"));
}

TEST_F(BatchTest, EchoCommandsWriteTheTablesAndTheirDryRunsChangeNothing) {
  const fs::path gt = batch_board.gt;
  auto file = [&](const char* name) { return orvtest::read_file(gt / name); };
  const std::vector<std::string> add = {"add-echo",         "e06/020", "--dir=c:/echo/e06020",
                                        "--desc=Tech talk", "--bag=5", "--hub=250/402",
                                        "--access=20"};
  // The dry run: nothing changes, the diff shows every table and the GM request.
  const auto before = bytes_of(batch_board.root);
  std::vector<std::string> dry = add;
  dry.push_back("--dry-run");
  Printed p = batch(dry);
  EXPECT_EQ(p.status, 0) << p.err;
  EXPECT_EQ(bytes_of(batch_board.root), before);
  for (const char* shown :
       {"+   ACCEPT     E06/020 -> 250/402", "+   E06/020,5  -> C:\\ECHO\\E06020 , TECH_TALK",
        "+20 ^C:\\ECHO\\E06020 Tech talk", "+.GM E06/020,"})
    EXPECT_THAT(p.out, HasSubstr(shown));

  p = batch(add);
  EXPECT_EQ(p.status, 0) << p.err;
  EXPECT_THAT(p.out, HasSubstr("E06/020 added"));
  EXPECT_THAT(file("DISTRIB.BBS"), HasSubstr("   E06/020,5  -> C:\\ECHO\\E06020 , TECH_TALK\r\n"));
  EXPECT_THAT(file("GTMDIR.BBS"), HasSubstr("20 ^C:\\ECHO\\E06020 Tech talk\r\n"));
  EXPECT_THAT(file("GMGQ.ORV"), HasSubstr("** 250/402\r\n"));
  EXPECT_THAT(file("GMGQ.ORV"), HasSubstr(".GM E06/020,"));
  EXPECT_TRUE(fs::is_directory(batch_board.drive_c / "ECHO" / "E06020" / "GTMSGS"));

  // An echo on the system: refused without --update; with it, what is not given stays and the
  // same hub is asked for nothing.
  p = batch({"add-echo", "E02/005", "--dir=C:\\ECHO\\E02005", "--desc=x"});
  EXPECT_EQ(p.status, 1);
  EXPECT_THAT(p.err, HasSubstr("already on the system"));
  const std::string gmgq = file("GMGQ.ORV");
  p = batch({"add-echo", "E02/005", "--update", "--bag=21"});
  EXPECT_EQ(p.status, 0) << p.err;
  EXPECT_THAT(file("DISTRIB.BBS"),
              HasSubstr("   E02/005,21 -> C:\\ECHO\\E02005 , BBS_SYSOPS(SECRET)\r\n"));
  EXPECT_EQ(file("GMGQ.ORV"), gmgq);

  // Delete: its dry run changes nothing; then the lines go and the GQ request is queued.
  const auto kept = bytes_of(batch_board.root);
  p = batch({"delete-echo", "E01/002", "-n"});
  EXPECT_EQ(p.status, 0) << p.err;
  EXPECT_EQ(bytes_of(batch_board.root), kept);
  EXPECT_THAT(p.out, HasSubstr("-   E01/002"));
  p = batch({"delete-echo", "E01/002"});
  EXPECT_EQ(p.status, 0) << p.err;
  EXPECT_THAT(file("DISTRIB.BBS"), Not(HasSubstr("E01/002")));
  EXPECT_THAT(p.out, HasSubstr("GQ request to 250/401"));

  // A reference that is no echo reference is a usage error before anything runs.
  std::string error;
  EXPECT_FALSE(orv::parse_batch_args({"delete-echo", "X01/002"}, error));
  EXPECT_THAT(error, HasSubstr("E##/###"));
}

// The tables are written first; a directory that cannot be made after them is a failure of
// the run (status 1), not success with a message: the sysop must make it by hand.
TEST_F(BatchTest, AnEchoDirectoryThatCannotBeMadeEndsAddEchoWithStatusOne) {
  orvtest::write_file(batch_board.drive_c / "BLOCKED", "a file where the directory would go\r\n");
  Printed p = batch(
      {"add-echo", "E06/020", "--dir=C:\\BLOCKED\\E06020", "--desc=Tech talk", "--hub=250/402"});
  EXPECT_EQ(p.status, 1) << p.out;
  EXPECT_THAT(p.err, HasSubstr("C:\\BLOCKED\\E06020"));
  EXPECT_THAT(orvtest::read_file(batch_board.gt / "DISTRIB.BBS"), HasSubstr("E06/020"));

  // The bag file on a mail drive the map leaves out: the same, and the drive is named.
  use(batch_board);
  orv::settings().MailDrive = "Q";
  p = orvtest::run_batch(
      {"add-echo", "E06/021", "--dir=C:\\ECHO\\E06021", "--desc=More talk", "--hub=250/402"});
  EXPECT_EQ(p.status, 1) << p.out;
  EXPECT_THAT(p.err, HasSubstr("bag file Q:\\mailin\\"));
  EXPECT_THAT(p.err, HasSubstr("drive Q: is not mapped (ORVDRIVES)"));
}

TEST_F(BatchTest, RestoreOfAKeptEditPutsItsBytesInPlace) {
  const fs::path target = batch_board.gt / "ROUTING.BBS";
  const fs::path kept = scratch.path() / "kept" / "ROUTING.BBS";
  const std::string edit = "ROUTING INSTRUCTIONS\r\n   ACCEPT     E09/009 -> 250/402\r\nEND\r\n";
  orvtest::write_file(kept, edit);
  const std::string before = orvtest::read_file(target);
  const struct Case {
    const char* name;
    std::vector<std::string> words;
    int status;
    bool put;
    const char* said;
  } cases[] = {
      {"dry run", {"restore", "-n", "C:\\GT\\ROUTING.BBS", kept.string()}, 0, false, "+   ACCEPT"},
      {"no such file",
       {"restore", "C:\\GT\\ROUTING.BBS", kept.string() + ".x"},
       1,
       false,
       "cannot read"},
      {"put in place",
       {"restore", "C:\\GT\\ROUTING.BBS", kept.string()},
       0,
       true,
       "put in place from"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Printed p = batch(c.words);
    EXPECT_EQ(p.status, c.status) << p.err;
    EXPECT_THAT(p.out + p.err, HasSubstr(c.said));
    EXPECT_EQ(orvtest::read_file(target), c.put ? edit : before);
  }
}

// A directory deleted with its echo comes back through restore: each kept file is put back
// with the directories it stood in made again, and with the bytes it had.
TEST_F(BatchTest, RestoreBringsBackTheFilesOfADeletedEchoDirectory) {
  dos::set_backup_policy({true, (scratch.path() / "backup").string(), 10, ""});
  const fs::path dir = batch_board.root / "c" / "ECHO" / "E01001";
  const auto before = bytes_of(dir);
  ASSERT_FALSE(before.empty());
  Printed p = batch({"delete-echo", "--delete-dir", "E01/001"});
  ASSERT_EQ(p.status, 0) << p.err;
  ASSERT_FALSE(fs::exists(dir));
  for (const auto& [name, bytes] : before) {
    SCOPED_TRACE(name);
    p = batch({"restore", (dir / name).string(), "1"});
    EXPECT_EQ(p.status, 0) << p.err;
  }
  ASSERT_TRUE(fs::is_directory(dir));
  EXPECT_EQ(bytes_of(dir), before);
}

// A dry run tells what sending would do, a failure included: a board whose message could
// not be written is not shown the message as sent.
TEST_F(BatchTest, DryRunOfARequestThatCannotBeSentSaysWhyAndFails) {
  const std::string gmgq =
      "** Netmail System\r\n** 250/401\r\n** GM and GQ Requests\r\n\r\n.GQ E01/009";
  struct Case {
    const char* name;
    void (*damage)(const hosttree::Board& b);
    const char* says;
  };
  const Case cases[] = {
      {"GTMDIR.BBS names no netmail area",
       [](const hosttree::Board& b) { orvtest::write_file(b.gt / "GTMDIR.BBS", "10 ~\r\n"); },
       "names no netmail area"},
      {"MESSAGE.CTL with a piece of a record",
       [](const hosttree::Board& b) {
         std::string ctl = orvtest::read_file(b.netmail / "MESSAGE.CTL");
         orvtest::write_file(b.netmail / "MESSAGE.CTL", ctl + "partial");
       },
       "not a whole number of 128-byte records"},
      {"no message directory",
       [](const hosttree::Board& b) { fs::remove_all(b.netmail / "GTMSGS"); },
       "Message directory not found"},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    batch_board = hosttree::make_board(scratch.path() / "damaged");
    orvtest::write_file(batch_board.gt / "GMGQ.ORV", gmgq);
    k.damage(batch_board);
    const auto before = bytes_of(batch_board.root);
    Printed s = batch({"send-requests", "--dry-run"});
    EXPECT_EQ(s.status, 1);
    EXPECT_THAT(s.err, HasSubstr(k.says));
    EXPECT_THAT(s.out, Not(HasSubstr(".GQ E01/009")));
    EXPECT_EQ(bytes_of(batch_board.root), before);
    fs::remove_all(scratch.path() / "damaged");
  }
}

TEST(BatchReport, ABarOnlyForATerminalAndLinesOnlyForChanges) {
  struct Case {
    bool bar, quiet;
    bool bar_expected, line_expected;
  };
  for (const Case& k : {Case{true, false, true, true}, Case{false, false, false, true},
                        Case{true, true, false, false}}) {
    SCOPED_TRACE(std::to_string(k.bar) + std::to_string(k.quiet));
    std::FILE* out = std::tmpfile();
    std::FILE* err = std::tmpfile();
    {
      orv::BatchReport r({out, err, k.quiet, false, k.bar}, "validate", 2);
      orv::ItemResult changed{"Area A", "C:\\A", "C:\\A\\FILES.BBS", {}, true, "1 new", {}, {}};
      orv::ItemResult same{"Area B", "C:\\B", "C:\\B\\FILES.BBS", {}, false, "", {}, {}};
      r.begin("[ Validating ]", changed.name, changed.dir);
      r.end(changed);
      r.begin("[ Validating ]", same.name, same.dir);
      r.end(same);
    }
    auto text = [](std::FILE* f) {
      std::rewind(f);
      std::string s;
      char buf[512];
      for (size_t n; (n = std::fread(buf, 1, sizeof buf, f)) > 0;) s.append(buf, n);
      std::fclose(f);
      return s;
    };
    const std::string o = text(out), e = text(err);
    EXPECT_EQ(o == "C:\\A\\FILES.BBS: 1 new\n", k.line_expected) << o;
    EXPECT_EQ(e.find("] 2/2 Area B") != std::string::npos, k.bar_expected) << e;
    if (k.bar_expected) {
      EXPECT_EQ(e.substr(e.size() - 4), "\r\x1b[K");  // cleared at the end
    } else {
      EXPECT_EQ(e, "");
    }
  }
}

TEST(BatchArgs, CommandLineForms) {
  struct Case {
    std::vector<std::string> args;
    bool batch;         // not the screen program
    std::string error;  // empty: parsed
    std::string command;
    int vSort;
    char NewFiles;
    size_t operands;
  };
  const Case cases[] = {
      {{"-m"}, false, "", "", 0, 'E', 0},
      {{"/B", "-md"}, false, "", "", 0, 'E', 0},
      {{"validate", "ALL"}, true, "", "validate", 0, 'E', 1},
      {{"-m", "validate", "--sort=date", "--descending", "--new=none", "1", "2"},
       true,
       "",
       "validate",
       0x83,
       0,
       2},
      {{"VALIDATE", "--new=first", "--", "--odd-dir"}, true, "", "validate", 0, 'F', 1},
      {{"colorize", "ALL"}, true, "", "colourise", 0, 'E', 1},
      {{"restore", "C:\\GT\\FILES.BBS", "2"}, true, "", "restore", 0, 'E', 2},
      {{"--version"}, true, "", "", 0, 'E', 0},
      {{"validate"}, true, "validate: name the areas", "", 0, 'E', 0},
      {{"validate", "--sort=size", "ALL"}, true, "--sort=size", "", 0, 'E', 0},
      {{"validate", "--descending", "ALL"}, true, "--descending needs", "", 0, 'E', 0},
      {{"colourise", "--new=end", "ALL"}, true, "belong to validate", "", 0, 'E', 0},
      {{"tidy-gconsol", "extra"}, true, "too many arguments", "", 0, 'E', 0},
      {{"validate", "-x", "ALL"}, true, "unknown option -x", "", 0, 'E', 0},
      {{"x"}, true, "unknown command x", "", 0, 'E', 0},
      {{"-q", "validate", "ALL"}, true, "", "validate", 0, 'E', 1},
      {{"-x", "validate", "ALL"}, true, "unknown switch -x", "", 0, 'E', 0},
      {{"--frobnicate"}, true, "unknown option --frobnicate", "", 0, 'E', 0},
      {{"check", "--fix", "--format=json"}, true, "", "check", 0, 'E', 0},
      {{"check", "--format=xml"}, true, "--format=xml", "", 0, 'E', 0},
      {{"-n", "check", "--fix", "--format=json"}, true, "does not go with", "", 0, 'E', 0},
      {{"check", "ALL"}, true, "too many arguments", "", 0, 'E', 0},
      // A bundle of short flags: a letter that is none of them refuses the whole word.
      {{"-nx", "validate", "ALL"}, true, "unknown switch -nx", "", 0, 'E', 0},
      {{"validate", "-qx", "ALL"}, true, "unknown option -qx", "", 0, 'E', 0},
      {{"validate", "-nm", "ALL"}, true, "unknown option -nm", "", 0, 'E', 0},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(::testing::PrintToString(k.args));
    EXPECT_EQ(orv::is_batch_command_line(k.args), k.batch);
    if (!k.batch) continue;
    std::string error;
    std::optional<orv::BatchArgs> a = orv::parse_batch_args(k.args, error);
    if (!k.error.empty()) {
      EXPECT_FALSE(a);
      EXPECT_THAT(error, HasSubstr(k.error));
      continue;
    }
    ASSERT_TRUE(a) << error;
    EXPECT_EQ(a->command, k.command);
    EXPECT_EQ(a->vSort, k.vSort);
    EXPECT_EQ(a->NewFiles, k.NewFiles);
    EXPECT_EQ(a->operands.size(), k.operands);
  }

  // The batch options' short forms count before the command word as after it, beside the
  // screen program's switches.
  const struct {
    std::vector<std::string> args;
    bool dry_run, quiet;
  } short_forms[] = {
      {{"-n", "validate", "ALL"}, true, false},
      {{"-q", "-m", "colourise", "ALL"}, false, true},
      {{"-n", "restore", "-q", "C:\\GT\\FILES.BBS", "1"}, true, true},
      {{"validate", "ALL"}, false, false},
      {{"-nq", "validate", "ALL"}, true, true},
      {{"validate", "-qn", "ALL"}, true, true},
      {{"-qq", "-m", "colourise", "ALL"}, false, true},
  };
  for (const auto& f : short_forms) {
    SCOPED_TRACE(::testing::PrintToString(f.args));
    std::string error;
    std::optional<orv::BatchArgs> a = orv::parse_batch_args(f.args, error);
    ASSERT_TRUE(a) << error;
    EXPECT_EQ(a->dry_run, f.dry_run);
    EXPECT_EQ(a->quiet, f.quiet);
  }

  // The screen program's switch syntax follows a usage error only where the word may have
  // been meant as a switch; a known command's own mistakes get the hint alone.
  const struct {
    std::vector<std::string> args;
    bool switches;
  } usage[] = {
      {{"x"}, true},
      {{"--dry-run"}, true},
      {{"-x", "validate", "ALL"}, true},
      {{"-n", "validate"}, false},
      {{"-nq", "validate"}, false},
      {{"-nx", "validate", "ALL"}, true},
      {{"validate"}, false},
      {{"-m", "VALIDATE", "--sort=size", "ALL"}, false},
      {{"--", "colourise"}, false},
      {{"tidy-gconsol", "extra"}, false},
  };
  for (const auto& u : usage)
    EXPECT_EQ(orv::usage_shows_switches(u.args), u.switches) << ::testing::PrintToString(u.args);

  // --help names what a batch run reads from the environment, the lock's wait included.
  for (const char* v : {"GTPATH", "ORVDRIVES", "TMP", "ORVBACKUP", "ORVBACKUPKEEP", "ORVLOCKWAIT"})
    EXPECT_THAT(orv::batch_usage(), HasSubstr(v));
}

// The parser, the usage text and the lock follow from a command's entry: a table of two
// made-up commands, one with each kind of option.
constexpr orv::BatchChoice kPicks[] = {{"left", 1}, {"right", 2}};
constexpr orv::BatchOption kTrimOptions[] = {
    {.name = "pick", .choices = kPicks}, {.name = "all"}, {.name = "keep", .value_name = "N"}};
bool finish_trim(orv::BatchArgs& a, std::string& error) {
  if (const orv::BatchOptionValue* keep = a.option("keep"); keep && keep->text.empty()) {
    error = "--keep needs a number";
    return false;
  }
  return true;
}
int run_nothing(const orv::BatchArgs&, std::FILE*, std::FILE*) { return 0; }
const orv::BatchCommand kTestTable[] = {
    {.word = "trim",
     .alias = "cut",
     .min_operands = 1,
     .max_operands = 2,
     .operands = "WHAT [N]",
     .too_few = "say what",
     .options = kTrimOptions,
     .summary = "trims\nwhat it is given",
     .changes = orv::BatchChanges::BoardWithAllOperands,
     .run = run_nothing,
     .finish = finish_trim},
    {.word = "look",
     .max_operands = 0,
     .summary = "looks",
     .changes = orv::BatchChanges::Nothing,
     .run = run_nothing},
};

TEST(BatchArgs, EntriesDriveOptionsOperandsUsageAndLock) {
  const struct {
    std::vector<std::string> args;
    std::string error;  // empty: parsed
    std::string command;
    int pick;          // the choice's value, 0 when not given
    std::string keep;  // the free value, "-" when not given
    bool locks;
  } cases[] = {
      {{"cut", "--pick=RIGHT", "x"}, "", "trim", 2, "-", false},
      {{"--keep=3", "trim", "--all", "x", "1"}, "", "trim", 0, "3", true},
      {{"trim", "-n", "x", "1"}, "", "trim", 0, "-", false},
      {{"look"}, "", "look", 0, "-", false},
      {{"trim"}, "trim: say what", "", 0, "", false},
      {{"look", "x"}, "look: too many arguments", "", 0, "", false},
      {{"trim", "--pick=up", "x"}, "--pick=up: give left or right", "", 0, "", false},
      {{"trim", "--pick", "x"}, "option --pick needs a value", "", 0, "", false},
      {{"trim", "--all=1", "x"}, "option --all takes no value", "", 0, "", false},
      {{"look", "--all"}, "--pick, --all and --keep belong to trim", "", 0, "", false},
      {{"trim", "--keep=", "x"}, "--keep needs a number", "", 0, "", false},
      // A free value may be the next word; a choice or a flag never takes one.
      {{"trim", "--keep", "4", "x"}, "", "trim", 0, "4", false},
      {{"trim", "x", "--keep"}, "option --keep needs a value", "", 0, "", false},
      {{"trim", "--pick", "left", "x"}, "option --pick needs a value", "", 0, "", false},
      {{"trim", "--all", "x", "1"}, "", "trim", 0, "-", true},
      {{"trim", "--sort=name", "x"}, "unknown option --sort=name", "", 0, "", false},
  };
  for (const auto& k : cases) {
    SCOPED_TRACE(::testing::PrintToString(k.args));
    std::string error;
    std::optional<orv::BatchArgs> a = orv::parse_batch_args(k.args, error, kTestTable);
    if (!k.error.empty()) {
      EXPECT_FALSE(a);
      EXPECT_EQ(error, k.error);
      continue;
    }
    ASSERT_TRUE(a) << error;
    EXPECT_EQ(a->command, k.command);
    const orv::BatchOptionValue* pick = a->option("pick");
    EXPECT_EQ(pick ? pick->choice : 0, k.pick);
    const orv::BatchOptionValue* keep = a->option("keep");
    EXPECT_EQ(keep ? keep->text : "-", k.keep);
    const orv::BatchCommand* cmd = orv::find_batch_command(kTestTable, a->command);
    ASSERT_TRUE(cmd);
    EXPECT_EQ(orv::changes_board(*cmd, *a), k.locks);
  }
  EXPECT_FALSE(orv::usage_shows_switches({"cut", "--pick=up"}, kTestTable));
  EXPECT_TRUE(orv::usage_shows_switches({"validate"}, kTestTable));

  // Each entry's lines: the synopsis, and its summary from column 22.
  EXPECT_THAT(orv::batch_usage(kTestTable),
              HasSubstr("Commands:\n"
                        "  trim [--pick=left|right] [--all] [--keep=N] WHAT [N]\n"
                        "                      trims\n"
                        "                      what it is given\n"
                        "  look                looks\n"
                        "\n"));
}

// A command that changes the board only with one of its options takes the lock only then.
constexpr orv::BatchOption kPruneOptions[] = {{.name = "really"},
                                              {.name = "older", .value_name = "N"}};
const orv::BatchCommand kPruneTable[] = {{.word = "prune",
                                          .options = kPruneOptions,
                                          .changes = orv::BatchChanges::BoardWithOption,
                                          .changing_option = "really",
                                          .run = run_nothing}};

TEST(BatchArgs, AnOptionThatChangesTheBoardTakesTheLock) {
  const struct {
    std::vector<std::string> args;
    bool locks;
  } cases[] = {
      {{"prune"}, false},
      {{"prune", "--older", "3"}, false},
      {{"prune", "--really"}, true},
      {{"--really", "prune", "--older=3"}, true},
      {{"prune", "--really", "--dry-run"}, false},
  };
  for (const auto& k : cases) {
    std::string error;
    std::optional<orv::BatchArgs> a = orv::parse_batch_args(k.args, error, kPruneTable);
    ASSERT_TRUE(a) << error;
    EXPECT_EQ(orv::changes_board(kPruneTable[0], *a), k.locks) << ::testing::PrintToString(k.args);
  }
}

}  // namespace
