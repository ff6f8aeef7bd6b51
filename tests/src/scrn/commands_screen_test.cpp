// The Screens commands on the memory terminal: Delete asks for the colour file, then its
// plain twin; a missing one gets its notice; a path without ".cbs" has no twin; a path
// outside the drive map is refused; Edit and ANSI Edit with the Create question; View of a
// colour screen keeps its colours.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "kit/keys.h"
#include "main/orv_fixture.h"
#include "main/paths.h"
#include "main/settings.h"
#include "scrn/scrn_commands.h"

namespace {

namespace fs = std::filesystem;
namespace keys = kit::keys;
using ::testing::ElementsAre;

using orvtest::ch;

class ScrnCommands : public orvtest::OrvTest {
 protected:
  void SetUp() override {
    OrvTest::SetUp();
    for (const char* d : {"GT", "BB", "DD"}) fs::create_directories(drive_c / d);
    orv::host_paths().GTPath = "C:\\GT";
    orv::host_paths().CbsBbs = "C:\\BB";
    orv::host_paths().DDbase = "C:\\DD";
    orvtest::write_script(drive_c / "BIN" / "edit",
                          "for last; do :; done\necho \"$@\" >> '" + log.string() + "'\n");
    orv::settings().EditPath = "C:\\BIN\\EDIT";
    orv::settings().AnsiiEdit = "C:\\BIN\\EDIT -ansi";
    orv::settings().EditUtf8 = "N";  // the editor is given the files themselves
  }
  // gtwelcom, the 17th entry of the four-column screen list.
  void gtwelcom() { term.keys({keys::Down, keys::Down, keys::Down, keys::Down, keys::Enter}); }
  void typed_path(const std::string& p) {
    term.keys({keys::Right, keys::Enter}).text(p).key(keys::Enter).key(keys::Enter);
  }
  void expect_seen(const std::string& s) {
    term.action([this, s] { shown.push_back(term.contains(s) ? s : "(missing) " + s); });
  }
  fs::path log = scratch.path() / "edits.txt";
  std::vector<std::string> shown;
};

TEST_F(ScrnCommands, DeleteAsksForTheColourFileThenItsTwin) {
  orvtest::write_file(drive_c / "GT" / "GTWELCOM.CBS", "c");
  orvtest::write_file(drive_c / "GT" / "GTWELCOM.BBS", "p");
  gtwelcom();
  expect_seen("Delete <C:\\GT\\gtwelcom.cbs>? N");
  term.key(ch('y'));
  expect_seen("Delete <C:\\GT\\gtwelcom.bbs>? N");
  term.key(ch('n'));
  orv::del_scr();
  EXPECT_FALSE(fs::exists(drive_c / "GT" / "GTWELCOM.CBS"));
  EXPECT_TRUE(fs::exists(drive_c / "GT" / "GTWELCOM.BBS"));
  // Now the colour file is missing: its notice with the bell, then the plain one.
  const int bells = term.bells();
  gtwelcom();
  expect_seen("File <C:\\BB\\gtwelcom.cbs>");
  term.key(keys::Space);
  expect_seen("File <C:\\BB\\gtwelcom.bbs>");
  term.key(keys::Space);
  orv::del_scr();
  EXPECT_GT(term.bells(), bells);
  // Without a key the notice goes after 91 ticks (about five seconds).
  gtwelcom();
  const int64_t start = clock.now_ms();
  orv::del_scr();
  EXPECT_GE(clock.now_ms() - start, 2 * kit::ticks_to_ms(91));  // the file and its twin
  EXPECT_LT(clock.now_ms() - start, 2 * kit::ticks_to_ms(182));
  // The chooser finds no gtwelcom.cbs in GTPath and takes the CbsBbs name, whose plain twin
  // is missing too: two notices, and the plain file in GTPath is not touched.
  EXPECT_THAT(shown,
              ElementsAre("Delete <C:\\GT\\gtwelcom.cbs>? N", "Delete <C:\\GT\\gtwelcom.bbs>? N",
                          "File <C:\\BB\\gtwelcom.cbs>", "File <C:\\BB\\gtwelcom.bbs>"));
  EXPECT_TRUE(fs::exists(drive_c / "GT" / "GTWELCOM.BBS"));
}

TEST_F(ScrnCommands, DeleteOfAPathWithoutTwinOrOutsideTheDrives) {
  orvtest::write_file(drive_c / "GT" / "NOTES.TXT", "n");
  typed_path("c:\\gt\\notes.txt");
  expect_seen("Delete <C:\\GT\\NOTES.TXT>? N");
  term.key(ch('y'));
  expect_seen("it has no twin");
  term.key(keys::Space);
  orv::del_scr();
  EXPECT_FALSE(fs::exists(drive_c / "GT" / "NOTES.TXT"));

  // A Linux path outside every mapped drive is not deleted.
  const fs::path outside = scratch.path() / "out";
  orvtest::write_file(outside / "KEEP.CBS", "k");
  typed_path((outside / "KEEP.CBS").string());
  expect_seen("outside the mapped drives");
  term.key(keys::Space);
  term.key(keys::Space);  // the twin's notice
  orv::del_scr();
  EXPECT_TRUE(fs::exists(outside / "KEEP.CBS"));
  EXPECT_THAT(shown, ElementsAre("Delete <C:\\GT\\NOTES.TXT>? N", "it has no twin",
                                 "outside the mapped drives"));
}

TEST_F(ScrnCommands, EditAndAnsiEditWithTheCreateQuestion) {
  orvtest::write_file(drive_c / "BB" / "GTWELCOM.CBS", "c");
  // ANSI Edit on gtwelcom: the colour file in CbsBbs, where it is.
  gtwelcom();
  orv::ansi_edit_scr();
  // Edit on gtwelcom: no plain file anywhere; N starts nothing, Y starts the editor on the
  // CbsBbs name, which the new file gets in upper case.
  gtwelcom();
  expect_seen("File <C:\\BB\\gtwelcom.bbs>");
  term.key(ch('n'));
  orv::edit_scr();
  gtwelcom();
  term.key(ch('y'));
  orv::edit_scr();
  EXPECT_THAT(shown, ElementsAre("File <C:\\BB\\gtwelcom.bbs>"));
  EXPECT_EQ(orvtest::read_file(log), "-ansi " + (drive_c / "BB" / "GTWELCOM.CBS").string() + "\n" +
                                         (drive_c / "BB" / "GTWELCOM.BBS").string() + "\n");

  // A directory of the name typed is said to be one: no Create question, no editor.
  typed_path("C:\\GT");
  expect_seen("is a directory");
  term.key(keys::Space);
  orv::edit_scr();
  EXPECT_THAT(shown, ElementsAre("File <C:\\BB\\gtwelcom.bbs>", "is a directory"));
  EXPECT_EQ(orvtest::read_file(log), "-ansi " + (drive_c / "BB" / "GTWELCOM.CBS").string() + "\n" +
                                         (drive_c / "BB" / "GTWELCOM.BBS").string() + "\n");
}

TEST_F(ScrnCommands, ViewOfAColourScreenKeepsItsColours) {
  const fs::path args = scratch.path() / "args.txt", paged = scratch.path() / "paged.txt";
  orvtest::write_script(drive_c / "BIN" / "less",
                        "echo \"$@\" > '" + args.string() + "'\ncat > '" + paged.string() + "'\n");
  setenv("PAGER", "C:\\BIN\\LESS", 1);
  orvtest::write_file(drive_c / "GT" / "GTWELCOM.CBS", "\x1b[2J\x1b[1;33;40mHi\r\n");
  orvtest::write_file(drive_c / "GT" / "GTWELCOM.BBS", "Hi\r\n");
  gtwelcom();
  term.key(keys::Enter);  // at "-- EOF --"
  orv::view_scr();
  EXPECT_EQ(orvtest::read_file(args), "-R\n");
  EXPECT_EQ(orvtest::read_file(paged), "\x1b[1;33;40mHi\n");
  // A plain file chosen by path is shown as plain text.
  typed_path("c:\\gt\\gtwelcom.bbs");
  term.key(keys::Enter);
  orv::view_scr();
  unsetenv("PAGER");
  EXPECT_EQ(orvtest::read_file(args), "\n");
  EXPECT_EQ(orvtest::read_file(paged), "Hi\n");
}

}  // namespace
