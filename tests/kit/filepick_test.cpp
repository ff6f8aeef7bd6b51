// The file picker on the memory terminal over a small drive tree (ORVDRIVES C and D):
// listing order and look, wildcards, moving through directories and drives, keys, mouse.
#include "kit/filepick.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "dos/path.h"
#include "kit/input.h"
#include "kit/session.h"
#include "term/memory.h"

namespace {

namespace fs = std::filesystem;
namespace keys = kit::keys;

// The cast keeps a character above 0x7F from reaching key_for_char as a negative number.
kit::Key ch(char c) { return kit::key_for_char(static_cast<uint8_t>(c)); }

// Each test runs the picker over real directories made for it alone. Keys and actions are queued
// on the terminal first, and pick_file then consumes them, so a script has to end the picker by a
// choice or by Esc. The clock, terminal and session are declared in the order in which they depend
// on each other.
class FilePickTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // mkdtemp writes the final name into its argument, so this has to be a writable array and not
    // a pointer to a literal.
    char tmpl[] = "/tmp/orv_filepick_XXXXXX";
    ASSERT_NE(::mkdtemp(tmpl), nullptr);
    root = tmpl;
    for (const char* d : {"c/gt/sub", "d"}) fs::create_directories(root / d);
    // Upper and lower case are mixed on disk because the picker is expected to show and return
    // upper-case names; the long name and the hidden one are there to be left out.
    for (const char* f : {"c/gt/gtbye.bbs", "c/gt/GTBYE.CBS", "c/gt/welcome.bbs", "c/README.TXT",
                          "c/a_long_file_name.text", "c/.hidden", "d/x.bbs"})
      std::ofstream(root / f) << "x\r\n";
    const std::string drives = "C=" + (root / "c").string() + ";D=" + (root / "d").string();
    ::setenv("ORVDRIVES", drives.c_str(), 1);
    dos::init_drives(::getenv("ORVDRIVES"), (root / "c").string());
  }
  void TearDown() override {
    ::unsetenv("ORVDRIVES");
    // The drive setup is not held by the fixture, so it is replaced before the directories it
    // names are removed.
    dos::init_drives("", "/");
    fs::remove_all(root);
  }
  // Only queues the copy: the screen is taken when the script reaches this action, while the
  // picker is still open. It therefore has to be queued before the key that closes the picker,
  // whose window is gone once pick_file returns.
  void snapshot() {
    term.action([this] { shown = session.screen(); });
  }

  fs::path root;
  kit::FakeClock clock;
  term::MemoryTerminal term{&clock};
  kit::Session session{term, clock};
  kit::Screen shown;
  kit::FilePickWindow place;  // rows 4 to 18, columns 10 to 64, double line, 0x7E/0x7F/0x1F
};

TEST_F(FilePickTest, ListingOrderLookAndEsc) {
  snapshot();
  term.key(keys::Esc);
  EXPECT_EQ(kit::pick_file("C:*.*", place), std::nullopt);
  EXPECT_EQ(session.error(), kit::Error::Esc);
  EXPECT_TRUE(session.windows().empty());
  // Interior from row 5, column 11; 53 columns. Entries of width 10 in four columns at
  // interior columns 3, 15, 27, 39: directories, files, then drives. No "..\" at the root;
  // names that are not 8.3 and hidden names are left out.
  const int cols[] = {3, 15, 27, 39};
  const char* expected[] = {"GT\\       ", "README.TXT", "[C:]      ", "[D:]      "};
  // Entry 0 covers screen columns 14 to 23, ten cells with its padding. The bar starts on it,
  // hence 0x1F there and 0x7F on the others.
  for (int k = 0; k < 4; ++k) {
    EXPECT_EQ(shown.row_text(5, 11 + cols[k], 20 + cols[k]), expected[k]);
    EXPECT_EQ(shown.get(5, 11 + cols[k]).attr, k == 0 ? 0x1F : 0x7F);
  }
  EXPECT_EQ(shown.row_text(6, 11, 63), std::string(53, ' '));
  EXPECT_EQ(shown.row_text(4, 12, 19), " C:\\*.* ");
  EXPECT_EQ(shown.get(4, 12).attr, 0x7E);
  EXPECT_EQ(shown.row_text(18, 50, 61), " [Esc]=Quit ");
  EXPECT_EQ(shown.get(4, 10).ch, 0xC9);  // double-line corner
}

