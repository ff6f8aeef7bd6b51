// Add echo and Delete echo on the memory terminal over the test board: the form's
// sponsorship rules and checks of typed values, the CRC shown with its dash and stored
// without, SKIP taking empty fields, the password shown as blanks, the distribution text's
// underscores, a pass-through echo not offered for directory deletion, refused directories.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "dos/clock.h"
#include "dos/path.h"
#include "hosttree.h"
#include "kit/keys.h"
#include "main/glob.h"
#include "main/orv_fixture.h"
#include "main/paths.h"
#include "main/settings.h"
#include "net/echo_commands.h"
#include "net/netmail.h"
#include "net_screen.h"

namespace {

namespace fs = std::filesystem;
namespace keys = kit::keys;
using orvtest::read_file;
using orvtest::write_file;
using ::testing::HasSubstr;
using ::testing::Not;

using nettest::at_echo_day;
using nettest::ch;
using nettest::shows;

// Today on the test board: a week after its bags.
constexpr int kToday = 10000 + hosttree::kBoardEchoDay + 7;

class EchoCommands : public orvtest::OrvTest {
 protected:
  void SetUp() override {
    OrvTest::SetUp();
    board = hosttree::make_board(scratch.path() / "board");
    dos::init_drives(board.orvdrives, board.gt.string());
    echolist = read_file(board.gt / "ECHOLIST.BBS");
    fs::remove(board.gt / "ECHOLIST.BBS");  // typed by hand
    orv::Settings& s = orv::settings();
    s.Routing = "ROUTING.BBS";
    s.Consol = "CONSOL.BBS";
    s.Distrib = "DISTRIB.BBS";
    s.Inbound = "INBOUND.BBS";
    s.Outbound = "OUTBOUND.BBS";
    s.Windows = "WINDOWS.BBS";
    s.MailDrive = "M";
    s.Hub = "250/402";
    s.myNetNode = "250/401";
    s.defEchoBag = "7";
    s.DefAccLvl = "10";
    s.EchoRootDir = "C:\\ECHO   ";
    s.DnStyle = "0";
    orv::host_paths() = orv::make_host_paths("C:\\GT", {"C:\\GT\\BBS", "C:\\GT\\DD"}, s);
    orv::EDayStrt = "4593";
    orv::echo_form() = {};
    orv::echo_form().MdirTxt = "Test echo";
    orv::echo_form().DistTxt = "TEST_ECHO";
    orv::reset_gmgq_batch();
    dos::set_now([] { return at_echo_day(kToday); });
  }
  void TearDown() override {
    dos::set_now(nullptr);
    OrvTest::TearDown();
  }
  std::string gt(const std::string& name) const { return read_file(board.gt / name); }
  void capture(kit::Screen& into) {
    term.action([&into, this] { into = term.screen(); });
  }
  // Types into the field the cursor is in, after clearing it with Delete.
  void retype(int width, const std::string& text) {
    for (int i = 0; i < width; ++i) term.key(keys::Delete);
    term.text(text);
  }
  hosttree::Board board;
  std::string echolist;  // the board's ECHOLIST.BBS
};

TEST_F(EchoCommands, FormsAsTheSysopSeesThem) {
  kit::Screen add, del;
  capture(add);
  term.key(keys::Esc);
  orv::add_echo();
  // Rows 8-20, columns 7-73, double line in 0x1B; title and " [Esc]=Quit " 53 columns in.
  EXPECT_EQ(add.get(8, 7).ch, 0xC9);
  EXPECT_EQ(add.get(20, 73).ch, 0xBC);
  EXPECT_EQ(add.get(8, 7).attr, 0x1B);
  EXPECT_EQ(add.row_text(8, 8, 24), "[ New Echo Data ]");
  EXPECT_EQ(add.row_text(20, 60, 71), " [Esc]=Quit ");
  struct Text {
    int row, col;
    const char* text;
    uint8_t attr;
  } texts[] = {
      {0, 1, "Echo Details:", 0x12},
      {1, 3, "Echo Reference:", 0x1F},
      {1, 32, "Retain Bag Days:", 0x1F},
      {2, 3, "Hub Reference:", 0x1F},
      {2, 32, "       Echo CRC:", 0x1F},
      {3, 3, "Echo Directory:", 0x1F},
      {4, 1, "Textual Descriptions for:", 0x12},
      {5, 3, "Gtmdir.bbs:", 0x1F},
      {6, 3, "Distrib Section:", 0x1F},
      {7, 3, "Password:", 0x1F},
      {8, 1, "Other Details:", 0x12},
      {9, 3, "Starting Echoday:", 0x1F},
      {10, 3, "Access Level:", 0x1F},
      // The fields: the reference being edited, the defaults in 0x1E.
      {1, 23, "   /   ", 0x7F},
      {1, 49, "7 ", 0x1E},
      {2, 23, "250/402", 0x1E},
      {2, 49, "    -    ", 0x1E},
      {3, 23, "C:\\ECHO\\      ", 0x1E},
      {9, 23, "14600 ", 0x1E},  // today
      {10, 23, "10", 0x1E},
  };
  for (const auto& t : texts) {
    const int n = static_cast<int>(std::string(t.text).size());
    EXPECT_EQ(add.row_text(9 + t.row, 8 + t.col, 8 + t.col + n - 1), t.text) << t.text;
    EXPECT_EQ(add.get(9 + t.row, 8 + t.col).attr, t.attr) << t.text;
  }

  fs::remove(board.gt / "DISTRIB.BBS");  // straight to the form
  capture(del);
  term.key(keys::Esc);
  orv::del_echo();
  EXPECT_EQ(del.get(8, 7).ch, 0xC9);
  EXPECT_EQ(del.get(11, 73).ch, 0xBC);
  EXPECT_EQ(del.row_text(8, 8, 27), "[ Delete Echo Data ]");
  EXPECT_EQ(del.row_text(11, 60, 71), " [Esc]=Quit ");
  EXPECT_EQ(del.row_text(9, 9, 21), "Echo Details:");
  EXPECT_EQ(del.row_text(10, 11, 25), "Echo Reference:");
  EXPECT_EQ(del.row_text(10, 31, 37), "   /   ");
  EXPECT_TRUE(term.script_done());
}

TEST_F(EchoCommands, DefaultDirectoryFromRootAndStyle) {
  // Typed by hand, so the reference is still "   /   ": the directory ends in its blanks.
  struct Case {
    const char* root;
    const char* style;
    const char* shown;
  } cases[] = {
      {"C:\\ECHO   ", "0", "C:\\ECHO\\      "},
      {"C:\\ECHO\\ ", "1", "C:\\ECHO\\   -   "},
      {"D:\\", "2", "D:\\   _   "},
      {"C:\\ECHO/", "3", "C:\\ECHO\\   \\   "},
  };
  for (const auto& c : cases) {
    orv::settings().EchoRootDir = c.root;
    orv::settings().DnStyle = c.style;
    kit::Screen form;
    capture(form);
    term.key(keys::Esc);
    orv::add_echo();
    const std::string shown = c.shown;
    EXPECT_EQ(form.row_text(12, 31, 31 + static_cast<int>(shown.size()) - 1), shown) << c.root;
  }
  EXPECT_TRUE(term.script_done());
}

TEST_F(EchoCommands, LagMessageOnlyOnceTheTablesAreWrittenAndAsked) {
  // E02/001 from the echo list; 250/404 (2 days) chosen over 250/403 (6 days), which is in
  // CALL WINDOWS: a lag message to 250/403 saving 3 days is listed and sent only when the
  // tables were written and the sysop says yes.
  kit::Screen listed, failed;
  struct Case {
    const char* name;
    std::function<void()> keys;  // after the hub offer was chosen
    bool read_only;              // DISTRIB.BBS cannot be written: the add is refused
    bool written;                // the tables were written
    bool sent;                   // the lag message went
    bool ctl_read_only = false;  // MESSAGE.CTL cannot be written: the lag message fails
    int bells = -1;              // error boxes shown (each rings once), when counted
    bool mmr = false;            // MMR's GTMDIR.BBS is there: Add echo asks about it
  } cases[] = {
      {"form left with Esc", [&] { term.key(keys::Esc); }, false, false, false},
      {"add refused",
       [&] {
         term.key(keys::CtrlEnter).key(ch('y'));
         term.key(keys::Enter);  // new hub: OUTBOUND
         term.key(keys::Enter);  // the box: nothing was changed
       },
       true, false, false},
      {"lag message declined",
       [&] {
         term.key(keys::CtrlEnter).key(ch('y'));
         term.key(keys::Enter);  // new hub: OUTBOUND
         term.key(ch('n'));      // the lag list
       },
       false, true, false},
      {"lag list left with Esc",
       [&] {
         term.key(keys::CtrlEnter).key(ch('y'));
         term.key(keys::Enter);  // new hub: OUTBOUND
         term.key(keys::Esc);    // the lag list: the way out, as at every question
       },
       false, false, false},
      {"MMR question left with Esc",
       [&] {
         term.key(keys::CtrlEnter).key(ch('y'));
         term.key(keys::Enter);  // new hub: OUTBOUND
         term.key(ch('y'));      // the lag list
         term.key(keys::Esc);    // Add Echo to MMR's GTMDIR
       },
       false, false, false, false, -1, true},
      {"lag message sent",
       [&] {
         term.key(keys::CtrlEnter).key(ch('y'));
         term.key(keys::Enter);  // new hub: OUTBOUND
         capture(listed);
         term.key(ch('y'));  // the lag list
       },
       false, true, true},
      {"lag message that cannot be written",
       [&] {
         term.key(keys::CtrlEnter).key(ch('y'));
         term.key(keys::Enter);  // new hub: OUTBOUND
         term.key(ch('y'));      // the lag list
         capture(failed);
         term.key(keys::Enter);  // one box: the node, the reason, the add taken back
       },
       false, false, false, true, 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    SetUp();
    write_file(board.gt / "ECHOLIST.BBS", echolist);
    orv::host_paths() =
        orv::make_host_paths("C:\\GT", {"C:\\GT\\BBS", "C:\\GT\\DD"}, orv::settings());
    const fs::path ctl = board.netmail / "MESSAGE.CTL";
    const size_t records = read_file(ctl).size() / 128;
    const std::string routing = gt("ROUTING.BBS");
    const fs::path distrib = board.gt / "DISTRIB.BBS";
    if (c.read_only) fs::permissions(distrib, fs::perms::owner_read);
    if (c.ctl_read_only) fs::permissions(ctl, fs::perms::owner_read);
    if (c.mmr) write_file(board.gt / "MM" / "GTMDIR.BBS", "10 C:\\GT\\MSGS\\LOCAL Local\r\n");
    const int bells = term.bells();
    term.keys({keys::Down, keys::Down, keys::Down, keys::Down, keys::Enter});  // the echo list
    term.key(keys::Enter);                                                     // 250/404
    c.keys();
    orv::add_echo();
    fs::remove_all(board.gt / "MM");
    fs::permissions(distrib, fs::perms::owner_read | fs::perms::owner_write);
    fs::permissions(ctl, fs::perms::owner_read | fs::perms::owner_write);
    if (c.bells >= 0) {
      EXPECT_EQ(term.bells() - bells, c.bells);
    }
    EXPECT_TRUE(term.script_done());
    EXPECT_EQ(read_file(ctl).size() / 128, records + (c.sent ? 1 : 0));
    EXPECT_EQ(gt("ROUTING.BBS") != routing, c.written);
    EXPECT_EQ(orv::echo_form().EchoSrc, "250/404");
  }
  EXPECT_TRUE(shows(listed, "250/403 E02/001 saving 3 day(s)")) << listed.row_text(4);
  EXPECT_TRUE(shows(failed, "Lag message to 250/403 NOT sent, so nothing was"))
      << failed.row_text(8);
}

TEST_F(EchoCommands, SponsorshipRulesOfTheForm) {
  // E06/001 from our own node 250/401: no CRC is refused, SKIP is refused; then a CRC and a
  // directory go through, and the echo is routed with its CRC.
  term.text("E06/001").key(keys::Tab).key(keys::Tab);  // to the hub
  retype(7, "250/401");
  term.key(keys::Tab);  // the CRC, empty
  term.key(keys::Tab);  // the directory
  retype(40, "SKIP");
  kit::Screen need_crc, no_skip, shown;
  term.key(keys::CtrlEnter);
  capture(need_crc);
  term.key(keys::Enter);  // the error box; the cursor is in the CRC field
  term.text("1234abcd");
  term.key(keys::CtrlEnter);
  capture(no_skip);
  term.key(keys::Enter);
  retype(40, "C:\\ECHO\\E06001");
  capture(shown);
  term.key(keys::CtrlEnter);
  term.key(ch('y'));  // Is this information correct
  orv::add_echo();
  EXPECT_TRUE(shows(need_crc, "Echo sponsored here - need CRC"));
  EXPECT_TRUE(shows(no_skip, "Echo sponsored here - cannot SKIP"));
  EXPECT_TRUE(shows(shown, "1234-ABCD"));
  EXPECT_EQ(orv::echo_form().EchoCRC, "1234ABCD");
  EXPECT_THAT(gt("ROUTING.BBS"), HasSubstr("   ACCEPT     E06/001    $1234-ABCD\r\n"));
  EXPECT_THAT(gt("OUTBOUND.BBS") + gt("CONSOL.BBS"), Not(HasSubstr("E06")));
}

TEST_F(EchoCommands, CrcRefusedForAnEchoNotSponsored) {
  term.text("E06/002").key(keys::Tab).key(keys::Tab);
  retype(7, "250/400");
  term.key(keys::Tab);
  term.text("1234ABCD");
  kit::Screen box;
  term.key(keys::CtrlEnter);
  capture(box);
  term.keys({keys::Enter, keys::Esc});
  orv::add_echo();
  EXPECT_TRUE(shows(box, "Echo NOT sponsored here - Cannot include CRC"));
  EXPECT_THAT(gt("ROUTING.BBS"), Not(HasSubstr("E06/002")));
}

TEST_F(EchoCommands, TypedValuesAreChecked) {
  struct Case {
    const char* name;
    std::function<void()> type;
    const char* message;
  } cases[] = {
      {"reference", [&] { term.text("X06/001"); }, "Echo Reference must be E##/###"},
      {"hub",
       [&] {
         term.text("E06/001").key(keys::Tab).key(keys::Tab);
         retype(7, "250-400");
       },
       "Hub Reference must be NNN/NNN"},
      {"directory",
       [&] {
         term.text("E06/001");
         for (int i = 0; i < 4; ++i) term.key(keys::Tab);
         retype(40, "ECHO\\E06001");
       },
       "Echo Directory must be a full path"},
      {"bag days after a blank",
       [&] {
         term.text("E06/001").key(keys::Tab);
         term.text(" 7");
       },
       "Retain Bag Days must be digits"},
      {"directory not overwritten", [&] { term.text("E06/001"); },
       "Echo Directory ends in a separator"},
      {"directory with a separator at its end",
       [&] {
         term.text("E06/001");
         for (int i = 0; i < 4; ++i) term.key(keys::Tab);
         retype(40, "C:\\ECHO\\E06001\\");
       },
       "name the echo's own directory"},
      {"two separators together",
       [&] {
         term.text("E06/001");
         for (int i = 0; i < 4; ++i) term.key(keys::Tab);
         retype(40, "C:\\ECHO\\\\E06001");
       },
       "Echo Directory must be a full path"},
      {"unmapped drive",
       [&] {
         term.text("E06/001");
         for (int i = 0; i < 4; ++i) term.key(keys::Tab);
         retype(40, "Q:\\ECHO\\E06001");
       },
       "Echo Directory must be a full path"},
      {"day after today",
       [&] {
         term.text("E06/001");
         for (int i = 0; i < 4; ++i) term.key(keys::Tab);
         retype(40, "C:\\ECHO\\E06001");
         for (int i = 0; i < 4; ++i) term.key(keys::Tab);
         retype(6, "32000");
       },
       "Starting Echoday cannot be after today"},
  };
  const std::string routing = gt("ROUTING.BBS");
  for (const auto& c : cases) {
    orv::echo_form().EchoSrc.clear();
    orv::EDayStrt = "4593";
    c.type();
    kit::Screen box;
    term.key(keys::CtrlEnter);
    capture(box);
    term.keys({keys::Enter, keys::Esc});
    orv::add_echo();
    EXPECT_TRUE(shows(box, c.message)) << c.name;
    EXPECT_EQ(gt("ROUTING.BBS"), routing) << c.name;
  }
}

TEST_F(EchoCommands, SkipTakesEmptyFieldsAndTheTextGetsUnderscores) {
  // A pass-through echo from the default hub 250/402 (INBOUND): descriptions, day and access
  // level emptied; then a second echo whose two-word text is joined by an underscore and
  // whose password shows as blanks.
  const std::string inbound = gt("INBOUND.BBS");
  term.text("E06/003");
  for (int i = 0; i < 4; ++i) term.key(keys::Tab);
  retype(40, "SKIP");
  for (int f : {40, 40}) {
    term.key(keys::Tab);
    retype(f, "");
  }
  term.key(keys::Tab).key(keys::Tab);
  retype(6, "");
  term.key(keys::Tab);
  retype(2, "");
  term.key(keys::CtrlEnter).key(ch('y'));
  orv::add_echo();
  EXPECT_THAT(gt("DISTRIB.BBS"), HasSubstr("   E06/003,7  -> SKIP\r\nEND\r\n"));
  EXPECT_THAT(gt("GTMDIR.BBS"), Not(HasSubstr("E06")));
  EXPECT_FALSE(fs::exists(board.drive_c / "ECHO" / "E06003"));
  EXPECT_EQ(gt("INBOUND.BBS"), inbound);

  orv::EDayStrt = "4593";
  term.text("E06/004");
  for (int i = 0; i < 4; ++i) term.key(keys::Tab);
  retype(40, "C:\\ECHO\\E06004");
  term.key(keys::Tab);
  retype(40, "Tech Talk");
  term.key(keys::Tab);
  retype(40, "tech talk");
  term.key(keys::Tab);
  term.text("PW");
  kit::Screen form;
  capture(form);
  term.key(keys::CtrlEnter).key(ch('y'));
  orv::add_echo();
  EXPECT_THAT(gt("DISTRIB.BBS"),
              HasSubstr("   E06/004,7  -> C:\\ECHO\\E06004 , TECH_TALK(PW)\r\nEND\r\n"));
  EXPECT_THAT(gt("GTMDIR.BBS"), HasSubstr("10 ^C:\\ECHO\\E06004 Tech Talk\r\n"));
  EXPECT_TRUE(fs::is_directory(board.drive_c / "ECHO" / "E06004" / "GTMSGS"));
  EXPECT_TRUE(fs::exists(board.drive_m / "MAILIN" / "F4600004.E06"));
  EXPECT_FALSE(shows(form, "PW"));  // the password field shows blanks
  EXPECT_THAT(gt("GMGQ.ORV"), HasSubstr(".GM E06/004,14600"));

  // The next echo does not take that password unseen: its field starts empty.
  term.text("E06/005");
  for (int i = 0; i < 4; ++i) term.key(keys::Tab);
  retype(40, "C:\\ECHO\\E06005");
  term.key(keys::CtrlEnter).key(ch('y'));
  orv::add_echo();
  EXPECT_THAT(gt("DISTRIB.BBS"),
              HasSubstr("   E06/005,7  -> C:\\ECHO\\E06005 , TECH_TALK\r\nEND\r\n"));
  EXPECT_TRUE(term.script_done());
}

TEST_F(EchoCommands, NewEchoStartsFromTodayUnlessItsBagFileSaysOtherwise) {
  // An earlier add left the day 14581; a new echo asks its hub from today, or from the day of
  // a bag file of that echo, picked from the echo list or typed by hand.
  struct Case {
    const char* ref;
    bool from_list;   // E05/010, the fifth echo below the fixed entry, offered by 250/402 alone
    const char* bag;  // a bag file of the echo in mailin, or none
    const char* day;  // the day of the GM request
  } cases[] = {
      {"E06/008", false, "", "14600"},
      {"E06/009", false, "F4590009.E06", "14590"},
      {"E05/010", true, "F4595010.E05", "14595"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.ref);
    SetUp();
    orv::EDayStrt = "14581";
    if (*c.bag) write_file(board.drive_m / "MAILIN" / c.bag, "");
    if (c.from_list) {
      write_file(board.gt / "ECHOLIST.BBS", echolist);
      orv::host_paths() =
          orv::make_host_paths("C:\\GT", {"C:\\GT\\BBS", "C:\\GT\\DD"}, orv::settings());
      for (int i = 0; i < 8; ++i) term.key(keys::Down);
      term.key(keys::Enter);
    } else {
      term.text(c.ref);
      for (int i = 0; i < 4; ++i) term.key(keys::Tab);
      retype(40, std::string("C:\\ECHO\\") + c.ref[0] + c.ref[1] + c.ref[2] + (c.ref + 4));
    }
    term.key(keys::CtrlEnter).key(ch('y'));
    orv::add_echo();
    EXPECT_TRUE(term.script_done());
    EXPECT_THAT(gt("GMGQ.ORV"), HasSubstr(".GM " + std::string(c.ref) + "," + c.day));
    const std::string ref = c.ref;
    const fs::path bag =
        board.drive_m / "MAILIN" /
        ("F" + std::string(c.day).substr(1) + ref.substr(4) + "." + ref.substr(0, 3));
    EXPECT_TRUE(fs::exists(bag)) << bag;
  }
}

TEST_F(EchoCommands, DirectoryTypedWithSlashesIsStoredInTheDosForm) {
  term.text("E06/010");
  for (int i = 0; i < 4; ++i) term.key(keys::Tab);
  retype(40, "c:/new/deep/e06010");
  term.key(keys::CtrlEnter).key(ch('y'));
  orv::add_echo();
  EXPECT_TRUE(term.script_done());
  EXPECT_THAT(gt("DISTRIB.BBS"),
              HasSubstr("   E06/010,7  -> C:\\NEW\\DEEP\\E06010 , TEST_ECHO\r\n"));
  EXPECT_THAT(gt("GTMDIR.BBS"), HasSubstr("10 ^C:\\NEW\\DEEP\\E06010 Test echo\r\n"));
  EXPECT_EQ(orv::echo_form().EchoDir, "C:\\NEW\\DEEP\\E06010");
  EXPECT_TRUE(fs::is_directory(board.drive_c / "NEW" / "DEEP" / "E06010" / "GTMSGS"));
}

TEST_F(EchoCommands, DeletePassThroughAndRefusedDirectories) {
  // E01/002 (SKIP) is not offered for directory deletion; the hub stays for E01/001.
  kit::Screen list;
  capture(list);
  term.keys({keys::Down, keys::Enter});  // E01/002 in the distribution list
  term.key(keys::CtrlEnter).key(ch('y'));
  term.key(keys::Esc);  // leave the list
  term.key(ch(' '));    // the tidy's last line
  orv::del_echo();
  EXPECT_THAT(gt("DISTRIB.BBS"), Not(HasSubstr("E01/002")));
  EXPECT_THAT(gt("OUTBOUND.BBS"), HasSubstr("250/401"));
  EXPECT_THAT(gt("GMGQ.ORV"), HasSubstr(".GQ E01/002"));
  EXPECT_TRUE(term.script_done());

  // A distribution line pointing at the host directory: asked, refused with a box.
  write_file(board.gt / "DISTRIB.BBS",
             "MESSAGE DISTRIBUTION\r\n   E07/007    -> C:\\GT , BAD\r\nEND\r\n");
  kit::Screen refused;
  term.keys({keys::Enter});                // the one line
  term.key(keys::CtrlEnter).key(ch('y'));  // the form
  capture(refused);                        // not asked: the note that the directory stays
  term.key(keys::Enter);                   // the note
  term.key(keys::Enter);                   // the list is empty now: its error box
  try {
    orv::del_echo();
  } catch (const std::exception& e) {
    ADD_FAILURE() << e.what();
  }
  EXPECT_TRUE(shows(refused, "The directory stays: C:\\GT holds")) << refused.row_text(4);
  EXPECT_TRUE(fs::is_directory(board.gt));
}

TEST_F(EchoCommands, DirectoryAnotherAreaUsesIsNeitherRemovedNorOffered) {
  // E01/001's directory is also a message area's (no echo marker) or a file area's: deleting
  // the echo leaves that area's line, and the directory is not offered for deletion.
  struct Case {
    const char* name;
    const char* gtmdir_line;  // added to GTMDIR.BBS
    const char* gtdir_line;   // added to GTDIR.BBS
    const char* says;
  } cases[] = {
      {"message area", "20 C:\\ECHO\\E01001 Pascal board area", "",
       "message area Pascal board area"},
      {"file area", "", "10 C:\\ECHO\\E01001\\FILES Pascal sources",
       "C:\\ECHO\\E01001\\FILES, used by file area Pascal"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    SetUp();
    if (*c.gtmdir_line)
      write_file(board.gt / "GTMDIR.BBS", gt("GTMDIR.BBS") + c.gtmdir_line + "\r\n");
    if (*c.gtdir_line) {
      write_file(board.gt / "GTDIR.BBS", gt("GTDIR.BBS") + c.gtdir_line + "\r\n");
      fs::create_directories(board.drive_c / "ECHO" / "E01001" / "FILES");
    }
    kit::Screen note;
    term.key(keys::Enter);                   // E01/001, the first line of the list
    term.key(keys::CtrlEnter).key(ch('y'));  // the form
    capture(note);
    term.key(keys::Enter);  // the note: the directory stays
    term.key(keys::Esc);    // leave the list
    term.key(ch(' '));      // the tidy's last line
    orv::del_echo();
    EXPECT_TRUE(term.script_done());
    EXPECT_TRUE(shows(note, c.says)) << note.row_text(4);
    EXPECT_THAT(gt("DISTRIB.BBS"), Not(HasSubstr("E01/001")));
    const std::string g = gt("GTMDIR.BBS");
    EXPECT_THAT(g, Not(HasSubstr("^C:\\ECHO\\E01001")));
    if (*c.gtmdir_line) {
      EXPECT_THAT(g, HasSubstr(c.gtmdir_line));
    }
    EXPECT_TRUE(fs::exists(board.drive_c / "ECHO" / "E01001" / "MESSAGE.CTL"));
  }
}

TEST_F(EchoCommands, UpdatingAnEchoLeavesOneSetOfLines) {
  // E01/001 again, now from 250/402: asked, the old lines go (the old directory kept), the
  // new ones come, and the directory that exists is used as it is (no error box).
  kit::Screen asked;
  term.text("E01/001");
  for (int i = 0; i < 4; ++i) term.key(keys::Tab);
  retype(40, "C:\\ECHO\\E01001");
  term.key(keys::CtrlEnter).key(ch('y'));
  capture(asked);
  term.key(ch('y'));  // Update entries; the directory it keeps is not offered for deletion
  orv::add_echo();
  EXPECT_TRUE(shows(asked, "This echo is already on the system.")) << asked.row_text(3);
  EXPECT_TRUE(shows(asked, "Update entries"));
  for (const char* t : {"ROUTING.BBS", "DISTRIB.BBS"}) {
    const std::string b = gt(t);
    EXPECT_EQ(b.find("E01/001"), b.rfind("E01/001")) << t;
  }
  EXPECT_THAT(gt("ROUTING.BBS"), HasSubstr("   ACCEPT     E01/001 -> 250/402\r\nEND"));
  const std::string g = gt("GTMDIR.BBS");
  EXPECT_EQ(g.find("C:\\ECHO\\E01001"), g.rfind("C:\\ECHO\\E01001"));
  EXPECT_THAT(gt("OUTBOUND.BBS"), HasSubstr("250/401"));  // E01/002 still comes from it
  EXPECT_TRUE(fs::is_directory(board.drive_c / "ECHO" / "E01001"));
  EXPECT_TRUE(term.script_done());
}

TEST_F(EchoCommands, UpdateKeepsWhatTheEchoHadAndAsksItsHubForNothing) {
  // E02/005 (14 bag days, password SECRET, from 250/402), typed by hand or picked from the
  // echo list: the form starts from its lines, the question says what changes, the same hub
  // gets no GQ/GM pair, and the directory it keeps is not offered for deletion.
  write_file(board.gt / "ECHOLIST.BBS", echolist);
  const std::string dist_line = "   E02/005,14 -> C:\\ECHO\\E02005 , BBS_SYSOPS(SECRET)\r\n";
  const std::string gtmdir_line = "10 ^C:\\ECHO\\E02005 BBS Sysops\r\n";
  struct Case {
    const char* name;
    bool from_list;
    const char* hub;  // typed over the form's hub; empty: left as it is
    const char* says;
    const char* routed;
    bool requests;  // a GQ to 250/402 and a GM to the new hub
  } cases[] = {
      {"typed, the same hub", false, "", "Nothing in its entries changes.", "250/402", false},
      {"from the list, the same hub", true, "", "Nothing in its entries changes.", "250/402",
       false},
      {"from the list, another hub", true, "250/403", "It changes: Hub Reference.", "250/403",
       true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    SetUp();
    if (c.from_list) {
      write_file(board.gt / "ECHOLIST.BBS", echolist);
    } else {
      fs::remove(board.gt / "ECHOLIST.BBS");
    }
    orv::host_paths() =
        orv::make_host_paths("C:\\GT", {"C:\\GT\\BBS", "C:\\GT\\DD"}, orv::settings());
    const size_t records = read_file(board.netmail / "MESSAGE.CTL").size() / 128;
    if (c.from_list) {
      for (int i = 0; i < 5; ++i) term.key(keys::Down);
      term.key(keys::Enter).key(ch('y'));  // E02/005, already on the system: proceed
    } else {
      term.text("E02/005");
      for (int i = 0; i < 4; ++i) term.key(keys::Tab);
      retype(40, "C:\\ECHO\\E02005");
      term.key(keys::Home);
    }
    if (*c.hub) {
      term.key(keys::Tab).key(keys::Tab);
      retype(7, c.hub);
    }
    kit::Screen asked;
    term.key(keys::CtrlEnter).key(ch('y'));
    capture(asked);
    term.key(ch('y'));  // Update entries
    orv::add_echo();
    EXPECT_TRUE(term.script_done());
    EXPECT_TRUE(shows(asked, c.says)) << asked.row_text(4);
    const std::string dist = gt("DISTRIB.BBS");
    EXPECT_THAT(dist, HasSubstr(dist_line));
    EXPECT_EQ(dist.find("E02/005"), dist.rfind("E02/005"));
    EXPECT_THAT(gt("GTMDIR.BBS"), HasSubstr(gtmdir_line));
    EXPECT_THAT(gt("ROUTING.BBS"), HasSubstr("E02/005 -> " + std::string(c.routed)));
    EXPECT_TRUE(fs::is_directory(board.drive_c / "ECHO" / "E02005"));
    if (c.requests) {
      EXPECT_EQ(read_file(board.netmail / "MESSAGE.CTL").size() / 128, records + 1);  // the GQ
      EXPECT_THAT(gt("GMGQ.ORV"), HasSubstr("** 250/403\r\n"));
      EXPECT_THAT(gt("GMGQ.ORV"), HasSubstr(".GM E02/005,"));
    } else {
      EXPECT_FALSE(fs::exists(board.gt / "GMGQ.ORV"));
      EXPECT_THAT(gt("INBOUND.BBS"), HasSubstr("    250/402\r\n"));
      EXPECT_THAT(gt("CONSOL.BBS"), HasSubstr("    250/402,ZQ\r\n"));
    }
  }
}

TEST_F(EchoCommands, AnEchoOnlyInRoutingIsUpdatedNotAddedTwice) {
  // What an add that stopped after ROUTING leaves behind: the next add of the echo asks and
  // clears that line first, instead of writing a second ACCEPT line beside it.
  std::string routing = gt("ROUTING.BBS");
  routing.insert(routing.find("END\r\n"), "   ACCEPT     E06/007 -> 250/402\r\n");
  write_file(board.gt / "ROUTING.BBS", routing);
  kit::Screen asked;
  term.text("E06/007");
  for (int i = 0; i < 4; ++i) term.key(keys::Tab);
  retype(40, "SKIP");
  term.key(keys::CtrlEnter).key(ch('y'));
  capture(asked);
  term.key(ch('y'));  // Update entries
  orv::add_echo();
  EXPECT_TRUE(shows(asked, "Update entries"));
  const std::string after = gt("ROUTING.BBS");
  EXPECT_EQ(after.find("E06/007"), after.rfind("E06/007"));
  EXPECT_THAT(gt("DISTRIB.BBS"), HasSubstr("   E06/007,7  -> SKIP\r\n"));
  EXPECT_TRUE(term.script_done());
}

TEST_F(EchoCommands, PreviewShowsEveryFileTheChangeWouldWriteAndWritesOnYes) {
  // P at "Is this information correct": one diff of the tables and GMGQ.ORV goes to the
  // pager (which keeps it), then "Write these changes" decides.
  const fs::path kept = scratch.path() / "diff.txt";
  orvtest::write_script(board.drive_c / "BIN" / "page", "cat > '" + kept.string() + "'\n");
  setenv("PAGER", "C:\\BIN\\PAGE", 1);
  struct Case {
    const char* name;
    bool add;  // Add echo E06/030, else Delete echo E02/005
    kit::Key answer;
    bool written;
  } cases[] = {
      {"add, written", true, ch('y'), true},
      {"add, not written", true, ch('n'), false},
      {"delete, not written", false, ch('n'), false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    SetUp();
    fs::remove(kept);
    fs::remove(board.gt / "GMGQ.ORV");  // what the case before wrote
    fs::remove_all(board.drive_c / "ECHO" / "E06030");
    const std::string tables = gt("ROUTING.BBS") + gt("DISTRIB.BBS") + gt("GTMDIR.BBS");
    if (c.add) {
      term.text("E06/030");
      for (int i = 0; i < 4; ++i) term.key(keys::Tab);
      retype(40, "C:\\ECHO\\E06030");
    } else {
      term.keys({keys::Down, keys::Down, keys::Enter});  // E02/005 in the distribution list
    }
    term.key(keys::CtrlEnter).key(ch('p'));
    term.key(keys::Enter);  // the pager's end
    term.key(c.answer);     // Write these changes
    if (c.add) {
      orv::add_echo();
    } else {
      term.key(keys::Esc);  // the list again
      orv::del_echo();
    }
    EXPECT_TRUE(term.script_done());
    const std::string diff = read_file(kept);
    const std::string ref = c.add ? "E06/030" : "E02/005";
    EXPECT_THAT(diff, HasSubstr("ROUTING.BBS"));
    EXPECT_THAT(diff, HasSubstr("DISTRIB.BBS"));
    EXPECT_THAT(diff, HasSubstr(std::string(c.add ? "+" : "-") + "   ACCEPT     " + ref));
    EXPECT_THAT(diff, HasSubstr(std::string(c.add ? "+.GM " : "+.GQ ") + ref));
    const std::string now = gt("ROUTING.BBS") + gt("DISTRIB.BBS") + gt("GTMDIR.BBS");
    EXPECT_EQ(now != tables, c.written);
    EXPECT_EQ(fs::exists(board.gt / "GMGQ.ORV"), c.written);
    EXPECT_EQ(fs::exists(board.drive_c / "ECHO" / "E06030"), c.written);
  }
  unsetenv("PAGER");
}

TEST_F(EchoCommands, PreviewShowsEachLagMessageAsTheWriteNumbersIt) {
  // E01/003 from the echo list through 250/401, with two nodes that lag behind: the preview
  // holds both message texts and both records, numbered as the write numbers them, and the
  // question counts every file, so that what is shown is what "Write these changes" writes.
  const fs::path kept = scratch.path() / "diff.txt";
  orvtest::write_script(board.drive_c / "BIN" / "page", "cat > '" + kept.string() + "'\n");
  setenv("PAGER", "C:\\BIN\\PAGE", 1);
  write_file(board.gt / "ECHOLIST.BBS", echolist);
  orv::settings().myNetNode = "250/400";  // as the board's GT.CNF: 250/401 is a hub
  orv::host_paths() =
      orv::make_host_paths("C:\\GT", {"C:\\GT\\BBS", "C:\\GT\\DD"}, orv::settings());
  const fs::path ctl = board.netmail / "MESSAGE.CTL";
  const size_t records = read_file(ctl).size() / 128;
  kit::Screen lags, asked;
  term.keys({keys::Down, keys::Down, keys::Down, keys::Enter});  // the echo list: E01/003
  term.key(keys::Enter);                                         // 250/401
  term.key(keys::CtrlEnter).key(ch('p'));
  capture(lags);
  term.key(ch('y'));      // the lag list
  term.key(keys::Enter);  // the pager's end
  capture(asked);
  term.key(ch('n'));  // Write these changes
  orv::add_echo();
  unsetenv("PAGER");
  EXPECT_TRUE(term.script_done());
  const std::string diff = read_file(kept);
  const std::string first = std::to_string(records + 1), second = std::to_string(records + 2);
  for (const std::string& n : {first, second}) {
    SCOPED_TRACE(n);
    EXPECT_THAT(diff, HasSubstr("+message " + n + " to Sysop: E01/003 saving"));
    EXPECT_THAT(diff, HasSubstr(std::string(5 - n.size(), '0') + n + ".MSG"));
  }
  EXPECT_TRUE(shows(asked, "Write these changes (7 files)"));
  EXPECT_EQ(read_file(ctl).size() / 128, records);
  EXPECT_TRUE(shows(lags, "250/402 E01/003 saving")) << lags.row_text(5);
  EXPECT_TRUE(shows(lags, "250/403 E01/003 saving")) << lags.row_text(6);
}

TEST_F(EchoCommands, EscAtTheNewHubQuestionChangesNothing) {
  const std::string tables = gt("ROUTING.BBS") + gt("DISTRIB.BBS") + gt("GTMDIR.BBS") +
                             gt("INBOUND.BBS") + gt("OUTBOUND.BBS");
  term.text("E06/011").key(keys::Tab).key(keys::Tab);
  retype(7, "250/405");  // in no node table
  term.key(keys::Tab).key(keys::Tab);
  retype(40, "C:\\ECHO\\E06011");
  kit::Screen asked;
  term.key(keys::CtrlEnter).key(ch('y'));
  capture(asked);
  term.key(keys::Esc);
  orv::add_echo();
  EXPECT_TRUE(term.script_done());
  EXPECT_TRUE(shows(asked, "Will this new Hub be an OUTBOUND call?"));
  EXPECT_EQ(gt("ROUTING.BBS") + gt("DISTRIB.BBS") + gt("GTMDIR.BBS") + gt("INBOUND.BBS") +
                gt("OUTBOUND.BBS"),
            tables);
  EXPECT_FALSE(fs::exists(board.gt / "GMGQ.ORV"));
  EXPECT_FALSE(fs::exists(board.drive_c / "ECHO" / "E06011"));
}

TEST_F(EchoCommands, MissingSectionRefusesTheAddBeforeAnyWrite) {
  write_file(board.gt / "CONSOL.BBS", "; the bag lines went missing\r\n");
  const std::string routing = gt("ROUTING.BBS"), distrib = gt("DISTRIB.BBS");
  term.text("E06/005");
  for (int i = 0; i < 4; ++i) term.key(keys::Tab);
  retype(40, "C:\\ECHO\\E06005");
  term.key(keys::CtrlEnter).key(ch('y'));
  kit::Screen box;
  capture(box);
  term.key(keys::Enter);
  orv::add_echo();
  EXPECT_TRUE(shows(box, "Nothing was changed:"));
  EXPECT_TRUE(shows(box, "CONSOL.BBS: no BAG CONSOLIDATION")) << box.row_text(9);
  EXPECT_EQ(gt("ROUTING.BBS") + gt("DISTRIB.BBS"), routing + distrib);
  EXPECT_FALSE(fs::exists(board.drive_c / "ECHO" / "E06005"));
}

}  // namespace
