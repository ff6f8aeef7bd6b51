// Menus on the memory terminal: the bar and its pull-downs as the main menu uses them, a
// vertical menu on its own, selection letters, remembered entries, the mouse, failures.
#include "kit/menu.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "kit/keys.h"
#include "kit/session.h"
#include "kit/window.h"
#include "term/memory.h"

namespace {

namespace keys = kit::keys;
using kit::Menu;
using kit::MenuEnd;
using kit::MenuItem;

// Runs whole menus against scripted input and checks what they show, which commands they run and
// how they end. A test builds a menu tree, queues keys, clicks and actions on the memory terminal,
// and only then calls run_menu, which plays the script; actions look at the screen in the middle
// of the run. Commands append their labels to a list in the fixture. A script has to bring the
// menu to its end, as a rule with one Esc for the pull-down and one for the bar, because waiting
// past the last entry throws.
kit::Key ch(char c) { return kit::key_for_char(static_cast<uint8_t>(c)); }

// A row of -1 leaves the placing to the menu, which puts the entries one below the other; a given
// row counts from 0 inside the window.
struct Entry {
  const char* label;
  char letter;
  int help;
  int row = -1;
};

class MenuTest : public ::testing::Test {
 protected:
  // The order matters: the terminal keeps the clock's address and the session is built from both,
  // so each must be declared after what it uses.
  kit::FakeClock clock;
  term::MemoryTerminal term{&clock};
  kit::Session session{term, clock};
  std::vector<std::string> ran;  // labels of the commands run, in order

  // Builds a pull-down whose border starts on row 1, right under the bar, so its first entry is on
  // screen row 2. The selection bar starts one column inside the border's inner edge: for Files,
  // opened at column 16 with a width of 14, it covers columns 18 to 31.
  std::shared_ptr<Menu> pulldown(int erow, int scol, int ecol, int bar_width,
                                 const std::vector<Entry>& entries) {
    auto m = std::make_shared<Menu>();
    m->window = {1, scol, erow, ecol, kit::Border::Double, 0x17, 0x10};
    m->colours = {0x1E, 0x1B, 0x71};
    m->bar_width = bar_width;
    m->open_hook = [](kit::Window& w) { w.shadow(); };
    for (const Entry& e : entries) {
      // The command runs long after this loop has ended, so it captures its own copy of the label
      // and not a reference to the entry.
      const std::string label = e.label;
      m->add({.label = label,
              .letter = e.letter,
              .help = e.help,
              .row = e.row,
              .command = [this, label] { ran.push_back(label); }});
    }
    return m;
  }

