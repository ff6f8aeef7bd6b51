// Field templates: which characters each template character takes, how quoted text is laid
// out, and the check of a whole field text.
#include "kit/template.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// The tests go from a single template character, to the layout of a parsed template, to the check
// of a whole text against it. A template mixes input characters with quoted text, and quoted text
// takes up cells on screen but no place in the stored value. Two numberings result: positions in
// the stored text and cells on screen, with cell_of leading from the first to the second. The
// mismatch check counts in stored positions.
TEST(TemplateChar, AcceptsAndRefuses) {
  struct Case {
    char templ;
    std::string yes, no;
  };
  const Case cases[] = {
      {'*', " a~Z9*?\x80", std::string("\x01\x1b\x7f", 3)},
      {'%', " 0123456789", "aZ-+."},
      {'F', " AZaz09.-_\\!$\x80", "*?:;,=+<>|/[]\""},
      {'H', "0123456789ABCDEFabcdef", " gGzZ-"},
      {'Y', "YNyn", " AXz1"},
      {'A', " AZaz", "09-_\x80"},
  };
  for (const Case& c : cases) {
    // The cast passes \x80 as 128 even where plain char is signed.
    for (char ch : c.yes)
      EXPECT_TRUE(kit::template_char_accepts(c.templ, static_cast<uint8_t>(ch)))
          << c.templ << " '" << ch << "'";
    for (char ch : c.no)
      EXPECT_FALSE(kit::template_char_accepts(c.templ, static_cast<uint8_t>(ch)))
          << c.templ << " '" << ch << "'";
  }
}

// HHHH'-'HHHH has 8 input positions in 9 cells, so position 4 sits in cell 5, just after the dash.
// Either kind of quote may enclose text, and the other kind is then an ordinary character, as in
// "it's".
TEST(Template, QuotedTextIsShownButNotStored) {
  struct Case {
    std::string text;
    int width, cells;
    std::string literals;  // '.' for an input cell
    std::vector<int> cell_of;
  };
  const Case cases[] = {
      {"HHHH'-'HHHH", 8, 9, "....-....", {0, 1, 2, 3, 5, 6, 7, 8}},
      {"A':'", 1, 2, ".:", {0}},
      {"\"No \"%%", 2, 5, "No ..", {3, 4}},
      {"\"it's\"*", 1, 5, "it's.", {4}},
      {"FFF", 3, 3, "...", {0, 1, 2}},
  };
  for (const Case& c : cases) {
    kit::Template t(c.text);
    EXPECT_EQ(t.width(), c.width) << c.text;
    EXPECT_EQ(t.cells(), c.cells) << c.text;
    std::string shown = t.cell_literals();
    for (char& ch : shown)
      if (ch == '\0') ch = '.';
    EXPECT_EQ(shown, c.literals) << c.text;
    std::vector<int> cell_of;
    for (int p = 0; p < t.width(); ++p) cell_of.push_back(t.cell_of(p));
    EXPECT_EQ(cell_of, c.cell_of) << c.text;
  }
  // input() counts stored positions: number 4 is the fifth H, although cell 4 shows the dash.
  EXPECT_EQ(kit::Template("HHHH'-'HHHH").input(4), 'H');
}

// The result is the index of the first refused character, or -1 when the text matches. In 1234ABCG
// the G gives 7, its place in the text, not cell 8. A blank inside a partly filled H field is
// refused unless blanks_ok is set, while % takes blanks by itself.
TEST(Template, FirstMismatch) {
  struct Case {
    std::string templ, text;
    bool blanks_ok;
    int expected;
  };
  const Case cases[] = {
      {"%%", " 7", false, -1},
      {"%%", "12", false, -1},
      {"%%", "1a", false, 1},
      {"HHHH'-'HHHH", "        ", false, -1},  // a blank field always matches
      {"HHHH'-'HHHH", "12 4ABCD", false, 2},
      {"HHHH'-'HHHH", "12 4ABCD", true, -1},
      {"HHHH'-'HHHH", "1234ABCG", false, 7},
      {"YY", "yN", false, -1},
      {"YY", "Y ", false, 1},
      {"FFFF", "A*B?", false, 1},
      {"AA", "a1", false, 1},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(kit::Template(c.templ).first_mismatch(c.text, c.blanks_ok), c.expected)
        << c.templ << " \"" << c.text << "\"";
  }
}

}  // namespace
