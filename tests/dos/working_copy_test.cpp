// The working copy of a DOS file: made under the file's name in a private directory, read
// back, put in place only when changed, removed afterwards (or kept when asked).
#include "dos/working_copy.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "dos/path.h"
#include "tree.h"

namespace {

namespace fs = std::filesystem;
using State = dos::WorkingCopy::Edit::State;

class WorkingCopyTest : public ::testing::Test {
 protected:
  void SetUp() override {
    t.dir("tmp");
    t.file("c/GT/Routing.Bbs", "Caf\x82\r\nsecond\r\n");
    dos::init_drives("C=" + t.path("c"), t.path("c"));
  }
  static void write(const std::string& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary) << bytes;
  }
  // The copy of `target` with ROUTING.BBS as at the start and no NEW.BBS.
  std::optional<dos::WorkingCopy> fresh_copy(const char* target, std::string& error) {
    t.file("c/GT/Routing.Bbs", "Caf\x82\r\nsecond\r\n");
    fs::remove(t.path("c/GT/NEW.BBS"));
    return dos::WorkingCopy::make(target, error);
  }
  static std::string read(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }
  dostest::TempTree t;
  dostest::EnvVar tmp{"TMP", t.path("tmp")};
};

TEST_F(WorkingCopyTest, TheCopyIsUtf8UnderTheFilesNameAndGoesAway) {
  std::string error;
  std::string dir;
  {
    std::optional<dos::WorkingCopy> copy = dos::WorkingCopy::make("C:\\GT\\ROUTING.BBS", error);
    ASSERT_TRUE(copy) << error;
    EXPECT_EQ(fs::path(copy->path()).filename(), "Routing.Bbs");
    dir = fs::path(copy->path()).parent_path().string();
    EXPECT_EQ(fs::path(dir).parent_path(), fs::path(t.path("tmp")));
    EXPECT_EQ(fs::status(dir).permissions() & fs::perms::all, fs::perms::owner_all);
    EXPECT_EQ(read(copy->path()), "Café\nsecond\n");
    EXPECT_EQ(copy->read_back().state, State::Unchanged);
  }
  EXPECT_FALSE(fs::exists(dir));
  EXPECT_EQ(t.list("tmp"), std::vector<std::string>{});
}

TEST_F(WorkingCopyTest, WhatTheEditorLeftDecidesWhatIsWritten) {
  const struct Case {
    const char* name;
    const char* target;
    std::optional<std::string> left;  // what the editor leaves in the copy; nullopt: removed
    State state;
    std::string target_after;  // nullopt-like "-": no file
  } cases[] = {
      {"saved as it was", "C:\\GT\\ROUTING.BBS", "Café\nsecond\n", State::Unchanged,
       "Caf\x82\r\nsecond\r\n"},
      {"only a byte-order mark more", "C:\\GT\\ROUTING.BBS",
       "\xEF\xBB\xBF"
       "Café\nsecond\n",
       State::Unchanged, "Caf\x82\r\nsecond\r\n"},
      {"a line changed", "C:\\GT\\ROUTING.BBS", "Thé\nsecond\n", State::Changed,
       "Th\x82\r\nsecond\r\n"},
      {"the copy removed", "C:\\GT\\ROUTING.BBS", std::nullopt, State::Unreadable,
       "Caf\x82\r\nsecond\r\n"},
      {"a new file saved", "C:\\GT\\NEW.BBS", "é\n", State::Changed, "\x82\r\n"},
      {"a new file not saved", "C:\\GT\\NEW.BBS", std::nullopt, State::Unchanged, "-"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::string error;
    std::optional<dos::WorkingCopy> copy = fresh_copy(c.target, error);
    ASSERT_TRUE(copy) << error;
    if (c.left)
      write(copy->path(), *c.left);
    else
      fs::remove(copy->path());
    const dos::WorkingCopy::Edit e = copy->read_back();
    EXPECT_EQ(e.state, c.state);
    if (e.state == State::Changed) {
      EXPECT_TRUE(copy->put_back(e.text).ok());
    }
    const std::string linux_target =
        t.path(std::string(c.target).ends_with("NEW.BBS") ? "c/GT/NEW.BBS" : "c/GT/Routing.Bbs");
    if (c.target_after == "-")
      EXPECT_FALSE(fs::exists(linux_target));
    else
      EXPECT_EQ(read(linux_target), c.target_after);
  }
}

// The host may write the file while the sysop edits its copy (an upload adds a line to a
// listing): the edit is then not put in place over that change; the file stays as the host
// left it and the reason says so.
TEST_F(WorkingCopyTest, AFileChangedWhileItWasEditedIsNotOverwritten) {
  const struct Case {
    const char* name;
    const char* target;
    const char* linux_target;
    std::optional<std::string> meanwhile;  // what the file holds at put-back; nullopt: gone
  } cases[] = {
      {"a line added", "C:\\GT\\ROUTING.BBS", "c/GT/Routing.Bbs",
       "Caf\x82\r\nsecond\r\nhost's line\r\n"},
      {"the file removed", "C:\\GT\\ROUTING.BBS", "c/GT/Routing.Bbs", std::nullopt},
      {"a new file made", "C:\\GT\\NEW.BBS", "c/GT/NEW.BBS", "host's file\r\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::string error;
    std::optional<dos::WorkingCopy> copy = fresh_copy(c.target, error);
    ASSERT_TRUE(copy) << error;
    write(copy->path(), "edited\n");
    if (c.meanwhile)
      write(t.path(c.linux_target), *c.meanwhile);
    else
      fs::remove(t.path(c.linux_target));
    const dos::WorkingCopy::Edit e = copy->read_back();
    ASSERT_EQ(e.state, State::Changed);
    const dos::ReplaceResult r = copy->put_back(e.text);
    EXPECT_FALSE(r.ok());
    EXPECT_NE(r.error().find("changed while it was edited"), std::string::npos) << r.error();
    if (c.meanwhile)
      EXPECT_EQ(read(t.path(c.linux_target)), *c.meanwhile);
    else
      EXPECT_FALSE(fs::exists(t.path(c.linux_target)));
    EXPECT_EQ(read(copy->path()), "edited\n");
  }
}

TEST_F(WorkingCopyTest, NoCopyOfWhatCannotBeReadAndAKeptCopyStays) {
  std::string error;
  EXPECT_FALSE(dos::WorkingCopy::make("C:\\GT", error));  // a directory
  EXPECT_EQ(error, "it cannot be read");
  EXPECT_FALSE(dos::WorkingCopy::make("Q:\\GT\\X.BBS", error));
  EXPECT_EQ(error, "its drive is not mapped (ORVDRIVES)");
  std::string kept;
  {
    std::optional<dos::WorkingCopy> copy = dos::WorkingCopy::make("C:\\GT\\ROUTING.BBS", error);
    ASSERT_TRUE(copy);
    kept = copy->path();
    copy->keep();
  }
  EXPECT_EQ(read(kept), "Café\nsecond\n");
}

}  // namespace
