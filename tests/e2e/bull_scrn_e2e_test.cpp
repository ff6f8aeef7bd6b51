// The Bulletins and Screens menus of ORV in tmux on the test board: Add to GTBULLET with an
// editor script writing UTF-8 text, Colourise of GTBULLET giving back the colour file Add
// wrote, Delete of a screen pair, and View of a colour screen with its colours; each checked
// on disk and on the screen.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>

#include "board_e2e.h"

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using ::testing::HasSubstr;
using ::testing::StartsWith;

namespace {

using e2e::read_bytes;

class BullScrnE2E : public e2e::BoardE2E {
 protected:
  void SetUp() override {
    E2E_REQUIRE_TMUX();
    hosttree::Options options;
    options.editor = "C:\\GT\\UTIL\\WRITE";
    start("bull_scrn_e2e", options);
    // The editor: writes UTF-8 text with LF line ends into the file it is given.
    const fs::path editor = board_.gt / "UTIL" / "WRITE";
    fs::create_directories(editor.parent_path());
    {
      std::ofstream out(editor);
      out << "#!/bin/sh\nfor last; do :; done\n"
             "printf 'Caf\\303\\251 \\342\\225\\224\\342\\225\\220\\342\\225\\227 5 "
             "\\342\\202\\254\\n"
             "Second line\\n' > \"$last\"\n";
    }
    fs::permissions(editor, fs::perms::owner_all);
    to_main_menu();
  }
  void TearDown() override {
    quit();
    BoardE2E::TearDown();
  }
  // Opens the pull-down of bar letter `bar` (it stays open after a command, so it is opened
  // only when its entry `marker` is not on the screen) and sends the entry's letter.
  ::testing::AssertionResult command(const std::string& bar, const std::string& marker,
                                     const std::string& letter) {
    auto& s = *session_;
    if (s.text().find(marker) == std::string::npos) {
      s.send_keys({bar});
      if (!s.wait_for(marker)) return ::testing::AssertionFailure() << s.dump();
    }
    s.send_keys({letter});
    return ::testing::AssertionSuccess();
  }
};

TEST_F(BullScrnE2E, AddThenColouriseTheBulletinList) {
  auto& s = *session_;
  const fs::path bbs = board_.host_file("GTBULLET.BBS"), cbs = board_.host_file("GTBULLET.CBS");
  const std::string old_plain = read_bytes(bbs), old_colour = read_bytes(cbs);
  ASSERT_FALSE(old_plain.empty());

  ASSERT_TRUE(command("B", "Add to GTBULLET", "G"));
  ASSERT_TRUE(s.wait_for("[ New Bulletin Data ]")) << s.dump();
  s.type("Tested end to end");
  s.send_keys({"Enter"});
  ASSERT_TRUE(s.wait_for("Is this information correct? Y")) << s.dump();
  s.send_keys({"Enter"});
  // One character of the text (the euro sign) has no DOS form.
  ASSERT_TRUE(s.wait_for("1 character(s) of the text have no DOS form")) << s.dump();
  s.send_keys({"Space"});
  ASSERT_TRUE(s.wait_gone("no DOS form")) << s.dump();

  const std::string plain = read_bytes(bbs), colour = read_bytes(cbs);
  EXPECT_THAT(plain, StartsWith("\r\n\r\n== Orvane V1.12\xE1 " + std::string(60, '=') + "\r\n"));
  EXPECT_THAT(plain, HasSubstr("   SUBJECT: " + std::string(23, ' ') + "Tested end to end" +
                               std::string(16, ' ')));
  EXPECT_THAT(plain, HasSubstr(std::string(79, '-') +
                               "\r\n\r\nCaf\x82 \xC9\xCD\xBB 5 ?\r\nSecond line\r\n" + old_plain));
  EXPECT_THAT(colour, StartsWith("\x1b[0m\r\n\r\n\x1b[34;40m\xCD\xCD \x1b[36;40mOrvane"));
  EXPECT_THAT(colour, HasSubstr("\x1b[1;37;40mCaf\x82 \xC9\xCD\xBB 5 ?\r\n\x1b[1;37;40mSecond "
                                "line\r\n" +
                                old_colour.substr(0, old_colour.size() - 2) + "\x1b[0m\r\n"));

  // Colourise of gtbullet: the twin is there, so Y replaces it, with the same bytes.
  ASSERT_TRUE(command("B", "Add to GTBULLET", "C"));
  ASSERT_TRUE(s.wait_for("gtwelcom")) << s.dump();
  s.send_keys({"Down", "Right", "Enter"});
  ASSERT_TRUE(s.wait_for("Replace <C:\\GT\\gtbullet.cbs>? N")) << s.dump();
  fs::remove(cbs);
  fs::copy_file(board_.host_file("GTBULLET.BBS"), cbs);  // a twin that is plainly not Add's
  s.send_keys({"y"});
  ASSERT_TRUE(s.wait_gone("Replace <")) << s.dump();
  ASSERT_TRUE(s.wait_gone("gtwelcom")) << s.dump();
  EXPECT_EQ(e2e::bytes_once(cbs, colour), colour);
}

TEST_F(BullScrnE2E, DeleteAScreenPairAndViewAColourScreen) {
  auto& s = *session_;
  ASSERT_TRUE(fs::exists(board_.gt / "GTWELCOM.CBS") && fs::exists(board_.gt / "GTWELCOM.BBS"));
  ASSERT_TRUE(command("S", "ANSI Edit", "D"));
  ASSERT_TRUE(s.wait_for("protocol")) << s.dump();
  s.send_keys({"Down", "Down", "Down", "Down", "Enter"});  // gtwelcom
  ASSERT_TRUE(s.wait_for("Delete <C:\\GT\\gtwelcom.cbs> (ORV restore undoes it)? N")) << s.dump();
  s.send_keys({"y"});
  ASSERT_TRUE(s.wait_for("Delete <C:\\GT\\gtwelcom.bbs> (ORV restore undoes it)? N")) << s.dump();
  s.send_keys({"y"});
  ASSERT_TRUE(s.wait_gone("Delete <")) << s.dump();
  // The plain file goes once its question has closed: wait until it reads as nothing.
  EXPECT_EQ(e2e::bytes_once(board_.gt / "GTWELCOM.BBS", ""), "");
  EXPECT_FALSE(fs::exists(board_.gt / "GTWELCOM.CBS"));
  EXPECT_FALSE(fs::exists(board_.gt / "GTWELCOM.BBS"));
  EXPECT_TRUE(fs::exists(board_.gt / "GTSYSID.CBS"));

  // View of gtsysid: the pager shows the colour screen with its colours.
  // The bar moves to View first, so that the menu afterwards is the one before.
  ASSERT_TRUE(s.wait_for("ANSI Edit")) << s.dump();
  s.send_keys({"Down"});
  e2e::Captured menu;
  e2e::eventually([&] { return (menu = s.capture()).attr_of("View") == 0x71; });
  ASSERT_EQ(menu.attr_of("View"), 0x71) << menu.dump();
  menu = s.settled();
  s.send_keys({"Enter"});
  ASSERT_TRUE(s.wait_for("protocol")) << s.dump();
  s.send_keys({"Down", "Down", "Down", "Right", "Right", "Right", "Enter"});  // gtsysid
  ASSERT_TRUE(s.wait_for("System identification")) << s.dump();
  e2e::Captured page = s.settled();
  EXPECT_EQ(page.attr_of("System identification"), 0x0E) << page.dump();  // colour 14
  EXPECT_EQ(page.attr_of("Net 250, node 400"), 0x0F) << page.dump();      // colour 15
  s.send_keys({"q"});
  ASSERT_TRUE(s.wait_for("-- EOF --")) << s.dump();
  s.send_keys({"Space"});
  EXPECT_TRUE(s.wait_restored(menu));
}

}  // namespace
