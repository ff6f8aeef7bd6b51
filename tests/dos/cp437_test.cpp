// Code page 437 and UTF-8 both ways, and the terminal glyphs of every byte.
#include "dos/cp437.h"

#include <gtest/gtest.h>

#include <set>

namespace {

TEST(Cp437, EveryByteRoundTrips) {
  std::string all;
  for (int b = 0; b < 256; ++b) all.push_back(static_cast<char>(b));
  std::string utf8 = dos::cp437_to_utf8(all);
  EXPECT_GT(utf8.size(), all.size());
  EXPECT_EQ(dos::utf8_to_cp437(utf8), all);
}

TEST(Cp437, ToUtf8) {
  struct Case {
    std::string cp437, utf8;
  };
  const Case cases[] = {
      {"Hello, World!", "Hello, World!"},
      {"\xc9\xcd\xbb", "\u2554\u2550\u2557"},  // double box corners and line
      {"\xda\xc4\xbf\xb3\xc0\xd9", "\u250c\u2500\u2510\u2502\u2514\u2518"},
      {"\xb0\xb1\xb2\xdb", "\u2591\u2592\u2593\u2588"},  // shades, full block
      {"V1.12\xe1", "V1.12\u00df"},
      {"\x82\x9b\x9c\xe3\xf8\xfb", "\u00e9\u00a2\u00a3\u03c0\u00b0\u221a"},
      {"\xff", "\u00a0"},
      {"\r\n\x1b[1;33m\t", "\r\n\x1b[1;33m\t"},  // controls stay controls
      {std::string("a\0b", 3), std::string("a\0b", 3)},
      {"", ""},
  };
  for (const Case& k : cases) EXPECT_EQ(dos::cp437_to_utf8(k.cp437), k.utf8) << k.utf8;
}

TEST(Cp437, FromUtf8WithQuestionMarksForTheRest) {
  struct Case {
    std::string utf8, cp437;
    size_t replaced;  // the "?" that stand for a character without a form
  };
  const Case cases[] = {
      {"\u2554\u2550\u2557", "\xc9\xcd\xbb", 0},
      {"caf\u00e9", "caf\x82", 0},
      {"a\u20acb", "a?b", 1},     // no euro sign in the code page
      {"\u65e5\u672c", "??", 2},  // one "?" a character
      {"\U0001F600!", "?!", 1},
      {"x\xffy", "x?y", 1},      // not UTF-8
      {"ab\xe2\x95", "ab?", 1},  // cut off at the end
      {"\xe2\x95z", "?z", 1},    // a broken character is one "?"
      {"\xe2\x95\xe2\x95\x90", "?\xcd", 1},
      {"plain\r\n", "plain\r\n", 0},
      {"why?\u20ac?", "why???", 1},  // the text's own "?" are not counted
  };
  for (const Case& k : cases) {
    EXPECT_EQ(dos::utf8_to_cp437(k.utf8), k.cp437) << k.utf8;
    size_t replaced = 99;
    EXPECT_EQ(dos::utf8_to_cp437(k.utf8, replaced), k.cp437) << k.utf8;
    EXPECT_EQ(replaced, k.replaced) << k.utf8;
  }
}

TEST(Cp437, ToAnEightBitCharsetWithQuestionMarksForTheRest) {
  struct Case {
    std::string charset, cp437, out;
  };
  const Case cases[] = {
      {"ISO-8859-1", "caf\x82 V1.12\xe1 \xf8", "caf\xe9 V1.12\xdf \xb0"},
      {"ISO-8859-1", "\xc9\xcd\xbb\xb1 ok", "???? ok"},  // no line drawing in Latin-1
      {"ISO-8859-1", "\r\n\x1b[1;33m", "\r\n\x1b[1;33m"},
      {"KOI8-R", "\xc4\xb3\xda", "\x80\x81\x82"},  // KOI8-R has the single lines
      {"ISO-8859-1", "", ""},
  };
  for (const Case& k : cases)
    EXPECT_EQ(dos::cp437_to_charset(k.cp437, k.charset), k.out) << k.charset << " " << k.out;
  // Back from such a set: what code page 437 holds, "?" for the rest (Latin-1's a-ring
  // is there, its thorn and C1 controls are not).
  EXPECT_EQ(dos::charset_to_cp437("caf\xe9 \xdf\xe5 \xfe\x85", "ISO-8859-1"),
            "caf\x82 \xe1\x86 ??");
  EXPECT_EQ(dos::charset_to_cp437("\x80\x81\x82", "KOI8-R"), "\xc4\xb3\xda");
}

TEST(Cp437, WellFormedUtf8IsToldFromCodePage437) {
  struct Case {
    std::string text;
    bool utf8;
  };
  const Case cases[] = {
      {"plain ASCII", true},
      {"Caf\u00e9 \u2554\u2550\u2557 \U0001F600", true},
      {"Caf\x82", false},           // code page 437 e acute
      {"\xc9\xcd\xbb", false},      // code page 437 box corners
      {"\xc3", false},              // cut short
      {"\xc0\xaf", false},          // overlong
      {"\xe0\x80\xaf", false},      // overlong, three bytes
      {"\xed\xa0\x80", false},      // a surrogate
      {"\xf4\x90\x80\x80", false},  // past U+10FFFF
      {"\x80", false},              // a stray continuation byte
  };
  for (const Case& c : cases) EXPECT_EQ(dos::is_utf8(c.text), c.utf8) << c.text;
}

TEST(Cp437, GlyphsForTheTerminal) {
  struct Case {
    unsigned char byte;
    char32_t glyph;
  };
  const Case cases[] = {
      {0x00, U' '},      {0x01, U'\u263A'}, {0x03, U'\u2665'}, {0x0D, U'\u266A'},
      {0x10, U'\u25BA'}, {0x1A, U'\u2192'}, {0x1B, U'\u2190'}, {0x1F, U'\u25BC'},
      {0x41, U'A'},      {0x7E, U'~'},      {0x7F, U'\u2302'}, {0xB3, U'\u2502'},
      {0xC9, U'\u2554'}, {0xDB, U'\u2588'}, {0xE1, U'\u00DF'}, {0xFE, U'\u25A0'},
  };
  for (const Case& k : cases) EXPECT_EQ(dos::cp437_glyph(k.byte), k.glyph) << int(k.byte);
  // Every byte but NUL shows as its own printable character.
  std::set<char32_t> seen;
  for (int b = 1; b < 256; ++b) {
    char32_t g = dos::cp437_glyph(static_cast<unsigned char>(b));
    EXPECT_GE(g, U' ') << b;
    EXPECT_NE(g, U'\x7F') << b;
    seen.insert(g);
  }
  EXPECT_EQ(seen.size(), 255u);
}

}  // namespace
