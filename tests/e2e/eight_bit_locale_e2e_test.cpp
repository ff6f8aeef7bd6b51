// ORV under a Latin-1 locale, in tmux on the test board: a file viewed through the pager
// reaches it in Latin-1, as the sysop's terminal shows it, not in UTF-8.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "board_e2e.h"
#include "tmux/process.h"

namespace fs = std::filesystem;

namespace {

class EightBitLocaleE2E : public e2e::BoardE2E {
 protected:
  void SetUp() override {
    E2E_REQUIRE_TMUX();
    locales_ = fs::path(::testing::TempDir()) / ("latin1_locale_" + std::to_string(::getpid()));
    fs::create_directories(locales_);
    const e2e::ProcessResult made = e2e::run_program(
        {"localedef", "-i", "en_US", "-f", "ISO-8859-1", (locales_ / "en_US.ISO-8859-1").string()});
    if (made.status != 0) GTEST_SKIP() << "localedef cannot make a Latin-1 locale here (locales)";
    shown_ = locales_ / "shown";
    start("eight_bit_locale_e2e", {},
          {{"LOCPATH", locales_.string()},
           {"LC_ALL", "en_US.ISO-8859-1"},
           {"PAGER", "tee " + shown_.string()}});
    to_main_menu();
  }
  void TearDown() override {
    quit();
    BoardE2E::TearDown();
    fs::remove_all(locales_);
  }
  fs::path locales_, shown_;
};

TEST_F(EightBitLocaleE2E, ThePagerGetsTheTextInLatin1) {
  auto& s = *session_;
  s.send_keys({"B"});
  ASSERT_TRUE(s.wait_for("ANSI Edit")) << s.dump();
  s.send_keys({"V"});
  ASSERT_TRUE(s.wait_for("ENTER PATH")) << s.dump();
  s.send_keys({"g", "Enter"});  // gtbullet, whose banner holds the version's sharp s
  ASSERT_TRUE(s.wait_for("-- EOF --")) << s.dump();
  const std::string shown = e2e::read_bytes(shown_);
  EXPECT_NE(shown.find("V1.12\xdf"), std::string::npos) << shown;
  EXPECT_EQ(shown.find("V1.12\xc3\x9f"), std::string::npos) << shown;
  s.send_keys({"Space"});
  EXPECT_TRUE(s.wait_for("ANSI Edit")) << s.dump();
}

}  // namespace
