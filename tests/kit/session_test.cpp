// The session: monochrome mapping, what reaches the terminal, suspend and resume, help
// categories, the current session.
#include <gtest/gtest.h>

#include "kit/window.h"
#include "kit_fixture.h"

namespace {

// The tests draw into the session's screen and compare it with what the in-memory terminal
// received. Drawing changes only the session's own cells; a refresh, a suspend or a resume carries
// them to the terminal, and the monochrome mapping applies on that way out. The later tests follow
// state that nests: help categories that are pushed and popped, and sessions where the newest one
// alive is current. The last test ends a session while a window handle still exists.
struct SessionTest : kit_test::KitFixture, ::testing::Test {};

// The blink bit 0x80 is carried over and the rest is mapped as if it were absent: 0x9E is blink
// plus 0x1E, 0x1E shows as 0x07, so the result is 0x87. Likewise 0xF1 becomes 0xF0 because 0x71
// becomes 0x70.
TEST_F(SessionTest, MonochromeMapsEveryAttributeToAReadableOne) {
  struct Case {
    uint8_t attr, shown;
  } cases[] = {
      {0x07, 0x07}, {0x0F, 0x0F}, {0x00, 0x00}, {0x70, 0x70},  // already monochrome
      {0x01, 0x01}, {0x09, 0x09},                              // underline
      {0x71, 0x70}, {0x74, 0x70}, {0x7F, 0x70},                // selection bars: reverse
      {0x1F, 0x0F}, {0x4F, 0x0F}, {0x3F, 0x0F}, {0x6F, 0x0F},  // bright text
      {0x1B, 0x0F}, {0x5B, 0x0F}, {0x1E, 0x07}, {0x3E, 0x07},
      {0x17, 0x07}, {0x5C, 0x07},  // normal text
      {0x12, 0x07}, {0x13, 0x07}, {0x10, 0x07}, {0x8F, 0x8F},
      {0xF1, 0xF0}, {0x9E, 0x87},  // blink kept
  };
  session.set_monochrome(true);
  for (const Case& c : cases) {
    EXPECT_EQ(session.shown_attr(c.attr), c.shown) << std::hex << int(c.attr);
  }
  // With the mapping off, every attribute in the table must come through unchanged.
  session.set_monochrome(false);
  for (const Case& c : cases) EXPECT_EQ(session.shown_attr(c.attr), c.attr);
}

// Each pair is drawn side by side somewhere in the program and must stay apart.
TEST_F(SessionTest, MonochromeKeepsNeighbouringAttributesApart) {
  // The check compares the two mapped values with each other and leaves the values themselves
  // open. For instance 0x1E shows as 0x07, 0x1F as 0x0F and 0x71 as 0x70, which keeps a menu
  // entry, its letter and the bar distinct.
  struct Case {
    const char* where;
    uint8_t a, b;
  } cases[] = {
      {"bar menu entry and selection letter", 0x1E, 0x1F},
      {"bar menu entry and selection bar", 0x1E, 0x71},
      {"pull-down entry and selection letter", 0x1E, 0x1B},
      {"pull-down entry and selection bar", 0x1E, 0x71},
      {"pull-down letter and selection bar", 0x1B, 0x71},
      {"form label and field", 0x1F, 0x1E},
      {"form field and field being edited", 0x1E, 0x7F},
      {"question text and default answer", 0x3F, 0x3E},
      {"quit question text and default answer", 0x6F, 0x6E},
      {"help text and selection bar", 0x4F, 0x74},
      {"help window and text", 0x4E, 0x4F},
      {"picker window and bar", 0x7F, 0x1F},
      {"title window border and first line", 0x5C, 0x5F},
  };
  session.set_monochrome(true);
  for (const Case& c : cases)
    EXPECT_NE(session.shown_attr(c.a), session.shown_attr(c.b)) << c.where;
}

TEST_F(SessionTest, MonochromeChangesOnlyWhatIsShown) {
  session.screen().put(1, 1, 'A', 0x71);
  session.screen().put(1, 2, 'B', 0x1F);
  session.set_monochrome(true);
  session.refresh();
  // The string holds two hex digits per cell: 0x71 is shown as 70 and 0x1F as 0F.
  EXPECT_EQ(term.attr_hex(1, 1, 2), "700F");
  EXPECT_EQ(term.row_text(1, 1, 2), "AB");
  // The stored attribute stays in colour. If the mapping were written back into the screen,
  // switching monochrome off could not recover 0x71.
  EXPECT_EQ(session.screen().get(1, 1).attr, 0x71);
  session.set_monochrome(false);
  session.refresh();
  // No cell was drawn since the last refresh, yet the terminal must get new attributes. A change
  // of mode therefore has to count as a change even when the screen's cells are the same.
  EXPECT_EQ(term.attr_hex(1, 1, 2), "711F");
}

// This test builds its own terminal, passing false for colour, because the mode depends on the
// terminal. The request to leave monochrome is ignored without an error.
TEST(SessionWithoutColour, IsMonochromeWhateverIsAsked) {
  kit::FakeClock clock;
  term::MemoryTerminal t(&clock, false);
  kit::Session s(t, clock);
  EXPECT_TRUE(s.monochrome());
  s.set_monochrome(false);
  EXPECT_TRUE(s.monochrome());
  s.screen().put(0, 0, 'x', 0x74);
  s.refresh();
  EXPECT_EQ(t.attr(0, 0), 0x70);
}

TEST_F(SessionTest, RefreshShowsScreenAndCursor) {
  kit::print_screen(5, 10, 0x4E, "hello");
  // The cursor is part of what a refresh delivers: its place and visibility are set on the session
  // and reach the terminal together with the text.
  session.set_cursor(5, 12);
  session.show_cursor(true);
  EXPECT_FALSE(term.contains("hello"));  // nothing is shown before a refresh
  session.refresh();
  EXPECT_EQ(term.find("hello"), std::make_pair(5, 10));
  EXPECT_EQ(term.attr(5, 14), 0x4E);
  EXPECT_EQ(term.cursor_row(), 5);
  EXPECT_EQ(term.cursor_col(), 12);
  EXPECT_TRUE(term.cursor_visible());
  session.show_cursor(false);
  session.refresh();
  EXPECT_FALSE(term.cursor_visible());
}

TEST_F(SessionTest, SuspendHandsTheTerminalOverAndResumeRedraws) {
  kit::print_screen(0, 0, 0x1F, "before");
  // No refresh was called after the text was drawn, so suspend itself must send pending output
  // before it hands over.
  session.suspend();
  EXPECT_TRUE(term.suspended());
  EXPECT_EQ(term.row_text(0, 0, 5), "before");  // what the child's screen replaces
  kit::print_screen(0, 0, 0x1F, "after!");
  // Resume redraws from the session's screen, which may have changed in the meantime, and again
  // needs no separate refresh.
  session.resume();
  EXPECT_FALSE(term.suspended());
  EXPECT_EQ(term.row_text(0, 0, 5), "after!");
  EXPECT_EQ(term.screen().cells(), session.screen().cells());
}

// The item category wins over the screen category, which wins over the top of the stack; zero
// means not set.
TEST_F(SessionTest, HelpCategoryInForce) {
  EXPECT_EQ(session.category_in_force(), 0);
  session.push_category(26);
  EXPECT_EQ(session.category_in_force(), 26);
  session.screen_category = 3;
  EXPECT_EQ(session.category_in_force(), 3);
  session.item_category = 41;
  EXPECT_EQ(session.category_in_force(), 41);
  session.item_category = 0;
  session.screen_category = 0;
  session.pop_category();
  session.pop_category();  // popping an empty stack does nothing
  EXPECT_EQ(session.category_in_force(), 0);
  // A screen category set before a push gives way to it and comes back with the pop.
  session.screen_category = 1;
  // A push must set aside the screen and item categories, since otherwise 1 would still hide the
  // pushed 26. The matching pop brings them back.
  session.push_category(26);
  EXPECT_EQ(session.category_in_force(), 26);
  session.pop_category();
  EXPECT_EQ(session.category_in_force(), 1);
  session.screen_category = 0;
  // So does the category of the menu entry whose command pushes.
  session.item_category = 35;
  session.push_category(26);
  EXPECT_EQ(session.category_in_force(), 26);
  session.pop_category();
  EXPECT_EQ(session.category_in_force(), 35);
  session.item_category = 0;
  // The stack holds 20 entries. Pushes 21 to 25 are not stored but are counted, so the first five
  // pops only cancel them and 20 stays in force. Without the count, callers that pair each push
  // with a pop would remove entries belonging to others.
  for (int i = 1; i <= 25; ++i) session.push_category(i);
  EXPECT_EQ(session.category_stack.size(), 20u);
  EXPECT_EQ(session.category_in_force(), 20);
  for (int i = 0; i < 5; ++i) session.pop_category();  // the pops of the ignored pushes
  EXPECT_EQ(session.category_in_force(), 20);
  session.pop_category();
  EXPECT_EQ(session.category_in_force(), 19);
}

TEST_F(SessionTest, ErrorsAndTheCurrentSession) {
  EXPECT_EQ(&kit::Session::current(), &session);
  {
    kit::FakeClock clock2;
    term::MemoryTerminal t2(&clock2);
    kit::Session inner(t2, clock2);
    EXPECT_EQ(kit::Session::find_current(), &inner);
    kit::print_screen(0, 0, 0x07, "inner");
    // print_screen takes no session argument and draws on the current one, so the text lands on
    // the inner screen and the outer one stays blank.
    EXPECT_EQ(inner.screen().row_text(0, 0, 4), "inner");
  }
  // Ending the inner session makes the previous one current again.
  EXPECT_EQ(kit::Session::find_current(), &session);
  EXPECT_EQ(session.screen().row_text(0, 0, 4), "     ");
  session.set_error(kit::Error::NoMemory, "Out of memory");
  EXPECT_EQ(session.error(), kit::Error::NoMemory);
  EXPECT_EQ(session.error_text(), "Out of memory");
}

// The handle is declared before the block so that it outlives the session, terminal and clock.
// Closing it afterwards must not reach for the screen that has gone. A plain TEST is used because
// the fixture's own session would still be current here.
TEST(SessionEnd, WindowsThatOutliveTheirSessionCloseQuietly) {
  kit::Window survivor;
  {
    kit::FakeClock clock;
    term::MemoryTerminal t(&clock);
    kit::Session s(t, clock);
    survivor = kit::Window::open({2, 2, 10, 40});
    ASSERT_TRUE(survivor.is_open());
  }
  EXPECT_EQ(kit::Session::find_current(), nullptr);
  survivor.close();
  EXPECT_FALSE(survivor.is_open());
}

}  // namespace
