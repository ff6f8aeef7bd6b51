// Files, Duplicates and All-Files List on the memory terminal over a small board on drive
// C:: the list of duplicates to scroll (nothing on the board changed), the all-files list
// and its twin written into the display directory, and the refusals told in the error box.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "areas/area_screen.h"
#include "files/files_menu.h"
#include "files/listing.h"
#include "kit/keys.h"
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
    capture();
    term.key(keys::Enter);
    orv::all_files_list();
    EXPECT_TRUE(seen_contains(c.shown));
    EXPECT_EQ(fs::exists(drive_c / "DD" / "ALLFILES.BBS"), c.written);
    EXPECT_EQ(fs::exists(drive_c / "DD" / "ALLFILES.CBS"), c.written);
  }
  EXPECT_THAT(orvtest::read_file(drive_c / "DD" / "ALLFILES.BBS"),
              HasSubstr("\r\n Area A1 (1 file)\r\n"));
}

}  // namespace
