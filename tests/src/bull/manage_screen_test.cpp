// Bulletins, Manage on the memory terminal: what leaves both files alone (N or Esc at the
// delete question, a twin that refuses its rewrite, a bulletin moved by someone else while
// the list was shown), and a file without bulletins or without a file.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "bull/bull_files.h"
#include "bull/bull_menu.h"
#include "kit/keys.h"
#include "main/orv_fixture.h"
#include "main/paths.h"
#include "main/settings.h"

namespace {

namespace fs = std::filesystem;
namespace keys = kit::keys;
using orvtest::ch;
using ::testing::ElementsAre;

class BullManage : public orvtest::OrvTest {
 protected:
  void SetUp() override {
    OrvTest::SetUp();
    for (const char* d : {"GT", "BB"}) fs::create_directories(drive_c / d);
    orv::host_paths().GTPath = "C:\\GT";
    orv::host_paths().CbsBbs = "C:\\BB";
    bbs = drive_c / "GT" / "GTBULLET.BBS";
    cbs = drive_c / "GT" / "GTBULLET.CBS";
  }
  // Both files of bulletins with these subjects, newest first.
  std::pair<std::string, std::string> files(const std::vector<std::string>& subjects) {
    std::string plain, colour;
    for (const std::string& s : subjects) {
      const orv::BulletinLines l =
          orv::bulletin_lines({"V1.12\xE1", "May 1, 2026", s, "10:00:00"}, {"text of " + s},
                              orv::bull_colours_from_settings());
      for (const std::string& line : l.plain) plain += line + "\r\n";
      for (const std::string& line : l.colour) colour += line + "\r\n";
    }
    colour.insert(colour.size() - 2, "\x1b[0m");
    return {plain, colour};
  }
  void put(const std::pair<std::string, std::string>& f) {
    orvtest::write_file(bbs, f.first);
    orvtest::write_file(cbs, f.second);
  }
  bool seen(const std::string& s) { return orvtest::shows(term.screen(), s); }
  void expect_seen(const std::string& s) {
    term.action([this, s] { shown.push_back(seen(s) ? s : "(missing) " + s); });
  }
  // gtbullet in the chooser's list.
  void choose_gtbullet() { term.keys({keys::Down, keys::Right, keys::Enter}); }
  fs::path bbs, cbs;  // GTBULLET.BBS and .CBS in C:\GT
  std::vector<std::string> shown;
};

TEST_F(BullManage, WhatLeavesBothFilesAlone) {
  const auto abc = files({"A", "B", "C"}), bac = files({"B", "A", "C"});
  struct Case {
    const char* what;
    std::vector<kit::Key> keys;  // after the list is up, before the check
    bool read_only_twin;
    bool moved_meanwhile;  // someone else swaps A and B before the key
    std::string told;      // on the screen after the key
    std::pair<std::string, std::string> after;
  } cases[] = {
      {"N at the delete question", {keys::Delete, ch('n')}, false, false, "[ 3 Bulletins", abc},
      {"Esc at the delete question", {keys::Delete, keys::Esc}, false, false, "[ 3 Bulletins", abc},
      {"a twin that refuses its rewrite",
       {keys::Delete, ch('y')},
       true,
       false,
       "Nothing was changed",
       abc},
      {"a bulletin moved meanwhile", {ch('d')}, false, true, "was changed meanwhile", bac},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    shown.clear();
    put(abc);
    fs::permissions(cbs, c.read_only_twin ? fs::perms(0444) : fs::perms(0644));
    choose_gtbullet();
    expect_seen("   1  May 1, 2026         10:00:00  A");
    if (c.moved_meanwhile) term.action([&] { put(bac); });
    for (kit::Key k : c.keys) term.key(k);
    expect_seen(c.told);
    if (c.told != "[ 3 Bulletins") {
      term.key(keys::Space);  // the error box; then the list, read again
      expect_seen(c.moved_meanwhile ? "   1  May 1, 2026         10:00:00  B" : "[ 3 Bulletins");
    }
    term.key(keys::Esc);
    orv::manage_bull();
    EXPECT_THAT(shown, ::testing::Each(::testing::Not(::testing::StartsWith("(missing)"))));
    EXPECT_EQ(orvtest::read_file(bbs), c.after.first);
    EXPECT_EQ(orvtest::read_file(cbs), c.after.second);
    fs::permissions(cbs, fs::perms(0644));
  }
}

TEST_F(BullManage, AFileWithoutBulletinsOrWithoutAFileIsTold) {
  orvtest::write_file(bbs, "Only a line of text\r\n");
  choose_gtbullet();
  expect_seen("holds no bulletins.");
  term.key(keys::Space);
  orv::manage_bull();
  fs::remove(bbs);
  choose_gtbullet();
  expect_seen("does not exist");
  term.key(keys::Space);
  orv::manage_bull();
  EXPECT_THAT(shown, ElementsAre("holds no bulletins.", "does not exist"));
  EXPECT_FALSE(fs::exists(cbs));  // no twin is made for nothing
}

}  // namespace
