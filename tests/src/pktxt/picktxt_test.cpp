// The text-line picker on the memory terminal: layout arithmetic, the window and its
// decorations, the key table, the letter jump, the mouse, persistent mode, errors.
// Screen coordinates from 0.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "kit/input.h"
#include "kit/session.h"
#include "pktxt/orvpicktxt.h"
#include "term/memory.h"

namespace {

namespace keys = kit::keys;
using orv::PickState;

// n items of 8 characters; the first letters run A..Z and round again ("A000", "B001", ...).
std::vector<std::string> items_of(int n) {
  std::vector<std::string> v;
  for (int i = 0; i < n; ++i) {
    char buf[16];
    std::snprintf(buf, sizeof buf, "%c%07d", 'A' + i % 26, i);
    v.push_back(buf);
  }
  return v;
}

// The window used by most cases: rows 3 to 8 (4 rows inside), columns 5 to 66 (60 inside).
constexpr int kSrow = 3, kScol = 5, kErow = 8, kEcol = 66;

class PickTest : public ::testing::Test {
 protected:
  void SetUp() override { picker.set_mouse(true); }
  void TearDown() override {
    int flags = orv::kPickIsOpen;
    picker.close(flags);
    picker.set_mouse(true);
  }
  // Runs a one-shot picker over the default window.
  int pick(const std::vector<std::string>& items, int erow = kErow, int ecol = kEcol) {
    int flags = orv::kPickCloseOnEnd;
    return picker.orvpicktxt(kSrow, kScol, erow, ecol, orv::kPickDoubleLine, 0x7E, 0x7F, 0x1F,
                             items, {}, flags);
  }
  // Script: the keys, then a snapshot of the record and the screen, then the closing key.
  void script(const std::vector<kit::Key>& ks, kit::Key closing = keys::Enter) {
    for (kit::Key k : ks) term.key(k);
    term.action([this] {
      seen = picker.state();
      shown = session.screen();
    });
    term.key(closing);
  }
  // Screen cell of item i's cell in the default window, from the record seen.
  std::pair<int, int> cell_of(int i) const {
    return {kSrow + 1 + orv::cell_row(seen, i), kScol + 1 + orv::cell_col(seen, i)};
  }
  std::string text_at(int row, int col, int len) const {
    return shown.row_text(row, col, col + len - 1);
  }

