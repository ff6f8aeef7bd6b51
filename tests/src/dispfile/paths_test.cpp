// How a screen-list entry becomes a path (names, variants, message areas, the entry "X"
// under DDbase), the twin rule, and the drive-map test of deletions.
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "dispfile/drive_map_guard.h"
#include "dispfile/select_path.h"
#include "dispfile/twin.h"
#include "dos/path.h"
#include "scratch_dir.h"

namespace {

namespace fs = std::filesystem;

class ScreenPaths : public ::testing::Test {
 protected:
  void SetUp() override {
    for (const char* d : {"c/GT", "c/BB", "c/DD", "d/MSG/ONE", "outside"})
      fs::create_directories(root_ / d);
    dos::init_drives("C=" + (root_ / "c").string() + ";D=" + (root_ / "d").string(),
                     (root_ / "c").string());
  }
  void put(const std::string& rel) { std::ofstream(root_ / rel) << "x"; }
  orvtest::ScratchDir scratch_;
  const fs::path root_ = scratch_.path();
  const orv::ScreenDirs dirs_{"C:\\GT", "C:\\BB", "C:\\DD"};
};

TEST_F(ScreenPaths, NamesAndVariants) {
  put("c/GT/gtwelcom.cbs");
  put("c/BB/GTBYE.BBS");
  struct Case {
    std::string entry, variant, ext, path;
  } cases[] = {
      // A name without "X": GTPath when the file is there, else CbsBbs (even when absent).
      {"gtwelcom", "", "cbs", "C:\\GT\\gtwelcom.cbs"},
      {"gtwelcom", "", "bbs", "C:\\BB\\gtwelcom.bbs"},
      {"gtbye", "", "bbs", "C:\\GT\\gtbye.bbs"},  // found without regard to case? no: see below
      // Variants replace the "X" and everything after it, blanks dropped first.
      {"questX", "3", "bbs", "C:\\BB\\quest3.bbs"},
      {"gtbyeX", "12", "cbs", "C:\\BB\\gtbye12.cbs"},
      {"gtbyeX", " 7 ", "cbs", "C:\\BB\\gtbye7.cbs"},
      {"pquestX", "", "bbs", "C:\\BB\\pquest.bbs"},  // an empty variant drops the "X"
      // "X" alone lies under DDbase, with the extension only for "cbs".
      {"X", "7", "cbs", "C:\\DD\\7.cbs"},
      {"X", "7", "CBS", "C:\\DD\\7.CBS"},
      {"X", "7", "bbs", "C:\\DD\\7"},
      // An "M" name lies in the message area's directory.
      {"MbulletX", "5", "bbs", "D:\\MSG\\ONE\\Mbullet5.bbs"},
      {"MbulletX", "5", "cbs", "D:\\MSG\\ONE\\Mbullet5.cbs"},
  };
  // GTBYE.BBS is in CbsBbs only: the GTPath name does not exist, so gtbye.bbs comes from
  // CbsBbs as well.
  cases[2].path = "C:\\BB\\gtbye.bbs";
  for (const auto& c : cases) {
    SCOPED_TRACE(c.entry + " " + c.variant + " " + c.ext);
    if (orv::is_variable(c.entry))
      EXPECT_EQ(orv::variable_path(c.entry, c.variant, c.ext, dirs_, "D:\\MSG\\ONE"), c.path);
    else
      EXPECT_EQ(orv::host_screen_path(c.entry, c.ext, dirs_), c.path);
  }
  // Found in GTPath without regard to case: the name keeps the case of the list.
  put("c/GT/GTMENU.BBS");
  EXPECT_EQ(orv::host_screen_path("gtmenu", "bbs", dirs_), "C:\\GT\\gtmenu.bbs");
}

TEST_F(ScreenPaths, WhichEntriesAreVariable) {
  struct Case {
    std::string entry;
    bool variable, message_area;
  } cases[] = {{"gtmdir", false, false}, {"gtbyeX", true, false},   {"MbulletX", true, true},
               {"X", true, false},       {"Mbullet", false, false}, {"gtmenu", false, false}};
  for (const auto& c : cases) {
    EXPECT_EQ(orv::is_variable(c.entry), c.variable) << c.entry;
    EXPECT_EQ(orv::in_message_area(c.entry), c.message_area) << c.entry;
  }
  EXPECT_EQ(orv::variant_name("gtbyeXtra", "12"), "gtbye12");
}

TEST(Twins, PlainAndColour) {
  struct Case {
    std::string path, cbs;
    std::optional<std::string> bbs;
  } cases[] = {
      {"C:\\GT\\GTBULLET.BBS", "C:\\GT\\GTBULLET.cBS", std::nullopt},
      {"C:\\GT\\gtwelcom.bbs", "C:\\GT\\gtwelcom.cbs", std::nullopt},
      {"C:\\GT\\gtwelcom.cbs", "C:\\GT\\gtwelcom.cbs.cbs", "C:\\GT\\gtwelcom.bbs"},
      {"C:\\GT\\GTWELCOM.CBS", "C:\\GT\\GTWELCOM.CBS.cbs", "C:\\GT\\GTWELCOM.bBS"},
      {"C:\\GT\\DD\\7", "C:\\GT\\DD\\7.cbs", std::nullopt},    // no ".bbs": appended
      {"C:\\A.BBS\\X.BBS", "C:\\A.cBS\\X.BBS", std::nullopt},  // the first one counts
      {"C:\\A.CBS\\X.CBS", "C:\\A.CBS\\X.CBS.cbs", "C:\\A.bBS\\X.CBS"},
      {"C:\\GT\\README.TXT", "C:\\GT\\README.TXT.cbs", std::nullopt},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(orv::cbs_twin(c.path), c.cbs) << c.path;
    EXPECT_EQ(orv::bbs_twin(c.path), c.bbs) << c.path;
  }
}

TEST_F(ScreenPaths, NewFilesGetTheUpperCaseName) {
  put("c/GT/gtwelcom.cbs");
  struct Case {
    std::string path, made;
  } cases[] = {
      {"C:\\GT\\gtwelcom.cbs", "C:\\GT\\gtwelcom.cbs"},  // there: kept as it is
      {"C:\\GT\\GTWELCOM.CBS", "C:\\GT\\GTWELCOM.CBS"},  // there, in another case
      {"C:\\GT\\bullet2.cbs", "C:\\GT\\BULLET2.CBS"},    // new: its name only
      {"C:\\GT\\BULLET2.cBS", "C:\\GT\\BULLET2.CBS"},    // a new twin
      {"D:\\MSG\\ONE\\Mbullet5.bbs", "D:\\MSG\\ONE\\MBULLET5.BBS"},
      {"c:\\dd\\7", "c:\\dd\\7"},  // digits alone
      {"C:\\DD\\ab", "C:\\DD\\AB"},
      {"C:/GT/new.bbs", "C:/GT/NEW.BBS"},
      {"C:x.bbs", "C:X.BBS"},
  };
  for (const auto& c : cases) EXPECT_EQ(orv::new_file_path(c.path), c.made) << c.path;
}

TEST_F(ScreenPaths, DeletionsStayInTheDriveMap) {
  put("c/GT/GTBYE.CBS");
  put("outside/secret.cbs");
  fs::create_symlink(root_ / "outside", root_ / "c" / "GT" / "LINK");
  struct Case {
    std::string path;
    bool inside;
  } cases[] = {
      {"C:\\GT\\GTBYE.CBS", true},
      {"D:\\MSG\\ONE\\MBULLET5.CBS", true},
      {"C:\\GT\\..\\..\\outside\\secret.cbs", true},         // ".." stops at the drive's root
      {"C:\\GT\\LINK\\secret.cbs", false},                   // a link to a directory outside
      {(root_ / "outside" / "secret.cbs").string(), false},  // a Linux path outside
      {(root_ / "c" / "GT" / "GTBYE.CBS").string(), true},   // a Linux path inside
      {"E:\\GT\\GTBYE.CBS", false},                          // an unmapped drive
  };
  for (const auto& c : cases) EXPECT_EQ(orv::within_drive_map(c.path), c.inside) << c.path;
  // The host's own directories count as inside.
  const std::string outside = (root_ / "outside").string();
  EXPECT_TRUE(orv::within_drive_map(outside + "/secret.cbs", {outside}));
}

}  // namespace
