// The memory terminal's script: delays against wait time-outs, typed-ahead keys, actions,
// the end of the script; and its screen helpers.
#include "term/memory.h"

#include <gtest/gtest.h>

namespace {

namespace keys = kit::keys;

TEST(MemoryTerminal, DelaysSpreadOverWaitsOnTheFakeClock) {
  kit::FakeClock clock;
  term::MemoryTerminal t(&clock);
  t.key(keys::F1, 2500).key(keys::F2);
  EXPECT_FALSE(t.poll(1000));
  EXPECT_FALSE(t.poll(0));
  EXPECT_FALSE(t.poll(1000));
  EXPECT_EQ(clock.now_ms(), 2000);
  auto ev = t.poll(1000);  // comes after 500 of the 1000 ms
  ASSERT_TRUE(ev);
  EXPECT_EQ(ev->key, keys::F1);
  EXPECT_EQ(clock.now_ms(), 2500);
  EXPECT_FALSE(t.poll(0));  // typed when the program waits, not before
  EXPECT_EQ(t.poll(-1)->key, keys::F2);
  EXPECT_TRUE(t.script_done());
}

TEST(MemoryTerminal, TypeAheadActionsAndTheEnd) {
  kit::FakeClock clock;
  term::MemoryTerminal t(&clock);
  int ran = 0;
  t.type_ahead(keys::Esc).action([&] { ++ran; }).text("ok");
  EXPECT_EQ(t.poll(0)->key, keys::Esc);
  EXPECT_FALSE(t.poll(0));  // the action waits for a real wait
  EXPECT_EQ(ran, 0);
  EXPECT_EQ(t.poll(-1)->key, kit::key_for_char('o'));
  EXPECT_EQ(ran, 1);
  EXPECT_EQ(t.poll(10)->key, kit::key_for_char('k'));
  EXPECT_THROW(t.poll(-1), term::ScriptEnd);
  t.idle_limit_ms = 5000;
  EXPECT_FALSE(t.poll(4000));
  EXPECT_THROW(t.poll(4000), term::ScriptEnd);
}

TEST(MemoryTerminal, ScreenHelpers) {
  term::MemoryTerminal t;
  kit::Screen s;
  s.fill(3, 0, 3, 79, ' ', 0x1E);
  s.put(3, 10, 'H', 0x1F);
  s.put(3, 11, 'i', 0x1F);
  s.put(20, 70, 0xCD, 0x1B);
  t.present(s);
  EXPECT_EQ(t.row_trimmed(3), "          Hi");
  EXPECT_EQ(t.attr_hex(3, 9, 12), "1E1F1F1E");
  EXPECT_EQ(t.find("Hi"), std::make_pair(3, 10));
  EXPECT_EQ(t.find("\xCD"), std::make_pair(20, 70));
  EXPECT_FALSE(t.contains("Ho"));
  EXPECT_EQ(t.ch(20, 70), 0xCD);
  EXPECT_EQ(t.region_text(2, 9, 3, 12), "    \n Hi \n");
  EXPECT_EQ(t.region_attrs(2, 9, 3, 12), "07070707\n1E1F1F1E\n");
}

}  // namespace