  kit::FakeClock clock;
  term::MemoryTerminal term{&clock};
  kit::Session session{term, clock};
  orv::TextPicker picker;  // after the session: it goes first
  PickState seen;
  kit::Screen shown;
};

TEST(PickLayout, ColumnsGapsMarginsAndPages) {
  struct Case {
    const char* name;
    int count, width, inner, rows;
    int cols, spare, gap, margin, lastshown;
    std::vector<int> cell_cols;
  };
  const Case cases[] = {
      {"30 of 8 in 60", 30, 8, 60, 4, 5, 20, 3, 1, 19, {4, 15, 26, 37, 48}},
      {"as wide as the interior", 3, 20, 20, 5, 1, 0, 0, 0, 2, {0}},
      {"narrow window: one column", 10, 6, 9, 3, 1, 3, 1, 0, 2, {1}},
      {"short list, last on page", 7, 3, 30, 5, 5, 15, 2, 1, 6, {3, 8, 13, 18, 23}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    PickState s;
    s.count = c.count;
    s.width = c.width;
    s.inner_width = c.inner;
    s.rows = c.rows;
    orv::make_layout(s);
    EXPECT_EQ(s.cols, c.cols);
    EXPECT_EQ(s.spare, c.spare);
    EXPECT_EQ(s.gap, c.gap);
    EXPECT_EQ(s.margin, c.margin);
    EXPECT_EQ(s.perpage, c.rows * c.cols);
    EXPECT_EQ(s.lastshown, c.lastshown);
    for (int k = 0; k < c.cols; ++k) EXPECT_EQ(orv::cell_col(s, k), c.cell_cols[k]) << k;
  }
}

TEST(PickLayout, DerivedPositions) {
  PickState s;
  s.count = 30;
  s.width = 8;
  s.inner_width = 60;
  s.rows = 4;
  orv::make_layout(s);  // 5 columns, 20 a page
  struct Case {
    int i, row_start, row_end, page_end, page_start;
  };
  const Case cases[] = {
      {0, 0, 4, 19, 0},     {7, 5, 9, 26, 0},     {19, 15, 19, 29, 0},
      {26, 25, 29, 29, 10}, {29, 25, 29, 29, 10}, {22, 20, 24, 29, 5},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.i);
    EXPECT_EQ(orv::row_start(s, c.i), c.row_start);
    EXPECT_EQ(orv::row_end(s, c.i), c.row_end);
    EXPECT_EQ(orv::page_end(s, c.i), c.page_end);
    EXPECT_EQ(orv::page_start(s, c.i), c.page_start);
  }
}

TEST_F(PickTest, WindowCellsAndBorderTexts) {
  for (bool mouse : {true, false}) {
    SCOPED_TRACE(mouse ? "mouse" : "no mouse");
    picker.set_mouse(mouse);
    const auto items = items_of(30);
    script({});
    EXPECT_EQ(pick(items), 0);
    // Cells at columns 4, 15, 26, 37, 48 of the interior; item 0 highlighted.
    const int cols[] = {4, 15, 26, 37, 48};
    for (int k = 0; k < 5; ++k) {
      EXPECT_EQ(text_at(kSrow + 1, kScol + 1 + cols[k], 8), items[k]);
      EXPECT_EQ(shown.get(kSrow + 1, kScol + 1 + cols[k]).attr, k == 0 ? 0x1F : 0x7F);
      EXPECT_EQ(text_at(kSrow + 4, kScol + 1 + cols[k], 8), items[15 + k]);
    }
    EXPECT_EQ(text_at(kSrow + 1, kScol + 1, 4), "    ");
    EXPECT_EQ(shown.get(kSrow + 1, kScol + 4).attr, 0x7F);
    // Arrows and border texts only with the mouse.
    const uint8_t up = shown.get(kSrow + 1, kEcol).ch, down = shown.get(kErow - 1, kEcol).ch;
    EXPECT_EQ(up == 24 && down == 25, mouse);
    EXPECT_EQ(picker.state().arrows, mouse ? 1 : 0);
    EXPECT_EQ(text_at(kSrow, kScol + 2, 8) == "[Select]", mouse);
    EXPECT_EQ(text_at(kErow, kEcol - 14, 12) == " [Esc]=Quit ", mouse);
    if (mouse) {
      EXPECT_EQ(shown.get(kSrow + 1, kEcol).attr, 0x7E);
      EXPECT_EQ(shown.get(kSrow, kScol + 2).attr, 0x7F);
      EXPECT_EQ(shown.get(kErow, kEcol - 14).attr, 0x7F);
    }
    // The one-shot window is gone.
    EXPECT_TRUE(session.windows().empty());
  }
}

TEST_F(PickTest, WithoutBorder) {
  // btype 5: the interior is the whole window and no arrows are drawn on it.
  const auto items = items_of(3);
  const kit::Screen before = session.screen();
  script({keys::Right});
  int flags = orv::kPickCloseOnEnd;
  EXPECT_EQ(
      picker.orvpicktxt(10, 20, 11, 39, orv::kPickNoBorder, 0x7E, 0x7F, 0x1F, items, {}, flags), 1);
  EXPECT_EQ(seen.inner_width, 20);
  EXPECT_EQ(seen.rows, 2);
  EXPECT_EQ(seen.arrows, 0);
  // (20 - 2) / (8 + 2): one column; spare 12, gap 6, margin 0; two rows a page.
  EXPECT_EQ(shown.row_text(10, 20, 39), "      A0000000      ");
  EXPECT_EQ(shown.row_text(11, 20, 39), "      B0000001      ");
  EXPECT_EQ(shown.get(11, 26).attr, 0x1F);
  EXPECT_EQ(seen.lastshown, 1);
  EXPECT_TRUE(session.screen().cells() == before.cells());
}

TEST_F(PickTest, WidthLimitsAndAutomaticWidth) {
  // An item as wide as the interior fits in one column; one wider is refused unopened.
  std::vector<std::string> fits = {std::string(60, 'x'), "y"};
  script({keys::Right});
  EXPECT_EQ(pick(fits), 1);
  EXPECT_EQ(seen.cols, 1);
  EXPECT_EQ(seen.gap, 0);
  EXPECT_EQ(picker.error(), orv::kPickOk);

  std::vector<std::string> wide = {std::string(61, 'x')};
  const kit::Screen before = session.screen();
  EXPECT_EQ(pick(wide), -1);
  EXPECT_EQ(picker.error(), orv::kPickTooWide);
  EXPECT_TRUE(session.windows().empty());
  EXPECT_TRUE(session.screen().cells() == before.cells());

  // A window the kit cannot open (below the screen, or a border without a row inside it):
  // -1 with the kit's own reason, not the width error.
  for (int erow : {30, kSrow + 1}) {
    SCOPED_TRACE(erow);
    EXPECT_EQ(pick(fits, erow), -1);
    EXPECT_EQ(picker.error(), orv::kPickNoWindow);
    EXPECT_EQ(session.error(), kit::Error::BadPosition);
    EXPECT_TRUE(session.windows().empty());
  }

  // ecol -1: the window is the longest item plus the border.
  const std::vector<std::string> names = {"ONE", "THREE", "SEVENTEEN"};
  script({});
  EXPECT_EQ(pick(names, kErow, -1), 0);
  EXPECT_EQ(seen.inner_width, 9);
  EXPECT_EQ(shown.get(kSrow, kScol + 10).ch, 0xBB);  // double-line corner
  EXPECT_EQ(text_at(kSrow + 3, kScol + 1, 9), "SEVENTEEN");
}

TEST_F(PickTest, KeyTable) {
  // 5 columns, 4 rows: page 0..19. 30 items end on a full row (25..29), 28 on a short one.
  struct Case {
    const char* name;
    int count;
    std::vector<kit::Key> keys;
    int current, first, lastshown;
  };
  const kit::Key D = keys::Down, R = keys::Right, L = keys::Left, U = keys::Up;
  const kit::Key PgDn = keys::PgDn, PgUp = keys::PgUp, Home = keys::Home, End = keys::End;
  const Case cases[] = {
      {"nothing: Left on 0, Up in row 0, Home on 0", 30, {L, U, Home}, 0, 0, 19},
      {"Right and Down move the highlight", 30, {R, R, D}, 7, 0, 19},
      {"Down off the page scrolls with current", 30, {D, D, D, D}, 20, 5, 24},
      {"Up inside the page moves the highlight only", 30, {D, D, D, D, U}, 15, 5, 24},
      {"Up above the page scrolls back", 30, {D, D, D, D, U, U, U, U}, 0, 0, 19},
      {"Left on a later page's first item: back one row, last of the new top row",
       30,
       {D, D, D, D, U, U, U, L},
       4,
       0,
       19},
      {"Right on lastshown scrolls by a row", 30, {D, D, D, R, R, R, R, R}, 20, 5, 24},
      {"Down past the last item: the page moves, current stays",
       28,
       {D, D, D, D, R, R, R, D},
       23,
       10,
       27},
      {"Down in the last row does nothing", 30, {End, D}, 29, 10, 29},
      {"PgDn keeps the offset and shows a full last page", 30, {R, R, PgDn}, 12, 10, 29},
      {"PgDn at the end does nothing", 30, {PgDn, PgDn}, 10, 10, 29},
      {"PgDn past the end of a short row takes the row above",
       28,
       {D, D, D, R, R, R, R, PgDn},
       24,
       10,
       27},
      {"PgUp keeps the offset", 30, {End, PgUp}, 19, 0, 19},
      {"End off the page, then Home", 30, {End, Home}, 0, 0, 19},
      {"End on the page moves the highlight only", 30, {PgDn, End}, 29, 10, 29},
      {"End on the last item does nothing", 30, {End, End}, 29, 10, 29},
      {"Right on the last item does nothing", 30, {End, R}, 29, 10, 29},
      {"Home with first 0 moves the highlight only", 30, {R, R, D, Home}, 0, 0, 19},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const auto items = items_of(c.count);
    script(c.keys);
    EXPECT_EQ(pick(items), c.current);
    EXPECT_EQ(seen.current, c.current);
    EXPECT_EQ(seen.first, c.first);
    EXPECT_EQ(seen.lastshown, c.lastshown);
    // The page on screen matches the record: the top-left cell holds item `first`, and the
    // current item is the one highlighted cell.
    EXPECT_EQ(text_at(kSrow + 1, kScol + 5, 8), items[c.first]);
    int highlighted = 0;
    for (int i = seen.first; i <= seen.lastshown; ++i) {
      auto [row, col] = cell_of(i);
      EXPECT_EQ(text_at(row, col, 8), items[i]) << i;
      if (shown.get(row, col).attr == 0x1F) {
        ++highlighted;
        EXPECT_EQ(i, c.current);
      }
    }
    EXPECT_EQ(highlighted, 1);
  }
}

TEST_F(PickTest, OneRowWindowKeepsTheCurrentItemOnThePage) {
  // One row inside the border, 5 columns: 7 items make the pages 0..4 and 5..6. Down from
  // column 3 has no item below; the page moves and the current item must stay a shown item.
  const kit::Key D = keys::Down, R = keys::Right, U = keys::Up, PgUp = keys::PgUp;
  const kit::Key PgDn = keys::PgDn;
  struct Case {
    const char* name;
    std::vector<kit::Key> keys;
    int current, first, lastshown;
  };
  const Case cases[] = {
      {"Down with no item below: the last item", {R, R, R, D}, 6, 5, 6},
      {"then Up: the item above", {R, R, R, D, U}, 1, 0, 4},
      {"then PgUp: the same column", {R, R, R, D, PgUp}, 1, 0, 4},
      {"Down with an item below", {R, D}, 6, 5, 6},
      {"PgDn past the end: the last item", {R, R, R, PgDn}, 6, 5, 6},
      {"PgDn then Up", {R, R, R, PgDn, U}, 1, 0, 4},
  };
  const auto items = items_of(7);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    script(c.keys);
    EXPECT_EQ(pick(items, kSrow + 2), c.current);
    EXPECT_EQ(seen.first, c.first);
    EXPECT_EQ(seen.lastshown, c.lastshown);
    auto [row, col] = cell_of(c.current);
    EXPECT_EQ(row, kSrow + 1);
    EXPECT_EQ(text_at(row, col, 8), items[c.current]);
    EXPECT_EQ(shown.get(row, col).attr, 0x1F);
  }
}

