// The Screen, key codes and clock ticks.
#include "kit/screen.h"

#include <gtest/gtest.h>

#include "kit/clock.h"
#include "kit/keys.h"

namespace {

// These tests check the screen's cell store, the conversion of characters to key codes, and time
// arithmetic, all without a session or a window. A screen has rows 0 to 24 and columns 0 to 79;
// writes outside are dropped and fills are clipped, both corners included. Reading outside gives a
// blank with attribute 0x07, the same as an untouched cell. A generation number rises when cells
// change, and a saved copy puts the whole screen back.
TEST(Screen, PutGetAndFillStayInsideTheScreen) {
  kit::Screen s;
  s.put(0, 0, 'A', 0x1F);
  s.put(24, 79, 'Z', 0x4E);
  s.put(25, 0, 'X', 0x11);  // outside: ignored
  s.put(0, -1, 'X', 0x11);
  s.fill(23, 78, 30, 90, 0xB1, 0x17);  // clipped to the corner
  EXPECT_EQ(s.get(0, 0), (kit::Cell{'A', 0x1F}));
  EXPECT_EQ(s.get(24, 79), (kit::Cell{0xB1, 0x17}));
  EXPECT_EQ(s.get(23, 78), (kit::Cell{0xB1, 0x17}));
  EXPECT_EQ(s.get(23, 77), (kit::Cell{' ', 0x07}));
  EXPECT_EQ(s.get(-1, 5), (kit::Cell{' ', 0x07}));
  EXPECT_EQ(s.row_text(0, 0, 3), "A   ");
  EXPECT_EQ(s.row_text(24, 76), "  \xB1\xB1");
}

TEST(Screen, SaveRestoreAndGenerationCountsOnlyChanges) {
  kit::Screen s;
  s.put(5, 5, 'q', 0x70);
  const auto saved = s.save();
  const uint64_t g = s.generation();
  s.put(5, 5, 'q', 0x70);  // same cell: no change
  EXPECT_EQ(s.generation(), g);
  s.fill(0, 0, 24, 79, '#', 0x12);
  EXPECT_GT(s.generation(), g);
  // put_attr changes the attribute alone, so the # from the fill stays.
  s.put_attr(5, 5, 0x34);
  EXPECT_EQ(s.get(5, 5), (kit::Cell{'#', 0x34}));
  s.restore(saved);
  EXPECT_EQ(s.get(5, 5), (kit::Cell{'q', 0x70}));
  EXPECT_EQ(s.get(0, 0), (kit::Cell{' ', 0x07}));
}

// The scan code is the high byte and the character the low byte, so N and n share 0x31. Control
// characters take the scan code of their letter: 0x01 has that of a, 0x1E. Enter, Esc, Tab,
// Backspace and 0x0A map to keys of their own, and characters above 0x7F get scan code 0.
TEST(Keys, CharactersCarryTheirUsLayoutScanCode) {
  struct Case {
    uint8_t ch;
    kit::Key key;
  } cases[] = {
      {'N', 0x314E},
      {'n', 0x316E},
      {'Y', 0x1559},
      {'y', 0x1579},
      {'a', 0x1E61},
      {'1', 0x0231},
      {'0', 0x0B30},
      {'!', 0x0221},
      {')', 0x0B29},
      {'-', 0x0C2D},
      {'=', 0x0D3D},
      {'[', 0x1A5B},
      {';', 0x273B},
      {'\'', 0x2827},
      {'`', 0x2960},
      {'\\', 0x2B5C},
      {'z', 0x2C7A},
      {'/', 0x352F},
      {'?', 0x353F},
      {' ', 0x3920},
      {0x0D, kit::keys::Enter},
      {0x1B, kit::keys::Esc},
      {0x09, kit::keys::Tab},
      {0x08, kit::keys::Backspace},
      {0x0A, kit::keys::CtrlEnter},
      {0x01, 0x1E01},
      {0x19, 0x1519},
      {0xE1, 0x00E1},
      {0x82, 0x0082},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(kit::key_for_char(c.ch), c.key) << "char 0x" << std::hex << int(c.ch);
  }
}

TEST(Keys, AltLettersAndKeyParts) {
  EXPECT_EQ(kit::alt_key('x'), kit::keys::AltX);
  EXPECT_EQ(kit::alt_key('X'), kit::keys::AltX);
  // An Alt key has a scan code and a zero character byte. Case makes no difference, and a digit
  // yields None.
  EXPECT_EQ(kit::alt_key('q'), 0x1000);
  EXPECT_EQ(kit::alt_key('m'), 0x3200);
  EXPECT_EQ(kit::alt_key('1'), kit::keys::None);
  EXPECT_EQ(kit::key_char(0x314E), 'N');
  EXPECT_EQ(kit::key_scan(0x314E), 0x31);
  EXPECT_EQ(kit::key_char(kit::keys::F1), 0);
}

TEST(Clock, TicksToMilliseconds) {
  struct Case {
    int64_t ticks, ms;
  } cases[] = {{0, 0}, {1, 55}, {18, 989}, {91, 5000}, {182, 10000}, {-1, -55}};
  for (const Case& c : cases) EXPECT_EQ(kit::ticks_to_ms(c.ticks), c.ms) << c.ticks;
  kit::FakeClock clock;
  clock.advance(250);
  clock.advance(750);
  EXPECT_EQ(clock.now_ms(), 1000);
}

}  // namespace
