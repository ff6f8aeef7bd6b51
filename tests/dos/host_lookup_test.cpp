// The host's two places for its files: GTPath first, then CbsBbs; and the path join they
// are built with.
#include "dos/host_lookup.h"

#include <gtest/gtest.h>

#include "dos/path.h"
#include "tree.h"

namespace {

using dostest::TempTree;

// GT holds ROUTING.BBS and a directory named GTBULLET.BBS; BB holds GTBULLET.BBS, its own
// ROUTING.BBS and " blank.bbs" (a name that begins with a blank).
class HostLookupTest : public ::testing::Test {
 protected:
  void SetUp() override {
    t.file("c/GT/ROUTING.BBS", "gt");
    t.dir("c/GT/GTBULLET.BBS");
    t.file("c/BB/GTBULLET.BBS", "bb");
    t.file("c/BB/ROUTING.BBS", "bb");
    t.file("c/BB/ blank.bbs", "bb");
    dos::init_drives("C=" + t.path("c"), t.path("c"));
  }
  TempTree t;
};

TEST_F(HostLookupTest, FirstPlaceThatHoldsTheName) {
  struct Case {
    const char* name;
    dos::Seek what;
    std::optional<std::string> dir;
  } cases[] = {
      {"ROUTING.BBS", dos::Seek::Entry, "C:\\GT"},
      {"routing.bbs", dos::Seek::File, "C:\\GT"},    // found without regard to case
      {"GTBULLET.BBS", dos::Seek::Entry, "C:\\GT"},  // the directory counts as an entry
      {"GTBULLET.BBS", dos::Seek::File, "C:\\BB"},   // but not as a file
      {" blank.bbs", dos::Seek::File, "C:\\BB"},     // the name is taken as given
      {"blank.bbs", dos::Seek::Entry, std::nullopt},
      {"CONSOL.BBS", dos::Seek::Entry, std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::optional<std::string_view> dir = dos::host_dir_of("C:\\GT", "C:\\BB", c.name, c.what);
    EXPECT_EQ(dir ? std::optional<std::string>(*dir) : std::nullopt, c.dir);
  }
}

TEST_F(HostLookupTest, HostFileFallsBackToTheSecondPlace) {
  struct Case {
    const char *gt, *bb, *name, *path;
  } cases[] = {
      {"C:\\GT", "C:\\BB", "ROUTING.BBS", "C:\\GT\\ROUTING.BBS"},
      {"C:\\GT", "C:\\BB", "gtbullet.bbs", "C:\\GT\\gtbullet.bbs"},
      {"C:\\GT", "C:\\BB", "CONSOL.BBS", "C:\\BB\\CONSOL.BBS"},  // in neither: made in CbsBbs
      {"C:\\NONE", "C:\\BB", "ROUTING.BBS", "C:\\BB\\ROUTING.BBS"},
      {"C:\\GT", "C:\\GT", "CONSOL.BBS", "C:\\GT\\CONSOL.BBS"},  // no BB entry: both GTPath
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.gt) + " " + c.name);
    const std::string path = dos::host_file_in(c.gt, c.bb, c.name);
    EXPECT_EQ(path, c.path);
  }
  // What the join makes resolves to the file it names.
  EXPECT_EQ(dos::resolve(dos::join("C:\\BB", "gtbullet.bbs")), t.path("c/BB/GTBULLET.BBS"));
  EXPECT_EQ(dos::join("C:\\GT\\", "X"), "C:\\GT\\\\X");  // nothing is dropped
}

}  // namespace
