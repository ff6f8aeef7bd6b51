// The configuration menu on the memory terminal: its window and entries, the letters and
// Enter running the dialogs with the menu kept on the same entry, Save Data, and leaving
// the menu reloading ORV.CNF (the first-run cycle without a settings file included).
#include "genrl/configure.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <sstream>
#include <vector>

#include "child/edit.h"
#include "dos/path.h"
#include "genrl/config.h"
#include "help/categories.h"
#include "kit/keys.h"
#include "main/orv_fixture.h"
#include "main/settings.h"

namespace {

namespace keys = kit::keys;
using kit::key_for_char;
using orvtest::shows;

// The menu window's interior starts at screen row 4, column 54; entries at column 1.
constexpr int kMenuTop = 4, kEntryCol = 55;

class ConfigureTest : public orvtest::OrvTest {
 protected:
  void SetUp() override {
    OrvTest::SetUp();
    std::filesystem::create_directories(drive_c / "GT");
    orv::host_paths().GTPath = "C:\\GT";
  }
  void write_cnf(const std::string& bytes) {
    orvtest::write_file(drive_c / "GT" / "ORV.CNF", bytes);
  }
  std::optional<std::string> cnf_linux_path() const { return dos::resolve(orv::config_file()); }
  std::vector<std::string> cnf_lines() const {
    auto p = cnf_linux_path();
    std::vector<std::string> lines;
    if (!p) return lines;
    std::istringstream in(orvtest::read_file(*p));
    for (std::string l; std::getline(in, l);) lines.push_back(l);
    return lines;
  }
  // Queues a look at the screen as presented when the kit next waits for input.
  // The menu row the selection bar is on in a captured screen, or -1.
  static int bar_row(const kit::Screen& s) {
    for (int r = 0; r < 7; ++r)
      if (s.get(kMenuTop + r, kEntryCol).attr == 0x71) return r;
    return -1;
  }
};

TEST_F(ConfigureTest, MenuWindowEntriesAndAttributes) {
  write_cnf("RRS=ROUTING.BBS\r\n");
  const kit::Screen before = session.screen();
  kit::Screen seen;
  capture(seen);
  term.key(keys::Esc);
  orv::configure();

  // Double-line border in 0x1F at rows 3-11, columns 53-69, inside 0x10, shadow.
  EXPECT_EQ(seen.get(3, 53).ch, 0xC9);
  EXPECT_EQ(seen.get(11, 69).ch, 0xBC);
  EXPECT_EQ(seen.get(3, 53).attr, 0x1F);
  EXPECT_EQ(seen.get(7, 69).attr, 0x1F);
  EXPECT_EQ(seen.get(5, 68).attr, 0x10);
  EXPECT_EQ(seen.get(12, 60).attr, 0x07);
  EXPECT_EQ(seen.get(6, 71).attr, 0x07);
  EXPECT_EQ(seen.get(3, 70).attr, before.get(3, 70).attr);  // no shadow beside the top row

  struct Entry {
    const char* label;
    int letter_at;  // position of the highlighted selection letter in the label
  } entries[] = {{"File Paths", 0},   {"Colourisation", 0}, {"Message Base", 0},
                 {"Execute Menu", 0}, {"Board Address", 0}, {"Other options", 0},
                 {"Save Data", 0}};
  for (int r = 0; r < 7; ++r) {
    const Entry& e = entries[r];
    const int len = static_cast<int>(std::string(e.label).size());
    EXPECT_EQ(seen.row_text(kMenuTop + r, kEntryCol, kEntryCol + len - 1), e.label) << r;
    if (r == 0) continue;  // under the selection bar
    EXPECT_EQ(seen.get(kMenuTop + r, kEntryCol + e.letter_at).attr, 0x1F) << e.label;
    EXPECT_EQ(seen.get(kMenuTop + r, kEntryCol + e.letter_at + 1).attr, 0x1E) << e.label;
  }
  // The bar starts on "File Paths" and is 13 columns wide.
  for (int c = kEntryCol; c < kEntryCol + 13; ++c) EXPECT_EQ(seen.get(kMenuTop, c).attr, 0x71) << c;
  EXPECT_EQ(seen.get(kMenuTop, kEntryCol + 13).attr, 0x10);
  // The menu is closed again.
  EXPECT_TRUE(session.screen().cells() == before.cells());
}

TEST_F(ConfigureTest, EntriesRunTheirDialogsAndTheMenuStaysOnThem) {
  write_cnf("RRS=ROUTING.BBS\r\n");
  struct Case {
    std::vector<kit::Key> choose;
    const char* shown;  // what the chosen entry puts on the screen
    int row;            // the entry
    int help;           // its help category
  } cases[] = {
      {{key_for_char('f')}, "[ File Path Data ]", 0, 61},
      {{key_for_char('C')}, "[ Colourisation Data ]", 1, 82},
      {{key_for_char('m')}, "[ Message Menu Default Data ]", 2, 83},
      {{key_for_char('e')}, "[ Execute Menu Data ]", 3, 84},
      {{key_for_char('b')}, "[ Board Address ]", 4, 85},
      {{key_for_char('O')}, "[ Options ]", 5, 94},
      {{key_for_char('s')}, "Please Confirm - Save Data", 6, 86},
      {{keys::Down, keys::Down, keys::Enter}, "[ Message Menu Default Data ]", 2, 83},
      {{keys::Up, keys::Enter}, "Please Confirm - Save Data", 6, 86},
      {{keys::Enter}, "[ File Path Data ]", 0, 61},
  };
  for (const Case& c : cases) {
    kit::Screen in_dialog, back;
    int help = -1;
    for (kit::Key k : c.choose) term.key(k);
    capture(in_dialog);
    term.key(keys::Esc);  // leaves the dialog (or answers the question with Esc)
    term.action([&] {
      back = term.screen();
      help = session.item_category;
    });
    term.key(keys::Esc);
    orv::configure();
    EXPECT_TRUE(shows(in_dialog, c.shown)) << c.shown;
    EXPECT_EQ(bar_row(back), c.row) << c.shown;
    EXPECT_EQ(help, c.help) << c.shown;
    EXPECT_FALSE(shows(back, c.shown)) << c.shown;
  }
  EXPECT_EQ(orvtest::read_file(*cnf_linux_path()), "RRS=ROUTING.BBS\r\n");  // never saved
}

TEST_F(ConfigureTest, LeavingReloadsTheFileAndDropsUnsavedChanges) {
  const std::string editor = "C:\\TOOLS\\EDIT\\BIGEDIT.EXE -x -y";  // 31 characters
  write_cnf("RRS=ROUTING.BBS\r\nREP=" + editor + "\r\n");
  orvtest::write_file(drive_c / "GT" / "ROUTING.BBS", "");
  orv::read_settings(orv::config_file());
  orv::settings().myNetNode = "1/1";  // not in the file: kept
  std::string in_memory;
  term.key(key_for_char('f'));
  term.key(keys::Esc);
  term.action([&] { in_memory = orv::settings().EditPath; });
  term.key(keys::Esc);
  orv::configure();
  EXPECT_EQ(in_memory, "C:\\TOOLS\\EDIT\\BIGEDIT.EX");  // cut to the field's 24
  EXPECT_EQ(orv::settings().EditPath, editor);          // reloaded from the file
  EXPECT_EQ(orv::settings().Routing, "ROUTING.BBS");
  EXPECT_EQ(orv::settings().myNetNode, "1/1");
  EXPECT_EQ(orv::host_paths().Rpath, "C:\\GT\\ROUTING.BBS");  // paths recomputed
}

TEST_F(ConfigureTest, LeavingAfterAConfirmedChangeAsksWhetherToSave) {
  struct Case {
    const char* name;
    std::vector<kit::Key> answer;  // at "Save the changed settings?"
    const char* on_file;           // the routing line of the file afterwards
    const char* in_memory;         // the routing setting once the menu is left
  } cases[] = {
      {"Y saves as Save Data does",
       {key_for_char('y'), keys::Enter},
       "RRS=NEWROUTE.BBS\r",
       "NEWROUTE.BBS"},
      {"N leaves the file as it is", {key_for_char('n')}, "RRS=ROUTING.BBS\r", "ROUTING.BBS"},
      {"Esc stays in the menu",
       {keys::Esc, keys::Esc, key_for_char('n')},
       "RRS=ROUTING.BBS\r",
       "ROUTING.BBS"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    write_cnf("RRS=ROUTING.BBS\r\n");
    orv::read_settings(orv::config_file());
    kit::Screen asked;
    term.key(key_for_char('f')).text("newroute.bbs").key(keys::CtrlEnter).key(key_for_char('y'));
    term.key(keys::Esc);
    capture(asked);
    for (kit::Key k : c.answer) term.key(k);
    orv::configure();
    EXPECT_TRUE(shows(asked, "Save the changed settings? N"));
    EXPECT_EQ(cnf_lines().front(), c.on_file);
    EXPECT_EQ(orv::settings().Routing, c.in_memory);
    EXPECT_TRUE(term.script_done());
  }
}

// The question follows the settings as they were loaded, not the file as it is when the
// menu is left: a file another program rewrote meanwhile is not a change of the sysop's
// (saving it would overwrite that program's change), and is what leaving loads.
TEST_F(ConfigureTest, LeavingComparesWithTheSettingsLoadedNotTheFileNow) {
  struct Case {
    const char* name;
    const char* typed;  // over the routing field; empty: confirmed as it is
    bool asked;
  } cases[] = {
      {"confirmed unchanged", "", false},
      {"changed in the dialog", "newroute.bbs", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    write_cnf("RRS=ROUTING.BBS\r\n");
    orv::read_settings(orv::config_file());
    kit::Screen left;
    term.key(key_for_char('f')).text(c.typed).key(keys::CtrlEnter).key(key_for_char('y'));
    term.action([&] { write_cnf("RRS=OTHER.BBS\r\n"); });
    term.key(keys::Esc);
    // Unasked, leaving waits for no key: a question would find the script at its end.
    if (c.asked) {
      capture(left);
      term.key(key_for_char('n'));
    }
    orv::configure();
    EXPECT_EQ(shows(left, "Save the changed settings?"), c.asked);
    EXPECT_EQ(cnf_lines().front(), "RRS=OTHER.BBS\r");
    EXPECT_EQ(orv::settings().Routing, "OTHER.BBS");
    EXPECT_TRUE(term.script_done());
  }
}

// What the configuration menu asks beyond its entries carries the Configure topic, also
// on a first run, when no menu entry's category stands behind it.
TEST_F(ConfigureTest, ItsSaveQuestionHasTheConfigureTopicAlsoOnAFirstRun) {
  struct Case {
    const char* name;
    int entry;  // the item category in force when configure() starts
  } cases[] = {
      {"from start-up", 0},
      {"from the General menu", orv::help::GenConfigure},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    write_cnf("RRS=ROUTING.BBS\r\n");
    orv::read_settings(orv::config_file());
    session.item_category = c.entry;
    int at_question = -1;
    term.key(key_for_char('f')).text("newroute.bbs").key(keys::CtrlEnter).key(key_for_char('y'));
    term.key(keys::Esc);
    term.action([&] { at_question = session.category_in_force(); });
    term.key(key_for_char('n'));
    orv::configure();
    EXPECT_EQ(at_question, orv::help::GenConfigure);
    EXPECT_EQ(session.item_category, c.entry);  // given back as it was
    EXPECT_TRUE(session.category_stack.empty());
    EXPECT_TRUE(term.script_done());
  }
}

// The Options dialog shows an empty "Edit DOS Text as UTF-8" as what the editors do now;
// confirmed as shown, the setting still follows the locale, so leaving asks nothing and the
// file keeps its empty line. A value typed over it is a change.
TEST_F(ConfigureTest, OptionsConfirmedAsShownLeaveAnEmptyUtf8SettingAlone) {
  const std::string cnf = "RRS=ROUTING.BBS\r\nODS=0\r\nOUE=\r\n";
  write_cnf(cnf);
  orv::read_settings(orv::config_file());
  term.key(key_for_char('o')).key(keys::CtrlEnter).key(key_for_char('y'));
  term.key(keys::Esc);  // leaves at once: nothing to save
  orv::configure();
  EXPECT_TRUE(term.script_done());
  EXPECT_EQ(orvtest::read_file(drive_c / "GT" / "ORV.CNF"), cnf);
  EXPECT_EQ(orv::settings().EditUtf8, "");

  const char shown = orv::editors_use_utf8() ? 'Y' : 'N';
  const char other = shown == 'Y' ? 'n' : 'y';
  kit::Screen asked;
  term.key(key_for_char('o'));
  for (int field = 0; field < 6; ++field) term.key(keys::Enter);
  term.key(key_for_char(other)).key(keys::CtrlEnter).key(key_for_char('y'));
  term.key(keys::Esc);
  capture(asked);
  term.key(key_for_char('n'));
  orv::configure();
  EXPECT_TRUE(shows(asked, "Save the changed settings? N"));
  EXPECT_TRUE(term.script_done());
}

TEST_F(ConfigureTest, SaveDataAfterOpeningADialogStoresTheCutValues) {
  const std::string editor = "C:\\TOOLS\\EDIT\\BIGEDIT.EXE -x -y";
  write_cnf("RRS=ROUTING.BBS\r\nREP=" + editor + "\r\n");
  orv::read_settings(orv::config_file());
  term.key(key_for_char('f')).key(keys::Esc);
  term.key(key_for_char('s')).key(key_for_char('n'));  // N: nothing written
  term.action([&] { EXPECT_EQ(cnf_lines().size(), 2u); });
  term.key(key_for_char('s')).key(key_for_char('y'));
  kit::Screen saved;
  capture(saved);
  term.key(keys::Enter);  // closes the notice
  term.key(keys::Esc);
  orv::configure();
  EXPECT_TRUE(shows(saved, "Settings saved in C:\\GT\\ORV.CNF"));
  std::vector<std::string> lines = cnf_lines();
  ASSERT_EQ(lines.size(), orv::kKeyRows);
  EXPECT_EQ(lines[0], "RRS=ROUTING.BBS \r");  // padded to the field's 12
  EXPECT_EQ(lines[6], "REP=C:\\TOOLS\\EDIT\\BIGEDIT.EX\r");
  EXPECT_EQ(lines[9], "RMD=\r");  // blanks only: the leading blanks go, nothing is left
  EXPECT_EQ(lines[73], "UXP9=\r");
  EXPECT_EQ(lines[74], "ODZ=\r");
  EXPECT_EQ(lines[75], "OUE=\r");
  EXPECT_EQ(lines[77], "OXH=\r");
  EXPECT_EQ(lines.back(), "OFC=\r");
  EXPECT_EQ(orv::settings().EditPath, "C:\\TOOLS\\EDIT\\BIGEDIT.EX");  // reloaded: what was saved
}

TEST_F(ConfigureTest, FirstRunWithoutSettingsFileKeepsTheMenuUntilSaved) {
  ASSERT_FALSE(cnf_linux_path() && std::filesystem::exists(*cnf_linux_path()));
  kit::Screen first, again;
  capture(first);
  term.key(keys::Down).key(keys::Esc);  // leaving without a file: the menu comes back
  capture(again);
  term.key(keys::Esc);
  kit::Screen third;
  capture(third);
  term.key(key_for_char('s')).key(key_for_char('y')).key(keys::Enter);
  term.key(keys::Esc);  // now there is a file: start-up goes on
  orv::get_config();
  // While there is no file, a line under the menu says what to do.
  EXPECT_TRUE(shows(first, "fill in the dialogs, then choose Save Data"));
  EXPECT_EQ(first.row_text(kMenuTop, kEntryCol, kEntryCol + 9), "File Paths");
  EXPECT_EQ(again.row_text(kMenuTop, kEntryCol, kEntryCol + 9), "File Paths");
  EXPECT_EQ(bar_row(again), 0);  // shown anew, on "File Paths"
  EXPECT_EQ(bar_row(third), 0);
  EXPECT_EQ(cnf_lines().size(), orv::kKeyRows);
  EXPECT_TRUE(term.script_done());
  session.refresh();
  EXPECT_FALSE(term.contains("File Paths"));
  EXPECT_FALSE(term.contains("fill in the dialogs"));
}

// A settings file that is there but cannot be read is no first run: the line under the
// menu names it with the reason, for as long as it cannot be read.
TEST_F(ConfigureTest, ASettingsFileThatCannotBeReadIsNamedWithItsReason) {
  const std::filesystem::path cnf = drive_c / "GT" / "ORV.CNF";
  struct Case {
    const char* name;
    void (*make)(const std::filesystem::path&);
    std::vector<std::string> lines;  // the hint window's text rows
  } cases[] = {
      {"a directory",
       [](const std::filesystem::path& p) { std::filesystem::create_directory(p); },
       {" ORV.CNF cannot be read: Is a directory"}},
      {"a named pipe",
       [](const std::filesystem::path& p) { ASSERT_EQ(::mkfifo(p.c_str(), 0644), 0); },
       {" ORV.CNF cannot be read: not a regular file (a named pipe, a", " device or a socket)"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::filesystem::remove_all(cnf);
    c.make(cnf);
    kit::Screen first, again;
    capture(first);
    term.key(keys::Esc);  // still unreadable: the menu comes back, and the line
    capture(again);
    term.action([&] {
      std::filesystem::remove_all(cnf);
      orvtest::write_file(cnf, "RRS=ROUTING.BBS\r\n");
    });
    term.key(keys::Esc);
    orv::configure();
    for (const kit::Screen* s : {&first, &again}) {
      std::vector<std::string> rows;
      for (size_t i = 0; i < c.lines.size(); ++i) {
        std::string row = s->row_text(14 + static_cast<int>(i), 15, 76);
        rows.push_back(row.substr(0, row.find_last_not_of(' ') + 1));
      }
      EXPECT_EQ(rows, c.lines);
      // The window holds just those rows: its bottom border follows them.
      EXPECT_EQ(s->get(14 + static_cast<int>(c.lines.size()), 14).ch, 0xC0);
      EXPECT_FALSE(shows(*s, "No ORV.CNF yet"));
    }
    EXPECT_EQ(orv::settings().Routing, "ROUTING.BBS");  // read once it could be
    EXPECT_TRUE(term.script_done());
  }
}

TEST_F(ConfigureTest, SampleDirectoryNames) {
  struct Case {
    char style;
    std::optional<std::string> sample;
  } cases[] = {
      {'0', "C:\\ECHO\\Exxxxx "},  {'1', "C:\\ECHO\\Exx-xxx"}, {'2', "C:\\ECHO\\Exx_xxx"},
      {'3', "C:\\ECHO\\Exx\\xxx"}, {'4', std::nullopt},        {' ', std::nullopt},
      {'\0', std::nullopt},
  };
  for (const Case& c : cases)
    EXPECT_EQ(orv::dir_style_sample("C:\\ECHO", c.style), c.sample) << c.style;
}

}  // namespace
