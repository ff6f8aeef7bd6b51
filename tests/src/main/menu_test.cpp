// The main menu on the memory terminal: the bar's columns with and without the
// installation-dependent entries, the pull-downs, selection letters, help categories, and
// the Execute entries.
#include <gtest/gtest.h>

#include "app/board_check_command.h"
#include "app/exec_menu.h"
#include "app/main_menu.h"
#include "bull/bull_menu.h"
#include "dos/ascii.h"
#include "dos/path.h"
#include "dosprog.h"
#include "files/files_menu.h"
#include "genrl/configure.h"
#include "genrl/general_commands.h"
#include "kit/keys.h"
#include "main/board_lock.h"
#include "main/dialogs.h"
#include "main/orv_fixture.h"
#include "msg/msg_menu.h"
#include "net/net_menu.h"
#include "scrn/scrn_commands.h"
#include "user/user_menu.h"

namespace {

namespace keys = kit::keys;

// Tests on this fixture queue keys and screen copies on the memory terminal first and start the
// menu afterwards, so the order of the queueing calls decides what each picture shows. A key left
// out of the script shifts everything that follows it.
class MenuTest : public orvtest::OrvTest {
 protected:
  // Runs the menu over the script so far, then Esc on the bar ends it.
  kit::MenuEnd run() {
    // The menu is built here, from the state at this moment, so sysopMenu, messageMenu and
    // settings() must be set before run() is called.
    kit::Menu menu = orv::build_main_menu();
    return kit::run_menu(menu).end;
  }
  // Queues the copy instead of taking it at once: out is filled when the script reaches this
  // point. It is captured by reference, so the Screen must outlive the run, and it holds nothing
  // useful before that.
  void snap(kit::Screen& out) {
    term.action([this, &out] { out = term.screen(); });
  }
  // Gives the position of a label in the menu as built, or -1 when the entry was left out.
  static int item(const kit::Menu& m, const std::string& label) {
    for (size_t i = 0; i < m.items.size(); ++i)
      if (m.items[i].label == label) return static_cast<int>(i);
    return -1;
  }
  // A label that is not on the bar gives -1, which at() receives as a huge index and answers with
  // an exception instead of reading outside the items. The reference points into the bar's own
  // data, so keep the bar alive while using it.
  static const kit::Menu& pulldown(const kit::Menu& bar, const std::string& label) {
    return *bar.items.at(item(bar, label)).pulldown;
  }
};

// Each entry has a fixed column: without Messages the columns 7 to 14 stay blank and Files remains
// at 16. Execute appears once an entry of UserExec has a name.
TEST_F(MenuTest, BarColumnsDependOnTheInstallation) {
  struct Case {
    int sysop, message;
    bool exec;
    std::vector<std::pair<int, std::string>> shown;
    std::vector<std::string> absent;
  } cases[] = {
      {0,
       0,
       false,
       {{1, "Users"},
        {16, "Files"},
        {22, "Netmail"},
        {30, "Bulletins"},
        {40, "Screens"},
        {48, "General"},
        {75, "Exit"}},
       {"Messages", "Execute"}},
      {1,
       1,
       true,
       {{1, "Users"}, {7, "Messages"}, {16, "Files"}, {56, "Execute"}, {75, "Exit"}},
       {}},
  };
  for (const Case& c : cases) {
    orv::sysopMenu = c.sysop;
    orv::messageMenu = c.message;
    // Clears what an earlier case put into UserExec, so that a case without exec really has no
    // entry in use.
    orv::settings() = {};
    if (c.exec) orv::settings().UserExec[4].name = "Backup";
    kit::Screen bar;
    // The picture is queued ahead of Esc, while the bar is still up.
    snap(bar);
    term.key(keys::Esc);
    EXPECT_EQ(run(), kit::MenuEnd::Esc);
    for (auto& [col, label] : c.shown) {
      // row_text includes its last column, hence the -1: "Users" at column 1 is read from 1 to 5.
      EXPECT_EQ(bar.row_text(0, col, col + int(label.size()) - 1), label) << label;
      // The blank to the left shows that the label begins exactly at its column and does not run
      // on from the entry before.
      EXPECT_EQ(bar.get(0, col - 1).ch, ' ') << label;
    }
    for (auto& label : c.absent) EXPECT_EQ(bar.row_text(0).find(label), std::string::npos);
    if (!c.message) {
      EXPECT_EQ(bar.row_text(0, 7, 14), "        ");
    }
    // Column 0 lies outside any label and shows the window's own colour; column 17 below is the
    // "i" of "Files", in the ordinary text colour.
    EXPECT_EQ(bar.get(0, 0).attr, 0x13);
    EXPECT_EQ(bar.get(0, 75).attr, 0x71);  // "Exit" highlighted at the start
    EXPECT_EQ(bar.get(0, 16).attr, 0x1F);  // the selection letter F
    EXPECT_EQ(bar.get(0, 17).attr, 0x1E);
  }
}

// Checks the built menu as data, without running it on the terminal: geometry, colours, letters,
// help categories, and which function lies behind each entry.
TEST_F(MenuTest, EveryPulldownHasItsWindowEntriesAndCommands) {
  using Fn = void (*)();
  // std::function::target finds a stored object by its exact type, so this alias must match the
  // type of the plain command functions.
  struct Item {
    const char* label;
    // Compared with its case, which is that of the letter within the label: "Scan" is chosen by
    // its second letter and has a lower-case c.
    char letter;
    int help;
    Fn command;  // nullptr: checked elsewhere (Execute, Exit)
  };
  // The windows follow from their contents. With the border at row 1, erow is the number of
  // entries plus 2: Files has 6 and ends at row 8. The width is ecol - scol - 3, leaving two
  // border columns and a blank on either side of the bar: 33 - 16 - 3 = 14.
  struct Case {
    const char* bar;
    int col;
    char letter;
    int help;
    // scol is kept apart from col because of Exit: its label is at 75, but a window starting there
    // would pass the last column, 79, so it opens at 67 and ends at 77.
    int erow, scol, ecol, width;
    std::vector<Item> items;
  };
  const std::vector<Case> cases = {
      {"Users",
       1,
       'U',
       2,
       5,
       1,
       9,
       5,
       {{"Scan", 'c', 75, orv::scan_users},
        {"Sysop", 'y', 76, orv::call_sysop},
        {"List", 'L', 210, orv::list_users}}},
      {"Messages",
       7,
       'M',
       6,
       5,
       7,
       18,
       8,
       {{"Delete", 'D', 7, orv::del_msgs},
        {"Renumber", 'R', 8, orv::ren_msgs},
        {"MMR", 'M', 73, orv::exec_mmr}}},
      {"Files",
       16,
       'F',
       10,
       8,
       16,
       33,
       14,
       {{"Validate", 'V', 11, orv::validate},
        {"Colourise", 'C', 12, orv::colourise},
        {"Edit FILES.BBS", 'F', 36, orv::ed_files_bbs},
        {"Edit GTDIR.BBS", 'G', 36, orv::ed_gtdir},
        {"Duplicates", 'D', 271, orv::duplicates},
        {"All-Files List", 'A', 272, orv::all_files_list}}},
      {"Netmail",
       22,
       'N',
       13,
       8,
       22,
       39,
       14,
       {{"Add echo", 'A', 23, orv::add_echo},
        {"Delete echo", 'D', 24, orv::del_echo},
        {"Tidy GCONSOL", 'T', 25, orv::tidy_gconsol},
        {"Edit GCONSOL", 'E', 43, orv::edit_gconsol},
        {"Edit GTMDIR", 'G', 36, orv::ed_gtmdir},
        {"GM/GQ requests", 'R', 101, orv::gmgq_requests}}},
      {"Bulletins",
       30,
       'B',
       45,
       9,
       30,
       48,
       15,
       {{"Add to GTBULLET", 'G', 46, orv::add_bull},
        {"Colourise", 'C', 47, orv::colour_bull},
        {"Delete", 'D', 48, orv::del_bull},
        {"View", 'V', 50, orv::view_bull},
        {"Edit", 'E', 49, orv::edit_bull},
        {"ANSI Edit", 'A', 52, orv::ansi_edit_bull},
        {"Manage", 'M', 230, orv::manage_bull}}},
      {"Screens",
       40,
       'S',
       53,
       6,
       40,
       53,
       10,
       {{"Delete", 'D', 54, orv::del_scr},
        {"View", 'V', 56, orv::view_scr},
        {"Edit", 'E', 55, orv::edit_scr},
        {"ANSI Edit", 'A', 57, orv::ansi_edit_scr}}},
      {"General",
       48,
       'G',
       38,
       13,
       48,
       66,
       15,
       {{"Configure", 'f', 35, orv::configure},
        {"Dos Shell", 'S', 37, orv::os_shell},
        {"Edit any File", 'E', 44, orv::ed_file},
        {"Edit ROUTING", 'R', 36, orv::ed_routing},
        {"Edit CONSOL", 'C', 36, orv::ed_consol},
        {"Edit DISTRIB", 'D', 36, orv::ed_distrib},
        {"Edit INBOUND", 'I', 36, orv::ed_inbound},
        {"Edit OUTBOUND", 'O', 36, orv::ed_outbound},
        {"Edit WINDOWS", 'W', 36, orv::ed_windows},
        {"Edit SCHEDULE", 'H', 36, orv::ed_schedule},
        {"Check Board", 'B', 118, orv::check_board_entry}}},
      {"Execute", 56, 'E', 9, 3, 56, 68, 9, {{"Zip", 'Z', 9, nullptr}}},
      {"Exit", 75, 'x', 1, 3, 67, 77, 7, {{"Confirm", 'C', 77, nullptr}}},
  };
  // Both flags and one named UserExec entry are needed for the bar to hold all the entries of the
  // table; the comparison by position below depends on that.
  orv::sysopMenu = orv::messageMenu = 1;
  orv::settings().UserExec[4] = {"Zip", "Z", "ZIP"};
  kit::Menu bar = orv::build_main_menu();
  // An ASSERT, because the loop indexes both lists with the same number and would read past the
  // end of a shorter bar.
  ASSERT_EQ(bar.items.size(), cases.size());
  for (size_t b = 0; b < cases.size(); ++b) {
    const Case& c = cases[b];
    const kit::MenuItem& e = bar.items[b];
    SCOPED_TRACE(c.bar);
    EXPECT_EQ(e.label, c.bar);
    EXPECT_EQ(e.col, c.col);
    EXPECT_EQ(e.letter, c.letter);
    EXPECT_EQ(e.help, c.help);
    ASSERT_TRUE(e.pulldown);
    const kit::Menu& m = *e.pulldown;
    // Comparing the four numbers as one vector makes a failure print the whole rectangle.
    EXPECT_EQ(std::vector<int>({m.window.srow, m.window.scol, m.window.erow, m.window.ecol}),
              std::vector<int>({1, c.scol, c.erow, c.ecol}));
    EXPECT_EQ(m.window.border, kit::Border::Double);
    EXPECT_EQ(m.window.battr, 0x17);
    EXPECT_EQ(m.window.wattr, 0x10);
    EXPECT_EQ(std::vector<int>({m.colours.text, m.colours.letter, m.colours.bar}),
              std::vector<int>({0x1E, 0x1B, 0x71}));
    EXPECT_EQ(m.bar_width, c.width);
    EXPECT_TRUE(m.open_hook);  // the shadow
    ASSERT_EQ(m.items.size(), c.items.size());
    for (size_t i = 0; i < c.items.size(); ++i) {
      const kit::MenuItem& it = m.items[i];
      EXPECT_EQ(it.label, c.items[i].label);
      EXPECT_EQ(it.letter, c.items[i].letter) << it.label;
      EXPECT_EQ(it.help, c.items[i].help) << it.label;
      // Rows count from 0 inside the window and without gaps, so the first entry appears on screen
      // row 2, below the border.
      EXPECT_EQ(it.row, static_cast<int>(i)) << it.label;
      // Every entry is shown whole under the bar.
      EXPECT_LE(static_cast<int>(it.label.size()), m.bar_width) << it.label;
      ASSERT_TRUE(it.command) << it.label;
      if (c.items[i].command) {
        // Commands that may rewrite host files run under the board lock; reading ones not,
        // nor Scan and List, whose writes take it themselves, nor Check Board, whose repair
        // takes it for its one change.
        const bool reads = it.label == "View" || it.label == "Dos Shell" || it.label == "Scan" ||
                           it.label == "List" || it.label == "Check Board" ||
                           it.label == "Duplicates";
        // Just one of these two pointers can be non-null, since the std::function holds one type.
        // A command put under the lock by mistake therefore shows up as a null fn, and an unlocked
        // one as a null locked.
        const Fn* fn = it.command.target<Fn>();
        const orv::BoardCommand* locked = it.command.target<orv::BoardCommand>();
        if (reads) {
          ASSERT_NE(fn, nullptr) << it.label;
          EXPECT_EQ(*fn, c.items[i].command) << it.label;
        } else {
          ASSERT_NE(locked, nullptr) << it.label;
          // The wrapper has to hold the right function too: being a BoardCommand says nothing
          // about which command it runs.
          EXPECT_EQ(locked->command, c.items[i].command) << it.label;
        }
      }
    }
  }
  EXPECT_EQ(std::vector<int>({bar.window.srow, bar.window.scol, bar.window.erow, bar.window.ecol}),
            std::vector<int>({0, 0, 0, 79}));
  EXPECT_EQ(bar.window.border, kit::Border::None);
  EXPECT_EQ(bar.window.wattr, 0x13);
  EXPECT_EQ(std::vector<int>({bar.colours.text, bar.colours.letter, bar.colours.bar}),
            std::vector<int>({0x1E, 0x1F, 0x71}));
  EXPECT_EQ(bar.bar_width, 0);
  EXPECT_FALSE(bar.open_hook);  // no shadow under the bar
}

// main_menu() builds the bar again after Esc on it and goes on; the way out taken here is Exit,
// Confirm, which the fixture reports as ExitCalled.
TEST_F(MenuTest, EscOnTheBarRebuildsTheMenuOnExit) {
  kit::Screen first, pulldown_closed, before_rebuild, rebuilt;
  snap(first);
  term.key(kit::key_for_char('g')).key(keys::Esc);  // Esc in a pull-down only closes it
  snap(pulldown_closed);
  // A change made meanwhile, as Configure makes it, shows after the next rebuild only.
  term.action([] { orv::settings().UserExec[2] = {"Backup", "B", "C:\\UTIL\\BACKUP.BAT"}; });
  // Moves from General to Screens, so that the return of the highlight to Exit after the rebuild
  // can be told from one that never moved.
  term.key(keys::Left);
  snap(before_rebuild);
  term.key(keys::Esc);
  snap(rebuilt);
  // Enter works on Exit because the rebuilt bar starts there again; with the bar still on Screens
  // it would open that pull-down instead.
  term.keys({keys::Enter, kit::key_for_char('c')});  // Exit, Confirm
  try {
    orv::main_menu();
    // Reaching this line means that main_menu() came back without calling exit.
    FAIL() << "main_menu returned";
  } catch (const orvtest::ExitCalled& e) {
    EXPECT_EQ(e.code, 0);
  }
  EXPECT_EQ(first.get(0, 75).attr, 0x71);
  EXPECT_EQ(pulldown_closed.get(0, 48).attr, 0x71);  // still on General, not rebuilt
  // Row 1, column 48 is the top left corner of General's window, where the border would be if it
  // were still open.
  EXPECT_EQ(pulldown_closed.get(1, 48).ch, ' ');     // no pull-down border
  EXPECT_EQ(before_rebuild.get(0, 40).attr, 0x71);   // Screens
  // The new UserExec entry is already set at this point, yet its place on the bar is blank: the
  // running menu keeps the entries it was built with.
  EXPECT_EQ(before_rebuild.row_text(0, 56, 62), "       ");
  EXPECT_EQ(rebuilt.row_text(0, 56, 62), "Execute");
  EXPECT_EQ(rebuilt.get(0, 75).attr, 0x71);
  EXPECT_NE(rebuilt.get(0, 40).attr, 0x71);
}

// Without Sysop, List moves up and the window keeps Sysop's row.
TEST_F(MenuTest, UsersPulldownKeepsTheRowOfSysop) {
  for (int sysop : {0, 1}) {
    orv::sysopMenu = sysop;
    kit::Screen users;
    term.key(kit::key_for_char('u'));
    snap(users);
    // The first Esc closes the pull-down and the second, on the bar, ends the run.
    term.keys({keys::Esc, keys::Esc});
    run();
    // 0xC9 and 0xBC are the top left and bottom right double-line corners in the DOS character
    // set. Finding them at the same cells in both passes proves that the window does not shrink
    // when Sysop is missing.
    EXPECT_EQ(users.get(1, 1).ch, 0xC9);
    EXPECT_EQ(users.get(5, 9).ch, 0xBC);
    // Entries start in the window's column 1.
    EXPECT_EQ(users.row_text(2, 2, 7), " Scan ");
    EXPECT_EQ(users.row_text(3, 2, 7), sysop ? " Sysop" : " List ");
    EXPECT_EQ(users.row_text(4, 2, 7), sysop ? " List " : "      ");
    // Two hex digits for each cell from column 2 to 8: a blank in the window's colour, five cells
    // of selection bar, and another blank. The bar also covers the selection letter's own colour.
    EXPECT_EQ(orvtest::attr_hex(users, 2, 2, 8), "10717171717110");
  }
}

TEST_F(MenuTest, ExecutePulldownListsEntriesInUseInIndexOrder) {
  // Index 7 is filled before index 2 on purpose: the list must follow the index, not the order of
  // filling, and the unused indexes take up no rows.
  orv::settings().UserExec[7] = {"Zip", "Z", "C:\\UTIL\\ZIP.EXE -r"};
  orv::settings().UserExec[2] = {"Backup", "B", "C:\\UTIL\\BACKUP.BAT"};
  kit::Screen exec;
  term.key(kit::key_for_char('e'));
  snap(exec);
  term.keys({keys::Esc, keys::Esc});
  run();
  EXPECT_EQ(exec.get(1, 56).ch, 0xC9);
  // Two entries put the bottom border on row 4: top border on 1, entries on 2 and 3.
  EXPECT_EQ(exec.get(4, 68).ch, 0xBC);
  EXPECT_EQ(exec.row_text(2, 58, 63), "Backup");
  EXPECT_EQ(exec.row_text(3, 58, 60), "Zip");
}

TEST_F(MenuTest, SelectionLetters) {
  orv::settings().UserExec[1] = {"One", "Z", "ONE"};
  orv::settings().UserExec[5] = {"Five", "Z", "FIVE"};
  kit::Menu bar = orv::build_main_menu();
  const kit::Menu& gen = pulldown(bar, "General");
  // Letters match in either case, and by the entry's letter rather than the label's first
  // character: f finds Configure, while c goes to Edit CONSOL.
  EXPECT_EQ(kit::item_for_letter(gen, 'f'), item(gen, "Configure"));
  EXPECT_EQ(kit::item_for_letter(gen, 'F'), item(gen, "Configure"));
  EXPECT_EQ(kit::item_for_letter(gen, 'c'), item(gen, "Edit CONSOL"));
  EXPECT_EQ(kit::item_for_letter(gen, 'h'), item(gen, "Edit SCHEDULE"));
  EXPECT_EQ(kit::item_for_letter(bar, 'x'), item(bar, "Exit"));
  const kit::Menu& exec = pulldown(bar, "Execute");
  // One and Five share the letter Z, and the later of the two in the list is the one found.
  EXPECT_EQ(kit::item_for_letter(exec, 'z'), item(exec, "Five"));
}

TEST_F(MenuTest, HelpCategoryFollowsTheSelectionBar) {
  // Starting from -1, a value no check below expects, makes an action that did not run fail the
  // test.
  int on_bar = -1, on_scan = -1;
  // The category is read from inside the script, while the selection bar is on the entry; after
  // run() the menu is gone.
  term.action([&] { on_bar = session.category_in_force(); });
  term.key(kit::key_for_char('u'));
  term.action([&] { on_scan = session.category_in_force(); });
  term.keys({keys::Esc, keys::Esc});
  run();
  EXPECT_EQ(on_bar, 1);  // the bar's "Exit"
  EXPECT_EQ(on_scan, 75);
}

TEST_F(MenuTest, PulldownStaysOnTheEntryAfterItsCommand) {
  kit::Screen after;
  // Tidy GCONSOL without a GCONSOL.CTL: an error box, then back on the entry.
  term.key(kit::key_for_char('n')).key(kit::key_for_char('t'));
  term.key(keys::Enter);  // the error box
  // Taken after the Enter that closes the box, so it shows what the menu looks like once the
  // command is over.
  snap(after);
  term.keys({keys::Esc, keys::Esc});
  run();
  // Tidy GCONSOL is the third entry, hence row 4; its text starts two columns right of the
  // window's edge at 22.
  EXPECT_EQ(after.row_text(4, 24, 35), "Tidy GCONSOL");
  EXPECT_EQ(after.get(4, 24).attr, 0x71);
  EXPECT_FALSE(after.row_text(8).find("GCONSOL not found") != std::string::npos);
}

TEST_F(MenuTest, ExecutePulldownAlwaysOpensOnItsTopEntry) {
  orvtest::write_script(drive_c / "UTIL" / "TRUE.EXE", "exit 0\n");
  // Indexes 1 and 6 come out as the first and second rows of the pull-down, screen rows 2 and 3.
  orv::settings().UserExec[1] = {"First", "F", "C:\\UTIL\\TRUE.EXE"};
  orv::settings().UserExec[6] = {"Second", "S", "C:\\UTIL\\TRUE.EXE"};
  kit::Screen after_run, reopened, files;
  term.key(kit::key_for_char('e')).key(kit::key_for_char('s'));
  snap(after_run);
  // Esc closes the pull-down but leaves the bar running, so the same menu, not a rebuilt one,
  // opens Execute again.
  term.key(keys::Esc).key(kit::key_for_char('e'));
  snap(reopened);
  // Other pull-downs open on the entry last chosen in them.
  // (Colourise: no preview, all areas, leave the picker.)
  term.keys({keys::Esc, kit::key_for_char('f'), kit::key_for_char('c'), keys::Enter, keys::Enter,
             keys::Esc, kit::key_for_char('f')});
  snap(files);
  term.keys({keys::Esc, keys::Esc});
  run();
  EXPECT_EQ(after_run.get(3, 58).attr, 0x71);  // still on "Second" after it ran
  EXPECT_EQ(reopened.get(2, 58).attr, 0x71);
  // "Second" is back in the letter colour of an unselected entry, so the place it held after
  // running was not kept.
  EXPECT_EQ(reopened.get(3, 58).attr, 0x1B);
  EXPECT_EQ(files.get(3, 18).attr, 0x71);  // "Colourise", chosen last time
}

TEST_F(MenuTest, ExecuteCommandLines) {
  // The prefix depends on ".BAT" occurring anywhere in the line, in either case, so an argument
  // such as LIST.BAT brings it in as well. The dot counts: the directory BATCH does not. A blank
  // at the end is dropped.
  struct Case {
    const char* command;
    const char* line;
  } cases[] = {
      {"C:\\UTIL\\BACKUP.BAT", "COMMAND /C C:\\UTIL\\BACKUP.BAT"},
      {"C:\\UTIL\\Backup.Bat /full ", "COMMAND /C C:\\UTIL\\Backup.Bat /full"},
      {"C:\\UTIL\\ZIP.EXE -r", "C:\\UTIL\\ZIP.EXE -r"},
      {"C:\\UTIL\\RUN.EXE LIST.BAT", "COMMAND /C C:\\UTIL\\RUN.EXE LIST.BAT"},  // anywhere
      {"C:\\BATCH\\RUN.EXE", "C:\\BATCH\\RUN.EXE"},
  };
  for (const Case& c : cases) EXPECT_EQ(orv::exec_command_line(c.command), c.line) << c.command;
}

TEST_F(MenuTest, ExecuteEntriesRunTheirCommands) {
  // Both scripts append to one log, which thus records the order of the runs and how often each
  // took place.
  std::filesystem::path log = scratch.path() / "ran.log";
  orvtest::write_script(drive_c / "UTIL" / "ZIP.EXE",
                        "echo \"zip $*\" >> '" + log.string() + "'\n");
  // A Linux script named .BAT (a DOS batch file has no "#!" line).
  orvtest::write_file(drive_c / "UTIL" / "BACKUP.BAT",
                      "#!/bin/sh\necho \"backup $*\" >> '" + log.string() + "'\n");
  std::filesystem::permissions(drive_c / "UTIL" / "BACKUP.BAT", std::filesystem::perms::owner_all);
  // The doubled blanks separate arguments and are not passed on: the script joins what it receives
  // with single blanks and logs "-r x".
  orv::settings().UserExec[0] = {"Zip", "Z", "C:\\UTIL\\ZIP.EXE  -r  x"};
  orv::settings().UserExec[3] = {"Backup", "B", "C:\\UTIL\\BACKUP.BAT full"};
  // No second e is needed before b, because the pull-down stays open after a command has run.
  term.keys({kit::key_for_char('e'), kit::key_for_char('z'), kit::key_for_char('b'), keys::Esc,
             keys::Esc});
  run();
  EXPECT_EQ(orvtest::read_file(log), "zip -r x\nbackup full\n");
}

TEST_F(MenuTest, ExecuteBatchFilesReachTheInterpreterWhole) {
  // Drive E lies under a Linux directory whose name holds a quote and a run of blanks.
  std::filesystem::path e = scratch.path() / "it's  my board" / "e";
  std::filesystem::create_directories(e);
  // The new map replaces the old one, so C has to be named again beside E.
  dos::init_drives("C=" + drive_c.string() + ";E=" + e.string(), drive_c.string());
  // The log lies outside the directory with the quote in its name, because its path is put between
  // single quotes in the script text.
  std::filesystem::path log = scratch.path() / "ran.log";
  const std::string body = "#!/bin/sh\necho \"backup $*\" >> '" + log.string() + "'\n";
  // And a directory of drive C is named like a command line, which the interpreter must
  // never read.
  const std::filesystem::path hostile = drive_c / "A;touch${IFS}PWNED;#";
  for (const auto& f :
       {drive_c / "UTIL" / "BACKUP.BAT", e / "UTIL" / "BACKUP.BAT", hostile / "BACKUP.BAT"}) {
    orvtest::write_file(f, body);
    std::filesystem::permissions(f, std::filesystem::perms::owner_all);
  }
  orvtest::write_file(drive_c / "UTIL" / "PLAIN.BAT", body);
  // Same contents as the batch files that run, but without execute permission, so the refusal can
  // come from nothing else.
  std::filesystem::permissions(drive_c / "UTIL" / "PLAIN.BAT", std::filesystem::perms::owner_read);
  struct Case {
    const char* command;
    // One of ran and box is empty in each case. Without arguments the log line keeps the blank
    // after "backup", as the script prints it before an empty list.
    const char* ran;  // what the batch file logged
    const char* box;  // or the error box
  } cases[] = {
      {"E:\\UTIL\\BACKUP.BAT full", "backup full\n", ""},
      {"COMMAND /C C:\\UTIL\\BACKUP.BAT full", "backup full\n", ""},
      {"command.com /c e:\\util\\backup.bat", "backup \n", ""},
      {"C:\\A;touch${IFS}PWNED;#\\BACKUP.BAT x", "backup x\n", ""},
      {"C:\\UTIL\\NONE.BAT", "", " <C:\\UTIL\\NONE.BAT> could not be found"},
      {"C:\\UTIL\\PLAIN.BAT x", "", " <C:\\UTIL\\PLAIN.BAT> is not an executable"},
  };
  for (const Case& c : cases) {
    // The scripts append, so a log left from the previous case would be counted in this one.
    std::filesystem::remove(log);
    orv::settings().UserExec[3] = {"Backup", "B", c.command};
    std::string box;
    // Keys are queued just for cases that expect a box; without one, the Enter would remain in the
    // script for a later case.
    if (*c.box) {
      term.action([&] {
        // The line end after each row keeps text of neighbouring rows from running together into a
        // false match.
        for (int r = 7; r <= 11; ++r) box += term.row_text(r, 23, 76) + "\n";
      });
      term.key(keys::Enter);
    }
    // Called directly with the index into UserExec, without passing through the menu.
    orv::execUserExec(3);
    EXPECT_EQ(std::filesystem::exists(log) ? orvtest::read_file(log) : "", c.ran) << c.command;
    if (*c.box) {
      EXPECT_NE(box.find(c.box), std::string::npos) << c.command << "\n" << box;
    }
  }
  // Had the interpreter read the directory's name as a command line, its touch would have created
  // this file.
  EXPECT_FALSE(std::filesystem::exists(drive_c / "PWNED"));
}

// A DOS Execute entry: a batch file that calls the recorder runs in the emulator, without a
// window when the entry is marked so; unmarked it needs a display and says so without one,
// as a DOS SYSOP.EXE does.
TEST_F(MenuTest, DosExecuteEntriesRunInTheEmulatorOrNeedADisplay) {
  ::unsetenv("DISPLAY");
  ::unsetenv("WAYLAND_DISPLAY");
  ::unsetenv("ORVDOSEMU");
  ::unsetenv("ORVPAUSE");
  // %1 is to be replaced by the entry's argument "first", whereas /N is fixed text; both have to
  // reach the recorder.
  orvtest::write_file(drive_c / "UTIL" / "NIGHT.BAT", "@echo off\r\nC:\\UTIL\\REC.COM %1 /N\r\n");
  // The length is given because the bytes include NULs: without it the string would end after the
  // third byte.
  orvtest::write_file(drive_c / "GT" / "SYSOP.EXE", std::string("MZ\x90\0\3\0\0\0", 8));
  orv::host_paths().GTPath = "C:\\GT";
  struct Case {
    std::function<void()> run;
    const char* box;
  } cases[] = {
      {[] { orv::execUserExec(4); },
       "NIGHT.BAT is a DOS program that needs a display for the DOS emulator: DISPLAY is not"},
      {[] { orv::call_sysop(); },
       "SYSOP.EXE is a DOS program that needs a display for the DOS emulator: DISPLAY is not"},
  };
  // The case above holds the index 4 alone, so the entry must be filled in before the loop runs
  // it.
  orv::settings().UserExec[4] = {"Nightly", "N", "C:\\UTIL\\NIGHT.BAT first"};
  for (const Case& c : cases) {
    std::string box;  // the error box's lines, each without its blanks, joined by one
    term.action([&] {
      for (int r = 7; r <= 11; ++r) {
        // The message is wrapped inside the box. Trimming the rows and joining them with one blank
        // lets the expected text run across a line break.
        std::string line(dos::trim(term.row_text(r, 23, 76)));
        if (!line.empty()) box += (box.empty() ? "" : " ") + line;
      }
    });
    term.key(keys::Enter);
    c.run();
    // Compares the start of the message alone, with EXPECT_EQ so that a failure prints what the
    // box really said.
    EXPECT_EQ(box.substr(0, std::string_view(c.box).size()), c.box);
  }

  // Placed after the display checks, which stop at an error box and need no recorder.
  DOSPROG_REQUIRE_TOOLS();
  ASSERT_EQ(
      dosprog::assemble_recorder((drive_c / "UTIL" / "REC.COM").string(), "C:\\UTIL\\REC.TXT", 9),
      "");
  orv::settings().ExecHeadless = "34";
  // The same entry that asked for a display above now runs, with DISPLAY and WAYLAND_DISPLAY still
  // unset; the setting just made is the difference.
  orv::execUserExec(4);
  EXPECT_TRUE(term.script_done());
  // The tail shows that the argument passed through the batch file into the program, and the
  // second line records the directory it ran in.
  EXPECT_EQ(orvtest::read_file(drive_c / "UTIL" / "REC.TXT"), "tail: first /N\r\ndir:C:\\\r\n");
}

}  // namespace