TEST_F(PickTest, LetterJump) {
  // First letters: items 0..25 are A..Z, 26..29 are A..D again.
  struct Case {
    const char* name;
    std::vector<kit::Key> keys;
    int current, first;
  };
  const auto ch = [](char c) { return kit::key_for_char(static_cast<uint8_t>(c)); };
  const Case cases[] = {
      {"on the page: highlight only", {ch('c')}, 2, 0},
      {"upper and lower case alike", {ch('C')}, 2, 0},
      {"off the page near the end: full last page", {ch('a')}, 26, 10},
      {"two items alternate", {ch('a'), ch('a')}, 0, 0},
      {"only item with its letter: nothing", {ch('f'), ch('f')}, 5, 0},
      {"off the page: its row at the top", {keys::End, ch('b')}, 1, 0},
      {"wraps round before current", {ch('x'), ch('e')}, 4, 0},
      {"zero character byte: nothing", {keys::F2, kit::alt_key('a')}, 0, 0},
      {"no item with that letter", {ch('7')}, 0, 0},
  };
  const auto items = items_of(30);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    script(c.keys);
    EXPECT_EQ(pick(items), c.current);
    EXPECT_EQ(seen.first, c.first);
  }
  // A jump far down a long list puts the found item's row at the top of the page.
  const auto many = items_of(100);  // 'Z' at 25, 51, 77
  script({keys::Home, kit::key_for_char('z'), kit::key_for_char('z')});
  EXPECT_EQ(pick(many), 51);
  EXPECT_EQ(seen.first, 50);
  EXPECT_EQ(seen.lastshown, 69);
}

