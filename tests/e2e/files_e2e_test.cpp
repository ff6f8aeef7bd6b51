// The Files commands of ORV in tmux on the test board: Validate and Colourise run on the
// Utilities area through the menus, the sort menu, the questions and the area picker, and
// the area's FILES.BBS and FILES.CBS are checked afterwards; with FILE_ID.DIZ descriptions
// switched on in the Options dialog, the board's new upload is described from its DIZ.
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <iterator>

#include "board_e2e.h"

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using ::testing::HasSubstr;
using ::testing::Not;

namespace {

using e2e::read_bytes;

class FilesE2E : public e2e::BoardE2E {
 protected:
  void SetUp() override {
    E2E_REQUIRE_TMUX();
    start("files_e2e");
  }
  // The Files pull-down's command with letter `letter`; the pull-down stays open after a
  // command, so it is opened from the bar only when it is not on the screen.
  ::testing::AssertionResult files_command(const std::string& letter) {
    auto& s = *session_;
    if (s.text().find("Edit GTDIR.BBS") == std::string::npos) {
      s.send_keys({"F"});
      if (!s.wait_for("Edit GTDIR.BBS")) return ::testing::AssertionFailure() << s.dump();
    }
    s.send_keys({letter});
    return ::testing::AssertionSuccess();
  }
};

TEST_F(FilesE2E, ValidateAndColouriseAnArea) {
  auto& s = *session_;
  ASSERT_TRUE(s.error().empty()) << s.error();
  ASSERT_TRUE(s.wait_for("Any key to continue")) << s.dump();
  s.send_keys({"Space"});
  ASSERT_TRUE(s.wait_for("Bulletins")) << s.dump();

  const fs::path utils = board_.file_areas.at(0).dir;
  ASSERT_TRUE(files_command("V"));
  ASSERT_TRUE(s.wait_for("Do Not Sort")) << s.dump();
  s.send_keys({"A"});
  ASSERT_TRUE(s.wait_for("Sort into Descending order")) << s.dump();
  s.send_keys({"n"});
  ASSERT_TRUE(s.wait_for("(F/L/E)?")) << s.dump();
  s.send_keys({"E"});
  ASSERT_TRUE(s.wait_for("Preview changes first")) << s.dump();
  s.send_keys({"n"});
  ASSERT_TRUE(s.wait_for("ALL FILE AREAS")) << s.dump();
  ASSERT_TRUE(s.wait_for("Utilities and Tools")) << s.dump();
  s.send_keys({"Down", "Enter", "Escape"});
  ASSERT_TRUE(s.wait_gone("ALL FILE AREAS")) << s.dump();
  // What changed stays on the screen until Enter.
  ASSERT_TRUE(s.wait_for("[ Validated ]")) << s.dump();
  // One entry goes offline now; the one offline before is no change.
  EXPECT_TRUE(s.wait_for("Utilities and Tools  3 matched, 1 new, 1 offline, 1 resized"))
      << s.dump();
  s.send_keys({"Enter"});
  ASSERT_TRUE(s.wait_gone("[ Validated ]")) << s.dump();

  const std::string bbs = read_bytes(utils / "FILES.BBS");
  // Headings kept; sizes refreshed; the gone file offline; the new file in a new section.
  EXPECT_THAT(bbs, HasSubstr("  Utilities and Tools - archivers and disk tools\r\n"));
  EXPECT_THAT(bbs, HasSubstr("DISKFIX.ZIP    23,456  11-21-94  11-20-94  Disk checker"));
  EXPECT_THAT(bbs, HasSubstr("GONE.ZIP       12,000  05-05-95  05-01-95* Line editor"));
  EXPECT_THAT(bbs, HasSubstr("OLDSCAN.ZIP    45,002  01-10-92  12-30-91* Virus scanner"));
  EXPECT_THAT(bbs, HasSubstr("\r\n New Files on "));
  EXPECT_THAT(bbs, HasSubstr("NEWTOOL.ZIP     4,321 "));
  EXPECT_LT(bbs.find("  Editors"), bbs.find("EDITPLUS.ZIP"));
  EXPECT_LT(bbs.find("New Files on"), bbs.find("NEWTOOL.ZIP"));
  // The other areas were not touched.
  EXPECT_FALSE(fs::exists(board_.file_areas.at(2).dir / "files.bbs") ||
               fs::exists(board_.file_areas.at(2).dir / "FILES.BBS"));

  ASSERT_TRUE(files_command("C"));
  ASSERT_TRUE(s.wait_for("Preview changes first")) << s.dump();
  s.send_keys({"n"});
  ASSERT_TRUE(s.wait_for("ALL FILE AREAS")) << s.dump();
  s.send_keys({"Down", "Enter", "Escape"});
  ASSERT_TRUE(s.wait_gone("ALL FILE AREAS")) << s.dump();
  ASSERT_TRUE(s.wait_for("[ Colourised ]")) << s.dump();
  EXPECT_TRUE(s.wait_for("Utilities and Tools")) << s.dump();
  s.send_keys({"Enter"});
  ASSERT_TRUE(s.wait_gone("[ Colourised ]")) << s.dump();
  fs::path cbs_path = fs::exists(utils / "FILES.CBS") ? utils / "FILES.CBS" : utils / "files.cbs";
  const std::string cbs = read_bytes(cbs_path);
  EXPECT_THAT(cbs, HasSubstr("\x1b[36;40mDISKFIX.ZIP  \x1b[1;33;40m  23,456 \x1b[34;40m11-21-94 "
                             "\x1b[1;31;40m11-20-94\x1b[33;40m  \x1b[1;37;40mDisk checker"));
  EXPECT_THAT(cbs, HasSubstr("\x1b[32;40m  Editors\x1b[0m\r\n"));
  EXPECT_THAT(cbs, Not(HasSubstr("\n\n")));
  EXPECT_EQ(cbs.substr(cbs.size() - 6), "\x1b[0m\r\n");

  s.send_keys({"M-x"});
  ASSERT_TRUE(s.wait_for("Quit Orvane, are you sure?")) << s.dump();
  s.send_keys({"y"});
  EXPECT_EQ(s.wait_exit(), 0) << s.dump();
}

// Preview changes: the diff of the pick goes through the pager, nothing is written until the
// sysop says so, then exactly the previewed listing is written, with a backup of the old one.
class FilesPreviewE2E : public FilesE2E {
 protected:
  void SetUp() override {
    E2E_REQUIRE_TMUX();
    shown_ = fs::path(::testing::TempDir()) / ("preview_pager_" + std::to_string(::getpid()));
    fs::remove(shown_);
    start("files_preview_e2e", {}, {{"PAGER", "tee " + shown_.string()}});
  }
  void TearDown() override {
    fs::remove(shown_);
    FilesE2E::TearDown();
  }
  fs::path shown_;  // what the pager was given
};

TEST_F(FilesPreviewE2E, ValidateShowsTheDiffThenWritesWhatWasShown) {
  auto& s = *session_;
  to_main_menu();
  const fs::path listing = board_.file_areas.at(0).dir / "FILES.BBS";
  const std::string before = read_bytes(listing);
  ASSERT_TRUE(files_command("V"));
  ASSERT_TRUE(s.wait_for("Do Not Sort")) << s.dump();
  s.send_keys({"Enter"});
  ASSERT_TRUE(s.wait_for("(F/L/E)?")) << s.dump();
  s.send_keys({"Enter"});
  ASSERT_TRUE(s.wait_for("Preview changes first")) << s.dump();
  s.send_keys({"y"});
  ASSERT_TRUE(s.wait_for("Utilities and Tools")) << s.dump();
  s.send_keys({"Down", "Enter"});
  ASSERT_TRUE(s.wait_for("-- EOF --")) << s.dump();
  // The pager had the diff as UTF-8, the box-drawing line of the heading included.
  const std::string diff = read_bytes(shown_);
  EXPECT_THAT(diff, HasSubstr("--- C:\\GT\\FILES\\UTILS\\FILES.BBS\n"));
  EXPECT_THAT(diff, HasSubstr("+NEWTOOL.ZIP     4,321 "));
  EXPECT_THAT(diff, HasSubstr("-GONE.ZIP       12,000  05-05-95  05-01-95  Line editor"));
  EXPECT_THAT(diff, Not(HasSubstr("\r")));
  EXPECT_EQ(read_bytes(listing), before);
  s.send_keys({"Space"});
  ASSERT_TRUE(s.wait_for("Write these changes (1 file)")) << s.dump();
  EXPECT_EQ(read_bytes(listing), before);
  s.send_keys({"y"});
  ASSERT_TRUE(s.wait_gone("Write these changes")) << s.dump();
  s.send_keys({"Escape"});
  ASSERT_TRUE(s.wait_gone("ALL FILE AREAS")) << s.dump();
  const std::string after = read_bytes(listing);
  EXPECT_THAT(after, HasSubstr("NEWTOOL.ZIP     4,321 "));
  EXPECT_THAT(after, HasSubstr("GONE.ZIP       12,000  05-05-95  05-01-95* Line editor"));
  // The old listing is kept in the board's backup directory.
  const fs::path copies = board_.backup / listing.parent_path().relative_path();
  ASSERT_TRUE(fs::exists(copies)) << copies;
  ASSERT_EQ(std::distance(fs::directory_iterator(copies), fs::directory_iterator()), 1);
  EXPECT_EQ(read_bytes(fs::directory_iterator(copies)->path()), before);
  quit();
}

// The sysop switches the descriptions on (Options, saved), then validates the utilities
// area: the new NEWTOOL.ZIP takes its description from the FILE_ID.DIZ inside it.
TEST_F(FilesE2E, DescriptionsFromFileIdDizSwitchedOnInOptions) {
  auto& s = *session_;
  to_main_menu();
  s.send_keys({"G"});
  ASSERT_TRUE(s.wait_for("Edit any File")) << s.dump();
  s.send_keys({"f"});
  ASSERT_TRUE(s.wait_for("Other options")) << s.dump();
  s.send_keys({"O"});
  ASSERT_TRUE(s.wait_for("Desc. from FILE_ID.DIZ:")) << s.dump();
  s.send_keys({"Tab", "Tab", "Tab", "Tab", "Tab", "y", "C-j"});  // Ctrl-Enter accepts the form
  ASSERT_TRUE(s.wait_for("Is this information correct")) << s.dump();
  s.send_keys({"y"});
  ASSERT_TRUE(s.wait_gone("Desc. from FILE_ID.DIZ:")) << s.dump();
  s.send_keys({"S"});
  ASSERT_TRUE(s.wait_for("Please Confirm - Save Data")) << s.dump();
  s.send_keys({"y"});
  ASSERT_TRUE(s.wait_for("Settings saved")) << s.dump();
  s.send_keys({"Space"});
  ASSERT_TRUE(s.wait_gone("Settings saved")) << s.dump();
  s.send_keys({"Escape"});
  ASSERT_TRUE(s.wait_gone("Other options")) << s.dump();
  // The menu is left after the save has been written.
  EXPECT_THAT(read_bytes(board_.gt / "ORV.CNF"), HasSubstr("\r\nODZ=Y\r\n"));
  s.send_keys({"Escape"});
  ASSERT_TRUE(s.wait_gone("Edit any File")) << s.dump();

  ASSERT_TRUE(files_command("V"));
  ASSERT_TRUE(s.wait_for("Do Not Sort")) << s.dump();
  s.send_keys({"N"});
  ASSERT_TRUE(s.wait_for("(F/L/E)?")) << s.dump();
  s.send_keys({"E"});
  ASSERT_TRUE(s.wait_for("Preview changes first")) << s.dump();
  s.send_keys({"n"});
  ASSERT_TRUE(s.wait_for("Utilities and Tools")) << s.dump();
  s.send_keys({"Down", "Enter", "Escape"});
  ASSERT_TRUE(s.wait_gone("ALL FILE AREAS")) << s.dump();
  const std::string bbs = read_bytes(board_.file_areas.at(0).dir / "FILES.BBS");
  EXPECT_THAT(bbs, HasSubstr("NEWTOOL.ZIP     4,321  "));
  EXPECT_THAT(bbs, HasSubstr(" NEWTOOL v1.0 - the new tool\r\n" + std::string(23, ' ') +
                             "| Sorts and packs \x82 file areas Shareware, (c) 2002\r\n"));
  quit();
}

}  // namespace
