// Delete echo on the memory terminal over the test board: the progress window and its texts,
// the directory question with its path, the hub's node lines going with its last echo, the
// GQ request, the whole directory going, the starting echoday from the bag file, the tidy of
// GCONSOL.CTL only after a delete, the form without a distribution file, and references
// and directories in lower case, or references typed wrong.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <ctime>

#include "dos/backup.h"
#include "dos/clock.h"
#include "dos/path.h"
#include "dos/replace.h"
#include "genrl/config.h"
#include "hosttree.h"
#include "kit/keys.h"
#include "main/glob.h"
#include "main/orv_fixture.h"
#include "main/paths.h"
#include "main/settings.h"
#include "net/echo_commands.h"
#include "net/netmail.h"
#include "net_screen.h"
#include "records.h"

namespace {

namespace fs = std::filesystem;
namespace keys = kit::keys;
using hosttree::gconsol_record;
using hosttree::kBoardEchoDay;
using nettest::at_echo_day;
using nettest::ch;
using nettest::shows;
using orvtest::read_file;
using orvtest::write_file;
using ::testing::HasSubstr;
using ::testing::Not;

class DelEcho : public orvtest::OrvTest {
 protected:
  void SetUp() override {
    OrvTest::SetUp();
    board = hosttree::make_board(scratch.path() / "board");
    dos::init_drives(board.orvdrives, board.gt.string());
    ASSERT_TRUE(orv::read_settings("C:\\GT\\ORV.CNF"));  // the board's own settings
    orv::host_paths() =
        orv::make_host_paths("C:\\GT", {"C:\\GT\\BBS", "C:\\GT\\DD"}, orv::settings());
    orv::EDayStrt = "14600";
    orv::echo_form() = {};
    orv::reset_gmgq_batch();
    dos::set_now([] { return at_echo_day(10000 + kBoardEchoDay + 7); });
    gconsol_before = read_file(gconsol());
  }
  void TearDown() override {
    dos::set_now(nullptr);
    OrvTest::TearDown();
  }
  std::string gt(const std::string& name) const { return read_file(board.gt / name); }
  fs::path gconsol() const { return board.drive_m / "MAILOUT" / "GCONSOL.CTL"; }
  void capture(kit::Screen& into) {
    term.action([&into, this] { into = term.screen(); });
  }
  // Chooses the line `down` rows below the first of the distribution list and confirms
  // the form with it.
  void choose(int down) {
    for (int i = 0; i < down; ++i) term.key(keys::Down);
    term.key(keys::Enter);
    term.key(keys::CtrlEnter).key(ch('y'));
  }
  hosttree::Board board;
  std::string gconsol_before;
};

TEST_F(DelEcho, LastEchoOfAHubTakesItsNodeLinesAndItsDirectory) {
  const fs::path dir = board.drive_c / "ECHO" / "E02005";
  write_file(dir / "README.TXT", "r");
  kit::Screen question;
  choose(2);  // E02/005, the only echo from 250/402 (INBOUND)
  capture(question);
  term.key(ch('y'));    // Delete associated directory
  term.key(keys::Esc);  // leave the list
  term.key(ch(' '));    // the tidy's last line
  orv::del_echo();
  EXPECT_TRUE(term.script_done());

  // The progress window, rows 6-10, columns 33-77, under the question.
  EXPECT_EQ(question.get(10, 33).ch, 0xC0);
  EXPECT_EQ(question.get(10, 77).ch, 0xD9);
  EXPECT_EQ(question.get(10, 33).attr, 0x6F);
  EXPECT_EQ(question.row_text(7, 34, 76), " Updating Files - Please Wait ...          ");
  EXPECT_EQ(question.row_text(8, 34, 76), " ROUTING ... DISTRIB ... GTMDIR ...        ");
  EXPECT_EQ(question.row_text(9, 34, 76), " IN/OUTBOUND ... CONSOLIDATION ...         ");
  // The question names the directory on its second line.
  EXPECT_EQ(question.row_text(4, 16, 63), " Delete associated directory                    ");
  EXPECT_EQ(question.row_text(5, 16, 63), " C:\\ECHO\\E02005? N                              ");

  EXPECT_EQ(gt("INBOUND.BBS"), "INBOUND NODES\r\nEND\r\n");
  EXPECT_EQ(gt("CONSOL.BBS"), "BAG CONSOLIDATION\r\n    250/401,ZQ\r\nEND\r\n");
  EXPECT_EQ(gt("OUTBOUND.BBS"), "OUTBOUND NODES\r\n    250/401\r\nEND\r\n");
  EXPECT_THAT(gt("ROUTING.BBS"), Not(HasSubstr("E02/005")));
  EXPECT_THAT(gt("ROUTING.BBS"), HasSubstr("E01/001 -> 250/401"));
  EXPECT_THAT(gt("DISTRIB.BBS"), Not(HasSubstr("E02/005")));
  EXPECT_THAT(gt("GTMDIR.BBS"), Not(HasSubstr("E02005")));
  EXPECT_THAT(gt("GTMDIR.BBS"), HasSubstr("^C:\\ECHO\\E01001 "));
  EXPECT_THAT(gt("GMGQ.ORV"), HasSubstr("** 250/402\r\n** GM and GQ Requests\r\n\r\n.GQ E02/005"));
  EXPECT_FALSE(fs::exists(dir));
  EXPECT_TRUE(fs::is_directory(board.drive_c / "ECHO" / "E01001"));
  // The bag file f4590005.E02 gives the day that ends in 4590 and is not in the future.
  EXPECT_EQ(orv::EDayStrt, std::to_string(10000 + kBoardEchoDay - 3));
  // The tidy after the delete: the echo's records have gone with the others it drops.
  EXPECT_EQ(read_file(gconsol()), gconsol_record(250, 401, 1, 1, kBoardEchoDay) +
                                      gconsol_record(250, 401, 1, 2, kBoardEchoDay) +
                                      gconsol_record(250, 403, 1, 2, kBoardEchoDay));
}

TEST_F(DelEcho, ALongFailureShowsItsFileAndCauseFirst) {
  // A backup that cannot be made: the box holds the file, the whole cause and that nothing
  // was changed, from its first line (it kept only its end).
  dos::set_backup_policy(
      {true, "", 10, "no backup directory: HOME is not set (set ORVBACKUP, or ORVBACKUP=off)"});
  kit::Screen box;
  choose(2);  // E02/005
  term.action([&] { box = term.screen(); });
  term.key(ch(' '));    // the error box
  term.key(keys::Esc);  // leave the list
  term.key(ch(' '));    // the tidy
  orv::del_echo();
  dos::set_backup_policy({});
  std::string all;
  for (int r = 0; r < kit::kRows; ++r) all += box.row_text(r, 23, 76) + "\n";
  for (const char* part :
       {" cannot write C:\\GT\\ROUTING.BBS", "no backup directory: HOME is not set",
        "ORVBACKUP=off)", " Nothing was changed"})
    EXPECT_NE(all.find(part), std::string::npos) << part << "\n" << all;
  EXPECT_TRUE(shows(box, "Any key to continue")) << all;
}

TEST_F(DelEcho, WriteFailingPartWayChangesNoTableAndGoesNoFurther) {
  // The routing rewrite is written; the distribution rewrite fails after a few bytes, and
  // the change is taken back whole.
  const std::string routing_line = "   ACCEPT     E02/005 -> 250/402\r\n";
  const std::string distrib = gt("DISTRIB.BBS"), gtmdir = gt("GTMDIR.BBS"),
                    inbound = gt("INBOUND.BBS"), routing = gt("ROUTING.BBS");
  ASSERT_THAT(routing, HasSubstr(routing_line));
  kit::Screen box;
  choose(2);  // E02/005
  term.action([&] {
    box = term.screen();
    dos::inject_write_failure_after(-1);
  });
  term.key(ch(' '));    // the error box
  term.key(keys::Esc);  // leave the list
  term.key(ch(' '));    // the tidy
  dos::inject_write_failure_after(
      static_cast<long>(gt("ROUTING.BBS").size() - routing_line.size() + 10));
  orv::del_echo();
  dos::inject_write_failure_after(-1);
  EXPECT_TRUE(term.script_done());
  // The error box, over the progress window, names the file and what was and was not done.
  EXPECT_TRUE(shows(box, "[ Error ]"));
  EXPECT_TRUE(shows(box, "C:\\GT\\DISTRIB.BBS")) << box.row_text(8, 22, 77);
  EXPECT_TRUE(shows(box, " Updated: none ")) << box.row_text(9, 22, 77);
  EXPECT_TRUE(shows(box, " NOT updated: DISTRIB and after")) << box.row_text(10, 22, 77);
  EXPECT_FALSE(shows(box, "Delete associated directory"));
  EXPECT_EQ(gt("ROUTING.BBS"), routing);
  EXPECT_EQ(gt("DISTRIB.BBS"), distrib);
  EXPECT_EQ(gt("GTMDIR.BBS"), gtmdir);
  EXPECT_EQ(gt("INBOUND.BBS"), inbound);
  EXPECT_FALSE(fs::exists(board.gt / "GMGQ.ORV"));  // no GQ after a failure
  EXPECT_TRUE(fs::is_directory(board.drive_c / "ECHO" / "E02005"));
}

TEST_F(DelEcho, ReadOnlyTableRefusesTheDeleteWholeAndASecondTryTakesTheHub) {
  // DISTRIB.BBS read-only: had the routing line gone first, a second try would no longer know
  // the hub, and its node lines and the GQ request would be lost.
  const fs::path distrib = board.gt / "DISTRIB.BBS";
  const std::string routing = gt("ROUTING.BBS"), inbound = gt("INBOUND.BBS");
  fs::permissions(distrib, fs::perms::owner_read);
  kit::Screen box;
  choose(2);  // E02/005, the only echo from 250/402
  capture(box);
  term.key(ch(' '));  // the error box
  term.action([&] { fs::permissions(distrib, fs::perms::owner_read | fs::perms::owner_write); });
  choose(2);          // E02/005 again
  term.key(ch('n'));  // keep the directory
  term.key(keys::Esc);
  term.key(ch(' '));  // the tidy
  orv::del_echo();
  EXPECT_TRUE(term.script_done());
  EXPECT_TRUE(shows(box, "Nothing was changed:"));
  EXPECT_TRUE(shows(box, "DISTRIB.BBS: the file is read-only"));
  EXPECT_FALSE(shows(box, "Updating Files"));
  EXPECT_THAT(routing, HasSubstr("E02/005"));
  EXPECT_THAT(gt("ROUTING.BBS"), Not(HasSubstr("E02/005")));
  EXPECT_THAT(gt("DISTRIB.BBS"), Not(HasSubstr("E02/005")));
  EXPECT_THAT(inbound, HasSubstr("250/402"));
  EXPECT_EQ(gt("INBOUND.BBS"), "INBOUND NODES\r\nEND\r\n");
  EXPECT_THAT(gt("CONSOL.BBS"), Not(HasSubstr("250/402")));
  EXPECT_THAT(gt("GMGQ.ORV"), HasSubstr("** 250/402\r\n** GM and GQ Requests\r\n\r\n.GQ E02/005"));
}

TEST_F(DelEcho, DirectoryHoldingASubdirectoryStaysAndTheBoxSaysWhy) {
  const fs::path dir = board.drive_c / "ECHO" / "E01001";
  write_file(dir / "OLD" / "KEEP.TXT", "k");
  write_file(dir / "A.TXT", "a");
  kit::Screen box;
  choose(0);          // E01/001
  term.key(ch('y'));  // Delete associated directory
  capture(box);
  term.key(ch(' '));    // the error box
  term.key(keys::Esc);  // leave the list
  term.key(ch(' '));    // the tidy
  orv::del_echo();
  EXPECT_TRUE(term.script_done());
  EXPECT_TRUE(shows(box, "Unable to delete echo's base directory"));
  EXPECT_TRUE(shows(box, " C:\\ECHO\\E01001 still holds files or directories"));
  // The ordinary files went; the subdirectory and what it holds stay.
  EXPECT_FALSE(fs::exists(dir / "A.TXT"));
  EXPECT_EQ(read_file(dir / "OLD" / "KEEP.TXT"), "k");
}

TEST_F(DelEcho, SponsoredEchoQueuesNoRequestAndKeepsItsDirectoryOnN) {
  const std::string inbound = gt("INBOUND.BBS"), outbound = gt("OUTBOUND.BBS"),
                    consol = gt("CONSOL.BBS");
  choose(3);            // E03/001, sponsored here
  term.key(ch('n'));    // keep the directory
  term.key(keys::Esc);  // leave the list
  term.key(ch(' '));    // the tidy
  orv::del_echo();
  EXPECT_TRUE(term.script_done());
  EXPECT_THAT(gt("ROUTING.BBS"), Not(HasSubstr("E03/001")));
  EXPECT_THAT(gt("GTMDIR.BBS"), Not(HasSubstr("E03001")));
  EXPECT_EQ(gt("INBOUND.BBS"), inbound);
  EXPECT_EQ(gt("OUTBOUND.BBS"), outbound);
  EXPECT_EQ(gt("CONSOL.BBS"), consol);
  EXPECT_FALSE(fs::exists(board.gt / "GMGQ.ORV"));
  EXPECT_TRUE(fs::is_directory(board.drive_c / "ECHO" / "E03001"));
  EXPECT_NE(read_file(gconsol()), gconsol_before);  // the tidy ran
}

TEST_F(DelEcho, LeavingAtOnceChangesNothing) {
  const std::string routing = gt("ROUTING.BBS"), distrib = gt("DISTRIB.BBS");
  struct Case {
    const char* name;
    std::vector<kit::Key> keys;
  } cases[] = {
      {"Esc at the list", {keys::Esc}},
      {"Esc at the form", {keys::Enter, keys::Esc}},
  };
  for (const auto& c : cases) {
    for (kit::Key k : c.keys) term.key(k);
    orv::del_echo();
    EXPECT_TRUE(term.script_done()) << c.name;
    EXPECT_EQ(read_file(gconsol()), gconsol_before) << c.name << ": no tidy";
    EXPECT_EQ(gt("ROUTING.BBS"), routing) << c.name;
    EXPECT_EQ(gt("DISTRIB.BBS"), distrib) << c.name;
    EXPECT_FALSE(shows(term.screen(), "Delete Echo Data")) << c.name;
  }
}

TEST_F(DelEcho, WithoutDistributionFileTheFormHoldsThePreviousReference) {
  fs::remove(board.gt / "DISTRIB.BBS");
  orv::echo_form().EchoRef = "E01/001";
  kit::Screen form, refused;
  capture(form);
  // A typed text that is no echo reference is refused: as a search text it would take
  // every ACCEPT line with it.
  for (int i = 0; i < 7; ++i) term.key(keys::Delete);
  term.text("ACCEPT");
  term.key(keys::CtrlEnter);
  capture(refused);
  term.key(ch(' '));  // the error box
  term.key(keys::Esc);
  const std::string routing = gt("ROUTING.BBS");
  orv::del_echo();
  EXPECT_TRUE(term.script_done());
  // The form: rows 8-11, columns 7-73, the reference at row 10, column 31.
  EXPECT_EQ(form.get(8, 7).ch, 0xC9);
  EXPECT_EQ(form.get(11, 73).ch, 0xBC);
  EXPECT_TRUE(shows(form, "[ Delete Echo Data ]"));
  EXPECT_EQ(form.row_text(9, 8, 21), " Echo Details:");
  EXPECT_EQ(form.row_text(10, 8, 38), "   Echo Reference:     E01/001 ");
  EXPECT_EQ(form.get(10, 31).attr, 0x7F);  // the field being edited
  EXPECT_TRUE(shows(refused, "Echo Reference must be E##/###"));
  EXPECT_EQ(gt("ROUTING.BBS"), routing);
  EXPECT_EQ(read_file(gconsol()), gconsol_before);
}

TEST_F(DelEcho, LongDirectoryIsAskedAboutWithinTheScreen) {
  // A DOS directory may run to 64 characters; the question must still fit the screen.
  const std::string long_dir = "C:\\ECHO\\PROGRAMMING_LANGUAGES\\PASCAL_AND_MODULA\\E01001";
  ASSERT_GT(long_dir.size(), 45u);
  write_file(board.gt / "DISTRIB.BBS",
             "MESSAGE DISTRIBUTION\r\n   E01/001,7  -> " + long_dir + " , PASCAL\r\nEND\r\n");
  const fs::path dir =
      board.drive_c / "ECHO" / "PROGRAMMING_LANGUAGES" / "PASCAL_AND_MODULA" / "E01001";
  fs::create_directories(dir);
  kit::Screen question;
  choose(0);
  capture(question);
  term.key(ch('y'));      // Delete associated directory
  term.key(keys::Enter);  // the list is empty now: its error box
  orv::del_echo();
  EXPECT_TRUE(term.script_done());
  EXPECT_TRUE(shows(question, " Delete associated directory"));
  EXPECT_TRUE(shows(question, "...AMMING_LANGUAGES\\PASCAL_AND_MODULA\\E01001? N"));
  EXPECT_FALSE(fs::exists(dir));
  EXPECT_TRUE(fs::is_directory(dir.parent_path()));
}

TEST_F(DelEcho, EchoOnlyInRoutingGoesAndTheNoteKeepsItsWordsWhole) {
  // What an add stopped part way leaves: a routing line alone, reached by typing its
  // reference over the one picked.
  write_file(board.gt / "ROUTING.BBS",
             "ROUTING INSTRUCTIONS\r\n   ACCEPT     E02/005 -> 250/402\r\n"
             "   ACCEPT     E05/010 -> 250/402\r\nEND\r\n");
  kit::Screen note;
  term.key(keys::Enter);  // the first echo of the list into the form
  for (int i = 0; i < 7; ++i) term.key(keys::Delete);
  term.text("E05/010");
  term.key(keys::CtrlEnter).key(ch('y'));
  capture(note);
  term.key(ch(' '));  // the note
  term.key(keys::Esc);
  term.key(ch(' '));  // the tidy
  orv::del_echo();
  EXPECT_TRUE(term.script_done());
  // The note window (from row 2, columns 10-60) breaks its text between words and grows to
  // hold it with its prompt, its first line first.
  EXPECT_EQ(note.row_text(4, 11, 59), " no directory in its distribution line:          ");
  EXPECT_EQ(note.row_text(5, 11, 59), " GTMDIR.BBS left                                 ");
  EXPECT_EQ(note.row_text(6, 11, 35), " Any key to continue ... ");
  EXPECT_EQ(gt("ROUTING.BBS"),
            "ROUTING INSTRUCTIONS\r\n   ACCEPT     E02/005 -> 250/402\r\nEND\r\n");
  EXPECT_THAT(gt("INBOUND.BBS"), HasSubstr("250/402"));  // E02/005 still comes from it
  EXPECT_THAT(gt("GMGQ.ORV"), HasSubstr("** 250/402\r\n** GM and GQ Requests\r\n\r\n.GQ E05/010"));
}

TEST_F(DelEcho, ReferenceAndDirectoryInLowerCase) {
  // The directory is deleted by its path, drive letter in any case (no change of drive).
  write_file(board.gt / "DISTRIB.BBS",
             "MESSAGE DISTRIBUTION\r\n   e01/001,7  -> c:\\echo\\e01001 , PASCAL\r\nEND\r\n");
  choose(0);
  term.key(ch('y'));      // Delete associated directory
  term.key(keys::Enter);  // the list is empty now: its error box (the tidy has nothing to do)
  orv::del_echo();
  EXPECT_TRUE(term.script_done());
  EXPECT_EQ(orv::echo_form().EchoRef, "E01/001");
  EXPECT_EQ(gt("DISTRIB.BBS"), "MESSAGE DISTRIBUTION\r\nEND\r\n");
  EXPECT_THAT(gt("ROUTING.BBS"), Not(HasSubstr("E01/001")));
  EXPECT_THAT(gt("GTMDIR.BBS"), Not(HasSubstr("E01001")));
  EXPECT_THAT(gt("GMGQ.ORV"), HasSubstr(".GQ E01/001"));
  EXPECT_FALSE(fs::exists(board.drive_c / "ECHO" / "E01001"));
  EXPECT_TRUE(fs::is_directory(board.drive_c / "ECHO" / "E02005"));
}

}  // namespace
