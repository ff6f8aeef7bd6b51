// Alt-X: the quit question inside any key wait, its answers, and a second Alt-X ignored.
#include "main/quit.h"

#include <gtest/gtest.h>

#include "kit/input.h"
#include "main/orv_fixture.h"

namespace {

namespace keys = kit::keys;

// Alt-X is tied to orv::confirm_quit as a session hot key, so the question opens from inside
// kit::get_key while wait_for_key loops. A test queues its key script on the memory terminal
// first, with screen captures between the keys, and then starts the wait. After a refusal a
// function key proves that the wait went on; quitting shows as ExitCalled.
class QuitTest : public orvtest::OrvTest {
 protected:
  void SetUp() override {
    OrvTest::SetUp();
    session.hot_keys[keys::AltX] = orv::confirm_quit;
  }
  // Runs a command that waits for one key and returns the key it got.
  kit::Key wait_for_key() {
    // None is no key press, so the wait goes on until a real key arrives.
    for (;;) {
      kit::Key k = kit::get_key();
      if (k != keys::None) return k;
    }
  }
};

TEST_F(QuitTest, NoOrEscReturnsToTheWaitAndRestoresTheScreen) {
  for (kit::Key answer : {kit::key_for_char('n'), keys::Esc}) {
    kit::Screen before = session.screen();
    kit::Screen seen;
    term.key(keys::AltX).action([&] { seen = term.screen(); }).key(answer).key(keys::F5);
    EXPECT_EQ(wait_for_key(), keys::F5);
    // The two corners place the question's box at rows 9-13, columns 26-65.
    EXPECT_EQ(seen.get(9, 26).ch, 0xDA);
    EXPECT_EQ(seen.get(13, 65).ch, 0xD9);
    EXPECT_EQ(seen.get(11, 27).attr, 0x6F);
    EXPECT_EQ(seen.row_text(11, 27, 55), " Quit Orvane, are you sure? Y");
    // The preset answer Y at column 55 has its own attribute, 0x6E against 0x6F for the text.
    EXPECT_EQ(seen.get(11, 55).attr, 0x6E);
    EXPECT_TRUE(session.screen().cells() == before.cells());
  }
}

TEST_F(QuitTest, SecondAltXWhileAskingIsIgnored) {
  kit::Screen seen_first, seen_second;
  term.key(keys::AltX)
      .action([&] { seen_first = term.screen(); })
      .key(keys::AltX)
      .action([&] { seen_second = term.screen(); })
      .key(kit::key_for_char('N'))
      .key(keys::F6);
  // A second question would use up the N and leave F6 to the first one.
  EXPECT_EQ(wait_for_key(), keys::F6);
  EXPECT_TRUE(seen_first.cells() == seen_second.cells());
}

TEST_F(QuitTest, YesOrEnterLeavesWithZero) {
  for (kit::Key answer : {kit::key_for_char('y'), keys::Enter}) {
    bool hook_ran = false;
    // The hook of the previous pass refers to that pass's hook_ran, which is gone by now, so it
    // must not run again.
    orv::clear_exit_hooks();
    orv::add_exit_hook([&] { hook_ran = true; });
    term.key(keys::AltX).key(answer);
    try {
      wait_for_key();
      FAIL() << "did not exit";
    } catch (const orvtest::ExitCalled& e) {
      EXPECT_EQ(e.code, 0);
    }
    EXPECT_TRUE(hook_ran);
  }
}

TEST_F(QuitTest, TypeAheadIsNotTakenAsAnswer) {
  term.key(keys::AltX).type_ahead(kit::key_for_char('y')).key(keys::Esc).key(keys::F7);
  // Had the typed-ahead y counted, ExitCalled would be thrown and F7 not reached.
  EXPECT_EQ(wait_for_key(), keys::F7);
}

}  // namespace