TEST_F(FilePickTest, KeysChooseAFile) {
  struct Case {
    const char* name;
    const char* cwd;  // current directory of C, set first ("" for the root)
    const char* mask;
    std::vector<kit::Key> keys;
    std::optional<std::string> path;
  };
  // Entries run directories, files, drives, with "..\" first below the root. In the first case
  // Enter opens GT, whose list starts "..\", "SUB\", "GTBYE.BBS", so two steps right reach the
  // file. In the letters case `g` finds GTBYE.BBS and `G` moves on to GTBYE.CBS, as case does not
  // matter.
  const Case cases[] = {
      {"into a directory, then a file",
       "",
       "C:*.*",
       {keys::Enter, keys::Right, keys::Right, keys::Enter},
       "C:\\GT\\GTBYE.BBS"},
      {"the wildcard filters files, not directories",
       "",
       "C:\\GT\\*.CBS",
       {keys::Right, keys::Right, keys::Enter},
       "C:\\GT\\GTBYE.CBS"},
      {"the current directory of the drive",
       "GT",
       "C:*.bbs",
       {ch('w'), keys::Enter},
       "C:\\GT\\WELCOME.BBS"},
      {"letters cycle through the entries",
       "",
       "C:\\GT\\*.*",
       {ch('g'), ch('G'), keys::Enter},
       "C:\\GT\\GTBYE.CBS"},
      {"up through ..", "", "C:\\GT\\*.*", {keys::Enter, ch('r'), keys::Enter}, "C:\\README.TXT"},
      {"Backspace goes up",
       "",
       "C:\\GT\\SUB\\*.*",
       {keys::Backspace, ch('w'), keys::Enter},
       "C:\\GT\\WELCOME.BBS"},
      {"another drive", "", "C:*.*", {keys::End, keys::Enter, keys::Enter}, "D:\\X.BBS"},
      {"an absent drive still offers the drives",
       "",
       "B:*.*",
       {keys::Enter, ch('r'), keys::Enter},
       "C:\\README.TXT"},
      {"Enter on a directory does not end the picker",
       "",
       "C:*.*",
       {keys::Enter, keys::Esc},
       std::nullopt},
      {"Down past the last row and Up above the first do nothing",
       "",
       "C:*.*",
       {keys::Up, keys::Down, keys::Right, keys::Enter},
       "C:\\README.TXT"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The current directory of C carries over from one row to the next, so every row sets it, even
    // those that want the root.
    ASSERT_TRUE(dos::change_dir(std::string("C:\\") + c.cwd));
    for (kit::Key k : c.keys) term.key(k);
    EXPECT_EQ(kit::pick_file(c.mask, place), c.path);
    // A key left over would be read by the picker of the next row.
    EXPECT_TRUE(term.script_done());
    EXPECT_TRUE(session.windows().empty());
    // A successful pick must also report None when an earlier row left Esc behind.
    EXPECT_EQ(session.error(), c.path ? kit::Error::None : kit::Error::Esc);
  }
}

TEST_F(FilePickTest, PagesOfALongDirectory) {
  // 100 files: with "..\" and two drives, 103 entries of width 7 in 5 columns of 13 rows.
  fs::create_directories(root / "c/many");
  for (int i = 0; i < 100; ++i) {
    char name[16];
    std::snprintf(name, sizeof name, "f%02d.bbs", i);
    std::ofstream(root / "c/many" / name) << "x";
  }
  struct Case {
    const char* name;
    std::vector<kit::Key> keys;
    const char* chosen;
    const char* top_left;  // the first entry on the page
  };
  // A page holds 5 * 13 = 65 entries. "..\" is entry 0 and F00 entry 1, so PgDn takes the bar from
  // entry 0 to entry 65, F64. That is the row just below the page, so the list scrolls by one row
  // of five and entry 5, F04, becomes the top left. From the last entry, `f` wraps round to F00.
  const Case cases[] = {
      {"PgDn moves the bar a page, the page by rows", {keys::PgDn}, "F64.BBS", "F04.BBS"},
      {"End then Home", {keys::End, keys::Home}, "..\\", "..\\"},
      {"PgUp back to the top", {keys::PgDn, keys::PgUp}, "..\\", "..\\"},
      {"a letter far down", {keys::End, ch('f')}, "F00.BBS", "..\\"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    for (kit::Key k : c.keys) term.key(k);
    snapshot();
    term.key(keys::Esc);
    EXPECT_EQ(kit::pick_file("C:\\MANY\\*.*", place), std::nullopt);
    auto bar = shown.row_text(5, 11, 63);
    std::string top = bar.substr(3, std::string(c.top_left).size());
    EXPECT_EQ(top, c.top_left);
    bool found = false;
    // Looks for the first cell of the bar: one in the bar's attribute whose left neighbour is not.
    // For column 11 that neighbour is the window border.
    for (int row = 5; row <= 17; ++row)
      for (int col = 11; col <= 63; ++col)
        if (shown.get(row, col).attr == 0x1F && shown.get(row, col - 1).attr != 0x1F) {
          EXPECT_EQ(shown.row_text(row, col, col + 6).substr(0, std::string(c.chosen).size()),
                    c.chosen);
          found = true;
        }
    EXPECT_TRUE(found);
  }
  // The same PgDn with Enter shows that the entry under the bar is the one returned.
  term.keys({keys::PgDn, keys::Enter});
  EXPECT_EQ(kit::pick_file("C:\\MANY\\*.*", place), "C:\\MANY\\F64.BBS");
}

TEST_F(FilePickTest, LinuxPathMask) {
  const std::string dir = (root / "c" / "gt").string();
  term.keys({ch('g'), keys::Enter});
  // A mask given as a Linux path gets a Linux path back, with the file name in upper case although
  // the file on disk is gtbye.bbs.
  EXPECT_EQ(kit::pick_file(dir + "/*.bbs", place), dir + "/GTBYE.BBS");
}

TEST_F(FilePickTest, MouseClickChoosesRightClickLeaves) {
  // When the picker first waits: clicks where labels are on the screen (plus a column
  // offset), then, unless a click ended it, a snapshot and Esc.
  struct Click {
    std::string label;
    int dcol = 0;
    bool right = false;
  };
  auto clicks = [&](std::vector<Click> list, bool then_esc) {
    // The list is captured by value because the action runs inside pick_file, after `clicks` has
    // returned and its parameter is gone.
    term.action([this, list, then_esc] {
      for (const Click& c : list) {
        auto at = term.find(c.label);
        ASSERT_TRUE(at.has_value()) << c.label;
        const int row = at->first, col = at->second + c.dcol;
        // A click is two events on the same cell: for the left button the four flags are 1,0,0,0
        // and then 0,0,1,0.
        term.mouse({row, col, !c.right, c.right, false, false});
        term.mouse({row, col, false, false, !c.right, c.right});
      }
      if (!then_esc) return;
      snapshot();
      term.key(keys::Esc);
    });
  };
  // This click ends the picker, so no Esc is queued; it would stay in the script for the next
  // call.
  clicks({{"GTBYE.BBS"}}, false);
  EXPECT_EQ(kit::pick_file("C:\\GT\\*.*", place), "C:\\GT\\GTBYE.BBS");
  clicks({{"GTBYE.BBS", 0, true}}, false);
  EXPECT_EQ(kit::pick_file("C:\\GT\\*.*", place), std::nullopt);
  EXPECT_EQ(session.error(), kit::Error::Esc);
  // A click on the gap after an entry does nothing; a click on a directory enters it.
  clicks({{"[C:]", 12}, {"SUB\\"}}, true);
  EXPECT_EQ(kit::pick_file("C:\\GT\\*.*", place), std::nullopt);
  EXPECT_EQ(shown.row_text(4, 12, 26), " C:\\GT\\SUB\\*.* ");
  // The gap click alone, so that the unchanged title cannot be the result of another click.
  clicks({{"[C:]", 12}}, true);
  EXPECT_EQ(kit::pick_file("C:\\GT\\*.*", place), std::nullopt);
  EXPECT_EQ(shown.row_text(4, 12, 22), " C:\\GT\\*.* ");
}

}  // namespace
