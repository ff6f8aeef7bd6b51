// ASCII case and trimming: only a-z and A-Z change, code page 437 letters stay as they are.
#include "dos/ascii.h"

#include <gtest/gtest.h>

namespace {

// Checks both directions on each text. The characters next to the letter ranges (@ [ ` {) catch a
// range that is one too wide, and bytes above 0x7F must come through unchanged.
TEST(Ascii, CaseChangesOnlyAsciiLetters) {
  struct Case {
    std::string_view in, upper, lower;
  } cases[] = {
      {"files.bbs", "FILES.BBS", "files.bbs"},
      {"Gt\\Mdir.Bbs", "GT\\MDIR.BBS", "gt\\mdir.bbs"},
      {"az@[`{AZ", "AZ@[`{AZ", "az@[`{az"},                 // the neighbours of the letters stay
      {"\x81\x9a\xe9x", "\x81\x9a\xe9X", "\x81\x9a\xe9x"},  // cp437 u-umlaut, U-umlaut
      {"", "", ""},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(dos::ascii_upper(c.in), c.upper) << c.in;
    EXPECT_EQ(dos::ascii_lower(c.in), c.lower) << c.in;
  }
  // The single-character forms take unsigned char or int. The cast keeps a high byte such as 0x82
  // from turning negative where plain char is signed.
  EXPECT_EQ(dos::ascii_upper(static_cast<unsigned char>(0x82)), 0x82);
  EXPECT_EQ(dos::ascii_upper(static_cast<unsigned char>('q')), 'Q');
  EXPECT_EQ(dos::ascii_upper(int{'n'}), 'N');
  EXPECT_EQ(dos::ascii_lower(int{'M'}), 'm');
  EXPECT_EQ(dos::ascii_upper(int{0xE4}), 0xE4);
}

// "[" is 0x5B and "{" is 0x7B, the same 0x20 apart as "A" and "a", so a comparison that merely
// ignored that bit would wrongly call them equal. "COMMAN" checks that a mere prefix does not
// match.
TEST(Ascii, EqualWithoutCase) {
  struct Case {
    std::string_view a, b;
    bool equal;
  } cases[] = {
      {"COMMAND", "command", true},
      {".Com", ".COM", true},
      {"/c", "/C", true},
      {"COMMAND", "COMMAN", false},
      {"\x81", "\x9a", false},  // no cp437 case folding
      {"", "", true},
      {"a", "", false},
      {"[", "{", false},
  };
  for (const Case& c : cases) EXPECT_EQ(dos::iequal(c.a, c.b), c.equal) << c.a << " " << c.b;
}

// A text of nothing but blanks trims to empty from either side, and blanks inside a text stay.
TEST(Ascii, Trimming) {
  struct Case {
    std::string_view in, blanks, left, right, both;
  } cases[] = {
      {"  C:\\GT  ", " ", "C:\\GT  ", "  C:\\GT", "C:\\GT"},
      {"   ", " ", "", "", ""},
      {"", " ", "", "", ""},
      {"a b", " ", "a b", "a b", "a b"},
      {"\t x \r", " \t\r", "x \r", "\t x", "x"},
      {"\tx\t", " ", "\tx\t", "\tx\t", "\tx\t"},  // only the blanks asked for
  };
  for (const Case& c : cases) {
    EXPECT_EQ(dos::trim_left(c.in, c.blanks), c.left) << '"' << c.in << '"';
    EXPECT_EQ(dos::trim_right(c.in, c.blanks), c.right) << '"' << c.in << '"';
    EXPECT_EQ(dos::trim(c.in, c.blanks), c.both) << '"' << c.in << '"';
  }
  // Without a second argument the plain space is what gets trimmed.
  EXPECT_EQ(dos::trim(" default blank "), "default blank");
}

}  // namespace