  // The main menu's shape, without Messages and with two Execute entries sharing Z.
  Menu main_menu() {
    Menu bar;
    bar.kind = Menu::Kind::Bar;
    bar.window = {0, 0, 0, 79, kit::Border::None, 0x13, 0x13};
    bar.colours = {0x1E, 0x1F, 0x71};
    bar.add({.label = "Users",
             .letter = 'U',
             .help = 2,
             .col = 1,
             .pulldown = pulldown(4, 1, 9, 5, {{"Scan", 'c', 75, 0}})});
    bar.add({.label = "Files",
             .letter = 'F',
             .help = 10,
             .col = 16,
             .pulldown = pulldown(6, 16, 33, 14,
                                  {{"Validate", 'V', 11},
                                   {"Colourise", 'C', 12},
                                   {"Edit FILES.BBS", 'F', 36},
                                   {"Edit GTDIR.BBS", 'G', 36}})});
    // The letter need not be the first of the label: 'f' is Configure here, although on the bar it
    // opens Files, and 'C' belongs to Edit CONSOL.
    bar.add({.label = "General",
             .letter = 'G',
             .help = 38,
             .col = 48,
             .pulldown = pulldown(7, 48, 66, 15,
                                  {{"Configure", 'f', 35},
                                   {"Dos Shell", 'S', 37},
                                   {"Edit any File", 'E', 44},
                                   {"Edit CONSOL", 'C', 36}})});
    bar.add({.label = "Execute",
             .letter = 'E',
             .help = 9,
             .col = 56,
             .pulldown = pulldown(4, 56, 68, 9, {{"Backup", 'Z', 9}, {"Zip", 'Z', 9}})});
    // This pull-down starts left of its title, at column 67 instead of 75, since 11 columns from
    // 75 would run past column 79.
    bar.add({.label = "Exit",
             .letter = 'x',
             .help = 1,
             .col = 75,
             .pulldown = pulldown(3, 67, 77, 7, {{"Confirm", 'C', 77}})});
    // Index 4 is Exit, the last title. Scripts that begin with Enter, Down, Left or Right count
    // from there, and tests reach the titles by index, so adding or moving one changes their
    // results.
    bar.start = 4;
    return bar;
  }
};

TEST(MenuLetters, PositionAndChoice) {
  struct Case {
    std::string label;
    char letter;
    size_t pos;
  };
  // The search minds case, so 'z' is not found in "Zip", and it gives the first match: in "Edit
  // CONSOL" the capital C is at 5. A letter of 0 marks nothing.
  const Case positions[] = {
      {"Exit", 'x', 1},      {"Configure", 'f', 3},           {"Edit CONSOL", 'C', 5},
      {"Colourise", 'C', 0}, {"Zip", 'z', std::string::npos}, {"Scan", 0, std::string::npos},
  };
  for (const Case& c : positions) {
    EXPECT_EQ(kit::letter_position({.label = c.label, .letter = c.letter}), c.pos) << c.label;
  }

  Menu m;
  for (auto [label, letter] : std::vector<std::pair<const char*, char>>{{"Configure", 'f'},
                                                                        {"Dos Shell", 'S'},
                                                                        {"Edit CONSOL", 'C'},
                                                                        {"Backup", 'Z'},
                                                                        {"Zip", 'Z'}}) {
    m.add({.label = label, .letter = letter});
  }
  // Typed letters match in either case, and only against the entry's letter: 'c' gives Edit
  // CONSOL, not Configure. Backup (3) and Zip (4) share Z, and the later one wins.
  const std::pair<char, int> choices[] = {{'f', 0}, {'F', 0}, {'s', 1}, {'c', 2},
                                          {'z', 4}, {'Z', 4}, {'q', -1}};
  for (auto [typed, index] : choices)
    EXPECT_EQ(kit::item_for_letter(m, static_cast<uint8_t>(typed)), index) << typed;
}

TEST_F(MenuTest, BarLooksAsDefined) {
  Menu bar = main_menu();
  std::string text, attrs;
  term.action([&] {
    text = term.row_text(0);
    // Cells 0 to 6 are a blank in 13, the letter U in 1F, "sers" in 1E and a blank again. Under
    // the selection bar the letter x loses its own colour.
    attrs = term.attr_hex(0, 0, 6) + "|" + term.attr_hex(0, 74, 79);
  });
  term.key(keys::Esc);
  EXPECT_EQ(kit::run_menu(bar).end, MenuEnd::Esc);
  EXPECT_EQ(text.substr(0, 21), " Users          Files");
  EXPECT_EQ(text.substr(48, 7), "General");
  EXPECT_EQ(text.substr(75, 4), "Exit");
  EXPECT_EQ(attrs, "131F1E1E1E1E13|137171717113");  // "Exit" under the selection bar
  // Closing the window changes the kit's screen only; the terminal shows it after the next
  // presentation.
  session.refresh();
  EXPECT_EQ(term.row_text(0), std::string(80, ' '));  // the bar's window closed again
}

TEST_F(MenuTest, PulldownLooksAsDefined) {
  Menu bar = main_menu();
  std::vector<std::string> rows;
  std::string attrs;
  // Reads one row and two columns more than the window covers, so that anything drawn outside the
  // border is noticed. Row 2 has the 14-cell bar between two blanks; row 3 shows an entry without
  // it, its letter in 1B and the rest in 1E.
  term.key(ch('f')).action([&] {
    for (int r = 1; r <= 7; ++r) rows.push_back(term.row_text(r, 16, 35));
    attrs = term.attr_hex(2, 17, 32) + "|" + term.attr_hex(3, 17, 19);
  });
  term.keys({keys::Esc, keys::Esc});
  EXPECT_EQ(kit::run_menu(bar).end, MenuEnd::Esc);
  const std::vector<std::string> expected = {
      "\xC9\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xBB  ",
      "\xBA Validate       \xBA  ",
      "\xBA Colourise      \xBA  ",
      "\xBA Edit FILES.BBS \xBA  ",
      "\xBA Edit GTDIR.BBS \xBA  ",
      "\xC8\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xBC  ",
      "                    ",
  };
  EXPECT_EQ(rows, expected);
  EXPECT_EQ(attrs, "10717171717171717171717171717110|101B1E");
  EXPECT_EQ(term.attr(7, 18), 0x07);  // the shadow below
}

// A script of keys on the main menu: which commands ran, and how the run ended.
TEST_F(MenuTest, KeysRunTheRightCommands) {
  struct Case {
    const char* name;
    std::vector<kit::Key> script;  // the menu must end by the end of it
    std::vector<std::string> ran;
  };
  // The bar starts on Exit, so Enter twice opens its pull-down and runs Confirm. Left and Right on
  // the bar only move, which is why the wrap to Users needs one Enter to open and one to run;
  // inside a pull-down they open the neighbour directly. In the last case 'c' also moves the
  // selection bar, so the Enter after it runs Colourise again.
  const Case cases[] = {
      {"f in General runs Configure", {ch('g'), ch('f'), keys::Esc, keys::Esc}, {"Configure"}},
      {"F in General runs Configure", {ch('g'), ch('F'), keys::Esc, keys::Esc}, {"Configure"}},
      {"c in General runs Edit CONSOL", {ch('g'), ch('c'), keys::Esc, keys::Esc}, {"Edit CONSOL"}},
      {"x on the bar opens Exit", {ch('x'), keys::Enter, keys::Esc, keys::Esc}, {"Confirm"}},
      {"X on the bar opens Exit", {ch('X'), ch('c'), keys::Esc, keys::Esc}, {"Confirm"}},
      {"duplicate letter picks the lowest", {ch('e'), ch('z'), keys::Esc, keys::Esc}, {"Zip"}},
      {"enter opens the highlighted entry",
       {keys::Enter, keys::Enter, keys::Esc, keys::Esc},
       {"Confirm"}},
      {"down opens too", {keys::Down, keys::Enter, keys::Esc, keys::Esc}, {"Confirm"}},
      {"right wraps from Exit to Users",
       {keys::Right, keys::Enter, keys::Enter, keys::Esc, keys::Esc},
       {"Scan"}},
      {"left in a pull-down opens the neighbour",
       {ch('f'), keys::Left, keys::Enter, keys::Esc, keys::Esc},
       {"Scan"}},
      {"right in a pull-down opens the neighbour",
       {ch('f'), keys::Right, keys::Down, keys::Enter, keys::Esc, keys::Esc},
       {"Dos Shell"}},
      {"up wraps to the last entry",
       {ch('f'), keys::Up, keys::Enter, keys::Esc, keys::Esc},
       {"Edit GTDIR.BBS"}},
      {"end and home",
       {ch('f'), keys::End, keys::Enter, keys::Home, keys::Enter, keys::Esc, keys::Esc},
       {"Edit GTDIR.BBS", "Validate"}},
      {"esc in a pull-down returns to the bar",
       {ch('f'), keys::Esc, keys::Left, keys::Enter, keys::Enter, keys::Esc, keys::Esc},
       {"Scan"}},
      {"letters of other menus do nothing", {ch('f'), ch('x'), ch('s'), keys::Esc, keys::Esc}, {}},
      {"a command keeps the pull-down open",
       {ch('f'), ch('v'), ch('c'), keys::Enter, keys::Esc, keys::Esc},
       {"Validate", "Colourise", "Colourise"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Terminal and session serve all cases, but the list and the tree start afresh: a pull-down
    // remembers its last choice, which would shift the next case's keys.
    ran.clear();
    Menu bar = main_menu();
    for (kit::Key k : c.script) term.key(k);
    EXPECT_EQ(kit::run_menu(bar).end, MenuEnd::Esc);
    // A menu that ended too early would leave keys behind for the next case.
    EXPECT_TRUE(term.script_done());
    EXPECT_EQ(ran, c.ran);
  }
}

TEST_F(MenuTest, CommandReturnsToItsEntryAndPulldownsRememberTheLastChosen) {
  Menu bar = main_menu();
  auto highlighted = [&] {  // the Files entry under the selection bar, by its label
    // Column 18 is the first cell of the selection bar in Files, and 18 to 31 are its 14 cells, so
    // labels come back padded with blanks. With the pull-down closed no row matches.
    for (int r = 2; r <= 5; ++r)
      if (term.attr(r, 18) == 0x71) return term.row_text(r, 18, 31);
    return std::string("none");
  };
  std::vector<std::string> seen;
  term.keys({ch('f'), keys::Down, keys::Enter});        // runs Colourise
  term.action([&] { seen.push_back(highlighted()); });  // back on its entry
  // The bar is on Edit FILES.BBS when Esc closes the pull-down, yet it reopens on Colourise: what
  // counts is the entry last run, not the one last highlighted.
  term.keys({keys::Down, keys::Esc});                   // moves on, closes
  term.action([&] { seen.push_back(highlighted()); });  // pull-down gone
  term.key(keys::Enter);                                // reopens on the last chosen
  term.action([&] { seen.push_back(highlighted()); });
  term.keys({keys::Right, keys::Left});  // away and back
  term.action([&] { seen.push_back(highlighted()); });
  term.keys({keys::Esc, keys::Esc});
  EXPECT_EQ(kit::run_menu(bar).end, MenuEnd::Esc);
  EXPECT_EQ(seen, (std::vector<std::string>{"Colourise     ", "none", "Colourise     ",
                                            "Colourise     "}));

  // A tree built afresh opens every pull-down on its first entry.
  Menu fresh = main_menu();
  // The session is the same as before, so this shows that the remembered entry belongs to the menu
  // tree.
  term.key(ch('f')).action([&] { seen.push_back(highlighted()); }).keys({keys::Esc, keys::Esc});
  kit::run_menu(fresh);
  EXPECT_EQ(seen.back(), "Validate      ");
}

TEST_F(MenuTest, EmptyRowsAndPulldownsThatAlwaysOpenOnTheirStart) {
  Menu bar = main_menu();
  // Users with a gap on its second row; Execute always opening on its first entry.
  bar.items[0].pulldown = pulldown(5, 1, 9, 5, {{"Scan", 'c', 75, 0}, {"Other", 'O', 76, 2}});
  // Set on Execute alone. Its script runs Zip, closes and reopens the pull-down, which must then
  // stand on Backup; with remembering on it would stand on Zip.
  bar.items[3].pulldown->remember = false;
  std::vector<std::string> rows;
  std::string exec_bar;
  term.key(ch('u')).action([&] {
    for (int r = 2; r <= 4; ++r) rows.push_back(term.row_text(r, 3, 7));
  });
  term.mouse(
      {.row = 3, .col = 4, .left = false, .right = false, .left_released = true});  // the empty row
  // The click on the gap left the bar on Scan, and one Down passes over the gap to Other.
  term.keys({keys::Down, keys::Enter, keys::Esc});
  term.keys({ch('e'), keys::Down, keys::Enter, keys::Esc, keys::Enter}).action([&] {
    exec_bar = term.attr(2, 58) == 0x71 ? "Backup" : "Zip";
  });
  term.keys({keys::Esc, keys::Esc});
  EXPECT_EQ(kit::run_menu(bar).end, MenuEnd::Esc);
  EXPECT_EQ(rows, (std::vector<std::string>{"Scan ", "     ", "Other"}));
  EXPECT_EQ(ran, (std::vector<std::string>{"Other", "Zip"}));
  EXPECT_EQ(exec_bar, "Backup");
}

TEST_F(MenuTest, EscInAPulldownGivesBackTheScreen) {
  Menu bar = main_menu();
  kit::print_screen(3, 20, 0x4E, "underneath");
  // Puts the text on the terminal before the copy is taken; the copy is what the screen must look
  // like once the pull-down has closed.
  session.refresh();
  const kit::Screen before = term.screen();
  bool pulldown_covered = false, restored = false;
  term.key(ch('f')).action([&] { pulldown_covered = !term.contains("underneath"); });
  term.key(keys::Esc).action([&] {
    restored = true;
    // Row 0 is left out because the bar is still open there when this runs, and it was not yet
    // drawn in the copy.
    for (int r = 1; r < kit::kRows; ++r)
      for (int c = 0; c < kit::kCols; ++c)
        if (!(term.screen().get(r, c) == before.get(r, c))) restored = false;
  });
  term.key(keys::Esc);
  kit::run_menu(bar);
  EXPECT_TRUE(pulldown_covered);
  EXPECT_TRUE(restored);
}

TEST_F(MenuTest, HelpCategoryFollowsTheSelectionBar) {
  Menu bar = main_menu();
  session.push_category(1);
  std::vector<int> seen;
  auto note = [&] { seen.push_back(session.category_in_force()); };
  // Replaces the command that records a label. A pushed category hides the entry's own, 26 over
  // 35, and popping it brings 35 back.
  bar.items[2].pulldown->items[0].command = [&] {  // Configure, which opens a dialog
    note();
    session.push_category(26);
    note();
    session.pop_category();
    note();
  };
  term.action(note)
      .key(keys::Left)
      .action(note)
      .key(ch('g'))
      .action(note)
      .key(keys::Down)
      .action(note);
  term.keys({keys::Up, keys::Enter, keys::Esc}).action(note).key(keys::Esc);
  kit::run_menu(bar);
  note();
  // Exit, Execute, Configure, Dos Shell, the command (its entry's, then its dialog's, then its
  // entry's again), General, after the run
  EXPECT_EQ(seen, (std::vector<int>{1, 9, 35, 37, 35, 26, 35, 38, 1}));
}

// However an entry is chosen, its own category is in force while its command runs, not
// that of the entry the selection bar stood on before.
TEST_F(MenuTest, TheChosenEntrysCategoryIsInForceWhileItsCommandRuns) {
  // Files has its entries on rows 2 to 5, so row 3 is Colourise. A click is the release of the
  // left button, not the press.
  const kit::MouseEvent click_colourise{
      .row = 3, .col = 25, .left = false, .right = false, .left_released = true};
  struct Case {
    const char* name;
    std::vector<kit::Key> keys;  // up to the choice; a click follows them when `click`
    bool click;
    std::vector<int> seen;  // the categories in force in the commands run
  } cases[] = {
      {"letter in Files", {ch('f'), ch('c')}, false, {12}},
      {"letter in General", {ch('g'), ch('e')}, false, {44}},
      {"letter of the entry under the bar", {ch('f'), ch('v')}, false, {11}},
      {"Enter after moving", {ch('f'), keys::Down, keys::Down, keys::Enter}, false, {36}},
      {"click", {ch('f')}, true, {12}},
      {"letter after a command", {ch('f'), ch('c'), ch('g')}, false, {12, 36}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Menu bar = main_menu();
    std::vector<int> seen;
    // Swaps the command of each entry in the tree, so whichever one runs records the category it
    // sees. For 'c' in Files that must be 12, not the 11 of Validate, where the bar stood.
    for (MenuItem& top : bar.items)
      for (MenuItem& item : top.pulldown->items)
        item.command = [&] { seen.push_back(session.category_in_force()); };
    for (kit::Key k : c.keys) term.key(k);
    if (c.click) term.mouse(click_colourise);
    term.keys({keys::Esc, keys::Esc});
    EXPECT_EQ(kit::run_menu(bar).end, MenuEnd::Esc);
    EXPECT_TRUE(term.script_done());
    EXPECT_EQ(seen, c.seen);
  }
}

TEST_F(MenuTest, AfterHelpTheSameEntryIsActive) {
  Menu bar = main_menu();
  std::vector<int> asked;
  // The window closes when the handler returns, and the menu's wait then gets the null key. The
  // menu has to ignore it and stay on the third entry, which Enter runs.
  session.hot_keys[keys::F1] = [&] {  // a viewer that covers the pull-down and goes away
    asked.push_back(session.category_in_force());
    kit::Window help = kit::Window::open({3, 8, 21, 71, kit::Border::Single, 0x4E, 0x4F});
    session.refresh();
  };
  term.keys({ch('f'), keys::Down, keys::Down, keys::F1, keys::Enter, keys::Esc, keys::Esc});
  EXPECT_EQ(kit::run_menu(bar).end, MenuEnd::Esc);
  EXPECT_EQ(asked, std::vector<int>{36});
  EXPECT_EQ(ran, std::vector<std::string>{"Edit FILES.BBS"});
}

TEST_F(MenuTest, MouseClicksChooseAndRightClickIsEsc) {
  Menu bar = main_menu();
  auto click = [](int row, int col) {
    return kit::MouseEvent{
        .row = row, .col = col, .left = false, .right = false, .left_released = true};
  };
  // A right click is recognised by its release as well; with a pull-down open it takes two to
  // leave the menu, like Esc.
  kit::MouseEvent right{};
  right.right_released = true;
  term.mouse(click(0, 17));  // Files on the bar
  term.mouse(click(3, 25));  // Colourise
  term.mouse(click(0, 50));  // General on the bar, from inside the Files pull-down
  term.mouse(click(4, 52));  // Edit any File
  term.mouse(click(12, 5));  // nowhere: nothing
  term.mouse(right);         // closes the pull-down
  term.mouse(right);         // ends the menu
  EXPECT_EQ(kit::run_menu(bar).end, MenuEnd::Esc);
  EXPECT_TRUE(term.script_done());
  EXPECT_EQ(ran, (std::vector<std::string>{"Colourise", "Edit any File"}));
}

TEST_F(MenuTest, VerticalMenuOnItsOwn) {
  // The configuration menu's shape; "Save Data" returns a value instead of running.
  Menu conf;
  // Rows 4 to 10 lie inside the border, one for each of the seven entries, and columns 54 to 68
  // hold the bar of 13 with a blank on either side.
  conf.window = {3, 53, 11, 69, kit::Border::Double, 0x1F, 0x10};
  conf.colours = {0x1E, 0x1F, 0x71};
  conf.bar_width = 13;
  const std::pair<const char*, char> entries[] = {{"File Paths", 'F'},    {"Colourisation", 'C'},
                                                  {"Message Base", 'M'},  {"Execute Menu", 'E'},
                                                  {"Board Address", 'B'}, {"Other options", 'O'}};
  for (auto [label, letter] : entries) {
    const std::string l = label;
    conf.add({.label = l, .letter = letter, .command = [this, l] { ran.push_back(l); }});
  }
  // With a value and no command, choosing this entry ends the run and hands the value to the
  // caller.
  conf.add({.label = "Save Data", .letter = 'S', .value = 86});
  std::string row4, bar_attrs;
  // Enter runs Colourisation and the menu stays open. Left and Right have no neighbour to open
  // here, so the bar must still be on row 5.
  term.keys({keys::Down, keys::Enter, keys::Left, keys::Right}).action([&] {
    row4 = term.row_text(5, 54, 68);
    bar_attrs = term.attr_hex(5, 54, 68);
  });
  // One Esc is enough, as there is no bar above this menu.
  term.keys({ch('o'), keys::Esc});
  EXPECT_EQ(kit::run_menu(conf).end, MenuEnd::Esc);
  EXPECT_EQ(row4, " Colourisation ");  // still open on the same entry after its dialog
  EXPECT_EQ(bar_attrs,
            "10"
            "71717171717171717171717171"
            "10");  // a bar of 13 at column 1
  EXPECT_EQ(ran, (std::vector<std::string>{"Colourisation", "Other options"}));

  term.key(ch('s'));
  const kit::MenuResult r = kit::run_menu(conf);
  EXPECT_EQ(r.end, MenuEnd::Chosen);
  EXPECT_EQ(r.value, 86);
}

TEST_F(MenuTest, VerticalMenuFromATableOfEntries) {
  int opened = 0;
  const std::vector<kit::MenuEntry> table = {
      {"Validate", 'V', 11, [this] { ran.push_back("Validate"); }},
      {"Colourise", 'C', 12, [this] { ran.push_back("Colourise"); }},
      {.label = "Alpha Sort", .letter = 'A', .help = 41, .value = 7},
  };
  Menu m = kit::vertical_menu({3, 30, 7, 48, kit::Border::Double, 0x17, 0x1F}, {0x1E, 0x1B, 0x71},
                              14, table, [&opened](kit::Window&) { ++opened; });
  EXPECT_EQ(m.kind, Menu::Kind::Vertical);
  EXPECT_EQ(std::vector<int>({m.window.srow, m.window.scol, m.window.erow, m.window.ecol,
                              m.window.battr, m.window.wattr}),
            std::vector<int>({3, 30, 7, 48, 0x17, 0x1F}));
  EXPECT_EQ(std::vector<int>({m.colours.text, m.colours.letter, m.colours.bar}),
            std::vector<int>({0x1E, 0x1B, 0x71}));
  EXPECT_EQ(m.bar_width, 14);
  ASSERT_EQ(m.items.size(), table.size());
  for (size_t i = 0; i < table.size(); ++i) {
    const MenuItem& it = m.items[i];
    EXPECT_EQ(it.label, table[i].label);
    EXPECT_EQ(it.letter, table[i].letter) << it.label;
    EXPECT_EQ(it.help, table[i].help) << it.label;
    EXPECT_EQ(it.row, static_cast<int>(i)) << it.label;  // one to a row from the top
    // Two std::function objects cannot be compared with each other, so only their being set is
    // checked; the run below shows that they do the right thing.
    EXPECT_EQ(static_cast<bool>(it.command), static_cast<bool>(table[i].command)) << it.label;
    EXPECT_EQ(it.value, table[i].value) << it.label;
  }

  std::string rows;
  term.action([&] { rows = term.row_text(4, 32, 41) + "|" + term.row_text(6, 32, 41); });
  // The first two letters run commands and keep the menu open; 'a' has a value of 7 and ends it
  // without Esc. The open hook is called once for the whole run, not again after each command.
  term.keys({ch('c'), ch('v'), ch('a')});
  const kit::MenuResult r = kit::run_menu(m);
  EXPECT_EQ(r.end, MenuEnd::Chosen);
  EXPECT_EQ(r.value, 7);
  EXPECT_EQ(rows, "Validate  |Alpha Sort");
  EXPECT_EQ(ran, (std::vector<std::string>{"Colourise", "Validate"}));
  EXPECT_EQ(opened, 1);
}

TEST_F(MenuTest, KitFailuresAreToldApartFromEsc) {
  Menu bar = main_menu();
  bar.items[1].pulldown->window.erow = 30;  // Files' pull-down does not fit the screen
  // The bar itself opens well; the failure comes when 'f' opens the pull-down, and it ends the
  // whole run, so the script needs no Esc.
  term.keys({ch('f')});
  EXPECT_EQ(kit::run_menu(bar).end, MenuEnd::Failure);
  EXPECT_EQ(session.error(), kit::Error::BadPosition);

  Menu empty;
  // A menu without entries fails before it waits for a key, so nothing is scripted for it.
  EXPECT_EQ(kit::run_menu(empty).end, MenuEnd::Failure);
  EXPECT_EQ(session.error(), kit::Error::KitFailure);
}

}  // namespace
