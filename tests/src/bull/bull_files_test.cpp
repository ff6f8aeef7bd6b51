// The bulletin list files on disk: where they are found, a new bulletin on top of both, the
// colour twin of a plain file, and failed rewrites that leave the files as they were.
#include "bull/bull_files.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "change_fault_run.h"
#include "dos/board_lock.h"
#include "dos/change_set.h"
#include "dos/path.h"
#include "dos/replace.h"
#include "scratch_dir.h"

namespace {

namespace fs = std::filesystem;
using orv::BullWriteResult;
using Outcome = BullWriteResult::Outcome;

const orv::BullColours kColours = {"<O>", "<S>", "<D>", "<T>", "<X>", "<H>"};

class BullFiles : public ::testing::Test {
 protected:
  void SetUp() override {
    fs::create_directories(root_ / "GT");
    fs::create_directories(root_ / "BB");
    dos::init_drives("C=" + root_.string(), root_.string());
  }
  void TearDown() override { dos::inject_write_failure_after(-1); }
  void put(const std::string& rel, const std::string& bytes) {
    std::ofstream(root_ / rel, std::ios::binary) << bytes;
  }
  std::string get(const std::string& rel) {
    std::ifstream in(root_ / rel, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }
  static std::string crlf(const std::vector<std::string>& lines) {
    std::string out;
    for (const auto& l : lines) out += l + "\r\n";
    return out;
  }
  orvtest::ScratchDir scratch_;
  const fs::path root_ = scratch_.path();
};

TEST_F(BullFiles, WhereTheListIs) {
  EXPECT_FALSE(orv::find_bulletin_list("C:\\GT", "C:\\BB"));
  put("BB/gtbullet.bbs", "");
  auto in_bb = orv::find_bulletin_list("C:\\GT", "C:\\BB");
  ASSERT_TRUE(in_bb);
  EXPECT_EQ(in_bb->bbs, "C:\\BB\\GTBULLET.BBS");
  EXPECT_EQ(in_bb->cbs, "C:\\BB\\GTBULLET.CBS");
  fs::create_directories(root_ / "GT" / "GTBULLET.BBS");  // a directory is no list
  EXPECT_EQ(orv::find_bulletin_list("C:\\GT", "C:\\BB")->bbs, "C:\\BB\\GTBULLET.BBS");
  fs::remove(root_ / "GT" / "GTBULLET.BBS");
  put("GT/GTBULLET.BBS", "");
  EXPECT_EQ(orv::find_bulletin_list("C:\\GT", "C:\\BB")->bbs, "C:\\GT\\GTBULLET.BBS");
}

TEST_F(BullFiles, NewBulletinOnTopOfBoth) {
  const orv::BullPaths paths = orv::bulletin_list_in("C:\\GT");
  const std::vector<std::string> plain1 = {"", "block one", "text one"};
  const std::vector<std::string> colour1 = {"\x1b[0m", "<X>text one"};
  // No files yet: each holds the new bulletin alone.
  ASSERT_EQ(orv::add_bulletin(paths, plain1, colour1).outcome, Outcome::Done);
  EXPECT_EQ(get("GT/GTBULLET.BBS"), crlf(plain1));
  // The colour list ends with the reset.
  EXPECT_EQ(get("GT/GTBULLET.CBS"), "\x1b[0m\r\n<X>text one\x1b[0m\r\n");
  // The next one stands above it; the old content follows whole, a long line included.
  const std::string long_line(400, 'x');
  put("GT/GTBULLET.CBS", crlf(colour1) + long_line + "\r\n\x1a");
  ASSERT_EQ(orv::add_bulletin(paths, {"two"}, {"<X>two"}).outcome, Outcome::Done);
  EXPECT_EQ(get("GT/GTBULLET.BBS"), "two\r\n" + crlf(plain1));
  EXPECT_EQ(get("GT/GTBULLET.CBS"), "<X>two\r\n" + crlf(colour1) + long_line + "\x1b[0m\r\n");
}

TEST_F(BullFiles, FailedRewritesSayWhatHappened) {
  const orv::BullPaths paths = orv::bulletin_list_in("C:\\GT");
  const std::string old_plain = "old plain\r\n", old_colour = "old colour\r\n";
  struct Case {
    const char* what;
    bool plain_read_only, colour_read_only;
    long fail_after;  // bytes before writing fails, -1 for never
    Outcome outcome;
    bool plain_new;  // the plain file holds the new bulletin
  } cases[] = {
      {"the plain file cannot be written", false, false, 0, Outcome::Unchanged, false},
      {"the plain file is read-only", true, false, -1, Outcome::Unchanged, false},
      {"the colour file is read-only", false, true, -1, Outcome::Unchanged, false},
      // The 16 bytes of the new plain file go through, the colour file's first write fails:
      // the two are one change, and the plain file stays as it was too.
      {"the colour file cannot be written", false, false, 16, Outcome::Unchanged, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    put("GT/GTBULLET.BBS", old_plain);
    put("GT/GTBULLET.CBS", old_colour);
    fs::permissions(root_ / "GT/GTBULLET.BBS",
                    c.plain_read_only ? fs::perms(0444) : fs::perms(0644));
    fs::permissions(root_ / "GT/GTBULLET.CBS",
                    c.colour_read_only ? fs::perms(0444) : fs::perms(0644));
    dos::inject_write_failure_after(c.fail_after);
    BullWriteResult r = orv::add_bulletin(paths, {"new"}, {"<X>new"});
    dos::inject_write_failure_after(-1);
    EXPECT_EQ(r.outcome, c.outcome);
    EXPECT_FALSE(r.error.empty());
    EXPECT_EQ(get("GT/GTBULLET.BBS"), c.plain_new ? "new\r\n" + old_plain : old_plain);
    EXPECT_EQ(get("GT/GTBULLET.CBS"), old_colour);
    EXPECT_THAT(orv::bulletin_list_in("C:\\GT").bbs, ::testing::EndsWith("GTBULLET.BBS"));
    fs::permissions(root_ / "GT/GTBULLET.BBS", fs::perms(0644));
    fs::permissions(root_ / "GT/GTBULLET.CBS", fs::perms(0644));
  }
  // No temporary file is left beside them.
  EXPECT_EQ(std::distance(fs::directory_iterator(root_ / "GT"), fs::directory_iterator()), 2);
}

TEST_F(BullFiles, ColourTwinOfAPlainFile) {
  const orv::BullHeading h{"V1.12\xE1", "March 5, 1993", "Subject", "20:15:00"};
  std::vector<std::string> plain = orv::plain_block(h);
  plain.push_back("Text");
  put("GT/BULLET1.BBS", crlf(plain));
  ASSERT_EQ(
      orv::colour_bulletin_file("C:\\GT\\BULLET1.BBS", "C:\\GT\\BULLET1.cbs", kColours).outcome,
      Outcome::Done);
  std::vector<std::string> colour = orv::colour_block(h, kColours);
  colour.push_back("<X>Text\x1b[0m");  // the twin ends with the reset
  EXPECT_EQ(get("GT/BULLET1.cbs"), crlf(colour));
  // A plain file that cannot be read leaves the twin alone.
  put("GT/BULLET1.cbs", "kept");
  fs::permissions(root_ / "GT/BULLET1.BBS", fs::perms(0));
  if (::access((root_ / "GT/BULLET1.BBS").c_str(), R_OK) != 0) {
    BullWriteResult r =
        orv::colour_bulletin_file("C:\\GT\\BULLET1.BBS", "C:\\GT\\BULLET1.cbs", kColours);
    EXPECT_EQ(r.outcome, Outcome::Unchanged);
    EXPECT_EQ(get("GT/BULLET1.cbs"), "kept");
  }
  fs::permissions(root_ / "GT/BULLET1.BBS", fs::perms(0644));
}

}  // namespace

namespace {

// Both lists are one change: whichever step fails, or is killed and followed by the next
// start, both hold the new bulletin or neither does.
TEST_F(BullFiles, ABulletinIsInBothListsOrInNeitherAtEveryStep) {
  const orv::BullPaths paths = orv::bulletin_list_in("C:\\GT");
  dos::board_lock_config().file = (root_ / "GT" / "ORV.LCK").string();
  const std::string old_plain = "old plain\r\n", old_colour = "old colour\r\n";
  for (const bool kill : {false, true}) {
    int step = 1;
    for (;; ++step) {
      SCOPED_TRACE((kill ? "killed at step " : "failing at step ") + std::to_string(step));
      put("GT/GTBULLET.BBS", old_plain);
      put("GT/GTBULLET.CBS", old_colour);
      BullWriteResult r;
      bool ok = false;
      const bool finished = orvtest::run_with_change_fault(
          step, kill,
          [&] {
            r = orv::add_bulletin(paths, {"new"}, {"<X>new"});
            return static_cast<bool>(r);
          },
          ok);
      if (!kill) {
        if (finished) {
          EXPECT_TRUE(r) << r.error;
        }
        EXPECT_EQ(r.error.empty(), finished) << r.error;
      }
      dos::recover_journal();  // the next start
      const bool plain_new = get("GT/GTBULLET.BBS") != old_plain;
      const bool colour_new = get("GT/GTBULLET.CBS") != old_colour;
      EXPECT_EQ(plain_new, colour_new);
      EXPECT_EQ(get("GT/GTBULLET.BBS"), plain_new ? "new\r\n" + old_plain : old_plain);
      size_t files = 0;
      for ([[maybe_unused]] const auto& e : fs::directory_iterator(root_ / "GT")) ++files;
      EXPECT_EQ(files, 3u);  // the two lists and the lock: nothing staged or kept is left
      if (finished) {
        EXPECT_TRUE(plain_new);
        break;
      }
    }
    EXPECT_GT(step, 5);
  }
  dos::board_lock_config().file.clear();
}

}  // namespace
