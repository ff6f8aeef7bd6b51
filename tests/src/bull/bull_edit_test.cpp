// One bulletin of a file of 200 deleted or moved in the plain file and its colour twin
// together: the bytes of both after each edit, the twin made when it is missing or (when
// asked) when it holds other bulletins (and by Add when it is missing), an edit refused
// when the file changed meanwhile, and a failure at any step of the change leaving both files as
// they were.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "bull/bull_files.h"
#include "dos/board_lock.h"
#include "dos/change_set.h"
#include "dos/path.h"
#include "scratch_dir.h"

namespace {

namespace fs = std::filesystem;
using orv::BulletinEdit;
using orv::TwinRule;
using Outcome = orv::BullWriteResult::Outcome;

constexpr size_t kCount = 200;

orv::BullColours real_colours() {
  std::vector<std::string> s;
  for (const char* v : {" 1", "14", " 2", " 2", "15", " 3"}) s.push_back(orv::bull_sequence(v));
  return {s[0], s[1], s[2], s[3], s[4], s[5]};
}

// The 200 bulletins in both forms, newest first, each with text of its own (some none).
struct Bulletins {
  std::vector<orv::BullHeading> headings;
  std::vector<orv::BulletinLines> lines;
  Bulletins() {
    for (size_t i = 0; i < kCount; ++i) {
      const std::string n = std::to_string(kCount - i);
      headings.push_back({"V1.12\xE1", "March " + std::to_string(1 + i % 28) + ", 2026",
                          "Bulletin " + n, "10:00:" + std::to_string(10 + i % 50)});
      std::vector<std::string> text;
      for (size_t k = 0; k < i % 4; ++k) text.push_back("Line " + std::to_string(k) + " of " + n);
      lines.push_back(orv::bulletin_lines(headings.back(), text, real_colours()));
    }
  }
  // The file bytes of the bulletins in `order` (indexes into this list), as Add writes them:
  // CR LF lines, the colour file ending with the reset.
  std::pair<std::string, std::string> bytes(const std::vector<size_t>& order) const {
    std::string plain, colour;
    for (size_t i : order) {
      for (const std::string& l : lines[i].plain) plain += l + "\r\n";
      for (const std::string& l : lines[i].colour) colour += l + "\r\n";
    }
    colour.insert(colour.size() - 2, "\x1b[0m");
    return {plain, colour};
  }
};

const Bulletins& bulletins() {
  static const Bulletins b;
  return b;
}

std::vector<size_t> all() {
  std::vector<size_t> order(kCount);
  for (size_t i = 0; i < kCount; ++i) order[i] = i;
  return order;
}

class BullEdit : public ::testing::Test {
 protected:
  void SetUp() override {
    fs::create_directories(root_ / "GT");
    dos::init_drives("C=" + root_.string(), root_.string());
  }
  void put(const std::string& rel, const std::string& bytes) {
    std::ofstream(root_ / rel, std::ios::binary) << bytes;
  }
  std::string get(const std::string& rel) {
    std::ifstream in(root_ / rel, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }
  void put_board(const std::vector<size_t>& order) {
    auto [plain, colour] = bulletins().bytes(order);
    put("GT/GTBULLET.BBS", plain);
    put("GT/GTBULLET.CBS", colour);
  }
  // The heading of bulletin `index` as the list shows it, from the file as it is now.
  orv::BullHeading seen(size_t index) {
    auto t = orv::read_bulletin_twins(paths_);
    EXPECT_TRUE(t && index < t->bulletins.size());
    return t && index < t->bulletins.size() ? t->bulletins[index].heading : orv::BullHeading{};
  }
  orv::BullWriteResult edit(size_t index, BulletinEdit e, TwinRule rule = TwinRule::Refuse) {
    return orv::edit_bulletin(paths_, index, seen(index), e, real_colours(), rule);
  }
  orvtest::ScratchDir scratch_;
  const fs::path root_ = scratch_.path();
  const orv::BullPaths paths_ = orv::bulletin_list_in("C:\\GT");
};

TEST_F(BullEdit, BothTwinsHoldTheEditByteForByte) {
  // The order of the bulletins after each edit.
  auto without = [](size_t i) {
    std::vector<size_t> o = all();
    o.erase(o.begin() + static_cast<long>(i));
    return o;
  };
  auto swapped = [](size_t i, size_t j) {
    std::vector<size_t> o = all();
    std::swap(o[i], o[j]);
    return o;
  };
  struct Case {
    const char* what;
    size_t index;
    BulletinEdit edit;
    std::vector<size_t> order;
  } cases[] = {
      {"delete the newest", 0, BulletinEdit::Delete, without(0)},
      {"delete one in the middle", 100, BulletinEdit::Delete, without(100)},
      {"delete the oldest (the file's end)", kCount - 1, BulletinEdit::Delete, without(kCount - 1)},
      {"move the second up", 1, BulletinEdit::MoveUp, swapped(0, 1)},
      {"move the oldest up", kCount - 1, BulletinEdit::MoveUp, swapped(kCount - 2, kCount - 1)},
      {"move the newest down", 0, BulletinEdit::MoveDown, swapped(0, 1)},
      {"move the one before the oldest down", kCount - 2, BulletinEdit::MoveDown,
       swapped(kCount - 2, kCount - 1)},
  };
  for (const bool twin_missing : {false, true}) {
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(c.what) + (twin_missing ? ", twin missing" : ""));
      put_board(all());
      if (twin_missing) fs::remove(root_ / "GT/GTBULLET.CBS");
      const orv::BullWriteResult r = edit(c.index, c.edit);
      ASSERT_TRUE(r) << r.error;
      // A missing twin is made from the edited plain file: the same bytes.
      const auto [plain, colour] = bulletins().bytes(c.order);
      EXPECT_EQ(get("GT/GTBULLET.BBS"), plain);
      EXPECT_EQ(get("GT/GTBULLET.CBS"), colour);
    }
  }
  // A move down and up again gives the files back as they were.
  put_board(all());
  const auto before = bulletins().bytes(all());
  ASSERT_TRUE(edit(kCount - 2, BulletinEdit::MoveDown));
  ASSERT_TRUE(edit(kCount - 1, BulletinEdit::MoveUp));
  EXPECT_EQ(get("GT/GTBULLET.BBS"), before.first);
  EXPECT_EQ(get("GT/GTBULLET.CBS"), before.second);
}