TEST_F(PickTest, TypingTheStartOfAnItemMovesTheBarToIt) {
  // An echo list of 5,000 echoes after its fixed entry, each behind its mark (blank or *).
  std::vector<std::string> items = {" NOT IN ECHOLIST"};
  for (int i = 0; i < 5000; ++i) {
    char buf[40];
    std::snprintf(buf, sizeof buf, "%cE%02d/%03d ECHO", i % 7 == 0 ? '*' : ' ', 1 + i / 100,
                  i % 100);
    items.push_back(buf);
  }
  const auto typed = [](std::string_view text) {
    std::vector<kit::Key> k;
    for (char c : text) k.push_back(kit::key_for_char(static_cast<uint8_t>(c)));
    return k;
  };
  struct Case {
    const char* name;
    std::vector<kit::Key> keys;
    int current;
  };
  std::vector<kit::Key> moved_between = typed("e03");
  moved_between.push_back(keys::Down);
  for (kit::Key k : typed("e05")) moved_between.push_back(k);
  const Case cases[] = {
      {"a reference", typed("E37/042"), 1 + 36 * 100 + 42},
      {"in lower case, behind a *", typed("e01/007"), 1 + 7},
      {"its start only", typed("E50/"), 1 + 4900},
      {"a key that starts nothing more goes by its letter", typed("E01/0x"), 1},
      {"a move ends the text typed", moved_between, 1 + 400},
      {"the fixed entry behind its blank", typed("not"), 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    script(c.keys);
    EXPECT_EQ(pick(items, 20, 40), c.current);
  }
}

TEST_F(PickTest, MovesRedrawOnlyTheTwoCellsAndScrollsMoveTheWindow) {
  const auto items = items_of(30);
  kit::Screen before;
  term.action([&] { before = session.screen(); });
  script({keys::Right});
  EXPECT_EQ(pick(items), 1);
  std::vector<int> changed;
  for (int i = 0; i < kit::kRows * kit::kCols; ++i)
    if (!(before.cells()[i] == shown.cells()[i])) changed.push_back(i);
  // Only the attributes of the two cells changed: 8 + 8 screen cells.
  EXPECT_EQ(changed.size(), 16u);
  for (int i : changed) {
    const int row = i / kit::kCols, col = i % kit::kCols;
    EXPECT_EQ(row, kSrow + 1);
    EXPECT_TRUE((col >= kScol + 5 && col < kScol + 13) || (col >= kScol + 16 && col < kScol + 24))
        << col;
  }

  // Down from the bottom row: rows 1..3 show what rows 0..3 showed one step up.
  kit::Screen top;
  term.keys({keys::Down, keys::Down, keys::Down});
  term.action([&] { top = session.screen(); });
  script({keys::Down});
  EXPECT_EQ(pick(items), 20);
  for (int r = 0; r < 3; ++r)
    EXPECT_EQ(shown.row_text(kSrow + 1 + r, kScol + 1, kEcol - 1),
              top.row_text(kSrow + 2 + r, kScol + 1, kEcol - 1));
  EXPECT_EQ(text_at(kSrow + 4, kScol + 5, 8), items[20]);
}

TEST_F(PickTest, PersistentModeResumes) {
  const auto items = items_of(30);
  int flags = 0;
  auto call = [&] {
    return picker.orvpicktxt(kSrow, kScol, kErow, kEcol, orv::kPickDoubleLine, 0x7E, 0x7F, 0x1F,
                             items, {}, flags);
  };
  int opened = 0;
  term.keys({keys::PgDn, keys::Right, keys::Enter});
  flags = 0;
  auto hook = [&](kit::Window&) { ++opened; };
  EXPECT_EQ(picker.orvpicktxt(kSrow, kScol, kErow, kEcol, orv::kPickDoubleLine, 0x7E, 0x7F, 0x1F,
                              items, hook, flags),
            11);
  EXPECT_EQ(flags & orv::kPickIsOpen, orv::kPickIsOpen);
  EXPECT_EQ(session.windows().size(), 1u);
  // The second call resumes on the same page and item; the open hook is not run again.
  script({});
  EXPECT_EQ(call(), 11);
  EXPECT_EQ(seen.first, 10);
  EXPECT_EQ(opened, 1);
  // A list of another length is not resumed: a new layout, the old window replaced.
  const auto other = items_of(12);
  int other_flags = flags;
  script({});
  EXPECT_EQ(picker.orvpicktxt(kSrow, kScol, kErow, kEcol, orv::kPickDoubleLine, 0x7E, 0x7F, 0x1F,
                              other, {}, other_flags),
            0);
  EXPECT_EQ(seen.count, 12);
  EXPECT_EQ(session.windows().size(), 1u);
  term.keys({keys::PgDn, keys::Right, keys::Enter});
  EXPECT_EQ(call(), 11);
  // Esc keeps the window too; the caller closes it.
  term.key(keys::Esc);
  EXPECT_EQ(call(), -1);
  EXPECT_EQ(picker.error(), orv::kPickEsc);
  EXPECT_EQ(session.windows().size(), 1u);
  picker.close(flags);
  EXPECT_TRUE(session.windows().empty());
  EXPECT_EQ(flags & orv::kPickIsOpen, 0);
  // Flags cleared: a new layout from the top.
  script({});
  EXPECT_EQ(call(), 0);
  picker.close(flags);
}

// Pickers are separate objects: a one-shot choice made while a persistent list is open
// leaves that list's page, item and window alone, and a picker's window closes with it.
TEST_F(PickTest, EachPickerKeepsItsOwnListAndWindow) {
  const auto items = items_of(30);
  int flags = 0;
  auto call = [&] {
    return picker.orvpicktxt(kSrow, kScol, kErow, kEcol, orv::kPickDoubleLine, 0x7E, 0x7F, 0x1F,
                             items, {}, flags);
  };
  term.keys({keys::PgDn, keys::Right, keys::Enter});
  EXPECT_EQ(call(), 11);
  {
    orv::TextPicker inner;
    int once = orv::kPickCloseOnEnd;
    term.keys({keys::Down, keys::Enter});
    EXPECT_EQ(inner.orvpicktxt(12, 10, 18, -1, orv::kPickSingleLine, 0x7E, 0x7F, 0x1F, items_of(5),
                               {}, once),
              1);
    EXPECT_EQ(inner.state().count, 5);
    EXPECT_EQ(session.windows().size(), 1u);  // the one-shot window is gone again
  }
  script({});
  EXPECT_EQ(call(), 11);
  EXPECT_EQ(seen.count, 30);
  EXPECT_EQ(seen.first, 10);
  {
    orv::TextPicker kept;
    int open = 0;
    term.key(keys::Enter);
    EXPECT_EQ(kept.orvpicktxt(12, 10, 18, -1, orv::kPickSingleLine, 0x7E, 0x7F, 0x1F, items_of(3),
                              {}, open),
              0);
    EXPECT_EQ(session.windows().size(), 2u);
  }
  EXPECT_EQ(session.windows().size(), 1u);  // closed when its picker went
  picker.close(flags);
  EXPECT_TRUE(session.windows().empty());
}

TEST_F(PickTest, Mouse) {
  const auto items = items_of(30);
  auto click = [&](int row, int col, bool right = false) {
    term.mouse({row, col, !right, right, false, false});
    term.mouse({row, col, false, false, !right, right});
  };
  // A left click on an item chooses it.
  picker.set_mouse(true);
  click(kSrow + 2, kScol + 1 + 26 + 3);  // row 1, column 2: item 7
  EXPECT_EQ(pick(items), 7);
  EXPECT_EQ(picker.error(), orv::kPickOk);
  // A click on a gap, or on a blank cell after the last item, does nothing.
  const auto seven = items_of(7);
  click(kSrow + 1, kScol + 1 + 13);  // gap between columns 0 and 1
  click(kSrow + 2, kScol + 1 + 37);  // row 1, column 3: no item 8
  term.key(keys::Enter);
  EXPECT_EQ(pick(seven), 0);
  // A right click anywhere is Esc.
  click(0, 0, true);
  EXPECT_EQ(pick(items), -1);
  EXPECT_EQ(picker.error(), orv::kPickEsc);
  // Holding the down arrow scrolls row by row and leaves nothing highlighted, also when the
  // current item moves with the page into the new bottom row.
  term.keys({keys::Down, keys::Down, keys::Down});
  term.mouse({kErow - 1, kEcol, true, false, false, false});
  term.mouse({kErow - 1, kEcol, false, false, true, false}, 200);
  script({});
  EXPECT_EQ(pick(items), 25);  // two rows down, the current item moving with the page
  EXPECT_EQ(seen.first, 10);
  for (int i = seen.first; i <= seen.lastshown; ++i) {
    auto [row, col] = cell_of(i);
    EXPECT_NE(shown.get(row, col).attr, 0x1F) << i;
  }
  // Without mouse support clicks are ignored.
  picker.set_mouse(false);
  click(kSrow + 2, kScol + 1 + 26 + 3);
  term.key(keys::Enter);
  EXPECT_EQ(pick(items), 0);
}

TEST_F(PickTest, EmptyList) {
  const std::vector<std::string> none;
  script({keys::Right, keys::Down, keys::End, keys::PgDn, kit::key_for_char('a')});
  EXPECT_EQ(pick(none), -1);
  EXPECT_EQ(picker.error(), orv::kPickEsc);
  EXPECT_EQ(seen.count, 0);
  EXPECT_EQ(text_at(kSrow + 1, kScol + 1, 60), std::string(60, ' '));
}

}  // namespace
