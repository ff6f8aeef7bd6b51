// The key reader on the memory terminal and the fake clock: tick waits, the idle hook,
// type-ahead, hot keys inside waits (and their re-entry), mouse state.
#include "kit/input.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "kit/window.h"
#include "kit_fixture.h"

namespace {

using kit::Key;
namespace keys = kit::keys;

// Checks how the kit's waits take keys, mouse events and hot keys from a script. A test queues
// input, delays and actions on the memory terminal, then calls kit functions, whose waits play the
// script and move the fake clock on, so ten seconds of waiting cost no real time. Those functions
// take no session argument and act on the session the fixture has built. Hot-key and idle handlers
// run inside the waits, so their effects are read after the wait returns or from an action in
// mid-script.
struct InputTest : kit_test::KitFixture, ::testing::Test {};

TEST_F(InputTest, KeysComeInScriptOrder) {
  term.keys({kit::key_for_char('a'), keys::F2, keys::Enter});
  // The low byte is the character, 0x61 for 'a', but the high byte is set too, so comparing with
  // the bare character would fail.
  EXPECT_EQ(kit::get_key(), 0x1E61);
  EXPECT_EQ(kit::get_key(), keys::F2);
  EXPECT_EQ(kit::get_key(), keys::Enter);
  EXPECT_THROW(kit::get_key(), term::ScriptEnd);
}

// 18.2 ticks make a second: 182 ticks wait 10000 ms and 91 wait 5000, so a key at 7000 ms comes
// after the shorter wait has ended.
TEST_F(InputTest, TickWaitsRunOnTheClock) {
  struct Case {
    const char* name;
    int ticks;
    int key_delay_ms;  // -1: no key
    bool gets_key;
    int64_t waited_ms;
  } cases[] = {
      {"time-out", 182, -1, false, 10000},     {"key first", 182, 3000, true, 3000},
      {"key too late", 91, 7000, false, 5000}, {"key at once", 182, 0, true, 0},
      {"zero ticks", 0, -1, false, 0},
  };
  for (const Case& c : cases) {
    // These stand in for the fixture's own, so each case starts at 0 ms with an empty script; the
    // kit must use the newer session.
    kit::FakeClock clock;
    term::MemoryTerminal t(&clock);
    kit::Session s(t, clock);
    if (c.key_delay_ms >= 0) t.key(keys::Esc, c.key_delay_ms);
    auto got = kit::wait_key(c.ticks);
    EXPECT_EQ(got.has_value(), c.gets_key) << c.name;
    if (got) {
      EXPECT_EQ(*got, keys::Esc) << c.name;
    }
    EXPECT_EQ(clock.now_ms(), c.waited_ms) << c.name;
    // A late key is not lost: the next wait gets it. This follows the clock check because waiting
    // for the key moves the time on.
    if (!c.gets_key && c.key_delay_ms >= 0) {
      EXPECT_EQ(kit::get_key(), keys::Esc) << c.name;
    }
  }
}

TEST_F(InputTest, GetEventTimesOutAndReturnsMouseEvents) {
  kit::MouseEvent m{3, 40, true, false, false, false};
  term.mouse(m, 100).key(keys::Up);
  auto ev = kit::get_event(91);
  ASSERT_TRUE(ev);
  EXPECT_EQ(ev->kind, kit::InputEvent::Kind::Mouse);
  EXPECT_EQ(ev->mouse.col, 40);
  ev = kit::get_event();
  ASSERT_TRUE(ev);
  EXPECT_EQ(ev->key, keys::Up);
  // The script is used up, but a timed wait just returns nothing when its ticks are over, where an
  // untimed get_key would throw ScriptEnd.
  EXPECT_FALSE(kit::get_event(18).has_value());
}

// An idle hook that shows the fake clock's seconds, as the program's clock does.
TEST_F(InputTest, IdleHookRunsWhileWaiting) {
  session.idle_hook = [this] {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%02d", static_cast<int>(clock.now_ms() / 1000 % 100));
    kit::print_screen(23, 71, 0x1F, buf);
  };
  std::string shown_while_waiting;
  // Esc comes at 3.5 s and Enter 2.2 s later, at 5.7 s, so the last whole seconds drawn are 03 and
  // 05.
  term.key(keys::Esc, 3500).action([&] { shown_while_waiting = term.row_text(23, 71, 72); });
  term.key(keys::Enter, 2200);
  EXPECT_EQ(kit::get_key(), keys::Esc);
  EXPECT_EQ(session.screen().row_text(23, 71, 72), "03");
  EXPECT_EQ(kit::get_key(), keys::Enter);
  EXPECT_EQ(shown_while_waiting, "03");  // presented before the next wait
  EXPECT_EQ(session.screen().row_text(23, 71, 72), "05");
}

TEST_F(InputTest, IdleHookRunsInTickWaitsToo) {
  std::vector<int64_t> seen;
  session.idle_hook = [&] { seen.push_back(clock.now_ms()); };
  EXPECT_FALSE(kit::wait_key(182).has_value());
  ASSERT_FALSE(seen.empty());
  EXPECT_GE(seen.back(), 9000);  // still running near the end of the wait
  for (size_t i = 1; i < seen.size(); ++i)
    EXPECT_GE(seen[i] - seen[i - 1], 1000);  // not a busy loop
}

TEST_F(InputTest, TypeAheadIsSeenAndDiscarded) {
  term.type_ahead(kit::key_for_char('y')).type_ahead(keys::Enter).key(kit::key_for_char('n'));
  EXPECT_TRUE(kit::key_waiting());
  EXPECT_TRUE(kit::key_waiting());  // looking does not consume
  kit::clear_typeahead();
  EXPECT_FALSE(kit::key_waiting());  // 'n' is typed only when the program waits
  EXPECT_EQ(kit::get_key(), kit::key_for_char('n'));
}

TEST_F(InputTest, TypeAheadSurvivesAPeekAndComesInOrder) {
  term.type_ahead(kit::key_for_char('1')).type_ahead(kit::key_for_char('2'));
  EXPECT_TRUE(kit::key_waiting());
  EXPECT_EQ(kit::get_key(), kit::key_for_char('1'));
  EXPECT_EQ(kit::wait_key(0), kit::key_for_char('2'));
}

// A quit question bound to Alt-X, guarded against re-entry as the program's is.
struct QuitHandler {
  bool busy = false;
  int asked = 0;
  bool quit = false;
  std::string screen_while_asking;
  term::MemoryTerminal* term = nullptr;

