// The screen-file chooser on the memory terminal: each list index, the variants, the "M"
// names with one and with all message areas, Esc in each window going back where it should,
// the drive list, the path form with its Y-default question, and the windows' places.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "dispfile/get_select.h"
#include "kit/keys.h"
#include "main/orv_fixture.h"
#include "main/paths.h"

namespace {

namespace keys = kit::keys;
using ::testing::ElementsAre;

using orvtest::ch;

// The chooser's lists as the Screens and the Bulletins commands give them.
const std::vector<std::string> kScreens = {
    "FILE PICKER", "ENTER PATH", "bulletX",  "MbulletX", "gtbmenu",  "gtbye",  "gtbyeX",
    "gtddir",      "gtdir",      "gtdoors",  "gthelp",   "gtmdir",   "gtmenu", "gtnewusr",
    "gtqmenu",     "gtsysid",    "gtwelcom", "pquestX",  "protocol", "questX"};
// The scripts choose by position, so the order matters: MbulletX is entry 3 in kScreens but entry
// 4 here.
const std::vector<std::string> kBulletins = {"FILE PICKER", "ENTER PATH", "X",        "bulletX",
                                             "MbulletX",    "gtbullet",   "gtwelcom", "gtsysid"};

// The path of the file chosen, nullopt when none was.
std::optional<std::string> path_of(const std::optional<orv::FileChoice>& c) {
  return c ? std::optional<std::string>(c->path) : std::nullopt;
}

// The members are public because the scripts in the cases reach them through a GetSelect&, which a
// test class derived from this one could not do if they were protected.
class GetSelect : public orvtest::OrvTest {
 public:
  void SetUp() override {
    OrvTest::SetUp();
    drive_d = scratch.path() / "d";
    for (const char* dir : {"MSG/NET", "MSG/ONE", "MSG/TWO"})
      std::filesystem::create_directories(drive_d / dir);
    // D is the highest drive mapped, and the drive list in WindowsInTheirPlaces ends with it.
    dos::init_drives("C=" + drive_c.string() + ";D=" + drive_d.string(), drive_c.string());
    orv::host_paths().GTPath = "C:\\GT";
    orv::host_paths().CbsBbs = "C:\\BB";
    orv::host_paths().DDbase = "C:\\DD";
    // The order of these lines is the order of the areas in the choice and in the result. The "~"
    // before the first directory is a mark and not part of the path: the tests expect plain
    // D:\MSG\NET.
    orvtest::write_file(drive_c / "GT" / "GTMDIR.BBS",
                        "10 ~D:\\MSG\\NET Netmail\r\n10 D:\\MSG\\ONE Local chat\r\n"
                        "10 D:\\MSG\\TWO Second area\r\n");
    std::filesystem::create_directories(drive_c / "BB");
    std::filesystem::create_directories(drive_c / "DD");
  }
  // Moves the bar of the four-column list from the first entry to entry i.
  void to_entry(int i) {
    // Entry 19 takes four times Down and three times Right, entry 16 only four times Down. This
    // holds only while the bar is on the first entry, so a script that uses it again after a
    // return to the list also relies on the list opening there anew.
    for (int r = 0; r < i / 4; ++r) term.key(keys::Down);
    for (int c = 0; c < i % 4; ++c) term.key(keys::Right);
  }
  void capture() {
    term.action([this] { seen = term.screen(); });
  }
  std::filesystem::path drive_d;
  kit::Screen seen;
};

// One run of the chooser. The script only queues keys and the call to get_select then uses them
// up, so it must queue enough to bring the chooser to its end.
struct Case {
  const char* what;
  std::function<void(GetSelect&, term::MemoryTerminal&)> script;
  std::optional<std::string> path;
  // The area directories that the choice must carry; empty for a name that belongs to no message
  // area.
  std::vector<std::string> dirs;
  bool bulletins = false;
  std::string ext = "cbs";
  bool all_areas = false;
};

TEST_F(GetSelect, EachEntryGivesItsPath) {
  // The file is on disk in upper case but the path expected is spelled as in the list, so the
  // search ignores case and the result keeps the list's own spelling.
  orvtest::write_file(drive_c / "GT" / "GTWELCOM.CBS", "w");
  orvtest::write_file(drive_c / "HELLO.BBS", "h");
  const Case cases[] = {
      {"a name found in GTPath",
       [](GetSelect& t, term::MemoryTerminal& m) {
         t.to_entry(16);
         m.key(keys::Enter);
       },
       "C:\\GT\\gtwelcom.cbs",
       {}},
      {"a name in neither directory lies in CbsBbs",
       [](GetSelect& t, term::MemoryTerminal& m) {
         // No file of this name exists in either directory. The path is still given, under CbsBbs,
         // and a name without an X asks no question.
         t.to_entry(4);
         m.key(keys::Enter);
       },
       "C:\\BB\\gtbmenu.cbs",
       {}},
      {"questX with the variant 3",
       [](GetSelect& t, term::MemoryTerminal& m) {
         t.to_entry(19);
         // The variant takes the place of the X: questX with 3 and the extension bbs gives
         // quest3.bbs. The "y" answers the question that follows the form.
         m.key(keys::Enter).text("3").key(keys::Enter).key(ch('y'));
       },
       "C:\\BB\\quest3.bbs",
       {},
       false,
       "bbs"},
      {"gtbyeX with the variant 12, blanks around it",
       [](GetSelect& t, term::MemoryTerminal& m) {
         t.to_entry(6);
         // The blank typed after 12 must not end up in the file name.
         m.key(keys::Enter).text("12 ").key(keys::Enter).key(ch('y'));
       },
       "C:\\BB\\gtbye12.cbs",
       {}},
      {"an empty variant drops the X",
       [](GetSelect& t, term::MemoryTerminal& m) {
         t.to_entry(17);
         // The first Enter chooses the entry, the second leaves the variant empty.
         m.key(keys::Enter).key(keys::Enter).key(ch('y'));
       },
       "C:\\BB\\pquest.cbs",
       {}},
      {"N at the variant question shows the form again with the variant",
       [](GetSelect& t, term::MemoryTerminal& m) {
         t.to_entry(19);
         m.key(keys::Enter).text("4").key(keys::Enter).key(ch('n'));
         // The form comes back holding "4". End puts the cursor behind it, so the 5 is added and
         // the variant becomes 45.
         m.key(keys::End).text("5").key(keys::Enter).key(ch('y'));
       },
       "C:\\BB\\quest45.cbs",
       {}},
      {"MbulletX in one message area",
       [](GetSelect& t, term::MemoryTerminal& m) {
         t.to_entry(3);
         // Down passes Netmail, the first area. The file then lies in the directory of the area
         // chosen, not in CbsBbs.
         m.key(keys::Enter).key(keys::Down).key(keys::Enter);  // Local chat
         m.text("5").key(keys::Enter).key(ch('y'));
       },
       "D:\\MSG\\ONE\\Mbullet5.cbs",
       {"D:\\MSG\\ONE"}},
      {"an M name given up at its variant leaves no areas to the name chosen next",
       [](GetSelect& t, term::MemoryTerminal& m) {
         t.to_entry(3);
         // Netmail is already chosen when the variant is given up, so its directory has to be
         // dropped again. If it stayed, gtwelcom would come back with an area it has nothing to do
         // with.
         m.key(keys::Enter).key(keys::Enter).key(keys::Esc);  // Netmail, then Esc
         t.to_entry(16);
         m.key(keys::Enter);
       },
       "C:\\GT\\gtwelcom.cbs",
       {}},
      {"MbulletX in all message areas",
       [](GetSelect& t, term::MemoryTerminal& m) {
         t.to_entry(4);
         // The path is built on the first area only, while the list of directories holds all three
         // in the order of GTMDIR.BBS.
         m.key(keys::Enter).key(keys::Enter);  // ALL MESSAGE AREAS
         m.text("1").key(keys::Enter).key(ch('y'));
       },
       "D:\\MSG\\NET\\Mbullet1.bbs",
       {"D:\\MSG\\NET", "D:\\MSG\\ONE", "D:\\MSG\\TWO"},
       true,
       "bbs",
       true},
      {"X alone lies under DDbase with the extension cbs",
       [](GetSelect& t, term::MemoryTerminal& m) {
         t.to_entry(2);
         // Here the whole name is the variant, so only "7" and the extension are left.
         m.key(keys::Enter).text("7").key(keys::Enter).key(ch('y'));
       },
       "C:\\DD\\7.cbs",
       {},
       true},
      {"X alone lies under DDbase without the extension bbs",
       [](GetSelect& t, term::MemoryTerminal& m) {
         t.to_entry(2);
         // The same keys as in the case before; only the extension differs, and with bbs the name
         // stays bare.
         m.key(keys::Enter).text("7").key(keys::Enter).key(ch('y'));
       },
       "C:\\DD\\7",
       {},
       true,
       "bbs"},
      {"gtbullet from the bulletin list",
       [](GetSelect& t, term::MemoryTerminal& m) {
         t.to_entry(5);
         m.key(keys::Enter);
       },
       "C:\\BB\\gtbullet.bbs",
       {},
       true,
       "bbs"},
      {"a typed path, upper case, Enter at the question for Y",
       [](GetSelect& t, term::MemoryTerminal& m) {
         t.to_entry(1);
         // The second Enter answers the question without a letter, which works only because Y is
         // its default.
         m.key(keys::Enter).text("c:\\gt\\mine.cbs").key(keys::Enter).key(keys::Enter);
       },
       "C:\\GT\\MINE.CBS",
       {}},
      {"N at the path question keeps the path typed",
       [](GetSelect& t, term::MemoryTerminal& m) {
         t.to_entry(1);
         m.key(keys::Enter).text("c:\\a").key(keys::Enter).key(ch('n'));
         m.key(keys::End).text("b").key(keys::Enter).key(ch('y'));
       },
       "C:\\AB",
       {}},
      {"a file picked on drive C",
       [](GetSelect& t, term::MemoryTerminal& m) {
         t.to_entry(0);
         // The list starts at A:, so two steps down reach C:.
         m.key(keys::Enter).keys({keys::Down, keys::Down, keys::Enter});  // C:
         // The letter brings the bar to HELLO.BBS, the file written at the root of the drive
         // above.
         m.key(ch('H')).key(keys::Enter);
       },
       "C:\\HELLO.BBS",
       {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    c.script(*this, term);
    const std::optional<orv::FileChoice> got =
        orv::get_select(c.bulletins ? kBulletins : kScreens, c.ext, c.all_areas);
    EXPECT_EQ(path_of(got), c.path);
    EXPECT_EQ(got ? got->areas : std::vector<std::string>{}, c.dirs);
    // Keys left over mean that the chooser ended sooner than the script expected, even if the path
    // is right.
    EXPECT_TRUE(term.script_done());
    EXPECT_EQ(session.category_in_force(), 0) << "help category put back";
  }
}

TEST_F(GetSelect, EscGoesBackWhereItShould) {
  // Each case ends without a file, so the path alone cannot tell going back from giving up. The
  // number of Esc keys does: two where the first only returns to the list, one where the chooser
  // ends at once.
  const Case cases[] = {
      {"Esc in the list gives up",
       [](GetSelect&, term::MemoryTerminal& m) { m.key(keys::Esc); },
       std::nullopt,
       {}},
      {"Esc in the variant form goes back to the list",
       [](GetSelect& t, term::MemoryTerminal& m) {
         t.to_entry(19);
         // The first Esc closes the form, the one on the next line leaves the list.
         m.key(keys::Enter).text("3").key(keys::Esc);
         m.key(keys::Esc);
       },
       std::nullopt,
       {}},
      {"Esc in the variant form of an M name forgets its areas",
       [](GetSelect& t, term::MemoryTerminal& m) {
         t.to_entry(3);
         m.key(keys::Enter).key(keys::Enter).key(keys::Esc);  // Netmail, then Esc
         m.key(keys::Esc);
       },
       std::nullopt,
       {}},
      {"Esc in the message-area choice gives up",
       [](GetSelect& t, term::MemoryTerminal& m) {
         t.to_entry(3);
         // One Esc is enough here, unlike in the variant form that follows this window.
         m.key(keys::Enter).key(keys::Esc);
       },
       std::nullopt,
       {}},
      {"Esc in the path form goes back to the list",
       [](GetSelect& t, term::MemoryTerminal& m) {
         t.to_entry(1);
         m.key(keys::Enter).text("x").key(keys::Esc).key(keys::Esc);
       },
       std::nullopt,
       {}},
      {"Esc after N at the path question goes back to the list",
       [](GetSelect& t, term::MemoryTerminal& m) {
         t.to_entry(1);
         // The "n" brings the path form back, the next Esc closes it and the last one leaves the
         // list.
         m.key(keys::Enter).text("x").key(keys::Enter).key(ch('n')).key(keys::Esc);
         m.key(keys::Esc);
       },
       std::nullopt,
       {}},
      {"Esc in the drive list gives up",
       [](GetSelect&, term::MemoryTerminal& m) { m.key(keys::Enter).key(keys::Esc); },
       std::nullopt,
       {}},
      {"Esc in the file picker goes back to the list",
       [](GetSelect& t, term::MemoryTerminal& m) {
         t.to_entry(0);
         // Esc here returns to the list, although Esc in the drive list one window earlier gives
         // up altogether.
         m.key(keys::Enter).keys({keys::Down, keys::Down, keys::Enter, keys::Esc});
         m.key(keys::Esc);
       },
       std::nullopt,
       {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    c.script(*this, term);
    EXPECT_EQ(path_of(orv::get_select(kScreens, "cbs")), c.path);
    EXPECT_TRUE(term.script_done());
    EXPECT_EQ(session.category_in_force(), 0);
  }
}

TEST_F(GetSelect, VariantAloneWithoutADdDirectoryIsRefused) {
  // X alone is the one kind of name that needs this directory. The chooser must say so and go on,
  // and gtbullet, chosen afterwards, does without it.
  orv::host_paths().DDbase = "";
  bool told = false;
  to_entry(2);
  term.key(keys::Enter).action([&] { told = term.contains("GT.CNF has no DD entry"); });
  term.key(keys::Enter);  // the error box, then the list again
  to_entry(5);
  term.key(keys::Enter);
  EXPECT_EQ(path_of(orv::get_select(kBulletins, "bbs")), "C:\\BB\\gtbullet.bbs");
  EXPECT_TRUE(told);
  EXPECT_TRUE(term.script_done());
}

TEST_F(GetSelect, WindowsInTheirPlaces) {
  std::vector<int> categories;
  auto help = [&] { categories.push_back(session.category_in_force()); };
  kit::Screen list, drives, path_form, question, variant_form;
  term.action([&] { list = term.screen(); }).action(help);
  term.key(keys::Enter).action([&] { drives = term.screen(); });
  term.key(keys::Enter);  // A: is not mapped: the error box, then the drives again
  // The truth value goes in as a number, so the second entry of categories is 1 when the message
  // was on the screen. Only the first entry, 58, is a help category.
  term.action([&] { categories.push_back(term.contains("Drive A: is not available")); });
  // Space closes the error box, and Esc in the drive list then ends the whole chooser.
  term.key(keys::Space).key(keys::Esc);
  EXPECT_EQ(orv::get_select(kScreens, "cbs"), std::nullopt);

  // The list: rows 5-11, columns 11-69, double line in 0x7E, the bar in 0x1F.
  EXPECT_EQ(list.get(5, 11).ch, 0xC9);
  EXPECT_EQ(list.get(11, 69).ch, 0xBC);
  EXPECT_EQ(list.get(5, 11).attr, 0x7E);
  EXPECT_THAT(list.row_text(6, 12, 68), ::testing::HasSubstr("FILE PICKER"));
  // Four names to a row put entry 16 at the start of the fifth row, 6 + 16 / 4 = 10.
  EXPECT_THAT(list.row_text(10, 12, 68), ::testing::HasSubstr("gtwelcom"));
  // The drives: A: to D: (D is the highest mapped) in rows 5-14, columns 11-14.
  EXPECT_EQ(drives.get(5, 11).ch, 0xC9);
  EXPECT_EQ(drives.get(14, 14).ch, 0xBC);
  EXPECT_EQ(drives.row_text(6, 12, 13), "A:");
  EXPECT_EQ(drives.row_text(9, 12, 13), "D:");
  // The frame keeps its height down to row 14, and the rows below the last drive stay blank.
  EXPECT_EQ(drives.row_text(10, 12, 13), "  ");
  EXPECT_THAT(categories, ElementsAre(58, 1));

  // One step right of the first entry is ENTER PATH.
  term.key(keys::Right).key(keys::Enter).action([&] { path_form = term.screen(); });
  term.text("c:\\x").key(keys::Enter).action([&] { question = term.screen(); });
  // After the "n" the path form is open again, so Esc is needed to reach the list before the bar
  // can be moved.
  term.key(ch('n')).key(keys::Esc);
  to_entry(19);
  term.key(keys::Enter).action([&] { variant_form = term.screen(); }).key(keys::Esc);
  term.key(keys::Esc);
  EXPECT_EQ(orv::get_select(kScreens, "cbs"), std::nullopt);
  // The path form: rows 5-8, columns 8-51, its title and " [Esc]=Quit " 30 columns in.
  EXPECT_EQ(path_form.get(5, 8).ch, 0xC9);
  EXPECT_EQ(path_form.get(8, 51).ch, 0xBC);
  EXPECT_EQ(path_form.row_text(5, 9, 27), "[ Enter File Path ]");
  // Column 38 is the window's left edge at 8 plus 30.
  EXPECT_EQ(path_form.row_text(8, 38, 49), " [Esc]=Quit ");
  EXPECT_EQ(path_form.row_text(6, 10, 19), "File Path:");
  EXPECT_EQ(path_form.get(6, 10).attr, 0x1E);
  EXPECT_EQ(path_form.get(7, 11).attr, 0x7F);  // the field being edited
  // The question: rows 9-13, columns 44-77, Y shown as the default.
  EXPECT_EQ(question.get(9, 44).ch, 0xDA);
  // The question has a single-line frame, unlike the double line of the other windows here.
  EXPECT_EQ(question.get(13, 77).ch, 0xD9);
  // The text fills columns 45 to 75 exactly, which puts the Y in column 75, where the next check
  // looks for its colour.
  EXPECT_EQ(question.row_text(11, 45, 75), " Is this information correct? Y");
  EXPECT_EQ(question.get(11, 75).attr, 0x3E);
  // The form stays visible under the question, so the path can still be read while answering.
  EXPECT_EQ(question.row_text(7, 10, 13), "C:\\X");  // typed in upper case
  // The variant form.
  EXPECT_EQ(variant_form.row_text(5, 9, 22), "[ Enter Data ]");
  EXPECT_EQ(variant_form.row_text(6, 10, 49), "You have requested a variable file name:");
  EXPECT_EQ(variant_form.row_text(7, 10, 41), "Enter the file variant required:");
  // Each cell gives two hex digits, so three cells of 7F show the edit field beginning right after
  // the prompt.
  EXPECT_EQ(orvtest::attr_hex(variant_form, 7, 43, 45), "7F7F7F");
}

}  // namespace