TEST_F(BullEdit, ATwinOfOtherBulletinsOrAChangedFileIsTold) {
  std::vector<size_t> fewer = all();
  fewer.pop_back();
  const std::string other_colour = bulletins().bytes(fewer).second;
  std::vector<size_t> deleted = all();
  deleted.erase(deleted.begin() + 5);
  struct Case {
    const char* what;
    std::string colour;
    size_t index;  // the bulletin seen at that place is heading 5
    TwinRule rule;
    bool done;
  } cases[] = {
      {"a twin of other bulletins, refused", other_colour, 5, TwinRule::Refuse, false},
      {"a twin of other bulletins, made anew", other_colour, 5, TwinRule::Remake, true},
      {"the bulletin moved meanwhile", bulletins().bytes(all()).second, 6, TwinRule::Remake, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string plain = bulletins().bytes(all()).first;
    put("GT/GTBULLET.BBS", plain);
    put("GT/GTBULLET.CBS", c.colour);
    const orv::BullWriteResult r =
        orv::edit_bulletin(paths_, c.index, seen(5), BulletinEdit::Delete, real_colours(), c.rule);
    EXPECT_EQ(bool(r), c.done) << r.error;
    EXPECT_EQ(r.error.empty(), c.done);
    const auto expected = c.done ? bulletins().bytes(deleted) : std::pair{plain, c.colour};
    EXPECT_EQ(get("GT/GTBULLET.BBS"), expected.first);
    EXPECT_EQ(get("GT/GTBULLET.CBS"), expected.second);
  }
  // No plain file: nothing to edit, and no twin is made.
  fs::remove(root_ / "GT/GTBULLET.BBS");
  fs::remove(root_ / "GT/GTBULLET.CBS");
  EXPECT_EQ(
      orv::edit_bulletin(paths_, 0, {}, BulletinEdit::Delete, real_colours(), TwinRule::Remake)
          .outcome,
      Outcome::Unchanged);
  EXPECT_FALSE(fs::exists(root_ / "GT/GTBULLET.CBS"));
}

// The two files are one change: whichever step of it fails, both are as they were, or both
// hold the edit (once the next start has completed a change left in its journal).
TEST_F(BullEdit, AFailureAtAnyStepLeavesBothAsTheyWere) {
  dos::board_lock_config().file = (root_ / "GT" / "ORV.LCK").string();
  const auto before = bulletins().bytes(all());
  std::vector<size_t> moved = all();
  std::swap(moved[10], moved[11]);
  const auto after = bulletins().bytes(moved);
  int step = 1;
  for (;; ++step) {
    SCOPED_TRACE("failing at step " + std::to_string(step));
    put_board(all());
    const orv::BullHeading tenth = seen(10);
    dos::detail::set_change_fault(step, false);
    const orv::BullWriteResult r = orv::edit_bulletin(paths_, 10, tenth, BulletinEdit::MoveDown,
                                                      real_colours(), TwinRule::Refuse);
    const bool finished = !dos::detail::change_fault_reached();
    dos::detail::set_change_fault(0, false);
    dos::recover_journal();  // the next start, when the journal stayed
    const bool plain_new = get("GT/GTBULLET.BBS") == after.first;
    EXPECT_EQ(get("GT/GTBULLET.BBS"), plain_new ? after.first : before.first);
    EXPECT_EQ(get("GT/GTBULLET.CBS"), plain_new ? after.second : before.second);
    if (r.outcome != Outcome::TwinsDiffer) {
      EXPECT_EQ(r.outcome == Outcome::Done, plain_new);
    }
    if (finished) {
      EXPECT_TRUE(r) << r.error;
      break;
    }
    EXPECT_FALSE(r.error.empty());
  }
  EXPECT_GT(step, 5);
  size_t files = 0;
  for ([[maybe_unused]] const auto& e : fs::directory_iterator(root_ / "GT")) ++files;
  EXPECT_EQ(files, 3u);  // the two files and the lock: nothing staged or kept is left
  dos::board_lock_config().file.clear();
}

// Add on top of a plain file whose twin is missing makes the twin with every bulletin.
TEST_F(BullEdit, AddMakesAMissingTwinWithTheOlderBulletins) {
  put("GT/GTBULLET.BBS", bulletins().bytes(all()).first);
  const orv::BulletinLines added = orv::bulletin_lines(
      {"V1.12\xE1", "April 1, 2026", "Added", "12:00:00"}, {"new text"}, real_colours());
  ASSERT_TRUE(orv::add_bulletin(paths_, added.plain, added.colour, real_colours()));
  std::string colour;
  for (const std::string& l : added.colour) colour += l + "\r\n";
  EXPECT_EQ(get("GT/GTBULLET.CBS"), colour + bulletins().bytes(all()).second);
}

}  // namespace
