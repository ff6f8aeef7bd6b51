// The six configuration dialogs on the memory terminal: frames, headings, labels and fields
// with the settings cut or padded to the field widths, typing through the templates and
// conversions, the confirmation question, the Execute records and the Options sample name.
#include <gtest/gtest.h>

#include <cctype>
#include <functional>
#include <string>
#include <vector>

#include "genrl/config.h"
#include "genrl/configure.h"
#include "kit/keys.h"
#include "main/orv_fixture.h"
#include "main/settings.h"

namespace {

namespace keys = kit::keys;
using kit::key_for_char;

// Each test queues keys and screen looks on term first and then calls the dialog function, which
// works through that queue and returns when the dialog is left. Nothing can be typed from outside
// while a dialog runs, so the key that ends it must be queued before the call.
class ConfDialogsTest : public orvtest::OrvTest {
 protected:
  // Counts from the first field, where a dialog opens: tabs(0) queues nothing, and tabs(14) in the
  // colour dialog reaches the starting column field.
  void tabs(int n) {
    for (int i = 0; i < n; ++i) term.key(keys::Tab);
  }
  // Ctrl+Enter ends the form from whatever field is current, so no walk to the last field is
  // needed; the y then answers the confirmation question. Both are queued ahead of the dialog
  // call.
  void accept() { term.key(keys::CtrlEnter).key(key_for_char('y')); }
};

// What a dialog shows: a text at a window position (interior, from 0) in an attribute.
struct Shown {
  // Relative to the first cell inside the border; the test adds the window corner plus one to get
  // the screen position.
  int row, col;
  std::string text;
  // Expected on every cell of the text, the padding blanks included.
  uint8_t attr;
};

// Headings, labels, idle fields and the field being edited. A dialog opens on its first field, so
// in the tables below that field has E and the other fields F.
constexpr uint8_t H = 0x12, L = 0x1F, F = 0x1E, E = 0x7F;

// Opens each dialog once on prepared settings, takes one picture of it and leaves with Esc. The
// values are chosen longer or shorter than their fields, so that both cutting and blank padding
// show up in the tables.
TEST_F(ConfDialogsTest, FramesHeadingsLabelsAndFieldsCutOrPadded) {
  orv::settings().Routing = "ROUTING.BBS";
  orv::settings().Distrib = "DISTRIB.BBS";
  // 31 characters for a field of 24: the table expects the text to stop after "BIGEDIT.EX" and the
  // cell at column 15 + 24 = 39 to be plain window again.
  orv::settings().EditPath = "C:\\TOOLS\\EDIT\\BIGEDIT.EXE -x -y";
  orv::settings().MMRPath = "MMR.EXE";
  // Shown as "D:"; the colon belongs to the displayed field and not to the setting.
  orv::settings().MailDrive = "D";
  // Eight characters for a field of seven, so the X must not appear.
  orv::settings().Hub = "100/200X";
  // Record n stands on window row 1 + n, so this one is expected on row 4, with its name padded to
  // 9 columns and its command to 64.
  orv::settings().UserExec[3] = {"BACKUP", "B", "C:\\UTIL\\BACKUP.BAT"};
  // The command has 70 characters; 64 fit, which leaves the sixty a's and "bcde".
  orv::settings().UserExec[9] = {"LAST", "Z", std::string(60, 'a') + "bcdefghij"};
  orv::settings().myNetNode = "250/10";
  orv::settings().DefAccLvl = "10";
  orv::settings().IssueGL = "Y";
  orv::settings().EchoRootDir = "C:\\ECHOES";
  orv::settings().defEchoBag = "7";
  orv::settings().EditUtf8 = "N";
  orv::settings().DosEmu = "dosbox-x -fastlaunch -nolog";
  orv::settings().ExecHeadless = "37";
  orv::settings().AllFilesBbs = "FILES.ALL";

  struct Dialog {
    const char* name;
    void (*run)();
    // Screen coordinates of the border itself, both corners included.
    int srow, scol, erow, ecol;
    std::string title;
    int quit_at;     // screen column of " [Esc]=Quit "
    int first_help;  // help category of the first field
    std::vector<Shown> shown;
  } dialogs[] = {
      {"paths",
       orv::conf_fpath,
       4,
       8,
       22,
       49,
       "[ File Path Data ]",
       37,
       14,
       {{0, 1, "Filenames for ROUTING.BBS sections:", H},
        {1, 3, "Routing:", L},
        {1, 20, "ROUTING.BBS ", E},
        {2, 3, "Consolidation:", L},
        {2, 20, std::string(12, ' '), F},
        {3, 3, "Distribution:", L},
        {3, 20, "DISTRIB.BBS ", F},
        {4, 3, "Inbound:", L},
        {5, 3, "Outbound:", L},
        {6, 3, "Windows:", L},
        {6, 20, std::string(12, ' '), F},
        {8, 1, "Utility Paths:", H},
        {9, 3, "Editor:", L},
        {9, 15, "C:\\TOOLS\\EDIT\\BIGEDIT.EX", F},
        {9, 39, " ", 0x1B},          // the field ends at its width
        {10, 3, "ANSII Editor", L},  // its colon lies under the field at column 15
        {10, 15, std::string(24, ' '), F},
        {11, 3, "MMR:", L},
        {11, 15, "MMR.EXE" + std::string(17, ' '), F},
        {12, 3, "Mail Drive:", L},
        {12, 15, "D:", F},
        {13, 3, "Default Echo Source (HUB):", L},
        {13, 30, "100/200", F},
        {13, 37, " ", 0x1B},
        {14, 3, "DOS Emulator:", L},
        {14, 17, "dosbox-x -fastlaunch -", F},  // shown in its 22 columns
        {14, 39, " ", 0x1B},
        {15, 3, "All-Files List:", L},
        {15, 20, "FILES.ALL   ", F},
        {16, 3, "All-Files CBS:", L},
        {16, 20, std::string(12, ' '), F}}},
      {"colours",
       orv::conf_colour,
       4,
       8,
       21,
       50,
       "[ Colourisation Data ]",
       37,
       64,
       {{0, 1, "Colourisation of files.cbs:", H},
        {1, 13, "FG   BG", H},
        {2, 3, "Filename:", L},
        {2, 13, " 3", E},
        {2, 18, " 0", F},
        {3, 3, "Filesize:", L},
        {3, 13, "14", F},
        {4, 3, "U/L Date:", L},
        {4, 13, " 1", F},
        {5, 3, "Filedate:", L},
        {5, 13, "12", F},
        {6, 3, "Offline:", L},
        {6, 13, " 6", F},
        {7, 3, "U/L By:", L},
        {7, 13, " 4", F},
        {8, 3, "Desc.:", L},
        {8, 13, "15", F},
        {8, 18, " 0", F},
        {8, 21, "Starting Col:", L},
        {8, 35, "24", F},
        {9, 3, "Headings:", L},
        {9, 13, " 2", F},
        {11, 1, "Colourisation of \"gtbullet.cbs\"", H},
        {12, 1, " (on black background):", H},
        {13, 3, "Outline:", L},
        {13, 13, " 1", F},
        {13, 20, "Subject:", L},
        {13, 30, "14", F},
        {14, 3, "Date:", L},
        {14, 13, " 2", F},
        {14, 20, "Time:", L},
        {14, 30, " 2", F},
        {15, 3, "Text:", L},
        {15, 13, "15", F},
        {15, 20, "Heading:", L},
        {15, 30, " 3", F}}},
      {"messages",
       orv::conf_msgs,
       10,
       8,
       17,
       50,
       "[ Message Menu Default Data ]",
       37,
       69,
       {{0, 1, "Delete Message Defaults:", H},
        {1, 3, "Maximum Age:", L},
        {1, 20, "00028", E},
        {2, 3, "Maximum Number:", L},
        {2, 20, "01000", F},
        {3, 3, "Delete Received:", L},
        {3, 20, "N", F},
        {4, 1, "Renumber Message Defaults:", H},
        {5, 3, "Starting Number:", L},
        {5, 20, "00001", F}}},
      {"execute",
       orv::conf_exec,
       6,
       0,
       18,
       78,
       "[ Execute Menu Data ]",
       63,
       79,
       {{0, 1, "Item    Key Command", H},
        {1, 1, "EMPTYITEM", E},
        {1, 11, " ", F},
        {1, 13, std::string(64, ' '), F},
        {4, 1, "BACKUP   ", F},
        {4, 11, "B", F},
        {4, 13, "C:\\UTIL\\BACKUP.BAT" + std::string(46, ' '), F},
        {10, 1, "LAST     ", F},
        {10, 11, "Z", F},
        {10, 13, std::string(60, 'a') + "bcde", F}}},
      {"board address",
       orv::conf_netnode,
       15,
       8,
       20,
       60,
       "[ Board Address ]",
       37,
       89,
       {{2, 1, "Net/Node of board:", L}, {2, 20, "250/10 ", E}}},
      {"options",
       orv::conf_options,
       13,
       8,
       22,
       70,
       "[ Options ]",
       37,
       90,
       {{0, 1, "Default Access:", L},
        {0, 25, "10", E},
        {1, 1, "Issue GL Requests:", L},
        {1, 25, "Y", F},
        {2, 1, "Directory Name Style:", L},
        {2, 25, "0", F},  // an empty style is set to 0 first
        {2, 28, "C:\\ECHOES\\Exxxxx ", H},
        {3, 1, "Echo Root Directory:", L},
        {3, 25, "C:\\ECHOES" + std::string(23, ' '), F},
        {4, 1, "Retain Bag Days:", L},
        {4, 25, "7 ", F},
        {5, 1, "Desc. from FILE_ID.DIZ:", L},
        {5, 25, " ", F},  // off: empty
        {6, 1, "Edit DOS Text as UTF-8:", L},
        {6, 25, "N", F},
        {7, 1, "Execute w/o Window:", L},
        {7, 25, "37" + std::string(8, ' '), F}}},
  };
  // All six dialogs run in one test on the same session, so each must leave the screen, the help
  // stack and the cursor as the next one expects to find them.
  for (const Dialog& d : dialogs) {
    SCOPED_TRACE(d.name);
    // Taken before the dialog opens and compared at the end, which proves that the window and its
    // shadow were taken away again.
    const kit::Screen before = session.screen();
    kit::Screen seen;
    // The value -1 is no expected category, so the checks below fail if the look is not carried
    // out.
    int item_help = -1, dialog_help = -1;
    // Queued ahead of Esc, so it runs while the dialog waits in its first field. The captured
    // locals outlive it, because d.run() returns within this pass of the loop.
    term.action([&] {
      seen = term.screen();
      item_help = session.item_category;
      // The dialog's own category is on top of the stack; the test for an empty stack avoids
      // calling back() on nothing.
      dialog_help = session.category_stack.empty() ? -1 : session.category_stack.back();
    });
    term.key(keys::Esc);
    d.run();
    EXPECT_EQ(item_help, d.first_help);
    // The same category for all six dialogs, unlike the field category, which differs.
    EXPECT_EQ(dialog_help, 26);
    // Double-line border in 0x1B, title at the left of the top border, the quit text in
    // the bottom border, shadow.
    EXPECT_EQ(seen.get(d.srow, d.scol).ch, 0xC9);
    // The corner opposite the one above: 0xC9 is the upper left and 0xBC the lower right
    // double-line corner in the PC character set. Together they pin down the window's size as well
    // as its place.
    EXPECT_EQ(seen.get(d.erow, d.ecol).ch, 0xBC);
    EXPECT_EQ(seen.get(d.srow, d.scol).attr, 0x1B);
    // Column ranges of row_text include both ends, so a title of 11 characters in a window at
    // column 8 is read from 9 to 19.
    EXPECT_EQ(seen.row_text(d.srow, d.scol + 1, d.scol + static_cast<int>(d.title.size())),
              d.title);
    EXPECT_EQ(seen.row_text(d.erow, d.quit_at, d.quit_at + 11), " [Esc]=Quit ");
    // One cell in the row below the window stands for the shadow.
    EXPECT_EQ(seen.get(d.erow + 1, d.scol + 2).attr, 0x07);
    for (const Shown& s : d.shown) {
      // Steps over the border: in the paths dialog, window position 1,20 is screen position 4 + 1
      // + 1 = 6 and 8 + 1 + 20 = 29.
      const int r = d.srow + 1 + s.row, c = d.scol + 1 + s.col;
      const int len = static_cast<int>(s.text.size());
      EXPECT_EQ(seen.row_text(r, c, c + len - 1), s.text) << s.row << "," << s.col;
      // Checked cell by cell, since a field drawn in its colour only as far as its text reaches
      // would pass the text comparison.
      for (int i = 0; i < len; ++i)
        EXPECT_EQ(seen.get(r, c + i).attr, s.attr) << s.row << "," << s.col + i;
    }
    // Nothing left behind.
    EXPECT_TRUE(session.screen().cells() == before.cells());
    // Whatever help category the dialog pushed must be popped again, even when it is left with
    // Esc.
    EXPECT_TRUE(session.category_stack.empty());
    EXPECT_FALSE(session.cursor_visible());
  }
}

// Every field carries its own help category, in the order Tab walks the fields; the cursor
// stands at the field's first cell (screen position).
TEST_F(ConfDialogsTest, EveryFieldCarriesItsHelpCategory) {
  struct At {
    int help, row, col;
  };
  // Three fields for each of ten records, walked name, key, command before the next record. The
  // window's corner is at 6,0, so record 0 is on screen row 8 and window columns 1, 11 and 13
  // become 2, 12 and 14.
  auto exec_fields = [] {
    std::vector<At> v;
    for (int n = 0; n < 10; ++n) {
      v.push_back({79, 8 + n, 2});
      v.push_back({80, 8 + n, 12});
      v.push_back({81, 8 + n, 14});
    }
    return v;
  };
  // Built in Tab order, 23 fields in all: rows 2 to 9 give foreground and background, rows 13 to
  // 15 a left and a right field. Window row r is screen row 5 + r, as the corner is at row 4.
  auto colour_fields = [] {
    std::vector<At> v;
    for (int r = 2; r <= 9; ++r) {
      v.push_back({64, 5 + r, 22});
      v.push_back({64, 5 + r, 27});
      // The starting column shares row 8 with the description colours and has a category of its
      // own. It comes after six rows of two fields and the two of its own row, which makes it
      // number 14 from 0.
      if (r == 8) v.push_back({74, 13, 44});
    }
    for (int r = 13; r <= 15; ++r) {
      v.push_back({64, 5 + r, 22});
      v.push_back({64, 5 + r, 39});
    }
    return v;
  };
  struct Dialog {
    const char* name;
    void (*run)();
    std::vector<At> fields;
  } dialogs[] = {
      {"paths",
       orv::conf_fpath,
       {{14, 6, 29},
        {15, 7, 29},
        {16, 8, 29},
        {17, 9, 29},
        {18, 10, 29},
        {19, 11, 29},
        {20, 14, 24},
        {51, 15, 24},
        {21, 16, 24},
        {22, 17, 24},
        {72, 18, 39},
        {99, 19, 26},
        {281, 20, 29},
        {282, 21, 29}}},
      {"colours", orv::conf_colour, colour_fields()},
      {"messages", orv::conf_msgs, {{69, 12, 29}, {68, 13, 29}, {70, 14, 29}, {78, 16, 29}}},
      {"execute", orv::conf_exec, exec_fields()},
      {"board address", orv::conf_netnode, {{89, 18, 29}}},
      {"options",
       orv::conf_options,
       {{90, 14, 34},
        {91, 15, 34},
        {93, 16, 34},
        {92, 17, 34},
        {95, 18, 34},
        {96, 19, 34},
        {97, 20, 34}}},
  };
  // Each field gets one look followed by one Tab, so the looks record the walk in the order the
  // dialog makes it.
  for (const Dialog& d : dialogs) {
    SCOPED_TRACE(d.name);
    std::vector<std::string> seen, wanted;
    for (const At& f : d.fields) {
      // Written as text, such as "14@6,29", so that a failed comparison of the lists prints
      // readable positions.
      wanted.push_back(std::to_string(f.help) + "@" + std::to_string(f.row) + "," +
                       std::to_string(f.col));
      term.action([&] {
        seen.push_back(std::to_string(session.item_category) + "@" +
                       std::to_string(session.cursor_row()) + "," +
                       std::to_string(session.cursor_col()));
      });
      // Also sent after the last field; where that Tab leads is not examined, as Esc follows at
      // once.
      term.key(keys::Tab);
    }
    term.key(keys::Esc);
    d.run();
    // Comparing whole lists catches a wrong order or a missing field as well as a wrong category.
    EXPECT_EQ(seen, wanted);
    EXPECT_TRUE(term.script_done());
  }
}

// Runs one typed text per case through a field and checks what is stored, at full field width, and
// how often the bell rang. A refused character rings once and leaves the cursor where it was:
// "a*b?c" rings twice and gives "ABC".
TEST_F(ConfDialogsTest, TypingThroughTemplatesAndConversions) {
  struct Case {
    const char* name;
    void (*run)();
    // The numbering follows the field lists of the help category test, counted from 0.
    int field;  // Tabs from the first field
    std::string typed;
    // The pointers are taken once, before the loop. They hold because settings() hands out the
    // same object each time and the reset in the loop assigns to that object instead of replacing
    // it.
    std::string* setting;
    std::string stored;
    int bells;
  } cases[] = {
      {"routing in capitals", orv::conf_fpath, 0, "routing.bbs", &orv::settings().Routing,
       "ROUTING.BBS ", 0},
      {"routing refuses * and ?", orv::conf_fpath, 0, "a*b?c", &orv::settings().Routing,
       "ABC         ", 2},
      {"inbound refuses : and =", orv::conf_fpath, 3, "in:b=x", &orv::settings().Inbound,
       "INBX        ", 2},
      // A Linux command is case-sensitive: the command fields keep what is typed.
      {"editor takes any text as typed", orv::conf_fpath, 6, "vi -n *.x", &orv::settings().EditPath,
       "vi -n *.x" + std::string(15, ' '), 0},
      {"ANSI editor as typed", orv::conf_fpath, 7, "emacs -nw", &orv::settings().AnsiiEdit,
       "emacs -nw" + std::string(15, ' '), 0},
      {"MMR command as typed", orv::conf_fpath, 8, "Mmr -X", &orv::settings().MMRPath,
       "Mmr -X" + std::string(18, ' '), 0},
      {"mail drive takes a letter only", orv::conf_fpath, 9, "1e", &orv::settings().MailDrive, "E",
       1},
      {"hub keeps lower case", orv::conf_fpath, 10, "ab/c", &orv::settings().Hub, "ab/c   ", 0},
      {"DOS emulator as typed", orv::conf_fpath, 11, "DOSBox -x", &orv::settings().DosEmu,
       "DOSBox -x" + std::string(13, ' '), 0},
      {"all-files name in capitals", orv::conf_fpath, 12, "files.all", &orv::settings().AllFilesBbs,
       "FILES.ALL   ", 0},
      {"all-files colour name refuses *", orv::conf_fpath, 13, "c*.cbs",
       &orv::settings().AllFilesCbs, "C.CBS       ", 1},
      {"colour refuses letters", orv::conf_colour, 0, "a7", &orv::settings().CNF, "73", 1},
      {"continuation column", orv::conf_colour, 14, " 9", &orv::settings().CSC, " 9", 0},
      {"bulletin heading", orv::conf_colour, 22, "x2", &orv::settings().CBH, "23", 1},
      {"age refuses letters", orv::conf_msgs, 0, "ab", &orv::settings().MaxAge, "00028", 2},
      {"delete received Y or N", orv::conf_msgs, 2, "xy", &orv::settings().DelRx, "Y", 1},
      {"any board address text", orv::conf_netnode, 0, "2:50/1", &orv::settings().myNetNode,
       "2:50/1 ", 0},
      {"style is numeric", orv::conf_options, 2, "x", &orv::settings().DnStyle, "0", 1},
      {"style 3", orv::conf_options, 2, "3", &orv::settings().DnStyle, "3", 0},
      {"echo root in capitals", orv::conf_options, 3, "d:\\echo", &orv::settings().EchoRootDir,
       "D:\\ECHO" + std::string(25, ' '), 0},
      {"issue GL", orv::conf_options, 1, "n", &orv::settings().IssueGL, "N", 0},
      {"FILE_ID.DIZ Y or N", orv::conf_options, 5, "xy", &orv::settings().DizDesc, "Y", 1},
      {"editors' UTF-8 copies Y or N", orv::conf_options, 6, "xn", &orv::settings().EditUtf8, "N",
       1},
      {"headless Execute entries by digit", orv::conf_options, 7, "0x9",
       &orv::settings().ExecHeadless, "09" + std::string(8, ' '), 1},
      // The first character typed into a free entry's name clears "EMPTYITEM".
      {"a free Execute entry's name", orv::conf_exec, 0, "Shell", &orv::settings().UserExec[0].name,
       "Shell    ", 0},
      {"an Execute command as typed", orv::conf_exec, 2, "emacs -nw",
       &orv::settings().UserExec[0].command, "emacs -nw" + std::string(55, ' '), 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Every case starts from the defaults, so some results mix typed and default characters: the
    // colour " 3" with 7 typed over its first cell becomes "73".
    orv::settings() = {};
    // The reset replaces the drive too, so a letter is put back for each case; the mail drive case
    // then types E over this C.
    orv::settings().MailDrive = "C";
    // The terminal's count runs on through the whole test, so only the difference belongs to this
    // case.
    const int bells = term.bells();
    tabs(c.field);
    term.text(c.typed);
    accept();
    c.run();
    EXPECT_EQ(*c.setting, c.stored);
    EXPECT_EQ(term.bells() - bells, c.bells);
    // A key left over would mean that the dialog ended early, and it would also go to the next
    // case's dialog.
    EXPECT_TRUE(term.script_done());
  }
}

// The all-files names take DOS 8.3 names only, and the colour twin a name of its own (the
// defaults ALLFILES.BBS and ALLFILES.CBS standing for empty fields); a refused name keeps the
// dialog open with the reason in an error box, and Esc then leaves the settings empty.
TEST_F(ConfDialogsTest, AllFilesNamesAreDosNames) {
  struct Case {
    const char* name;
    std::string plain, colour;  // typed into the two fields
    // A part of the error text that tells the two reasons apart: a malformed name, or a name that
    // clashes with the other one.
    const char* refusal;        // nullptr: accepted
  } cases[] = {
      {"both set", "files.all", "files.clr", nullptr},
      {"both empty: the defaults", "", "", nullptr},
      {"the colour name only", "", "new.cbs", nullptr},
      {"a plain name with a blank before it", "  list.txt", "", nullptr},
      {"a base of nine characters", "ninechars.t", "", "DOS 8.3 name"},
      {"an extension of four", "all.bbsx", "", "DOS 8.3 name"},
      {"two dots", "a.b.c", "", "DOS 8.3 name"},
      {"no base", ".bbs", "", "DOS 8.3 name"},
      {"a bad colour name", "", "colourlist.c", "DOS 8.3 name"},
      {"the colour name is the default plain name", "", "allfiles.bbs", "of its own"},
      {"the same name in both", "x.lst", "X.LST", "of its own"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    orv::settings() = {};
    orv::settings().MailDrive = "C";
    bool question = false, refused = false;
    // Field 12 is the plain list's name, and one more Tab leads to the colour twin. Empty texts
    // type nothing, so the field stays blank.
    tabs(12);
    term.text(c.plain).key(keys::Tab).text(c.colour).key(keys::CtrlEnter);
    // Looks right after Ctrl+Enter, when either the question or the error box is up. Exactly one
    // of the two is expected, which shows that names are checked before the question is asked.
    term.action([&] {
      question = term.contains("Is this information correct");
      // The null test must come first, because accepted cases have no text to search for.
      refused = c.refusal != nullptr && term.contains(c.refusal);
    });
    if (c.refusal) {
      term.key(keys::Enter).key(keys::Esc);  // the error box, then leave the dialog
    } else {
      term.key(key_for_char('y'));
    }
    orv::conf_fpath();
    EXPECT_TRUE(term.script_done());
    if (c.refusal) {
      EXPECT_TRUE(refused);
      EXPECT_FALSE(question);
      // Empty here means blanks: the dialog pads each setting to its 12 columns on opening, and
      // two of them joined give 24.
      EXPECT_EQ(orv::settings().AllFilesBbs + orv::settings().AllFilesCbs, std::string(24, ' '));
      continue;
    }
    EXPECT_TRUE(question);
    // Builds the stored form: capitals, padded to 12, leading blanks kept, so "  list.txt" becomes
    // "  LIST.TXT  ". Names longer than 12 would make the count wrap around, so it is used for
    // accepted names only.
    auto field = [](std::string t) {
      // The cast to unsigned char is needed because toupper is undefined for negative values other
      // than EOF.
      for (char& ch : t) ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
      return t + std::string(12 - t.size(), ' ');
    };
    EXPECT_EQ(orv::settings().AllFilesBbs, field(c.plain));
    EXPECT_EQ(orv::settings().AllFilesCbs, field(c.colour));
  }
}

// Shows what Esc means at each stage: in the first reading it restores the opening value, while
// after a question answered with N or Esc it keeps what was typed before that question.
TEST_F(ConfDialogsTest, ConfirmationQuestion) {
  // A marker in the key lists that is turned into a screen look and not sent to the dialog as a
  // key.
  constexpr kit::Key Look = 0xFFFF;  // a look at the screen at this point of the script
  const kit::Key y = key_for_char('y'), n = key_for_char('n');
  struct Case {
    const char* name;
    std::vector<kit::Key> after_typing;  // "9/9" was typed into the address field
    std::string stored;
    std::vector<std::string> looks;  // field text, "?" when the question is shown
  } cases[] = {
      {"Y keeps the values", {keys::CtrlEnter, Look, y}, "9/9    ", {"9/9    ?"}},
      {"Enter on the last field accepts", {keys::Enter, key_for_char('Y')}, "9/9    ", {}},
      {"N reads the form again, Esc then keeps the values",
       {keys::Enter, n, Look, keys::Esc},
       "9/9    ",
       {"9/9    "}},
      {"reading again goes on from the values typed",
       {keys::Enter, n, key_for_char('5'), keys::Enter, Look, y},
       "5/9    ",
       {"5/9    ?"}},
      {"Esc at the question reads the form again",
       {keys::Enter, keys::Esc, Look, keys::Esc},
       "9/9    ",
       {"9/9    "}},
      {"Esc abandons: the value as the dialog opened it", {keys::Esc}, "1/1    ", {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    orv::settings().myNetNode = "1/1";
    std::vector<std::string> looks;
    // Typed over "1/1", which has the same length, so nothing of the old value remains. When the
    // form is read again the cursor is back on the first cell, which is why a 5 then gives "5/9".
    term.text("9/9");
    for (kit::Key k : c.after_typing) {
      if (k != Look) {
        term.key(k);
        continue;
      }
      term.action([&] {
        // The address field: window row 2, column 20 of the dialog at rows 15-20, columns 8-60.
        looks.push_back(term.row_text(18, 29, 35) +
                        (term.contains("Is this information correct") ? "?" : ""));
        // Without the question the form must be active again, so the field has to show the editing
        // attribute.
        if (looks.back().back() != '?') {
          EXPECT_EQ(term.attr(18, 29), E);  // being edited
        }
      });
    }
    orv::conf_netnode();
    EXPECT_EQ(orv::settings().myNetNode, c.stored);
    EXPECT_EQ(looks, c.looks);
    EXPECT_TRUE(term.script_done());
  }
}

// Edits four records in one visit, then saves and reloads them, to show which names make a record
// count as in use.
TEST_F(ConfDialogsTest, ExecuteRecordsTakenIntoUseAndFreed) {
  orv::settings().UserExec[5] = {"OLD", "O", "OLD.EXE"};
  // One Down moves one record while staying in the name column, so n is the record number when
  // starting from record 0.
  auto down = [this](int n) {
    for (int i = 0; i < n; ++i) term.key(keys::Down);
  };
  kit::Screen seen;
  down(3);  // record 3: name, key, command
  term.text("Backup   ").key(keys::Tab).text("b").key(keys::Tab).text("c:\\util\\backup.bat");
  // Two Home keys bring the cursor back to record 0's name from wherever typing stopped, so that
  // each down(n) can count from the top.
  term.key(keys::Home).key(keys::Home);  // back to record 0's name
  down(2);
  // Nine blanks cover the whole "EMPTYITEM"; fewer would leave some of its letters standing.
  term.text("         ");  // record 2: a name of blanks
  term.key(keys::Home).key(keys::Home);
  down(5);
  term.text("EMPTYITEM");  // record 5 freed
  term.key(keys::Home).key(keys::Home);
  down(9);
  term.text("LAST     ");  // record 9, on the dialog's last row
  // Has to be queued before accept(), while the form is still on the screen with the last record
  // filled in.
  capture(seen);
  accept();
  orv::conf_exec();

  // A reference into the live settings, so after the reset and the reload below it shows the
  // values read from the file.
  const auto& x = orv::settings().UserExec;
  EXPECT_EQ(x[3].name, "Backup   ");
  EXPECT_EQ(x[3].key, "b");
  EXPECT_EQ(x[3].command, "c:\\util\\backup.bat" + std::string(46, ' '));
  EXPECT_EQ(x[5].name, "EMPTYITEM");
  EXPECT_EQ(x[9].name, "LAST     ");
  EXPECT_EQ(x[2].name, std::string(9, ' '));
  // Record 2 counts as in use although its name is blank, since it no longer reads "EMPTYITEM";
  // record 5 was in use and is now free.
  const bool in_use[10] = {false, false, true, true, false, false, false, false, false, true};
  for (int n = 0; n < 10; ++n) EXPECT_EQ(orv::exec_in_use(x[n]), in_use[n]) << n;
  // A name of blanks is saved as an empty value, so the record is free after a restart.
  ASSERT_TRUE(orv::write_settings("C:\\orv.cnf"));
  // Clears the values in memory, so that what is checked next can only have come from the file.
  orv::settings() = {};
  ASSERT_TRUE(orv::read_settings("C:\\orv.cnf"));
  EXPECT_FALSE(orv::exec_in_use(x[2]));
  EXPECT_TRUE(orv::exec_in_use(x[3]));
  // Record 9 stands inside the window, above the bottom border.
  EXPECT_EQ(seen.row_text(17, 2, 10), "LAST     ");
  EXPECT_EQ(seen.get(18, 2).ch, 0xCD);
}

// The sample is drawn on opening and again when a field is left, not while typing: after the 2 is
// typed the look still finds "Exxxxx", and only the next Tab brings "Exx_xxx". An unknown style
// such as 7 keeps the sample of the style before it.
TEST_F(ConfDialogsTest, OptionsShowTheSampleDirectoryName) {
  constexpr kit::Key Look = 0xFFFF;
  struct Case {
    const char* name;
    std::string root, style;
    std::vector<kit::Key> script;
    std::vector<std::string> looks;  // the 32 columns at row 2, column 28
  } cases[] = {
      {"shown on opening; an empty style is 0", "C:\\ECHO", "", {Look}, {"C:\\ECHO\\Exxxxx "}},
      {"style 2 after leaving the field",
       "C:\\ECHO",
       "0",
       {Look, keys::Tab, keys::Tab, key_for_char('2'), Look, keys::Tab, Look},
       {"C:\\ECHO\\Exxxxx ", "C:\\ECHO\\Exxxxx ", "C:\\ECHO\\Exx_xxx"}},
      {"style 3",
       "C:\\ECHO",
       "0",
       {keys::Tab, keys::Tab, key_for_char('3'), keys::Tab, Look},
       {"C:\\ECHO\\Exx\\xxx"}},
      {"unknown style leaves the sample",
       "C:\\ECHO",
       "1",
       {keys::Tab, keys::Tab, key_for_char('7'), keys::Tab, Look},
       {"C:\\ECHO\\Exx-xxx"}},
      {"root up to its first blank", "D:\\MAIL BOX", "1", {Look}, {"D:\\MAIL\\Exx-xxx"}},
      {"a shorter root clears the longer sample",
       "C:\\ECHOES\\ROOT",
       "0",
       {keys::Tab, keys::Tab, keys::Tab, key_for_char('e'), key_for_char(':'), key_for_char('\\'),
        key_for_char('x'), key_for_char(' '), keys::Tab, Look},
       {"E:\\X\\Exxxxx "}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // In the last case "e:\x " is typed over "C:\ECHOES\ROOT", which leaves "E:\X HOES\ROOT" in
    // the field. The typed blank ends the root there, so the sample becomes "E:\X\Exxxxx".
    orv::settings().EchoRootDir = c.root;
    orv::settings().DnStyle = c.style;
    std::vector<std::string> looks;
    for (kit::Key k : c.script) {
      if (k != Look) {
        term.key(k);
        continue;
      }
      term.action([&] {
        // The sample's 32 columns: window position 2,28 in a dialog with its corner at 13,8 is
        // screen row 16, columns 37 to 68.
        std::string t = term.row_text(16, 37, 68);
        while (!t.empty() && t.back() == ' ') t.pop_back();
        looks.push_back(t);
        // First and last cell of the sample area, which must keep the heading colour even where
        // the sample is shorter.
        EXPECT_EQ(term.attr(16, 37), H);
        EXPECT_EQ(term.attr(16, 68), H);
      });
    }
    term.key(keys::Esc);
    orv::conf_options();
    // The looks were stripped of trailing blanks and some expected texts end in one, so both sides
    // are brought to 16 characters before they are compared.
    for (std::string& l : looks) l.resize(16, ' ');
    std::vector<std::string> expected = c.looks;
    for (std::string& l : expected) l.resize(16, ' ');
    EXPECT_EQ(looks, expected);
    EXPECT_TRUE(term.script_done());
  }
}

}  // namespace
