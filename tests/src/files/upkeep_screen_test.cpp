// Files, Duplicates and All-Files List on the memory terminal over a small board on drive
// C:: the list of duplicates to scroll (nothing on the board changed), the all-files list
// and its twin written into the display directory, and the refusals told in the error box.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

#include "areas/area_screen.h"
#include "files/files_menu.h"
#include "files/listing.h"
#include "kit/keys.h"
#include "main/orv_fixture.h"
#include "main/paths.h"

namespace {

namespace fs = std::filesystem;
namespace keys = kit::keys;
using ::testing::HasSubstr;

class UpkeepScreen : public orvtest::AreaScreen {
 protected:
  void SetUp() override {
    AreaScreen::SetUp();
    areas({"A1", "A2"});
    orvtest::write_file(area("A1") / "SAME.ZIP", "one");
    orvtest::write_file(area("A2") / "SAME.ZIP", "other");
    orvtest::write_file(area("A1") / "X.ZIP", "the same bytes");
    orvtest::write_file(area("A2") / "Y.ZIP", "the same bytes");
    orvtest::write_file(area("A1") / "FILES.BBS",
                        orv::entry_line(orv::fbbs_entry{"SAME.ZIP", "3", "01-02-93", "01-01-93",
                                                        ' ', "The first", "", ""}) +
                            "\r\n");
    fs::create_directories(drive_c / "DD");
  }
};

TEST_F(UpkeepScreen, DuplicatesAreAListToScrollAndChangeNothingOnTheBoard) {
  const std::string listing = orvtest::read_file(area("A1") / "FILES.BBS");
  capture();
  term.key(keys::Down);
  term.key(keys::Esc);
  orv::duplicates();
  EXPECT_TRUE(term.script_done());
  EXPECT_TRUE(seen_contains("SAME.ZIP in 2 areas:"));
  EXPECT_TRUE(seen_contains("C:\\AREAS\\A1\\SAME.ZIP  3  01-02-93  Area A1"));
  EXPECT_TRUE(seen_contains("C:\\AREAS\\A2\\SAME.ZIP  5  unlisted  Area A2"));
  EXPECT_TRUE(seen_contains("The same 14 bytes (CRC-32 "));
  EXPECT_TRUE(seen_contains("C:\\AREAS\\A2\\Y.ZIP  14  unlisted  Area A2"));
  EXPECT_EQ(seen.get(3, 1).ch, 0xDA);  // the list's window, single line, from row 3
  EXPECT_EQ(orvtest::read_file(area("A1") / "FILES.BBS"), listing);
  EXPECT_TRUE(fs::exists(drive_c / "GT" / "ORV.CRC"));
  EXPECT_FALSE(fs::exists(drive_c / "DD" / "ALLFILES.BBS"));
}

TEST_F(UpkeepScreen, AllFilesListIsWrittenOrTheReasonTold) {
  struct Case {
    std::string dd, plain_name;
    std::string shown;
    bool written;
  } cases[] = {
      {"", "", "GT.CNF names no display directory (DD)", false},
      {"C:\\DD", "A B.BBS", "OFA in ORV.CNF, A B.BBS, is no DOS 8.3 file name", false},
      {"C:\\DD", "", "C:\\DD\\ALLFILES.BBS written", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.shown);
    orv::host_paths().DDbase = c.dd;
    orv::settings().AllFilesBbs = c.plain_name;
    // Settings that name no list are refused before "Preview changes first"; N there writes.
    if (c.written) term.key(kit::key_for_char('n'));
    capture();
    term.key(keys::Enter);
    orv::all_files_list();
    EXPECT_TRUE(term.script_done());
    EXPECT_TRUE(seen_contains(c.shown));
    EXPECT_EQ(fs::exists(drive_c / "DD" / "ALLFILES.BBS"), c.written);
    EXPECT_EQ(fs::exists(drive_c / "DD" / "ALLFILES.CBS"), c.written);
  }
  EXPECT_THAT(orvtest::read_file(drive_c / "DD" / "ALLFILES.BBS"),
              HasSubstr("\r\n Area A1 (1 file)\r\n"));
}

// "Preview changes first": Y shows the diff of both files through the pager, and only Y at
// "Write these changes" writes them; a list that is already current shows no diff.
TEST_F(UpkeepScreen, AllFilesListPreviewedBeforeItIsWritten) {
  const kit::Key y = kit::key_for_char('y'), n = kit::key_for_char('n');
  const fs::path shown = drive_c / "SHOWN.TXT";
  setenv("PAGER", "C:\\BIN\\PAGE", 1);
  orvtest::write_script(drive_c / "BIN" / "page", "cat > '" + shown.string() + "'\n");
  orv::host_paths().DDbase = "C:\\DD";
  struct Case {
    const char* name;
    std::vector<kit::Key> keys;  // from "Preview changes first" on
    bool paged, written;
  } cases[] = {
      {"Esc at the preview question", {keys::Esc}, false, false},
      {"N at the write question", {y, keys::Enter, n}, true, false},
      {"Esc at the write question", {y, keys::Enter, keys::Esc}, true, false},
      {"Y writes what was shown", {y, keys::Enter, y, keys::Enter}, true, true},
      {"nothing to change", {y, keys::Enter}, false, true},  // the list just written
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    fs::remove(shown);
    for (kit::Key k : c.keys) term.key(k);
    orv::all_files_list();
    EXPECT_TRUE(term.script_done());
    EXPECT_EQ(fs::exists(shown), c.paged);
    if (c.paged) {
      const std::string diff = orvtest::read_file(shown);
      EXPECT_THAT(diff, HasSubstr("ALLFILES.BBS"));
      EXPECT_THAT(diff, HasSubstr("ALLFILES.CBS"));
      EXPECT_THAT(diff, HasSubstr("+ Area A1 (1 file)"));
    }
    EXPECT_EQ(fs::exists(drive_c / "DD" / "ALLFILES.BBS"), c.written);
    EXPECT_EQ(fs::exists(drive_c / "DD" / "ALLFILES.CBS"), c.written);
  }
  unsetenv("PAGER");
}

}  // namespace