  void operator()() {
    // The get_key below runs hot keys as well, so Alt-X pressed during the question calls this
    // again; the nested call must not open a second window.
    if (busy) return;
    busy = true;
    ++asked;
    kit::Window w = kit::Window::open({9, 26, 13, 65, kit::Border::Single, 0x6F, 0x6F});
    // The literal is split because A is a hex digit and would otherwise be read as part of the
    // \x1b escape.
    w.puts(
        "\n Quit, are you sure? \x1b"
        "AnY\b");
    // Done before the first wait, so that a key typed before the question appeared cannot answer
    // it.
    kit::clear_typeahead();
    for (;;) {
      Key k = kit::get_key();
      uint8_t c = kit::key_char(k);
      // Enter counts as yes. Other keys, the null key left by a nested hot key among them, match
      // neither test and the question stays open.
      if (c == 'y' || c == 'Y' || k == kit::keys::Enter) quit = true;
      if (quit || c == 'n' || c == 'N' || k == kit::keys::Esc) break;
    }
    busy = false;
  }
};

TEST_F(InputTest, HotKeyRunsInsideAWaitAndReturnsTheNullKey) {
  QuitHandler quit;
  session.hot_keys[keys::AltX] = [&] { quit(); };
  kit::Window back = kit::Window::open({0, 0, 23, 79, kit::Border::None, 0x17, 0x17});
  back.puts("menu");
  const auto before = session.screen().save();
  std::string during;
  term.key(kit::key_for_char('a')).key(keys::AltX);
  term.action([&] { during = term.row_text(11, 27, 48); }).key(kit::key_for_char('n'));
  term.key(kit::key_for_char('b'));
  EXPECT_EQ(kit::get_key(), kit::key_for_char('a'));
  EXPECT_EQ(kit::get_key(), keys::None);
  EXPECT_EQ(quit.asked, 1);
  EXPECT_FALSE(quit.quit);
  EXPECT_EQ(during, " Quit, are you sure? Y");
  EXPECT_EQ(session.screen().save(), before);  // back where Alt-X was pressed
  EXPECT_EQ(kit::get_key(), kit::key_for_char('b'));
}

TEST_F(InputTest, HotKeysFireInEveryKindOfWait) {
  int help_shown = 0;
  session.hot_keys[keys::F1] = [&] { ++help_shown; };
  // The first F1 ends get_key with the null key, the second comes 100 ms into the timed wait, and
  // the last two reach get_event on either side of the mouse event: four calls in all.
  term.key(keys::F1).key(keys::F1, 100).key(kit::key_for_char('x')).key(keys::F1);
  kit::MouseEvent m{};
  term.mouse(m).key(keys::F1);
  EXPECT_EQ(kit::get_key(), keys::None);
  // A timed wait interrupted by a hot key goes on and still takes the next key.
  EXPECT_EQ(kit::wait_key(18), kit::key_for_char('x'));
  auto ev = kit::get_event(-1);
  ASSERT_TRUE(ev);
  EXPECT_EQ(ev->key, keys::None);
  EXPECT_EQ(kit::get_event(-1)->kind, kit::InputEvent::Kind::Mouse);
  EXPECT_EQ(kit::get_event(-1)->key, keys::None);
  EXPECT_EQ(help_shown, 4);
}

TEST_F(InputTest, TimedWaitInterruptedByAHotKeyEndsAtItsDeadline) {
  int help_shown = 0;
  session.hot_keys[keys::F1] = [&] { ++help_shown; };
  term.key(keys::F1);
  // With no further key the wait runs out and returns nothing, where the untimed waits return the
  // null key after a hot key.
  EXPECT_FALSE(kit::wait_key(182).has_value());
  EXPECT_EQ(help_shown, 1);
}

TEST_F(InputTest, HotKeyPressedInsideItsOwnHandlerIsIgnoredByTheHandler) {
  QuitHandler quit;
  int help_shown = 0;
  session.hot_keys[keys::AltX] = [&] { quit(); };
  session.hot_keys[keys::F1] = [&] { ++help_shown; };
  // Alt-X while asking, F1 while asking, then the answer.
  term.keys({keys::AltX, keys::AltX, keys::F1, keys::Esc, kit::key_for_char('z')});
  // This one call uses up four of the five keys: the first Alt-X opens the question, the second is
  // turned away by busy, F1 runs its own handler, and Esc answers no.
  EXPECT_EQ(kit::get_key(), keys::None);
  EXPECT_EQ(quit.asked, 1);
  EXPECT_EQ(help_shown, 1);
  EXPECT_FALSE(quit.quit);
  EXPECT_EQ(kit::get_key(), kit::key_for_char('z'));
}

TEST_F(InputTest, HotKeyHandlerAnsweringYes) {
  QuitHandler quit;
  session.hot_keys[keys::AltX] = [&] { quit(); };
  // 'n' was typed ahead when the question opened: thrown away, so Enter answers.
  term.key(keys::AltX).type_ahead(kit::key_for_char('n')).key(keys::Enter);
  EXPECT_EQ(kit::get_key(), keys::None);
  EXPECT_TRUE(quit.quit);
}

TEST_F(InputTest, MouseStateAndReleaseCounters) {
  using kit::MouseEvent;
  // Left goes down, up and down again, right goes down and up: one release each, with left still
  // held at row 7, column 13.
  term.mouse(MouseEvent{4, 10, true, false, false, false})
      .mouse(MouseEvent{4, 10, false, false, true, false})
      .mouse(MouseEvent{6, 12, false, true, false, false})
      .mouse(MouseEvent{7, 13, false, false, false, true})
      .mouse(MouseEvent{7, 13, true, false, false, false})
      .key(keys::Esc);
  EXPECT_EQ(kit::get_key(), keys::Esc);  // mouse events are kept for the status only
  kit::MouseStatus st = kit::mouse_status();
  EXPECT_EQ(st.row, 7);
  EXPECT_EQ(st.col, 13);
  EXPECT_TRUE(st.left);
  EXPECT_FALSE(st.right);
  EXPECT_EQ(st.left_releases, 1);
  EXPECT_EQ(st.right_releases, 1);
  kit::clear_mouse_releases();
  st = kit::mouse_status();
  EXPECT_EQ(st.left_releases, 0);
  EXPECT_EQ(st.right_releases, 0);
  EXPECT_TRUE(st.left);
  kit::mouse_show(true);
  EXPECT_TRUE(kit::mouse_visible());
  kit::mouse_show(false);
  EXPECT_FALSE(kit::mouse_visible());
}

TEST_F(InputTest, TheScreenIsPresentedBeforeEveryWait) {
  // Text starts inside the border at row 2, column 2, so five letters leave the cursor at column
  // 7. There is no refresh here: get_key has to present the screen itself.
  kit::Window w = kit::Window::open({1, 1, 5, 30});
  w.puts("first");
  session.show_cursor(true);
  std::string seen;
  int seen_row = -1, seen_col = -1;
  term.action([&] {
    seen = term.row_text(2, 2, 6);
    seen_row = term.cursor_row();
    seen_col = term.cursor_col();
  });
  term.key(keys::Esc);
  kit::get_key();
  EXPECT_EQ(seen, "first");
  EXPECT_EQ(seen_row, 2);
  EXPECT_EQ(seen_col, 7);
  EXPECT_TRUE(term.cursor_visible());
}

TEST_F(InputTest, BeepReachesTheTerminal) {
  kit::beep();
  EXPECT_EQ(term.bells(), 1);
}

}  // namespace
