// Windows: borders, titles and border messages, shadows, save and restore, fit failures.
#include "kit/window.h"

#include <gtest/gtest.h>

#include <string>

#include "kit_fixture.h"

namespace {

using kit::Border;
using kit::Window;
using kit::WindowSpec;

// The tests open windows over a patterned background and check individual cells, or compare the
// whole screen with a copy saved earlier. A window covers cells when it opens and gives them back
// when it closes, by an explicit close or at the end of its handle's life. The session keeps the
// open windows, and the active one is reached through the address of its current handle, so moving
// a handle changes that address. Specifications give the first row and column, then the last row
// and column, all inclusive.
struct WindowTest : kit_test::KitFixture, ::testing::Test {
  kit::Screen& scr() { return session.screen(); }
  // A background so that saves and restores have something to give back.
  void paint_background() { scr().fill(0, 0, 24, 79, 0xB1, 0x17); }
};

// Rows 2 to 4 and columns 10 to 14 make 3 by 5 cells. A border takes one cell on each side and
// leaves 1 by 3, while a window without one uses all of them, its corner included, in the text
// attribute.
TEST_F(WindowTest, BordersAndInterior) {
  struct Case {
    Border border;
    const char* top;
    const char* middle;
    const char* bottom;
  } cases[] = {
      {Border::Single, "\xDA\xC4\xC4\xC4\xBF", "\xB3   \xB3", "\xC0\xC4\xC4\xC4\xD9"},
      {Border::Double, "\xC9\xCD\xCD\xCD\xBB", "\xBA   \xBA", "\xC8\xCD\xCD\xCD\xBC"},
      {Border::None, "     ", "     ", "     "},
  };
  for (const Case& c : cases) {
    paint_background();
    Window w = Window::open({2, 10, 4, 14, c.border, 0x3F, 0x1E});
    ASSERT_TRUE(w.is_open());
    EXPECT_EQ(scr().row_text(2, 10, 14), c.top);
    EXPECT_EQ(scr().row_text(3, 10, 14), c.middle);
    EXPECT_EQ(scr().row_text(4, 10, 14), c.bottom);
    const bool bordered = c.border != Border::None;
    EXPECT_EQ(w.rows(), bordered ? 1 : 3);
    EXPECT_EQ(w.cols(), bordered ? 3 : 5);
    EXPECT_EQ(scr().get(3, 11).attr, 0x1E);
    EXPECT_EQ(scr().get(2, 10).attr, bordered ? 0x3F : 0x1E);
    EXPECT_EQ(scr().get(3, 15), (kit::Cell{0xB1, 0x17}));  // outside untouched
  }
}

// Offsets count from the border's left corner at column 22, so offset 5 is column 27 and offset 29
// is column 51. A left title starts at offset 1, and a right title ends just before the right
// corner.
TEST_F(WindowTest, TitlesAndMessagesAtTheirOffsets) {
  Window w = Window::open({6, 22, 12, 77, Border::Single, 0x4F, 0x4F});  // 56 wide
  w.title("[ Error ]", kit::TitlePos::Left, 0x4E);
  EXPECT_EQ(scr().row_text(6, 22, 32), "\xDA[ Error ]\xC4");
  EXPECT_EQ(scr().get(6, 23).attr, 0x4E);
  EXPECT_EQ(scr().get(6, 32).attr, 0x4F);
  w.title("[ Mid ]", kit::TitlePos::Centre, 0x4F);  // (56 - 7) / 2 = 24
  EXPECT_EQ(scr().row_text(6, 22 + 24, 22 + 30), "[ Mid ]");
  // Setting a new title first redraws the border line; otherwise pieces of the longer old title
  // would remain beside it.
  EXPECT_EQ(scr().row_text(6, 22, 24), "\xDA\xC4\xC4");  // the old title is gone
  w.title("[R]", kit::TitlePos::Right, 0x4F);
  EXPECT_EQ(scr().row_text(6, 73, 77), "\xC4[R]\xBF");
  w.title_at("AT", 5, 0x4F);
  EXPECT_EQ(scr().row_text(6, 27, 28), "AT");
  w.message(" [Esc]=Quit ", 29, 0x1B);
  EXPECT_EQ(scr().row_text(12, 51, 62), " [Esc]=Quit ");
  EXPECT_EQ(scr().get(12, 51).attr, 0x1B);
  EXPECT_EQ(scr().get(12, 50), (kit::Cell{0xC4, 0x4F}));
  // Too long: cut before the corner.
  w.message(std::string(80, '='), 50, 0x4F);
  // Offset 50 is column 72, which leaves five cells before the corner at column 77.
  EXPECT_EQ(scr().row_text(12, 72, 77), "=====\xD9");
}

// The shadow covers two columns to the right, 61 and 62, starting one row below the top, and one
// row beneath the window, starting two columns in at column 12.
TEST_F(WindowTest, ShadowKeepsCharactersAndReplacesAttributes) {
  paint_background();
  Window w = Window::open({2, 10, 6, 60, Border::Single, 0x3F, 0x3F});
  w.shadow();
  for (int r = 3; r <= 7; ++r) {
    EXPECT_EQ(scr().get(r, 61), (kit::Cell{0xB1, 0x07})) << r;
    EXPECT_EQ(scr().get(r, 62), (kit::Cell{0xB1, 0x07})) << r;
  }
  EXPECT_EQ(scr().get(2, 61), (kit::Cell{0xB1, 0x17}));  // the row of the top border
  EXPECT_EQ(scr().get(7, 12), (kit::Cell{0xB1, 0x07}));
  EXPECT_EQ(scr().get(7, 11), (kit::Cell{0xB1, 0x17}));
  EXPECT_EQ(scr().get(8, 30), (kit::Cell{0xB1, 0x17}));
  // Closing must give back the shadow's cells as well as the window's own.
  w.close();
  for (int r = 0; r < kit::kRows; ++r) ASSERT_EQ(scr().get(r, 61), (kit::Cell{0xB1, 0x17}));
}

// The window touches the bottom right corner of the screen, so its shadow would fall on row 25 and
// columns 80 and 81, none of which exist. The handle's destructor closes the window at the end of
// the block.
TEST_F(WindowTest, ShadowAtTheScreenEdgeIsClipped) {
  paint_background();
  const auto before = scr().save();
  {
    Window w = Window::open({20, 70, 24, 79, Border::Double, 0x1B, 0x1B});
    w.shadow();
    EXPECT_EQ(scr().get(24, 79).ch, 0xBC);
  }
  EXPECT_EQ(scr().save(), before);
}

// The inner window and its shadow overlap the outer one, so closing it has to bring back the outer
// window's text, border and shadow exactly. Both shadows are drawn by the open hook, which shows
// that what the hook draws outside the window is restored too.
TEST_F(WindowTest, NestedShadowedWindowsRestoreInReverseOrder) {
  paint_background();
  scr().put(23, 1, 'O', 0x1F);
  const auto empty = scr().save();
  Window outer =
      Window::open({5, 5, 15, 50, Border::Double, 0x1B, 0x1B}, [](Window& w) { w.shadow(); });
  outer.puts("outer text");
  const auto with_outer = scr().save();
  {
    Window inner =
        Window::open({8, 30, 18, 70, Border::Single, 0x3F, 0x3F}, [](Window& w) { w.shadow(); });
    ASSERT_TRUE(inner.is_open());
    EXPECT_EQ(kit::active_window(), &inner);
    EXPECT_EQ(scr().get(19, 40).attr, 0x07);
    EXPECT_EQ(scr().get(12, 30), (kit::Cell{0xB3, 0x3F}));
  }
  EXPECT_EQ(scr().save(), with_outer);
  EXPECT_EQ(kit::active_window(), &outer);
  outer.close();
  EXPECT_FALSE(outer.is_open());
  EXPECT_EQ(scr().save(), empty);
  EXPECT_EQ(kit::active_window(), nullptr);
}

// Windows b and c were opened over a, so the cells they covered included some of a's. Once a is
// closed, those must count as background again, or closing b and c would bring parts of a back to
// the screen.
TEST_F(WindowTest, ClosingOutOfOrderKeepsTheWindowsAboveAndRestoresInTheEnd) {
  paint_background();
  const auto empty = scr().save();
  Window a = Window::open({1, 1, 10, 40, Border::Single, 0x1B, 0x1B});
  a.puts("a text");
  Window b = Window::open({5, 20, 20, 60, Border::Double, 0x3F, 0x3F});
  b.shadow();
  b.puts("b text");
  Window c = Window::open({3, 30, 8, 79, Border::Single, 0x4F, 0x4F});
  const auto with_all = scr().save();
  a.close();
  EXPECT_TRUE(b.is_open());
  EXPECT_TRUE(c.is_open());
  EXPECT_EQ(kit::active_window(), &c);
  // Where nothing lay over a, the background is back; b and c are untouched.
  EXPECT_EQ(scr().get(2, 2), (kit::Cell{0xB1, 0x17}));
  // Cell (9, 20) belongs to b's left border and lies inside a's old area, so closing a must not
  // touch it.
  EXPECT_EQ(scr().get(9, 20), with_all[9 * kit::kCols + 20]);
  for (int r = 3; r <= 8; ++r)
    for (int col = 30; col <= 79; ++col) ASSERT_EQ(scr().get(r, col), with_all[r * 80 + col]);
  b.close();  // under c, over a's old place
  c.close();
  EXPECT_EQ(scr().save(), empty);
  EXPECT_TRUE(session.windows().empty());
}

// The second window is opened before the assignment closes the first, so the older one is closed
// while the newer lies over part of it. The handle then stands for the newer window.
TEST_F(WindowTest, AHandleTakesANewerWindow) {
  paint_background();
  const auto empty = scr().save();
  Window w = Window::open({2, 2, 8, 30});
  w = Window::open({4, 10, 12, 50, Border::Double, 0x1E, 0x1E});
  ASSERT_TRUE(w.is_open());
  EXPECT_EQ(w.spec().ecol, 50);
  EXPECT_EQ(kit::active_window(), &w);
  EXPECT_EQ(scr().get(2, 2), (kit::Cell{0xB1, 0x17}));  // the first is closed
  EXPECT_EQ(scr().get(4, 10), (kit::Cell{0xC9, 0x1E}));
  w.close();
  EXPECT_EQ(scr().save(), empty);
}

// The block ends the life of the emptied handle w, which must not close the window it gave away.
// The active window has to follow the move, since its address is now that of moved.
TEST_F(WindowTest, MovedHandleStaysTheActiveWindow) {
  Window moved;
  {
    Window w = Window::open({0, 0, 24, 79, Border::None, 0x07, 0x17});
    moved = std::move(w);
  }
  ASSERT_TRUE(moved.is_open());
  EXPECT_EQ(kit::active_window(), &moved);
  EXPECT_EQ(scr().get(0, 0).attr, 0x17);
}

// Rows must lie in 0 to 24 and columns in 0 to 79, and the end may not come before the start. A
// bordered window needs at least one interior cell: rows 3 to 4 are all border, and so are columns
// 3 to 4.
TEST_F(WindowTest, AWindowThatDoesNotFitFails) {
  struct Case {
    WindowSpec spec;
  } cases[] = {
      {{-1, 0, 5, 10}},
      {{0, -1, 5, 10}},
      {{20, 0, 25, 10}},
      {{0, 70, 5, 80}},
      {{5, 0, 4, 10}},
      {{0, 10, 5, 9}},
      {{3, 3, 4, 40, Border::Single}},
      {{3, 3, 10, 4, Border::Double}},
  };
  paint_background();
  const auto before = scr().save();
  for (const Case& c : cases) {
    // The error is reset so that one left by the previous case can't satisfy the check.
    session.set_error(kit::Error::None, "");
    Window w = Window::open(c.spec);
    EXPECT_FALSE(w.is_open());
    EXPECT_EQ(session.error(), kit::Error::BadPosition);
    EXPECT_NE(session.error_text().find("window"), std::string::npos) << session.error_text();
  }
  // A failed open leaves the screen and the session's list of windows as they were.
  EXPECT_EQ(scr().save(), before);
  EXPECT_TRUE(session.windows().empty());
  // The smallest windows that do fit.
  EXPECT_TRUE(Window::open({24, 79, 24, 79, Border::None}).is_open());
  EXPECT_TRUE(Window::open({22, 77, 24, 79, Border::Single}).is_open());
}

// The hook runs inside open, before the caller has its handle, and the window must already be
// usable. Rows 2 to 6 less the border leave 3, and the first interior cell is screen cell (3, 3).
TEST_F(WindowTest, OpenHookSeesTheNewWindow) {
  int hook_rows = -1;
  Window w = Window::open({2, 2, 6, 20}, [&](Window& opened) {
    hook_rows = opened.rows();
    opened.puts("hooked");
  });
  EXPECT_EQ(hook_rows, 3);
  EXPECT_EQ(scr().row_text(3, 3, 8), "hooked");
}

// Calls on a handle without a window are ignored and sizes read as 0, so callers may keep using a
// handle whose open failed.
TEST_F(WindowTest, EmptyHandleDoesNothing) {
  Window w;
  const auto before = scr().save();
  w.puts("text");
  w.title("t", kit::TitlePos::Left, 0x1F);
  w.shadow();
  w.close();
  EXPECT_FALSE(w.is_open());
  EXPECT_EQ(w.rows(), 0);
  EXPECT_EQ(scr().save(), before);
}

}  // namespace
