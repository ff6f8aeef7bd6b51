// Output into a window: every control code, wrapping, scrolling, formatted and positioned
// text, clearing and scrolling. The test window has 5 rows of 10 columns inside its border.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "kit/window.h"
#include "kit_fixture.h"

namespace {

using kit::Border;
using kit::Window;

// Each test writes through one small window and reads the result back from its cells, its cursor
// and the session's screen. The window spans screen rows 0 to 6 and columns 0 to 11, so interior
// cell (r, c) lies at screen cell (r + 1, c + 1). Window coordinates start at 0 inside the border,
// while the session's cursor and screen use screen coordinates. The window starts with 0x3F for
// its border and 0x1F for its text. Loops over cases reuse the window and clear it before each
// case.
struct OutputTest : kit_test::KitFixture, ::testing::Test {
  Window w = Window::open({0, 0, 6, 11, Border::Single, 0x3F, 0x1F});

  // Trailing blanks are cut from each row, so an untouched row compares as "". Blanks written at
  // the end of a row therefore can't be told from cells nobody wrote.
  std::vector<std::string> interior() const {
    std::vector<std::string> rows;
    for (int r = 0; r < w.rows(); ++r) {
      std::string t;
      for (int c = 0; c < w.cols(); ++c) t.push_back(static_cast<char>(w.get_cell(r, c).ch));
      while (!t.empty() && t.back() == ' ') t.pop_back();
      rows.push_back(t);
    }
    return rows;
  }
};

using Rows = std::vector<std::string>;

// A line wraps as soon as its tenth cell is filled, so "0123456789\nx" leaves row 1 empty and puts
// x on row 2. The last row is the exception: the cursor waits at (4, 9) and the window scrolls
// only when more text arrives. Tabs stop at column 8, and a second tab goes to the next row.
// Column code 0x50 is 80, which is held to column 9. String literals are split after \x1b where
// the next letter is a hex digit, since "\x1bC" would be read as one longer escape.
TEST_F(OutputTest, TextAndControlCodesPlaceTheCursor) {
  struct Case {
    const char* name;
    std::string text;
    Rows rows;
    int row, col;
  } cases[] = {
      {"plain", "abc", {"abc", "", "", "", ""}, 0, 3},
      {"line feed", "ab\ncd", {"ab", "cd", "", "", ""}, 1, 2},
      {"carriage return", "abc\rx", {"xbc", "", "", "", ""}, 0, 1},
      {"backspace", "ab\bx", {"ax", "", "", "", ""}, 0, 2},
      {"backspace wraps up", "abc\n\bx", {"abc      x", "", "", "", ""}, 1, 0},
      {"backspace at home", "\bx", {"x", "", "", "", ""}, 0, 1},
      {"tab", "a\tb", {"a       b", "", "", "", ""}, 0, 9},
      {"tab past the edge", "a\t\tb", {"a", "b", "", "", ""}, 1, 1},
      {"wrap", "0123456789ab", {"0123456789", "ab", "", "", ""}, 1, 2},
      {"scroll", "1\n2\n3\n4\n5\n6", {"2", "3", "4", "5", "6"}, 4, 1},
      {"full last line waits", "1\n2\n3\n4\n0123456789", {"1", "2", "3", "4", "0123456789"}, 4, 9},
      {"full last line then text",
       "1\n2\n3\n4\n0123456789x",
       {"2", "3", "4", "0123456789", "x"},
       4,
       1},
      {"full line then newline", "0123456789\nx", {"0123456789", "", "x", "", ""}, 2, 1},
      {"column",
       "ab\x1b"
       "C\x05x",
       {"ab   x", "", "", "", ""},
       0,
       6},
      {"row", "ab\x1bR\x02x", {"ab", "", "  x", "", ""}, 2, 3},
      {"column beyond the edge",
       "\x1b"
       "C\x50x",
       {"         x", "", "", "", ""},
       1,
       0},
      {"repeat",
       "<\x1b"
       "D*\x04>",
       {"<****>", "", "", "", ""},
       0,
       6},
      {"repeat a box character",
       "\x1b"
       "D\xC4\x0C",
       {"\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4", "\xC4\xC4", "", "", ""},
       1,
       2},
      {"clear to end of line",
       "abcdef\r\x1b"
       "C\x02\x1b"
       "EL",
       {"ab", "", "", "", ""},
       0,
       2},
      {"clear to end of window",
       "aaaa\nbbbb\ncccc\x1bR\x01\x1b"
       "C\x02\x1b"
       "ES",
       {"aaaa", "bb", "", "", ""},
       1,
       2},
      {"clear window",
       "aaaa\nbbbb\x1b"
       "EWz",
       {"z", "", "", "", ""},
       0,
       1},
      {"unknown code dropped", "a\x1bQb", {"ab", "", "", "", ""}, 0, 2},
      {"bell writes nothing",
       "a\x07"
       "b",
       {"ab", "", "", "", ""},
       0,
       2},
  };
  for (const Case& c : cases) {
    // Clearing also sends the cursor home, so each expected position counts from (0, 0).
    w.clear();
    w.puts(c.text);
    EXPECT_EQ(interior(), c.rows) << c.name;
    EXPECT_EQ(w.row(), c.row) << c.name;
    EXPECT_EQ(w.col(), c.col) << c.name;
  }
}

TEST_F(OutputTest, AttributeCodes) {
  struct Case {
    const char* name;
    uint8_t start;
    std::string text;
    uint8_t attr;
  } cases[] = {
      {"set", 0x3F,
       "\x1b"
       "A>N",
       0x3E},
      {"background", 0x9F,
       "\x1b"
       "B\x4Ax",
       0xCF},
      {"foreground", 0x9F,
       "\x1b"
       "F\x7Cx",
       0x9C},
      {"plus", 0x1F, "\x1b+x", 0x20},
      {"minus", 0x1F, "\x1b-x", 0x1E},
      {"intensity on", 0x17, "\x1bIx", 0x1F},
      {"intensity off", 0x1F, "\x1bIx", 0x17},
      {"blink", 0x17, "\x1bLx", 0x97},
      {"blink off", 0x97, "\x1bLx", 0x17},
      {"reverse", 0x17, "\x1bXx", 0x71},
      {"reverse keeps intensity and blink", 0x9E, "\x1bXx", 0xE9},
  };
  for (const Case& c : cases) {
    w.clear();
    w.set_attr(c.start);
    w.puts(c.text);
    EXPECT_EQ(w.get_cell(0, 0).attr, c.attr) << c.name;
    // The new attribute stays in force for later text, beyond the character just written.
    EXPECT_EQ(w.attr(), c.attr) << c.name;
  }
}

// The prompt fills columns 0 to 4 of row 1, N lands in column 5 and the backspace steps back onto
// it without erasing it. The '>' is the argument of code A, character 0x3E, so it sets the
// attribute and is not shown.
TEST_F(OutputTest, DefaultAnswerConventionPutsTheCursorOnIt) {
  w.puts(
      "\n Ok? \x1b"
      "A>N\b");
  EXPECT_EQ(interior()[1], " Ok? N");
  EXPECT_EQ(w.get_cell(1, 5).attr, 0x3E);
  EXPECT_EQ(w.get_cell(1, 1).attr, 0x1F);
  // Output to the active window carries the text cursor, in screen coordinates.
  EXPECT_EQ(session.cursor_row(), 2);
  EXPECT_EQ(session.cursor_col(), 6);
}

// The window must remember an unfinished code between calls, whether the next byte comes from puts
// or putc. 0x4E would print as N, but here it completes code A. The repeat code likewise waits for
// its character and then its count, giving three # after the x.
TEST_F(OutputTest, ControlCodesSplitAcrossCalls) {
  w.puts("\x1b");
  w.puts("A");
  w.putc(0x4E);
  w.puts(
      "x\x1b"
      "D");
  w.putc('#');
  w.putc(3);
  EXPECT_EQ(interior()[0], "x###");
  EXPECT_EQ(w.get_cell(0, 0).attr, 0x4E);
}

TEST_F(OutputTest, BellSoundsOnTheTerminal) {
  w.puts("\x07x\x07");
  EXPECT_EQ(term.bells(), 2);
}

// The limit holds for one call, so the second printf still writes. The 255 characters fill three
// rows of 80 and 15 cells of row 3, which is why the second text starts at column 15.
TEST_F(OutputTest, PrintfCutsAt255Characters) {
  Window big = Window::open({0, 0, 24, 79, Border::None, 0x07, 0x07});
  big.printf("%s", std::string(300, 'x').c_str());
  big.printf("|%d|%s", 42, "y");
  int xs = 0;
  for (int r = 0; r < 25; ++r)
    for (char ch : session.screen().row_text(r)) xs += ch == 'x';
  EXPECT_EQ(xs, 255);
  EXPECT_EQ(session.screen().row_text(3, 15, 20), "|42|y ");
}

TEST_F(OutputTest, PositionedTextIsClippedAndLeavesTheCursor) {
  w.gotoxy(2, 3);
  w.print_at(0, 6, 0x4F, "abcdefgh");  // cut at the right edge
  w.print_at(9, 0, 0x4F, "nowhere");
  // Text that starts left of the interior loses its first characters: from column -2, x and y fall
  // away and z lands in column 0.
  w.print_at(1, -2, 0x4F, "xyz");
  EXPECT_EQ(interior()[0], "      abcd");
  EXPECT_EQ(interior()[1], "z");
  EXPECT_EQ(w.get_cell(0, 6).attr, 0x4F);
  EXPECT_EQ(session.screen().get(1, 11).ch, 0xB3);  // the border is intact
  EXPECT_EQ(w.row(), 2);
  EXPECT_EQ(w.col(), 3);
  kit::print_screen(24, 75, 0x1F, "12:00:00");
  // Only columns 75 to 79 exist for the text, so the last three of its eight characters are
  // dropped.
  EXPECT_EQ(session.screen().row_text(24, 75, 79), "12:00");
  EXPECT_EQ(session.screen().get(24, 75).attr, 0x1F);
}

// Scrolling gives the newly exposed row the current attribute, while the rows that move keep their
// own, here 0x1F. Scrolling by more rows than the window has empties it.
TEST_F(OutputTest, ClearingAndScrollingUseTheTextAttribute) {
  w.puts("1111\n2222\n3333\n4444\n5555");
  w.set_attr(0x4E);
  w.scroll_up();
  EXPECT_EQ(interior(), (Rows{"2222", "3333", "4444", "5555", ""}));
  EXPECT_EQ(w.get_cell(4, 0).attr, 0x4E);
  EXPECT_EQ(w.get_cell(0, 0).attr, 0x1F);
  w.scroll_down(2);
  EXPECT_EQ(interior(), (Rows{"", "", "2222", "3333", "4444"}));
  w.clear_line(3);
  EXPECT_EQ(interior(), (Rows{"", "", "2222", "", "4444"}));
  w.scroll_up(9);
  EXPECT_EQ(interior(), (Rows{"", "", "", "", ""}));
  w.puts("abc");
  w.clear();
  EXPECT_EQ(interior()[0], "");
  EXPECT_EQ(w.get_cell(0, 0).attr, 0x4E);
  EXPECT_EQ(w.row(), 0);
  EXPECT_EQ(w.col(), 0);
}

TEST_F(OutputTest, GotoxyStaysInsideAndPutCell) {
  // Both coordinates are held to the last interior cell, (4, 9), whereas put_cell drops a position
  // outside.
  w.gotoxy(7, 20);
  EXPECT_EQ(w.row(), 4);
  EXPECT_EQ(w.col(), 9);
  w.put_cell(2, 2, 0xFE, 0x2A);
  EXPECT_EQ(session.screen().get(3, 3), (kit::Cell{0xFE, 0x2A}));
  w.put_cell(5, 0, 'x', 0x2A);  // outside the interior: ignored
  // Interior cell (5, 0) would fall on screen cell (6, 1), which is part of the bottom border.
  EXPECT_EQ(session.screen().get(6, 1).ch, 0xC4);
}

}  // namespace
